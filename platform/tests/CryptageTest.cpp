#include <gtest/gtest.h>

#include "foundation/noyau/Exceptions.h"
#include "foundation/tests/ImpressionQt.h"
#include "platform/crypto/Cryptage.h"

namespace {

TEST(Cryptage, ScramblingIsItsOwnInverseAndDependsOnTheKey) {
  uint8_t tampon[4 + 10] = {1, 2, 3, 4, 'a', 0, 'b', 0, 'c', 0, 'd', 0, 'e', 0};
  uint8_t original[sizeof tampon];
  std::memcpy(original, tampon, sizeof tampon);
  AppliquerCryptage(tampon, sizeof tampon, 4, false);
  EXPECT_NE(std::memcmp(tampon, original, sizeof tampon), 0);
  EXPECT_EQ(std::memcmp(tampon, original, 4), 0);  // the key stays in clear
  uint8_t autreCle[sizeof tampon];
  std::memcpy(autreCle, original, sizeof tampon);
  autreCle[0] = 9;
  AppliquerCryptage(autreCle, sizeof autreCle, 4, false);
  EXPECT_NE(std::memcmp(tampon + 4, autreCle + 4, 10), 0);
  AppliquerCryptage(tampon, sizeof tampon, 4, false);
  EXPECT_EQ(std::memcmp(tampon, original, sizeof tampon), 0);
}

TEST(Cryptage, OddPayloads) {
  uint8_t impair[4 + 3] = {1, 2, 3, 4, 5, 6, 7};
  try {
    AppliquerCryptage(impair, sizeof impair, 4, false);
    FAIL();
  } catch (const ERangeError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("La mémoire tampon de cryptage doit être de taille paire"));
  }
  AppliquerCryptage(impair, sizeof impair, 4, true);
  EXPECT_EQ(impair[6], 7);  // the last odd byte is left as it is
  uint8_t court[5] = {1, 2, 3, 4, 42};
  AppliquerCryptage(court, sizeof court, 4, true);
  EXPECT_EQ(court[4], 42);
}

TEST(Cryptage, KeyMaterialIsASetting) {
  TypeLoginCrypte login;
  login.SetValeur("admin");
  const TypeMateriauCleCryptage defaut = MateriauCleCryptage();
  EXPECT_EQ(defaut, MateriauCleCryptageParDefaut());
  DefinirMateriauCleCryptage({1, 2, 3, 4});
  EXPECT_NE(login.GetValeur(), "ADMIN");  // another material cannot read it
  DefinirMateriauCleCryptage(defaut);
  EXPECT_EQ(login.GetValeur(), "ADMIN");
}

TEST(LoginCrypte, TrimsUpperCasesAndHidesItsValue) {
  TypeLoginCrypte a, b;
  a.SetValeur(" \t Dupont.Élise\r\n");
  b.SetValeur("dupont.élise");
  EXPECT_EQ(a.GetValeur(), QStringLiteral("DUPONT.ÉLISE"));
  EXPECT_TRUE(a.MemeValeurQue(b));
  EXPECT_NE(a.GetValeurCrypteeHexa(), b.GetValeurCrypteeHexa());  // fresh seeds
  EXPECT_FALSE(a.GetValeurCrypteeHexa().contains("DUPONT"));
  const QByteArray brut(reinterpret_cast<const char*>(a.FValeurCryptee.data()), 68);
  const QString clair = QStringLiteral("DUPONT");
  EXPECT_FALSE(brut.contains(QByteArray(reinterpret_cast<const char*>(clair.utf16()), 12)));
  TypeLoginCrypte s;
  s.SetValeur(QStringLiteral("straße"));
  EXPECT_EQ(s.GetValeur(), QStringLiteral("STRAßE"));  // one character for one character
}

TEST(LoginCrypte, EdgeCases) {
  struct Cas {
    QString texte;
    bool accepte;
    QString valeur;
  };
  const Cas cas[] = {
      {"", true, ""},
      {QString(32, 'x'), true, QString(32, 'X')},
      {QString(33, 'x'), false, {}},
      {"  " + QString(32, 'y') + "  ", true, QString(32, 'Y')},
  };
  for (const Cas& c : cas) {
    TypeLoginCrypte l;
    if (!c.accepte) {
      EXPECT_THROW(l.SetValeur(c.texte), EArgumentException);
      continue;
    }
    l.SetValeur(c.texte);
    EXPECT_EQ(l.GetValeur(), c.valeur);
  }
}

