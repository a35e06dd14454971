/*
 * Logs an administrator in by three steps: Connecter loops on the dialog until a login is
 * verified, DroitsSuffisants tests that user against the access kind, and Accepter declares the
 * user as connected and may remember the login. Each step runs only if the one before it
 * succeeded, so Accepter is not reached for a refused user. The steps share the user's article
 * number, and each reads the article again from the base.
 */
#include "controller/connexion/ConnexionAdministrateur.h"

#include "foundation/application/LigneDeCommande.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/texte/Casse.h"
#include "userbase/ecrans/WrappersBaseUtilisateurs.h"
#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

const QString TConnexionAdministrateur::LoginSuperviseur = QStringLiteral("SPR");

namespace {

// A function-local static is built on the first call, not during static initialisation. The
// returned reference lets the setters change the one value of the process in place.
TypeLoginCrypte& LoginMemoriseProcessus() {
  static TypeLoginCrypte login = [] {
    TypeLoginCrypte l;
    l.SetValeur(TConnexionAdministrateur::LoginSuperviseur);
    return l;
  }();
  return login;
}

// Null when there is no manager; the callers test the result before they touch a table.
TBaseXiUtilisateurs* BaseConnexion() {
  IPtr<IGestionBaseUtilisateurs> gestion = GetGestionBaseUtilisateurs();
  return gestion ? gestion->GetBaseXi() : nullptr;
}

// A lookup that throws becomes a null pointer: Connecter then refuses each login as incorrect, and
// Accepter skips the declaration.
IPtr<IGestionUtilisateurConnecte> GestionConnecte() {
  try {
    return GetService<IGestionUtilisateurConnecte>();
  } catch (...) {
    return {};
  }
}

void ErreurConnexion(const QString& message) {
  AfficherMessageSimple(true, message, QString(), GenreMessage::Erreur, BoutonsMessage::Fermer);
}

}  // namespace

TypeLoginCrypte TConnexionAdministrateur::LoginMemorise() { return LoginMemoriseProcessus(); }
void TConnexionAdministrateur::SetLoginMemorise(const TypeLoginCrypte& login) { LoginMemoriseProcessus() = login; }
void TConnexionAdministrateur::OublierLogin() { LoginMemoriseProcessus().SetValeur(LoginSuperviseur); }

bool TConnexionAdministrateur::AutologinDemande() {
#ifdef NDEBUG
  return false;
#else
  return TCmdLine::ContientCommutateur(QStringLiteral("autologin"), Qt::CaseInsensitive);
#endif
}

TConnexionAdministrateur::TConnexionAdministrateur(IDialogueConnexion& dialogue) : FDialogue(dialogue) {}

QString TConnexionAdministrateur::MessageEchec(int32_t code) {
  return code == CodeLoginSansProfil ? ChargerChaine(Connexion_RS_SansProfil) : ChargerChaine(Connexion_RS_LoginIncorrect);
}

uint32_t TConnexionAdministrateur::Connecter(QString loginInitial, bool loginImpose, uint32_t& numero,
                                             const QString& motDePasseInitial) {
  numero = 0;
  if (loginInitial.isEmpty()) loginInitial = LoginMemorise().GetValeur();
  FDialogue.SetLogin(loginInitial);
  FDialogue.SetMotDePasse(motDePasseInitial);
  FDialogue.SetLoginImpose(loginImpose);
  IPtr<IGestionUtilisateurConnecte> gestion = GestionConnecte();
  TBaseXiUtilisateurs* base = BaseConnexion();
  uint32_t ident = 0;
  // Ends on a non-zero Ident, a cancelled dialog or no tries left. With TentativesMax at 3, three
  // refused logins take tentatives from 3 to 0 and the result stays 0.
  for (int tentatives = TentativesMax; ident == 0 && tentatives > 0;) {
    if (!Autologin && !FDialogue.Montrer()) break;
    // Upper-cased here as well as in the dialog, because with Autologin the dialog is not shown
    // and its own upper-casing may not have run.
    const QString login = MajusculesUnPourUn(FDialogue.Login());
    // An empty login is asked again, except without a dialog, where each try counts.
    if (login.isEmpty() && !Autologin) continue;
    // Preset so that MessageEchec has a code even when VerifierLogin is not reached: an empty
    // login, no service, no base, or a text that SetValeur rejects.
    int32_t code = CodeVerificationLogin::LoginInconnu;
    uint32_t trouve = 0;
    bool correct = false;
    if (!login.isEmpty() && gestion && base) {
      try {
        TypeLoginCrypte l;
        l.SetValeur(login);
        TypeMotDePasseCrypte m;
        m.SetValeur(MajusculesUnPourUn(FDialogue.MotDePasse()));
        correct = gestion->VerifierLogin(l, m, code, trouve);
      } catch (const Exception&) {
        // Too long to be anyone's: a wrong login.
        correct = false;
      }
    }
    TypeUtilisateur u;
    // base needs no new null test: correct can only become true inside the block that required it.
    if (correct && base->Utilisateurs().LireArticle(trouve, u)) {
      numero = trouve;
      ident = u.Ident;
    } else {
      ErreurConnexion(MessageEchec(code));
      --tentatives;
    }
  }
  return ident;
}

