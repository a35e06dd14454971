#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <QStringList>
#include <random>
#include <thread>
#include <vector>

#include "foundation/reflexion/Comparaisons.h"

namespace {
QCollator CollateurEssai(bool sansCasse) {
  QCollator c(QLocale(QLocale::French, QLocale::France));
  c.setCaseSensitivity(sansCasse ? Qt::CaseInsensitive : Qt::CaseSensitive);
  return c;
}

int SigneEssai(int r) { return r < 0 ? -1 : (r > 0 ? 1 : 0); }

QString Montrer(const QString& texte) {
  QString montre;
  for (const QChar c : texte)
    montre += c.unicode() >= 0x20 && c.unicode() < 0x7F ? QString(c)
                                                        : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
  return u'"' + montre + u'"';
}

// The pairs on which ComparerTexteUtilisateur and a fresh collator of the
// same settings differ in sign, in both orders (the first few shown).
struct Desaccords {
  int Nombre = 0;
  QStringList Exemples;
};

void ComparerAuCollateur(const QCollator& reference, bool sansCasse, const QString& a, const QString& b,
                         Desaccords& d) {
  for (const auto& [x, y] : {std::pair(&a, &b), std::pair(&b, &a)}) {
    const int attendu = SigneEssai(reference.compare(*x, *y)), obtenu = ComparerTexteUtilisateur(*x, *y, sansCasse);
    if (attendu == obtenu) continue;
    if (++d.Nombre <= 5)
      d.Exemples << QStringLiteral("%1 / %2: %3 au lieu de %4").arg(Montrer(*x), Montrer(*y)).arg(obtenu).arg(attendu);
  }
}

// Short texts (up to 8 characters, one in five up to 40) mostly over a small alphabet (letters of both cases, digits,
// blanks, punctuation), sometimes any printable ASCII, sometimes a character
// that is not (accented letters, a combining accent, controls); each paired
// with a near copy: one letter's case changed, a character replaced,
// inserted or removed, the text cut short, or another text.
Desaccords TextesAleatoires(bool sansCasse, unsigned graine, int paires) {
  static const QString petit = QStringLiteral("aAbBeEzZ019 -'.");
  static const QString horsAscii = QStringLiteral(u"éÉèœŒ\u0301\u00A0\x01\t\x7F");
  const QCollator reference = CollateurEssai(sansCasse);
  std::mt19937 alea(graine);
  const auto tirer = [&](unsigned n) { return static_cast<qsizetype>(alea() % n); };
  const auto caractere = [&]() -> QChar {
    const auto tirage = alea() % 100;
    if (tirage < 3) return horsAscii[tirer(static_cast<unsigned>(horsAscii.size()))];
    if (tirage < 15) return QChar(static_cast<char16_t>(0x20 + alea() % 95));
    return petit[tirer(static_cast<unsigned>(petit.size()))];
  };
  const auto texte = [&] {
    QString t;
    for (qsizetype n = alea() % 5 ? tirer(9) : tirer(41); n > 0; --n) t += caractere();
    return t;
  };
  Desaccords d;
  for (int n = 0; n < paires; ++n) {
    const QString a = texte();
    QString b = a;
    const qsizetype place = tirer(static_cast<unsigned>(a.size() + 1));
    switch (alea() % 6) {
      case 0: b = texte(); break;
      case 1: b.insert(place, caractere()); break;
      case 2: b.truncate(place); break;
      case 3: b.remove(place, 1); break;
      case 4:
        if (place < b.size()) b[place] = b[place].isUpper() ? b[place].toLower() : b[place].toUpper();
        break;
      default:
        if (place < b.size()) b[place] = caractere();
    }
    ComparerAuCollateur(reference, sansCasse, a, b, d);
  }
  return d;
}
}  // namespace

