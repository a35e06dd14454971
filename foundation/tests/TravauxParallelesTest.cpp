#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "foundation/noyau/TravauxParalleles.h"

namespace {

// Each piece runs once, some on other threads; Attendre returns once all
// ran and the end was told exactly once per launch, after its last piece.
TEST(TravauxParalleles, ChaquePieceTourneUneFoisEtLaFinEstDiteApresLaDerniere) {
  struct TTour {
    explicit TTour(std::size_t n) : Vues(n) {}
    std::vector<std::atomic<int>> Vues;
    std::atomic<int> Faites{0}, Fins{0}, FaitesALaFin{-1};
  };
  for (int fils : {0, 1, 3}) {
    TTravauxParalleles travaux(fils);
    std::set<std::thread::id> threads;
    std::mutex verrou;
    std::vector<std::unique_ptr<TTour>> tours;  // each kept until the end: a launch may not be waited for
    for (int t = 0; t < 200; ++t) {
      tours.push_back(std::make_unique<TTour>(std::size_t(1 + t % 37)));
      TTour& tour = *tours.back();
      travaux.Lancer(
          tour.Vues.size(),
          [&](std::size_t i) {
            tour.Vues[i].fetch_add(1);
            tour.Faites.fetch_add(1);
            std::lock_guard<std::mutex> garde(verrou);
            threads.insert(std::this_thread::get_id());
          },
          [&] {
            tour.FaitesALaFin = tour.Faites.load();
            tour.Fins.fetch_add(1);
          });
      if (t % 2) {  // else the next launch waits for it
        travaux.Attendre();
        EXPECT_FALSE(travaux.EnCours());
      }
    }
    travaux.Attendre();
    for (const auto& tour : tours) {
      for (const std::atomic<int>& vue : tour->Vues) ASSERT_EQ(vue.load(), 1) << fils;
      ASSERT_EQ(tour->Fins.load(), 1) << fils;
      ASSERT_EQ(tour->FaitesALaFin.load(), int(tour->Vues.size())) << fils;
    }
    if (fils == 0) {
      EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
    }
  }
}

// With one thread besides the caller, two pieces run at the same time: each
// waits for the other to start.
TEST(TravauxParalleles, DeuxPiecesTournentEnMemeTemps) {
  TTravauxParalleles travaux(1);
  std::atomic<int> arrivees{0}, rencontres{0};
  travaux.Lancer(2, [&](std::size_t) {
    arrivees.fetch_add(1);
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (arrivees.load() < 2 && std::chrono::steady_clock::now() < limite) std::this_thread::yield();
    if (arrivees.load() == 2) rencontres.fetch_add(1);
  });
  travaux.Attendre();
  EXPECT_EQ(rencontres.load(), 2);
}

// Every thread joins a work of as many pieces before the caller waits
// (each thread that joins wakes the next).
TEST(TravauxParalleles, TousLesFilsRejoignentLeTravailSansLAppelant) {
  constexpr int Fils = 3;
  TTravauxParalleles travaux(Fils);
  for (int tour = 0; tour < 20; ++tour) {
    std::atomic<int> arrivees{0}, rencontres{0};
    travaux.Lancer(Fils, [&](std::size_t) {
      arrivees.fetch_add(1);
      const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (arrivees.load() < Fils && std::chrono::steady_clock::now() < limite) std::this_thread::yield();
      if (arrivees.load() == Fils) rencontres.fetch_add(1);
    });
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (rencontres.load() < Fils && std::chrono::steady_clock::now() < limite) std::this_thread::yield();
    travaux.Attendre();
    ASSERT_EQ(rencontres.load(), Fils) << "tour " << tour;
  }
}

// What the pieces use stays theirs until Attendre, even when the caller is slow to wait.
TEST(TravauxParalleles, LesPiecesSontToutesFiniesQuandAttendreRevient) {
  TTravauxParalleles travaux(2);
  std::vector<int> resultats(64, 0);
  travaux.Lancer(resultats.size(), [&](std::size_t i) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    resultats[i] = int(i) * 2;
  });
  EXPECT_TRUE(travaux.EnCours());
  travaux.Attendre();
  for (std::size_t i = 0; i < resultats.size(); ++i) EXPECT_EQ(resultats[i], int(i) * 2);
}

}  // namespace
