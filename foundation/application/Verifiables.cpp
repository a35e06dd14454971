/*
 * Runs the registered IVerifiable elements as one idle service and groups their errors into a
 * single one, which is both returned to the caller and published as an event. Its elements are
 * kept in one list per thread, reached through a thread-local cache, so Executer checks only those
 * of the thread it runs on.
 */
#include "foundation/application/Verifiables.h"

#include <atomic>

IPtr<IOptionsVerification> CreerOptionsVerification(uint8_t options) {
  return IPtr<IOptionsVerification>(Creer<TImplOptionsVerification>(options));
}

bool TServiceVerifiables::Ajouter(IInterface* element) {
  if (!Supports<IVerifiable>(element)) return false;
  return TServiceInterfaces::Ajouter(element);
}

bool TServiceVerifiables::Enlever(IInterface* element) {
  if (!Supports<IVerifiable>(element)) return false;
  return TServiceInterfaces::Enlever(element);
}

void TServiceVerifiables::SignalerErreur(IInterface* erreur) {
  if (TMulticastEventsManager* evenements = EvenementsServices())
    evenements->Event<TErreurVerificationEvent>().Invoke(erreur);
}

void TServiceVerifiables::Executer(TErreurService& erreur) {
  erreur = nullptr;
  QList<TErreurService> details;
  // Iterating over a copy with counted references lets a Verifier call add or remove elements
  // without disturbing the loop or freeing one still to be checked.
  const QList<IPtr<IInterface>> verifiables = Interfaces().Elements;
  for (const IPtr<IInterface>& element : verifiables) {
    IPtr<IVerifiable> verifiable;
    if (!Supports(element, verifiable)) continue;
    if (TErreurService resultat = verifiable->Verifier(nullptr)) details.append(resultat);
  }
  if (details.isEmpty()) return;
  erreur = CreerErreurRegroupee(QString::fromLatin1(MessageErreurVerifiables), details);
  SignalerErreur(erreur.get());
}

namespace {
// Identities start at 1, so 0 marks an empty cache. They are used instead of addresses, which a
// later storage could reuse.
std::atomic<uint64_t> g_identites{0};

struct TCacheVerifiables {
  uint64_t Identite = 0;
  TDonneesStockees* Donnees = nullptr;
};
thread_local TCacheVerifiables t_cache;
}  // namespace

TStockageVerifiablesParThread::TStockageVerifiablesParThread(void* proprietaire)
    : TStockageInterfacesParThread(proprietaire), FIdentite(++g_identites) {}

TStockageVerifiablesParThread::~TStockageVerifiablesParThread() {
  FDestructionEnCours = true;
  // Only this thread's cache can be cleared here; other threads keep an identity that no later
  // storage receives.
  if (t_cache.Identite == FIdentite) t_cache = {};
}

TDonneesStockees* TStockageVerifiablesParThread::GetDonnees() {
  if (FDestructionEnCours) return TStockageInterfacesParThread::GetDonnees();
  // A hit avoids the lock and the list search. There is one slot per thread, so alternating
  // between two storages refills it each time.
  if (t_cache.Identite != FIdentite) t_cache = {FIdentite, TStockageInterfacesParThread::GetDonnees()};
  return t_cache.Donnees;
}

TServiceVerifiables* TSingletonVerifiables::CreerService() {
  auto* stockage = new TStockageVerifiablesParThread;
  auto* service = Creer<TServiceVerifiables>(QString::fromLatin1(NomService), stockage);
  // Registered inactive: the main loop skips it until SetServiceActif(true).
  TServicesApplication::Ajouter(service, TServicesApplication::S_Defaut, TServicesApplication::PS_1, false);
  return service;
}