TEST(ComparerTexteUtilisateur, CasChoisis) {
  const struct {
    QString A, B;
    int AvecCasse, SansCasse;
  } cas[] = {
      {"", "", 0, 0},
      {"", "a", -1, -1},
      {"", " ", -1, -1},
      {"a", "A", -1, 0},  // lower case first
      {"ab", "Ab", -1, 0},
      {"ab", "aB", -1, 0},
      {"aB", "Ab", -1, 0},  // the first letter that differs by its case decides
      {"Ab", "AB", -1, 0},
      {"ab", "Aa", 1, 1},  // the letters before the case
      {"a", "A ", -1, -1},
      {"A", "a ", -1, -1},
      {"Nom 12 A", "Nom 12 a", 1, 0},
      {"Nom 12 A", "Nom 2 A", -1, -1},  // no numeric order
      {"Nom12", "Nom 12", 1, 1},        // blanks and punctuation are not ignored
      {"co-op", "coop", -1, -1},
      {"a'b", "a.b", 1, 1},
      {"Dupond", "Dupont", -1, -1},
      {"Dupont", "dupont", 1, 0},
      {"_", "-", -1, -1},
      {"~", "$", -1, -1},
      {"9", "a", -1, -1},
      {"e", u"é"_qs, -1, -1},
      {u"é"_qs, "f", -1, -1},
      {u"é"_qs, "E", 1, 1},
      {u"É"_qs, u"é"_qs, 1, 0},
      {u"e\u0301"_qs, u"é"_qs, 0, 0},
      {"oe", u"œ"_qs, -1, -1},
      {QStringLiteral("a\x01") + u'b', "ab", 0, 0},  // a control character is ignored by the collator
      {"\x01", "", 1, 1},
      {"a\x7F", "a", 0, 0},
  };
  for (const bool sansCasse : {false, true}) {
    const QCollator reference = CollateurEssai(sansCasse);
    for (const auto& c : cas) {
      const int attendu = sansCasse ? c.SansCasse : c.AvecCasse;
      EXPECT_EQ(ComparerTexteUtilisateur(c.A, c.B, sansCasse), attendu)
          << qPrintable(Montrer(c.A)) << " / " << qPrintable(Montrer(c.B)) << " sans casse " << sansCasse;
      EXPECT_EQ(ComparerTexteUtilisateur(c.B, c.A, sansCasse), -attendu);
      EXPECT_EQ(SigneEssai(reference.compare(c.A, c.B)), attendu) << qPrintable(Montrer(c.A));
    }
    EXPECT_TRUE(ComparaisonAsciiParRangs(sansCasse)) << "sans casse " << sansCasse;
  }
}

TEST(ComparerTexteUtilisateur, CaracteresSeulsCommeLeCollateur) {
  QStringList textes = {QString()};
  for (char16_t c = 0; c < 0x250; ++c) textes << QString(QChar(c));
  for (const bool sansCasse : {false, true}) {
    const QCollator reference = CollateurEssai(sansCasse);
    Desaccords d;
    for (qsizetype i = 0; i < textes.size(); ++i)
      for (qsizetype j = i; j < textes.size(); ++j) ComparerAuCollateur(reference, sansCasse, textes[i], textes[j], d);
    EXPECT_EQ(d.Nombre, 0) << "sans casse " << sansCasse << ": " << qPrintable(d.Exemples.join(u"; "));
  }
}

TEST(ComparerTexteUtilisateur, TextesAleatoiresCommeLeCollateur) {
  for (const bool sansCasse : {false, true}) {
    const Desaccords d = TextesAleatoires(sansCasse, sansCasse ? 7u : 11u, 150000);
    EXPECT_EQ(d.Nombre, 0) << "sans casse " << sansCasse << ": " << qPrintable(d.Exemples.join(u"; "));
  }
}

