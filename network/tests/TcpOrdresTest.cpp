// The TCP server's own orders on loopback: the answers of the login
// sequence, long processing, received network orders, the announced
// disconnection; and the challenge helpers.

#include <gtest/gtest.h>

#include <cstring>

#include "network/tcp/CodageAleatoire.h"
#include "network/tests/ServeurTcpEssai.h"

namespace {

using namespace EssaisTcp;

// These tests look at frames from the peer's side: a server method is called or a frame is sent
// in, then the bytes read on the peer's socket are compared offset by offset. An offset that moves
// here is a change to the wire format.
class OrdresTcp : public ServeurTcp {
 protected:
  // A logged-in connection with credentials.
  int32_t Loguer(TPairEssai& pair) {
    const int32_t id = Connecter(pair);
    // The record is written directly, so no login exchange takes place. The numbers 4242 and 17
    // are found again at fixed offsets of the answers, and the four texts are the credentials the
    // tests decrypt with.
    Modifier(id, [](TypeClientIP& c) {
      c.Statut = TypeStatutConnection::AutoriseModif;
      c.GenreUtilisateur = 2;
      c.IdentUtilisateur = 4242;
      c.IdentEtendu = 17;
      c.Login.SetValeur(QStringLiteral("dupont"));
      c.MotDePasse.SetValeur(QStringLiteral("secret"));
      c.LoginEtendu.SetValeur(QStringLiteral("d.etendu"));
      c.MotDePasseEtendu.SetValeur(QStringLiteral("s.etendu"));
    });
    return id;
  }
  // The result of the lookup is not passed on, so call this with an id that is connected. The
  // record is a copy: what the server changes later shows only after another call.
  TypeClientIP Client(int32_t id) const {
    uint32_t numero = 0;
    TypeClientIP client;
    S.LireConnexion(id, numero, client);
    return client;
  }
  // Reads four little-endian bytes starting at offset i without a bounds check; the tests assert
  // the parameter's size before they use it.
  static uint32_t U32(const QByteArray& b, int i) {
    return CodageOctets::LireLE<uint32_t>(reinterpret_cast<const uint8_t*>(b.constData()) + i);
  }
  // Copies the object's bytes as they lie in memory, so a comparison with a frame also fixes the
  // size and layout of that type.
  static QByteArray Brut(const void* p, std::size_t n) { return QByteArray(static_cast<const char*>(p), qsizetype(n)); }
  // A serialised order's start: its class name, then whether it awaits an answer.
  static QByteArray OrdreSerialise(bool attendReponse) {
    // The 6 is the length of "TEssai". The flag byte after the name decides whether a refused
    // order gets an answer.
    return TEcrivain().I32(6).Bloc("TEssai").U8(attendReponse ? 1 : 0).Zeros(4).Octets;
  }
  // With premier at 0 the server neither answers nor hands the order on. The 8 written after the
  // name is what the reception callback gets as interlocuteur, and the order's size goes just
  // before its bytes.
  static QByteArray EnvoiOrdre(int32_t id, const QByteArray& ordre, uint8_t premier = 1) {
    return TEcrivain()
        .U8(premier)
        .U8(0)
        .I32(id)
        .U8(2)
        .ChaineLarge("TEssai", 128)
        .U32(0)
        .U32(8)
        .U32(uint32_t(ordre.size()))
        .Bloc(ordre)
        .Octets;
  }
};

// The 154 bytes are 4 + 4 + 68 for the login + 4 + 2, which makes 82, then 72 bytes that hold the
// 16-byte challenge encrypted.
TEST_F(OrdresTcp, ReponseDIdentificationDe154Octets) {
  TPairEssai a;
  const int32_t id = Loguer(a);
  const TypeClientIP c = Client(id);
  S.EnvoyerReponseIdentification(id, 2, 4242, 17, 0, true, c.Login, c.MotDePasse, c.LoginEtendu, c.MotDePasseEtendu);
  const TTrameLueEssai r = LireTrameEssai(a.LireTrame());
  ASSERT_TRUE(r.Valide);
  EXPECT_EQ(r.Code, CodesOrdres::CM_REPONDRE_IDENTIFICATION);
  ASSERT_EQ(r.Parametre.size(), 154);
  const QByteArray& p = r.Parametre;
  EXPECT_EQ(p.left(4), QByteArray("\x02\0\0\0", 4));
  EXPECT_EQ(U32(p, 4), 4242u);
  EXPECT_EQ(p.mid(8, 68), Brut(&c.Login, sizeof c.Login));
  EXPECT_EQ(U32(p, 76), 17u);
  EXPECT_EQ(p.mid(80, 2), QByteArray("\0\0", 2));
  // Built from the same four credentials as the record, so decryption succeeds only if the server
  // used them too.
  TChiffreurClientServeur chiffreur(c.Login, c.MotDePasse, c.LoginEtendu, c.MotDePasseEtendu);
  QByteArray challenge;
  ASSERT_TRUE(chiffreur.TryDechiffrer(p.mid(82), challenge));
  // The record is read again here because c was copied before the call and does not hold the
  // challenge that the call stored.
  EXPECT_EQ(challenge, Brut(Client(id).Challenge.data(), 16));
  // Unknown connection: nothing.
  S.EnvoyerReponseIdentification(999, 2, 1, 1, 4, false, c.Login, c.MotDePasse, c.LoginEtendu, c.MotDePasseEtendu);
}

TEST_F(OrdresTcp, ReponseDAuthentificationDe342Octets) {
  // Both turns expect the same size and offsets; what differs is whether the key is also readable
  // in clear. Each turn has its own peer and connection.
  for (const bool enClair : {false, true}) {
    TPairEssai a;
    const int32_t id = Loguer(a);
    const TypeClientIP c = Client(id);
    // Filled by the call below, which hands back the 60 characters it drew so that they can be
    // compared with both places in the frame.
    TypeChaineCourte60 cle;
    const QByteArray preuve(32, '\x5C');
    S.EnvoyerReponseAuthentification(id, 0, enClair, cle, preuve);
    EXPECT_EQ(cle.Texte().size(), 60);
    const TTrameLueEssai r = LireTrameEssai(a.LireTrame());
    ASSERT_EQ(r.Code, CodesOrdres::CM_REPONDRE_AUTHENTIFICATION);
    ASSERT_EQ(r.Parametre.size(), 342);
    const QByteArray& p = r.Parametre;
    EXPECT_EQ(p.left(4), QByteArray("\0\x02\0\0", 4));
    EXPECT_EQ(U32(p, 4), 4242u);
    EXPECT_EQ(U32(p, 8), 17u);
    EXPECT_EQ(p.mid(12, 32), preuve);
    const QByteArray cleBrute = Brut(&cle, sizeof cle);
    // The 122 bytes at offset 44 must equal the raw key when enClair is true and must differ from
    // it when it is false, so the field keeps its place in both modes.
    EXPECT_EQ(p.mid(44, 122) == cleBrute, enClair);
    // The count at offset 168 is the size of the encrypted block that follows at 172. That block
    // ends at 340, two bytes before the end of the parameter.
    EXPECT_EQ(U32(p, 168), 168u);
    TChiffreurClientServeur chiffreur(c.Login, c.MotDePasse, c.LoginEtendu, c.MotDePasseEtendu);
    QByteArray relue;
    ASSERT_TRUE(chiffreur.TryDechiffrer(p.mid(172, 168), relue));
    EXPECT_EQ(relue, cleBrute);
  }
}

TEST_F(OrdresTcp, ReponsesCourtesDuLogin) {
  TPairEssai a;
  const int32_t id = Loguer(a);
  struct TCas {
    std::function<void()> Envoyer;
    uint32_t Code;
    QByteArray Parametre;
  };
  // Each case sends through its closure and gives the code and the exact parameter expected.
  // TransmettreLogin, for example, must give 9 on four bytes, 3 on one byte and three zero bytes,
  // eight in all.
  const TCas cas[] = {
      {[&] { S.EnvoyerReponseLogin(id, 1, 0); }, CodesOrdres::CM_REPONDRE_LOGIN, QByteArray("\x01\0", 2)},
      {[&] { S.EnvoyerIdentConnexion(id, 77, 5, 77, 5); }, CodesOrdres::CM_REPONDRE_IDENT_CONNEXION,
       TEcrivain().U32(77).U32(5).U32(77).U32(5).Octets},
      {[&] { S.TransmettreLogin(9, id, 3); }, CodesOrdres::CM_DEMANDER_LOGIN, TEcrivain().U32(9).U8(3).Zeros(3).Octets},
      {[&] { S.EnvoyerMessage(S.GetCanalUnique(id), QByteArray(424, 'm')); }, CodesOrdres::CM_ENVOYER_MESSAGE,
       QByteArray(424, 'm')},
  };
  for (const TCas& k : cas) {
    k.Envoyer();
    const TTrameLueEssai r = LireTrameEssai(a.LireTrame());
    EXPECT_EQ(r.Code, k.Code);
    EXPECT_EQ(r.Parametre, k.Parametre);
  }
}

TEST_F(OrdresTcp, TraitementLongLeMemeEtatDeuxFoisEstReponduZero) {
  TPairEssai a, b;
  const int32_t id = Loguer(a);
  Loguer(b);
  std::vector<std::tuple<bool, int, int32_t>> changements;
  S.SurChangementTraitementLong = [&](TCommunicationTcp*, bool etat, int genre, int32_t ident) {
    changements.emplace_back(etat, genre, ident);
  };
  const QByteArray demande = TEcrivain().U8(1).Zeros(402).Octets;
  // The state frame carries identifier 0 and is read by both peers, while the answer carries the
  // requester's id and goes to that peer alone.
  const QByteArray etat = TrameClaire(CodesOrdres::CM_ETAT_TRAITEMENT_LONG, 0, 1, demande);
  auto reponse = [&](char valeur) {
    return TrameClaire(CodesOrdres::CM_REPONDRE_TRAITEMENT_LONG, id, 2, QByteArray(1, valeur));
  };
  ASSERT_TRUE(a.Envoyer(TrameClaire(CodesOrdres::CM_ENVOYER_TRAITEMENT_LONG, id, 2, demande)));
  // The requester reads the state frame before its answer; the comparison of the joined bytes
  // fixes that order.
  EXPECT_EQ(a.Lire(int(etat.size() + reponse(1).size())), etat + reponse(1));
  EXPECT_TRUE(S.TraitementLongGlobal());
  ASSERT_TRUE(a.Envoyer(TrameClaire(CodesOrdres::CM_ENVOYER_TRAITEMENT_LONG, id, 2, demande)));
  // The state is already on, so the same request gets 0 and no second state frame comes before the
  // answer.
  EXPECT_EQ(a.Lire(int(reponse(0).size())), reponse(0));
  const QByteArray fin = TrameClaire(CodeEssaiTcp, 0, 0, "fin");
  S.EnvoyerOrdre(S.GetCanalTousConnectes(), CodeEssaiTcp, 0, "fin");
  // Peer b reads one state frame and then the closing frame. Had the second request been
  // broadcast, another state frame would stand before "fin".
  EXPECT_EQ(b.Lire(int(etat.size() + fin.size())), etat + fin);
  // Two notices in all for the two requests: the repeated one adds none.
  EXPECT_EQ(changements, (std::vector<std::tuple<bool, int, int32_t>>{{true, 3, id}, {true, 2, 0}}));
}

// --- Received network orders ---------------------------------------------------------------

TEST_F(OrdresTcp, OrdresReseauRecus) {
  TPairEssai a;
  const int32_t id = Loguer(a);
  bool autoriser = false;
  // The answer is read through a reference, so changing autoriser later changes what the server is
  // told without setting the callback again.
  S.AutorisationOrdreReseau = [&](int32_t, const QString&, uint32_t, uint32_t) { return autoriser; };
  std::vector<QString> recus;
  S.SurReceptionOrdreReseau = [&](TCommunicationTcp*, const sockaddr_in&, const TypeInfosEchange& canal,
                                  const QString& nom, uint32_t, uint32_t interlocuteur, const QByteArray&) {
    recus.push_back(QStringLiteral("%1/%2/%3").arg(nom).arg(canal.IdentConnexion).arg(interlocuteur));
  };
  const QByteArray fin = TrameClaire(CodeEssaiTcp, id, 2, "fin");
  // Silence is checked without a timeout: the server sends a known frame once it has read the
  // order, and an answer to that order would have been read in its place.
  auto suite = [&] {  // what the peer reads next, once the server has read what came before
    Synchroniser(a, id);
    S.EnvoyerOrdre(S.GetCanalUnique(id), CodeEssaiTcp, 0, "fin");
    return a.LireTrame();
  };
  // Refused, awaiting an answer: the forced exception answer.
  ASSERT_TRUE(a.Envoyer(TrameClaire(CodesOrdres::CM_ENVOYER_OrdreReseau, id, 2, EnvoiOrdre(id, OrdreSerialise(true)))));
  const TTrameLueEssai forcee = LireTrameEssai(a.LireTrame());
  ASSERT_EQ(forcee.Code, CodesOrdres::CM_REPONDRE_OrdreReseau);
  // The forced answer names another class than the order received, in the first 258 bytes of its
  // parameter.
  EXPECT_EQ(forcee.Parametre.left(258), TEcrivain().ChaineLarge("TOrdreDeclencherException", 128).Octets);
  EXPECT_TRUE(forcee.Parametre.contains(QStringLiteral(" Réponse forcée sur requete non autorisée").toUtf8()));
  // Refused, awaiting nothing; and a first byte 0: no answer.
  ASSERT_TRUE(
      a.Envoyer(TrameClaire(CodesOrdres::CM_ENVOYER_OrdreReseau, id, 2, EnvoiOrdre(id, OrdreSerialise(false)))));
  EXPECT_EQ(suite(), fin);
  // From here the orders are authorised, so the silence that follows comes from the first byte 0
  // and not from a refusal.
  autoriser = true;
  ASSERT_TRUE(
      a.Envoyer(TrameClaire(CodesOrdres::CM_ENVOYER_OrdreReseau, id, 2, EnvoiOrdre(id, OrdreSerialise(true), 0))));
  EXPECT_EQ(suite(), fin);
  EXPECT_TRUE(recus.empty());
  // Allowed: handed to the component.
  ASSERT_TRUE(a.Envoyer(TrameClaire(CodesOrdres::CM_ENVOYER_OrdreReseau, id, 2, EnvoiOrdre(id, OrdreSerialise(true)))));
  // Waits until the server has handled the order; recus could still be empty without it.
  Synchroniser(a, id);
  EXPECT_EQ(recus, std::vector<QString>{QStringLiteral("TEssai/%1/8").arg(id)});
}

TEST_F(OrdresTcp, UneDeconnexionAnnonceeParLePairEstSignalee) {
  TPairEssai a;
  const int32_t id = Connecter(a);
  std::vector<std::pair<int32_t, TypeModeDeconnexionApplicatif>> annonces;
  S.OnDeconnexionApplicatif = [&](TCommunicationTcpServeur*, int32_t ident, TypeModeDeconnexionApplicatif cause,
                                  TDateTime) { annonces.emplace_back(ident, cause); };
  // The parameter is 16 bytes, the cause first. The frame names connection 0, yet the callback
  // must get the id of the connection it arrived on.
  ASSERT_TRUE(a.Envoyer(TrameClaire(CodesOrdres::CM_DECONNEXION, 0, 0, TEcrivain().U8(2).Zeros(15).Octets)));
  ASSERT_TRUE(AttendreQue([&] { return !annonces.empty(); }));
  EXPECT_EQ(annonces[0], std::make_pair(id, TypeModeDeconnexionApplicatif::MDA_DeconnexionParAdministrateur));
}

// --- Challenge helpers ------------------------------------------------------------------------------

TEST(CodageAleatoire, TexteAleatoireDeSoixanteCaracteres) {
  // The alphabet has 22 capitals, 7 digits and 22 small letters. G, I, L, O, 0, 1 and 6 are
  // absent, so a drawn character outside the list fails the test.
  const QString alphabet = QStringLiteral("ABCDEFHJKMNPQRSTUVWXYZ2345789abcdefhjkmnpqrstuvwxyz");
  ASSERT_EQ(alphabet.size(), 51);
  QString tous;
  for (int i = 0; i < 20; ++i) {
    const QString t = TCustomCodage::GetRandomString(60, false, true, true);
    ASSERT_EQ(t.size(), 60);
    for (QChar c : t) ASSERT_TRUE(alphabet.contains(c)) << int(c.unicode());
    tous += t;
  }
  // Over 1,200 characters drawn from 51, the chance that a given one is missing is about 5 in 100
  // billion, so this check does not fail by bad luck in practice.
  EXPECT_TRUE(tous.contains(QLatin1Char('2')) && tous.contains(QLatin1Char('z')));
  // With the second argument true no character comes twice, which is possible as long as the
  // length does not exceed the 22 capitals.
  const QString unique = TCustomCodage::GetRandomString(20, true, false, false);
  EXPECT_EQ(QSet<QChar>(unique.begin(), unique.end()).size(), 20);
  EXPECT_EQ(TCustomCodage::GetRandomString(30, true, false, false).size(), 30);  // 22 letters: repetitions allowed
  EXPECT_EQ(TCustomCodage::GetRandomString(0, false, true, true), QString());
}

TEST(CodageAleatoire, DisperserPuisVerifierLesOctets) {
  TypeOctets16 source, masque;
  for (uint8_t i = 0; i < 16; ++i) {
    source[i] = uint8_t(0xA0 + i);
    // The values run from 33 to 63, above the block's 32 places, so the reduction modulo 32 is
    // tested too: 33 gives 1 and 63 gives 31.
    masque[i] = uint8_t(i * 2 + 33);  // positions 1, 3, ... 31
  }
  TypeOctets32 bloc;
  DisperserOctets(source, masque, bloc);
  for (uint8_t i = 0; i < 16; ++i) EXPECT_EQ(bloc[(i * 2 + 33) % 32], source[i]);
  EXPECT_TRUE(VerifierOctets(source, masque, bloc));
  TypeOctets32 abime = bloc;
  // Position 3 holds source[1], since (1 * 2 + 33) % 32 is 3, so one changed bit there must be
  // noticed.
  abime[3] ^= 1;
  EXPECT_FALSE(VerifierOctets(source, masque, abime));
  // One position twice: the later byte stays.
  masque[5] = masque[4];
  // Both masks are now 41, which is position 9. The byte 0xA4 goes there first and 0xA5 replaces
  // it, so the check of source[4] fails even though the block was just made from these inputs.
  DisperserOctets(source, masque, bloc);
  EXPECT_EQ(bloc[masque[4] % 32], source[5]);
  EXPECT_FALSE(VerifierOctets(source, masque, bloc));
}

}  // namespace
