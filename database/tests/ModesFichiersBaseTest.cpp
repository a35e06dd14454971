// The base file, its lock and the file that replaces it are made for the
// program's user alone, whatever the umask; a replacement keeps the mode of
// the file it replaces.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "database/fichiers/FichierReseau.h"
#include "foundation/noyau/ObjetPossede.h"
#include "serialisation/formatters/BinaryFormatterWithSize.h"

namespace {

// A failed stat gives 07777, which none of the expected modes equals, so a missing file fails the
// comparison instead of passing it.
mode_t ModeFichierBase(const QString& chemin) {
  struct stat etat {};
  return ::stat(QFile::encodeName(chemin).constData(), &etat) == 0 ? etat.st_mode & 07777 : 07777;
}

// The process's umask for the test's time.
class TUmaskEssai {
 public:
  // umask returns the mask it replaces, and the destructor puts that one back. The mask belongs to
  // the whole process, so a lost restore would reach the tests that follow.
  explicit TUmaskEssai(mode_t masque) : FAncien(::umask(masque)) {}
  ~TUmaskEssai() { ::umask(FAncien); }
  TUmaskEssai(const TUmaskEssai&) = delete;
  TUmaskEssai& operator=(const TUmaskEssai&) = delete;

 private:
  mode_t FAncien;
};

TObjetPossede<TFichierReseau> OuvrirBaseEssai(const QString& chemin, bool ecraser) {
  return CreerPossede<TFichierReseau>(chemin, TypeModeOuvertureFichier::GOF_LectureEcritureExclusive,
                                      ClasseFormatterBinaire<TBinaryFormatter>(), true, ecraser, false);
}

class ModesFichiersBase : public testing::TestWithParam<mode_t> {};

TEST_P(ModesFichiersBase, UnFichierNouveauEtSonVerrouSontAuSeulUtilisateur) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("base.profils"));
  {
    const TUmaskEssai umask(GetParam());
    OuvrirBaseEssai(chemin, false)->Valider();
  }
  // A mode given at creation alone would not pass under each mask: 0600 under 0277 leaves 0400.
  EXPECT_EQ(ModeFichierBase(chemin), mode_t(0600));
  EXPECT_EQ(ModeFichierBase(chemin + QStringLiteral(".verrou")), mode_t(0600));
}

TEST_P(ModesFichiersBase, UnRemplacantPrendLeModeDuFichierQuIlRemplace) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("base.profils"));
  OuvrirBaseEssai(chemin, false)->Valider();
  // 0640 differs from the 0600 of a new file, so the test can tell a kept mode from the default
  // one.
  ASSERT_EQ(::chmod(QFile::encodeName(chemin).constData(), 0640), 0);
  // Set after the first base is made, so the mask bears on the replacement only.
  const TUmaskEssai umask(GetParam());
  TObjetPossede<TFichierReseau> remplacant = OuvrirBaseEssai(chemin, true);
  // The replacement is written beside the base until it is validated.
  QStringList temporaires = QDir(dossier.path()).entryList({QStringLiteral("*.profils")}, QDir::Files);
  // The lock's name ends in .verrou and escapes the filter, so once the base is taken out just the
  // temporary file is left.
  temporaires.removeAll(QStringLiteral("base.profils"));
  ASSERT_EQ(temporaires.size(), 1) << temporaires.join(u' ').toStdString();
  EXPECT_EQ(ModeFichierBase(dossier.filePath(temporaires[0])), mode_t(0640));
  remplacant->Valider();
  EXPECT_EQ(ModeFichierBase(chemin), mode_t(0640));
}

INSTANTIATE_TEST_SUITE_P(Umasks, ModesFichiersBase, testing::Values(mode_t(0), mode_t(022), mode_t(0277)),
                         [](const testing::TestParamInfo<mode_t>& cas) {
                           // The mask is written in octal on three digits: 022 gives Umask022 and
                           // 0 gives Umask000.
                           return "Umask" + QString::number(cas.param, 8).rightJustified(3, u'0').toStdString();
                         });

}  // namespace