// Names of 0 to 40 characters with one character that is not printable
// ASCII, at each place in turn, against the same name without it or with a
// letter there: the whole of both texts decides whether they go to the
// collator.
TEST(ComparerTexteUtilisateur, UnCaractereHorsAsciiAChaquePlace) {
  const QString modele = QStringLiteral("Dupont-Martin Claire 1234 Nom 12 A zZ'.");
  const char16_t intrus[] = {0x01, 0x1F, 0x7F, 0x80, 0xA0, 0xE9, 0x100, 0x301, 0x2019, 0xFF21, 0xFFFF};
  for (const bool sansCasse : {false, true}) {
    const QCollator reference = CollateurEssai(sansCasse);
    Desaccords d;
    for (qsizetype n = 0; n <= modele.size(); ++n) {
      const QString nom = modele.left(n);
      for (qsizetype place = 0; place <= n; ++place)
        for (const char16_t c : intrus) {
          QString avec = nom;
          avec.insert(place, QChar(c));
          ComparerAuCollateur(reference, sansCasse, avec, nom, d);
          QString remplace = nom;
          if (place < n) remplace[place] = QChar(c);
          ComparerAuCollateur(reference, sansCasse, remplace, nom, d);
          ComparerAuCollateur(reference, sansCasse, avec, nom + u'a', d);
        }
    }
    EXPECT_EQ(d.Nombre, 0) << "sans casse " << sansCasse << ": " << qPrintable(d.Exemples.join(u"; "));
  }
}

// Each thread builds and checks its own tables and collators.
TEST(ComparerTexteUtilisateur, ChaqueThreadSesTables) {
  std::vector<Desaccords> resultats(4);
  std::vector<bool> actives(resultats.size());
  std::vector<std::thread> fils;
  for (std::size_t k = 0; k < resultats.size(); ++k)
    fils.emplace_back([&, k] {
      const bool sansCasse = k % 2 == 1;
      resultats[k] = TextesAleatoires(sansCasse, static_cast<unsigned>(100 + k), 20000);
      actives[k] = ComparaisonAsciiParRangs(sansCasse);
    });
  for (auto& f : fils) f.join();
  for (std::size_t k = 0; k < resultats.size(); ++k) {
    EXPECT_EQ(resultats[k].Nombre, 0) << k << ": " << qPrintable(resultats[k].Exemples.join(u"; "));
    EXPECT_TRUE(actives[k]) << k;
  }
}

// The check refuses the table of a collator whose order is not the one of
// ranks then case; the C locale's case-insensitive order (code points of the
// folded letters) is.
TEST(ComparerTexteUtilisateur, VerificationDesRangsSelonLeCollateur) {
  const struct {
    QLocale Locale;
    Qt::CaseSensitivity Casse;
    bool Numerique, SansPonctuation, Conforme;
  } cas[] = {
      {QLocale(QLocale::French, QLocale::France), Qt::CaseSensitive, false, false, true},
      {QLocale(QLocale::French, QLocale::France), Qt::CaseInsensitive, false, false, true},
      {QLocale(QLocale::French, QLocale::France), Qt::CaseSensitive, true, false, false},  // "10" after "9"
      {QLocale(QLocale::French, QLocale::France), Qt::CaseInsensitive, true, false, false},
      {QLocale(QLocale::French, QLocale::France), Qt::CaseSensitive, false, true, false},  // "a-b" = "ab"
      {QLocale(QLocale::French, QLocale::France), Qt::CaseInsensitive, false, true, false},
      {QLocale::c(), Qt::CaseSensitive, false, false, false},  // "A" < "[" < "a"
      {QLocale::c(), Qt::CaseInsensitive, false, false, true},
  };
  for (const auto& c : cas) {
    QCollator collateur(c.Locale);
    collateur.setCaseSensitivity(c.Casse);
    collateur.setNumericMode(c.Numerique);
    collateur.setIgnorePunctuation(c.SansPonctuation);
    EXPECT_EQ(VerifierRangsAscii(collateur), c.Conforme)
        << qPrintable(c.Locale.name()) << " casse " << c.Casse << " numerique " << c.Numerique << " ponctuation "
        << c.SansPonctuation;
  }
}
