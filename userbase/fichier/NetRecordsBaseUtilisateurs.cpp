/*
 * Describes the records of the user-base file as lists of named fields, each tied to a C++ member.
 * Every InfoType works alike: a chain opens with the record's name, takes one Champ per field and
 * closes with Terminer, and the result is kept in a local static. Users and groups have three
 * descriptions each, the present one and two Avant_ ones with fewer fields; each belongs to its
 * own struct, so a change to one leaves the others alone.
 */
#include "userbase/fichier/NetRecordsBaseUtilisateurs.h"

// `info` is a function-local static: C++ builds it once, on the first call, even if several
// threads arrive together. Later calls return the same address, so the caller may keep the pointer
// but must not free it. This holds for each InfoType below.
const TTypeInfo* TypeNetPalvex::InfoType() {
  using R = TypeNetPalvex;
  // The quoted name and the member pointer are separate arguments and nothing ties them together.
  // Renaming a member leaves the described name as it was, and two members of the same type
  // swapped by mistake would still compile.
  static const TTypeInfo info = TDeclarationEnregistrement<R>(QStringLiteral("TypeNetPalvex"))
                                    .Champ(QStringLiteral("Ident"), &R::Ident)
                                    .Champ(QStringLiteral("Email"), &R::Email)
                                    .Champ(QStringLiteral("MotDePasse"), &R::MotDePasse)
                                    .Champ(QStringLiteral("Guid"), &R::Guid)
                                    .Champ(QStringLiteral("Etat"), &R::Etat)
                                    .Champ(QStringLiteral("Details"), &R::Details)
                                    .Terminer();
  return &info;
}

const TTypeInfo* TypeNetProfilServeur::InfoType() {
  using R = TypeNetProfilServeur;
  // `info` is const and takes its value from the whole chain, so a new field has to be put in
  // before Terminer; it cannot be added later.
  static const TTypeInfo info = TDeclarationEnregistrement<R>(QStringLiteral("TypeNetProfilServeur"))
                                    .Champ(QStringLiteral("Ident"), &R::Ident)
                                    .Champ(QStringLiteral("Nom"), &R::Nom)
                                    .Champ(QStringLiteral("PortTcpEcoute"), &R::PortTcpEcoute)
                                    .Champ(QStringLiteral("BaseAssociee"), &R::BaseAssociee)
                                    .Champ(QStringLiteral("PosteHote"), &R::PosteHote)
                                    .Champ(QStringLiteral("AdresseHote"), &R::AdresseHote)
                                    .Champ(QStringLiteral("Iconifier"), &R::Iconifier)
                                    .Champ(QStringLiteral("DemarrerEnService"), &R::DemarrerEnService)
                                    .Terminer();
  return &info;
}

// The fullest of the three user layouts, with fifteen fields. Civilite, Nom and Prenom stand where
// both Avant_ layouts have the single NomUtilisateur, and the two telephone numbers and
// IdentifiantCAS exist only here.
const TTypeInfo* TypeNetUtilisateur::InfoType() {
  using R = TypeNetUtilisateur;
  static const TTypeInfo info = TDeclarationEnregistrement<R>(QStringLiteral("TypeNetUtilisateur"))
                                    .Champ(QStringLiteral("Ident"), &R::Ident)
                                    .Champ(QStringLiteral("GenreUtilisateur"), &R::GenreUtilisateur)
                                    .Champ(QStringLiteral("Civilite"), &R::Civilite)
                                    .Champ(QStringLiteral("Nom"), &R::Nom)
                                    .Champ(QStringLiteral("Prenom"), &R::Prenom)
                                    .Champ(QStringLiteral("LoginUtilisateurHexa"), &R::LoginUtilisateurHexa)
                                    .Champ(QStringLiteral("MotDePasseHexa"), &R::MotDePasseHexa)
                                    .Champ(QStringLiteral("MDPModifiable"), &R::MDPModifiable)
                                    .Champ(QStringLiteral("AdminPotentiel"), &R::AdminPotentiel)
                                    .Champ(QStringLiteral("Email"), &R::Email)
                                    .Champ(QStringLiteral("NumTelephoneFixe"), &R::NumTelephoneFixe)
                                    .Champ(QStringLiteral("NumTelephonePortable"), &R::NumTelephonePortable)
                                    .Champ(QStringLiteral("IdentifiantLDAP"), &R::IdentifiantLDAP)
                                    .Champ(QStringLiteral("IdentifiantCAS"), &R::IdentifiantCAS)
                                    .Champ(QStringLiteral("IdentPalvex"), &R::IdentPalvex)
                                    .Terminer();
  return &info;
}

