#pragma once
// Service proxies and the lists that hold them.
//
// A proxy stands for one service interface (its GUID): it holds the object
// implementing it (a counted reference: the proxy keeps the service alive),
// the mask of client kinds allowed to obtain it, and, on the calling side,
// the invocator that carries a call to the peer. Invoquer turns serialised
// in-parameters into a call and answers the serialised out-parameters; the
// generic proxies of the remote invocation implement it.
//
// A TListeProxiesServicesInvocables maps service GUIDs to proxies. It is
// owned by whoever creates it; an annex-data manager, when set, frames every
// invocation (a base transaction around a call of the user base). Its
// network identifier names it in the interlocutors' lists.
// Main thread only.

#include <QByteArray>
#include <QHash>
#include <QList>

#include "serialisation/objets/ObjetSerialisable.h"

// Annex data of an invocation: read on the calling side, opened and closed
// around the call on the serving side.
struct IGestionDonneesAnnexes : IInterface {
  static constexpr TGUID IID = "{92CBCDB6-8F4A-44B7-BB23-2BEBB36FE65E}"_guid;
  using Parent = IInterface;
  virtual QByteArray LireDonneesAnnexes() = 0;
  virtual IPtr<IInterface> DebuterInvocation(const QByteArray& donneesAnnexes) = 0;
  virtual void TerminerInvocation(IInterface* contexteAnnexe, bool succes) = 0;
  static const TTypeInfo* InfoType();

 protected:
  ~IGestionDonneesAnnexes() = default;
};

// Carries an invocation to the peer (calling side). Only the first operation
// is used by this program.
struct IInvocateurService : IInterface {
  static constexpr TGUID IID = "{CE9E0713-0EB7-4B55-BEE5-1635DC1EADD8}"_guid;
  using Parent = IInterface;
  virtual QByteArray Invoquer(const TGUID& service, int32_t methode, const QByteArray& donneesEntree,
                              uint32_t options) = 0;

 protected:
  ~IInvocateurService() = default;
};

struct IProxyServiceInvocable : IInterface {
  static constexpr TGUID IID = "{B670E164-117C-42AD-A167-7BED7ED77EDA}"_guid;
  using Parent = IInterface;
  virtual TGUID GetGUIDService() = 0;
  virtual void SetGUIDService(const TGUID& guid) = 0;
  virtual IPtr<IInterface> GetImplementation() = 0;
  virtual void SetImplementation(IInterface* implementation) = 0;
  virtual uint32_t GetMasqueTypesDeClient() = 0;
  virtual void SetMasqueTypesDeClient(uint32_t masque) = 0;
  virtual IPtr<IInvocateurService> GetInvocateur() = 0;
  virtual void SetInvocateur(IInvocateurService* invocateur) = 0;
  virtual QByteArray Invoquer(int32_t methode, IInterface* contexte, const QByteArray& donneesEntree) = 0;
  static const TTypeInfo* InfoType();

 protected:
  ~IProxyServiceInvocable() = default;
};

// Writes what a trace of an invocation shows of an object.
struct IFSTraceInfoInvocation : IInterface {
  static constexpr TGUID IID = "{D4A6F564-CD4E-408B-98B6-96CCB6025934}"_guid;
  using Parent = IInterface;
  virtual void SerialiserTraceInfoInvocation(IFormatter* formatter) = 0;

 protected:
  ~IFSTraceInfoInvocation() = default;
};

