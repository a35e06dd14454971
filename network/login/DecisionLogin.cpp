/*
 * Decides a login in one pass over a working status. The request is first screened for its value,
 * the encryption of the flows and the guest rules, then the user is looked up, and the profile's
 * group or a verification event turns the asked status into a granted one or a refusal. Only at
 * the end is the outcome written to the connection's record, after the intervention event has had
 * its say. AnnulerLogin puts a record back to its state without a login.
 */
#include "network/login/DecisionLogin.h"

#include "userbase/tables/BaseXiUtilisateurs.h"

namespace {

using St = TypeStatutConnection;

template <class T>
T VideLogin() {
  T vide;
  vide.SetValeur(QString());
  return vide;
}

// Also applied to the asked status: a request of 0, 1 or 2 names a status that is already granted,
// not something to ask for.
bool EstAccordeLogin(St statut) { return uint8_t(statut) < 3; }

bool EstServeurLogin(TypeGenreProcess g) {
  return g == TypeGenreProcess::GP_Serveur || g == TypeGenreProcess::GP_ServeurHttp ||
         g == TypeGenreProcess::GP_Relais || g == TypeGenreProcess::GP_ServiceWeb;
}

bool EstLoginInvite(TXiUtilisateur& utilisateurs, const TypeLoginCrypte& login) {
  const uint32_t invite = utilisateurs.NumeroInvite();
  // A guest number of 0 means the base has no guest, and then no login counts as one. Letter case
  // is ignored.
  return invite &&
         login.GetValeur().compare(utilisateurs.Lire(invite).LoginUtilisateur.GetValeur(), Qt::CaseInsensitive) == 0;
}

// The verification event of a guest login by client kind (nullptr: none); true accepts.
bool VerifierAccesInviteLogin(const TypeClientIP& client, const TVerificationsLogin& v, uint8_t& code) {
  // An event that is not set accepts and leaves the code as the caller initialised it. Kinds of
  // client without a case are refused.
  switch (client.GenreClient) {
    case TypeGenreProcess::GP_Serveur: return !v.AccesServeur || v.AccesServeur(client.IdentEtendu, code);
    case TypeGenreProcess::GP_Client:
      return !v.AccesEtendu || v.AccesEtendu(client.GenreProduit, client.IdentEtendu, client.LoginEtendu, code);
    case TypeGenreProcess::GP_ServeurHttp:
    case TypeGenreProcess::GP_ServiceWeb: return !v.AccesServeurHttp || v.AccesServeurHttp(client.IdentEtendu, code);
    case TypeGenreProcess::GP_Relais: return !v.AccesRelais || v.AccesRelais(client.IdentEtendu, code);
    default: return false;
  }
}

}  // namespace

