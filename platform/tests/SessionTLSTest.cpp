// The TLS client session against an OpenSSL server in the test, bytes moved
// by hand: handshakes (TLS 1.2 and 1.3, resumed), records split and joined,
// the server's close notify, long data, client certificates, bad servers.

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include "platform/tests/ServeurHttpTest.h"
#include "platform/tls/SessionTLS.h"

namespace {

using E = TypeEtatEchangeTLS;
using S = TypeEtatSessionTLS;

// The server side of one connection, on memory BIOs.
class TServeurTLSEssai {
 public:
  // SSL_set_bio hands both memory BIOs to FSsl, so FEntree and FSortie are only borrowed pointers
  // here and the destructor's SSL_free releases all three. SSL_new takes its own reference on the
  // context.
  TServeurTLSEssai(SSL_CTX* ctx) {
    FSsl = SSL_new(ctx);
    FEntree = BIO_new(BIO_s_mem());
    FSortie = BIO_new(BIO_s_mem());
    SSL_set_bio(FSsl, FEntree, FSortie);
    SSL_set_accept_state(FSsl);
  }
  ~TServeurTLSEssai() { SSL_free(FSsl); }

  // Bytes from the client; runs the handshake or reads plain text.
  void Recevoir(const QByteArray& octets) {
    // Bytes that do not complete a record or a flight stay in the memory BIO. SSL_do_handshake
    // then returns without success and the next call carries on from there.
    BIO_write(FEntree, octets.constData(), int(octets.size()));
    // When this call completes the handshake, control falls through to the read loop, so data sent
    // along with the client's last flight is not left behind.
    if (!SSL_is_init_finished(FSsl) && SSL_do_handshake(FSsl) != 1)
      return;
    char tampon[4096];
    int lus = 0;
    // The loop runs even when no plain text is expected: SSL_read is also what makes OpenSSL take
    // in a close notify, which OwnCloseNotifyEndsTheSession checks afterwards.
    while ((lus = SSL_read(FSsl, tampon, int(sizeof tampon))) > 0)
      FRecu.append(tampon, lus);
  }
  void Ecrire(const QByteArray& texte) { ASSERT_EQ(SSL_write(FSsl, texte.constData(), int(texte.size())), texte.size()); }
  // Takes everything the server has queued and leaves the BIO empty. An empty array means the
  // server has nothing to say, which is how Echanger knows when to stop.
  QByteArray Sortie() {
    QByteArray octets(int(BIO_ctrl_pending(FSortie)), '\0');
    if (!octets.isEmpty())
      BIO_read(FSortie, octets.data(), int(octets.size()));
    return octets;
  }
  // Hands over the plain text and empties the buffer, so a check sees only what arrived since the
  // last call.
  QByteArray Recu() { return std::exchange(FRecu, QByteArray()); }
  SSL* Ssl() const { return FSsl; }

 private:
  SSL* FSsl;
  BIO* FEntree;
  BIO* FSortie;
  QByteArray FRecu;
};

// The certificates cost several runs of openssl, so the suite makes them once and shares them. The
// context and the client certificate folder are new for each test.
class SessionTLS : public testing::Test {
 protected:
  static void SetUpTestSuite() { Certificats = new test_http::TCertificats; }
  static void TearDownTestSuite() {
    delete Certificats;
    Certificats = nullptr;
  }
  void SetUp() override {
    // Both settings are static on the client class and so outlive the test that sets them;
    // TearDown must set them again.
    TSessionTLSClient::DefinirFichierAutorites(Certificats->Chemin("ca.pem"));
    TSessionTLSClient::DefinirDossierCertificatsClient(Dossier.path());
  }
  void TearDown() override {
    TSessionTLSClient::DefinirFichierAutorites(QString());
    TSessionTLSClient::DefinirDossierCertificatsClient(QString());
    if (FCtx)
      SSL_CTX_free(FCtx);
  }

