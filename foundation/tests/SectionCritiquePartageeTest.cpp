/*
 * Exercises a critical section whose whole state is one atomic word, Etat: first under contention
 * from eight threads, then through a deletion requested while it is held. The checks read that
 * word directly, so they also fix its bit layout.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "foundation/noyau/SectionCritiquePartagee.h"

namespace {

TEST(SectionCritiquePartagee, ZeroedRecordGuardsConcurrentThreads) {
  static TypeSectionCritiquePartagee section;  // zero-initialised, never constructed
  long compteur = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        TVerrouSectionPartagee verrou(section);
        ++compteur;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(compteur, 8 * 2000);
  EXPECT_EQ(section.Etat.load(), 0x40000000u);  // initialised, nobody inside
}

TEST(SectionCritiquePartagee, DeletedAtTheNextLeaveAndInitialisedAgainOnEnter) {
  TypeSectionCritiquePartagee section;
  EntrerSectionCritiquePartagee(section);
  EntrerSectionCritiquePartagee(section);  // re-entrant
  FinaliserSectionCritiquePartagee(section);
  FinaliserSectionCritiquePartagee(section);  // asked once only
  SortirSectionCritiquePartagee(section);
  EXPECT_EQ(section.Etat.load(), 0xC0000001u);  // still someone inside
  SortirSectionCritiquePartagee(section);
  EXPECT_EQ(section.Etat.load(), 0x80000000u);  // deleted
  EntrerSectionCritiquePartagee(section);
  // The 0x80000000 bit survives the deletion, so one enter gives 0x80000000 + 0x40000000 + 1 =
  // 0xC0000001, the same word as before the last leave.
  EXPECT_EQ(section.Etat.load(), 0xC0000001u);
  SortirSectionCritiquePartagee(section);
}

}  // namespace
