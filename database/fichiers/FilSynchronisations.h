#pragma once
// The thread that syncs the group commit's descriptors while the loop goes
// on. Lots are synced in the order handed over; the lots waiting when the
// thread wakes share one fdatasync per descriptor. Each lot's `signaler`
// runs on the thread once the lot is done (to wake its owner's loop).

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
