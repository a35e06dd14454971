/*
 * Runs the settings dialog over a record and, for the two callers that deal with the stored
 * settings, loads them before it and saves them after it. EditerParametres is the common step: it
 * looks for the profiles service, shows the dialog modally and copies the values back on
 * validation alone. A refusal leaves the caller's record and the saved settings as they were.
 */
#include "messaging/ecrans/DemandeParametresInternet.h"

#include "foundation/noyau/ChainesRessource.h"
#include "messaging/ecrans/FicheParametresInternet.h"
#include "serialisation/ordres/Interlocuteur.h"
#include "serialisation/ordres/ProxiesServices.h"

RESOURCESTRING(DemandeParametresInternet_RS_ParametresIncomplets, "Les paramètres d'envoi des e-mails sont incomplets.");

namespace {

constexpr int32_t InterlocuteurProfilsMessagerie = 8;

}  // namespace

std::function<void(TFicheParametresInternet*)>& CrochetEditionParametres() {
  static std::function<void(TFicheParametresInternet*)> crochet;
  return crochet;
}

IPtr<IServiceProfilsMessagerie> GetServiceProfilsMessagerie(TListeProxiesServicesInvocables* liste) {
  if (!liste) return nullptr;
  return QueryInterfacePtr<IServiceProfilsMessagerie>(liste->GetService(IServiceProfilsMessagerie::IID).get());
}

bool EditerParametres(TypeParametresSmtp& parametres, TCustomTraceur* traceur) {
  TFicheParametresInternet fiche;
  fiche.AfficherParametres(parametres);
  fiche.SetTraceur(traceur);
  IPtr<IServiceProfilsMessagerie> service;
  try {
    if (TListeProxiesServicesInvocables* liste = GetListeProxiesInterlocuteur(InterlocuteurProfilsMessagerie))
      service = GetServiceProfilsMessagerie(liste);
  } catch (const std::exception&) {
    // Profiles are optional here: a lookup that fails opens the dialog without them.
    service = nullptr;
  }
  fiche.SetServiceProfils(service);
  // Queued, the hook runs from the event loop that ShowModal starts, not at this point. The lambda
  // keeps its own copy of the hook.
  if (const auto& crochet = CrochetEditionParametres(); crochet) {
    QMetaObject::invokeMethod(
        &fiche, [&fiche, crochet] { crochet(&fiche); }, Qt::QueuedConnection);
  }
  fiche.ShowModal();
  if (!fiche.Valide()) return false;
  parametres = fiche.LireParametres();
  return true;
}

void ObtenirParametresSmtp(TypeParametresSmtp& parametres) {
  ChargerParametresSmtp(parametres);
  if (!parametres.SontIncomplets()) return;
  if (!EditerParametres(parametres, nullptr))
    throw EAbort(ChargerChaine(DemandeParametresInternet_RS_ParametresIncomplets));
  SauverParametresSmtp(parametres);
}

bool EditerParametresMessagerie() {
  TypeParametresSmtp parametres;
  ChargerParametresSmtp(parametres);
  if (!EditerParametres(parametres, nullptr)) return false;
  SauverParametresSmtp(parametres);
  return true;
}
