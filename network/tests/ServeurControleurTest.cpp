// The controller's own server component on loopback: the identifiers it
// sends to each new connection, and what an announced disconnection ends.

#include <gtest/gtest.h>

#include "foundation/dates/Horloge.h"
#include "foundation/tests/OutilsEssais.h"
#include "network/tests/RouteLoginEssai.h"
#include "network/trames/ChargesOrdres.h"

namespace {

// Reads the parameter as consecutive little-endian 32-bit words. A tail shorter than 4 bytes is
// dropped because the loop stops once i + 4 passes the size: 16 bytes give 4 values, and so do 18.
std::vector<uint32_t> ValeursIdentControleur(const TTrameLueEssai& lue) {
  std::vector<uint32_t> v;
  for (int i = 0; i + 4 <= lue.Parametre.size(); i += 4)
    v.push_back(CodageOctets::LireLE<uint32_t>(reinterpret_cast<const uint8_t*>(lue.Parametre.constData()) + i));
  return v;
}

class ServeurControleur : public testing::Test {
 protected:
  void SetUp() override {
    // The clock installed here is a member of the fixture, so TearDown has to put nullptr back
    // before the fixture is destroyed.
    DefinirHorloge(&Horloge);
    // Never the default ports in a test.
    S.SetPortTcpServeur(QStringLiteral("0"));
    S.SetPortUdpServeur(QStringLiteral("0"));
    S.GetTransportTcp()->AdresseLocale = QStringLiteral("127.0.0.1");
    S.GetTransportUdp()->AdresseLocale = QStringLiteral("127.0.0.1");
    // Both callbacks are set before ActiverServeur, so the first connection is already recorded;
    // the tests wait on the vectors they fill.
    S.GetTransportTcp()->SurConnexion = [this](TCommunicationTcpServeur*, int32_t id) { Connectes.push_back(id); };
    S.OnDeconnexionApplicatif = [this](TBRClientServeur*, int32_t id, TypeModeDeconnexionApplicatif, TDateTime) {
      Annonces.push_back(id);
    };
    // A fatal failure here makes gtest skip the test body, but TearDown still runs.
    ASSERT_TRUE(S.ActiverServeur());
  }
  void TearDown() override {
    // Connectes and Annonces are declared after S and so destroyed before it. Stopping the
    // transports here keeps the callbacks from writing to vectors that are gone.
    S.DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, 0, true);
    DefinirHorloge(nullptr);
  }
  bool Existe(int32_t id) const {
    uint32_t numero = 0;
    TypeClientIP client;
    return S.GetTransportTcp()->LireConnexion(id, numero, client);
  }

  // Declared first, so the application is built before the server and destroyed after it.
  std::unique_ptr<QCoreApplication> Qt = CreerApplicationQtEssai<QCoreApplication>();
  THorlogeManuelle Horloge;
  TBRServeurControleur S;
  std::vector<int32_t> Connectes;
  std::vector<int32_t> Annonces;
};

TEST_F(ServeurControleur, UneConnexionDirecteRecoitSesIdentifiantsPuisFinitSurSonAnnonce) {
  TRouteLoginEssai a(S, Connectes);
  a.Connecter();
  const TTrameLueEssai lue = LireTrameEssai(a.Pair.LireTrame());
  ASSERT_EQ(lue.Code, CodesOrdres::CM_REPONDRE_IDENT_CONNEXION);
  const uint32_t id = uint32_t(a.Id);
  // The words are pairs of a request number and the identifier given. No request led to this
  // frame, so the number is 0; in the next test a request carrying 77 gets 77 back in the same
  // places.
  EXPECT_EQ(ValeursIdentControleur(lue), (std::vector<uint32_t>{0, id, 0, id}));
  a.Envoyer(CodesOrdres::CM_DECONNEXION, TypeDeconnexion().Ecrire());
  bool ferme = false;
  // Closed without an announcement of the server's own.
  EXPECT_TRUE(a.Pair.JusquaFin(ferme).isEmpty());
  EXPECT_TRUE(ferme);
  EXPECT_FALSE(Existe(a.Id));
  // Comparing the whole vector also proves that the disconnection was reported once, not twice.
  EXPECT_EQ(Annonces, std::vector<int32_t>{a.Id});
}

