/*
 * Tests the XML form of a registry tree: writing it, reading it back and refusing bad files. A
 * tree full of awkward names and values must survive the round trip unchanged, while a simple one
 * must give an exact, readable text. A table of faulty inputs then checks that a failed read gives
 * a reason and leaves the caller's tree alone.
 */
#include <gtest/gtest.h>

#include "foundation/tests/ImpressionQt.h"
#include "platform/reglages/FormatRegistreXml.h"

namespace {

TCleRegistre ArbreDifficile() {
  TCleRegistre racine;
  // The value with an empty name sits directly under the root, so the round trip also covers
  // unnamed values.
  racine.Valeurs.push_back({QString(), TValeurRegistre::DeChaine(QStringLiteral("valeur par défaut"))});
  TCleRegistre cle{QStringLiteral("Élèves & <profs>"), {}, {}};
  // Each string breaks a naive writer in its own way. Parsers turn a carriage return into a line
  // feed, blanks at the ends may be trimmed, and XML 1.0 cannot hold U+0001, a lone surrogate or
  // U+FFFF even as a character reference.
  const QString difficiles[] = {
      QString(),
      QStringLiteral("ligne 1\r\nligne 2\rfin\n"),
      QStringLiteral("\t  blancs autour  \t"),
      QStringLiteral("<&>\"' ]]>"),
      QStringLiteral("emoji 😀"),
      QString(QChar(0x01)) + QStringLiteral("contrôle"),
      QString(QChar(0xD800)) + QStringLiteral("surrogat seul"),
      QString(QChar(0xFFFF)),
  };
  // Numbers the values s0 to s7 so that their names stay distinct, since a file with duplicate
  // names is refused.
  int i = 0;
  for (const QString& s : difficiles)
    cle.Valeurs.push_back({QStringLiteral("s%1").arg(i++), TValeurRegistre::DeChaine(s)});
  cle.Valeurs.push_back({QStringLiteral("chemin\\avec\\barres"), TValeurRegistre::DeEntier(0)});
  // Combines a control character in the name with the largest 32-bit value, 4294967295.
  cle.Valeurs.push_back({QString(QChar(0x02)) + QStringLiteral("nom"), TValeurRegistre::DeEntier(0xFFFFFFFFu)});
  // The explicit length is needed because the first byte is zero and would otherwise end the array
  // at once.
  cle.Valeurs.push_back({QStringLiteral("bin"), TValeurRegistre::DeBinaire(QByteArray("\x00\xFF\x10", 3))});
  cle.Valeurs.push_back({QStringLiteral("vide"), TValeurRegistre::DeBinaire(QByteArray())});
  // The empty item in the middle must not be dropped or taken for the end of the list; the empty
  // list added next is a separate case.
  cle.Valeurs.push_back(
      {QStringLiteral("liste"), TValeurRegistre::DeMultiChaine(
                                    {QStringLiteral("A"), QString(), QStringLiteral("B\r\n"), QString(QChar(0x03))})});
  cle.Valeurs.push_back({QStringLiteral("liste vide"), TValeurRegistre::DeMultiChaine({})});
  cle.SousCles.push_back(TCleRegistre{QString(QChar(0x04)) + QStringLiteral("clé"), {}, {}});
  // push_back stores a copy, so cle has to be complete before this point.
  racine.SousCles.push_back(cle);
  return racine;
}

}  // namespace

TEST(FormatRegistreXml, ToutRevientALIdentique) {
  const TCleRegistre arbre = ArbreDifficile();
  const QByteArray xml = EcrireRucheXml(arbre, TypeRuche::Utilisateur);
  TCleRegistre relu;
  QString raison;
  ASSERT_TRUE(LireRucheXml(xml, relu, raison)) << qPrintable(raison) << xml.constData();
  EXPECT_TRUE(relu == arbre);
}

TEST(FormatRegistreXml, LisibleParUnHumain) {
  TCleRegistre racine;
  TCleRegistre session{QStringLiteral("Session"), {}, {}};
  session.Valeurs.push_back(
      {QStringLiteral("Base 1"), TValeurRegistre::DeChaine(QStringLiteral("/srv/école.profils"))});
  session.Valeurs.push_back({QStringLiteral("Compte"), TValeurRegistre::DeEntier(42)});
  racine.SousCles.push_back(session);
  const QString xml = QString::fromUtf8(EcrireRucheXml(racine, TypeRuche::Machine));
  // The comparison is exact: two spaces per level, bare line feeds, a final line break, numbers in
  // decimal and accents as they are rather than encoded.
  EXPECT_EQ(xml, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<registre format=\"1\" ruche=\"machine\">\n"
                                "  <cle nom=\"Session\">\n"
                                "    <valeur nom=\"Base 1\" type=\"REG_SZ\">/srv/école.profils</valeur>\n"
                                "    <valeur nom=\"Compte\" type=\"REG_DWORD\">42</valeur>\n"
                                "  </cle>\n"
                                "</registre>\n"));
}

