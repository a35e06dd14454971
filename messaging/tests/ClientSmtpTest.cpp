// The SMTP client against a scripted peer on loopback: each wait step of the
// client lets the peer send its next piece, so that replies split over reads,
// silences (with the test's clock) and interruptions happen where the table
// says.

#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <thread>

#include "foundation/application/MessageSimple.h"
#include "foundation/dates/Horloge.h"
#include "foundation/journal/Traceur.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "messaging/smtp/ClientSmtp.h"
#include "platform/reseau/SocketClient.h"

namespace {

// The server side: listens on 127.0.0.1, accepts the client on its first step.
class TPairSmtpScripte {
 public:
  // The port stays zero in the cleared address, so the system picks a free one and getsockname
  // reads it back. Listening starts here, which lets a client connect before anyone calls
  // Accepter: the connection waits in the queue.
  TPairSmtpScripte() {
    FEcoute = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(FEcoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    EXPECT_EQ(::listen(FEcoute, 4), 0);
    socklen_t taille = sizeof adresse;
    ::getsockname(FEcoute, reinterpret_cast<sockaddr*>(&adresse), &taille);
    FPort = ntohs(adresse.sin_port);
  }
  ~TPairSmtpScripte() {
    if (FClient >= 0)
      ::close(FClient);
    ::close(FEcoute);
  }
  uint16_t Port() const { return FPort; }

  // Does nothing once a client is held, so each wait step can call it. Otherwise it blocks until a
  // client has connected.
  void Accepter() {
    if (FClient < 0)
      FClient = ::accept(FEcoute, nullptr, nullptr);
  }
  void Envoyer(const QByteArray& octets) {
    Accepter();
    // MSG_NOSIGNAL turns a connection closed by the client into a failed assertion instead of a
    // SIGPIPE that would kill the test program.
    ASSERT_EQ(::send(FClient, octets.constData(), size_t(octets.size()), MSG_NOSIGNAL), octets.size());
    // Until the client's side has them (acknowledged), so that its next read sees them.
    int nonAcquittes = 1;
    // SIOCOUTQ gives the number of bytes sent but not yet acknowledged. The loop ends at zero, on
    // an ioctl error, or after ten million turns, so a lost peer cannot hang the test.
    for (long tour = 0; tour < 10000000 && nonAcquittes > 0; ++tour) {
      if (::ioctl(FClient, SIOCOUTQ, &nonAcquittes) != 0)
        break;
      if (nonAcquittes > 0)
        std::this_thread::yield();
    }
  }
  // Blocks until the client has sent a whole line.
  void AttendreLigne() {
    char tampon[4096];
    // The test is on the end of everything received so far, so a line split over several reads is
    // still recognised. An error or a closed connection also ends the wait.
    while (!FRecu.endsWith("\r\n")) {
      const ssize_t n = ::recv(FClient, tampon, sizeof tampon, 0);
      if (n <= 0)
        return;
      FRecu.append(tampon, n);
    }
  }
  void FermerClient() {
    ::close(FClient);
    // Marks the socket as gone, so the destructor does not close it twice and Recu no longer reads
    // from it.
    FClient = -1;
  }
  // What the client has sent so far.
  QByteArray Recu() {
    // Drains what is already there without blocking, then returns the whole history: bytes taken
    // earlier by AttendreLigne or by a previous call stay in FRecu. After FermerClient it still
    // returns what was received before.
    if (FClient >= 0) {
      char tampon[65536];
      pollfd p{FClient, POLLIN, 0};
      while (::poll(&p, 1, 0) > 0) {
        const ssize_t n = ::recv(FClient, tampon, sizeof tampon, 0);
        // A closed connection stays readable for poll, so without this exit the loop would never
        // end.
        if (n <= 0)
          break;
        FRecu.append(tampon, n);
      }
    }
    return FRecu;
  }

 private:
  int FEcoute = -1;
  int FClient = -1;
  uint16_t FPort = 0;
  QByteArray FRecu;
};

// One step of the script, run at one wait of the client.
struct TEtape {
  QByteArray Envoi;          // sent to the client
  int64_t AvanceMs = 0;      // the clock moves by that much
  bool Interrompre = false;  // the client is asked to stop
};

TEtape Envoi(const char* texte) { return TEtape{QByteArray(texte), 0, false}; }
TEtape Silence(int64_t ms) { return TEtape{{}, ms, false}; }
TEtape Interruption() { return TEtape{{}, 0, true}; }

// The client's wait object: each wait runs the next step; past the script,
// an hour passes.
class TAttenteScriptee : public TImplemente<TObjetInterfacable, IAttenteRetourAsynchrone> {
 public:
  TAttenteScriptee(TPairSmtpScripte& pair, THorlogeManuelle& horloge, std::vector<TEtape> etapes)
      : TImplemente(true), FPair(pair), FHorloge(horloge), FEtapes(std::move(etapes)) {}
  // Runs on the client's own thread, which is what makes the scripts deterministic: the peer acts
  // only while the client waits, and the client looks at its socket again only after the step is
  // complete.
  void Attendre() override {
    // Interrompre only sets the flag; the exception comes from the next wait. The table expects a
    // different text for an interruption, so this message must not be the one that reaches the
    // caller.
    if (FInterrompu)
      throw EAbort(QStringLiteral("Le traitement a été interrompu."));
    FPair.Accepter();
    if (FSuivante >= FEtapes.size()) {
      // One hour is far beyond the 10000 ms limit of the usual settings, so a client that expects
      // more replies than the script holds fails with a timeout instead of waiting for ever.
      FHorloge.Avancer(3600000);
      return;
    }
    // The index moves on before the step runs, so a step is played once even if sending it fails.
    const TEtape& etape = FEtapes[FSuivante++];
    if (!etape.Envoi.isEmpty())
      FPair.Envoyer(etape.Envoi);
    FHorloge.Avancer(etape.AvanceMs);
    // Calls back into the client while it is still inside its wait, as an interruption during a
    // wait would. Tests that leave the callback unset simply ignore such a step.
    if (etape.Interrompre && SurInterruption)
      SurInterruption();
  }
  void Reveiller() override {}
  void Interrompre() override { FInterrompu = true; }
  // Filled in after construction, because the client it must interrupt is itself built with this
  // wait object.
  std::function<void()> SurInterruption;

