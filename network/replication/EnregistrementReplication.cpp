/*
 * Declares the eight concrete order and command classes while one TVerrouMetaInfo is held for the
 * whole function. A new concrete class of this protocol needs its line here; the two shared base
 * classes are not declared.
 */
#include "network/replication/EnregistrementReplication.h"

#include "network/replication/CommandesBaseUtilisateurs.h"
#include "network/replication/OrdresModificationBaseUtilisateurs.h"

void EnregistrerClassesReplication() {
  TVerrouMetaInfo verrou;
  TOrdreModificationUtilisateur::DeclarerMetaInfoClasse();
  TOrdreModificationGroupeUtilisateurs::DeclarerMetaInfoClasse();
  TOrdreModificationAffectationUtilisateur::DeclarerMetaInfoClasse();
  TOrdreModificationProfilServeur::DeclarerMetaInfoClasse();
  TCommandeFichierProfils::DeclarerMetaInfoClasse();
  TCommandeRecupererBaseUtilisateurs::DeclarerMetaInfoClasse();
  TCommandeSignalerDechargementBase::DeclarerMetaInfoClasse();
  TCommandeModificationChargementBase::DeclarerMetaInfoClasse();
}