TEST_F(ServeurControleur, UneConnexionDerriereUnRelaisEstRetireeSurSonAnnonce) {
  TRouteLoginEssai relais(S, Connectes);
  relais.Connecter();
  ASSERT_EQ(LireTrameEssai(relais.Pair.LireTrame()).Code, CodesOrdres::CM_REPONDRE_IDENT_CONNEXION);
  // A logged-in relay with encrypted flows.
  relais.Cle = QStringLiteral("clé du relais");
  uint32_t numero = 0;
  TypeClientIP client;
  // The record is read into a local, changed, then written back under the number the lookup gave;
  // the new kind, status and keys reach the server's table only with EcrireConnexion below.
  ASSERT_TRUE(S.GetTransportTcp()->LireConnexion(relais.Id, numero, client));
  client.GenreClient = TypeGenreProcess::GP_Relais;
  client.Statut = TypeStatutConnection::AutoriseModif;
  // Both directions get the key, which is why the answer further down is read with relais.Cle,
  // unlike the first frame.
  for (TypeInfosFlux& f : client.InfosFluxDonnees) {
    f.Mode = TypeModeFlux::Chiffre;
    f.Cle = TypeChaineCourte60(relais.Cle);
  }
  S.GetTransportTcp()->EcrireConnexion(numero, client);
  // Counted once the relay has its record and before the request, so avant + 1 can only come from
  // the connection created for the relayed peer.
  const std::size_t avant = S.GetTransportTcp()->GetConnexions()->NombreArticles();
  relais.Envoyer(CodesOrdres::CM_DEMANDER_IDENT_CONNEXION, TEcrivain().U32(77).Octets);
  const TTrameLueEssai lue = LireTrameEssai(relais.Pair.LireTrame(), relais.Cle);
  ASSERT_EQ(lue.Code, CodesOrdres::CM_REPONDRE_IDENT_CONNEXION);
  ASSERT_EQ(S.GetTransportTcp()->GetConnexions()->NombreArticles(), avant + 1);
  // The answer comes over the relay's socket but its header carries the new connection's
  // identifier, which is the one to use when speaking for that peer.
  const int32_t fille = lue.Ident;
  EXPECT_NE(fille, relais.Id);
  EXPECT_EQ(ValeursIdentControleur(lue), (std::vector<uint32_t>{77, uint32_t(fille), 77, uint32_t(fille)}));
  // The relay announces its peer's disconnection: that record goes, the relay stays.
  ASSERT_TRUE(relais.Pair.Envoyer(relais.Trame(CodesOrdres::CM_DECONNEXION, fille, TypeGenreEchange::GE_Unique,
                                               TypeDeconnexion().Ecrire(), true)));
  // The server handles the frame in its own time, so the records may be checked only after the
  // callback has run.
  ASSERT_TRUE(AttendreQue([&] { return !Annonces.empty(); }));
  EXPECT_TRUE(relais.Barriere().empty());
  EXPECT_FALSE(Existe(fille));
  EXPECT_TRUE(Existe(relais.Id));
  EXPECT_EQ(Annonces, std::vector<int32_t>{fille});
}

}  // namespace

namespace {

// The client/server component alone hands a received message to its event.
TEST(ComposantMessage, UnMessageRecuVaALEvenementDuComposant) {
  auto qt = CreerApplicationQtEssai<QCoreApplication>();
  // Declared before the vectors its callbacks capture by reference, so it outlives them; hence the
  // explicit stop at the end of the test.
  TBRClientServeur c;
  c.SetTransportTcp(std::make_unique<TCommunicationTcpServeur>());
  c.GetTransportTcp()->AdresseLocale = QStringLiteral("127.0.0.1");
  c.GetTransportTcp()->Port = QStringLiteral("0");
  std::vector<int32_t> connectes;
  c.GetTransportTcp()->SurConnexion = [&](TCommunicationTcpServeur*, int32_t id) { connectes.push_back(id); };
  std::vector<QString> recus;
  c.SurReceptionMessage = [&](const TypeMessageServeur& m) {
    recus.push_back(m.Texte);
    return true;
  };
  ASSERT_TRUE(c.ActiverTransports(DrapeauxTransports::Tcp));
  TPairEssai pair;
  ASSERT_TRUE(pair.Connecter(c.GetTransportTcp()->GetPortEcoute()));
  ASSERT_TRUE(AttendreQue([&] { return !connectes.empty(); }));
  TypeMessageServeur m;
  m.Texte = QStringLiteral("réunion à 10 h");
  m.Valeur = 7;
  // connectes[0] exists because the wait above is an ASSERT: without a recorded connection the
  // test has already ended.
  ASSERT_TRUE(pair.Envoyer(TrameClaire(CodesOrdres::CM_ENVOYER_MESSAGE, connectes[0], 2, m.Ecrire())));
  ASSERT_TRUE(AttendreQue([&] { return !recus.empty(); }));
  EXPECT_EQ(recus, std::vector<QString>{QStringLiteral("réunion à 10 h")});
  // The record's layout: kind, target, login, date, text, value.
  const QByteArray o = m.Ecrire();
  ASSERT_EQ(o.size(), 424);
  // Byte 160 is the text's length counted in characters: "réunion à 10 h" has 14, whereas its
  // UTF-8 form would take 16 bytes.
  EXPECT_EQ(uint8_t(o[160]), 14);
  // The 32-bit value fills bytes 416 to 419, which leaves four more bytes before the record's end
  // at 424.
  EXPECT_EQ(CodageOctets::LireLE<int32_t>(reinterpret_cast<const uint8_t*>(o.constData()) + 416), 7);
  c.DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, 0, true);
}

}  // namespace
