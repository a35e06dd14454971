/*
 * Checks storage that gives each thread its own data, and what becomes of that data when a thread
 * ends or the storage goes first. Nettoyer collects the data of ended threads; in owning mode
 * their objects pass to the list of the calling thread. A counter of live objects shows who freed
 * what.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "foundation/application/StockageDonnees.h"

namespace {

// An object that counts the live ones.
class TObjetCompte : public TObjetInterfacable {
 public:
  explicit TObjetCompte(int* vivants) : TObjetInterfacable(false), FVivants(vivants) { ++*FVivants; }
  ~TObjetCompte() override { --*FVivants; }

 private:
  int* FVivants;
};

// The cast is valid only for storages whose per-thread data is a TListeObjets, as in the tests
// that use it.
TListeObjets& ListeDe(TStockageDonnees& stockage) { return *static_cast<TListeObjets*>(stockage.GetDonnees()); }

TEST(StockageParThread, EachThreadHasItsOwnData) {
  TStockageInterfacesParThread stockage;
  TDonneesStockees* principale = stockage.GetDonnees();
  TDonneesStockees* autre = nullptr;
  std::thread([&] { autre = stockage.GetDonnees(); }).join();
  EXPECT_NE(principale, autre);
  EXPECT_EQ(stockage.GetDonnees(), principale);
  EXPECT_EQ(stockage.GetNombreThreads(), 2);
  stockage.Nettoyer();  // the other thread has ended
  EXPECT_EQ(stockage.GetNombreThreads(), 1);
  EXPECT_EQ(stockage.GetDonnees(), principale);
}

TEST(StockageParThread, ObjectsOfAnEndedThreadMoveToTheCallersList) {
  int vivants = 0;
  TObjetCompte* mien = nullptr;
  {
    TStockageObjetsParThread stockage(true);
    mien = Creer<TObjetCompte>(&vivants);
    ListeDe(stockage).Elements.append(mien);
    // The ended thread leaves two entries, its new object and `mien`. Merged into a list that
    // already holds `mien`, they give 2 elements and not 3; a duplicate in an owning list would be
    // freed twice.
    std::thread([&] {
      ListeDe(stockage).Elements.append(Creer<TObjetCompte>(&vivants));
      ListeDe(stockage).Elements.append(mien);  // already in the caller's list: kept once
    }).join();
    stockage.Nettoyer();
    EXPECT_EQ(stockage.GetNombreThreads(), 1);
    EXPECT_EQ(ListeDe(stockage).Elements.size(), 2);
    EXPECT_EQ(vivants, 2);
  }
  EXPECT_EQ(vivants, 0);  // the owning list freed them with the storage
}

TEST(StockageParThread, ALiveThreadsObjectsSurviveTheStorage) {
  int vivants = 0;
  std::mutex m;
  std::condition_variable cv;
  bool rempli = false, fin = false;
  TObjetCompte* sien = nullptr;
  auto stockage = std::make_unique<TStockageObjetsParThread>(true);
  std::thread fil([&] {
    sien = Creer<TObjetCompte>(&vivants);
    ListeDe(*stockage).Elements.append(sien);
    // The flag is set under the mutex, and the thread then waits, so it is certainly alive while
    // the storage is destroyed.
    std::unique_lock<std::mutex> verrou(m);
    rempli = true;
    cv.notify_all();
    cv.wait(verrou, [&] { return fin; });
  });
  {
    std::unique_lock<std::mutex> verrou(m);
    cv.wait(verrou, [&] { return rempli; });
  }
  stockage.reset();  // the thread still runs
  EXPECT_EQ(vivants, 1);
  {
    std::lock_guard<std::mutex> verrou(m);
    fin = true;
  }
  cv.notify_all();
  fil.join();
  // The storage left this object alone, so the test has to release it.
  sien->Liberer();
  EXPECT_EQ(vivants, 0);
}

TEST(StockageParThread, NonOwningListsNeverFreeTheirObjects) {
  int vivants = 0;
  auto* objet = Creer<TObjetCompte>(&vivants);
  {
    TStockageObjetsParThread stockage(false);
    std::thread([&] { ListeDe(stockage).Elements.append(objet); }).join();
    stockage.Nettoyer();
    // With non-owning lists the entries of the ended thread are dropped, not moved, and the object
    // stays alive.
    EXPECT_TRUE(ListeDe(stockage).Elements.isEmpty());
  }
  EXPECT_EQ(vivants, 1);
  objet->Liberer();
}

}  // namespace
