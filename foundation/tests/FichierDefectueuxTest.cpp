/*
 * Checks that a faulty file is set aside under a free name beside it.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/journal/FichierDefectueux.h"
#include "foundation/tests/OutilsEssais.h"

namespace {

TEST(FichierDefectueux, RenommeSansJamaisRemplacer) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath("a.xcfg");
  for (int i = 0; i < 3; ++i) {
    // The content is the round number, so the reads at the end prove that no earlier file was
    // overwritten.
    ASSERT_TRUE(EcrireFichierEssai(chemin, QByteArray::number(i)));
    const QString nouveau = MettreFichierDefectueuxDeCote(chemin, "illisible");
    EXPECT_EQ(nouveau, i == 0 ? chemin + ".bad" : chemin + QStringLiteral(".bad.%1").arg(i));
    EXPECT_FALSE(QFile::exists(chemin));
  }
  EXPECT_EQ(LireFichierEssai(chemin + ".bad"), "0");
  EXPECT_EQ(LireFichierEssai(chemin + ".bad.1"), "1");
  EXPECT_EQ(LireFichierEssai(chemin + ".bad.2"), "2");
}

TEST(FichierDefectueux, UnFichierQuiNePeutEtreRenommeResteEnPlace) {
  QTemporaryDir dossier;
  const QString absent = dossier.filePath("absent.xml");
  // A failed renaming is reported by an empty name, not by an exception.
  EXPECT_EQ(MettreFichierDefectueuxDeCote(absent, "illisible"), "");
  EXPECT_FALSE(QFile::exists(absent + ".bad"));
}

}  // namespace
