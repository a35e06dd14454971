/*
 * Sends HTTP requests through libcurl and reports failures with WinHTTP codes. A client borrows
 * one of two shared sessions, chosen by whether it has a wait object; a request owns its libcurl
 * handle, sets the fixed options in its constructor and the rest in Preparer. Executer then either
 * performs the transfer on the calling thread or hands it to the session and waits for
 * TerminerAsynchrone. The callbacks collect body and header lines, and GetEnteteReponse reads the
 * latter. FSectionCritique guards the outcome of an asynchronous transfer.
 */
#include "platform/http/ClientHttp.h"
#include "foundation/noyau/AnnotationsFils.h"

#include <algorithm>

#include <curl/curl.h>

#include <QFile>
#include <QFileInfo>
#include <QList>

#include "foundation/fichiers/RepertoireProgramme.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(ClientHttp_RS_IdentifiantsEnClair,
               "Des identifiants ne peuvent être envoyés que sur une connexion sécurisée (https).");

namespace {

// WinHTTP's code for a failure of libcurl.
uint32_t CodeWinHttp(CURLcode code) {
  using namespace CodesWinHttp;
  switch (code) {
    case CURLE_OK: return Aucun;
    case CURLE_UNSUPPORTED_PROTOCOL: return SchemaNonReconnu;
    case CURLE_URL_MALFORMAT: return UrlInvalide;
    case CURLE_COULDNT_RESOLVE_PROXY: return ProxyIntrouvable;
    case CURLE_COULDNT_RESOLVE_HOST: return NomNonResolu;
    case CURLE_COULDNT_CONNECT: return ConnexionImpossible;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_BAD_CONTENT_ENCODING: return ReponseInvalide;
    case CURLE_PARTIAL_FILE: return Aucun;  // fewer bytes than announced
    case CURLE_OPERATION_TIMEDOUT: return DelaiDepasse;
    case CURLE_ABORTED_BY_CALLBACK: return OperationAnnulee;
    case CURLE_TOO_MANY_REDIRECTS: return RedirectionEchouee;
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return ConnexionInterrompue;
    // Failures of the secure connection share one code; a problem with the local client
    // certificate has its own below.
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return EchecSecurite;
    case CURLE_SSL_CERTPROBLEM: return CertificatSansCle;
    case CURLE_FILESIZE_EXCEEDED: return ReponseTropGrande;
    // Includes CURLE_WRITE_ERROR, which is why the callers test TropGrand before using this table.
    default: return ErreurInterne;
  }
}

// The executable's name without its last extension: "outil.v2.exe" gives "outil.v2".
QByteArray AgentUtilisateur() { return QFileInfo(CheminExecutable()).completeBaseName().toUtf8(); }

// Never destroyed: the finaliser list may run after the static destructors.
struct TEtatSessions {
  // Guards the fields below, not the use of a session once GetSession has returned it.
  TMutex Verrou;
  std::unique_ptr<TSessionHttp> Sessions[2] KV_GUARDED_BY(Verrou);  // synchronous, asynchronous
  bool Enregistre KV_GUARDED_BY(Verrou) = false;
  QString FichierAutorites KV_GUARDED_BY(Verrou);
};
TEtatSessions& Sessions() {
  static TEtatSessions* const etat = new TEtatSessions;
  return *etat;
}

void InitialiserCurl() {
  static std::once_flag fait;
  // If the initialisation throws, call_once does not count it as done and the next call tries
  // again.
  std::call_once(fait, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
      throw EExceptionWinhttp(CodesWinHttp::ErreurInterne, QStringLiteral("curl_global_init"));
  });
}

// The WinHTTP way: a header line is "Name: value", the name without blanks.
bool LigneEnteteValide(const QByteArray& ligne) {
  const qsizetype deuxPoints = ligne.indexOf(':');
  // Refuses a line without a colon (-1) as well as one with an empty name (0).
  if (deuxPoints <= 0) return false;
  for (qsizetype i = 0; i < deuxPoints; ++i) {
    const unsigned char c = ligne[i];
    // Blanks, control characters and bytes outside ASCII are refused: "Content Type: x" fails on
    // its space.
    if (c <= ' ' || c >= 0x7F) return false;
  }
  return true;
}

