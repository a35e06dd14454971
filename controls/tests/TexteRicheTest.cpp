// Our RTF subset: what is written reads back, the escapes of the text, the
// parts of other writers' RTF that are skipped, and texts refused whole.

#include <gtest/gtest.h>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "controls/rtf/TexteRiche.h"

namespace {

// A run of text with a single format. An invalid colour, an empty link or an empty font name means
// that the property is not set.
struct TMorceau {
  QString Texte;
  bool Gras = false, Italique = false, Souligne = false;
  double Points = 12;
  QColor Couleur;
  QString Lien;
  QString Police;
};

void Ajouter(QTextCursor& curseur, const TMorceau& m) {
  QTextCharFormat format;
  format.setFontWeight(m.Gras ? QFont::Bold : QFont::Normal);
  format.setFontItalic(m.Italique);
  format.setFontUnderline(m.Souligne);
  format.setFontPointSize(m.Points);
  // Colour, link and font are set only when given, so that an absent property stays absent in the
  // source document and can be compared as such.
  if (m.Couleur.isValid()) format.setForeground(m.Couleur);
  if (!m.Lien.isEmpty()) {
    format.setAnchor(true);
    format.setAnchorHref(m.Lien);
  }
  if (!m.Police.isEmpty()) format.setFontFamilies({m.Police});
  curseur.insertText(m.Texte, format);
}

// Every fragment of the document, in order, as the writer sees it.
QList<TMorceau> Morceaux(const QTextDocument& document) {
  QList<TMorceau> morceaux;
  for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next())
    for (auto it = bloc.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      const QStringList familles = f.fontFamilies().toStringList();
      // The values follow the field order of TMorceau. The colour is read only if the property
      // exists, because a default brush reports black, which would look like a chosen colour. Of
      // the font families only the first is kept.
      morceaux.append({it.fragment().text(), f.fontWeight() >= QFont::Bold, f.fontItalic(), f.fontUnderline(),
                       f.fontPointSize(), f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor(),
                       f.isAnchor() ? f.anchorHref() : QString(), familles.isEmpty() ? QString() : familles.first()});
    }
  return morceaux;
}