TEST(FormatRegistreXml, FichiersRefuses) {
  const QByteArray entete = "<?xml version=\"1.0\"?><registre format=\"1\" ruche=\"utilisateur\">";
  const QByteArray fin = "</registre>";
  // Several entries sit just past a limit: 4294967296 is one more than 32 bits can hold, and the
  // last two exceed the depth and size limits by one. The duplicates differ only in case, V and v
  // or A and a, so names are compared without regard to case.
  const struct {
    const char* Cas;
    QByteArray Octets;
  } cas[] = {
      {"vide", QByteArray()},
      {"pas du XML", "bonjour"},
      {"autre racine", "<racine format=\"1\"/>"},
      {"autre format", "<registre format=\"2\"/>"},
      {"DTD", "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"x\">]><registre format=\"1\"/>"},
      {"tronqué", entete + "<cle nom=\"a\">"},
      {"élément inconnu", entete + "<autre/>" + fin},
      {"texte dans une clé", entete + "du texte" + fin},
      {"type inconnu", entete + "<valeur nom=\"v\" type=\"REG_QWORD\">1</valeur>" + fin},
      {"entier négatif", entete + "<valeur nom=\"v\" type=\"REG_DWORD\">-1</valeur>" + fin},
      {"entier trop grand", entete + "<valeur nom=\"v\" type=\"REG_DWORD\">4294967296</valeur>" + fin},
      {"entier vide", entete + "<valeur nom=\"v\" type=\"REG_DWORD\"></valeur>" + fin},
      {"hexadécimal impair", entete + "<valeur nom=\"v\" type=\"REG_BINARY\">abc</valeur>" + fin},
      {"hexadécimal faux", entete + "<valeur nom=\"v\" type=\"REG_BINARY\">zz</valeur>" + fin},
      {"valeur en double",
       entete + "<valeur nom=\"V\" type=\"REG_SZ\">a</valeur><valeur nom=\"v\" type=\"REG_SZ\"/>" + fin},
      {"clé en double", entete + "<cle nom=\"A\"/><cle nom=\"a\"/>" + fin},
      {"clé sans nom", entete + "<cle nom=\"\"/>" + fin},
      {"nom absent", entete + "<valeur type=\"REG_SZ\">a</valeur>" + fin},
      {"base64 faux", entete + "<valeur nom64=\"@@@\" type=\"REG_SZ\">a</valeur>" + fin},
      {"codage inconnu", entete + "<valeur nom=\"v\" type=\"REG_SZ\" codage=\"rot13\">a</valeur>" + fin},
      {"élément dans une chaîne", entete + "<valeur nom=\"v\" type=\"REG_SZ\"><b/></valeur>" + fin},
      {"entité inconnue", entete + "<valeur nom=\"v\" type=\"REG_SZ\">&nbsp;</valeur>" + fin},
      {"deux racines", entete + fin + "<registre format=\"1\"/>"},
      {"trop profond", entete + QByteArray("<cle nom=\"c\">").repeated(ProfondeurMaxCles + 1) +
                           QByteArray("</cle>").repeated(ProfondeurMaxCles + 1) + fin},
      {"trop grand", QByteArray(TailleMaxFichierRuche + 1, ' ')},
  };
  for (const auto& c : cas) {
    TCleRegistre racine;
    // This marker value makes any change visible: a reader that cleared or partly filled the tree
    // before failing would no longer match avant.
    racine.Valeurs.push_back({QStringLiteral("témoin"), TValeurRegistre::DeEntier(1)});
    const TCleRegistre avant = racine;
    QString raison;
    EXPECT_FALSE(LireRucheXml(c.Octets, racine, raison)) << c.Cas;
    EXPECT_FALSE(raison.isEmpty()) << c.Cas;
    EXPECT_TRUE(racine == avant) << c.Cas;
  }
}

// Exactly ProfondeurMaxCles nested keys are accepted, and the table above refuses one more, so
// together they fix the limit. The registre element does not count as a level, and its ruche
// attribute may be left out.
TEST(FormatRegistreXml, ProfondeurMaximaleAcceptee) {
  const QByteArray xml = "<registre format=\"1\">" + QByteArray("<cle nom=\"c\">").repeated(ProfondeurMaxCles) +
                         QByteArray("</cle>").repeated(ProfondeurMaxCles) + "</registre>";
  TCleRegistre racine;
  QString raison;
  EXPECT_TRUE(LireRucheXml(xml, racine, raison)) << qPrintable(raison);
}
