#include "foundation/noyau/TravauxParalleles.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/noyau/AnnotationsFils.h"

// Travail, ALaFin and Nombre are written under the lock by the launcher,
// before the generation that hands them over, and read by the threads that
// joined it; the counters are atomic; the rest is under the lock.
struct TTravauxParalleles::TEtat {
  TMutex Verrou;
  std::condition_variable Reveil;  // new work, or the end
  std::condition_variable Fin;     // the last piece ran and no thread is inside
  std::vector<std::thread> Threads;
  std::function<void(std::size_t)> Travail;
  std::function<void()> ALaFin;
  std::size_t Nombre = 0;
  std::atomic<std::size_t> Suivant{0};
  std::atomic<std::size_t> Restants{0};
  unsigned long long Generation KV_GUARDED_BY(Verrou) = 0;
  int Occupes KV_GUARDED_BY(Verrou) = 0;       // threads inside the current work
  bool Ouverte KV_GUARDED_BY(Verrou) = false;  // a thread may still join the current work
  bool Arret KV_GUARDED_BY(Verrou) = false;

  // Runs pieces until none is left to take; the thread that ran the last one tells.
  void Prendre() {
    for (std::size_t i = Suivant.fetch_add(1, std::memory_order_relaxed); i < Nombre;
         i = Suivant.fetch_add(1, std::memory_order_relaxed)) {
      Travail(i);
      if (Restants.fetch_sub(1, std::memory_order_acq_rel) == 1 && ALaFin) ALaFin();
    }
  }

  void Boucle() {
    unsigned long long vue = 0;
    TVerrouMutex verrou(Verrou);
    for (;;) {
      while (!Arret && Generation == vue) Reveil.wait(verrou.PourAttendre());
      if (Arret) return;
      vue = Generation;
      if (!Ouverte) continue;  // woken once the work was already done
      ++Occupes;
      // Each thread that joins wakes the next while pieces are left: the
      // launcher pays for one wake-up only.
      const bool reste = Suivant.load(std::memory_order_relaxed) + 1 < Nombre;
      verrou.Relacher();
      if (reste) Reveil.notify_one();
      Prendre();
      verrou.Reprendre();
      if (--Occupes == 0) Fin.notify_all();
    }
  }
};

TTravauxParalleles::TTravauxParalleles(int fils) : FFils(std::max(0, fils)), FEtat(std::make_unique<TEtat>()) {}

TTravauxParalleles::~TTravauxParalleles() {
  Attendre();
  {
    TVerrouMutex verrou(FEtat->Verrou);
    FEtat->Arret = true;
  }
  FEtat->Reveil.notify_all();
  for (std::thread& t : FEtat->Threads) t.join();
}

void TTravauxParalleles::Lancer(std::size_t nombre, std::function<void(std::size_t)> travail,
                                std::function<void()> fin) {
  Attendre();
  TEtat& e = *FEtat;
  if (FFils == 0 || nombre == 0) {
    for (std::size_t i = 0; i < nombre; ++i) travail(i);
    if (fin) fin();
    return;
  }
  // Started before the lock is first taken: they wait for a generation.
  if (e.Threads.empty())
    for (int i = 0; i < FFils; ++i) e.Threads.emplace_back([&e] { e.Boucle(); });
  {
    TVerrouMutex verrou(e.Verrou);
    e.Travail = std::move(travail);
    e.ALaFin = std::move(fin);
    e.Nombre = nombre;
    e.Suivant.store(0, std::memory_order_relaxed);
    e.Restants.store(nombre, std::memory_order_relaxed);
    e.Ouverte = true;
    ++e.Generation;
  }
  FEnCours = true;
  e.Reveil.notify_one();
}

void TTravauxParalleles::Attendre() {
  if (!FEnCours) return;
  TEtat& e = *FEtat;
  e.Prendre();
  TVerrouMutex verrou(e.Verrou);
  e.Ouverte = false;
  // Every piece is taken; the threads still inside finish theirs.
  while (e.Occupes != 0) e.Fin.wait(verrou.PourAttendre());
  e.Travail = nullptr;
  e.ALaFin = nullptr;
  FEnCours = false;
}

int TTravauxParalleles::FilsPourCetteMachine(int plafond) {
  const int coeurs = int(std::thread::hardware_concurrency());
  return std::clamp(coeurs - 1, 0, std::max(0, plafond));
}