 private:
  TPairSmtpScripte& FPair;
  THorlogeManuelle& FHorloge;
  std::vector<TEtape> FEtapes;
  size_t FSuivante = 0;
  bool FInterrompu = false;
};

// Answers the confirmation boxes in turn.
class TReponsesEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  explicit TReponsesEssai(std::vector<int> reponses) : TImplemente(true), FReponses(std::move(reponses)) {}
  // The answer is chosen by the number of questions asked so far, starting again at the first when
  // they run out: with the single answer Annuler, the first question takes index 0 % 1 and the
  // second 1 % 1, so both are cancelled. With no answers at all, everything is cancelled.
  int AfficherMessage(bool, const QString& message, const QString&, int8_t, uint8_t, QWidget*, bool, bool) override {
    Messages.append(message);
    return FReponses.empty() ? ResultatModal::Annuler : FReponses[size_t(Messages.size() - 1) % FReponses.size()];
  }
  void AfficherMessageAvecDelai(const QString&, const QString&, int, int8_t, uint8_t, bool) override {}
  bool GetOption() override { return false; }
  QStringList Messages;

 private:
  std::vector<int> FReponses;
};

// One row of the table: the settings are adjusted, the action is run against the script, then the
// bytes sent, the error and the trace are compared. An empty Reglages leaves the usual settings as
// they are.
struct TCasSmtp {
  const char* Nom;
  std::function<void(TypeParametresSmtp&)> Reglages;
  std::vector<TEtape> Script;
  std::function<void(TClientSmtp&)> Action;
  const char* Commandes;  // what the client sent; "{hote}" is the local host name
  const char* Erreur;     // the failure's message, empty for none
  const char* DansTrace = "";
};

void Session(TClientSmtp& c) { c.DebutSessionSmtp(); }
// The last body line begins with a dot, so the rows that use this action expect "..ligne" on the
// wire, followed by the lone dot that ends the mail.
void UnCourrier(TClientSmtp& c) {
  c.DebutSessionSmtp();
  c.Envoyer({QStringLiteral("a@x")}, QStringLiteral("Subject: s\r\n\r\ncorps\r\n.ligne\r\n"));
}
// The first mail must fail and the second must go through on the same connection. The refusal of
// a@x ends the first mail before b@x is proposed to the server, yet the message names both, since
// neither received it.
void DeuxCourriers(TClientSmtp& c) {
  c.DebutSessionSmtp();
  try {
    c.Envoyer({QStringLiteral("a@x"), QStringLiteral("b@x")}, QStringLiteral("x\r\n"));
    // Not a fatal assertion, so the second mail is still tried and the conversation can be
    // compared.
    ADD_FAILURE() << "the first mail went";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().toStdString(),
              "Le courrier électronique n'a pas pu être délivré à :\r\n\ta@x\r\n\tb@x\r\n"
              "Echec de l'échange SMTP. Message du serveur : 550 inconnu\r\n");
  }
  c.Envoyer({QStringLiteral("c@x")}, QStringLiteral("y\r\n"));
}