// Ten fields. To reach the present fifteen, NomUtilisateur gives way to three fields (10 - 1 + 3 =
// 12), then the two telephone numbers and IdentifiantCAS come in (12 + 3 = 15). Code that converts
// such a record has to fill the three name fields from one and choose values for the other three.
const TTypeInfo* TypeNetUtilisateurAvant_3_0_2::InfoType() {
  using R = TypeNetUtilisateurAvant_3_0_2;
  // The name passed is the Avant_ struct's own, not that of the present record, so the
  // descriptions can be told apart by name.
  static const TTypeInfo info = TDeclarationEnregistrement<R>(QStringLiteral("TypeNetUtilisateurAvant_3_0_2"))
                                    .Champ(QStringLiteral("Ident"), &R::Ident)
                                    .Champ(QStringLiteral("GenreUtilisateur"), &R::GenreUtilisateur)
                                    .Champ(QStringLiteral("NomUtilisateur"), &R::NomUtilisateur)
                                    .Champ(QStringLiteral("LoginUtilisateurHexa"), &R::LoginUtilisateurHexa)
                                    .Champ(QStringLiteral("MotDePasseHexa"), &R::MotDePasseHexa)
                                    .Champ(QStringLiteral("MDPModifiable"), &R::MDPModifiable)
                                    .Champ(QStringLiteral("AdminPotentiel"), &R::AdminPotentiel)
                                    .Champ(QStringLiteral("Email"), &R::Email)
                                    .Champ(QStringLiteral("IdentifiantLDAP"), &R::IdentifiantLDAP)
                                    .Champ(QStringLiteral("IdentPalvex"), &R::IdentPalvex)
                                    .Terminer();
  return &info;
}

// Nine fields: the Avant_3_0_2 layout without its last one, IdentPalvex. NomUtilisateur is still a
// single field, so both Avant_ layouts need the same treatment of names and differ only in that
// identifier.
const TTypeInfo* TypeNetUtilisateurAvant_3_0_1::InfoType() {
  using R = TypeNetUtilisateurAvant_3_0_1;
  static const TTypeInfo info = TDeclarationEnregistrement<R>(QStringLiteral("TypeNetUtilisateurAvant_3_0_1"))
                                    .Champ(QStringLiteral("Ident"), &R::Ident)
                                    .Champ(QStringLiteral("GenreUtilisateur"), &R::GenreUtilisateur)
                                    .Champ(QStringLiteral("NomUtilisateur"), &R::NomUtilisateur)
                                    .Champ(QStringLiteral("LoginUtilisateurHexa"), &R::LoginUtilisateurHexa)
                                    .Champ(QStringLiteral("MotDePasseHexa"), &R::MotDePasseHexa)
                                    .Champ(QStringLiteral("MDPModifiable"), &R::MDPModifiable)
                                    .Champ(QStringLiteral("AdminPotentiel"), &R::AdminPotentiel)
                                    .Champ(QStringLiteral("Email"), &R::Email)
                                    .Champ(QStringLiteral("IdentifiantLDAP"), &R::IdentifiantLDAP)
                                    .Terminer();
  return &info;
}

