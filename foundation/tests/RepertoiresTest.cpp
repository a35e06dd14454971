/*
 * Checks the folder operations of TDirectory on a real tree: copying, listing, counting, deleting
 * and changing permissions. The fixture builds the same small tree in a new temporary folder for
 * each test, so a test may destroy it freely. The last test needs no tree and covers special
 * folders and name clean-up.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/fichiers/Repertoires.h"
#include "foundation/noyau/ObjetInterfacable.h"
#include "foundation/noyau/Progression.h"

namespace {

// Counts the steps it is advanced by.
class TProgressionComptee : public TImplemente<TObjetInterfacable, IProgression> {
 public:
  // Auto-free: an IPtr must hold the object for as long as a test reads Pas through a raw pointer.
  TProgressionComptee() : TImplemente(true) {}
  uint32_t Pas = 0;
  bool EstInterrompu() override { return false; }
  void SetTexte(const QString&) override {}
  void SetTexteInfoProgression(const QString&) override {}
  void SetValeur(uint32_t) override {}
  void SetValeurMin(uint32_t) override {}
  void SetValeurMax(uint32_t) override {}
  void Avancer(uint32_t pas) override { Pas += pas; }
  uint8_t GetOptions() override { return 0; }
  void SetOptions(uint8_t) override {}
  void Afficher() override {}
  void Masquer() override {}
};

class Repertoires : public ::testing::Test {
 protected:
  // A tree: a.txt, b.log, .cache/c.txt, sous/d.txt, sous/vide/, sous/profond/e.txt
  void SetUp() override {
    // mkpath also creates the missing parents, so "source" needs no entry of its own.
    for (const char* d : {"source/.cache", "source/sous/vide", "source/sous/profond"})
      ASSERT_TRUE(QDir(racine.path()).mkpath(d));
    for (const char* f :
         {"source/a.txt", "source/b.log", "source/.cache/c.txt", "source/sous/d.txt", "source/sous/profond/e.txt"})
      Ecrire(f, f);
  }
  // ASSERT_TRUE needs a function returning void, and its failure leaves only this helper, not the
  // calling test. The file is flushed and closed when f goes out of scope.
  void Ecrire(const QString& relatif, const QByteArray& contenu) {
    QFile f(racine.filePath(relatif));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
  }
  QString Chemin(const QString& relatif) const { return racine.filePath(relatif); }
  // Deleted with its contents when the fixture is destroyed, after each test.
  QTemporaryDir racine;
};

TEST_F(Repertoires, CopyReproducesTheTreeWithProgressAndNoOverwrite) {
  ASSERT_TRUE(QDir(racine.path()).mkpath("cible"));
  // This content differs from the source's, so an overwrite would show when the file is read back.
  Ecrire("cible/a.txt", "déjà là");
  IPtr<IProgression> garde(Creer<TProgressionComptee>());
  auto* progression = static_cast<TProgressionComptee*>(garde.get());
  EXPECT_TRUE(TDirectory::CopyDirectory(Chemin("source"), Chemin("cible"), progression, false));
  // a.txt counts as a step although the existing target was kept.
  EXPECT_EQ(progression->Pas, 4);  // a, b, d, e; the dotted folder is skipped
  QFile a(Chemin("cible/a.txt"));
  ASSERT_TRUE(a.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll(), "déjà là");
  EXPECT_TRUE(QFile::exists(Chemin("cible/sous/profond/e.txt")));
  EXPECT_FALSE(QDir(Chemin("cible/sous/vide")).exists());
  EXPECT_FALSE(QDir(Chemin("cible/.cache")).exists());
}

TEST_F(Repertoires, EmptyFoldersAreCopiedOnlyWhenAsked) {
  // The target does not exist yet and is created by the copy; a null progress is accepted.
  EXPECT_TRUE(TDirectory::CopyDirectory(Chemin("source"), Chemin("cible"), nullptr, true));
  EXPECT_TRUE(QDir(Chemin("cible/sous/vide")).exists());
}

TEST_F(Repertoires, ListsAndCounts) {
  EXPECT_EQ(TDirectory::GetDirectories(Chemin("source")), QStringList{"sous"});
  // "*.*" also matches names without a dot, and this listing includes the folder "sous", which
  // FilesCount below leaves out.
  EXPECT_EQ(TDirectory::GetFiles(Chemin("source"), "*.*", false), (QStringList{"a.txt", "b.log", "sous"}));
  // The filter ignores case.
  EXPECT_EQ(TDirectory::GetFiles(Chemin("source"), "*.TXT", true), QStringList{"a.txt"});
  EXPECT_EQ(TDirectory::FilesCount(Chemin("source")), 2);
  EXPECT_EQ(TDirectory::AllFilesCount(Chemin("source"), "*.*", true), 4);
  // The filter applies to folders as well: "sous" is not entered, so d.txt and e.txt are not
  // counted.
  EXPECT_EQ(TDirectory::AllFilesCount(Chemin("source"), "*.txt", true), 1);  // "sous" does not match *.txt
  EXPECT_EQ(TDirectory::AllFilesCount(Chemin("source"), "*.*", false), 2);
}

TEST_F(Repertoires, RecursiveDeletionDoesNotFollowLinks) {
  ASSERT_TRUE(QDir(racine.path()).mkpath("ailleurs"));
  Ecrire("ailleurs/precieux.txt", "x");
  // The link sits inside the tree to be deleted and points outside it; following it would destroy
  // precieux.txt.
  ASSERT_TRUE(QFile::link(Chemin("ailleurs"), Chemin("source/sous/lien")));
  EXPECT_TRUE(TDirectory::Delete(Chemin("source"), true));
  EXPECT_FALSE(TDirectory::Exists(Chemin("source")));
  EXPECT_TRUE(QFile::exists(Chemin("ailleurs/precieux.txt")));
  // A missing folder and an empty path both report failure.
  EXPECT_FALSE(TDirectory::Delete(Chemin("absent"), true));
  EXPECT_FALSE(TDirectory::Delete("", false));
}

TEST_F(Repertoires, DeleteContentByFilter) {
  EXPECT_TRUE(TDirectory::DeleteContent(Chemin("source"), "*.log"));
  EXPECT_FALSE(QFile::exists(Chemin("source/b.log")));
  EXPECT_TRUE(QFile::exists(Chemin("source/a.txt")));
  // a.txt and the subfolders remain, and a non-recursive deletion refuses a folder with contents.
  EXPECT_FALSE(TDirectory::Delete(Chemin("source"), false));  // not empty
}

TEST_F(Repertoires, CreateAndReadOnly) {
  EXPECT_TRUE(TDirectory::CreateDirectory(Chemin("x/y/z")));
  EXPECT_FALSE(TDirectory::CreateDirectory(""));
  EXPECT_TRUE(TDirectory::SetReadOnly(Chemin("source"), true, "*.*"));
  // Checked on the deepest file, which shows that the change goes down through the subfolders.
  EXPECT_FALSE(QFileInfo(Chemin("source/sous/profond/e.txt")).permissions() & QFileDevice::WriteOwner);
  EXPECT_TRUE(TDirectory::SetReadOnly(Chemin("source"), false, "*.*"));
  // QFileInfo caches what it reads, so a new one is built to see the changed permissions.
  EXPECT_TRUE(QFileInfo(Chemin("source/sous/profond/e.txt")).permissions() & QFileDevice::WriteOwner);
}

TEST(RepertoiresSpeciaux, KnownFoldersAndNames) {
  qputenv(VariableDonneesCommunes, "/srv/communes");
  EXPECT_EQ(TDirectory::SpecialFolder(DossierSpecial::DonneesCommunes), "/srv/communes");
  // The environment belongs to the whole process: unsetting the variable exposes the default and
  // keeps the value from later tests.
  qunsetenv(VariableDonneesCommunes);
  EXPECT_EQ(TDirectory::SpecialFolder(DossierSpecial::DonneesCommunes), "/var/lib");
  // An unknown identifier gives an empty path.
  EXPECT_EQ(TDirectory::SpecialFolder(0x7777), "");
  // The slash, the colon and both quotes each become one underscore; the spaces stay.
  EXPECT_EQ(TDirectory::DeleteDirectoryUnauthorizedChar("2012/2013: \"A\""), "2012_2013_ _A_");
}

}  // namespace
