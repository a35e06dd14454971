#pragma once
// A thin HTTP client (libcurl underneath).
//
// TSingletonSessionWinHttp holds the two process-wide sessions, opened on
// first use: the synchronous one, and the asynchronous one whose worker
// thread carries every asynchronous transfer. The user agent is the
// executable's name without extension; the machine's proxy settings (the
// http_proxy, https_proxy and no_proxy variables) apply; servers'
// certificates are verified against the system's authorities, or against
// the file given to DefinirFichierAutorites(). The finaliser closes both.
//
// TClientHttp is one server (host and port); TRequeteHttp one request on it.
// The caller creates and frees both, the request before its client, on one
// thread. Without a wait object the request runs on the calling thread.
// With one, Executer() hands the transfer to the worker thread, whose
// callbacks fill the response and, under the request's mutex, mark it done
// or failed and wake the wait object; the calling thread loops on
// IAttenteRetourAsynchrone::Attendre() (which processes the application's
// events and raises EAbort once interrupted) and reads the response only
// after it saw the end. Whatever way Executer() leaves, the worker no
// longer touches the request afterwards.
//
// HTTP error statuses are not failures: read StatutReponse(). Every failure
// raises EExceptionWinhttp (platform/http/ExceptionHttp.h). An "Authorization"
// header is refused on a request that is not https, and redirections from
// https never go to plain http: credentials never travel in clear.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

#include "foundation/application/AttenteRetourAsynchrone.h"
#include "foundation/noyau/AnnotationsFils.h"
#include "foundation/noyau/ClassesFinalisables.h"
#include "platform/http/ExceptionHttp.h"
#include "platform/http/SessionHttp.h"

class TSingletonSessionWinHttp : public TClasseFinalisable<TSingletonSessionWinHttp> {
 public:
  static TSessionHttp& GetSession(bool asynchrone);
  static void Finaliser();
  // Authorities (PEM) that server certificates are checked against, in
  // place of the system's; empty restores the system's. For new requests.
  static void DefinirFichierAutorites(const QString& cheminPem);
  static QString FichierAutorites();
};

class TClientHttp {
 public:
  TClientHttp(IPtr<IAttenteRetourAsynchrone> attente, uint16_t port, const QString& nomServeur);
  ~TClientHttp();
  TClientHttp(const TClientHttp&) = delete;
  TClientHttp& operator=(const TClientHttp&) = delete;

  const QString& NomServeur() const { return FNomServeur; }
  uint16_t Port() const { return FPort; }
  const IPtr<IAttenteRetourAsynchrone>& Attente() const { return FAttente; }
  TSessionHttp& Session() const { return *FSession; }

 private:
  TSessionHttp* FSession;
  IPtr<IAttenteRetourAsynchrone> FAttente;
  QString FNomServeur;
  uint16_t FPort;
};

// Query levels of GetEnteteReponse (WinHTTP's numbering).
namespace NiveauxEnteteHttp {
inline constexpr int TypeContenu = 1;      // Content-Type
inline constexpr int LongueurContenu = 5;  // Content-Length
inline constexpr int Version = 18;         // "HTTP/1.1"
inline constexpr int CodeStatut = 19;      // "200"
inline constexpr int TexteStatut = 20;     // "OK"
inline constexpr int EntetesBruts = 22;    // every line, CR LF after each, an empty line last
}  // namespace NiveauxEnteteHttp

class TRequeteHttp final : private TTransfertHttp {
 public:
  // `methode` is the verb ("GET", "POST"...), `paramUrl` the path with its
  // query; the scheme is https when `https`.
  TRequeteHttp(TClientHttp& client, const QString& methode, const QString& paramUrl, bool https);
  ~TRequeteHttp();
  TRequeteHttp(const TRequeteHttp&) = delete;
  TRequeteHttp& operator=(const TRequeteHttp&) = delete;

  // Sends the request with `corps` and the extra header lines `entetes`
  // (separated by CR LF), and collects the response.
  void Executer(const QByteArray& corps = QByteArray(), const QString& entetes = QString());

  // The client certificate for servers that ask for one: a PEM file holding
  // the certificate, and its private key in the same file or in `cheminCle`
  // (a key protected by a pass phrase takes `motDePasseCle`). Raises
  // EExceptionWinhttp (12185) when no private key is found, (12186) when a
  // file cannot be read.
  void AjouterCertificatClient(const QString& cheminCertificat, const QString& cheminCle = QString(),
                               const QString& motDePasseCle = QString());
  // Bounds the response body (0: no bound); beyond it the request fails (12184).
  void DefinirTailleMaximaleReponse(qint64 octets) { FTailleMaximale = octets; }
  // Bounds the whole request, connection included (0: no bound); beyond it
  // the request fails (12002), however slowly the server keeps sending.
  void DefinirDelaiTotal(qint64 millisecondes) { FDelaiTotalMs = millisecondes; }
  // Speaks HTTP/1.0 in place of HTTP/1.1 (for servers that expect it).
  void DefinirHttp10();

  TClientHttp& ClientHttp() const { return FClient; }
  // A header of the response by query level; empty when absent or longer than 499 characters.
  QString GetEnteteReponse(int niveau) const;
  QString StatutReponse() const { return GetEnteteReponse(NiveauxEnteteHttp::CodeStatut); }
  QString StrStatutReponse() const { return GetEnteteReponse(NiveauxEnteteHttp::TexteStatut); }
  QString TypeMimeReponse() const { return GetEnteteReponse(NiveauxEnteteHttp::TypeContenu); }
  const QByteArray& Reponse() const { return FReponse; }

 private:
  struct TEtat;

  void Preparer(const QByteArray& corps, const QString& entetes);
  void ExecuterSynchrone();
  void ExecuterAsynchrone();
  // Worker-thread side of an asynchronous request.
  void TerminerAsynchrone(int resultat) override;

  TClientHttp& FClient;
  IPtr<IAttenteRetourAsynchrone> FAttente;
  bool FHttps;
  QByteArray FVerbe;
  QByteArray FReponse;
  TMutex FSectionCritique;
  bool FTraitee KV_GUARDED_BY(FSectionCritique) = false;
  bool FErreur KV_GUARDED_BY(FSectionCritique) = false;
  uint32_t FCodeErreur KV_GUARDED_BY(FSectionCritique) = 0;
  QString FDetailErreur KV_GUARDED_BY(FSectionCritique);
  qint64 FTailleMaximale = 0;
  qint64 FDelaiTotalMs = 0;
  std::unique_ptr<TEtat> FEtat;
};
