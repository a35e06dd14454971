#pragma once
// Interlocutors: the peers (or kinds of peer) with which orders are
// exchanged, and the process-wide registry of them by identifier.
//
// A TInterlocuteur carries its identifier, its default behaviour class for
// orders, an interface associated with the peer (the serialisation context
// of the formatters that carry its orders, the invocation context of its
// services) and its proxy lists: a default list, owned, answered for the
// empty GUID, and lists by network identifier, not owned (each must outlive
// its registration). Created auto-free: it lives as long as a reference.
//
// The registry maps identifiers to counted interlocutors; the application
// registers one in the extension registry at start-up and clears it at
// shutdown. Main thread only.

#include <QHash>
#include <initializer_list>
#include <memory>

#include "foundation/noyau/ObjetInterfacable.h"

class TComportementCS;
class TListeProxiesServicesInvocables;
using TypeClasseComportement = const TComportementCS*;

struct IInterlocuteur : IInterface {
  static constexpr TGUID IID = "{C9C09F2B-DEB1-4224-B008-D7852952F4A4}"_guid;
  using Parent = IInterface;
  virtual IPtr<IInterface> GetInterfaceAssociee() = 0;
  virtual void SetInterfaceAssociee(IInterface* interfaceAssociee) = 0;
  virtual TListeProxiesServicesInvocables* GetListeProxiesDefaut() = 0;
  virtual int32_t GetIdentifiant() = 0;
  virtual TypeClasseComportement GetDonnees() = 0;
  virtual void SetDonnees(TypeClasseComportement donnees) = 0;
  // The empty GUID gives the default list; an unknown one raises
  // "Liste proxies non recensée %s".
  virtual TListeProxiesServicesInvocables* GetListeProxies(const TGUID& identifiantReseau) = 0;
  // Registers the list under its own network identifier (nothing for null;
  // a second list under one identifier raises EListError).
  virtual void AjouterListeProxies(TListeProxiesServicesInvocables* liste) = 0;
  virtual void RetirerListeProxies(TListeProxiesServicesInvocables* liste) = 0;

 protected:
  ~IInterlocuteur() = default;
};

// The mark of an interlocutor whose orders are passed on elsewhere: a server
// runs none of them itself.
struct IInterlocuteurARetransmettre : IInterface {
  static constexpr TGUID IID = "{6C2C21FA-D26E-498E-9326-4F05CA428523}"_guid;
  using Parent = IInterface;

 protected:
  ~IInterlocuteurARetransmettre() = default;
};

class TInterlocuteur : public TImplemente<TObjetInterfacable, IInterlocuteur> {
 public:
  static constexpr const char* NomClasse = "TInterlocuteur";
  TInterlocuteur(int32_t identifiant, TypeClasseComportement donnees);
  ~TInterlocuteur() override;

  IPtr<IInterface> GetInterfaceAssociee() override { return FInterfaceAssociee; }
  void SetInterfaceAssociee(IInterface* interfaceAssociee) override { FInterfaceAssociee = interfaceAssociee; }
  TListeProxiesServicesInvocables* GetListeProxiesDefaut() override { return FListeProxiesDefaut.get(); }
  int32_t GetIdentifiant() override { return FIdentifiant; }
  TypeClasseComportement GetDonnees() override { return FDonnees; }
  void SetDonnees(TypeClasseComportement donnees) override { FDonnees = donnees; }
  TListeProxiesServicesInvocables* GetListeProxies(const TGUID& identifiantReseau) override;
  void AjouterListeProxies(TListeProxiesServicesInvocables* liste) override;
  void RetirerListeProxies(TListeProxiesServicesInvocables* liste) override;

 protected:
  // The default list, owned from then on (a subclass sets it).
  void SetListeProxiesDefaut(std::unique_ptr<TListeProxiesServicesInvocables> liste);

 private:
  IPtr<IInterface> FInterfaceAssociee;
  int32_t FIdentifiant;
  TypeClasseComportement FDonnees;
  std::unique_ptr<TListeProxiesServicesInvocables> FListeProxiesDefaut;
  QHash<TGUID, TListeProxiesServicesInvocables*> FListes;  // not owned
};

struct IGestionnaireInterlocuteurs : IInterface {
  static constexpr TGUID IID = "{6AAF7AC2-78F7-4884-A0F7-A18F86661A73}"_guid;
  using Parent = IInterface;
  // Once under each identifier, in order; an identifier already present
  // raises EListError (those before it stay added).
  virtual void Ajouter(std::initializer_list<int32_t> identifiants, IInterlocuteur* interlocuteur) = 0;
  virtual IPtr<IInterlocuteur> GetInterlocuteur(int32_t identifiant) = 0;
  virtual void Vider() = 0;

 protected:
  ~IGestionnaireInterlocuteurs() = default;
};

class TGestionnaireInterlocuteurs : public TImplemente<TObjetInterfacable, IGestionnaireInterlocuteurs> {
 public:
  static constexpr const char* NomClasse = "TGestionnaireInterlocuteurs";
  TGestionnaireInterlocuteurs() : TImplemente(true) {}
  void Ajouter(std::initializer_list<int32_t> identifiants, IInterlocuteur* interlocuteur) override;
  IPtr<IInterlocuteur> GetInterlocuteur(int32_t identifiant) override;
  void Vider() override { FInterlocuteurs.clear(); }

 private:
  QHash<int32_t, IPtr<IInterlocuteur>> FInterlocuteurs;
};

// The registry registered in the extension registry, or null.
IPtr<IGestionnaireInterlocuteurs> GetGestionnaireInterlocuteurs();
// The default proxy list of the interlocutor registered under the
// identifier; null without such an interlocutor (or without a registry).
TListeProxiesServicesInvocables* GetListeProxiesInterlocuteur(int32_t identifiant);
