/*
 * Describes the user base's enumerations and records to the reflection layer and gives new records
 * their starting values. Each InfoType builds its description on the first call, in a local
 * static, and returns the same address from then on. The AppliquerDefauts functions write their
 * fields over whatever record they are given. The Nouvel functions run them on a freshly cleared
 * record, so both ways of getting the defaults share one set of values.
 */
#include "userbase/articles/ArticlesBaseUtilisateurs.h"

// The parameter has no name and is not read: its type alone picks the overload, so a null pointer
// of the right type is enough. The names follow the order of the enum, so GU_SuperUtilisateur
// stands for 0 and GU_Standard for 4; a value added to the enum needs its name at the same place
// here.
const TTypeInfo* InfoType(TypeGenreUtilisateur*) {
  static const TTypeInfo info = DeclarerEnumeration<TypeGenreUtilisateur>(
      QStringLiteral("TypeGenreUtilisateur"), {"GU_SuperUtilisateur", "GU_Invite", "GU_ENT", "GU_SSO", "GU_Standard"});
  return &info;
}

const TTypeInfo* InfoType(TypeGenreAutorisation*) {
  static const TTypeInfo info = DeclarerEnumeration<TypeGenreAutorisation>(
      QStringLiteral("TypeGenreAutorisation"), {"GA_Admin", "GA_Modif", "GA_ModifRestreinte", "GA_Consult"});
  return &info;
}

const TTypeInfo* InfoType(TypeEtatPalvex*) {
  // Seven names for the values 0 to 6. A value put in the middle of just one of the two lists
  // would shift the names after it, for instance EPX_Normal away from 2.
  static const TTypeInfo info = DeclarerEnumeration<TypeEtatPalvex>(
      QStringLiteral("TypeEtatPalvex"),
      {"EPX_DemandeCreation", "EPX_EchecCreation", "EPX_Normal", "EPX_DemandeModification", "EPX_EchecModification",
       "EPX_Fantome", "EPX_DemandeSuppression"});
  return &info;
}

const TTypeInfo* InfoType(TypeGenreModif*) {
  static const TTypeInfo info = DeclarerEnumeration<TypeGenreModif>(
      QStringLiteral("TypeGenreModif"), {"GM_Creation", "GM_Modification", "GM_Suppression"});
  return &info;
}

const TTypeInfo* TypeUtilisateur::InfoType() {
  using R = TypeUtilisateur;
  // Each text is paired with a member pointer, so the compiler checks the member but not the text:
  // renaming a member leaves the described name as it was. EmpreinteLogin has no entry because it
  // is worked out from LoginUtilisateur.
  static const TTypeInfo info = TDeclarationEnregistrement<R>(QStringLiteral("TypeUtilisateur"))
                                    .Champ(QStringLiteral("Ident"), &R::Ident)
                                    .Champ(QStringLiteral("GenreUtilisateur"), &R::GenreUtilisateur)
                                    .Champ(QStringLiteral("Civilite"), &R::Civilite)
                                    .Champ(QStringLiteral("Nom"), &R::Nom)
                                    .Champ(QStringLiteral("Prenom"), &R::Prenom)
                                    .Champ(QStringLiteral("LoginUtilisateur"), &R::LoginUtilisateur)
                                    .Champ(QStringLiteral("MotDePasse"), &R::MotDePasse)
                                    .Champ(QStringLiteral("MDPModifiable"), &R::MDPModifiable)
                                    .Champ(QStringLiteral("AdminPotentiel"), &R::AdminPotentiel)
                                    .Champ(QStringLiteral("Email"), &R::Email)
                                    .Champ(QStringLiteral("NumTelephoneFixe"), &R::NumTelephoneFixe)
                                    .Champ(QStringLiteral("NumTelephonePortable"), &R::NumTelephonePortable)
                                    .Champ(QStringLiteral("IdentifiantLDAP"), &R::IdentifiantLDAP)
                                    .Champ(QStringLiteral("IdentifiantCAS"), &R::IdentifiantCAS)
                                    .Champ(QStringLiteral("NumeroPalvex"), &R::NumeroPalvex)
                                    .Champ(QStringLiteral("Synchronise"), &R::Synchronise)
                                    .Terminer();
  return &info;
}