bool NomEntete(const QByteArray& ligne, const char* nom) {
  const qsizetype deuxPoints = ligne.indexOf(':');
  return deuxPoints > 0 && ligne.left(deuxPoints).trimmed().compare(nom, Qt::CaseInsensitive) == 0;
}

}  // namespace

// Creates a session on first use. The singleton keeps ownership, so the reference is valid until
// Finaliser.
TSessionHttp& TSingletonSessionWinHttp::GetSession(bool asynchrone) {
  InitialiserCurl();
  TEtatSessions& e = Sessions();
  TVerrouMutex verrou(e.Verrou);
  auto& session = e.Sessions[asynchrone ? 1 : 0];
  if (!session) {
    session = std::make_unique<TSessionHttp>(asynchrone, AgentUtilisateur());
    // One registration covers both sessions; Finaliser clears the flag so that a session created
    // later registers again.
    if (!e.Enregistre) {
      e.Enregistre = true;
      Enregistrer();
    }
  }
  return *session;
}

void TSingletonSessionWinHttp::Finaliser() {
  TEtatSessions& e = Sessions();
  // The sessions are moved out under the mutex but destroyed after its release, at the end of the
  // method, so their destructors run without holding it.
  std::unique_ptr<TSessionHttp> anciennes[2];
  {
    TVerrouMutex verrou(e.Verrou);
    anciennes[0] = std::move(e.Sessions[0]);
    anciennes[1] = std::move(e.Sessions[1]);
    e.Enregistre = false;
  }
}

// Read by the constructor of a request, so a change affects requests created afterwards and not
// those that exist.
void TSingletonSessionWinHttp::DefinirFichierAutorites(const QString& cheminPem) {
  TEtatSessions& e = Sessions();
  TVerrouMutex verrou(e.Verrou);
  e.FichierAutorites = cheminPem;
}

QString TSingletonSessionWinHttp::FichierAutorites() {
  TEtatSessions& e = Sessions();
  TVerrouMutex verrou(e.Verrou);
  return e.FichierAutorites;
}

TClientHttp::TClientHttp(IPtr<IAttenteRetourAsynchrone> attente, uint16_t port, const QString& nomServeur)
    : FSession(&TSingletonSessionWinHttp::GetSession(bool(attente))),
      FAttente(std::move(attente)),
      FNomServeur(nomServeur),
      FPort(port) {
  if (nomServeur.isEmpty()) throw EExceptionWinhttp(CodesWinHttp::UrlInvalide);
}

TClientHttp::~TClientHttp() = default;

// The transfer of one request and what it collects.
struct TRequeteHttp::TEtat {
  CURL* Poignee = nullptr;
  // libcurl keeps the pointer to this list without copying it, so it must live until the transfer
  // is over.
  curl_slist* Entetes = nullptr;
  // Own copy of the body: CURLOPT_POSTFIELDS does not copy the data, and the caller's array may go
  // first.
  QByteArray Corps;
  // libcurl writes its message here during the transfer; Detail uses it when it is not empty.
  char Erreur[CURL_ERROR_SIZE] = {};
  QList<QByteArray> LignesEntete;  // of the last response, the status line first
  // Tells a body refused for its size from other write failures, which libcurl reports with the
  // same code.
  bool TropGrand = false;

  ~TEtat() {
    curl_slist_free_all(Entetes);
    if (Poignee) curl_easy_cleanup(Poignee);
  }

  // Called by libcurl for each piece of the body. Returning a count other than the one received
  // aborts the transfer.
  static size_t SurCorps(char* donnees, size_t taille, size_t nombre, void* contexte) {
    auto* requete = static_cast<TRequeteHttp*>(contexte);
    const size_t n = taille * nombre;
    try {
      // The limit itself is allowed: with a limit of 1000 and 900 bytes held, 100 more pass and
      // 200 more are refused. A limit of 0 or less means none.
      if (requete->FTailleMaximale > 0 && requete->FReponse.size() + qint64(n) > requete->FTailleMaximale) {
        requete->FEtat->TropGrand = true;
        return 0;
      }
      requete->FReponse.append(donnees, qsizetype(n));
    } catch (...) {
      return 0;
    }
    return n;
  }

