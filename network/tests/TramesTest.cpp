/*
 * Exercises a TCommunicationIp transport held in memory: what it writes for a given order, what it
 * makes of incoming bytes, and how it is switched on and off. Expected frames are built separately
 * with TEcrivain and the Trame helpers, so a change of layout shows up as a byte difference. In
 * the Trames fixture, bytes given to Recevoir come out either as entries in Recus, through the
 * order's handler, or as reasons in Rapports, through SurEchangeErrone. Frames the transport sends
 * pile up in each connection's Envoyes, and some tests feed them back to Recevoir for a round
 * trip. The fixture must have added its connections, activated the transport and declared the test
 * order before frames are exchanged.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "network/adresses/HoteLocal.h"
#include "network/adresses/IPAddress.h"
#include "network/chiffrement/ChiffreurClientServeur.h"
#include "network/ordres/CodesOrdres.h"
#include "network/securite/BlackListageClientServeur.h"
#include "network/tests/EcrivainTrames.h"
#include "network/tests/TransportMemoire.h"
#include "serialisation/servicesapplication/TraceSimple.h"

namespace {

using Mode = TypeModeDeconnexionApplicatif;
constexpr uint32_t CodeEssai = 0x00990001;
const QString CleSession = QStringLiteral("clé de session");

// A copy of what the handler was given. The payload is duplicated into a QByteArray, so it can
// still be compared once Recevoir has returned and the receive buffer has moved on.
struct TOrdreRecu {
  uint32_t Code;
  TypeInfosEchange Canal;
  QByteArray Parametre;
};

// googletest builds a fresh fixture for each test, so both lists start empty and connections 1 and
// 2 start in clear mode unless the test calls Chiffrer.
class Trames : public testing::Test {
 protected:
  void SetUp() override {
    T.Ajouter(1);
    T.Ajouter(2);
    T.Activer(true);
    // The test order takes payloads of 2 to 8 bytes, bounds included. Payloads in the tests have
    // to respect this to reach the handler: "un" sits on the lower bound, while "1" and
    // "123456789" fall just outside and are reported.
    T.DeclarerOrdre(
        CodeEssai, "ESSAI", 2, 8,
        [this](const sockaddr_in&, const TypeInfosEchange& canal, uint32_t code, const void* p, uint32_t n) {
          Recus.push_back({code, canal, QByteArray(static_cast<const char*>(p), qsizetype(n))});
          return ReponseTraitement;
        });
    T.SurEchangeErrone = [this](const sockaddr_in&, const QString&, const QString& raison) { Rapports << raison; };
  }
  // Switches each flux of the connection to the same key, so a frame the connection sends can be
  // given back to it and decrypted. Call it before exchanging frames, since a clear frame on an
  // encrypted connection is reported and not dispatched.
  void Chiffrer(int32_t id) {
    for (TypeInfosFlux& f : T.Connexion(id).Flux) {
      f.Mode = TypeModeFlux::Chiffre;
      f.Cle = CleSession;
    }
  }
  // The default ident 7 matches neither connection of the fixture. A test can therefore tell
  // whether the channel given to the handler comes from the frame or from the connection that
  // received it.
  static QByteArray Essai(const QByteArray& p, int32_t ident = 7) { return TrameClaire(CodeEssai, ident, 2, p); }

  TTransportMemoire T;
  std::vector<TOrdreRecu> Recus;
  QStringList Rapports;
  // Read by the handler at each call, so a test can change the answer between two receptions.
  bool ReponseTraitement = true;
};

// --- Emission: golden bytes ---------------------------------------------------------

TEST_F(Trames, TrameClaireOctetPourOctet) {
  // No connection has ident 7. The send still returns true and connection 1 gets nothing, so a
  // true result does not prove that a frame went out.
  ASSERT_TRUE(T.EnvoyerOrdre({7, TypeGenreEchange::GE_Unique}, CodeEssai, 0, "abc"));
  ASSERT_EQ(T.Connexion(1).Envoyes.size(), 0u);
  ASSERT_TRUE(T.EnvoyerOrdre({1, TypeGenreEchange::GE_Unique}, CodeEssai, 0, "abc"));
  ASSERT_EQ(T.Connexion(1).Envoyes.size(), 1u);
  EXPECT_EQ(T.Connexion(1).Envoyes[0], TrameClaire(CodeEssai, 1, 2, "abc"));
  // Pins the helper itself to literal bytes, since the other comparisons rest on it. The
  // little-endian header takes 15 bytes: 01 00, the code 01 00 99 00, the ident 01 00 00 00, the
  // channel kind 02, then the length 03 00 00 00. The payload 61 62 63 follows.
  EXPECT_EQ(TrameInterne(CodeEssai, 1, 2, "abc").toHex(),
            "0100010099000100000002030000006162"
            "63");
}

TEST_F(Trames, TrameChiffreeContientLaTrameClaireDansLeBloc) {
  Chiffrer(2);
  // One broadcast reaches a clear and an encrypted connection. Both carry the same inner frame,
  // with ident 0 and kind 0 for the channel.
  ASSERT_TRUE(T.EnvoyerOrdre({0, TypeGenreEchange::GE_TousConnectes}, CodeEssai, 0, "xyz"));
  const QByteArray claire = TrameClaire(CodeEssai, 0, 0, "xyz");
  EXPECT_EQ(T.Connexion(1).Envoyes.at(0), claire);
  const QByteArray chiffree = T.Connexion(2).Envoyes.at(0);
  // 6 bytes of outer header, 40 bytes ahead of the ciphertext, then the clear frame padded to a
  // multiple of 16. The padding is never empty: 33 bytes become 48, and 32 also become 48 because
  // (32 | 15) + 1 is 48.
  ASSERT_EQ(chiffree.size(), 6 + 40 + ((claire.size() | 15) + 1));
  EXPECT_EQ(chiffree.left(6), TEcrivain().U8(1).U8(2).I32(int32_t(chiffree.size() - 6)).Octets);
  // The same block rebuilt by the test's writer with the vector the sender drew.
  const QByteArray bloc = chiffree.mid(6);
  EXPECT_EQ(bloc, BlocChiffre(claire, CleSession, bloc.left(16)));
}

TEST_F(Trames, ChargesDesOrdresReseauEtDeLaDeconnexion) {
  const TypeInfosEchange canal{1, TypeGenreEchange::GE_Unique};
  const QByteArray ordre = "ORDRE-SERIALISE";
  // The two numbers are passed as 8 then 0x40 but written as 0x40 then 8. Reading the payload back
  // below confirms that 8 is IdentInterlocuteur.
  ASSERT_TRUE(T.EnvoyerOrdreReseau(canal, TypeChaineCourte128(QStringLiteral("TOrdreEssai")), ordre, 8, 0x40));
  const QByteArray p3 = TEcrivain()
                            .U8(1)
                            .U8(0)
                            .I32(1)
                            .U8(2)
                            .ChaineLarge("TOrdreEssai", 128)
                            .U32(0x40)
                            .U32(8)
                            .U32(uint32_t(ordre.size()))
                            .Bloc(ordre)
                            .Octets;
  // The fixed part is 7 bytes, 258 for the class name and 12 for three integers, 277 in total. The
  // 15 bytes of the order bring it to 292. The name takes its full width however short the text
  // is.
  ASSERT_EQ(p3.size(), 277 + ordre.size());
  EXPECT_EQ(T.Connexion(1).Envoyes.at(0), TrameClaire(CodesOrdres::CM_ENVOYER_OrdreReseau, 1, 2, p3));

  ASSERT_TRUE(T.RepondreOrdreReseau(canal, TypeChaineCourte128(QStringLiteral("TOrdreEssai")), "REP"));
  const QByteArray p4 = TEcrivain().ChaineLarge("TOrdreEssai", 128).U32(3).Bloc("REP").Octets;
  ASSERT_EQ(p4.size(), 262 + 3);
  EXPECT_EQ(T.Connexion(1).Envoyes.at(1), TrameClaire(CodesOrdres::CM_REPONDRE_OrdreReseau, 1, 2, p4));

  ASSERT_TRUE(T.EnvoyerDeconnexion(canal, Mode::MDA_DeconnexionParAdministrateur, 45000.5));
  // The mode takes one byte and seven zero bytes follow, so the double starts at offset 8 and the
  // payload is 16 bytes. The double is compared by its bit pattern, not by a rounded value.
  const QByteArray pd = TEcrivain().U8(2).Zeros(7).U64(std::bit_cast<uint64_t>(45000.5)).Octets;
  EXPECT_EQ(T.Connexion(1).Envoyes.at(2), TrameClaire(CodesOrdres::CM_DECONNEXION, 1, 2, pd));

  TypeEnvoiOrdreReseau lu;
  ASSERT_TRUE(TypeEnvoiOrdreReseau::Lire(p3.constData(), uint32_t(p3.size()), lu));
  EXPECT_EQ(lu.NomClasse.Texte(), "TOrdreEssai");
  EXPECT_EQ(lu.Ordre, ordre);
  EXPECT_EQ(lu.IdentInterlocuteur, 8u);
  // With one byte missing, the announced order length no longer fits in the payload, and the read
  // must fail instead of returning a shortened order.
  EXPECT_FALSE(TypeEnvoiOrdreReseau::Lire(p3.constData(), uint32_t(p3.size() - 1), lu));
}

TEST(EnvoiHost, LesFormesAnciennesDonnentLaFormeDe306Octets) {
  TEcrivain version;
  // The version record is 272 bytes: a string field of 255 characters plus its length byte, then
  // four 32-bit numbers.
  version.ChaineAnsi("KVCONTROLEUR", 255).U32(5).U32(4).U32(3).U32(2);
  const QByteArray r306 = TEcrivain().U8(2).U8(3).ChaineAnsi("POSTE", 31).Bloc(version.Octets).Octets;
  const QByteArray r305 = TEcrivain().U8(2).ChaineAnsi("POSTE", 31).Bloc(version.Octets).Octets;
  const QByteArray r53 = TEcrivain().U8(2).ChaineAnsi("POSTE", 31).U32(0xDEADBEEF).U32(5).U32(4).U32(3).U32(2).Octets;
  // The forms differ by what they carry. 306 is 1 + 1 + 32 + 272; 305 lacks the product byte; 53
  // is 1 + 32 + 4 + 16, with four bytes where the longer forms hold the application name.
  ASSERT_EQ(r306.size(), 306);
  ASSERT_EQ(r305.size(), 305);
  ASSERT_EQ(r53.size(), 53);
  TTransportMemoire t;
  // Supplies the product for forms that have no product byte. The 306-byte form keeps its own,
  // which is why the first conversion gives PBR_LUMARO and not PBR_KV.
  t.GenreProduit = TypeProduitBrenmoor::PBR_KV;
  TypeEnvoiHostClient h;
  ASSERT_TRUE(t.ConvertirHostClient(r306.constData(), 306, h));
  EXPECT_EQ(h.GenreProduit, TypeProduitBrenmoor::PBR_LUMARO);
  EXPECT_EQ(h.Ecrire(), r306);
  ASSERT_TRUE(t.ConvertirHostClient(r305.constData(), 305, h));
  // The missing product is inserted as the second byte, with value 4 taken from the transport, and
  // the rest of the record shifts by one unchanged.
  EXPECT_EQ(h.Ecrire(), TEcrivain().U8(2).U8(4).Bloc(r305.mid(1)).Octets);
  ASSERT_TRUE(t.ConvertirHostClient(r53.constData(), 53, h));
  EXPECT_EQ(h.GenreProcess, TypeGenreProcess::GP_Serveur);
  EXPECT_EQ(h.GenreProduit, TypeProduitBrenmoor::PBR_KV);
  EXPECT_EQ(h.Host.Texte(), "POSTE");
  // The four bytes 0xDEADBEEF are dropped: they must not leak into the application name, which
  // stays empty, nor shift the version numbers after them.
  EXPECT_EQ(h.Version.NomApplication.Texte(), "");
  EXPECT_EQ(h.Version.NoVersion, 5u);
  EXPECT_EQ(h.Version.NoSousRelease, 2u);
  // The size alone selects the form, so neighbours of the accepted sizes are refused rather than
  // read as the nearest form.
  for (uint32_t taille : {0u, 52u, 54u, 304u, 307u}) EXPECT_FALSE(t.ConvertirHostClient(r306.constData(), taille, h));
}

TEST(EnvoiHost, EnregistrementsDuServeur) {
  TypeEnvoiHostServeur s;
  s.NomFichier = QStringLiteral("Base");
  s.Host = QStringLiteral("SRV");
  s.PortTCP = 49300;
  s.VersionBase.NoVersion = 9;
  s.IdentProfilServeur = 12;
  s.IdentifiantBase = QStringLiteral("ID");
  TEcrivain v;
  v.ChaineAnsi("", 255).U32(9).U32(0).U32(0).U32(0);
  const QByteArray attendu = TEcrivain()
                                 .ChaineAnsi("Base", 50)
                                 .ChaineAnsi("SRV", 31)
                                 .U16(49300)
                                 .Bloc(v.Octets)
                                 .U32(12)
                                 .ChaineAnsi("ID", 40)
                                 .Octets;
  // 51 + 32 + 2 + 272 + 4 + 41 bytes; each string field takes its capacity plus one.
  ASSERT_EQ(attendu.size(), 402);
  EXPECT_EQ(s.Ecrire(), attendu);
  // The old form puts four zero bytes in place of the application name and stops after the
  // profile, without IdentifiantBase. It comes to 109 bytes.
  EXPECT_EQ(
      s.EcrireAncien(),
      TEcrivain().ChaineAnsi("Base", 50).ChaineAnsi("SRV", 31).U16(49300).Zeros(4).U32(9).Zeros(12).U32(12).Octets);
  TypeEnvoiHostServeur relu;
  ASSERT_TRUE(TypeEnvoiHostServeur::Lire(attendu.constData(), 402, relu));
  EXPECT_EQ(relu.Ecrire(), attendu);
}

TEST_F(Trames, EnvoyerHostRemplitPuisMetLeNomDeLHote) {
  // The callback receives the ident of the target channel and may fill the record, but the host
  // name is set after it runs, so the value it puts in Host is lost.
  T.SurRemplirHostServeur = [](TCommunicationIp*, int32_t ident, TypeEnvoiHostServeur& h) {
    h.IdentProfilServeur = uint32_t(ident);
    h.Host = QStringLiteral("écrasé");
  };
  ASSERT_TRUE(T.EnvoyerHost({2, TypeGenreEchange::GE_Unique}));
  const QByteArray trame = T.Connexion(2).Envoyes.at(0);
  // Skips the 6-byte outer header; the helper decodes what follows.
  const TypeTrameInterne t = DecoderTrameClaire(trame.mid(6), 1 << 20);
  ASSERT_EQ(t.Parametre.size(), 402);
  TypeEnvoiHostServeur h;
  ASSERT_TRUE(TypeEnvoiHostServeur::Lire(t.Parametre.constData(), 402, h));
  EXPECT_EQ(h.IdentProfilServeur, 2u);
  // The Host field holds at most 31 characters, so a longer machine name is cut before the
  // comparison.
  EXPECT_EQ(h.Host.Texte(), GetNomHoteLocal().left(31));
}

// --- Reception -------------------------------------------------------------------------

TEST_F(Trames, UneTrameEtDemieLaSecondeAttendLaSuite) {
  const QByteArray a = Essai("un"), b = Essai("deux");
  // The cut falls inside the second frame. The complete frame is dispatched at once and the
  // partial one stays in the buffer without a report until its remaining bytes arrive.
  T.Recevoir(1, a + b.left(b.size() / 2));
  ASSERT_EQ(Recus.size(), 1u);
  EXPECT_EQ(Recus[0].Parametre, "un");
  // The channel is the one written in the frame, ident 7, although the bytes came in on connection
  // 1.
  EXPECT_EQ(Recus[0].Canal, (TypeInfosEchange{7, TypeGenreEchange::GE_Unique}));
  T.Recevoir(1, b.mid(b.size() / 2));
  ASSERT_EQ(Recus.size(), 2u);
  EXPECT_EQ(Recus[1].Parametre, "deux");
  EXPECT_TRUE(Rapports.isEmpty());
  EXPECT_EQ(T.Connexion(1).Reception->Taille(), 0);
}

TEST_F(Trames, UnTraitementQuiRepondFauxLaisseLaSuitePourLaProchaineReception) {
  ReponseTraitement = false;
  T.Recevoir(1, Essai("un") + Essai("deux"));
  ASSERT_EQ(Recus.size(), 1u);
  ReponseTraitement = true;
  // An empty reception brings no bytes but restarts the reading of those already buffered. The
  // frame whose handler answered false is not dispatched again; reading resumes at the next one.
  T.Recevoir(1, {});
  ASSERT_EQ(Recus.size(), 2u);
  EXPECT_EQ(Recus[1].Parametre, "deux");
}

struct TCasRejet {
  // Becomes part of the googletest name, so it must be unique in the list and made of ASCII
  // letters, digits or underscores.
  const char* Nom;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  QByteArray (*Trame)();
  QString Rapport;   // empty: no report
  bool SuivanteLue;  // the frame after it is dispatched in the same round
};

class RejetsDeTrames : public Trames, public testing::WithParamInterface<TCasRejet> {};

TEST_P(RejetsDeTrames, RapportEtSuite) {
  const TCasRejet& c = GetParam();
  // A valid frame always follows the faulty one, which shows whether reading went on. One entry in
  // Recus means only the valid frame was dispatched. None means the whole buffer was discarded,
  // and its size is then checked to be 0.
  T.Recevoir(1, c.Trame() + Essai("suite"));
  if (c.Rapport.isEmpty()) {
    EXPECT_TRUE(Rapports.isEmpty()) << Rapports.join('|').toStdString();
  } else {
    EXPECT_EQ(Rapports, QStringList{c.Rapport});
  }
  ASSERT_EQ(Recus.size(), c.SuivanteLue ? 1u : 0u);
  if (!c.SuivanteLue) {
    EXPECT_EQ(T.Connexion(1).Reception->Taille(), 0);
  }
}

// Two families show here. When the outer frame is well formed and its content can be decoded, a
// wrong code or size costs that frame alone. When the version, format, length or compressed data
// is wrong, the rest of the buffer goes too. The last two cases bracket the inflation limit of 15
// + 10240 bytes: a payload of 10241 is refused while inflating, whereas 10240 passes and fails
// only on its unknown code.
INSTANTIATE_TEST_SUITE_P(
    Cas, RejetsDeTrames,
    testing::Values(
        TCasRejet{"Version2", [] { return TrameExterne(1, Compress2(TrameInterne(CodeEssai, 0, 0, "ab")), 2); },
                  "Version 2 non supportée", false},
        TCasRejet{"Format3", [] { return TrameExterne(3, Compress2(TrameInterne(CodeEssai, 0, 0, "ab"))); },
                  "Format 3 inconnu", false},
        TCasRejet{"LongueurHorsLimite", [] { return TEcrivain().U8(1).U8(1).I32(0x0C800001).Octets; },
                  "Exception (Taille erronée !) pendant le décodége de l'ordre", false},
        TCasRejet{"LongueurNegative", [] { return TEcrivain().U8(1).U8(1).I32(-1).Octets; },
                  "Exception (Taille erronée !) pendant le décodége de l'ordre", false},
        TCasRejet{"ChiffreeSurConnexionClaire",
                  [] { return TrameChiffree(TrameClaire(CodeEssai, 0, 0, "ab"), CleSession); }, "", true},
        TCasRejet{"UnOctetDeTrop", [] { return TrameClaire(CodeEssai, 0, 0, "123456789"); },
                  "Taille erronée (9 hors de [2,8])pour ordre ESSAI (0x990001)", true},
        TCasRejet{"CodeZeroVide", [] { return TrameClaire(0, 0, 0, ""); }, "", true},
        TCasRejet{"CodeZeroAvecCharge", [] { return TrameClaire(0, 0, 0, "x"); }, "Ordre réseau (0) non trouvé", true},
        TCasRejet{"CodeInconnu", [] { return TrameClaire(0x123, 0, 0, ""); }, "Ordre réseau (0x123) non trouvé", true},
        TCasRejet{"ZlibInvalide", [] { return TrameExterne(1, "pas du zlib"); },
                  "Exception (Données compressées invalides) pendant le décodége de l'ordre", false},
        TCasRejet{"InterneCourte",
                  [] { return TrameExterne(1, Compress2(TrameInterne(CodeEssai, 0, 0, "ab").left(14))); },
                  "Exception (Trame interne tronquée) pendant le décodége de l'ordre", false},
        TCasRejet{"InterneAnnonceTrop",
                  [] {
                    QByteArray i = TrameInterne(CodeEssai, 0, 0, "abcd");
                    // Offset 11 is the low byte of the length, after 2 + 4 + 4 + 1 bytes. The
                    // frame now announces 5 bytes but holds 4.
                    i[11] = 5;
                    return TrameExterne(1, Compress2(i));
                  },
                  "Exception (Trame interne tronquée) pendant le décodége de l'ordre", false},
        // The largest declared payload here is CM_ENVOYER_HOST's 10240 bytes.
        TCasRejet{"InflationAuDelaDeLaLimite",
                  [] { return TrameExterne(1, Compress2(TrameInterne(CodeEssai, 0, 0, QByteArray(10241, 'z')))); },
                  "Exception (Données compressées trop volumineuses) pendant le décodége de l'ordre", false},
        TCasRejet{"InflationALaLimite",
                  [] { return TrameExterne(1, Compress2(TrameInterne(0x123, 0, 0, QByteArray(10240, 'z')))); },
                  "Ordre réseau (0x123) non trouvé", true}),
    [](const testing::TestParamInfo<TCasRejet>& i) { return std::string(i.param.Nom); });

TEST_F(Trames, ConnexionChiffreeLitLesTramesChiffreesEtSignaleLesAutres) {
  Chiffrer(1);
  T.Recevoir(1, TrameChiffree(Essai("ok"), CleSession));
  ASSERT_EQ(Recus.size(), 1u);
  EXPECT_EQ(Recus[0].Parametre, "ok");
  // The clear frame and the one under another key are each reported and skipped, and the third is
  // still read. A frame that cannot be decrypted does not empty the buffer.
  T.Recevoir(1, Essai("clair") + TrameChiffree(Essai("autre cle"), "autre") + TrameChiffree(Essai("fin"), CleSession));
  EXPECT_EQ(Rapports, (QStringList{"Trame en clair sur une connexion chiffrée", "Trame chiffrée indéchiffrable"}));
  ASSERT_EQ(Recus.size(), 2u);
  EXPECT_EQ(Recus[1].Parametre, "fin");
}

TEST_F(Trames, UnBlocAuxTaillesIncoherentesVideLeBuffer) {
  Chiffrer(1);
  QByteArray bloc = BlocChiffre(Essai("ok"), CleSession, QByteArray(16, '\1'));
  // Offset 36 lies in the 40 bytes ahead of the ciphertext. Adding 16 keeps a multiple of the
  // cipher block but contradicts the real size, so decryption raises an exception and the frame
  // behind is lost with the buffer.
  bloc[36] = char(bloc[36] + 16);
  T.Recevoir(1, TrameExterne(2, bloc) + Essai("suite"));
  EXPECT_EQ(Rapports, QStringList{"Exception (Échec de l'opération de chiffrement) pendant le décodége de l'ordre"});
  EXPECT_TRUE(Recus.empty());
}

TEST_F(Trames, EmissionPuisReceptionChiffreesDeBoutEnBout) {
  Chiffrer(2);
  T.EnvoyerOrdre({0, TypeGenreEchange::GE_TousConnectes}, CodeEssai, 0, "aller");
  T.Recevoir(2, T.Connexion(2).Envoyes.at(0));
  ASSERT_EQ(Recus.size(), 1u);
  EXPECT_EQ(Recus[0].Parametre, "aller");
}

// The ciphers are kept per key: frames of two connections interleaved, one of
// them changing its key more often than the cache holds keys.
TEST_F(Trames, ChaqueConnexionLitEtEcritAvecSaCleMemeQuandLesClesChangent) {
  Chiffrer(1);
  Chiffrer(2);
  // Going three rounds past the cache capacity forces keys to be replaced while connection 1 keeps
  // using the same one.
  for (int i = 0; i < int(TCacheChiffreursTrames::TailleMax) + 3; ++i) {
    const QString cle = QStringLiteral("clé %1").arg(i);
    for (TypeInfosFlux& f : T.Connexion(2).Flux) f.Cle = cle;
    T.Recevoir(2, TrameChiffree(Essai("deux"), cle));
    T.Recevoir(1, TrameChiffree(Essai("un"), CleSession));
    ASSERT_TRUE(T.EnvoyerOrdre({0, TypeGenreEchange::GE_TousConnectes}, CodeEssai, 0, "retour"));
    T.Recevoir(1, T.Connexion(1).Envoyes.back());
    T.Recevoir(2, T.Connexion(2).Envoyes.back());
    ASSERT_TRUE(Rapports.isEmpty()) << i << ": " << Rapports.join(QLatin1Char(' ')).toStdString();
    // Each round dispatches four orders: one frame for each connection, then the broadcast read
    // back by each. Round 0 ends with 4 entries, round 1 with 8.
    ASSERT_EQ(Recus.size(), size_t(4 * (i + 1)));
    EXPECT_EQ(Recus[Recus.size() - 4].Parametre, "deux");
    EXPECT_EQ(Recus[Recus.size() - 3].Parametre, "un");
    EXPECT_EQ(Recus[Recus.size() - 2].Parametre, "retour");
    EXPECT_EQ(Recus[Recus.size() - 1].Parametre, "retour");
  }
  // A frame under a key the connection left is refused.
  T.Recevoir(2, TrameChiffree(Essai("ancienne"), QStringLiteral("clé 0")));
  EXPECT_EQ(Rapports, QStringList{"Trame chiffrée indéchiffrable"});
}

TEST_F(Trames, ChaqueRapportCompteEchangeDonneesALaBlacklist) {
  TClassBlackListageClientServeur blackListe;
  // The limit is far above the points gathered here, so blacklisting does not interfere with the
  // count.
  blackListe.SetLimiteBlackListage(TypeGenreEntiteABlacklister::EntiteIP, 1000000);
  blackListe.DeclarerEvenement(QString::fromUtf8(EvenementEchangeDonnees), false, true, 10, 0);
  T.BlackListage = &blackListe;
  // Three different faults at 10 points each give 30. The frame with the unsupported version comes
  // last because it discards what follows it in the buffer.
  T.Recevoir(1, TrameClaire(0x123, 0, 0, "") + TrameClaire(CodeEssai, 0, 0, "1") + TrameExterne(1, "x", 2));
  ASSERT_EQ(Rapports.size(), 3);
  TypeBlackListageCSIP fiche;
  ASSERT_TRUE(blackListe.TableIP().Lire(
      blackListe.TableIP().Chercher(DecomposerAdresseIP(AdresseEnTexte(T.Connexion(1).Adresse)), QString()), fiche));
  EXPECT_EQ(fiche.PointBlackList, 30u);
}

TEST_F(Trames, InactifNeLitRien) {
  T.Desactiver(Mode::MDA_Aucun, true);
  T.Recevoir(1, Essai("un"));
  EXPECT_TRUE(Recus.empty());
}

TEST_F(Trames, LaCoucheIpTraceSesOrdresSurLaTraceReseau) {
  QTemporaryDir dossier;
  auto* trace =
      new TTraceSimple(QStringLiteral("Reseau"), true, 9, false, dossier.filePath(QStringLiteral("r.traces")));
  trace->Activer(1);
  T.EnvoyerOrdre({2, TypeGenreEchange::GE_Unique}, CodeEssai, 0, "abcd");
  T.Recevoir(1, Essai("ef", 5));
  T.Desactiver(Mode::MDA_Aucun, true);
  // Destroyed before the file is opened, so the test reads what the trace has left on disk.
  delete trace;
  QFile f(dossier.filePath(QStringLiteral("r.traces")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString texte = QString::fromUtf8(f.readAll());
  // The trace prints the address of the TCommunicationIp part in upper-case hexadecimal. The cast
  // matters because a base subobject may not share the address of the whole object.
  const QString objet = QString::number(quintptr(static_cast<TCommunicationIp*>(&T)), 16).toUpper();
  EXPECT_TRUE(texte.contains(QStringLiteral("TCommunicationIp(%1, TCP/#2).EnvoyerOrdre (Ordre : ESSAI)").arg(objet)))
      << texte.toStdString();
  // #5 is the ident carried by the frame, not connection 1 that received it.
  EXPECT_TRUE(texte.contains(
      QStringLiteral("TCommunicationIp(%1, TCP/#5).TraiterOrdreReseau (Ordre : ESSAI(990001)) !").arg(objet)))
      << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("TCommunicationIp(%1 TCP).DesactiverCommunication () !").arg(objet)));
}

// --- Activation -------------------------------------------------------------------------

TEST_F(Trames, DesactiverAvecUneCauseAnnonceLaDeconnexionATous) {
  T.Desactiver(Mode::MDA_ArretFonctionServeur, false);
  EXPECT_FALSE(T.Actif());
  // Same 16-byte payload as EnvoyerDeconnexion, with mode 4 and a zero double, whose bits are all
  // zero; hence one byte and 15 zeros.
  const QByteArray attendu = TrameClaire(CodesOrdres::CM_DECONNEXION, 0, 0, TEcrivain().U8(4).Zeros(15).Octets);
  for (int id : {1, 2}) {
    ASSERT_EQ(T.Connexion(id).Envoyes.size(), 1u);
    EXPECT_EQ(T.Connexion(id).Envoyes[0], attendu);
    EXPECT_EQ(DecoderTrameClaire(T.Connexion(id).Envoyes[0].mid(6), 100).Parametre.size(), 16);
  }
}

TEST_F(Trames, DesactiverSansCauseNEnvoieRien) {
  EXPECT_TRUE(T.Desactiver(Mode::MDA_Aucun, false));
  EXPECT_TRUE(T.Connexion(1).Envoyes.empty());
  // The second call finds the transport already inactive and returns false.
  EXPECT_FALSE(T.Desactiver(Mode::MDA_Aucun, false));
}

TEST(ActivationCommunicationIp, DemandesEtEvenements) {
  TTransportMemoire t;
  int activations = 0, desactivations = 0;
  // Stays false throughout: the plain activation is refused by the callback, and passing true
  // succeeds in spite of it. Desactiver follows the same rule with its second argument.
  bool accord = false;
  t.SurDemandeActivation = [&](TCommunicationIp*) { return accord; };
  t.SurActivation = [&](TCommunicationIp*) { ++activations; };
  t.SurDesactivation = [&](TCommunicationIp*) { ++desactivations; };
  EXPECT_FALSE(t.Activer(false));
  EXPECT_EQ(activations, 0);
  EXPECT_TRUE(t.Activer(true));
  EXPECT_FALSE(t.Activer(true));  // already active
  EXPECT_EQ(activations, 1);
  t.SurDemandeDesactivation = [](TCommunicationIp*) { return false; };
  EXPECT_FALSE(t.Desactiver(TypeModeDeconnexionApplicatif::MDA_Aucun, false));
  EXPECT_TRUE(t.Actif());
  EXPECT_TRUE(t.Desactiver(TypeModeDeconnexionApplicatif::MDA_Aucun, true));
  EXPECT_EQ(desactivations, 1);
  EXPECT_EQ(t.GetNomProtocole(), "TCP");
}

TEST(ProduitsCommunicationIp, ProduitsAcceptes) {
  TTransportMemoire t;
  t.CodeProduit = "KV";
  t.ProduitsAcceptes = QStringList{"PN"};
  // Accepted are an empty code, the transport's own code even though the list omits it, and a code
  // from the list.
  for (const char* p : {"", "KV", "PN"}) EXPECT_TRUE(t.EstProduitAccepte(p)) << p;
  EXPECT_FALSE(t.EstProduitAccepte("EDT"));
}

TEST(TableOrdresTransport, LesOrdresDeLaBase) {
  TTransportMemoire t;
  TypeOrdreReseau o;
  ASSERT_TRUE(t.ChercherOrdre(CodesOrdres::CM_ENVOYER_HOST, o));
  // The bounds cover the shortest host record, 53 bytes, and set the largest payload of the table.
  EXPECT_EQ(o.TailleMin, 53u);
  EXPECT_EQ(o.TailleMax, 10240u);
  EXPECT_EQ(t.GetNomOrdre(CodesOrdres::CM_DECONNEXION), "CM_DECONNEXION");
  EXPECT_EQ(t.GetNomOrdre(CodesOrdres::CM_DEMANDER_HOST), "CM_DEMANDER_HOST");
  // The 15 bytes are the inner header, which is inflated together with the payload and so counts
  // towards the limit.
  EXPECT_EQ(t.TailleMaxDecompressee(), 15 + 10240);
}

}  // namespace