// Eight fields. Droits has the same name in all three group layouts, so the description does not
// show in which form its bits are: that depends on the file's version and is settled by
// MettreAJourDroitsGroupe, not by the choice of layout.
const TTypeInfo* TypeNetGroupeUtilisateurs::InfoType() {
  using R = TypeNetGroupeUtilisateurs;
  static const TTypeInfo info = TDeclarationEnregistrement<R>(QStringLiteral("TypeNetGroupeUtilisateurs"))
                                    .Champ(QStringLiteral("Ident"), &R::Ident)
                                    .Champ(QStringLiteral("Nom"), &R::Nom)
                                    .Champ(QStringLiteral("Autorisations"), &R::Autorisations)
                                    .Champ(QStringLiteral("Droits"), &R::Droits)
                                    .Champ(QStringLiteral("DeconnexionAuto"), &R::DeconnexionAuto)
                                    .Champ(QStringLiteral("DelaiDeconnexion"), &R::DelaiDeconnexion)
                                    .Champ(QStringLiteral("IdentPalvex"), &R::IdentPalvex)
                                    .Champ(QStringLiteral("DroitsTessel"), &R::DroitsTessel)
                                    .Terminer();
  return &info;
}

// Seven fields: only DroitsTessel is missing compared with the present layout, so a group read
// this way brings no value for it.
const TTypeInfo* TypeNetGroupeUtilisateursAvant_3_0_2::InfoType() {
  using R = TypeNetGroupeUtilisateursAvant_3_0_2;
  static const TTypeInfo info = TDeclarationEnregistrement<R>(QStringLiteral("TypeNetGroupeUtilisateursAvant_3_0_2"))
                                    .Champ(QStringLiteral("Ident"), &R::Ident)
                                    .Champ(QStringLiteral("Nom"), &R::Nom)
                                    .Champ(QStringLiteral("Autorisations"), &R::Autorisations)
                                    .Champ(QStringLiteral("Droits"), &R::Droits)
                                    .Champ(QStringLiteral("DeconnexionAuto"), &R::DeconnexionAuto)
                                    .Champ(QStringLiteral("DelaiDeconnexion"), &R::DelaiDeconnexion)
                                    .Champ(QStringLiteral("IdentPalvex"), &R::IdentPalvex)
                                    .Terminer();
  return &info;
}

// Six fields: IdentPalvex is missing as well as DroitsTessel (6 + 1 + 1 = 8 in the present
// layout). The fields that remain keep the same names and order in all three, the new ones having
// been put at the end.
const TTypeInfo* TypeNetGroupeUtilisateursAvant_3_0_1::InfoType() {
  using R = TypeNetGroupeUtilisateursAvant_3_0_1;
  static const TTypeInfo info = TDeclarationEnregistrement<R>(QStringLiteral("TypeNetGroupeUtilisateursAvant_3_0_1"))
                                    .Champ(QStringLiteral("Ident"), &R::Ident)
                                    .Champ(QStringLiteral("Nom"), &R::Nom)
                                    .Champ(QStringLiteral("Autorisations"), &R::Autorisations)
                                    .Champ(QStringLiteral("Droits"), &R::Droits)
                                    .Champ(QStringLiteral("DeconnexionAuto"), &R::DeconnexionAuto)
                                    .Champ(QStringLiteral("DelaiDeconnexion"), &R::DelaiDeconnexion)
                                    .Terminer();
  return &info;
}

// Four fields, with one layout only. An assignment names a profile, a user and a group together,
// so the same user and group can occur in several records that differ by profile. That is why
// SupprimerGroupeUtilisateurs removes duplicates from the users it gathers.
const TTypeInfo* TypeNetAffectationUtilisateur::InfoType() {
  using R = TypeNetAffectationUtilisateur;
  static const TTypeInfo info = TDeclarationEnregistrement<R>(QStringLiteral("TypeNetAffectationUtilisateur"))
                                    .Champ(QStringLiteral("Ident"), &R::Ident)
                                    .Champ(QStringLiteral("IdentProfilServeur"), &R::IdentProfilServeur)
                                    .Champ(QStringLiteral("IdentUtilisateur"), &R::IdentUtilisateur)
                                    .Champ(QStringLiteral("IdentGroupeUtilisateurs"), &R::IdentGroupeUtilisateurs)
                                    .Terminer();
  return &info;
}
