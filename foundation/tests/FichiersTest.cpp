/*
 * Exercises the TFile helpers on a real disk: deletion, comparison, sizes and times, name
 * handling, the write test on folders and temporary names. GoogleTest builds a fresh fixture for
 * each test, so each one works in its own temporary folder and sees no files of another. Tests
 * fill that folder through Ecrire, then pass its paths to TFile and check both the returned value
 * and what is left on disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/fichiers/Fichiers.h"
#include "foundation/noyau/Exceptions.h"

namespace {

class Fichiers : public ::testing::Test {
 protected:
  // Closing is left to the QFile destructor, which flushes on return, so the caller finds all the
  // bytes on disk. A failed open is reported with EXPECT because ASSERT cannot be used in a
  // function that returns a value.
  QString Ecrire(const QString& nom, const QByteArray& contenu) {
    const QString chemin = dossier.filePath(nom);
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
    return chemin;
  }
  // Deletes the folder and its contents when the fixture is destroyed; files written elsewhere
  // must be removed by the test itself.
  QTemporaryDir dossier;
};

TEST_F(Fichiers, DeleteRemovesFilesAndLinksButNotFolders) {
  const QString fichier = Ecrire("a.txt", "a");
  QDir(dossier.path()).mkdir("cible");
  const QString lien = dossier.filePath("lien");
  // The link points to a folder, so the checks below can tell removing the link from following it:
  // Delete succeeds on the link, its target survives, and Delete on the folder itself then answers
  // false.
  ASSERT_TRUE(QFile::link(dossier.filePath("cible"), lien));
  EXPECT_TRUE(TFile::Delete(fichier));
  EXPECT_FALSE(QFile::exists(fichier));
  EXPECT_TRUE(TFile::Delete(lien));
  EXPECT_TRUE(QDir(dossier.filePath("cible")).exists());
  EXPECT_FALSE(TFile::Delete(dossier.filePath("cible")));
  EXPECT_FALSE(TFile::Delete(dossier.filePath("absent")));
}

TEST_F(Fichiers, SameFileComparesSizeAndBytes) {
  // b matches a, c has the same 7 bytes of length but another last byte, and d is 9 bytes long. So
  // c can only be told apart by content, while d already differs by size.
  const QString a = Ecrire("a", "contenu"), b = Ecrire("b", "contenu"), c = Ecrire("c", "contenX"),
                d = Ecrire("d", "plus long");
  EXPECT_TRUE(TFile::SameFile(a, b));
  EXPECT_FALSE(TFile::SameFile(a, c));
  EXPECT_FALSE(TFile::SameFile(a, d));
  // A missing file raises an error instead of counting as different.
  EXPECT_THROW(TFile::SameFile(a, dossier.filePath("absent")), EInOutError);
}

TEST_F(Fichiers, MissingFilesAnswerZero) {
  const QString absent = dossier.filePath("absent");
  EXPECT_EQ(TFile::GetSize(absent), 0);
  EXPECT_EQ(TFile::CreationTime(absent), 0.0);
  EXPECT_EQ(TFile::LastWriteTime(absent), 0.0);
  EXPECT_FALSE(TFile::Exists(absent));
  // A folder does not count as an existing file.
  EXPECT_FALSE(TFile::Exists(dossier.path()));
  const QString present = Ecrire("p", "12345");
  EXPECT_EQ(TFile::GetSize(present), 5);
  // The bound only has to separate a real time from the 0.0 given for a missing file.
  EXPECT_GT(TFile::LastWriteTime(present), 40000.0);
  EXPECT_GT(TFile::CreationTime(present), 40000.0);
}

TEST_F(Fichiers, NamesAndCases) {
  EXPECT_EQ(TFile::ReplaceIllegalChars("a:b?c", u'_'), "a_b_c");
  // The third argument adds characters to the replaced set: the final # becomes a dash here
  // because it is listed.
  EXPECT_EQ(TFile::ReplaceIllegalChars("x/y\\z|w#", u'-', "#"), "x-y-z-w-");
  Ecrire("Base.Profils", "");
  // The lookup ignores case and returns the spelling found on disk. No match, or a path ending in
  // a slash and so without a file name, gives an empty string.
  EXPECT_EQ(TFile::ExactFileCase(dossier.filePath("base.PROFILS")), dossier.filePath("Base.Profils"));
  EXPECT_EQ(TFile::ExactFileCase(dossier.filePath("autre")), "");
  EXPECT_EQ(TFile::ExactFileCase(dossier.path() + "/"), "");
  // A bare name is attached to the current folder, whereas a name that already has a folder part
  // comes back unchanged, even when relative.
  EXPECT_EQ(TFile::ExpandName("x.txt"), QDir::current().absoluteFilePath("x.txt"));
  EXPECT_EQ(TFile::ExpandName("d/x.txt"), "d/x.txt");
  EXPECT_TRUE(TFile::EstCheminUNC("//serveur/partage"));
  EXPECT_FALSE(TFile::EstCheminUNC("/serveur"));
}

TEST_F(Fichiers, WriteRightIsTriedForReal) {
  EXPECT_TRUE(TFile::DroitReelDEcrireDansRepertoire(dossier.path()));
  EXPECT_FALSE(TFile::DroitReelDEcrireDansRepertoire(dossier.filePath("absent")));
  // Whatever the attempt writes must be gone afterwards, so the folder is empty again.
  EXPECT_TRUE(QDir(dossier.path()).isEmpty());
}

TEST_F(Fichiers, TemporaryNames) {
  // Without an extension the file is created, which reserves the name; with one, as below, only a
  // free name is returned and nothing exists yet.
  const QString cree = TFile::NomFichierTemporaire(dossier.path(), "kv");
  EXPECT_TRUE(QFile::exists(cree));
  EXPECT_TRUE(QFileInfo(cree).fileName().startsWith("kv"));
  const QString nom = TFile::NomFichierTemporaire(dossier.path(), "kv", ".profils");
  EXPECT_TRUE(nom.endsWith(".profils"));
  EXPECT_FALSE(QFile::exists(nom));
  EXPECT_EQ(QFileInfo(nom).absolutePath(), QFileInfo(dossier.path()).absoluteFilePath());
  EXPECT_EQ(TFile::NomFichierTemporaire(dossier.filePath("absent"), "kv"), "");
  // An empty folder argument puts the file outside the fixture's folder, so the removal both
  // proves that it was created and cleans it up.
  const QString ailleurs = TFile::NomFichierTemporaire("", "kv-essai");
  EXPECT_TRUE(QFile::remove(ailleurs));
}

}  // namespace