// The word ESMTP in the greeting is what makes the client open with EHLO; the row without it
// expects HELO.
const char* const AccueilEsmtp = "220 srv ESMTP pret\r\n";

// A script normally reads as the greeting followed by one reply per command, but a reply may be
// cut anywhere: "250-SIZE 10" and "00" must be joined into "250-SIZE 1000", and a reply ending in
// a carriage return is complete only with its line feed. Two silences of 6000 ms make 12000 ms,
// past the limit of 10000, although neither would exceed it alone. With TimeOut at zero, a silence
// of a whole day is accepted.
const TCasSmtp CasSmtp[] = {
    {"EsmtpGivesEhlo", {}, {Envoi(AccueilEsmtp), Envoi("250 ok\r\n")}, Session, "EHLO {hote}\r\n", ""},
    {"NoEsmtpGivesHelo", {}, {Envoi("220 srv pret\r\n"), Envoi("250 ok\r\n")}, Session, "HELO {hote}\r\n", ""},
    {"ProxyGreetingThenTheServers",
     {},
     {Envoi("220 PROXY relais\r\n"), Envoi(AccueilEsmtp), Envoi("250 ok\r\n")},
     Session,
     "EHLO {hote}\r\n",
     ""},
    {"ProxyGreetingThenARefusal",
     {},
     {Envoi("220 proxy relais\r\n"), Envoi("554 non\r\n")},
     Session,
     "",
     "Echec de l'échange SMTP. Message du serveur : 554 non\r\n"},
    {"BadGreeting", {}, {Envoi("421 occupe\r\n")}, Session, "", "Echec de l'échange SMTP. Message du serveur : 421 occupe\r\n"},
    {"MultiLineEhloOverSeveralReads",
     {},
     {Envoi(AccueilEsmtp), Envoi("250-srv\r\n250-SIZE 10"), Envoi("00\r\n250-8BITMIME\r\n"), Envoi("250 HELP\r\n")},
     Session,
     "EHLO {hote}\r\n",
     "",
     "<< 250-srv\r\n250-SIZE 1000\r\n250-8BITMIME\r\n250 HELP\r\n"},
    {"FinalLineFeedInALaterRead",
     {},
     {Envoi("220 srv ESMTP\r"), Envoi("\n"), Envoi("250 ok\r"), Envoi("\n")},
     Session,
     "EHLO {hote}\r\n",
     ""},
    {"SilenceRunsOutTheTime",
     {},
     {Envoi(AccueilEsmtp), Silence(6000), Silence(6000)},
     Session,
     "EHLO {hote}\r\n",
     "Délai d'attente dépassé, le serveur SMTP n'a pas répondu."},
    {"NoTimeLimitWithTimeOutZero",
     [](TypeParametresSmtp& p) { p.TimeOut = 0; },
     {Envoi(AccueilEsmtp), Silence(86400000), Envoi("250 ok\r\n")},
     Session,
     "EHLO {hote}\r\n",
     ""},
    {"IgnorerStartTlsSendsNoStartTls",
     [](TypeParametresSmtp& p) { p.IgnorerStartTls = true; },
     {Envoi(AccueilEsmtp), Envoi("250-srv\r\n250 STARTTLS\r\n")},
     Session,
     "EHLO {hote}\r\n",
     ""},
    {"NoStartTlsOfferedStaysInClear",
     {},
     {Envoi(AccueilEsmtp), Envoi("250 srv\r\n"), Envoi("250 ok\r\n"), Envoi("250 ok\r\n"), Envoi("354 go\r\n"),
      Envoi("250 pris\r\n")},
     UnCourrier,
     "EHLO {hote}\r\nMAIL FROM: <jd@ecole.fr>\r\nRCPT TO: <a@x>\r\nDATA\r\n"
     "Subject: s\r\n\r\ncorps\r\n..ligne\r\n.\r\n",
     ""},
    {"AuthenticationRefusedInClear",
     [](TypeParametresSmtp& p) {
       // IgnorerStartTls stays off and the server's reply does not offer STARTTLS, so the client
       // must stop after EHLO: the expected commands contain no AUTH line, even though the server
       // offers AUTH LOGIN.
       p.AvecAuthentification = true;
       p.Identifiant = QStringLiteral("compte");
       p.MotDePasse = QStringLiteral("secret");
     },
     {Envoi(AccueilEsmtp), Envoi("250-srv\r\n250 AUTH LOGIN\r\n")},
     Session,
     "EHLO {hote}\r\n",
     "Le serveur SMTP ne propose pas de communication chiffrée : l'identifiant et le mot de passe ne sont pas "
     "envoyés en clair (choisir « Communication non chiffrée » pour l'accepter)."},
    {"CredentialsMaskedInTheTrace",
     [](TypeParametresSmtp& p) {
       p.AvecAuthentification = true;
       // This setting is what allows credentials on an unencrypted connection; without it the
       // exchange would end as in the previous row. The commands then show the encoded values on
       // the wire, while the trace must show only asterisks.
       p.IgnorerStartTls = true;
       p.Identifiant = QStringLiteral("compte");
       p.MotDePasse = QStringLiteral("secret");
     },
     {Envoi(AccueilEsmtp), Envoi("250 AUTH LOGIN\r\n"), Envoi("334 VXNlcm5hbWU6\r\n"), Envoi("334 UGFzc3dvcmQ6\r\n"),
      Envoi("235 ok\r\n")},
     Session,
     "EHLO {hote}\r\nAUTH LOGIN\r\nY29tcHRl\r\nc2VjcmV0\r\n",
     "",
     ">> ********"},
    {"SecondMailAfterAFailedOneBeginsWithRset",
     {},
     {Envoi(AccueilEsmtp), Envoi("250 srv\r\n"), Envoi("250 ok\r\n"), Envoi("550 inconnu\r\n"), Envoi("250 vide\r\n"),
      Envoi("250 ok\r\n"), Envoi("250 ok\r\n"), Envoi("354 go\r\n"), Envoi("250 pris\r\n")},
     DeuxCourriers,
     "EHLO {hote}\r\nMAIL FROM: <jd@ecole.fr>\r\nRCPT TO: <a@x>\r\nRSET\r\nMAIL FROM: <jd@ecole.fr>\r\n"
     "RCPT TO: <c@x>\r\nDATA\r\ny\r\n.\r\n",
     ""},
    {"FirstOfSeveralSenderAddresses",
     [](TypeParametresSmtp& p) { p.AdresseExpediteur = QStringLiteral("jd@ecole.fr;autre@ecole.fr"); },
     {Envoi(AccueilEsmtp), Envoi("250 srv\r\n"), Envoi("250 ok\r\n"), Envoi("250 ok\r\n"), Envoi("354 go\r\n"),
      Envoi("250 pris\r\n")},
     UnCourrier,
     "EHLO {hote}\r\nMAIL FROM: <jd@ecole.fr>\r\nRCPT TO: <a@x>\r\nDATA\r\n"
     "Subject: s\r\n\r\ncorps\r\n..ligne\r\n.\r\n",
     ""},
    {"InterruptedDuringAWait",
     {},
     {Envoi(AccueilEsmtp), Interruption()},
     Session,
     "EHLO {hote}\r\n",
     "L'envoi d'un courrier électronique a été interrompu."},
};

