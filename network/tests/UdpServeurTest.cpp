// The UDP discovery server on loopback: test peers are processes
// (tests/aides/network_aide_pair) sending the datagrams the tests write.

#include <gtest/gtest.h>

#include "foundation/dates/Horloge.h"
#include "foundation/tests/OutilsEssais.h"
#include "foundation/tests/ProcessusEssai.h"
#include "network/adresses/ExceptionsReseau.h"
#include "network/ordres/CodesOrdres.h"
#include "network/securite/BlackListageClientServeur.h"
#include "network/tests/EcrivainTrames.h"
#include "network/tests/PairEssai.h"
#include "network/udp/CommunicationUdpServeur.h"

namespace {

// The product code is the part the tests vary: Preparer gives the servers "KV", so a request with
// another code is foreign to them.
QByteArray DemandePresenceEssai(const QByteArray& code) {
  return TrameClaire(CodesOrdres::CM_DEMANDER_PRESENCE, 0, 5,
                     TEcrivain().U8(uint8_t(TypeGenreProcess::GP_Client)).ChaineAnsi(code, 10).Octets);
}

// Each test gets a fresh server S on a port chosen by the system, a manual clock and a peer
// process with one bound datagram socket. Requests leave through Envoyer, answers are read in
// arrival order through Recu, and server state is checked directly on S.
class ServeurUdp : public testing::Test {
 protected:
  static void SetUpTestSuite() { Qt = CreerApplicationQtEssai<QCoreApplication>(); }
  static void TearDownTestSuite() { Qt.reset(); }
  void SetUp() override {
    // The clock is set before activation, so the times S reads from then on are manual ones.
    DefinirHorloge(&Horloge);
    Preparer(S, QStringLiteral("127.0.0.1"));
    S.SurChangementClientsPresents = [this](TCommunicationUdpServeur*) { ++Changements; };
    ASSERT_TRUE(S.Activer(true));
    // An "erreur ..." answer converts to 0, so a failed bind in the peer stops the test here.
    ASSERT_EQ(Pair.Commande("udp 127.0.0.1 0").toInt() > 0, true);
  }
  void TearDown() override {
    // S stops before the clock is put back, and the clock is put back before the Horloge member it
    // points to is destroyed.
    S.Desactiver(TypeModeDeconnexionApplicatif::MDA_Aucun, true);
    DefinirHorloge(nullptr);
  }
  static void Preparer(TCommunicationUdpServeur& s, const QString& adresse, const QString& port = QStringLiteral("0")) {
    s.AdresseLocale = adresse;
    s.AdressesLocales = {adresse};
    s.CibleDiffusion = QStringLiteral("127.0.0.1");
    s.Port = port;
    s.CodeProduit = QStringLiteral("KV");
  }
  bool Envoyer(const QByteArray& datagramme) {
    // "ok" means that the peer's send succeeded, not that S has handled the datagram. Tests must
    // wait with Recu or AttendreQue before looking at the effects.
    return Pair.Commande(QStringLiteral("envoyer_udp 127.0.0.1 %1 %2")
                             .arg(S.GetPortLocal())
                             .arg(QString::fromLatin1(datagramme.toHex()))) == QLatin1String("ok");
  }
  // The code of the next datagram the peer receives (0 when none).
  uint32_t Recu() {
    const QString r = Pair.Commande(QStringLiteral("lire_udp"));
    // The peer answers "<ip> <port> <hexa>", so the frame starts at section 2. A "delai" answer
    // has no such section and gives an empty frame.
    return LireTrameEssai(QByteArray::fromHex(r.section(QLatin1Char(' '), 2).toLatin1())).Code;
  }