  // Receives one complete header line per call. The blank line that ends the headers is dropped,
  // so it is not stored as a field.
  static size_t SurEntete(char* donnees, size_t taille, size_t nombre, void* contexte) {
    auto* etat = static_cast<TRequeteHttp*>(contexte)->FEtat.get();
    const size_t n = taille * nombre;
    try {
      QByteArray ligne(donnees, qsizetype(n));
      while (ligne.endsWith('\n') || ligne.endsWith('\r')) ligne.chop(1);
      // After a 301 followed by a 200, just the lines of the 200 remain, its status line at index
      // 0.
      if (ligne.startsWith("HTTP/")) etat->LignesEntete.clear();  // a new response (redirection, 100)
      if (!ligne.isEmpty()) etat->LignesEntete.append(ligne);
    } catch (...) {
      return 0;
    }
    return n;
  }
};

TRequeteHttp::TRequeteHttp(TClientHttp& client, const QString& methode, const QString& paramUrl, bool https)
    : FClient(client), FAttente(client.Attente()), FHttps(https), FEtat(std::make_unique<TEtat>()) {
  CURL* c = curl_easy_init();
  if (!c) throw EExceptionWinhttp(CodesWinHttp::ErreurInterne, QStringLiteral("curl_easy_init"));
  FEtat->Poignee = c;

  const QString& hote = client.NomServeur();
  QString url = (https ? QStringLiteral("https://") : QStringLiteral("http://")) +
                (hote.contains(u':') ? u'[' + hote + u']' : hote) + u':' + QString::number(client.Port());
  url += paramUrl.isEmpty() ? QStringLiteral("/") : paramUrl;
  const QByteArray verbe = methode.toLatin1();
  const QString autorites = TSingletonSessionWinHttp::FichierAutorites();

  // libcurl copies string options such as this one, so the temporary may end with the statement.
  // `ok` gathers the results for a single test at the end.
  bool ok = curl_easy_setopt(c, CURLOPT_URL, url.toUtf8().constData()) == CURLE_OK;
  // The cast fixes which address is stored: a void pointer has to be read back as the type it was
  // made from. The callbacks below receive `this` itself and cast back to TRequeteHttp.
  ok &= curl_easy_setopt(c, CURLOPT_PRIVATE, static_cast<TTransfertHttp*>(this)) == CURLE_OK;
  ok &= curl_easy_setopt(c, CURLOPT_ERRORBUFFER, FEtat->Erreur) == CURLE_OK;
  // Keeps libcurl from using signals for its time-outs, which does not suit a program with several
  // threads.
  ok &= curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  ok &= curl_easy_setopt(c, CURLOPT_USERAGENT, client.Session().AgentUtilisateur().constData()) == CURLE_OK;
  ok &= curl_easy_setopt(c, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1)) == CURLE_OK;
  ok &= curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  // Redirections as WinHTTP follows them, never from https to plain http.
  ok &= curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
  ok &= curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L) == CURLE_OK;
  ok &= curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https") == CURLE_OK;
  // WinHTTP's default time-outs: 60 s to connect, 30 s without receiving.
  ok &= curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 60L) == CURLE_OK;
  // Together with the next option: fewer than 1 byte per second for 30 seconds ends the transfer
  // as a time-out.
  ok &= curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK;
  ok &= curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 30L) == CURLE_OK;
  ok &= curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &TEtat::SurCorps) == CURLE_OK;
  ok &= curl_easy_setopt(c, CURLOPT_WRITEDATA, this) == CURLE_OK;
  ok &= curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &TEtat::SurEntete) == CURLE_OK;
  ok &= curl_easy_setopt(c, CURLOPT_HEADERDATA, this) == CURLE_OK;
  if (!autorites.isEmpty())
    ok &= curl_easy_setopt(c, CURLOPT_CAINFO, QFile::encodeName(autorites).constData()) == CURLE_OK;
  // HEAD needs NOBODY: sent as a mere custom verb, it would leave libcurl waiting for a body that
  // does not come.
  if (verbe == "HEAD") ok &= curl_easy_setopt(c, CURLOPT_NOBODY, 1L) == CURLE_OK;
  else if (verbe != "GET" && verbe != "POST")
    ok &= curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, verbe.constData()) == CURLE_OK;
  FVerbe = verbe;
  // The destructor does not run when a constructor throws, but FEtat is already built and frees
  // the handle.
  if (!ok) throw EExceptionWinhttp(CodesWinHttp::ErreurInterne, QStringLiteral("curl_easy_setopt"));
}

