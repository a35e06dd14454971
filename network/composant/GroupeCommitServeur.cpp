#include "network/composant/GroupeCommitServeur.h"

#include "database/fichiers/SynchronisationGroupee.h"
#include "database/net/ExceptionsNetBase.h"

TGroupeCommitServeur::TGroupeCommitServeur(std::function<void()> surEchec, std::function<void()> apres)
    : FSurEchec(std::move(surEchec)), FApres(std::move(apres)) {}

TGroupeCommitServeur::~TGroupeCommitServeur() {
  if (FPlanifie || SynchronisationGroupee::EstOuverte()) Synchroniser();
}

void TGroupeCommitServeur::Ouvrir() {
  if (!SynchronisationGroupee::EstOuverte()) SynchronisationGroupee::Ouvrir();
  if (FPlanifie) return;
  FPlanifie = true;
  QMetaObject::invokeMethod(&FContexte, [this] { Synchroniser(); }, Qt::QueuedConnection);
}

bool TGroupeCommitServeur::Synchroniser() {
  FPlanifie = false;
  try {
    // The answers leave before the replication orders of the same sync are built.
    SynchronisationGroupee::Synchroniser(FApres);
  } catch (const EExceptionEcritureFichier&) {
    if (FSurEchec) FSurEchec();
    return false;
  } catch (...) {
    // A deferred action that raised: the changes are durable, the rest of
    // that action is lost, the loop goes on.
  }
  if (FApres) FApres();
  return true;
}
