/*
 * Keeps a table of proxies by service GUID and routes serialised calls through it. On the serving
 * side InvoquerViaProxy looks up the proxy and frames its Invoquer with the annex-data manager; on
 * the calling side InvoquerDistant passes the call to the proxy's invocator. A missing table entry
 * and a missing invocator raise the same exception. The trace format at the end writes a short
 * description of an object in place of its complete form.
 */
#include "serialisation/ordres/ProxiesServices.h"

#include "foundation/dates/Format.h"
#include "foundation/noyau/FabriqueGuid.h"
#include "foundation/reflexion/InfosInterfaces.h"
#include "serialisation/ordres/TextesOrdres.h"

namespace {
// Being noreturn, it lets callers go straight on to use the iterator or invocator they have just
// tested.
[[noreturn]] void ServiceNonRecense(const TGUID& service) {
  throw Exception(Format(ChargerChaine(ProxiesServices_RS_ServiceNonRecense_S), {service.ToString()}));
}
}  // namespace

// The interfaces' information, for the values that carry them.
const TTypeInfo* IGestionDonneesAnnexes::InfoType() {
  static const TTypeInfo info =
      TDeclarationInterface<IGestionDonneesAnnexes>(QStringLiteral("IGestionDonneesAnnexes")).Terminer();
  return &info;
}

const TTypeInfo* IProxyServiceInvocable::InfoType() {
  static const TTypeInfo info =
      TDeclarationInterface<IProxyServiceInvocable>(QStringLiteral("IProxyServiceInvocable")).Terminer();
  return &info;
}

// --- TProxyServiceInvocable -------------------------------------------------

void TProxyServiceInvocable::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation) {
  // Only the GUID travels. After a read, the implementation, client mask and invocator are still
  // those the receiving proxy already had.
  formatter->EcrireGUID(FGUIDService);
}

void TProxyServiceInvocable::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation) {
  formatter->LireGUID(FGUIDService);
}

void TProxyServiceInvocable::SerialiserTraceInfoInvocation(IFormatter* formatter) {
  formatter->DebutEcritureElement(QStringLiteral("Classe"));
  formatter->EcrireString(QString::fromLatin1(ClassName()));
  formatter->FinEcritureElement();
  formatter->DebutEcritureElement(QStringLiteral("Service"));
  formatter->EcrireGUID(FGUIDService);
  formatter->FinEcritureElement();
}

QByteArray TProxyServiceInvocable::InvoquerDistant(int32_t methode, const QByteArray& donneesEntree, uint32_t options) {
  if (!FInvocateur) ServiceNonRecense(FGUIDService);
  return FInvocateur->Invoquer(FGUIDService, methode, donneesEntree, options);
}

// --- TListeProxiesServicesInvocables ----------------------------------------

TListeProxiesServicesInvocables::TListeProxiesServicesInvocables()
    : TListeProxiesServicesInvocables(TBRFactoryGUID::CreateTGUID()) {}

TListeProxiesServicesInvocables::TListeProxiesServicesInvocables(const TGUID& identifiantReseau)
    : FIdentifiantReseau(identifiantReseau) {}

TListeProxiesServicesInvocables::~TListeProxiesServicesInvocables() = default;

bool TListeProxiesServicesInvocables::ProxyRecense(const TGUID& service) const { return FProxies.contains(service); }

IPtr<IProxyServiceInvocable> TListeProxiesServicesInvocables::GetProxy(const TGUID& service) const {
  auto it = FProxies.constFind(service);
  if (it == FProxies.constEnd()) ServiceNonRecense(service);
  return it.value();
}

void TListeProxiesServicesInvocables::SetProxy(const TGUID& service, IProxyServiceInvocable* proxy) {
  // The key is the service argument; the proxy's own GUIDService is not consulted, so the caller
  // keeps the two in agreement.
  if (proxy) FProxies.insert(service, IPtr<IProxyServiceInvocable>(proxy));
  else FProxies.remove(service);
}

IPtr<IInterface> TListeProxiesServicesInvocables::GetService(const TGUID& service) const {
  IPtr<IProxyServiceInvocable> proxy = GetProxy(service);
  IPtr<IInterface> implementation = proxy->GetImplementation();
  if (implementation) return implementation;
  return IPtr<IInterface>(proxy.get());
}

// Drops the list's references to its proxies; the annex-data manager and the network identifier
// stay.
void TListeProxiesServicesInvocables::Vider() { FProxies.clear(); }

TypeTableauProxies TListeProxiesServicesInvocables::TableauProxies(uint32_t typeDeClient) const {
  TypeTableauProxies resultat;
  resultat.reserve(FProxies.size());
  // A mask of 6 matches client kind 2 (6 & 2 = 2) but not 1 (6 & 1 = 0). The default mask, with
  // all bits set, matches any kind except 0, which selects no proxy.
  for (auto it = FProxies.constBegin(); it != FProxies.constEnd(); ++it)
    if (it.value()->GetMasqueTypesDeClient() & typeDeClient) resultat.append(it.value());
  return resultat;
}

QByteArray TListeProxiesServicesInvocables::InvoquerViaProxy(const TGUID& service, int32_t methode,
                                                             IInterface* contexte, const QByteArray& donneesEntree,
                                                             const QByteArray& donneesAnnexes) {
  // The lookup comes first so that an unknown service raises before any annex context is opened.
  IPtr<IProxyServiceInvocable> proxy = GetProxy(service);
  // This local reference keeps the same manager for opening and closing, even if the list is given
  // another one during the call.
  IPtr<IGestionDonneesAnnexes> gestion = FGestionDonneesAnnexes;
  IPtr<IInterface> contexteAnnexe;
  // Stays outside the try block: if the opening itself raises, there is no context to close and
  // TerminerInvocation is not called.
  if (gestion) contexteAnnexe = gestion->DebuterInvocation(donneesAnnexes);
  QByteArray sortie;
  try {
    sortie = proxy->Invoquer(methode, contexte, donneesEntree);
  } catch (...) {
    if (gestion) gestion->TerminerInvocation(contexteAnnexe.get(), false);
    throw;
  }
  // Also outside the try block, so an exception from this closing reaches the caller without a
  // second closing marked as failed. The output is then not returned.
  if (gestion) gestion->TerminerInvocation(contexteAnnexe.get(), true);
  return sortie;
}

// --- TFSTraceInfoInvocation --------------------------------------------------

TClass TFSTraceInfoInvocation::ClasseStatique() {
  static const TMetaClasse classe(NomClasse, TFSComplet::ClasseStatique());
  return &classe;
}

TypeClasseFormatSerialisation TFSTraceInfoInvocation::Classe() {
  static const TFSTraceInfoInvocation format;
  return &format;
}

void TFSTraceInfoInvocation::Serialiser(IInterface* objet, IFormatter* formatter) const {
  // A null object skips the query and goes to the complete form, as does one without the trace
  // interface.
  if (IPtr<IFSTraceInfoInvocation> trace = objet ? QueryInterfacePtr<IFSTraceInfoInvocation>(objet) : nullptr)
    trace->SerialiserTraceInfoInvocation(formatter);
  else TFSComplet::Serialiser(objet, formatter);
}

// Consumes nothing from the formatter, so a trace written by Serialiser cannot be read back
// through this format.
void TFSTraceInfoInvocation::Deserialiser(IInterface*, IFormatter*) const {}