// The session is told to drop the request while its members still exist; FEtat and its handle are
// destroyed after this body.
TRequeteHttp::~TRequeteHttp() { FClient.Session().Retirer(this); }

// Checks the files before giving their names to libcurl, so that an unreadable file and a missing
// certificate or key fail here with separate codes, not during the connection.
void TRequeteHttp::AjouterCertificatClient(const QString& cheminCertificat, const QString& cheminCle,
                                           const QString& motDePasseCle) {
  QFile certificat(cheminCertificat);
  if (!certificat.open(QIODevice::ReadOnly))
    throw EExceptionWinhttp(CodesWinHttp::CleCertificatInaccessible, certificat.errorString());
  // Reads at most 1 MiB; a marker further on would not be found.
  const QByteArray pem = certificat.read(1 << 20);
  if (!pem.contains("-----BEGIN CERTIFICATE-----"))
    throw EExceptionWinhttp(CodesWinHttp::CertificatSansCle, QStringLiteral("no certificate in the PEM file"));
  // An empty key path means that the certificate file holds the key too.
  const QString fichierCle = cheminCle.isEmpty() ? cheminCertificat : cheminCle;
  QFile cle(fichierCle);
  if (!cle.open(QIODevice::ReadOnly))
    throw EExceptionWinhttp(CodesWinHttp::CleCertificatInaccessible, cle.errorString());
  // The shortened marker matches both "BEGIN PRIVATE KEY-----" and "BEGIN RSA PRIVATE KEY-----".
  if (!cle.read(1 << 20).contains("PRIVATE KEY-----")) throw EExceptionWinhttp(CodesWinHttp::CertificatSansCle);
  CURL* c = FEtat->Poignee;
  bool ok = curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, "PEM") == CURLE_OK;
  ok &= curl_easy_setopt(c, CURLOPT_SSLCERT, QFile::encodeName(cheminCertificat).constData()) == CURLE_OK;
  ok &= curl_easy_setopt(c, CURLOPT_SSLKEYTYPE, "PEM") == CURLE_OK;
  ok &= curl_easy_setopt(c, CURLOPT_SSLKEY, QFile::encodeName(fichierCle).constData()) == CURLE_OK;
  if (!motDePasseCle.isEmpty())
    ok &= curl_easy_setopt(c, CURLOPT_KEYPASSWD, motDePasseCle.toUtf8().constData()) == CURLE_OK;
  if (!ok) throw EExceptionWinhttp(CodesWinHttp::ErreurInterne, QStringLiteral("curl_easy_setopt"));
}

void TRequeteHttp::DefinirHttp10() {
  if (curl_easy_setopt(FEtat->Poignee, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0)) != CURLE_OK)
    throw EExceptionWinhttp(CodesWinHttp::ErreurInterne, QStringLiteral("curl_easy_setopt"));
}

