/*
 * Holds the status and identity under which the current request runs, and answers questions about
 * that user by going back to the user table. SetEtat, SetSuperviseur and Reinitialiser each
 * replace the whole state; the first two leave the login due, and GetLogin computes it on the next
 * read. VerifierLogin works from its arguments and the table and leaves this state untouched, so a
 * correct password does not by itself change who acts.
 */
#include "userbase/gestion/GestionUtilisateurConnecte.h"

#include "userbase/gestion/MotDePasseSuperviseur.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

namespace {
TypeLoginCrypte LoginVideConnecte() {
  TypeLoginCrypte login;
  login.SetValeur(QString());
  return login;
}
}  // namespace

TGestionUtilisateurConnecte::TGestionUtilisateurConnecte(IGestionBaseUtilisateurs* gestion)
    : TImplemente(true), FGestion(gestion) {
  Reinitialiser();
}

// Asked again at each use and not kept, because the manager may have no base at that moment. Null
// then, and also without a manager: callers test it before use.
TXiUtilisateur* TGestionUtilisateurConnecte::Utilisateurs() const {
  TBaseXiUtilisateurs* base = FGestion ? FGestion->GetBaseXi() : nullptr;
  return base ? &base->Utilisateurs() : nullptr;
}

TypeLoginCrypte TGestionUtilisateurConnecte::LoginDe(uint32_t numero) const {
  TXiUtilisateur* table = Utilisateurs();
  TypeUtilisateur u;
  if (!table || numero == 0 || !table->LireArticle(numero, u)) return LoginVideConnecte();
  TypeLoginCrypte login;
  login.SetValeur(u.LoginUtilisateur.GetValeur());
  return login;
}

void TGestionUtilisateurConnecte::LoginAFaire(uint32_t numero) {
  FLoginAFaire = true;
  FNumeroLogin = numero;
}

void TGestionUtilisateurConnecte::GetLogin(TypeLoginCrypte& login) {
  if (FLoginAFaire) {
    // After SetEtat the number is 0 and the user is found from FIdentUtilisateur now, at the first
    // read. The result is then kept: a login changed later in the table shows after the next
    // change of state.
    FLogin = LoginDe(FNumeroLogin ? FNumeroLogin : GetNumeroUtilisateur());
    FLoginAFaire = false;
  }
  login = FLogin;
}

uint32_t TGestionUtilisateurConnecte::GetNumeroUtilisateur() {
  TXiUtilisateur* table = Utilisateurs();
  return table && FIdentUtilisateur != 0 ? table->NumeroParIdent(FIdentUtilisateur) : 0;
}

void TGestionUtilisateurConnecte::GetEtat(TypeStatutConnection& statut, uint8_t& genre, uint32_t& ident,
                                          uint32_t& identEtendu) {
  statut = FStatut;
  genre = FGenreUtilisateur;
  ident = FIdentUtilisateur;
  identEtendu = FIdentEtendu;
}

void TGestionUtilisateurConnecte::SetEtat(TypeStatutConnection statut, uint8_t genre, uint32_t ident,
                                          uint32_t identEtendu) {
  FStatut = statut;
  FGenreUtilisateur = genre;
  FIdentUtilisateur = ident;
  FIdentEtendu = identEtendu;
  LoginAFaire(0);
}

void TGestionUtilisateurConnecte::SetSuperviseur() {
  FStatut = TypeStatutConnection::AutoriseModif;
  FGenreUtilisateur = 0;
  FIdentEtendu = 0;
  TXiUtilisateur* table = Utilisateurs();
  const uint32_t numero = table ? table->NumeroSuperviseur() : 0;
  FIdentUtilisateur = numero ? table->IdentParNumero(numero) : 0;
  // Without table or supervisor, `numero` and the identity are both 0, so GetLogin gives an empty
  // login while the status stays AutoriseModif.
  LoginAFaire(numero);
}

void TGestionUtilisateurConnecte::Reinitialiser() {
  FStatut = TypeStatutConnection::NonAutorise;
  FGenreUtilisateur = 0;
  FIdentUtilisateur = 0;
  FIdentEtendu = 0;
  FLogin = LoginVideConnecte();
  // A login still due from SetSuperviseur would otherwise be computed from FNumeroLogin and
  // reappear after the reset.
  FLoginAFaire = false;
}

bool TGestionUtilisateurConnecte::EstSuperUtilisateur() {
  TXiUtilisateur* table = Utilisateurs();
  TypeUtilisateur u;
  // The kind is read from the user's record, not from FStatut or FGenreUtilisateur: AutoriseModif
  // alone does not make a super user.
  const uint32_t numero = GetNumeroUtilisateur();
  return table && numero != 0 && table->LireArticle(numero, u) &&
         u.GenreUtilisateur == TypeGenreUtilisateur::GU_SuperUtilisateur;
}

bool TGestionUtilisateurConnecte::VerifierLogin(const TypeLoginCrypte& login, const TypeMotDePasseCrypte& motDePasse,
                                                int32_t& code, uint32_t& numero) {
  // Set first so that a missing table, an unknown login and an unreadable record all answer
  // LoginInconnu.
  code = CodeVerificationLogin::LoginInconnu;
  TXiUtilisateur* table = Utilisateurs();
  numero = table ? table->RechercherParLogin(login) : 0;
  TypeUtilisateur u;
  if (numero == 0 || !table->LireArticle(numero, u)) return false;
  // Must come before the comparison, where an empty password given would equal the empty one
  // stored and yield Correct. `numero` stays filled on this refusal, as on a wrong password.
  if (SuperviseurSansMotDePasseRefuse(u)) {
    code = CodeVerificationLogin::MotDePasseErrone;
    JournaliserSuperviseurSansMotDePasse(QStringLiteral("fenêtre du contrôleur"));
    return false;
  }
  code = u.MotDePasse.GetValeur() == motDePasse.GetValeur() ? CodeVerificationLogin::Correct
                                                            : CodeVerificationLogin::MotDePasseErrone;
  return code == CodeVerificationLogin::Correct;
}
