#include "database/fichiers/FilSynchronisations.h"

#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "foundation/fichiers/AppelsFichier.h"
#include "foundation/noyau/AnnotationsFils.h"

struct TFilSynchronisations::TEtat {
  TMutex Verrou;
  std::condition_variable Reveil;  // a lot handed over, or the end
  std::condition_variable Repos;   // nothing left to sync
  std::vector<std::shared_ptr<TLot>> Attente KV_GUARDED_BY(Verrou);
  bool Occupe KV_GUARDED_BY(Verrou) = false;
  bool Arret KV_GUARDED_BY(Verrou) = false;
  long long Synchronisations KV_GUARDED_BY(Verrou) = 0;
  long long Ajouts KV_GUARDED_BY(Verrou) = 0;
  std::thread Fil;

  void Boucle() {
    TVerrouMutex verrou(Verrou);
    for (;;) {
      while (!Arret && Attente.empty()) Reveil.wait(verrou.PourAttendre());
      if (Attente.empty()) return;
      std::vector<std::shared_ptr<TLot>> lots;
      lots.swap(Attente);
      Occupe = true;
      verrou.Relacher();
      Synchroniser(lots);
      for (const auto& lot : lots)
        if (lot->Signaler) lot->Signaler();
      verrou.Reprendre();
      Occupe = false;
      if (Attente.empty()) Repos.notify_all();
    }
  }

  // One fdatasync per descriptor for all the lots; a lot fails with the
  // first failure of its descriptors.
  void Synchroniser(const std::vector<std::shared_ptr<TLot>>& lots) {
    std::unordered_map<int, int> erreurs;
    for (const auto& lot : lots)
      for (int descripteur : lot->Descripteurs)
        if (erreurs.emplace(descripteur, 0).second && AppelsFichier().SynchroniserDonnees(descripteur) != 0)
          erreurs[descripteur] = errno;
    // Counted before the lots are signalled: what a signal wakes sees them.
    {
      TVerrouMutex verrou(Verrou);
      if (!erreurs.empty()) ++Synchronisations;
      for (const auto& lot : lots) Ajouts += lot->Ajouts;
    }
    for (const auto& lot : lots) {
      for (int descripteur : lot->Descripteurs)
        if (lot->Erreur == 0) lot->Erreur = erreurs[descripteur];
      lot->FFait.store(true, std::memory_order_release);
    }
  }
};

TFilSynchronisations::TFilSynchronisations() : FEtat(std::make_unique<TEtat>()) {
  FEtat->Fil = std::thread([etat = FEtat.get()] { etat->Boucle(); });
}

TFilSynchronisations::~TFilSynchronisations() {
  {
    TVerrouMutex verrou(FEtat->Verrou);
    FEtat->Arret = true;
  }
  FEtat->Reveil.notify_all();
  FEtat->Fil.join();
}

TFilSynchronisations& TFilSynchronisations::Instance() {
  // A forked child has none of its parent's threads: the parent's object
  // (its lock perhaps held) is left alone and a new one started.
  static pid_t processus = 0;
  static TFilSynchronisations* fil = nullptr;
  static std::unique_ptr<TFilSynchronisations> propre;
  if (!fil || processus != ::getpid()) {
    if (propre && processus != ::getpid()) (void)propre.release();
    propre.reset(new TFilSynchronisations());
    fil = propre.get();
    processus = ::getpid();
  }
  return *fil;
}

void TFilSynchronisations::Confier(std::shared_ptr<TLot> lot) {
  {
    TVerrouMutex verrou(FEtat->Verrou);
    FEtat->Attente.push_back(std::move(lot));
  }
  FEtat->Reveil.notify_one();
}

void TFilSynchronisations::AttendreRepos() {
  TVerrouMutex verrou(FEtat->Verrou);
  while (!FEtat->Attente.empty() || FEtat->Occupe) FEtat->Repos.wait(verrou.PourAttendre());
}

long long TFilSynchronisations::Synchronisations() const {
  TVerrouMutex verrou(FEtat->Verrou);
  return FEtat->Synchronisations;
}

long long TFilSynchronisations::Ajouts() const {
  TVerrouMutex verrou(FEtat->Verrou);
  return FEtat->Ajouts;
}
