/*
 * Runs the HTML event journal against a temporary folder and a clock set by hand, so that dates,
 * times and backup names are known exactly. The fixture installs the clock, creates the journal
 * and registers the category Base; tests write events through Ecrire, then read the file back as
 * raw bytes, as text or as event lines only. They cover the file's creation, activation levels,
 * escaping, rotation with its backups, and the fallback used when writing fails.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/dates/DateTime.h"
#include "foundation/dates/Horloge.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/tests/ImpressionQt.h"

namespace {

class JournalHTML : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirHorloge(&horloge);
    journal = Creer<TJournalEvenementsHTML>(dossier.path());
    journal->AjouterCategorie("Base", "Base de données", "La base", false, 3, 1);
  }
  // The clock is installed globally by address and dies with the fixture, so it must be detached
  // here, before later code could read it.
  void TearDown() override { DefinirHorloge(nullptr); }

  // Read without text mode, so the byte order mark and the CR LF line ends stay visible to the
  // tests.
  QByteArray Octets() {
    QFile f(journal->GetNomFichier());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  QString Contenu() { return QString::fromUtf8(Octets()); }
  // Keeps only the lines that record an event and drops the page's head, so the counts in the
  // tests are counts of events.
  QStringList Lignes() {
    QStringList r;
    for (const QString& l : Contenu().split(QStringLiteral("\r\n")))
      if (l.startsWith(QStringLiteral("<SCRIPT>AjouterEvenement"))) r.append(l);
    return r;
  }

  // Members are destroyed in reverse order: the journal is released before the folder it writes to
  // and before the clock.
  THorlogeManuelle horloge{EncodeDateTime(2026, 12, 16, 9, 5, 7, 42)};
  QTemporaryDir dossier;
  IPtr<TJournalEvenementsHTML> journal;
};

TEST_F(JournalHTML, FirstEventCreatesTheFileWithItsHead) {
  // Creating the journal and its category touches no file; the first event does.
  EXPECT_FALSE(QFile::exists(journal->GetNomFichier()));
  EXPECT_EQ(journal->GetNomFichier(), QDir(dossier.path()).filePath("JournalEvenements/Journal.log"));
  journal->Ecrire("Base", PrioriteJournal::Informations(), "Ouverture", "Fichier ouvert", 0);
  const QString contenu = Contenu();
  // The three leading bytes are the UTF-8 byte order mark.
  EXPECT_TRUE(Octets().startsWith("\xEF\xBB\xBF<HTML>\r\n"));
  const QString pid = QString::number(QCoreApplication::applicationPid());
  // The milliseconds are not padded: 42 is written as 42 here, while backup names use 042.
  EXPECT_EQ(Lignes(), QStringList{"<SCRIPT>AjouterEvenement (\"" + pid +
                                  "\", \"Base de données\", \"Informations\", \"Ouverture\", \"Fichier ouvert\", "
                                  "\"16/12/2026\", \"09:05:07:42\");</SCRIPT>"});
  EXPECT_TRUE(contenu.endsWith(QStringLiteral("</SCRIPT>\r\n")));
}

TEST_F(JournalHTML, ActivationLevelsAndUnknownCategories) {
  journal->Ecrire("Base", "Informations", "niveau 0", "", 0);
  journal->Ecrire("Base", "Informations", "niveau 1", "", 1);
  journal->Ecrire("Base", "Informations", "niveau 2", "", 2);
  journal->Ecrire("Inconnue", "Informations", "jamais", "", 0);
  // Base starts by accepting levels 0 and 1. Raising the limit to 2 lets the next level 2 event
  // through but does not bring back the one refused earlier. An event of an unregistered category
  // is dropped even at level 0.
  journal->SetNiveauActivation("Base", 2);
  journal->Ecrire("Base", "Informations", "niveau 2 permis", "", 2);
  const QStringList lignes = Lignes();
  ASSERT_EQ(lignes.size(), 3);
  EXPECT_TRUE(lignes[0].contains("niveau 0"));
  EXPECT_TRUE(lignes[1].contains("niveau 1"));
  EXPECT_TRUE(lignes[2].contains("niveau 2 permis"));
}

TEST_F(JournalHTML, EveryArgumentIsEscapedForThePage) {
  const QString ligne = TJournalEvenementsHTML::LigneEvenement(
      12, "Cat\"</SCRIPT><SCRIPT>alert(1)//", "P'", QStringLiteral("a\\b\r\nc\nd\re"),
      QStringLiteral("x\u2028y\u0001&z"), "01/02/2026", "10:00:00:0");
  EXPECT_EQ(
      ligne,
      "<SCRIPT>AjouterEvenement (\"12\", \"Cat\\\"\\u003c/SCRIPT\\u003e\\u003cSCRIPT\\u003ealert(1)//\", "
      "\"P\\'\", \"a\\\\b\\nc\\nd\\re\", \"x\\u2028y\\u0001\\u0026z\", \"01/02/2026\", \"10:00:00:0\");</SCRIPT>");
  // The one closing tag left is the line's own.
  EXPECT_EQ(ligne.count(QStringLiteral("</SCRIPT>")), 1);
}

TEST_F(JournalHTML, BackupWhenTheFileIsTooLarge) {
  journal->Ecrire("Base", "Informations", "premier", "", 0);
  const qint64 taille = QFileInfo(journal->GetNomFichier()).size();
  journal->SetTailleMax(taille - 1);  // one byte over
  // One second later the clock reads 09:05:08.042, the time found in the backup's name.
  horloge.Avancer(1000);
  journal->Ecrire("Base", "Informations", "second", "", 0);
  const QStringList sauvegardes = QDir(dossier.filePath("JournalEvenements")).entryList({"Backup*"}, QDir::Files);
  ASSERT_EQ(sauvegardes, QStringList{"Backup_16_12_26__09_05_08_042.log"});
  const QStringList lignes = Lignes();
  // The size is checked before writing: the full file is set aside with "premier", and the new one
  // opens with an event reporting the backup, followed by "second".
  ASSERT_EQ(lignes.size(), 2);
  EXPECT_TRUE(
      lignes[0].contains("\"Interne\", \"Informations\", \"Taille maximale atteinte\", "
                         "\"Sauvegarde dans le fichier : Backup_16_12_26__09_05_08_042.log\""));
  EXPECT_TRUE(lignes[1].contains("second"));
  EXPECT_TRUE(Octets().startsWith("\xEF\xBB\xBF<HTML>"));
  QFile copie(dossier.filePath("JournalEvenements/" + sauvegardes[0]));
  ASSERT_TRUE(copie.open(QIODevice::ReadOnly));
  EXPECT_TRUE(copie.readAll().contains("premier"));
}

TEST_F(JournalHTML, OnlyTheOldestBackupGoesEachTime) {
  journal->Ecrire("Base", "Informations", "x", "", 0);
  const QString dossierJournal = dossier.filePath("JournalEvenements");
  // Eleven backups dated 1 to 11 January 2020, so number 00 is the oldest by file time as well as
  // by name.
  for (int i = 0; i < 11; ++i) {
    QFile f(QDir(dossierJournal).filePath(QStringLiteral("Backup_ancien_%1.log").arg(i, 2, 10, QLatin1Char('0'))));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.write("ancien") == 6 && f.flush());
    // Once written (a later write would move it) and while it is open (Qt
    // sets the time of an open file).
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2020, 1, 1 + i), QTime(0, 0)), QFileDevice::FileModificationTime));
    f.close();
  }
  // With a limit of 0, the file already written is too large, and the next event triggers a
  // backup.
  journal->SetTailleMax(0);
  journal->Ecrire("Base", "Informations", "y", "", 0);
  const QStringList restants = QDir(dossierJournal).entryList({"Backup*"}, QDir::Files, QDir::Name);
  // Eleven old ones plus the new one make twelve, and a single deletion brings them back to
  // eleven.
  EXPECT_EQ(restants.size(), 11);
  EXPECT_FALSE(restants.contains("Backup_ancien_00.log"));
}

TEST_F(JournalHTML, AFailedWriteGoesToTheFallback) {
  QFile bloqueur(dossier.filePath("JournalEvenements"));  // a file where the folder should be
  ASSERT_TRUE(bloqueur.open(QIODevice::WriteOnly));
  bloqueur.close();
  QStringList secours;
  // The callback holds a reference to the local list, which dies before the fixture's journal, so
  // nothing may be logged once the test body ends.
  journal->SetSecours([&](const QString& c, const QString& p, const QString& t, const QString& d) {
    secours << c + "/" + p + "/" + t + "/" + d;
  });
  // The caller gets no exception; the event reaches the fallback with its category, priority,
  // title and detail.
  EXPECT_NO_THROW(journal->Ecrire("Base", "Anomalie", "perdu ?", "non", 0));
  EXPECT_EQ(secours, QStringList{"Base/Anomalie/perdu ?/non"});
}

}  // namespace
