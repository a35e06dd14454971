/*
 * Brings records read from older files up to date, in place: a group's rights pass from bytes to a
 * set, through the upgrade steps, and back.
 */
#include "userbase/droits/InterventionsBaseUtilisateurs.h"

#include "userbase/droits/DroitsFonctionnels.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

void TInterventionsBaseUtilisateursKV::MettreAJourDroitsGroupe(const TypeVersion& versionFichier,
                                                               TypeGroupeUtilisateurs& groupe) {
  // The upgrade works on a full 32-byte set: a 10-byte array gains 22 zero bytes here, and bytes
  // past the 32nd are dropped.
  TypeEnsembleDroits droits = TableauVersEnsembleDroits(groupe.Droits);
  MettreAJourEnsembleDroits(droits, groupe.Autorisations, versionFichier);
  groupe.Droits = EnsembleDroitsVersTableau(droits);
}

void TInterventionsBaseUtilisateursKV::TraiterProfilServeur(const TypeVersion& versionFichier,
                                                            TypeProfilServeur& profil) {
  if (Base().Genre() != GenresBaseUtilisateurs::Autre || versionFichier >= TypeVersion{2}) return;
  if (profil.Nom.compare(QStringLiteral("Bidon"), Qt::CaseInsensitive) == 0) profil.Nom = QStringLiteral("MonoProfil");
}