  // Builds the context on the first call and returns that same one afterwards, whatever the
  // arguments. A test that needs other options must give them in its first call. Sharing it is
  // also what lets a second connection resume the session of the first.
  SSL_CTX* Contexte(int versionMax = TLS1_3_VERSION, bool demanderCertificat = false) {
    if (FCtx)
      return FCtx;
    FCtx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_set_max_proto_version(FCtx, versionMax);
    SSL_CTX_use_certificate_file(FCtx, QFile::encodeName(Certificats->Chemin("serveur.pem")).constData(),
                                 SSL_FILETYPE_PEM);
    SSL_CTX_use_PrivateKey_file(FCtx, QFile::encodeName(Certificats->Chemin("serveur.key")).constData(),
                                SSL_FILETYPE_PEM);
    // OpenSSL fails the resumption of a session on a server that asks for client certificates if
    // no session id context is set. The length 2 leaves out the final zero byte.
    static const unsigned char contexteSession[] = "kv";
    SSL_CTX_set_session_id_context(FCtx, contexteSession, 2);
    if (demanderCertificat) {
      // The callback accepts whatever certificate the client sends, so the tests look at the
      // client's choice and not at the server's verdict. Without SSL_VERIFY_FAIL_IF_NO_PEER_CERT,
      // a client that sends none still completes the handshake.
      SSL_CTX_set_verify(FCtx, SSL_VERIFY_PEER, [](int, X509_STORE_CTX*) { return 1; });
      // These names travel in the server's certificate request. The client's error message quotes
      // them in ClientCertificateAskedWithoutOneThenAgain. The context takes ownership of the
      // list.
      SSL_CTX_set_client_CA_list(FCtx, SSL_load_client_CA_file(QFile::encodeName(Certificats->Chemin("ca.pem")).constData()));
    }
    return FCtx;
  }

  // Moves the bytes until the client has nothing more to do.
  static void Echanger(TSessionTLSClient& client, TServeurTLSEssai& serveur) {
    // The bound keeps two sides that never settle from hanging the test. Reaching it is not
    // reported here: the caller checks the client's state afterwards.
    for (int tour = 0; tour < 20; ++tour) {
      switch (client.EtatEchange()) {
        case E::eetPreteAEnvoyer:
          serveur.Recevoir(client.DonneesChiffreesAEnvoyer());
          break;
        // The client waits and the server has nothing queued: no further byte can move, so the
        // exchange is over.
        case E::eetAttenteDonnees: {
          const QByteArray octets = serveur.Sortie();
          if (octets.isEmpty())
            return;
          client.TraiterDonneesChiffreesRecues(octets);
          break;
        }
        default:
          return;
      }
    }
  }
  // In TLS 1.3 the client's Finished ends the handshake, and the server's session tickets come
  // after Echanger has returned. They are fed in here, otherwise they would sit in front of the
  // first reply of the test. They carry no plain text, so the client must still be waiting after
  // them.
  static void Negocier(TSessionTLSClient& client, TServeurTLSEssai& serveur, const QString& nom = "127.0.0.1") {
    client.Initialiser(nom);
    Echanger(client, serveur);
    ASSERT_EQ(client.Etat(), S::estInitialisee);
    // Tickets and other records after the handshake.
    const QByteArray apres = serveur.Sortie();
    if (!apres.isEmpty()) {
      client.UnMessageDoitArriver();
      client.TraiterDonneesChiffreesRecues(apres);
      ASSERT_EQ(client.EtatEchange(), E::eetAttenteDonnees);
    }
  }

