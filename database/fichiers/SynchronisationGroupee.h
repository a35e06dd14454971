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
// A failed sync drops the deferred actions (nothing that depends on the
// changes leaves) and raises EExceptionEcritureFichier. Main thread only.

#include <functional>

namespace SynchronisationGroupee {

void Ouvrir();
bool EstOuverte();

// An append written without its sync, to be synced by Synchroniser().
void AttendreSynchronisation(int descripteur);
// Before a waiting descriptor is closed: syncs it now (false on failure,
// errno set; the next Synchroniser() then fails too) and takes it out of
// the group.
bool SynchroniserDescripteur(int descripteur);

// Where an action runs among those of its sync: in the order given, or
// after all the others (what is announced asynchronously, after the answers).
enum class TypeRangAction { DansLOrdre, EnDernier };
void ApresDurable(std::function<void()> action, TypeRangAction rang = TypeRangAction::DansLOrdre);

// Syncs, closes the group and runs the deferred actions. Raises on a failed
// sync, after dropping the actions and closing the group. An action that
// raises does not stop the others; the first exception is raised again
// once they have all run.
// `entreLesRangs` runs between the actions in order and those that go last
// (the server writes its answers there).
void Synchroniser(const std::function<void()>& entreLesRangs = {});

// Changes made durable by the last Synchroniser() calls (appends per sync),
// for the benchmarks.
struct TStatistiques {
  long long Synchronisations = 0;
  long long Ajouts = 0;
};
TStatistiques Statistiques();

}  // namespace SynchronisationGroupee
