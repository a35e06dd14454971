#pragma once
// Idle services: work run on the main thread when it has nothing else to do.
//
// A service (IServiceBrenmoor) has a name, an active flag and a run-once flag.
// TServicesApplication keeps the registered services by kind (S_Defaut: run
// by the main loop whenever the queue is empty; S_OnIdle: run from the idle
// processing) and priority (PS_1, PS_2, PS_3, run in that order); an inactive
// service is skipped, a run-once service deactivates itself after a run, and a
// service is never re-entered. A service whose work fails publishes its error
// result on the process-wide events manager (EvenementsServices); an exception
// from a service ends that invocation and reaches the caller (the main loop
// hands it to the application's handler).
//
// Services are created without auto-free: their holder frees them (Liberer).
// The registry holds counted references. Main thread only.

#include <QList>
#include <QString>
#include <utility>

#include "foundation/application/ErreurRegroupee.h"
#include "foundation/application/StockageDonnees.h"
#include "foundation/noyau/ClassesFinalisables.h"
#include "foundation/noyau/MulticastEvent.h"
#include "foundation/noyau/ObjetInterfacable.h"

struct IServiceBrenmoor : IInterface {
  static constexpr TGUID IID = "{1C4FC6CA-13B2-43DA-896D-A8534D13CB79}"_guid;
  using Parent = IInterface;
  virtual QString GetNom() = 0;
  virtual bool GetServiceActif() = 0;
  virtual void SetServiceActif(bool actif) = 0;
  virtual bool GetInvoquerUneSeuleFois() = 0;
  virtual void SetInvoquerUneSeuleFois(bool valeur) = 0;
  virtual void Invoquer(TErreurService& erreur) = 0;

 protected:
  ~IServiceBrenmoor() = default;
};

struct IServiceObjets : IServiceBrenmoor {
  static constexpr TGUID IID = "{18A42DF6-FD3A-42BE-91E2-A95F1291FFD6}"_guid;
  using Parent = IServiceBrenmoor;
  virtual bool Ajouter(TObjetInterfacable* objet) = 0;
  virtual bool Enlever(TObjetInterfacable* objet) = 0;
  virtual int IndexOf(TObjetInterfacable* objet) = 0;

 protected:
  ~IServiceObjets() = default;
};

struct IServiceInterfaces : IServiceBrenmoor {
  static constexpr TGUID IID = "{F8BCB4C7-9BA5-4079-A002-0A0301413796}"_guid;
  using Parent = IServiceBrenmoor;
  virtual bool Ajouter(IInterface* element) = 0;
  virtual bool Enlever(IInterface* element) = 0;

 protected:
  ~IServiceInterfaces() = default;
};

// Events of the idle services, on EvenementsServices().
struct TActivationServiceEvent : TTypeEvenement<IServiceBrenmoor*> {};
struct TErreurServiceEvent : TTypeEvenement<IServiceBrenmoor*, IInterface*> {};
struct TErreurVerificationEvent : TTypeEvenement<IInterface*> {};

// The process-wide events manager of the services; null once the program's
// statics are being destroyed.
TMulticastEventsManager* EvenementsServices();

// The implementation of IServiceBrenmoor, over the service interface I
// (IServiceBrenmoor or one of its descendants).
template <class I>
class TServiceBrenmoorDe : public TImplemente<TObjetInterfacable, I> {
 public:
  // A storage without owner becomes the service's, freed with it.
  TServiceBrenmoorDe(QString nom, TStockageDonnees* stockage);
  ~TServiceBrenmoorDe() override;

  QString GetNom() override { return FNom; }
  bool GetServiceActif() override { return FActif; }
  void SetServiceActif(bool actif) override;
  bool GetInvoquerUneSeuleFois() override { return FInvoquerUneSeuleFois; }
  void SetInvoquerUneSeuleFois(bool valeur) override { FInvoquerUneSeuleFois = valeur; }
  // Runs Executer unless already running; an exception from it still clears
  // the running flag (and deactivates a run-once service) and goes on up.
  void Invoquer(TErreurService& erreur) override;

  TStockageDonnees* Stockage() const { return FStockage; }
  bool EnCours() const { return FEnCours; }
  IServiceBrenmoor* CommeService() { return this; }

 protected:
  virtual void Executer(TErreurService& erreur) = 0;

 private:
  void ChangerActif(bool actif);

  QString FNom;
  bool FInvoquerUneSeuleFois = false;
  bool FEnCours = false;
  bool FActif = false;
  TStockageDonnees* FStockage;
};

