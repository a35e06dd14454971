// Addresses, end points, the services database, the owner of a port and the network exceptions.

#include <gtest/gtest.h>

#include <QBuffer>

#include "foundation/tests/ProcessusEssai.h"
#include "network/adresses/ExceptionsReseau.h"
#include "network/adresses/HoteLocal.h"
#include "network/adresses/IPAddress.h"
#include "network/adresses/IPEndPoint.h"
#include "network/adresses/ProprietairePort.h"
#include "serialisation/formatters/BinaryFormatter.h"
#include "serialisation/objets/Resultat.h"

namespace {

TEST(IPAddress, LePremierOctetEstDansLOctetDePoidsFaible) {
  const TIPAddress adresse(TypeAddressIPV4InBytes{10, 0, 0, 1});
  EXPECT_EQ(adresse.Adresse(), 0x0100000Au);
  EXPECT_EQ(adresse.ToString(), "10.0.0.1");
  EXPECT_EQ(adresse.GetAddressBytes(), (TypeAddressIPV4InBytes{10, 0, 0, 1}));
  // 2 is the value of AF_INET.
  EXPECT_EQ(adresse.AddressFamily(), 2);
  EXPECT_EQ(TIPAddress::EnChaine(0x0100007Fu), "127.0.0.1");
  // From the network-order value as from its text: the blacklist reads either.
  EXPECT_EQ(DecomposerAdresseIP(0x0302010Au), DecomposerAdresseIP(QStringLiteral("10.1.2.3")));
  // Read from the low byte up, 0x0302010A gives 0x0A, 0x01, 0x02, 0x03, hence 10, 1, 2, 3.
  EXPECT_EQ(DecomposerAdresseIP(0x0302010Au), (std::array<uint32_t, 4>{10, 1, 2, 3}));
  EXPECT_TRUE(TIPAddress::Loopback()->IsLoopback());
  EXPECT_FALSE(adresse.IsLoopback());
  EXPECT_EQ(TIPAddress::Any()->ToString(), "0.0.0.0");
  EXPECT_EQ(TIPAddress::Broadcast()->ToString(), "255.255.255.255");
}

// One text and the normalised address it must give; the null pointer is kept apart from any text
// because it selects the refusal branch of the test.
struct CasParse {
  const char* Texte;
  const char* Attendu;  // nullptr: not an address
};

class ParseAdresse : public testing::TestWithParam<CasParse> {};

// Runs each text through both Parse overloads, EstAdresseIPValide and, for refused texts,
// DecomposerAdresseIP. They must agree, so a change in what one of them accepts has to be made in
// the others.
TEST_P(ParseAdresse, DonneLAdresseOuRien) {
  const CasParse& cas = GetParam();
  const std::unique_ptr<TIPAddress> adresse = TIPAddress::Parse(QString::fromUtf8(cas.Texte));
  // Starting from 9 shows that a refused text really writes zeros: octets left untouched would add
  // up to 36.
  uint8_t a = 9, b = 9, c = 9, d = 9;
  const bool valide = TIPAddress::Parse(QString::fromUtf8(cas.Texte), a, b, c, d);
  EXPECT_EQ(EstAdresseIPValide(QString::fromUtf8(cas.Texte)), valide);
  if (!cas.Attendu) {
    EXPECT_FALSE(adresse);
    EXPECT_FALSE(valide);
    // The octets are unsigned, so a zero sum proves that all four are zero.
    EXPECT_EQ(a + b + c + d, 0);
    EXPECT_EQ(DecomposerAdresseIP(QString::fromUtf8(cas.Texte)), (std::array<uint32_t, 4>{0, 0, 0, 0}));
    return;
  }
  ASSERT_TRUE(adresse);
  EXPECT_EQ(adresse->ToString(), cas.Attendu);
  EXPECT_TRUE(valide);
  EXPECT_EQ(QStringLiteral("%1.%2.%3.%4").arg(a).arg(b).arg(c).arg(d), cas.Attendu);
}

// Spaces are dropped even in the middle of an address, but a tab, a line feed, a /24 suffix and an
// octet of 256 each make the whole text invalid. Host names are refused as well, since nothing
// here is looked up.
INSTANTIATE_TEST_SUITE_P(
    Textes, ParseAdresse,
    testing::Values(CasParse{" 10. 0.0.1 ", "10.0.0.1"}, CasParse{"192.168.1.250", "192.168.1.250"},
                    CasParse{"255.255.255.255", "255.255.255.255"}, CasParse{" 255.255.255.255", "255.255.255.255"},
                    CasParse{"0.0.0.0", "0.0.0.0"}, CasParse{"serveur.lycee", nullptr}, CasParse{"localhost", nullptr},
                    CasParse{"", nullptr}, CasParse{"1.2.3.256", nullptr}, CasParse{"1.2.3.4\tfin", nullptr},
                    CasParse{"1.2.3.4\n", nullptr}, CasParse{"1.2.3.4/24", nullptr}));

// TryParse answers with the error object, so a null result means success. On failure the output
// text is emptied, not left at its former "x"; on success it receives the address without its
// spaces.
TEST(IPAddress, TryParseDonneLErreurAvecLeTexte) {
  QString formattee = "x";
  IPtr<IErreur> erreur = TIPAddress::TryParse(QStringLiteral("serveur.lycee"), formattee);
  ASSERT_TRUE(erreur);
  EXPECT_EQ(erreur->GetMessage(), "la chaîne serveur.lycee n'est pas une adresse valide");
  EXPECT_TRUE(formattee.isEmpty());
  EXPECT_FALSE(TIPAddress::TryParse(QStringLiteral(" 10. 0.0.1 "), formattee));
  EXPECT_EQ(formattee, "10.0.0.1");
}

TEST(IPAddress, EqualAvecUneAdresseManquanteEstFaux) {
  const TIPAddress zero(0u), autreZero(0u), un(TypeAddressIPV4InBytes{10, 0, 0, 1});
  EXPECT_FALSE(TIPAddress::Equal(nullptr, &zero));
  EXPECT_FALSE(TIPAddress::Equal(&zero, nullptr));
  EXPECT_FALSE(TIPAddress::Equal(nullptr, nullptr));
  EXPECT_TRUE(TIPAddress::Equal(&zero, &autreZero));
  EXPECT_FALSE(TIPAddress::Equal(&zero, &un));
}

// The expected values are full byte reversals, which is what these conversions do on a
// little-endian host; a big-endian one would leave the numbers unchanged.
TEST(IPAddress, OrdreDesOctets) {
  EXPECT_EQ(TIPAddress::HostToNetworkOrder(uint16_t(0x1234)), 0x3412);
  EXPECT_EQ(TIPAddress::HostToNetworkOrder(uint32_t(0x12345678)), 0x78563412u);
  EXPECT_EQ(TIPAddress::NetworkToHostOrder(uint64_t(0x0102030405060708ull)), 0x0807060504030201ull);
}

// Fixes the stored form at six bytes: the octets 0a 00 00 01, then the port with its high byte
// first, 49300 being 0xC094. Data already written depends on this order.
TEST(IPEndPoint, SerialiseLAdresseEnsuiteLePortEnOrdreReseau) {
  QBuffer flux;
  flux.open(QIODevice::ReadWrite);
  TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &flux);
  const TIPEndPoint point(TIPAddress(TypeAddressIPV4InBytes{10, 0, 0, 1}), 49300);
  EXPECT_EQ(point.ToString(), "10.0.0.1:49300");
  const_cast<TIPEndPoint&>(point).Serialiser(f.get(), TFSComplet::Classe());
  EXPECT_EQ(flux.data().toHex(), QByteArray("0a000001c094"));

