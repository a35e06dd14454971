/*
 * Runs the asynchronous transfers on one thread, around a libcurl multi handle. Callers leave
 * requests in FAAjouter and FARetirer under FVerrou and wake the worker; Boucle() empties both
 * lists, advances the transfers and reports the finished ones. FActives holds a request from
 * Demarrer() until the worker lets go of it, and FChangement signals that moment to Retirer().
 */
#include "platform/http/SessionHttp.h"
#include "foundation/noyau/AnnotationsFils.h"

#include <curl/curl.h>

#include <QHash>

#include "platform/http/ExceptionHttp.h"

TSessionHttp::TSessionHttp(bool asynchrone, QByteArray agentUtilisateur)
    : FAsynchrone(asynchrone), FAgentUtilisateur(std::move(agentUtilisateur)) {
  if (!FAsynchrone) return;
  FMulti = curl_multi_init();
  if (!FMulti) throw EExceptionWinhttp(CodesWinHttp::ErreurInterne, QStringLiteral("curl_multi_init"));
  FTravailleur = std::thread([this] { Boucle(); });
}

TSessionHttp::~TSessionHttp() {
  if (!FAsynchrone) return;
  {
    TVerrouMutex verrou(FVerrou);
    FArret = true;
  }
  curl_multi_wakeup(static_cast<CURLM*>(FMulti));
  // The join must precede the cleanup: Boucle() uses the multi handle until it has detached its
  // last transfers.
  if (FTravailleur.joinable()) FTravailleur.join();
  curl_multi_cleanup(static_cast<CURLM*>(FMulti));
}

void TSessionHttp::Demarrer(TTransfertHttp* requete, void* poignee) {
  {
    TVerrouMutex verrou(FVerrou);
    FAAjouter.emplace_back(requete, poignee);
    FActives.insert(requete);
  }
  curl_multi_wakeup(static_cast<CURLM*>(FMulti));
}

// Must not be called on the worker thread, which would wait for itself: only Boucle() takes
// requests out of FActives. For a request already finished it returns at once.
void TSessionHttp::Retirer(TTransfertHttp* requete) {
  if (!FAsynchrone) return;
  TVerrouMutex verrou(FVerrou);
  if (!FActives.contains(requete)) return;
  FARetirer.push_back(requete);
  curl_multi_wakeup(static_cast<CURLM*>(FMulti));
  while (FActives.contains(requete)) FChangement.wait(verrou.PourAttendre());
  std::erase(FARetirer, requete);
}

void TSessionHttp::Boucle() {
  CURLM* multi = static_cast<CURLM*>(FMulti);
  QHash<TTransfertHttp*, CURL*> enCours;  // in the transfer set
  for (;;) {
    {
      TVerrouMutex verrou(FVerrou);
      bool change = !FARetirer.empty();
      // Additions come before removals, so a request started and withdrawn before the same pass is
      // attached, then detached, with no end reported.
      for (auto& [requete, poignee] : FAAjouter) {
        if (curl_multi_add_handle(multi, static_cast<CURL*>(poignee)) == CURLM_OK) {
          enCours.insert(requete, static_cast<CURL*>(poignee));
        } else {
          requete->TerminerAsynchrone(CURLE_FAILED_INIT);
          FActives.remove(requete);
          std::erase(FARetirer, requete);
          change = true;
        }
      }
      FAAjouter.clear();
      for (TTransfertHttp* requete : FARetirer) {
        if (CURL* poignee = enCours.take(requete)) curl_multi_remove_handle(multi, poignee);
        FActives.remove(requete);
      }
      FARetirer.clear();
      if (change) FChangement.notify_all();
      if (FArret) break;
    }
    int actifs = 0;
    curl_multi_perform(multi, &actifs);
    int restants = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &restants)) {
      if (message->msg != CURLMSG_DONE) continue;
      // The handle and result are copied first because removing the handle from the set
      // invalidates `message`.
      CURL* poignee = message->easy_handle;
      const CURLcode resultat = message->data.result;
      char* prive = nullptr;
      curl_easy_getinfo(poignee, CURLINFO_PRIVATE, &prive);
      auto* requete = reinterpret_cast<TTransfertHttp*>(prive);
      curl_multi_remove_handle(multi, poignee);
      enCours.remove(requete);
      // The request stays active (Retirer waits) until its end is reported.
      requete->TerminerAsynchrone(int(resultat));
      TVerrouMutex verrou(FVerrou);
      FActives.remove(requete);
      // A removal asked meanwhile is done: once freed, the address may come back for another request.
      std::erase(FARetirer, requete);
      FChangement.notify_all();
    }
    // A wakeup sent before the poll begins makes it return at once, so a request queued since the
    // lists were read does not wait out the 1000 ms.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  for (CURL* poignee : std::as_const(enCours)) curl_multi_remove_handle(multi, poignee);
}
