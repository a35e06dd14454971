#pragma once
// Generic proxies of invocable services: the method table of a service
// interface, computed from its type information, and both halves of a
// remote call over it.
//
// Method table: entries 0 to 2 are "QueryInterface" (TaillePile 12),
// "_AddRef" (4) and "_Release" (4); the interface's methods (its parents'
// first) follow from entry 3, so that an entry's index is the method's index
// in the original method table. Each method carries the argument layout of
// the original 32-bit calling conventions (stdcall and safecall): the
// argument block's size TaillePile, the interface pointer's place, and for
// every parameter its place and mode (1 sent, 2 returned, 4 by reference).
// Descriptions: stdcall: "Result" first when there is one (in the return
// register unless it is an interface, a string, a dynamic array, or a set or
// record of more than 4 bytes), then the parameters; safecall: "HResult"
// (mode 2, place 0, raw 4), the parameters, "Result" last.
//
// Server path (Invoquer): in-bytes = the sent parameters in index order;
// the method is called through the reflection layer (no machine stack);
// out-bytes = the returned parameters from the last to the first, an in/out
// interface or object (mode exactly 3) as its content. Only entries 3 to
// n + 2 are served, and only on an implementation of GUIDService; the
// containers are emptied (freeing the objects they own) whatever happens.
//
// Client path: the service interface is answered by a per-interface caller
// class (TAppelantService, AppelService.h) registered for its GUID and made
// when the proxy is first asked for it, aggregated under the proxy. The
// caller lays the arguments out with the local declaration: the one built
// from the interface, completed by the declaration function registered with
// the caller (the serialisers the service itself puts on some parameters);
// a proxy read from a peer is used only when its table matches it. The
// bytes of a call are written and read with the serialisation context of
// the invocator when it offers one (IContexteInvocation).
//
// Complete form: GUIDService (16 bytes), NomService (string), Integer count,
// then each method: Nom (string), TaillePile (Word), ResultatRegistre
// (Boolean), Options (Integer), its parameter list.
// Proxies are auto-free (also when rebuilt from a stream). Main thread only.

#include <QHash>
#include <vector>

#include "foundation/reflexion/InfosInterfaces.h"
#include "serialisation/invocation/ContexteInvocation.h"
#include "serialisation/invocation/SerialisateursParametres.h"

class TProxyGeneriqueServiceInvocable;

class TInfoMethodeServiceInvocable : public TImplemente<TObjetInterfacable, IFSComplet, IFSTraceInfoInvocation> {
 public:
  static constexpr const char* NomClasse = "TInfoMethodeServiceInvocable";
  // Where a description's value comes from in a call made here.
  static constexpr int32_t SourceResultat = -1;
  static constexpr int32_t SourceHResult = -2;

  TInfoMethodeServiceInvocable();

  QString Nom;
  uint16_t TaillePile = 0;
  bool ResultatRegistre = false;
  int32_t Options = 0;
  int32_t PositionInterface = 0;
  TObjetPossede<TListeInfoParametresServiceInvocable> Parametres;
  // Local declaration only (not written): the reflection layer's method and,
  // per description, the declared parameter's index or a Source... value.
  const TInfoMethode* Methode = nullptr;
  QList<int32_t> Sources;

  TInfoParametreServiceInvocable* GetInfoParametre(const QString& nom) const { return Parametres->GetParametre(nom); }
  ISerialisateurParametre* GetSerialisateurParametre(const QString& nom) const;
  // Gives a (possibly dotted) parameter a serialiser of the caller's; raises when absent.
  void SetSerialisateurParametre(const QString& nom, ISerialisateurParametre* serialisateur);

  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void SerialiserTraceInfoInvocation(IFormatter* formatter) override;
};

// Makes the caller object of one interface for a proxy (see AppelService.h).
using TFabriqueAppelant = TObjetInterfacable* (*)(TProxyGeneriqueServiceInvocable* proxy,
                                                  TProxyGeneriqueServiceInvocable* local);
// Completes the local declaration built from the interface as the service
// completes its own proxy (SetSerialisateurParametre on its methods).
using TDeclarationAppelant = void (*)(TProxyGeneriqueServiceInvocable& local);
// Registers the caller class of the interface `info` describes (at start-up,
// once: the local declaration is built on first use and kept).
void EnregistrerFabriqueAppelant(const TTypeInfo* info, TFabriqueAppelant fabrique,
                                 TDeclarationAppelant declaration = nullptr);

class TProxyGeneriqueServiceInvocable
    : public TSerialisableDerive<TProxyGeneriqueServiceInvocable, TProxyServiceInvocable> {
 public:
  static constexpr const char* NomClasse = "TProxyGeneriqueServiceInvocable";
  explicit TProxyGeneriqueServiceInvocable(TLiberationAuto = {});
  ~TProxyGeneriqueServiceInvocable() override;

  const QString& NomService() const { return FNomService; }
  int32_t NombreMethodes() const { return int32_t(FMethodes.size()); }
  void SetNombreMethodes(int32_t nombre);
  TInfoMethodeServiceInvocable* GetIemeMethode(int32_t indice) const { return FMethodes.at(std::size_t(indice)).get(); }
  // Case ignored; null when none.
  TInfoMethodeServiceInvocable* GetInfoMethode(const QString& nom) const;
  // The entry of a method of the local declaration, by its call; -1 when none.
  int32_t IndiceMethode(TAppelMethode appel) const;
  // Whether the method table (entries 3 on) writes the same bytes as `autre`'s.
  bool MemeTable(TProxyGeneriqueServiceInvocable& autre);

  QByteArray Invoquer(int32_t methode, IInterface* contexte, const QByteArray& donneesEntree) override;
  // The client path of entry `indice` of this (local) table: `arguments[i]`
  // is the address of declared parameter i, `resultat` of the result (null
  // for a procedure); the bytes go through `emetteur`'s invocator, with its
  // serialisation context.
  void InvoquerDepuisArguments(int32_t indice, void* const* arguments, void* resultat,
                               TProxyServiceInvocable& emetteur);

  bool ChercherInterface(const TGUID& iid, void** out) override;
  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void SerialiserTraceInfoInvocation(IFormatter* formatter) override;

 protected:
  void SetNomService(const QString& nom) { FNomService = nom; }

 private:
  std::vector<TObjetPossede<TInfoMethodeServiceInvocable>> FMethodes;
  QString FNomService;
  TObjetInterfacable* FAppelant = nullptr;  // owned, aggregated under the proxy
};

class TProxyAutoServiceInvocable
    : public TSerialisableDerive<TProxyAutoServiceInvocable, TProxyGeneriqueServiceInvocable> {
 public:
  static constexpr const char* NomClasse = "TProxyAutoServiceInvocable";
  using TSerialisableDerive::TSerialisableDerive;

  // A proxy of the interface `info` describes; raises EArgumentException for
  // a parameter without serialiser or a function of another convention.
  static IPtr<TProxyAutoServiceInvocable> CreerDepuisInterface(const TTypeInfo* info);
  void DeclarerInterface(const TTypeInfo* info);
};

// The mode of a declared parameter from its flags (the original rule, with
// an open array passed by value sent like a constant one).
uint8_t ModeParametre(uint8_t drapeaux, const TTypeInfo* type, int32_t tailleValeur);

// Raises "the proxy received does not match its local declaration".
[[noreturn]] void ProxyNonConforme(const TGUID& service);

// Declares the proxies' classes (with the meta-information lock held).
void DeclarerClassesProxies();