  static inline std::unique_ptr<QCoreApplication> Qt;
  THorlogeManuelle Horloge;
  // Declared before S so that it is destroyed after it: one test gives S a pointer to this object.
  TClassBlackListageClientServeur B;
  TCommunicationUdpServeur S;
  TPairEssai Pair;
  int Changements = 0;
};

TEST_F(ServeurUdp, UneDemandeDePresenceDuProduitEstRepondue) {
  ASSERT_TRUE(Envoyer(DemandePresenceEssai("XX")));
  EXPECT_EQ(Recu(), CodesOrdres::CM_DEMANDER_HOST);  // a new peer is asked for its host record
  ASSERT_EQ(S.GetClientsPresents()->NombreArticles(), 1u);
  ASSERT_TRUE(Envoyer(DemandePresenceEssai("KV")));
  EXPECT_EQ(Recu(), CodesOrdres::CM_SIGNALER_PRESENCE);  // the first, foreign, got nothing
  // Both requests come from the same address and port, so the second finds the existing entry.
  EXPECT_EQ(S.GetClientsPresents()->NombreArticles(), 1u);
}

TEST_F(ServeurUdp, UnPairSilencieuxVingtSecondesDisparait) {
  ASSERT_TRUE(Envoyer(DemandePresenceEssai("KV")));
  EXPECT_EQ(Recu(), CodesOrdres::CM_DEMANDER_HOST);
  EXPECT_EQ(Recu(), CodesOrdres::CM_SIGNALER_PRESENCE);
  const uint32_t numero = S.GetClientsPresents()->ListeNumerosArticles()[0];
  const int32_t premier = S.GetClientsPresents()->Ref(numero).IdentConnexion;
  // Tests both sides of the limit: the peer is kept at 19999 ms and gone at 20000.
  // TraiterEcheances is called by hand so that the check happens at exactly these times.
  Horloge.Avancer(19999);
  S.TraiterEcheances();
  EXPECT_EQ(S.GetClientsPresents()->NombreArticles(), 1u);
  // Read after the first check, so that only the removal is counted.
  const int avant = Changements;
  Horloge.Avancer(1);
  S.TraiterEcheances();
  EXPECT_EQ(S.GetClientsPresents()->NombreArticles(), 0u);
  EXPECT_EQ(Changements, avant + 1);
  ASSERT_TRUE(Envoyer(DemandePresenceEssai("KV")));
  EXPECT_EQ(Recu(), CodesOrdres::CM_DEMANDER_HOST);
  const uint32_t nouveau = S.GetClientsPresents()->ListeNumerosArticles()[0];
  // The returning peer uses the same socket, yet it is asked for its host again and takes the next
  // connection identity, not its old one.
  EXPECT_EQ(S.GetClientsPresents()->Ref(nouveau).IdentConnexion, premier + 1);
}

TEST_F(ServeurUdp, LeLimiteurRefuseAuDelaDeSonRythme) {
  S.GetLimitationPresence().SetNombreSignalerPresenceParSecondeMaximum(1);
  S.GetLimitationPresence().SetDelaiLimitationPourLesDemandesDePresenceEnSecondes(5);
  // The manual clock stands still, so the five requests share one instant: three are answered and
  // two refused. With the initial host request, the peer has four datagrams to read.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Envoyer(DemandePresenceEssai("KV")));
  ASSERT_TRUE(AttendreQue([&] { return S.NombreDatagrammesRefuses() == 2u; }));
  EXPECT_EQ(Recu(), CodesOrdres::CM_DEMANDER_HOST);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Recu(), CodesOrdres::CM_SIGNALER_PRESENCE);
  // 6001 ms goes past the 5 s delay. The host record being the next datagram read also shows that
  // the refused requests left no answer in the queue.
  Horloge.Avancer(6001);
  ASSERT_TRUE(Envoyer(TrameClaire(CodesOrdres::CM_DEMANDER_HOST, 0, 5, {})));
  EXPECT_EQ(Recu(), CodesOrdres::CM_ENVOYER_HOST);
}

