/*
 * Checks how the state of a disk is derived from a path, on real temporary folders and through a
 * simulated probe. The probe returns whatever error codes a test has set, so a missing medium or
 * an unreachable network needs no hardware. It is installed globally by the fixture's SetUp and
 * withdrawn in TearDown, so the tests on real folders do not meet it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

#include "foundation/fichiers/Disques.h"

namespace {

TEST(Disques, StatusOfRealFolders) {
  QTemporaryDir dossier;
  // Starts non-empty to prove that a usable folder clears the message.
  QString message = "avant";
  EXPECT_EQ(TDisqueInfos::GetStatutDisque(dossier.path(), &message, true), DS_DiskIsEmpty);
  EXPECT_TRUE(message.isEmpty());
  QFile f(dossier.filePath("x"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  EXPECT_EQ(TDisqueInfos::GetStatutDisque(dossier.path(), nullptr, true), DS_DiskHasFiles);
  EXPECT_TRUE(TDisqueInfos(dossier.path()).LeDisqueEstPret(nullptr));

  const QString absent = dossier.filePath("absent");
  // With true the path itself is the folder examined, so its absence is the error. The message
  // ends with that folder, a slash added.
  EXPECT_EQ(TDisqueInfos::GetStatutDisque(absent, &message, true), DS_PathNotFound);
  EXPECT_FALSE(TDisqueInfos::LeDisqueEstPret(absent, nullptr, true));
  EXPECT_TRUE(message.endsWith(" (" + absent + "/)")) << message.toStdString();
  // As a path, a missing file is on a drive that is there.
  EXPECT_TRUE(TDisqueInfos::LeDisqueEstPret(absent, nullptr, false));
}

// A file system as a test wants it.
class TSondeEssai : public ISondeDisque {
 public:
  // Both error fields hold errno values; 0 means success.
  int ErreurListe = 0;
  int ErreurEcriture = 0;
  int TypeDisque = TypeDisque::Fixe;
  int Lister(const QString&, bool& aDesEntrees) override {
    // Set even when an error is returned, so the state must come from the error and not from this
    // flag.
    aDesEntrees = true;
    return ErreurListe;
  }
  int VerifierEcriture(const QString&) override { return ErreurEcriture; }
  QString PointDeMontage(const QString&) override { return QStringLiteral("/media/cle"); }
  int Type(const QString&) override { return TypeDisque; }
  uint32_t NumeroDeSerie(const QString&) override { return 0xCAFE; }
};

class DisquesSimules : public ::testing::Test {
 protected:
  void SetUp() override { DefinirSondeDisque(&sonde); }
  void TearDown() override {
    // The probe is a member of the fixture, so the global pointer must be dropped before the
    // fixture is destroyed.
    DefinirSondeDisque(nullptr);
    // The message text is global too; without this, the one set by the write protection test would
    // stay for later tests.
    SetMessageStatutDisque(DS_DiskIsWriteProtected, QString());
  }
  TSondeEssai sonde;
};

TEST_F(DisquesSimules, AReadOnlyLocationIsWriteProtectedAndNotReady) {
  // EACCES on the write check means write protected, whereas the same code on listing means
  // inaccessible, as the table of the next test shows.
  for (const int erreur : {EROFS, EACCES}) {
    sonde.ErreurEcriture = erreur;
    QString message;
    // With false the state is that of the drive: the probe gives /media/cle as mount point, and
    // the message names it instead of the file.
    EXPECT_EQ(TDisqueInfos::GetStatutDisque("/media/cle/base.profils", &message, false), DS_DiskIsWriteProtected);
    EXPECT_TRUE(message.endsWith(" (/media/cle/)")) << message.toStdString();
    EXPECT_FALSE(TDisqueInfos::LeDisqueEstPret("/media/cle", nullptr, true));
  }
  // A custom text replaces only the sentence; the drive is still appended.
  SetMessageStatutDisque(DS_DiskIsWriteProtected, "Le disque est protégé en écriture.");
  QString message;
  TDisqueInfos("/media/cle/x").GetStatutDisque(&message);
  EXPECT_EQ(message, "Le disque est protégé en écriture. (/media/cle/)");
}

TEST_F(DisquesSimules, ErrorsOfTheSystemMapToStates) {
  struct Cas {
    int erreur;
    EDiskStatus statut;
    // A full disk is the one state in the table that still counts as ready, since it can be read.
    // ELOOP has no state of its own and ends as unknown.
    bool pret;
  };
  const Cas cas[] = {
      {ENOENT, DS_PathNotFound, false},
      {ENOMEDIUM, DS_NoDiskInDrive, false},
      {EACCES, DS_DiskIsUnAccessible, false},
      {ENOSPC, DS_DiskIsFull, true},
      {EIO, DS_DiskIsCorrupted, false},
      {EMEDIUMTYPE, DS_DiskIsUnFormatted, false},
      {EHOSTUNREACH, DS_NetworkUnReachable, false},
      {ENODEV, DS_DriveIsInvalid, false},
      {ELOOP, DS_UnKnown, false},
  };
  for (const Cas& c : cas) {
    sonde.ErreurListe = c.erreur;
    QString message;
    EXPECT_EQ(TDisqueInfos::GetStatutDisque("/media/cle", &message, true), c.statut) << c.erreur;
    EXPECT_EQ(TDisqueInfos::LeDisqueEstPret("/media/cle", nullptr, true), c.pret) << c.erreur;
    EXPECT_FALSE(message.isEmpty()) << c.erreur;
  }
  sonde.ErreurListe = ELOOP;
  QString message;
  TDisqueInfos::GetStatutDisque("/media/cle", &message, true);
  EXPECT_EQ(message, "Le disque est dans un état indéterminé. (/media/cle/)");
}

TEST_F(DisquesSimules, PartitionsOfFixedDrivesOnly) {
  EXPECT_EQ(TBRPartition::GetVolumeInformation("/media/cle/x"), 0xCAFEu);
  EXPECT_FALSE(TBRPartition::EstDisqueDistant("/media/cle"));
  sonde.TypeDisque = TypeDisque::Reseau;
  // The serial number is given for the fixed drive only; for a network drive it is 0, although the
  // probe still answers 0xCAFE.
  EXPECT_EQ(TBRPartition::GetVolumeInformation("/media/cle/x"), 0u);
  EXPECT_TRUE(TBRPartition::EstDisqueDistant("/media/cle"));
  // An empty path has no drive: it gives 0 and is not remote, even with the probe still set to
  // network.
  EXPECT_EQ(TBRPartition::GetVolumeInformation(""), 0u);
  EXPECT_FALSE(TBRPartition::EstDisqueDistant(""));
}

TEST(Disques, DriveOfAPathIsItsMountPoint) {
  QTemporaryDir dossier;
  // Neither the file nor its folders a/b exist; the drive must be found all the same.
  const QString lecteur = TDisqueInfos::LecteurDe(dossier.filePath("a/b/absent.txt"));
  EXPECT_TRUE(QDir(lecteur).exists());
  // The canonical path resolves symbolic links, without which the mount point might not be a
  // prefix.
  EXPECT_TRUE(QFileInfo(dossier.path()).canonicalFilePath().startsWith(lecteur));
  EXPECT_NE(TDisqueInfos::GetTypeDisque(dossier.path(), false), TypeDisque::SansRacine);
  EXPECT_EQ(TDisqueInfos::GetTypeDisque(dossier.filePath("absent"), true), TypeDisque::SansRacine);
}

}  // namespace
