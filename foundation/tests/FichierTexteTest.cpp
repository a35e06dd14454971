/*
 * Checks reading and writing text with an encoding, through files and through streams that are
 * already open. Writing puts the mark of the encoding before the text and returns the bytes
 * written; reading returns the bytes read and the encoding it found. Passing that encoding back to
 * the next write is what keeps a file in its format, and the parameterised test follows this path.
 * The others cover empty text, missing marks, old content and errors.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include "foundation/noyau/Exceptions.h"
#include "foundation/tests/ImpressionQt.h"
#include "foundation/texte/FichierTexte.h"

namespace {

// Reads through a plain QFile, so the bytes are seen without the class under test.
QByteArray LireOctets(const QString& chemin) {
  QFile f(chemin);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

void EcrireOctets(const QString& chemin, const QByteArray& octets) {
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(octets);
}

struct TCasEncodage {
  const char* Nom;
  PEncodage Encodage;
  QByteArray Attendu;  // of the text "Aé€\r\n😀"
  // Called by googletest to print the parameter, so a failure shows the name of the case instead
  // of raw memory.
  friend void PrintTo(const TCasEncodage& c, std::ostream* os) { *os << c.Nom; }
};

class FichierTexteEncodage : public testing::TestWithParam<TCasEncodage> {
 protected:
  QTemporaryDir FDossier;
};

// Holds characters of one to four UTF-8 bytes, the last one a surrogate pair in UTF-16, and a line
// end that must come through unchanged.
const QString TexteEssai = QStringLiteral("Aé€\r\n😀");

}  // namespace

TEST_P(FichierTexteEncodage, EcritLaMarquePuisRelitAlIdentique) {
  const QString chemin = FDossier.filePath(QStringLiteral("texte.txt"));
  TFichierTexte fichier(chemin);
  const int64_t ecrits = fichier.EcrireContenu(TexteEssai, GetParam().Encodage);
  EXPECT_EQ(LireOctets(chemin), GetParam().Attendu);
  // The count includes the mark: for UTF-8, 3 + 12 = 15 bytes.
  EXPECT_EQ(ecrits, GetParam().Attendu.size());

  QString relu;
  PEncodage effectif;
  // ANSI is only the fallback here: a mark in the file wins over it, and the ANSI case, which has
  // none, depends on it.
  EXPECT_EQ(TFichierTexte(chemin).LireContenu(relu, TEncodage::ANSI(), effectif), GetParam().Attendu.size());
  EXPECT_EQ(effectif->PageDeCode(), GetParam().Encodage->PageDeCode());
  // ANSI has no byte for the emoji and wrote a question mark (3f), so that text cannot come back
  // equal.
  if (GetParam().Encodage->EstUnicode()) {
    EXPECT_EQ(relu, TexteEssai);
  }

  // Written back with the encoding found, the bytes are the same.
  TFichierTexte(chemin).EcrireContenu(relu, effectif);
  EXPECT_EQ(LireOctets(chemin), GetParam().Attendu);
}

INSTANTIATE_TEST_SUITE_P(Encodages, FichierTexteEncodage,
                         testing::Values(TCasEncodage{"UTF8", TEncodage::UTF8(),
                                                      QByteArray::fromHex("efbbbf41c3a9e282ac0d0af09f9880")},
                                         TCasEncodage{"UTF16LE", TEncodage::Unicode(),
                                                      QByteArray::fromHex("fffe4100e900ac200d000a003dd800de")},
                                         TCasEncodage{"UTF16BE", TEncodage::BigEndianUnicode(),
                                                      QByteArray::fromHex("feff004100e920ac000d000ad83dde00")},
                                         TCasEncodage{"ANSI", TEncodage::ANSI(), QByteArray::fromHex("41e9800d0a3f")}),
                         [](const auto& essai) { return std::string(essai.param.Nom); });

TEST(FichierTexte, TexteVideNEcritRienPasMemeLaMarque) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("vide.txt"));
  // Old content shows that the file is emptied, not merely left alone.
  EcrireOctets(chemin, "ancien contenu");
  EXPECT_EQ(TFichierTexte(chemin).EcrireContenu(QString(), TEncodage::UTF8()), 0);
  EXPECT_TRUE(QFileInfo::exists(chemin));
  EXPECT_EQ(QFileInfo(chemin).size(), 0);
}

TEST(FichierTexte, LaMarqueUtf8LEmporteSurLEncodageParDefaut) {
  QBuffer flux;
  flux.setData(QByteArray("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9"));
  flux.open(QIODevice::ReadOnly);
  QString texte;
  PEncodage effectif;
  // 3 bytes of mark and 5 of text; the mark is counted but does not appear in the text.
  EXPECT_EQ(LireContenuFluxEncodage(flux, texte, TEncodage::ASCII(), effectif), 8);
  EXPECT_EQ(texte, QStringLiteral("été"));
  EXPECT_EQ(effectif, TEncodage::UTF8());
}

TEST(FichierTexte, SansMarqueLEncodageParDefautEstAnsi) {
  QByteArray tous;
  for (int b = 1; b < 256; ++b) tous.append(char(b));
  QBuffer flux;
  flux.setData(tous);
  flux.open(QIODevice::ReadWrite);
  QString texte;
  // A null encoding stands for ANSI when the stream has no mark.
  LireContenuFlux(flux, texte, nullptr);
  EXPECT_EQ(texte.size(), 255);
  // The bytes start at 1, so byte b is found at index b - 1.
  EXPECT_EQ(texte[0xE9 - 1], QChar(u'é'));
  // The stream stands at its end after the read; the write must start again from the beginning, or
  // the data would double.
  EXPECT_EQ(EcrireContenuFlux(flux, texte, TEncodage::ANSI()), 255);
  EXPECT_EQ(flux.data(), tous);
}

TEST(FichierTexte, EcrireVideLeFluxDAbord) {
  QBuffer flux;
  flux.setData(QByteArray(100, 'x'));
  flux.open(QIODevice::ReadWrite);
  EXPECT_EQ(EcrireContenuFlux(flux, QStringLiteral("ok"), TEncodage::ASCII()), 2);
  // Nothing may remain of the 100 bytes that were there.
  EXPECT_EQ(flux.data(), QByteArray("ok"));
}

TEST(FichierTexte, FichierOuvertParLAppelantEcritSurPlace) {
  QTemporaryDir dossier;
  TFichierTexte fichier(dossier.filePath(QStringLiteral("ouvert.txt")));
  ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
  fichier.write("un contenu plus long que le nouveau");
  // The file is already open, so this writes through the same handle and must replace the longer
  // text just written.
  fichier.EcrireContenu(QStringLiteral("é"), TEncodage::UTF8());
  // Closing flushes the buffer; the bytes are read back through another handle.
  fichier.close();
  EXPECT_EQ(LireOctets(fichier.fileName()), QByteArray("\xEF\xBB\xBF\xC3\xA9"));
}

TEST(FichierTexte, FichierAbsentOuRessourceAbsenteLevent) {
  QString texte;
  EXPECT_THROW(TFichierTexte(QStringLiteral("/nonexistent/absent.txt")).LireContenu(texte), EInOutError);
  // The missing folder prevents the file from being created, and this raises the same type as a
  // failed read.
  EXPECT_THROW(TFichierTexte(QStringLiteral("/nonexistent/dir/x.txt")).EcrireContenu(QStringLiteral("x"), nullptr),
               EInOutError);
  // A missing resource raises in the constructor, before any read.
  EXPECT_THROW(TRessourceTexte(QStringLiteral("absente.txt")), EInOutError);
}