TEST(MotDePasseCrypte, CaseKeptOrNotButComparedWithout) {
  TypeMotDePasseCrypte a, b;
  a.SetValeurAvecCase("Secret");
  b.SetValeur("secret");
  EXPECT_EQ(a.GetValeur(), "Secret");
  EXPECT_EQ(b.GetValeur(), "SECRET");
  EXPECT_TRUE(a.MemeValeurQue(b));
  EXPECT_EQ(a.Longueur(), 6);
  EXPECT_THROW(a.SetValeur(QString(13, 'p')), EArgumentException);
  a.SetValeur(" espace ");  // passwords are not trimmed
  EXPECT_EQ(a.GetValeur(), " ESPACE ");
  TypeMotDePasseCrypte c;
  c.SetValeur("autre");
  EXPECT_NE(ComparerMotDePasseCryptes(a, c), 0);
  EXPECT_EQ(ComparerMotDePasseCryptes(a, a), 0);
}

TEST(LoginCrypte, RecordsCompareByTheirTextsInIndexes) {
  const TComparateur_ logins = ComparateurDuType(TypeLoginCrypte::InfoType(), sizeof(TypeLoginCrypte));
  const TComparateur_ mots = ComparateurDuType(TypeMotDePasseCrypte::InfoType(), sizeof(TypeMotDePasseCrypte));
  ASSERT_TRUE(logins && mots);
  TypeLoginCrypte a, b, c;
  a.SetValeur("bernard");
  b.SetValeur("BERNARD");
  c.SetValeur("alice");
  EXPECT_EQ(logins(&a, &b), 0);
  EXPECT_EQ(logins(&c, &a), -1);
  TypeMotDePasseCrypte m1, m2;
  m1.SetValeurAvecCase("Clef");
  m2.SetValeur("clef");
  EXPECT_EQ(mots(&m1, &m2), 0);
  EXPECT_EQ(TypeLoginCrypte::InfoType()->Taille, 68);
  EXPECT_EQ(TypeMotDePasseCrypte::InfoType()->Taille, 28);
}

TEST(MotDePasseCrypte, HexForm) {
  TypeMotDePasseCrypte a;
  a.SetValeur("abc");
  const QString hexa = a.GetValeurCrypteeHexa();
  EXPECT_EQ(hexa.size(), 56);
  TypeMotDePasseCrypte b;
  b.SetValeurCrypteeHexa(hexa);
  EXPECT_EQ(b.GetValeur(), "ABC");
  for (const QString& mauvais : {hexa.left(55), hexa.toLower(), QString(56, 'G')}) {
    if (mauvais == hexa) continue;
    try {
      b.SetValeurCrypteeHexa(mauvais);
      ADD_FAILURE() << mauvais.toStdString();
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Valeur héxadécimale incorrecte"));
    }
  }
  uint8_t rien[1];
  EXPECT_TRUE(EssayerHexaEnOctets("", rien, 0));
}

TEST(MotDePasseCrypte, OldSingleByteForm) {
  // An old value: seed, then single-byte text scrambled with an odd payload allowed.
  auto ancien = [](const QByteArray& texte) {
    QByteArray b(4 + 9, '\0');
    b[0] = 7;
    b.replace(4, texte.size(), texte);
    AppliquerCryptage(reinterpret_cast<uint8_t*>(b.data()), int(b.size()), 4, true);
    return b;
  };
  TypeMotDePasseCrypte m;
  m.DepuisTableauOctets(ancien("Clef"), true);
  EXPECT_EQ(m.GetValeur(), "Clef");
  m.DepuisChaineCourte(ancien("Clef"));
  EXPECT_EQ(m.GetValeur(), "CLEF");
  QByteArray marqueur(4 + 12, '\0');
  marqueur[0] = 3;
  marqueur.replace(4, 12, TypeMotDePasseCrypte::MarqueurSansMotDePasse().toLatin1());
  AppliquerCryptage(reinterpret_cast<uint8_t*>(marqueur.data()), int(marqueur.size()), 4, true);
  m.DepuisTableauOctets(marqueur, false);
  EXPECT_EQ(m.GetValeur(), "");
  TypeLoginCrypte l;
  l.DepuisChaineCourte(ancien("admin"));
  EXPECT_EQ(l.GetValeur(), "ADMIN");
  l.DepuisChaineCourte(ancien("\x80uro\xE9"));  // single bytes are Windows-1252
  EXPECT_EQ(l.GetValeur(), QStringLiteral("€UROÉ"));
}

}  // namespace