TEST(TexteRiche, WhatIsWrittenReadsBack) {
  QTextDocument source;
  QTextCursor curseur(&source);
  Ajouter(curseur, {QStringLiteral("Emploi du temps "), true, false, false, 12, {}, {}, {}});
  Ajouter(curseur, {QStringLiteral("de l'élève"), false, true, false, 14, QColor(200, 0, 0), {}, QStringLiteral("Arial")});
  curseur.insertBlock();
  QTextBlockFormat centre;
  centre.setAlignment(Qt::AlignHCenter);
  // Applies to the current block only, so the first paragraph keeps its default alignment.
  curseur.setBlockFormat(centre);
  Ajouter(curseur, {QStringLiteral("Voir "), false, false, true, 9, {}, {}, QStringLiteral("Times New Roman")});
  Ajouter(curseur, {QStringLiteral("le site"), false, false, false, 9, {}, QStringLiteral("https://korvane.example/aide"), {}});
  // Mixes a character of the ANSI code page, one outside it, and the braces and backslash that RTF
  // reserves for itself.
  Ajouter(curseur, {QStringLiteral(" : 5 € {Ω} \\ fin"), false, false, false, 9, {}, {}, {}});

  const QByteArray rtf = TTexteRiche::Ecrire(source);
  QTextDocument relu;
  QString erreur;
  ASSERT_TRUE(TTexteRiche::Lire(rtf, relu, &erreur)) << erreur.toStdString() << "\n" << rtf.toStdString();
  EXPECT_EQ(relu.toPlainText(), source.toPlainText());
  // The mask drops the vertical flags, which could otherwise make equal horizontal alignments
  // differ.
  EXPECT_EQ(relu.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  const QList<TMorceau> attendus = Morceaux(source);
  const QList<TMorceau> lus = Morceaux(relu);
  // Sizes are asserted first, since the loop indexes both lists; a run split or merged by the
  // reader stops the test here.
  ASSERT_EQ(lus.size(), attendus.size()) << rtf.toStdString();
  for (int k = 0; k < lus.size(); ++k) {
    EXPECT_EQ(lus[k].Texte, attendus[k].Texte) << k;
    EXPECT_EQ(lus[k].Gras, attendus[k].Gras) << k;
    EXPECT_EQ(lus[k].Italique, attendus[k].Italique) << k;
    EXPECT_EQ(lus[k].Souligne, attendus[k].Souligne) << k;
    EXPECT_EQ(lus[k].Points, attendus[k].Points) << k;
    EXPECT_EQ(lus[k].Couleur, attendus[k].Couleur) << k;
    EXPECT_EQ(lus[k].Lien, attendus[k].Lien) << k;
    // A run written without a font is not compared, so the reader may give it one.
    if (!attendus[k].Police.isEmpty()) {
      EXPECT_EQ(lus[k].Police, attendus[k].Police) << k;
    }
  }
  // Written again, the same bytes.
  EXPECT_EQ(TTexteRiche::Ecrire(relu), rtf);
}

TEST(TexteRiche, AnsiCharactersAsHexOthersAsUnicodeEscapes) {
  QTextDocument document(QStringLiteral("é€Ω{}\\😀"));
  const QByteArray rtf = TTexteRiche::Ecrire(document);
  // In code page 1252 é is e9 and € is 80, while Ω is outside it and becomes 937 with "?" as
  // fallback. Numbers are signed 16-bit, so the emoji is written as its two surrogates: D83D is
  // 55357 - 65536 = -10179 and DE00 is 56832 - 65536 = -8704.
  EXPECT_TRUE(rtf.contains("\\'e9\\'80\\u937?\\{\\}\\\\\\u-10179?\\u-8704?")) << rtf.toStdString();
  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
  QTextDocument relu;
  ASSERT_TRUE(TTexteRiche::Lire(rtf, relu));
  EXPECT_EQ(relu.toPlainText(), document.toPlainText());
}

TEST(TexteRiche, OtherWritersDestinationsAndSkipsAreLeftOut) {
  struct Cas {
    const char* rtf;
    const char* texte;
  };
  for (const Cas c : {Cas{"{\\rtf1{\\*\\generator Word;}{\\info{\\title Titre}}{\\stylesheet{\\s0 Normal;}}Bonjour\\par Monde}",
                          "Bonjour\u2029Monde"},
                      Cas{"{\\rtf1\\uc2 a\\u8364xxb}", "a€b"},
                      Cas{"{\\rtf1 a\\'e9\\~b\\line c\\tab d}", "aé\u00a0b\u2028c\td"},
                      Cas{"{\\rtf1 {\\b gras}\\unknownword12 {\\*\\unknowndest texte} fin}", "gras fin"}}) {
    QTextDocument document;
    ASSERT_TRUE(TTexteRiche::Lire(c.rtf, document)) << c.rtf;
    // The raw text keeps the paragraph and line separators and the no-break space, which
    // toPlainText() would turn into newlines and a plain space.
    EXPECT_EQ(document.toRawText(), QString::fromUtf8(c.texte)) << c.rtf;
  }
}

TEST(TexteRiche, RefusedWholeLeavingTheDocument) {
  // In turn: no RTF header, a group left open, empty input, and nesting that is too deep. The last
  // has 301 opening and 301 closing braces, so its depth is refused and not an imbalance.
  for (const QByteArray& rtf : {QByteArray("Bonjour"), QByteArray("{\\rtf1 coupé"), QByteArray(),
                                QByteArray("{\\rtf1") + QByteArray(300, '{') + QByteArray(301, '}')}) {
    QTextDocument document(QStringLiteral("intact"));
    QString erreur;
    EXPECT_FALSE(TTexteRiche::Lire(rtf, document, &erreur)) << rtf.left(40).toStdString();
    EXPECT_FALSE(erreur.isEmpty());
    // The error may come late in the input, as with the unclosed group, yet nothing read before it
    // may reach the document.
    EXPECT_EQ(document.toPlainText(), QStringLiteral("intact"));
  }
}

}  // namespace