// Resets what the previous run left and sets the options that depend on the body, the headers and
// the limits. Throws before any transfer starts when a header line is invalid.
void TRequeteHttp::Preparer(const QByteArray& corps, const QString& entetes) {
  CURL* c = FEtat->Poignee;
  curl_slist_free_all(FEtat->Entetes);
  FEtat->Entetes = nullptr;
  bool typeDonne = false, acceptDonne = false;
  for (QByteArray ligne : entetes.toLatin1().split('\n')) {
    // Lines may end with CRLF or LF alone; blank ones are skipped.
    if (ligne.endsWith('\r')) ligne.chop(1);
    if (ligne.trimmed().isEmpty()) continue;
    if (!LigneEnteteValide(ligne)) throw EExceptionWinhttp(CodesWinHttp::EnteteInvalide);
    // Credentials would travel in clear text over plain http, so the request is refused before
    // anything is sent.
    if (NomEntete(ligne, "Authorization") && !FHttps)
      throw EExceptionWinhttp::AvecTexte(CodesWinHttp::EchecSecurite, ChargerChaine(ClientHttp_RS_IdentifiantsEnClair));
    typeDonne |= NomEntete(ligne, "Content-Type");
    acceptDonne |= NomEntete(ligne, "Accept");
    FEtat->Entetes = curl_slist_append(FEtat->Entetes, ligne.constData());
  }
  // Only the headers given: none that libcurl would add on its own.
  if (!typeDonne) FEtat->Entetes = curl_slist_append(FEtat->Entetes, "Content-Type:");
  if (!acceptDonne) FEtat->Entetes = curl_slist_append(FEtat->Entetes, "Accept:");
  // Without an Expect header, libcurl does not pause for a "100 Continue" before sending a larger
  // body.
  FEtat->Entetes = curl_slist_append(FEtat->Entetes, "Expect:");

  FEtat->Corps = corps;
  bool ok = curl_easy_setopt(c, CURLOPT_HTTPHEADER, FEtat->Entetes) == CURLE_OK;
  if (FVerbe == "HEAD") {
  } else if (!corps.isEmpty() || FVerbe == "POST") {
    // The size is given explicitly, so a body containing zero bytes is sent whole; a POST without
    // a body sends 0 bytes.
    ok &= curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(FEtat->Corps.size())) == CURLE_OK;
    ok &= curl_easy_setopt(c, CURLOPT_POSTFIELDS, FEtat->Corps.constData()) == CURLE_OK;
  } else {
    ok &= curl_easy_setopt(c, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    if (FVerbe != "GET") ok &= curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, FVerbe.constData()) == CURLE_OK;
  }
  if (FTailleMaximale > 0)
    ok &= curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(FTailleMaximale)) == CURLE_OK;
  // 0 means no limit on the total time for libcurl, and a negative delay is treated as 0.
  ok &= curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(std::max<qint64>(FDelaiTotalMs, 0))) == CURLE_OK;
  if (!ok) throw EExceptionWinhttp(CodesWinHttp::ErreurInterne, QStringLiteral("curl_easy_setopt"));

  FReponse.clear();
  FEtat->LignesEntete.clear();
  FEtat->TropGrand = false;
  // Otherwise Detail could report the message of an earlier run.
  FEtat->Erreur[0] = 0;
  TVerrouMutex verrou(FSectionCritique);
  FTraitee = false;
  FErreur = false;
  FCodeErreur = 0;
  FDetailErreur.clear();
}

// The wait object given to the client decides the mode, the same test that chose its session.
void TRequeteHttp::Executer(const QByteArray& corps, const QString& entetes) {
  Preparer(corps, entetes);
  if (FAttente) ExecuterAsynchrone();
  else ExecuterSynchrone();
}

namespace {
QString Detail(CURLcode code, const char* tampon) {
  return tampon && *tampon ? QString::fromUtf8(tampon) : QString::fromUtf8(curl_easy_strerror(code));
}
}  // namespace

void TRequeteHttp::ExecuterSynchrone() {
  // Blocks until the transfer ends. An HTTP status such as 404 still gives CURLE_OK, so the caller
  // has to read the status through GetEnteteReponse.
  const CURLcode resultat = curl_easy_perform(FEtat->Poignee);
  if (resultat == CURLE_OK) return;
  const uint32_t code = FEtat->TropGrand ? CodesWinHttp::ReponseTropGrande : CodeWinHttp(resultat);
  throw EExceptionWinhttp(code, Detail(resultat, FEtat->Erreur));
}