class ClientSmtpScripte : public testing::TestWithParam<TCasSmtp> {
 protected:
  // The clock is global and must be replaced before a client starts measuring time. With it,
  // timeouts of seconds or days pass at once and only when a script step says so.
  void SetUp() override { DefinirHorloge(&Horloge); }
  void TearDown() override {
    // Clears everything a test may have left in global state: the clock, which belongs to this
    // fixture and is about to be destroyed, the list of internal domains and the message box
    // service registered by Repondre.
    DefinirHorloge(nullptr);
    TClientSmtp::DefinirDomainesInternes({});
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }
  TypeParametresSmtp Parametres() const {
    TypeParametresSmtp p;
    p.Confirmes = true;
    p.NomServeur = QStringLiteral("127.0.0.1");
    p.PortIpServeur = Pair.Port();
    p.NomExpediteur = QStringLiteral("Jean Dupont");
    p.AdresseExpediteur = QStringLiteral("jd@ecole.fr");
    // In milliseconds of the manual clock. The silences in the table are chosen around this value.
    p.TimeOut = 10000;
    return p;
  }
  // The client announces the machine's own name in EHLO or HELO, so the expected text can only be
  // completed at run time.
  static std::string Attendues(const char* commandes) {
    return QString::fromUtf8(commandes).replace(QStringLiteral("{hote}"), TSocketClient::NomHoteLocal()).toStdString();
  }

