#include "network/composant/GroupeCommitServeur.h"

#include "database/exceptions/ExceptionsNetBase.h"
#include "database/fichiers/SynchronisationGroupee.h"

TGroupeCommitServeur::TGroupeCommitServeur(std::function<void()> surEchec, std::function<void()> apres)
    : FSurEchec(std::move(surEchec)), FApres(std::move(apres)) {
  FFinDeTour.setSingleShot(true);
  FFinDeTour.setInterval(0);
  QObject::connect(&FFinDeTour, &QTimer::timeout, &FContexte, [this] { FinDeTour(); });
}

TGroupeCommitServeur::~TGroupeCommitServeur() {
  if (FPlanifie || SynchronisationGroupee::EstOuverte() || SynchronisationGroupee::SynchronisationsEnCours()) {
    Synchroniser();
    return;
  }
  // Nothing signals this object once it is gone.
  try {
    SynchronisationGroupee::Synchroniser();
  } catch (...) {
  }
}

void TGroupeCommitServeur::Ouvrir() {
  if (!SynchronisationGroupee::EstOuverte()) SynchronisationGroupee::Ouvrir();
  if (FPlanifie) return;
  FPlanifie = true;
  FFinDeTour.start();
}

bool TGroupeCommitServeur::Synchroniser() {
  FPlanifie = false;
  FFinDeTour.stop();
  // The replication orders of the sync are queued, then its answers behind them.
  return Appliquer([this] { SynchronisationGroupee::Synchroniser(FApres); });
}

void TGroupeCommitServeur::FinDeTour() {
  if (!FPlanifie) return;  // synced meanwhile
  FPlanifie = false;
  Appliquer([this] { SynchronisationGroupee::SynchroniserEnFond(Signaleur(), FApres); });
}

void TGroupeCommitServeur::SolderSiFait() {
  if (SynchronisationGroupee::SynchronisationFaite()) Solder();
  if (FPlanifie) SynchronisationGroupee::ConfierSansAttendre(Signaleur());
}

std::function<void()> TGroupeCommitServeur::Signaleur() {
  return [this] { QMetaObject::invokeMethod(&FContexte, [this] { Solder(); }, Qt::QueuedConnection); };
}

void TGroupeCommitServeur::Solder() {
  Appliquer([this] { SynchronisationGroupee::SolderSynchronisations(FApres); });
}

bool TGroupeCommitServeur::Appliquer(const std::function<void()>& appel) {
  try {
    appel();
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
