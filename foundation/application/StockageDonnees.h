#pragma once
// Storages of the idle services' data.
//
// A storage hands out its data (GetDonnees) and may tidy it (Nettoyer). Its
// owner, when it has one, is the service that frees it. The data are lists:
// TListeInterfaces (counted references) and TListeObjets (objects, freed with
// the list when it owns them).
//
// Per-thread storages keep one data object for each thread that asks, under a
// lock; each thread's data is used by that thread only. Nettoyer frees the
// data of the threads that have ended. A storage is destroyed on the thread
// that owns the service (the main one); the data of live threads are then
// released without destroying their objects.

#include <QList>
#include <memory>
#include <vector>

#include "foundation/noyau/AnnotationsFils.h"
#include "foundation/noyau/ObjetInterfacable.h"

class TDonneesStockees {
 public:
  virtual ~TDonneesStockees() = default;
};

class TListeInterfaces : public TDonneesStockees {
 public:
  QList<IPtr<IInterface>> Elements;
  int IndexOf(IInterface* element) const;
};

// Objects in order; with PossedeObjets, the list frees them (Liberer) when it
// is destroyed.
class TListeObjets : public TDonneesStockees {
 public:
  explicit TListeObjets(bool possedeObjets) : PossedeObjets(possedeObjets) {}
  ~TListeObjets() override;
  TListeObjets(const TListeObjets&) = delete;
  TListeObjets& operator=(const TListeObjets&) = delete;

  QList<TObjetInterfacable*> Elements;
  bool PossedeObjets;
};

class TStockageDonnees {
 public:
  explicit TStockageDonnees(void* proprietaire = nullptr) : FProprietaire(proprietaire) {}
  virtual ~TStockageDonnees() = default;
  TStockageDonnees(const TStockageDonnees&) = delete;
  TStockageDonnees& operator=(const TStockageDonnees&) = delete;

  virtual TDonneesStockees* GetDonnees() = 0;
  virtual void Nettoyer() {}

  void* Proprietaire() const { return FProprietaire; }
  void SetProprietaire(void* proprietaire) { FProprietaire = proprietaire; }

 private:
  void* FProprietaire;  // not owned
};

class TStockageInterfaces : public TStockageDonnees {
 public:
  using TStockageDonnees::TStockageDonnees;
  TDonneesStockees* GetDonnees() override { return &FInterfaces; }

 private:
  TListeInterfaces FInterfaces;
};

// One list of objects, not owned.
class TStockageObjets : public TStockageDonnees {
 public:
  using TStockageDonnees::TStockageDonnees;
  TDonneesStockees* GetDonnees() override { return &FObjets; }

 private:
  TListeObjets FObjets{false};
};

// The identity of a thread: alive until the thread's exit, then ended.
class TJetonThread;

class TObjetDeThread {
 public:
  TObjetDeThread(std::shared_ptr<TJetonThread> jeton, std::unique_ptr<TDonneesStockees> objet);
  ~TObjetDeThread();
  bool GetEstThreadCourant() const;
  bool GetEstThreadTermine() const;
  TDonneesStockees* Objet() const { return FObjet.get(); }
  std::unique_ptr<TDonneesStockees> PrendreObjet() { return std::move(FObjet); }

 private:
  std::shared_ptr<TJetonThread> FHandleThread;
  std::unique_ptr<TDonneesStockees> FObjet;
};

class TStockageParThread : public TStockageDonnees {
 public:
  using TStockageDonnees::TStockageDonnees;
  // A class that overrides LibererDonnees calls LibererTout() in its own destructor.
  ~TStockageParThread() override;

  TDonneesStockees* GetDonnees() override;
  void Nettoyer() override;
  int GetNombreThreads() const;

 protected:
  virtual std::unique_ptr<TDonneesStockees> CreerDonnees() = 0;
  virtual void LibererDonnees(std::unique_ptr<TDonneesStockees> donnees, bool estThreadCourant, bool threadTermine);
  virtual void LibererListe(std::vector<std::unique_ptr<TDonneesStockees>> listes);
  // Releases every thread's data; the destructors call it.
  void LibererTout();

 private:
  mutable TMutex FVerrou;
  QList<TObjetDeThread*> FObjetsParThread KV_GUARDED_BY(FVerrou);
};

// Each thread's data is a TListeObjets that owns its objects when asked.
class TStockageObjetsParThread : public TStockageParThread {
 public:
  explicit TStockageObjetsParThread(bool ownsObjects, void* proprietaire = nullptr)
      : TStockageParThread(proprietaire), FOwnsObjects(ownsObjects) {}
  ~TStockageObjetsParThread() override { LibererTout(); }

 protected:
  std::unique_ptr<TDonneesStockees> CreerDonnees() override;
  // A live thread's objects are not destroyed: its list stops owning them.
  void LibererDonnees(std::unique_ptr<TDonneesStockees> donnees, bool estThreadCourant, bool threadTermine) override;
  // The objects of ended threads move to the calling thread's list.
  void LibererListe(std::vector<std::unique_ptr<TDonneesStockees>> listes) override;

 private:
  bool FOwnsObjects;
};

// Each thread's data is a TListeInterfaces.
class TStockageInterfacesParThread : public TStockageParThread {
 public:
  using TStockageParThread::TStockageParThread;
  ~TStockageInterfacesParThread() override { LibererTout(); }

 protected:
  std::unique_ptr<TDonneesStockees> CreerDonnees() override;
};
