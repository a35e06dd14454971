/*
 * Keeps the lock as one user ident, zero meaning locked, and answers each access request from it.
 * Requests from a tab or a protected command meet in VerifierAcces, which tests rights when
 * unlocked and calls the login hook when locked. A successful login goes on to
 * SetUtilisateurConnecte, the one place where the ident changes, the lock hooks fire and the watch
 * follows. Article numbers are not kept: they are looked up from the ident at each use.
 */
#include "controller/acces/ControleAcces.h"

#include "foundation/application/MessageSimple.h"
#include "platform/graphique/ControleurActiviteUtilisateur.h"
#include "userbase/ecrans/WrappersBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

namespace {

TBaseXiUtilisateurs* BaseAcces() {
  IPtr<IGestionBaseUtilisateurs> gestion = GetGestionBaseUtilisateurs();
  return gestion ? gestion->GetBaseXi() : nullptr;
}

}  // namespace

uint32_t TControleAcces::NumeroUtilisateurConnecte() const {
  TBaseXiUtilisateurs* base = BaseAcces();
  return base && FIdentUtilisateurConnecte ? base->Utilisateurs().NumeroParIdent(FIdentUtilisateurConnecte) : 0;
}

TypeLoginCrypte TControleAcces::LoginUtilisateurConnecte() const {
  TBaseXiUtilisateurs* base = BaseAcces();
  if (base && FIdentUtilisateurConnecte) return base->Utilisateurs().GetLoginParIdent(FIdentUtilisateurConnecte);
  // An encrypted empty text, not a zeroed record.
  TypeLoginCrypte vide;
  vide.SetValeur(QString());
  return vide;
}

// The supervisor question wins over the profile: with superviseur true and profilServeur 7, only
// the user's genre counts. A base or user record that cannot be read means refusal.
bool TControleAcces::DroitsUtilisateurConnecte(bool superviseur, uint32_t profilServeur) {
  TBaseXiUtilisateurs* base = BaseAcces();
  const uint32_t numero = NumeroUtilisateurConnecte();
  TypeUtilisateur u;
  if (!base || !numero || !base->Utilisateurs().LireArticle(numero, u)) return false;
  if (superviseur) return u.GenreUtilisateur == TypeGenreUtilisateur::GU_SuperUtilisateur;
  if (profilServeur) {
    TypeGroupeUtilisateurs groupe;
    const uint32_t profil = base->Profils().NumeroParIdent(profilServeur);
    return profil && base->Affectations().LireGroupeUtilisateurs(numero, profil, groupe) &&
           groupe.Autorisations == TypeGenreAutorisation::GA_Admin;
  }
  return u.AdminPotentiel;
}

bool TControleAcces::VerifierAcces(bool superviseur, uint32_t profilServeur, bool reafficher, TOrigineAcces origine) {
  if (!EstVerrouille()) {
    const bool accepte = DroitsUtilisateurConnecte(superviseur, profilServeur);
    FActionUtilisateur = false;
    if (!accepte)
      AfficherMessageSimple(true, ChargerChaine(ControleAcces_RS_DroitsInsuffisants),
                            ChargerChaine(ControleAcces_RS_AccesImpossible), GenreMessage::Erreur,
                            BoutonsMessage::Fermer);
    return accepte;
  }
  bool accepte = false;
  // The start-up activation is accepted without setting a user, so the window stays locked
  // afterwards.
  if (origine == TOrigineAcces::ActivationServeurDemarrage) {
    accepte = true;
  } else {
    const TGenreAcces genre = superviseur      ? TGenreAcces::Superviseur
                              : profilServeur ? TGenreAcces::AdministrateurProfil
                                              : TGenreAcces::AdministrateurPotentiel;
    uint32_t numero = 0;
    accepte = Connexion && Connexion(profilServeur, genre, numero);
    // Lowered only once Connexion has returned, so the hook can still read through
    // ActionUtilisateur() whether the user started the request.
    FActionUtilisateur = false;
    if (accepte) SetUtilisateurConnecte(numero);
  }
  // This does not loop: the tab query that the redisplay sets off comes back through AccesOnglet,
  // which passes reafficher as false.
  if (reafficher && accepte && ReafficherAffichageCourant) ReafficherAffichageCourant(false);
  return accepte;
}

void TControleAcces::SetUtilisateurConnecte(uint32_t numero) {
  TBaseXiUtilisateurs* base = BaseAcces();
  const uint32_t ident = numero && base ? base->Utilisateurs().IdentParNumero(numero) : 0;
  if (ident == FIdentUtilisateurConnecte) return;
  // Stored before the hooks run, so they already see the new state through EstVerrouille().
  // Without a base, any number becomes ident 0 and therefore locks.
  FIdentUtilisateurConnecte = ident;
  if (ident) {
    if (AfficherDeverrouillage) AfficherDeverrouillage();
  } else if (AfficherVerrouillage) {
    AfficherVerrouillage();
  }
  SuivreSurveillance();
  if (MaJTitre) MaJTitre();
}

void TControleAcces::SetVerrouillageAutomatique(bool actif) {
  FVerrouillageAutomatique = actif;
  SuivreSurveillance();
}

void TControleAcces::SuivreSurveillance() {
  if (!Surveillance) return;
  // Demarrer can be called on a watch that is already running, for example when one user directly
  // replaces another.
  if (!EstVerrouille() && FVerrouillageAutomatique) Surveillance->Demarrer();
  else Surveillance->Arreter();
}

bool TControleAcces::AccesOnglet(bool actif, bool superviseur) {
  if (!actif) return false;
  FActionUtilisateur = true;
  return VerifierAcces(superviseur, 0, false);
}

bool TControleAcces::ExecuterCommandeProtegee(const std::function<void()>& commande) {
  FActionUtilisateur = true;
  if (!VerifierAcces(true, 0, false)) return false;
  if (commande) commande();
  return true;
}

void TControleAcces::BoutonVerrouClick() {
  if (EstVerrouille()) {
    // No login is called here: redisplaying queries the tab, and that query reaches the login hook
    // through AccesOnglet.
    FActionUtilisateur = true;
    if (ReafficherAffichageCourant) ReafficherAffichageCourant(false);
  } else {
    SetUtilisateurConnecte(0);
  }
}