  THorlogeManuelle Horloge;
  TPairSmtpScripte Pair;
  TCustomTraceur Traceur;
};

TEST_P(ClientSmtpScripte, Conversation) {
  const TCasSmtp& cas = GetParam();
  TypeParametresSmtp p = Parametres();
  if (cas.Reglages)
    cas.Reglages(p);
  QStringList trace;
  Traceur.SetOnTraceChangeEvent([&](TCustomTraceur*, const QString& ligne) { trace.append(ligne); });
  // Kept in a typed pointer as well as given to the client, because SurInterruption is not part of
  // the interface the client sees.
  IPtr<TAttenteScriptee> attente(Creer<TAttenteScriptee>(Pair, Horloge, cas.Script));
  TClientSmtp client(p, &Traceur, IPtr<IAttenteRetourAsynchrone>(attente.get()));
  // The client is captured by reference, which holds because the callback is called only from a
  // wait the client itself has started.
  attente->SurInterruption = [&client] { client.Interrompre(); };
  QString erreur;
  try {
    cas.Action(client);
  } catch (const EAbort& e) {
    // Interruptions and ordinary failures end in the same variable, which stays empty when the
    // action succeeds. A row can therefore check either kind, or success, with one comparison.
    erreur = e.Message();
  } catch (const Exception& e) {
    erreur = e.Message();
  }
  EXPECT_EQ(erreur.toStdString(), cas.Erreur);
  // The greeting may come before the client looks, so one wait may be left over.
  const QByteArray recu = Pair.Recu();
  // The whole conversation is compared, so a command too many fails the row just as a missing one
  // does.
  EXPECT_EQ(recu.toStdString(), Attendues(cas.Commandes));
  const QString tout = trace.join(QLatin1Char('\n'));
  EXPECT_TRUE(tout.contains(QString::fromUtf8(cas.DansTrace))) << tout.toStdString();
  // Checked for each row, not only the one about masking: neither the password nor the encoded
  // credentials may appear in a trace.
  EXPECT_FALSE(tout.contains(QStringLiteral("secret")));
  EXPECT_FALSE(tout.contains(QStringLiteral("c2VjcmV0")));
  EXPECT_FALSE(tout.contains(QStringLiteral("Y29tcHRl")));
}