  static test_http::TCertificats* Certificats;
  // Empty unless a test copies a file into it, so by default the client has no certificate to
  // offer.
  QTemporaryDir Dossier;
  SSL_CTX* FCtx = nullptr;
};

test_http::TCertificats* SessionTLS::Certificats = nullptr;

TEST_F(SessionTLS, HandshakeThenRequestAndReply) {
  TServeurTLSEssai serveur(Contexte());
  TSessionTLSClient client;
  Negocier(client, serveur);
  // The default context allows TLS 1.3, for which the client gives a number instead of a name. The
  // TLS 1.2 test below gets a name.
  EXPECT_TRUE(client.InfoTLS().startsWith(QStringLiteral("Protocole inconnu : $00002000 / "))) << client.InfoTLS().toStdString();
  serveur.Recevoir(client.ChiffrerDonnees("EHLO x\r\n"));
  EXPECT_EQ(serveur.Recu(), "EHLO x\r\n");
  serveur.Ecrire("250 ok\r\n");
  client.UnMessageDoitArriver();
  client.TraiterDonneesChiffreesRecues(serveur.Sortie());
  ASSERT_EQ(client.EtatEchange(), E::eetDonneesRecues);
  EXPECT_EQ(client.DonneesRecuesDechiffrees(), "250 ok\r\n");
  // Taking the decrypted data is what ends the exchange; before that the state was
  // eetDonneesRecues.
  EXPECT_EQ(client.EtatEchange(), E::eetHorsEchange);
}

TEST_F(SessionTLS, RecordSplitOverTwoReads) {
  TServeurTLSEssai serveur(Contexte());
  TSessionTLSClient client;
  Negocier(client, serveur);
  serveur.Ecrire("220 bonjour\r\n");
  const QByteArray record = serveur.Sortie();
  client.UnMessageDoitArriver();
  // Seven bytes are the whole 5-byte record header and two bytes of the body, so the length is
  // known but the record cannot be decrypted yet. The client must keep them and go on waiting.
  client.TraiterDonneesChiffreesRecues(record.left(7));
  EXPECT_EQ(client.EtatEchange(), E::eetAttenteDonnees);
  client.TraiterDonneesChiffreesRecues(record.mid(7));
  ASSERT_EQ(client.EtatEchange(), E::eetDonneesRecues);
  EXPECT_EQ(client.DonneesRecuesDechiffrees(), "220 bonjour\r\n");
}

TEST_F(SessionTLS, TwoRecordsInOneReadComeTogetherInOrder) {
  TServeurTLSEssai serveur(Contexte());
  TSessionTLSClient client;
  Negocier(client, serveur);
  serveur.Ecrire("250-premier\r\n");
  serveur.Ecrire("250 second\r\n");
  client.UnMessageDoitArriver();
  client.TraiterDonneesChiffreesRecues(serveur.Sortie());
  ASSERT_EQ(client.EtatEchange(), E::eetDonneesRecues);
  EXPECT_EQ(client.DonneesRecuesDechiffrees(), "250-premier\r\n250 second\r\n");
}

// In a full TLS 1.2 handshake the server speaks last, so its Finished can share a read with its
// first data. The flights are moved by hand because Echanger would deliver the Finished before the
// greeting is written.
TEST_F(SessionTLS, LastServerFlightWithTheFirstRecord) {
  TServeurTLSEssai serveur(Contexte(TLS1_2_VERSION));
  TSessionTLSClient client;
  client.Initialiser(QStringLiteral("127.0.0.1"));
  serveur.Recevoir(client.DonneesChiffreesAEnvoyer());                 // ClientHello
  client.TraiterDonneesChiffreesRecues(serveur.Sortie());               // ServerHello ... Done
  ASSERT_EQ(client.EtatEchange(), E::eetPreteAEnvoyer);
  serveur.Recevoir(client.DonneesChiffreesAEnvoyer());                 // key exchange, Finished
  ASSERT_EQ(client.EtatEchange(), E::eetAttenteDonnees);
  serveur.Ecrire("220 accueil\r\n");
  client.TraiterDonneesChiffreesRecues(serveur.Sortie());               // Finished and the greeting
  EXPECT_EQ(client.Etat(), S::estInitialisee);
  ASSERT_EQ(client.EtatEchange(), E::eetDonneesRecues);
  EXPECT_EQ(client.DonneesRecuesDechiffrees(), "220 accueil\r\n");
  EXPECT_TRUE(client.InfoTLS().startsWith(QStringLiteral("SP_PROT_TLS1_2_CLIENT / "))) << client.InfoTLS().toStdString();
}

TEST_F(SessionTLS, CloseNotifyWhileWaiting) {
  TServeurTLSEssai serveur(Contexte());
  TSessionTLSClient client;
  Negocier(client, serveur);
  // This first SSL_shutdown only queues the close notify; it does not wait for the client's
  // answer.
  SSL_shutdown(serveur.Ssl());
  client.UnMessageDoitArriver();
  client.TraiterDonneesChiffreesRecues(serveur.Sortie());
  EXPECT_EQ(client.Etat(), S::estFinalisee);
  EXPECT_EQ(client.EtatEchange(), E::eetHorsEchange);
  EXPECT_TRUE(client.DonneesRecuesDechiffrees().isEmpty());
}

TEST_F(SessionTLS, OwnCloseNotifyEndsTheSession) {
  TServeurTLSEssai serveur(Contexte());
  TSessionTLSClient client;
  Negocier(client, serveur);
  // Finaliser only prepares the close notify. The session counts as ended once those bytes have
  // been taken for sending, hence the two states checked around DonneesChiffreesAEnvoyer.
  client.Finaliser();
  EXPECT_EQ(client.Etat(), S::estFinalEnCours);
  ASSERT_EQ(client.EtatEchange(), E::eetPreteAEnvoyer);
  serveur.Recevoir(client.DonneesChiffreesAEnvoyer());
  EXPECT_EQ(client.Etat(), S::estFinalisee);
  EXPECT_EQ(client.EtatEchange(), E::eetHorsEchange);
  EXPECT_EQ(SSL_get_shutdown(serveur.Ssl()) & SSL_RECEIVED_SHUTDOWN, SSL_RECEIVED_SHUTDOWN);
}

TEST_F(SessionTLS, LongDataLeaveAsSeveralRecords) {
  TServeurTLSEssai serveur(Contexte());
  TSessionTLSClient client;
  Negocier(client, serveur);
  // The repeated alphabet shows records lost or out of order: a full record holds 16384 bytes, 4
  // more than a multiple of 26, so the second starts at 'e' and the third at 'i'.
  QByteArray donnees(40000, 'x');
  for (int i = 0; i < donnees.size(); ++i)
    donnees[i] = char('a' + i % 26);
  const QByteArray records = client.ChiffrerDonnees(donnees);
  int nombre = 0;
  // Hops from header to header: bytes 3 and 4 of the 5-byte header hold the body's length, high
  // byte first. 40000 bytes make 16384 + 16384 + 7232, hence three records.
  for (qsizetype i = 0; i + 5 <= records.size(); ++nombre)
    i += 5 + ((uint8_t(records[i + 3]) << 8) | uint8_t(records[i + 4]));
  EXPECT_EQ(nombre, 3);
  serveur.Recevoir(records);
  EXPECT_EQ(serveur.Recu(), donnees);
}

TEST_F(SessionTLS, ResumedSessionSendsItsLastFlightFirst) {
  // Called first for its effect: it sets FCtx with TLS 1.2, and both connections below must use
  // that one context for the session to be found again.
  Contexte(TLS1_2_VERSION);
  {
    TServeurTLSEssai serveur(FCtx);
    TSessionTLSClient client;
    Negocier(client, serveur);
    EXPECT_FALSE(client.SessionReprise());
    // Only a connection closed properly can be resumed.
    client.Finaliser();
    serveur.Recevoir(client.DonneesChiffreesAEnvoyer());
  }
  TServeurTLSEssai serveur(FCtx);
  TSessionTLSClient client;
  client.Initialiser(QStringLiteral("127.0.0.1"));
  serveur.Recevoir(client.DonneesChiffreesAEnvoyer());
  client.TraiterDonneesChiffreesRecues(serveur.Sortie());  // ServerHello, ChangeCipherSpec, Finished
  EXPECT_TRUE(client.SessionReprise());
  // In a resumed TLS 1.2 handshake the server's Finished comes first and the client's closes it.
  // The session is therefore not ready until the client's last flight has been taken, and no
  // answer is awaited after it.
  EXPECT_EQ(client.Etat(), S::estInitEnCours);
  ASSERT_EQ(client.EtatEchange(), E::eetPreteAEnvoyer);
  serveur.Recevoir(client.DonneesChiffreesAEnvoyer());
  EXPECT_EQ(client.Etat(), S::estInitialisee);
  EXPECT_EQ(client.EtatEchange(), E::eetHorsEchange);
  serveur.Recevoir(client.ChiffrerDonnees("EHLO x\r\n"));
  EXPECT_EQ(serveur.Recu(), "EHLO x\r\n");
}

TEST_F(SessionTLS, ClientCertificateAskedWithoutOneThenAgain) {
  TServeurTLSEssai serveur(Contexte(TLS1_3_VERSION, true));
  TSessionTLSClient client;
  Negocier(client, serveur);
  // The first request, made during the handshake, is answered without a certificate and the
  // connection still stands.
  EXPECT_EQ(SSL_get0_peer_certificate(serveur.Ssl()), nullptr);
  // The server asks again (after the handshake): the authority is named.
  ASSERT_EQ(SSL_verify_client_post_handshake(serveur.Ssl()), 1);
  // SSL_verify_client_post_handshake only schedules the request; this call writes it to the output
  // BIO.
  SSL_do_handshake(serveur.Ssl());
  client.UnMessageDoitArriver();
  try {
    const QByteArray demande = serveur.Sortie();
    ASSERT_FALSE(demande.isEmpty());
    client.TraiterDonneesChiffreesRecues(demande);
    Echanger(client, serveur);

    FAIL() << "no failure";
  } catch (const ESessionTLS& e) {
    EXPECT_EQ(std::string(e.what()),
              "Impossible de trouver un certificat client pour poursuivre l'échange TLS - Autorité de "
              "certification : CN=Autorite de test KV");
  }
  // After the failure the client still has to be brought out of the exchange, which Abandonner
  // does without sending anything through the test.
  client.Abandonner();
  EXPECT_EQ(client.EtatEchange(), E::eetHorsEchange);
}

TEST_F(SessionTLS, ClientCertificateFromTheFolder) {
  ASSERT_TRUE(QFile::copy(Certificats->Chemin("client-complet.pem"), Dossier.filePath("poste.pem")));
  // A certificate of another use is passed over.
  ASSERT_TRUE(QFile::copy(Certificats->Chemin("serveur.pem"), Dossier.filePath("autre.pem")));
  TServeurTLSEssai serveur(Contexte(TLS1_2_VERSION, true));
  TSessionTLSClient client;
  Negocier(client, serveur);
  // A get0 function lends its result: the certificate belongs to the SSL object and must not be
  // freed.
  const X509* vu = SSL_get0_peer_certificate(serveur.Ssl());
  ASSERT_NE(vu, nullptr);
  char nom[256];
  X509_NAME_oneline(X509_get_subject_name(vu), nom, sizeof nom);
  EXPECT_STREQ(nom, "/CN=poste-kv");
}

TEST_F(SessionTLS, ServerCertificateIsVerified) {
  struct TCas {
    const char* Nom;
    bool AutoritesConnues;
  };
  // First a name the certificate does not bear, under a known authority; then the right name, with
  // a trust file that holds only the client's certificate and so not the signer. The second case
  // changes the trust file for the rest of the loop, so it must stay last.
  for (const TCas& cas : {TCas{"autre.exemple", true}, TCas{"127.0.0.1", false}}) {
    if (!cas.AutoritesConnues)
      TSessionTLSClient::DefinirFichierAutorites(Certificats->Chemin("client.pem"));
    TServeurTLSEssai serveur(Contexte());
    TSessionTLSClient client;
    try {
      client.Initialiser(QString::fromUtf8(cas.Nom));
      Echanger(client, serveur);
      ADD_FAILURE() << cas.Nom << " accepted";
    } catch (const ESessionTLS& e) {
      // Only the start is compared, since the code after 0x depends on the cause of the refusal.
      EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Impossible de sécuriser l'échange avec TLS (0x")))
          << e.what();
    }
  }
}

}  // namespace
