#pragma once
// One SMTP conversation with the server of a TypeParametresSmtp record:
// connection and greeting, EHLO (or HELO when the greeting has no "ESMTP"),
// TLS at once (TLSImplicite) or through STARTTLS when offered (unless
// IgnorerStartTls), AUTH LOGIN, any number of mails, QUIT.
//
//   client.DebutSessionSmtp();
//   client.Envoyer(adresses, texte);   // once per mail; the next starts with RSET
//   client.FinSessionSmtp();           // never raises
//
// Without a wait object the calls block in the socket, each read bounded by
// TimeOut; with one, every read that finds nothing runs one wait step
// (one pass of the event loop) so that Interrompre() can stop the send.
// A reply is complete at its last line ("NNN " or "NNN" then CR LF).
// Authentication never goes over a clear channel unless the settings chose
// "Communication non chiffrée" (IgnorerStartTls). The trace never holds the
// account name or the password. All failures are exceptions (Exception,
// EAbort on interruption). Not re-entrant; the calling thread only.

#include <QStringList>
#include <atomic>
#include <memory>

#include "foundation/application/AttenteRetourAsynchrone.h"
#include "messaging/parametres/ParametresInternet.h"

class TCustomTraceur;
class TSessionTLSClient;
class TSocketClient;
class QTimer;

class TClientSmtp {
 public:
  TClientSmtp(const TypeParametresSmtp& parametres, TCustomTraceur* traceur, IPtr<IAttenteRetourAsynchrone> attente);
  ~TClientSmtp();
  TClientSmtp(const TClientSmtp&) = delete;
  TClientSmtp& operator=(const TClientSmtp&) = delete;

  void DebutSessionSmtp();
  // One mail (its complete text, ending with CR LF) to bare addresses.
  void Envoyer(const QStringList& destinataires, const QString& donnees);
  void FinSessionSmtp();
  // Asks the running operation to stop (any thread through the wait object).
  void Interrompre();
  // Connection, greeting, EHLO, TLS, authentication, MAIL FROM, QUIT.
  void Tester();

  // The steps, each with the server's reply.
  QString Connecter();
  QString DebutTLS();
  QString FinTLS();
  QString EnvoyerEhlo();
  QString EnvoyerStartTls();
  QString EnvoyerAuthLogin();
  QString EnvoyerIdentifiantBase64();
  QString EnvoyerMotDePasseBase64();
  QString EnvoyerMailFrom();
  QString EnvoyerRcptTo(const QString& destinataire);
  QString EnvoyerData();
  QString EnvoyerDonnees(const QString& donnees);
  QString EnvoyerRSet();
  QString EnvoyerQuit();
  void Deconnecter();

  bool ESmtp() const { return FESmtp; }
  const TSessionTLSClient& SessionTLS() const { return *FSessionTLS; }

  // The maker's internal mail domains ("@domaine", "@domaine."): a sender
  // inside them confirms every outside recipient. Empty by default.
  static void DefinirDomainesInternes(const QStringList& domaines);
  static QStringList DomainesInternes();
  static bool EstAdresseInterne(const QString& adresse);

 private:
  enum class Masque { Aucun, Identifiants };
  QString EnvoyerCommande(const QString& commande, Masque masque = Masque::Aucun);
  // The command's reply, which must begin with `code`.
  QString EnvoyerEtExiger(const QString& commande, const char* code, Masque masque = Masque::Aucun);
  QString RecevoirReponse();
  QString LireReponse();
  QString EchangerTLS();
  void EnvoyerOctets(const QByteArray& octets);
  void AttendreDonnees(uint32_t debut);
  void VerifierInterruption() const;
  void Tracer(const QString& ligne);
  static void Exiger(const QString& reponse, const char* code);
  uint32_t Ticks() const;
  int AttenteRestante(uint32_t debut) const;

  TCustomTraceur* FTraceur;
  TypeParametresSmtp FParametres;
  std::unique_ptr<TSocketClient> FSocket;
  QString FErreursSocket;
  std::unique_ptr<TSessionTLSClient> FSessionTLS;
  bool FESmtp = false;
  bool FReinitialisationNecessaire = false;
  std::atomic<bool> FInterrompu = false;  // set by Interrompre (any thread)
  IPtr<IAttenteRetourAsynchrone> FAttente;
  std::unique_ptr<QTimer> FReveilDelai;
};