INSTANTIATE_TEST_SUITE_P(Table, ClientSmtpScripte, testing::ValuesIn(CasSmtp),
                         [](const testing::TestParamInfo<TCasSmtp>& cas) { return std::string(cas.param.Nom); });

class ClientSmtpDomaines : public ClientSmtpScripte {
 protected:
  // Installs a message box handler that gives these answers in place of a user. It must be called
  // before the mail is sent. The returned pointer is not owned by the caller: FReponses keeps the
  // object alive for the length of the test. TearDown removes the service.
  TReponsesEssai* Repondre(std::vector<int> reponses) {
    IPtr<IPileGestionMessageSimple> pile(Creer<TPileGestionMessageSimple>());
    AjouterService<IPileGestionMessageSimple>(pile.get());
    IPtr<TReponsesEssai> reponsesEssai(Creer<TReponsesEssai>(std::move(reponses)));
    pile->Empiler(reponsesEssai.get());
    FReponses = reponsesEssai;
    return reponsesEssai.get();
  }
  IPtr<TReponsesEssai> FReponses;
};

TEST_F(ClientSmtpDomaines, InternalSenderConfirmsEachOutsideRecipient) {
  TClientSmtp::DefinirDomainesInternes({QStringLiteral("@brenmoor.")});
  TypeParametresSmtp p = Parametres();
  p.AdresseExpediteur = QStringLiteral("moi@brenmoor.fr");
  TReponsesEssai* reponses = Repondre({ResultatModal::Ok, ResultatModal::Annuler, ResultatModal::Ok});
  IPtr<TAttenteScriptee> attente(Creer<TAttenteScriptee>(
      Pair, Horloge,
      std::vector<TEtape>{Envoi(AccueilEsmtp), Envoi("250 srv\r\n"), Envoi("250 ok\r\n"), Envoi("250 ok\r\n"),
                          Envoi("250 ok\r\n"), Envoi("250 ok\r\n"), Envoi("354 go\r\n"), Envoi("250 pris\r\n")}));
  TClientSmtp client(p, nullptr, IPtr<IAttenteRetourAsynchrone>(attente.get()));
  client.DebutSessionSmtp();
  client.Envoyer({"a@ext.fr", "collegue@brenmoor.com", "b@ext.fr", "c@ext.fr"}, QStringLiteral("x\r\n"));
  EXPECT_EQ(Pair.Recu().toStdString(), Attendues("EHLO {hote}\r\nMAIL FROM: <moi@brenmoor.fr>\r\nRCPT TO: <a@ext.fr>\r\n"
                                                 "RCPT TO: <collegue@brenmoor.com>\r\nRCPT TO: <c@ext.fr>\r\n"
                                                 "DATA\r\nx\r\n.\r\n"));
  ASSERT_EQ(reponses->Messages.size(), 3);
  EXPECT_EQ(reponses->Messages[1].toStdString(),
            "Veuillez confirmer ou annuler l'envoi d'un courrier électronique à b@ext.fr (hors du domaine Brenmoor)");
}

// The one answer serves for both recipients. The script stops after the EHLO reply, so the failure
// must come without needing a reply to MAIL FROM; otherwise the client would time out and give
// another message.
TEST_F(ClientSmtpDomaines, EveryRecipientCancelled) {
  TClientSmtp::DefinirDomainesInternes({QStringLiteral("@brenmoor.")});
  TypeParametresSmtp p = Parametres();
  p.AdresseExpediteur = QStringLiteral("moi@brenmoor.fr");
  Repondre({ResultatModal::Annuler});
  IPtr<TAttenteScriptee> attente(
      Creer<TAttenteScriptee>(Pair, Horloge, std::vector<TEtape>{Envoi(AccueilEsmtp), Envoi("250 srv\r\n")}));
  TClientSmtp client(p, nullptr, IPtr<IAttenteRetourAsynchrone>(attente.get()));
  client.DebutSessionSmtp();
  try {
    client.Envoyer({"a@ext.fr", "b@ext.fr"}, QStringLiteral("x\r\n"));
    FAIL() << "sent";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().toStdString(), "Impossible d'envoyer un courrier électronique sans destinataire.");
  }
  // Without an internal sender nobody is asked.
  TClientSmtp::DefinirDomainesInternes({});
  // With no internal domains declared, the same sender no longer counts as internal.
  EXPECT_FALSE(TClientSmtp::EstAdresseInterne(QStringLiteral("moi@brenmoor.fr")));
}