// The base of proxies. Complete form: GUIDService alone (16 bytes in the
// binary formatters). Created auto-free by default: lists hold it counted.
class TProxyServiceInvocable : public TSerialisableDerive<TProxyServiceInvocable, TObjetSerialisable,
                                                          IProxyServiceInvocable, IFSTraceInfoInvocation> {
 public:
  static constexpr const char* NomClasse = "TProxyServiceInvocable";
  explicit TProxyServiceInvocable(TLiberationAuto liberation = {true}) : TSerialisableDerive(liberation) {}

  TGUID GetGUIDService() override { return FGUIDService; }
  void SetGUIDService(const TGUID& guid) override { FGUIDService = guid; }
  IPtr<IInterface> GetImplementation() override { return FImplementation; }
  void SetImplementation(IInterface* implementation) override { FImplementation = implementation; }
  uint32_t GetMasqueTypesDeClient() override { return FMasqueTypesDeClient; }
  void SetMasqueTypesDeClient(uint32_t masque) override { FMasqueTypesDeClient = masque; }
  IPtr<IInvocateurService> GetInvocateur() override { return FInvocateur; }
  void SetInvocateur(IInvocateurService* invocateur) override { FInvocateur = invocateur; }

  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  // An element "Classe" (the class name), then an element "Service" (the GUID).
  void SerialiserTraceInfoInvocation(IFormatter* formatter) override;

  // Hands the call to the invocator; raises when there is none.
  QByteArray InvoquerDistant(int32_t methode, const QByteArray& donneesEntree, uint32_t options);

 private:
  TGUID FGUIDService;
  IPtr<IInterface> FImplementation;
  uint32_t FMasqueTypesDeClient = 0xFFFFFFFFu;
  IPtr<IInvocateurService> FInvocateur;
};

using TypeTableauProxies = QList<IPtr<IProxyServiceInvocable>>;

class TListeProxiesServicesInvocables {
 public:
  // Named by a new GUID.
  TListeProxiesServicesInvocables();
  explicit TListeProxiesServicesInvocables(const TGUID& identifiantReseau);
  virtual ~TListeProxiesServicesInvocables();
  TListeProxiesServicesInvocables(const TListeProxiesServicesInvocables&) = delete;
  TListeProxiesServicesInvocables& operator=(const TListeProxiesServicesInvocables&) = delete;

  const TGUID& IdentifiantReseau() const { return FIdentifiantReseau; }
  bool ProxyRecense(const TGUID& service) const;
  // Raises "Service non recensé %s" when absent.
  IPtr<IProxyServiceInvocable> GetProxy(const TGUID& service) const;
  // Adds or replaces; a null proxy removes the entry.
  void SetProxy(const TGUID& service, IProxyServiceInvocable* proxy);
  // The proxy's implementation, or the proxy itself when it holds none.
  IPtr<IInterface> GetService(const TGUID& service) const;
  void Vider();
  int Nombre() const { return int(FProxies.size()); }
  // The proxies whose mask shares a bit with `typeDeClient` (order not defined).
  TypeTableauProxies TableauProxies(uint32_t typeDeClient) const;
  // Finds the proxy, opens the annex context, invokes, and closes the annex
  // context with the outcome, also when the invocation raised.
  QByteArray InvoquerViaProxy(const TGUID& service, int32_t methode, IInterface* contexte,
                              const QByteArray& donneesEntree, const QByteArray& donneesAnnexes);

  IPtr<IGestionDonneesAnnexes> GestionDonneesAnnexes() const { return FGestionDonneesAnnexes; }
  void SetGestionDonneesAnnexes(IGestionDonneesAnnexes* gestion) { FGestionDonneesAnnexes = gestion; }

 private:
  QHash<TGUID, IPtr<IProxyServiceInvocable>> FProxies;
  IPtr<IGestionDonneesAnnexes> FGestionDonneesAnnexes;
  TGUID FIdentifiantReseau;
};

// A serialisation format that writes an object through its
// IFSTraceInfoInvocation when it has one, through its complete form
// otherwise; it reads nothing.
class TFSTraceInfoInvocation : public TFSComplet {
 public:
  static constexpr const char* NomClasse = "TFSTraceInfoInvocation";
  static TClass ClasseStatique();
  static TypeClasseFormatSerialisation Classe();
  TClass ClassType() const override { return ClasseStatique(); }
  void Serialiser(IInterface* objet, IFormatter* formatter) const override;
  void Deserialiser(IInterface* objet, IFormatter* formatter) const override;
};