const TTypeInfo* TypeGroupeUtilisateurs::InfoType() {
  using R = TypeGroupeUtilisateurs;
  // Synchronise stands before NumeroPalvex and DroitsTessel, as in the struct, whereas the other
  // records end with it.
  static const TTypeInfo info = TDeclarationEnregistrement<R>(QStringLiteral("TypeGroupeUtilisateurs"))
                                    .Champ(QStringLiteral("Ident"), &R::Ident)
                                    .Champ(QStringLiteral("Nom"), &R::Nom)
                                    .Champ(QStringLiteral("Autorisations"), &R::Autorisations)
                                    .Champ(QStringLiteral("Droits"), &R::Droits)
                                    .Champ(QStringLiteral("DeconnexionAuto"), &R::DeconnexionAuto)
                                    .Champ(QStringLiteral("DelaiDeconnexion"), &R::DelaiDeconnexion)
                                    .Champ(QStringLiteral("Synchronise"), &R::Synchronise)
                                    .Champ(QStringLiteral("NumeroPalvex"), &R::NumeroPalvex)
                                    .Champ(QStringLiteral("DroitsTessel"), &R::DroitsTessel)
                                    .Terminer();
  return &info;
}

const TTypeInfo* TypeProfilServeur::InfoType() {
  using R = TypeProfilServeur;
  // AdresseHote is a system structure, so its type is declared by name, and HeureActivation is
  // given its type description explicitly. Charge is described too although it is run-time state:
  // being listed here does not mean being stored in the file.
  static const TTypeInfo info =
      TDeclarationEnregistrement<R>(QStringLiteral("TypeProfilServeur"))
          .Champ(QStringLiteral("Ident"), &R::Ident)
          .Champ(QStringLiteral("Nom"), &R::Nom)
          .Champ(QStringLiteral("PortTcpEcoute"), &R::PortTcpEcoute)
          .Champ(QStringLiteral("BaseAssociee"), &R::BaseAssociee)
          .Champ(QStringLiteral("PosteHote"), &R::PosteHote)
          .ChampSansInfo(QStringLiteral("AdresseHote"), &R::AdresseHote, QStringLiteral("TSockAddrIn"), 16, 4)
          .Champ(QStringLiteral("Charge"), &R::Charge)
          .Champ(QStringLiteral("EnService"), &R::EnService)
          .Champ(QStringLiteral("Iconifier"), &R::Iconifier)
          .Champ(QStringLiteral("DemarrerEnService"), &R::DemarrerEnService)
          .Champ(QStringLiteral("HeureActivation"), &R::HeureActivation, TypesBase::DateTime())
          .Champ(QStringLiteral("Synchronise"), &R::Synchronise)
          .Terminer();
  return &info;
}

const TTypeInfo* TypeAffectationUtilisateur::InfoType() {
  using R = TypeAffectationUtilisateur;
  static const TTypeInfo info = TDeclarationEnregistrement<R>(QStringLiteral("TypeAffectationUtilisateur"))
                                    .Champ(QStringLiteral("Ident"), &R::Ident)
                                    .Champ(QStringLiteral("NumeroProfilServeur"), &R::NumeroProfilServeur)
                                    .Champ(QStringLiteral("NumeroGroupeUtilisateurs"), &R::NumeroGroupeUtilisateurs)
                                    .Champ(QStringLiteral("NumeroUtilisateur"), &R::NumeroUtilisateur)
                                    .Champ(QStringLiteral("Synchronise"), &R::Synchronise)
                                    .Terminer();
  return &info;
}

