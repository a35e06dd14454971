#pragma once
// The server's group commit: the group of the base files is opened when the
// server starts handling a received order (or a login) and handed to the
// sync thread once the loop has handled what it received (a timer of no
// delay fires after the socket notifications of the same turn, and needs no
// wake-up of the loop as a queued call does), or sooner, between two
// received frames, when the sync thread is idle; the loop goes on
// meanwhile, and the thread's signal brings the answers out in order.
// Answers go through SynchronisationGroupee::ApresDurable. A failed sync
// drops them and calls the failure handler (the server stops). Main thread
// only.

#include <QObject>
#include <QTimer>
#include <functional>

class TGroupeCommitServeur {
 public:
  // `apres` runs after each successful sync, between the answers it let out
  // and what goes last (the answers are sent then), and once more at the end.
  TGroupeCommitServeur(std::function<void()> surEchec, std::function<void()> apres = {});
  ~TGroupeCommitServeur();
  TGroupeCommitServeur(const TGroupeCommitServeur&) = delete;
  TGroupeCommitServeur& operator=(const TGroupeCommitServeur&) = delete;

  // Opens the group (when none is open) and plans its sync.
  void Ouvrir();
  // Syncs now, with the groups in flight; false when a sync failed (the
  // handler was called).
  bool Synchroniser();
  // Between two received frames: the answers of a sync already done leave
  // now rather than after every socket of the turn (a failed sync waits
  // for the thread's signal: the server stops from there), and with the
  // sync thread idle what the turn gathered goes to it at once.
  void SolderSiFait();

 private:
  void FinDeTour();
  // Run by the sync thread once a sync is done: wakes the loop to solder it.
  std::function<void()> Signaleur();
  void Solder();
  // Runs one of the sync calls; false when a sync failed.
  bool Appliquer(const std::function<void()>& appel);

  std::function<void()> FSurEchec;
  std::function<void()> FApres;
  QObject FContexte;
  QTimer FFinDeTour;
  bool FPlanifie = false;
};
