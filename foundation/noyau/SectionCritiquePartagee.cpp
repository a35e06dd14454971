/*
 * Runs a lock's whole life from one atomic state word: entering counts the thread, builds the
 * mutex if needed and locks it; leaving unlocks, uncounts and may destroy it.
 */
#include "foundation/noyau/SectionCritiquePartagee.h"

#include <new>
#include <thread>

namespace {
constexpr uint32_t Initialisant = 0x100000;
constexpr uint32_t MasqueInitialisants = 0x3FF00000;
constexpr uint32_t Initialisee = 0x40000000;
constexpr uint32_t SuppressionDemandee = 0x80000000;

std::recursive_mutex& Mutex(TypeSectionCritiquePartagee& s) {
  return *std::launder(reinterpret_cast<std::recursive_mutex*>(s.Section));
}
}  // namespace

void EntrerSectionCritiquePartagee(TypeSectionCritiquePartagee& s) {
  s.Etat.fetch_add(1);
  while (!(s.Etat.load() & Initialisee)) {
    const uint32_t avant = s.Etat.fetch_add(Initialisant);
    if (avant & MasqueInitialisants) {
      std::this_thread::yield();
    } else {
      new (s.Section) std::recursive_mutex();
      s.Etat.fetch_add(Initialisee);
    }
    s.Etat.fetch_sub(Initialisant);
  }
  Mutex(s).lock();
}

void SortirSectionCritiquePartagee(TypeSectionCritiquePartagee& s) {
  Mutex(s).unlock();
  s.Etat.fetch_sub(1);
  // The exchange succeeds only on exactly 0xC0000000, so a single thread counted inside or
  // entering prevents deletion. Success clears the initialised bit and holds newcomers in the
  // yield loop until the destructor is done.
  uint32_t attendu = Initialisee | SuppressionDemandee;
  if (s.Etat.compare_exchange_strong(attendu, SuppressionDemandee | Initialisant)) {
    Mutex(s).~recursive_mutex();
    s.Etat.fetch_sub(Initialisant);
  }
}

void FinaliserSectionCritiquePartagee(TypeSectionCritiquePartagee& s) {
  // The flag keeps a repeated call from adding bit 31 twice, which would wrap it back to 0.
  if (!s.SuppressionDemandee) {
    s.Etat.fetch_add(SuppressionDemandee);
    s.SuppressionDemandee = true;
  }
}