const TTypeInfo* TypePalvex::InfoType() {
  using R = TypePalvex;
  static const TTypeInfo info = TDeclarationEnregistrement<R>(QStringLiteral("TypePalvex"))
                                    .Champ(QStringLiteral("Ident"), &R::Ident)
                                    .Champ(QStringLiteral("Email"), &R::Email)
                                    .Champ(QStringLiteral("MotDePasse"), &R::MotDePasse)
                                    .Champ(QStringLiteral("Guid"), &R::Guid)
                                    .Champ(QStringLiteral("Etat"), &R::Etat)
                                    .Champ(QStringLiteral("Details"), &R::Details)
                                    .Champ(QStringLiteral("Synchronise"), &R::Synchronise)
                                    .Terminer();
  return &info;
}

// Overwrites five fields and keeps the others, so a name, an Ident or an MDPModifiable already set
// survives.
void AppliquerDefautsUtilisateur(TypeUtilisateur& utilisateur) {
  // The empty login and password, encrypted once: every record read from a
  // file starts from these defaults.
  static const TypeLoginCrypte loginVide = [] {
    TypeLoginCrypte l;
    // Even the empty text goes through SetValeur, so a new login has the form of an encrypted
    // value and not that of an untouched object.
    l.SetValeur(QString());
    return l;
  }();
  static const TypeMotDePasseCrypte motDePasseVide = [] {
    TypeMotDePasseCrypte m;
    m.SetValeur(QString());
    return m;
  }();
  // The cleared genre is value 0, GU_SuperUtilisateur; without this line a new user would start as
  // one.
  utilisateur.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
  utilisateur.LoginUtilisateur = loginVide;
  utilisateur.MotDePasse = motDePasseVide;
  utilisateur.AdminPotentiel = true;
  utilisateur.Synchronise = true;
}

void AppliquerDefautsGroupeUtilisateurs(TypeGroupeUtilisateurs& groupe) {
  // A cleared group holds value 0, GA_Admin; this line is what keeps a new group from starting
  // with administration.
  groupe.Autorisations = TypeGenreAutorisation::GA_Modif;
  groupe.Droits.clear();
  groupe.DroitsTessel.clear();
  // 900 seconds, or 15 minutes. DeconnexionAuto is not set here, so on a cleared record the delay
  // is stored while the option stays off.
  groupe.DelaiDeconnexion = DelaiDeconnexionParDefaut;
  groupe.Synchronise = true;
}

// The two false values matter when the record given is not a cleared one.
void AppliquerDefautsProfilServeur(TypeProfilServeur& profil) {
  profil.Synchronise = true;
  profil.Iconifier = false;
  profil.DemarrerEnService = false;
}

// The three article numbers are left to the caller, who must fill them since all are required.
void AppliquerDefautsAffectationUtilisateur(TypeAffectationUtilisateur& affectation) { affectation.Synchronise = true; }

// Etat is not touched: on a cleared record it is value 0, EPX_DemandeCreation, so a new account
// starts as a request for creation.
void AppliquerDefautsPalvex(TypePalvex& palvex) { palvex.Synchronise = true; }

// The member initialisers clear the record first, then the defaults go over it. Ident is still 0
// and Nom empty, so the caller has to fill the name.
TypeUtilisateur NouvelUtilisateur() {
  TypeUtilisateur u;
  AppliquerDefautsUtilisateur(u);
  return u;
}

TypeGroupeUtilisateurs NouveauGroupeUtilisateurs() {
  TypeGroupeUtilisateurs g;
  AppliquerDefautsGroupeUtilisateurs(g);
  return g;
}

TypeProfilServeur NouveauProfilServeur() {
  TypeProfilServeur p;
  AppliquerDefautsProfilServeur(p);
  return p;
}

TypeAffectationUtilisateur NouvelleAffectationUtilisateur() {
  TypeAffectationUtilisateur a;
  AppliquerDefautsAffectationUtilisateur(a);
  return a;
}

TypePalvex NouveauPalvex() {
  TypePalvex p;
  AppliquerDefautsPalvex(p);
  return p;
}