TEST_F(ServeurUdp, LesMauvaisDatagrammesNeComptentPasALaBlacklist) {
  B.SetLimiteBlackListage(TypeGenreEntiteABlacklister::EntiteIP, 300);
  B.DeclarerEvenement("EchangeDonnées", true, true, 500, 0);
  S.BlackListage = &B;
  QStringList rapports;
  S.SurEchangeErrone = [&](const sockaddr_in&, const QString&, const QString& raison) { rapports << raison; };
  // The length is explicit because the literal contains zero bytes, at which QByteArray would
  // otherwise stop: 6 header bytes and 5 letters make 11.
  ASSERT_TRUE(Envoyer(QByteArray("\x01\x01\x05\0\0\0zzzzz", 11)));
  // The report proves that S has handled the datagram; asking the blacklist earlier could pass for
  // no reason.
  ASSERT_TRUE(AttendreQue([&] { return !rapports.isEmpty(); }));
  TDateTime delai = 0;
  EXPECT_TRUE(B.AutoriserEvenement(QStringLiteral("127.0.0.1"), QString(), delai));
  // Orders are not served on UDP.
  ASSERT_TRUE(Envoyer(TrameClaire(CodesOrdres::CM_ENVOYER_OrdreReseau, 0, 2, QByteArray(300, '\1'))));
  ASSERT_TRUE(AttendreQue([&] { return rapports.size() == 2; }));
}

TEST_F(ServeurUdp, SesPropresDatagrammesSontIgnores) {
  TCommunicationUdpServeur seul;
  Preparer(seul, QStringLiteral("127.0.0.1"));
  int detections = 0;
  seul.SurDetectionServeurPresent = [&](const sockaddr_in&, const TypeClientIP&) { ++detections; };
  ASSERT_TRUE(seul.Activer(true));                   // broadcasts to itself
  ASSERT_TRUE(Envoyer(DemandePresenceEssai("KV")));  // S answers the peer: the loop has run meanwhile
  EXPECT_EQ(Recu(), CodesOrdres::CM_DEMANDER_HOST);
  EXPECT_EQ(Recu(), CodesOrdres::CM_SIGNALER_PRESENCE);
  // Drains what is still pending, so that the zeros below do not merely mean that a datagram has
  // not been read yet.
  QCoreApplication::processEvents();
  EXPECT_EQ(seul.GetClientsPresents()->NombreArticles(), 0u);
  EXPECT_EQ(detections, 0);
}

TEST_F(ServeurUdp, UnSecondServeurDetecteLePremierSurLeMemePort) {
  const QString port = QString::number(S.GetPortLocal());
  // Frees the port, read just before, for premier, which binds the same address.
  S.Desactiver(TypeModeDeconnexionApplicatif::MDA_Aucun, true);
  TCommunicationUdpServeur premier, second;
  Preparer(premier, QStringLiteral("127.0.0.1"), port);
  Preparer(second, QStringLiteral("127.0.0.2"), port);
  ASSERT_TRUE(premier.Activer(true));
  QStringList detectes;
  second.SurDetectionServeurPresent = [&](const sockaddr_in& a, const TypeClientIP&) { detectes << AdresseEnTexte(a); };
  ASSERT_TRUE(second.Activer(true));
  ASSERT_TRUE(AttendreQue([&] { return !detectes.empty(); }));
  EXPECT_EQ(detectes[0], QStringLiteral("127.0.0.1"));
  EXPECT_EQ(premier.GetClientsPresents()->NombreArticles(), 1u);
}

TEST(ActivationUdp, UnPortPrisDonneActivationImpossible) {
  TProcessusEssai porteur;
  // The port is held by another process, so the refusal comes from the system's own bind.
  ASSERT_TRUE(porteur.Demarrer(QStringLiteral("network_aide_port"), {QStringLiteral("udp")}));
  const QString port = porteur.LireLigne(10000);
  ASSERT_NE(port.toUInt(), 0u) << port.toStdString();
  TCommunicationUdpServeur s;
  s.AdresseLocale = QStringLiteral("127.0.0.1");
  s.Port = port;
  try {
    // Activation has to throw here: a plain return, even of false, counts as a failure.
    s.Activer(true);
    ADD_FAILURE() << "activated on a taken port";
  } catch (const EActivationImpossible& e) {
    EXPECT_EQ(e.Protocole(), TypeDefinitionProtocole::UDP);
    EXPECT_EQ(QString::number(e.PortNum()), port);
  }
}

}  // namespace
