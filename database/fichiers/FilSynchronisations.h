#pragma once
// The thread that syncs the group commit's descriptors while the loop goes
// on. Lots are synced in the order handed over; the lots waiting when the
// thread wakes share one fdatasync per descriptor. Each lot's `signaler`
// runs on the thread once the lot is done (to wake its owner's loop).
//
// Threads: Instance(), Confier() and AttendreRepos() on the loop's thread
// (SynchronisationGroupee); Synchronisations() and Ajouts() from any. The
// thread touches only the descriptors of the lots handed over (their
// owner keeps them open until the lot is done: it calls AttendreRepos()
// before it closes one) and a lot's Erreur, written before Fait() turns
// true and read by the loop after it.

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TFilSynchronisations {
 public:
  struct TLot {
    std::vector<int> Descripteurs;
    long long Ajouts = 0;
    int Erreur = 0;  // errno of the first failed sync (or the one given)
    std::function<void()> Signaler;
    bool Fait() const { return FFait.load(std::memory_order_acquire); }

   private:
    friend class TFilSynchronisations;
    std::atomic<bool> FFait{false};
  };

  // The process's thread (a new one in a forked child).
  static TFilSynchronisations& Instance();

  void Confier(std::shared_ptr<TLot> lot);
  // Until every lot handed over is done and signalled.
  void AttendreRepos();

  long long Synchronisations() const;
  long long Ajouts() const;

  ~TFilSynchronisations();

 private:
  TFilSynchronisations();
  struct TEtat;
  std::unique_ptr<TEtat> FEtat;
};