extern template class TServiceBrenmoorDe<IServiceBrenmoor>;
extern template class TServiceBrenmoorDe<IServiceObjets>;
extern template class TServiceBrenmoorDe<IServiceInterfaces>;

using TServiceBrenmoor = TServiceBrenmoorDe<IServiceBrenmoor>;

// Its data is a list of objects (not owned unless the storage says so).
class TServiceObjets : public TServiceBrenmoorDe<IServiceObjets> {
 public:
  // Without a storage, one plain list of its own.
  explicit TServiceObjets(QString nom, TStockageDonnees* stockage = nullptr);
  bool Ajouter(TObjetInterfacable* objet) override;
  bool Enlever(TObjetInterfacable* objet) override;
  int IndexOf(TObjetInterfacable* objet) override;

 protected:
  TListeObjets& Objets();
};

// Its data is a list of interfaces.
class TServiceInterfaces : public TServiceBrenmoorDe<IServiceInterfaces> {
 public:
  // Without a storage, a TStockageInterfaces of its own.
  explicit TServiceInterfaces(QString nom, TStockageDonnees* stockage = nullptr);
  bool Ajouter(IInterface* element) override;
  bool Enlever(IInterface* element) override;

 protected:
  TListeInterfaces& Interfaces();
};

class TServicesApplication : public TClasseFinalisable<TServicesApplication> {
 public:
  enum TypeGenreService { S_Defaut, S_OnIdle };
  enum TypePriorite { PS_1, PS_2, PS_3 };

  // Moves the service to the list of its kind and priority; true when it was
  // not registered before.
  static bool Ajouter(IServiceBrenmoor* service, TypeGenreService genre, TypePriorite priorite, bool activer);
  static bool Enlever(IServiceBrenmoor* service);
  // Runs the active services of the kind, PS_1 first, each list in order.
  static void Invoquer(TypeGenreService genre);
  // Deactivates every registered service.
  static void Arreter();
  static int Nombre(TypeGenreService genre, TypePriorite priorite);
  static void Finaliser();
};

// Holder of one process-wide service, created on first need.
// Holder provides `static Service* CreerService()`, which registers the
// service wherever it must; Finaliser removes it from TServicesApplication
// and frees it.
template <class Holder, class Service>
class TSingletonService : public TClasseFinalisable<Holder> {
 public:
  static Service* GetService(bool creer) {
    Service*& instance = Instance();
    if (!instance && creer) {
      instance = Holder::CreerService();
      Holder::Enregistrer();
    }
    return instance;
  }
  static void Finaliser() {
    if (Service* service = std::exchange(Instance(), nullptr)) {
      TServicesApplication::Enlever(service);
      service->Liberer();
    }
  }
  static QString GetNom() { return GetService(true)->GetNom(); }
  static bool GetServiceActif() {
    Service* s = GetService(false);
    return s && s->GetServiceActif();
  }
  static void SetServiceActif(bool valeur) {
    if (Service* s = GetService(valeur)) s->SetServiceActif(valeur);
  }
  static bool GetInvoquerUneSeuleFois() {
    Service* s = GetService(false);
    return s && s->GetInvoquerUneSeuleFois();
  }
  static void SetInvoquerUneSeuleFois(bool valeur) {
    if (Service* s = GetService(valeur)) s->SetInvoquerUneSeuleFois(valeur);
  }
  static void Invoquer(TErreurService& erreur) { GetService(true)->Invoquer(erreur); }

 private:
  static Service*& Instance() {
    static Service* instance = nullptr;
    return instance;
  }
};

template <class Holder, class Service = TServiceObjets>
class TSingletonServiceObjets : public TSingletonService<Holder, Service> {
 public:
  static bool Ajouter(TObjetInterfacable* objet) { return TSingletonServiceObjets::GetService(true)->Ajouter(objet); }
  static bool Enlever(TObjetInterfacable* objet) {
    Service* s = TSingletonServiceObjets::GetService(false);
    return s && s->Enlever(objet);
  }
  static int Chercher(TObjetInterfacable* objet) {
    Service* s = TSingletonServiceObjets::GetService(false);
    return s ? s->IndexOf(objet) : -1;
  }
};

template <class Holder, class Service = TServiceInterfaces>
class TSingletonServiceInterfaces : public TSingletonService<Holder, Service> {
 public:
  static bool Ajouter(IInterface* element) { return TSingletonServiceInterfaces::GetService(true)->Ajouter(element); }
  static bool Enlever(IInterface* element) {
    Service* s = TSingletonServiceInterfaces::GetService(false);
    return s && s->Enlever(element);
  }
};
