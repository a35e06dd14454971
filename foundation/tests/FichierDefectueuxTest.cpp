#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/FichierDefectueux.h"

namespace {

void Ecrire(const QString& chemin, const QByteArray& contenu) {
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(contenu);
}

QByteArray Lire(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(absent)");
}

TEST(FichierDefectueux, RenommeSansJamaisRemplacer) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath("a.xcfg");
  for (int i = 0; i < 3; ++i) {
    Ecrire(chemin, QByteArray::number(i));
    const QString nouveau = MettreFichierDefectueuxDeCote(chemin, "illisible");
    EXPECT_EQ(nouveau, i == 0 ? chemin + ".bad" : chemin + QStringLiteral(".bad.%1").arg(i));
    EXPECT_FALSE(QFile::exists(chemin));
  }
  EXPECT_EQ(Lire(chemin + ".bad"), "0");
  EXPECT_EQ(Lire(chemin + ".bad.1"), "1");
  EXPECT_EQ(Lire(chemin + ".bad.2"), "2");
}

TEST(FichierDefectueux, UnFichierQuiNePeutEtreRenommeResteEnPlace) {
  QTemporaryDir dossier;
  const QString absent = dossier.filePath("absent.xml");
  EXPECT_EQ(MettreFichierDefectueuxDeCote(absent, "illisible"), "");
  EXPECT_FALSE(QFile::exists(absent + ".bad"));
}

}  // namespace
