// The fixed-width version record: its bytes and its conversions.

#include <gtest/gtest.h>

#include <cstring>

#include "serialisation/chainescourtes/NetVersion.h"

namespace {

// Converts version values to the fixed 272-byte record and back, and looks at the record's memory
// as plain bytes. A length byte and 255 name bytes come first, then four 32-bit numbers from
// offset 256. The tests cover exact positions, what is lost when a value does not fit, and the
// type information, which has to agree with that layout.
QByteArray OctetsNetVersion(const TypeNetVersion& version) {
  return QByteArray(reinterpret_cast<const char*>(&version), sizeof version);
}

// Copies the four bytes instead of casting the pointer, so position need not be aligned. It does
// no bounds check: position + 4 must not exceed the size.
uint32_t Mot(const QByteArray& octets, int position) {
  uint32_t valeur = 0;
  std::memcpy(&valeur, octets.constData() + position, 4);
  return valeur;
}

TEST(NetVersion, GardeNomEtNumerosAuxPositionsDuFormat) {
  const TypeVersion version({17, 1, 0, 3}, QStringLiteral("Kvcontrôle"));
  const TypeNetVersion net(version);
  const QByteArray octets = OctetsNetVersion(net);
  ASSERT_EQ(octets.size(), 272);
  EXPECT_EQ(uint8_t(octets[0]), 10);
  // The accented letter takes a single byte, so the name is 10 bytes long; the 245 zero bytes
  // after it fill the field up to 1 + 10 + 245 = 256.
  EXPECT_EQ(octets.mid(1, 10), QByteArray("Kvcontr\xF4le"));
  EXPECT_EQ(octets.mid(11, 245), QByteArray(245, '\0'));
  EXPECT_EQ(Mot(octets, 256), 17u);
  EXPECT_EQ(Mot(octets, 260), 1u);
  EXPECT_EQ(Mot(octets, 264), 0u);
  EXPECT_EQ(Mot(octets, 268), 3u);

  const auto relue = TypeVersion(net);
  EXPECT_EQ(relue.Numeros, QList<uint8_t>({17, 1, 0, 3}));
  EXPECT_EQ(relue.NomApplication, version.NomApplication);
}

TEST(NetVersion, UnNumeroTropGrandDonneSonOctetBas) {
  TypeNetVersion net;
  net.NoVersion = 300;
  net.NoSousRelease = 0x1FF;
  // Each number is reduced to its low byte: 300 - 256 = 44, and 0x1FF gives 255. The two numbers
  // left unset come out as 0.
  EXPECT_EQ(TypeVersion(net).Numeros, QList<uint8_t>({44, 0, 0, 255}));
}

// A name longer than 255 is cut, that being the most its length byte can express. Missing numbers
// become 0 and those after the fourth are dropped.
TEST(NetVersion, RameneLaVersionAQuatreNumerosEtCoupeLeNom) {
  const TypeNetVersion courte(TypeVersion({9, 2}, QString(300, u'n')));
  EXPECT_EQ(courte.NomApplication.FLongueur, 255);
  EXPECT_EQ(TypeVersion(courte).NomApplication, QString(255, u'n'));
  EXPECT_EQ(TypeVersion(courte).Numeros, QList<uint8_t>({9, 2, 0, 0}));
  const TypeNetVersion longue(TypeVersion({1, 2, 3, 4, 5, 6}, QString()));
  EXPECT_EQ(TypeVersion(longue).Numeros, QList<uint8_t>({1, 2, 3, 4}));
  EXPECT_EQ(longue.NoSousRelease, 4u);
}

TEST(NetVersion, InformationDeTypeALaDispositionDuFormat) {
  const TTypeInfo* info = TypeInfoDe<TypeNetVersion>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Nom, QStringLiteral("TypeNetVersion"));
  EXPECT_EQ(info->Taille, 272);
  ASSERT_EQ(info->Champs.size(), 5);
  EXPECT_EQ(info->Champs[0].NomType, QStringLiteral("TypeChaineCourte255Ansi"));
  EXPECT_EQ(info->Champs[1].Offset, 256);
  // The last number starts at 256 + 3 * 4 = 268 and ends at 272, the full size.
  EXPECT_EQ(info->Champs[4].Offset, 268);
}

}  // namespace