// Starts the transfer in the session, then sleeps on the wait object until TerminerAsynchrone has
// set one of the two flags.
void TRequeteHttp::ExecuterAsynchrone() {
  TSessionHttp& session = FClient.Session();
  struct TRetrait {
    TSessionHttp& Session;
    TRequeteHttp* Requete;
    // Runs on return and on exception alike, so the session has been told to drop the request
    // before the caller gets control back.
    ~TRetrait() { Session.Retirer(Requete); }
  } retrait{session, this};
  session.Demarrer(static_cast<TTransfertHttp*>(this), FEtat->Poignee);
  for (;;) {
    bool traitee, erreur;
    uint32_t code;
    QString detail;
    {
      // Copies the outcome under the mutex and releases it before waiting; holding it during
      // Attendre would block TerminerAsynchrone.
      TVerrouMutex verrou(FSectionCritique);
      traitee = FTraitee;
      erreur = FErreur;
      code = FCodeErreur;
      detail = FDetailErreur;
    }
    if (traitee) return;
    if (erreur) throw EExceptionWinhttp(code, detail);
    // The loop reads the flags again after each wake-up, so one without a result just waits again.
    FAttente->Attendre();
  }
}

void TRequeteHttp::TerminerAsynchrone(int resultat) {
  const auto code = CURLcode(resultat);
  // Under the mutex, so that the waiting side cannot free the request (and
  // its wait object) before this call is over.
  TVerrouMutex verrou(FSectionCritique);
  if (code == CURLE_OK) {
    FTraitee = true;
  } else {
    FErreur = true;
    FCodeErreur = FEtat->TropGrand ? CodesWinHttp::ReponseTropGrande : CodeWinHttp(code);
    FDetailErreur = Detail(code, FEtat->Erreur);
  }
  // Comes after the flags are set, so the woken side finds the outcome when it gets the mutex.
  FAttente->Reveiller();
}

QString TRequeteHttp::GetEnteteReponse(int niveau) const {
  const QList<QByteArray>& lignes = FEtat->LignesEntete;
  QByteArray valeur;
  bool trouve = false;
  // Finds the first field of that name, starting at index 1 to skip the status line.
  auto champ = [&](const char* nom) {
    for (qsizetype i = 1; i < lignes.size(); ++i) {
      if (NomEntete(lignes[i], nom)) {
        valeur = lignes[i].mid(lignes[i].indexOf(':') + 1).trimmed();
        trouve = true;
        return;
      }
    }
  };
  // "HTTP/1.1 404 Not Found" splits into four parts, the version first and the code second.
  const QList<QByteArray> statut = lignes.isEmpty() ? QList<QByteArray>() : lignes[0].split(' ');
  switch (niveau) {
    case NiveauxEnteteHttp::TypeContenu: champ("Content-Type"); break;
    case NiveauxEnteteHttp::LongueurContenu: champ("Content-Length"); break;
    case NiveauxEnteteHttp::Version:
      // The assignment inside the condition is intended: it records whether the part exists before
      // reading it.
      if ((trouve = !statut.isEmpty())) valeur = statut[0];
      break;
    case NiveauxEnteteHttp::CodeStatut:
      if ((trouve = statut.size() > 1)) valeur = statut[1];
      break;
    case NiveauxEnteteHttp::TexteStatut:
      // Cut from the whole line because the text may contain spaces: 8 + 3 + 2 skips "HTTP/1.1 404
      // " and leaves "Not Found".
      if ((trouve = statut.size() > 1)) valeur = lignes[0].mid(statut[0].size() + statut[1].size() + 2);
      break;
    case NiveauxEnteteHttp::EntetesBruts:
      if ((trouve = !lignes.isEmpty())) valeur = lignes.join("\r\n") + "\r\n\r\n";
      break;
    default: break;
  }
  // WinHTTP's buffer of 500 characters: a longer value is not read.
  if (!trouve || valeur.size() >= 500) return QString();
  return QString::fromLatin1(valeur);
}
