#pragma once
// One HTTP session of the client (platform/http/ClientHttp.h): the settings its
// requests share and, for the asynchronous session, the worker thread that
// carries their transfers.
//
// Worker thread. Demarrer() hands a prepared request to the worker, which
// runs every transfer it holds; the request's own callbacks (body, headers,
// end) run on that thread. Retirer() takes a request back and returns only
// once the worker no longer uses it, finished or not: after it, the request
// may be freed. The session is freed by its singleton's finaliser, after
// every request.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <condition_variable>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/noyau/AnnotationsFils.h"

// What the worker knows of a request (TRequeteHttp, platform/http/ClientHttp.h):
// the end of its transfer, reported on the worker thread.
class TTransfertHttp {
 public:
  virtual void TerminerAsynchrone(int resultat) = 0;

 protected:
  ~TTransfertHttp() = default;
};

class TSessionHttp {
 public:
  TSessionHttp(bool asynchrone, QByteArray agentUtilisateur);
  ~TSessionHttp();
  TSessionHttp(const TSessionHttp&) = delete;
  TSessionHttp& operator=(const TSessionHttp&) = delete;

  bool Asynchrone() const { return FAsynchrone; }
  const QByteArray& AgentUtilisateur() const { return FAgentUtilisateur; }

  // `poignee` is the request's transfer handle; its private pointer is `requete`.
  void Demarrer(TTransfertHttp* requete, void* poignee);
  void Retirer(TTransfertHttp* requete);

 private:
  void Boucle();

  const bool FAsynchrone;
  const QByteArray FAgentUtilisateur;
  void* FMulti = nullptr;  // the worker's transfer set

  TMutex FVerrou;
  std::condition_variable FChangement;
  bool FArret KV_GUARDED_BY(FVerrou) = false;
  std::vector<std::pair<TTransfertHttp*, void*>> FAAjouter KV_GUARDED_BY(FVerrou);
  std::vector<TTransfertHttp*> FARetirer KV_GUARDED_BY(FVerrou);
  QSet<TTransfertHttp*> FActives KV_GUARDED_BY(FVerrou);  // held by the worker
  std::thread FTravailleur;
};