// The address carries a complete second RCPT TO command after its line break. Sent as it is, the
// server would read two commands and accept a recipient the caller never listed. The script has a
// reply ready for MAIL FROM, so the test allows that command to go first and requires only that
// the forged part is never sent.
TEST_F(ClientSmtpScripte, RecipientWithLineBreakIsRefusedBeforeSending) {
  IPtr<TAttenteScriptee> attente(Creer<TAttenteScriptee>(
      Pair, Horloge, std::vector<TEtape>{Envoi(AccueilEsmtp), Envoi("250 srv\r\n"), Envoi("250 ok\r\n")}));
  TClientSmtp client(Parametres(), nullptr, IPtr<IAttenteRetourAsynchrone>(attente.get()));
  client.DebutSessionSmtp();
  EXPECT_THROW(client.Envoyer({QStringLiteral("a@x>\r\nRCPT TO: <b@y")}, QStringLiteral("x\r\n")), Exception);
  EXPECT_FALSE(Pair.Recu().contains("b@y"));
}

// The missing server name is detected by the constructor, so no connection is attempted and the
// object never exists.
TEST_F(ClientSmtpScripte, IncompleteSettingsAreRefused) {
  TypeParametresSmtp p = Parametres();
  p.NomServeur.clear();
  try {
    TClientSmtp client(p, nullptr, {});
    FAIL() << "accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().toStdString(), "Les paramètres d'envoi des e-mails sont incomplets.");
  }
}

// The program's own wait object, interrupted from another thread while the
// client waits for a greeting that never comes.
TEST_F(ClientSmtpScripte, InterruptionThroughTheRealWaitObject) {
  // Back to the real clock, since nothing would move the manual one here: the script's wait object
  // is not used.
  DefinirHorloge(nullptr);
  TClientSmtp client(Parametres(), nullptr, CreerAttenteRetourAsynchrone());
  // The interruption may arrive before the session starts or during its wait, and both orders must
  // end in EAbort. The peer never accepts, but the connection still succeeds through the listening
  // queue, so the client does reach its wait for the greeting.
  std::thread interrupteur([&client] { client.Interrompre(); });
  EXPECT_THROW(client.DebutSessionSmtp(), EAbort);
  // The thread uses the client by reference, so it must finish before the client is destroyed.
  // EXPECT_THROW does not leave the function on failure, so this line is reached either way.
  interrupteur.join();
}

// Blocking mode (no wait object): a peer that closes after the client's
// command gives the disconnection message.
TEST_F(ClientSmtpScripte, BlockingClientSeesTheClose) {
  // A blocking client cannot run script steps from its waits, so the peer needs a thread of its
  // own and real time.
  DefinirHorloge(nullptr);
  std::thread pair([this] {
    Pair.Envoyer("220 srv ESMTP\r\n");
    // The command is read before closing. Closing with unread data would make the system reset the
    // connection, and the client would then see a socket error instead of the empty read this test
    // is about.
    Pair.AttendreLigne();
    Pair.FermerClient();
  });
  TClientSmtp client(Parametres(), nullptr, {});
  try {
    client.DebutSessionSmtp();
    // Non-fatal on purpose: returning from here would skip the join, and destroying a thread that
    // is still joinable ends the program.
    ADD_FAILURE() << "no failure";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().toStdString(), "Reçu buffer de taille nulle. Déconnecté ?");
  }
  pair.join();
}

}  // namespace
