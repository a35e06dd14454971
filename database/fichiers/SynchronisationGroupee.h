#pragma once
// Group commit of the base files. While a group is open (the server, as it
// handles the frames received in one turn of its loop), an append is
// written without its fdatasync: its descriptor waits in the group. What
// must not happen before the appended changes are durable (an answer to the
// peer, a replication order) is handed to ApresDurable. Synchroniser()
// syncs every waiting descriptor once, closes the group, then runs the
// deferred actions in order. Without an open group an append syncs at once
// and ApresDurable runs its action at once.
//
// SynchroniserEnFond() hands the syncs to a thread instead and lets the loop
// go on. One group is in flight at a time: the next one gathers meanwhile
// (what its actions show may depend on the group in flight), and
// SolderSynchronisations(), once the thread tells the sync is done, runs
// the actions and hands the gathered group over.
//
// A failed sync drops the deferred actions (nothing that depends on the
// changes leaves: neither the actions of the later groups) and raises
// EExceptionEcritureFichier. Main thread only: the sync thread
// (FilSynchronisations.h) sees only the descriptors and the lots handed to
// it, and the `signaler` given, which it runs.

#include <functional>

namespace SynchronisationGroupee {

void Ouvrir();
bool EstOuverte();

// An append written without its sync, to be synced by Synchroniser().
void AttendreSynchronisation(int descripteur);
// Before a waiting descriptor is closed: syncs it now (false on failure,
// errno set; the next Synchroniser() then fails too) and takes it out of
// the group. Waits first for the syncs in flight (their actions run later).
bool SynchroniserDescripteur(int descripteur);

// Where an action runs among those of its sync: in the order given, or
// after all the others (the server's answers, behind its replication orders).
enum class TypeRangAction { DansLOrdre, EnDernier };
void ApresDurable(std::function<void()> action, TypeRangAction rang = TypeRangAction::DansLOrdre);

// Waits for the sync thread (no signal comes after it) and runs the actions
// of the groups in flight, then syncs,
// closes the group and runs its deferred actions. Raises on a failed
// sync, after dropping the actions and closing the group. An action that
// raises does not stop the others; the first exception is raised again
// once they have all run.
// `entreLesRangs` runs between the actions in order and those that go last
// (the server writes its answers there).
void Synchroniser(const std::function<void()>& entreLesRangs = {});

// Closes the group and hands its syncs to the sync thread, or leaves it
// to gather while another is in flight; `signaler` runs on that thread once
// a sync is done (it wakes the loop, which then calls
// SolderSynchronisations()). Nothing to sync, or a single append with
// nothing in flight, syncs at once like Synchroniser() (a lone peer does
// not pay for the hand-over). Raises as Synchroniser() does when it syncs
// at once.
void SynchroniserEnFond(std::function<void()> signaler, const std::function<void()>& entreLesRangs = {});
// Runs the actions of the group whose sync is done (`entreLesRangs`
// between its two ranks), then hands over the group gathered meanwhile, or
// runs its actions when it has nothing to sync. Raises on a failed sync
// (its actions and all those behind it dropped).
void SolderSynchronisations(const std::function<void()>& entreLesRangs = {});
// A group handed to the sync thread whose actions have not run.
bool SynchronisationsEnCours();
// The group in flight is synced, without error: SolderSynchronisations()
// would run its actions now. Costs a look at one flag.
bool SynchronisationFaite();
// With no group in flight, hands what the open group gathered (two appends
// or more) to the sync thread; the group stays open for what comes next.
// False when it left nothing.
bool ConfierSansAttendre(std::function<void()> signaler);

// Changes made durable by the last Synchroniser() calls (appends per sync),
// for the benchmarks.
struct TStatistiques {
  long long Synchronisations = 0;
  long long Ajouts = 0;
};
TStatistiques Statistiques();

}  // namespace SynchronisationGroupee