  // The same buffer and formatter serve for writing and reading, so the position must return to
  // the start before the end point is read back.
  flux.seek(0);
  TIPEndPoint relu;
  relu.Deserialiser(f.get(), TFSComplet::Classe());
  EXPECT_EQ(relu.ToString(), "10.0.0.1:49300");
  // Both the port and the address of the socket structure are in network order, which is why the
  // port is compared through htons.
  const sockaddr_in sa = relu.VersSockAddr();
  EXPECT_EQ(sa.sin_family, AF_INET);
  EXPECT_EQ(sa.sin_port, htons(49300));
  EXPECT_EQ(sa.sin_addr.s_addr, 0x0100000Au);
}

// Depends on the machine it runs on: the host needs a name, and the services database must list
// http for tcp. An unknown name and a null one both give an empty optional.
TEST(HoteLocal, NomEtServices) {
  EXPECT_FALSE(GetNomHoteLocal().isEmpty());
  const std::optional<TEntreeService> http = ChercherServiceParNom(QStringLiteral("http"), QStringLiteral("tcp"));
  ASSERT_TRUE(http) << "/etc/services (netbase) is missing";
  EXPECT_EQ(http->Port, 80);
  EXPECT_EQ(http->Protocole, "tcp");
  EXPECT_FALSE(ChercherServiceParNom(QStringLiteral("service-inconnu-kv"), QStringLiteral("tcp")));
  EXPECT_FALSE(ChercherServiceParNom(QString(), QStringLiteral("tcp")));
  // The marker lets the test accept a list that was replaced as well as one that was extended. It
  // is skipped in the loop, because it is not an address itself.
  QStringList adresses{"inchangee"};
  ListerAdressesIPLocales(adresses);
  for (const QString& a : adresses)
    if (a != "inchangee") {
      EXPECT_TRUE(EstAdresseIPValide(a)) << a.toStdString();
    }
}