TDecisionLogin DeciderLogin(TypeClientIP& client, uint32_t identProfil, uint8_t statutDemande,
                            TBaseXiUtilisateurs& base, const TVerificationsLogin& v) {
  TDecisionLogin d;
  // An automatic request is handled as modification; statutDemande keeps the original value, which
  // the group step below needs.
  St statut = statutDemande == uint8_t(St::DemandeAutomatique) ? St::DemandeModif : St(statutDemande);
  // Refusing does not return. The later steps test the status, and NonAutorise matches none of
  // them, so a refusal passes through to the common ending.
  auto refuser = [&](uint8_t code) {
    statut = St::NonAutorise;
    d.Code = code;
  };
  TXiUtilisateur& utilisateurs = base.Utilisateurs();
  if (statutDemande > uint8_t(St::DemandeAutomatique)) {
    refuser(CodesLogin::ConnexionRefusee);
  } else if (EstAccordeLogin(statut)) {
    refuser(CodesLogin::UtilisateurDejaLogue);
  } else if (client.InfosFluxDonnees[FluxReception].Mode != TypeModeFlux::Chiffre ||
             client.InfosFluxDonnees[FluxEmission].Mode != TypeModeFlux::Chiffre) {
    refuser(CodesLogin::MotDePasseIncorrect);
  } else if (EstLoginInvite(utilisateurs, client.Login) && statut != St::DemandeModifRestreinte &&
             statut != St::DemandeInvite) {
    refuser(CodesLogin::MotDePasseIncorrect);
    d.LoginInviteRefuse = true;
  } else {
    // For a guest request from anything but a client program, Login holds the guest's login and
    // LoginEtendu the real user, so the search goes by the latter.
    const bool parEtendu = statut == St::DemandeInvite && client.GenreClient != TypeGenreProcess::GP_Client;
    const uint32_t numero = utilisateurs.RechercherParLogin(parEtendu ? client.LoginEtendu : client.Login);
    if (!numero) {
      refuser(CodesLogin::LoginInconnu);
    } else {
      const TypeUtilisateur u = utilisateurs.Lire(numero);
      const bool superviseur = numero == utilisateurs.NumeroSuperviseur();
      if (statut == St::DemandeInvite) {
        // A server process must also be backed by a user who may administer, before its
        // verification event is consulted.
        if (EstServeurLogin(client.GenreClient) && !u.AdminPotentiel) {
          refuser(CodesLogin::GroupeInconnu);
        } else {
          uint8_t code = CodesLogin::LoginOk;
          if (EstLoginInvite(utilisateurs, client.Login) && VerifierAccesInviteLogin(client, v, code)) {
            statut = St::AutoriseModif;
            d.Code = code;
          } else {
            refuser(code);
          }
        }
      } else {
        TypeGroupeUtilisateurs groupe;
        bool avecGroupe = false;
        // All four requests are replaced here by a granted status, so with no profile a restricted
        // request never reaches the AccesRestreint check below.
        if (identProfil == 0) {
          // No profile named: modification only for who may administer.
          if (statut == St::DemandeModif || statut == St::DemandeModifRestreinte || statut == St::DemandeConsult ||
              statut == St::DemandeAdmin)
            statut = superviseur || u.AdminPotentiel ? St::AutoriseModif : St::AutoriseConsult;
        } else {
          const uint32_t profil = base.Profils().NumeroParIdent(identProfil);
          // An unknown profile gives 0 and skips the assignment lookup. The group is read only
          // when avecGroupe is true.
          avecGroupe = profil && base.Affectations().LireGroupeUtilisateurs(numero, profil, groupe) != 0;
          if (!avecGroupe) {
            refuser(CodesLogin::GroupeInconnu);
          } else {
            const TypeGenreAutorisation a = groupe.Autorisations;
            // A restricted group overrides whatever was asked, which sends the request to the
            // AccesRestreint check.
            if (a == TypeGenreAutorisation::GA_ModifRestreinte) statut = St::DemandeModifRestreinte;
            // For a consultation group, an automatic request steps down to DemandeConsult and ends
            // as AutoriseConsult, while an explicit DemandeModif is refused with code 3, except
            // for a web service.
            if (a == TypeGenreAutorisation::GA_Consult && statutDemande == uint8_t(St::DemandeAutomatique))
              statut = St::DemandeConsult;
            if (statut == St::DemandeModif) {
              if (a != TypeGenreAutorisation::GA_Consult) statut = St::AutoriseModif;
              else if (client.GenreClient == TypeGenreProcess::GP_ServiceWeb)
                statut = St::AutoriseConsult;  // the group's kind holds for a web service too
              else refuser(CodesLogin::MotDePasseIncorrect);
            }
          }
        }
        if (statut == St::DemandeModifRestreinte) {
          uint8_t code = CodesLogin::LoginOk;
          // Three conditions hold together: a user of the guest kind, an event that is set, and
          // its acceptance. The event's code reaches the answer only on acceptance; a refusal
          // answers 8.
          if (u.GenreUtilisateur == TypeGenreUtilisateur::GU_Invite && v.AccesRestreint &&
              v.AccesRestreint(client.GenreProduit, client.IdentEtendu, client.LoginEtendu, code)) {
            statut = St::AutoriseModifRestreinte;
            d.Code = code;
          } else {
            refuser(CodesLogin::ConnexionRefusee);
          }
        } else if (statut == St::DemandeConsult) {
          if (avecGroupe && groupe.Autorisations != TypeGenreAutorisation::GA_ModifRestreinte)
            statut = St::AutoriseConsult;
          else if (!avecGroupe && identProfil == 0) statut = St::AutoriseConsult;
        }
      }
    }
  }
  // The event gets the code and status by reference. It must run before the record is written, so
  // that a login it withdraws is also emptied from the record and loses the relay's published
  // base.
  if (v.InterventionAutoriseLogin && EstAccordeLogin(statut))
    v.InterventionAutoriseLogin(client.GenreClient, client.GenreUtilisateur, d.Code, statut);
  client.Statut = statut;
  // The base asked for earlier is forgotten at each decision; a granted relay then starts on the
  // published base.
  client.GenreBaseDemandee = TypeGenreBaseDemandee::GBD_Nul;
  client.StrBaseDemandee = {};
  if (EstAccordeLogin(statut) && client.GenreClient == TypeGenreProcess::GP_Relais)
    client.GenreBaseDemandee = TypeGenreBaseDemandee::GBD_BasePubliee;
  if (!EstAccordeLogin(statut)) client.Login = VideLogin<TypeLoginCrypte>();
  d.Statut = statut;
  return d;
}

void AnnulerLogin(TypeClientIP& client) {
  client.Login = VideLogin<TypeLoginCrypte>();
  client.MotDePasse = VideLogin<TypeMotDePasseCrypte>();
  client.LoginEtendu = VideLogin<TypeLoginCrypte>();
  client.MotDePasseEtendu = VideLogin<TypeMotDePasseCrypte>();
  client.Statut = TypeStatutConnection::NonAutorise;
  client.EnService = false;
  client.GenreBaseDemandee = TypeGenreBaseDemandee::GBD_Nul;
  client.StrBaseDemandee = {};
  // With the flows in clear again, DeciderLogin refuses this connection until a new authentication
  // has encrypted both directions.
  client.InfosFluxDonnees = TypeInfosFluxDonnees{};
}
