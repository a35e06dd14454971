#pragma once
// A critical section that needs no constructor: a zeroed record is ready to
// use. It is initialised by the first thread that enters it and deleted at
// the first Sortir() after Finaliser() finds nobody inside; entering again
// after that initialises it again. Re-entrant for its owner thread.
//
// State word: bits 0-19 threads inside or entering, bits 20-29 threads
// initialising, bit 30 initialised, bit 31 deletion requested.

#include <atomic>
#include <cstdint>
#include <mutex>

struct TypeSectionCritiquePartagee {
  alignas(std::recursive_mutex) unsigned char Section[sizeof(std::recursive_mutex)];
  std::atomic<uint32_t> Etat{0};
  bool SuppressionDemandee = false;
};

void EntrerSectionCritiquePartagee(TypeSectionCritiquePartagee& section);
void SortirSectionCritiquePartagee(TypeSectionCritiquePartagee& section);
void FinaliserSectionCritiquePartagee(TypeSectionCritiquePartagee& section);

// Scoped Entrer/Sortir.
class TVerrouSectionPartagee {
 public:
  explicit TVerrouSectionPartagee(TypeSectionCritiquePartagee& s) : FSection(s) { EntrerSectionCritiquePartagee(s); }
  ~TVerrouSectionPartagee() { SortirSectionCritiquePartagee(FSection); }
  TVerrouSectionPartagee(const TVerrouSectionPartagee&) = delete;
  TVerrouSectionPartagee& operator=(const TVerrouSectionPartagee&) = delete;

 private:
  TypeSectionCritiquePartagee& FSection;
};