bool TConnexionAdministrateur::DroitsSuffisants(uint32_t numero, uint32_t profilServeur, TGenreAcces genre) {
  TBaseXiUtilisateurs* base = BaseConnexion();
  TypeUtilisateur u;
  if (!base || !base->Utilisateurs().LireArticle(numero, u)) return false;
  // The supervisor login passes for each access kind, before any profile or right is looked at.
  if (u.LoginUtilisateur.GetValeur() == LoginSuperviseur) return true;
  switch (genre) {
    case TGenreAcces::AdministrateurProfil: {
      TypeGroupeUtilisateurs groupe;
      // Profile number 0 means no profile: a profilServeur of 0 skips the lookup and ends in the
      // AucuneAutorisation message. A group that is found but lacks GA_Admin gets
      // AutorisationsInsuffisantes instead.
      const uint32_t profil = profilServeur ? base->Profils().NumeroParIdent(profilServeur) : 0;
      if (profil && base->Affectations().LireGroupeUtilisateurs(numero, profil, groupe)) {
        if (groupe.Autorisations == TypeGenreAutorisation::GA_Admin) return true;
        ErreurConnexion(ChargerChaine(Connexion_RS_AutorisationsInsuffisantes));
        return false;
      }
      ErreurConnexion(ChargerChaine(Connexion_RS_AucuneAutorisation));
      return false;
    }
    case TGenreAcces::AdministrateurPotentiel:
      if (u.AdminPotentiel) return true;
      ErreurConnexion(ChargerChaine(Connexion_RS_PasAdministrateur));
      return false;
    // Only the supervisor login accepted above fits this kind; another user is refused without a
    // message.
    case TGenreAcces::Superviseur:
      break;
  }
  return false;
}

void TConnexionAdministrateur::Accepter(uint32_t numero, bool memoriser) {
  TBaseXiUtilisateurs* base = BaseConnexion();
  TypeUtilisateur u;
  if (!base || !base->Utilisateurs().LireArticle(numero, u)) return;
  if (memoriser) SetLoginMemorise(u.LoginUtilisateur);
  // SetEtat receives the user's Ident, not the article number that was used to read the user.
  if (IPtr<IGestionUtilisateurConnecte> gestion = GestionConnecte())
    gestion->SetEtat(TypeStatutConnection::AutoriseModif, 0, u.Ident, 0);
}

bool TConnexionAdministrateur::ExecuterConnexion(uint32_t profilServeur, TGenreAcces genre, bool memoriser,
                                                 uint32_t& numero) {
  const bool superviseur = genre == TGenreAcces::Superviseur;
  uint32_t trouve = 0;
  // Supervisor access imposes its login on the dialog. The other kinds pass an empty one, which
  // Connecter replaces with the remembered login.
  if (Connecter(superviseur ? LoginSuperviseur : QString(), superviseur, trouve, QString()) == 0) {
    numero = 0;
    return false;
  }
  if (!DroitsSuffisants(trouve, profilServeur, genre)) {
    numero = 0;
    return false;
  }
  Accepter(trouve, memoriser);
  numero = trouve;
  return true;
}
