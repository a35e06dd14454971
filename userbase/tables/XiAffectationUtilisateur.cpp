/*
 * Answers which group a user has on a server profile and what it allows. The listings fill a blank
 * record with the wanted key and query an index with it; the rights queries build on
 * RechercherAffectation and on two helpers that read the user and group tables directly. The
 * supervisor is settled before any assignment is looked at, so a supervisor needs none. The three
 * tables passed to the constructor are used through plain pointers and must outlive the calls made
 * here.
 */
#include "userbase/tables/XiAffectationUtilisateur.h"

#include "userbase/tables/XiGroupeUtilisateurs.h"
#include "userbase/tables/XiProfilServeur.h"
#include "userbase/tables/XiUtilisateur.h"

// The profile comes first in the unique index so that ListerAffectationsDuProfil can search on it
// alone; with the user first, that query would need an index of its own.
TXiAffectationUtilisateur::TXiAffectationUtilisateur(TXiGroupeUtilisateurs* groupes, TXiUtilisateur* utilisateurs,
                                                     TXiProfilServeur* profils, int32_t genreBase)
    : FGroupes(groupes),
      FUtilisateurs(utilisateurs),
      FProfils(profils),
      FGenreBase(genreBase),
      FIndexProfilUtilisateur(
          CreerIndex(*this, {QStringLiteral("NumeroProfilServeur"), QStringLiteral("NumeroUtilisateur")}, true)),
      FIndexGroupe(CreerIndex(*this, {QStringLiteral("NumeroGroupeUtilisateurs")}, false)),
      FIndexUtilisateur(CreerIndex(*this, {QStringLiteral("NumeroUtilisateur")}, false)) {}

// The last argument refuses 0 in these fields, unlike the optional Palvex reference of the groups.
void TXiAffectationUtilisateur::DeclarerReferences() {
  DeclarerReference(QStringLiteral("NumeroProfilServeur"), FProfils, false);
  DeclarerReference(QStringLiteral("NumeroUtilisateur"), FUtilisateurs, false);
  DeclarerReference(QStringLiteral("NumeroGroupeUtilisateurs"), FGroupes, false);
}

std::vector<uint32_t> TXiAffectationUtilisateur::ListerAffectationsDeLUtilisateur(uint32_t utilisateur) {
  TypeAffectationUtilisateur modele;
  modele.NumeroUtilisateur = utilisateur;
  return FIndexUtilisateur->NumerosCorrespondants(&modele);
}

std::vector<uint32_t> TXiAffectationUtilisateur::ListerAffectationsDuGroupe(uint32_t groupe) {
  TypeAffectationUtilisateur modele;
  modele.NumeroGroupeUtilisateurs = groupe;
  return FIndexGroupe->NumerosCorrespondants(&modele);
}

std::vector<uint32_t> TXiAffectationUtilisateur::ListerAffectationsDuProfil(uint32_t profil) {
  TypeAffectationUtilisateur modele;
  modele.NumeroProfilServeur = profil;
  // The 1 limits the match to the first key field, the profile; the user number left in the model
  // is not compared.
  return FIndexProfilUtilisateur->NumerosCorrespondants(&modele, 1);
}

bool TXiAffectationUtilisateur::RechercherAffectation(uint32_t utilisateur, uint32_t profil,
                                                      TypeAffectationUtilisateur& affectation) {
  TypeAffectationUtilisateur modele;
  modele.NumeroProfilServeur = profil;
  modele.NumeroUtilisateur = utilisateur;
  return FIndexProfilUtilisateur->ChercherEtLire(&modele, &affectation) != 0;
}

bool TXiAffectationUtilisateur::EstSuperviseur(uint32_t utilisateur) const {
  // A number without a record gives null, hence not a supervisor.
  const void* e = FUtilisateurs->EnregistrementDe(utilisateur);
  return e && TXiUtilisateur::EstSuperUtilisateur(*static_cast<const TypeUtilisateur*>(e));
}

bool TXiAffectationUtilisateur::GroupeEstAdministration(uint32_t groupe) const {
  const void* e = FGroupes->EnregistrementDe(groupe);
  return e && static_cast<const TypeGroupeUtilisateurs*>(e)->Autorisations == TypeGenreAutorisation::GA_Admin;
}

uint32_t TXiAffectationUtilisateur::NumeroGroupeSurProfil(uint32_t utilisateur, uint32_t profil) {
  // This is 0 as long as no administration group has been set.
  if (EstSuperviseur(utilisateur)) return FGroupes->NumeroGroupeAdministration();
  TypeAffectationUtilisateur affectation;
  return RechercherAffectation(utilisateur, profil, affectation) ? affectation.NumeroGroupeUtilisateurs : 0;
}

uint32_t TXiAffectationUtilisateur::LireGroupeUtilisateurs(uint32_t utilisateur, uint32_t profil,
                                                           TypeGroupeUtilisateurs& groupe) {
  const uint32_t numero = NumeroGroupeSurProfil(utilisateur, profil);
  // For 0 the caller's groupe is left as it was, so the result must be tested first.
  if (numero) FGroupes->LireArticle(numero, groupe);
  return numero;
}

bool TXiAffectationUtilisateur::EstGroupeInutilise(uint32_t groupe) {
  return ListerAffectationsDuGroupe(groupe).empty();
}

TypeGenreAutorisation TXiAffectationUtilisateur::GetAutorisationsSurProfil(uint32_t utilisateur, uint32_t profil) {
  // An unknown user gets the consultation rights even if an assignment still carries that number.
  if (!FUtilisateurs->ArticleExiste(utilisateur)) return TypeGenreAutorisation::GA_Consult;
  // The supervisor's group is the administration group, read or not.
  const uint32_t groupe = NumeroGroupeSurProfil(utilisateur, profil);
  const void* e = groupe ? FGroupes->EnregistrementDe(groupe) : nullptr;
  return e ? static_cast<const TypeGroupeUtilisateurs*>(e)->Autorisations : TypeGenreAutorisation::GA_Consult;
}

bool TXiAffectationUtilisateur::EstAdministrateurDUnProfil(uint32_t utilisateur) {
  if (EstSuperviseur(utilisateur)) return true;
  // The answer does not depend on the order the profiles are taken in.
  for (uint32_t numero : ListerAffectationsDeLUtilisateur(utilisateur))
    if (GroupeEstAdministration(Ref(numero).NumeroGroupeUtilisateurs)) return true;
  return false;
}

bool TXiAffectationUtilisateur::EstAdministrateurDuProfil(uint32_t utilisateur, uint32_t profil) {
  const void* e = FUtilisateurs->EnregistrementDe(utilisateur);
  // The guest is refused before the assignments are read, so an administration group assigned to
  // it gives nothing here.
  if (e && static_cast<const TypeUtilisateur*>(e)->GenreUtilisateur == TypeGenreUtilisateur::GU_Invite) return false;
  if (EstSuperviseur(utilisateur)) return true;
  TypeAffectationUtilisateur affectation;
  // The && matters: affectation holds a group only when the search succeeded.
  return RechercherAffectation(utilisateur, profil, affectation) &&
         GroupeEstAdministration(affectation.NumeroGroupeUtilisateurs);
}

bool TXiAffectationUtilisateur::EstUtilisateurAffecte(uint32_t utilisateur) {
  if (!FUtilisateurs->ArticleExiste(utilisateur)) return false;
  if (EstSuperviseur(utilisateur)) return true;
  return !ListerAffectationsDeLUtilisateur(utilisateur).empty();
}