// A helper process that holds a port on loopback until it is told to end.
class TProcessusPort {
 public:
  // The helper prints its port as a line of text. If it does not start, or the line is not a
  // number, the port stays or becomes 0, which the test checks before going on.
  explicit TProcessusPort(const char* protocole) {
    if (FProcessus.Demarrer(QStringLiteral("network_aide_port"), {QString::fromLatin1(protocole)}))
      FPort = uint16_t(FProcessus.LireLigne(10000).toUInt());
  }
  void Terminer() { FProcessus.Arreter(10000); }
  uint16_t Port() const { return FPort; }

 private:
  TProcessusEssai FProcessus;
  // Zero stands for "no port obtained".
  uint16_t FPort = 0;
};

struct CasProprietaire {
  const char* Protocole;
  TypeDefinitionProtocole Genre;
};

class ProprietairePort : public testing::TestWithParam<CasProprietaire> {};

// Goes through both wordings of the message: the one naming the process while the helper holds the
// port, then the general advice once it has ended. The second exception must be built after the
// helper stops, as the owner is looked up anew.
TEST_P(ProprietairePort, LeMessageNommeLeProcessusQuiTientLePort) {
  TProcessusPort processus(GetParam().Protocole);
  const uint16_t port = processus.Port();
  ASSERT_NE(port, 0);
  const QString nom = NomProtocole(GetParam().Genre);
  EXPECT_EQ(EActivationImpossible(GetParam().Genre, port).Message(),
            QStringLiteral("Impossible d'activer l'application sur le port %1 %2 car l'application "
                           "network_aide_port utilise ce port.")
                .arg(nom)
                .arg(port));
  processus.Terminer();
  // Filled beforehand to show that a failed lookup empties the module name.
  QString module = "x";
  const bool trouve = GetParam().Genre == TypeDefinitionProtocole::TCP ? ProcessusProprietairePortTcp(port, module)
                                                                       : ProcessusProprietairePortUdp(port, module);
  EXPECT_FALSE(trouve);
  EXPECT_TRUE(module.isEmpty());
  const EActivationImpossible standard(GetParam().Genre, port);
  EXPECT_EQ(standard.Message(), QStringLiteral("Impossible d'activer l'application sur le port %1 %2. Vérifier "
                                               "qu'il n'est pas déjà utilisé par une autre application.")
                                    .arg(nom)
                                    .arg(port));
  EXPECT_EQ(standard.PortNum(), port);
  EXPECT_STREQ(standard.ClassName(), "EActivationImpossible");
}

INSTANTIATE_TEST_SUITE_P(Protocoles, ProprietairePort,
                         testing::Values(CasProprietaire{"tcp", TypeDefinitionProtocole::TCP},
                                         CasProprietaire{"udp", TypeDefinitionProtocole::UDP}));

TEST(ExceptionsReseau, Messages) {
  EXPECT_EQ(EConversionPortImpossible(QStringLiteral("kvinconnu")).Message(),
            "Impossible d'activer l'application sur le port 'kvinconnu'. Vérifier votre configuration réseau ou "
            "essayer avec le n° de port correspondant.");
  const EErreurReseau erreur(10054, QStringLiteral("10.0.0.2"));
  // No system text goes with the code here: the quoted description is just the number in
  // parentheses.
  EXPECT_EQ(erreur.Message(), "Une erreur réseau est survenue (\"(10054)\" sur le socket \"10.0.0.2\").");
  EXPECT_EQ(erreur.CodeErreur(), 10054);
  try {
    // Called through the base type on purpose: a plain throw of that reference would slice the
    // object down to Exception. Relancer has to throw the real type, so that handlers for the
    // network family catch it and ClassName still gives the derived name.
    static_cast<const Exception&>(erreur).Relancer();
  } catch (const EExceptionReseau& e) {
    EXPECT_STREQ(e.ClassName(), "EErreurReseau");
  }
}

}  // namespace
