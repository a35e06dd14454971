/*
 * Checks that a file is written whole and that temporary files of dead writers are cleared away. A
 * live writer is recognised by the lock on its temporary file, which the system drops when the
 * process ends. Each test has a folder of its own and compares its full listing, so an unexpected
 * file shows too.
 */
#include "foundation/fichiers/FichierAtomique.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "foundation/tests/ImpressionQt.h"

namespace {

class FichierAtomique : public testing::Test {
 protected:
  QString Chemin(const QString& nom) const { return QDir(FDossier.path()).filePath(nom); }
  QStringList Fichiers() const { return QDir(FDossier.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
  void Creer(const QString& nom) {
    QFile f(Chemin(nom));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("morceau");
  }
  // A writer killed in the middle of its write: its temporary file stays, locked by nobody.
  void EcrivainTue(const QString& cible) {
    // mkstemp writes its six characters over the X's, so it needs a buffer that can be changed.
    QByteArray modele = QFile::encodeName(Chemin(cible)) + ".tmp-XXXXXX";
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    // The child must not return into the test, where it would run the parent's cleanup and delete
    // the folder; SIGKILL and _exit both avoid that.
    if (enfant == 0) {
      const int fd = ::mkstemp(modele.data());
      ::flock(fd, LOCK_EX);
      if (::write(fd, "a moitié", 9) < 0) ::_exit(2);
      ::raise(SIGKILL);
      ::_exit(1);
    }
    int statut = 0;
    // Once the child has been waited for, its lock is gone. The next check rules out an exit
    // caused by a failed write.
    ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
    ASSERT_TRUE(WIFSIGNALED(statut));
  }
  QTemporaryDir FDossier;
};

TEST_F(FichierAtomique, LesTemporairesDUnEcrivainTueSontRetiresALEcritureSuivante) {
  EcrivainTue("Registre.xml");
  EcrivainTue("Registre.xml");
  ASSERT_EQ(Fichiers().size(), 2);
  EcrireFichierAtomique(Chemin("Registre.xml"), "<complet/>");
  EXPECT_EQ(Fichiers(), QStringList{"Registre.xml"});
  QFile f(Chemin("Registre.xml"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "<complet/>");
}

TEST_F(FichierAtomique, SeulsLesTemporairesAbandonnesDeCeFichierSontRetires) {
  Creer("kvcontroleur.xcfg.tmp-abc123");   // abandoned: goes
  Creer("autre.xcfg.tmp-abc123");          // another file's
  Creer("kvcontroleur.xcfg.tmp-abc1234");  // not the pattern
  Creer("kvcontroleur.xcfg.tmp-vivant");   // a live writer's (locked below)
  // flock conflicts between separate opens even within one process, so the test itself can play
  // the live writer.
  const int vivant = ::open(QFile::encodeName(Chemin("kvcontroleur.xcfg.tmp-vivant")).constData(), O_RDONLY);
  ASSERT_GE(vivant, 0);
  ASSERT_EQ(::flock(vivant, LOCK_EX), 0);
  // Counts the files removed: the name must end in exactly six characters, and the locked one is
  // spared.
  EXPECT_EQ(RetirerTemporairesAbandonnes(Chemin("kvcontroleur.xcfg")), 1);
  ::close(vivant);
  EXPECT_EQ(Fichiers(),
            (QStringList{"autre.xcfg.tmp-abc123", "kvcontroleur.xcfg.tmp-abc1234", "kvcontroleur.xcfg.tmp-vivant"}));
  // Once its writer has gone, the next write removes it too.
  EcrireFichierAtomique(Chemin("kvcontroleur.xcfg"), "<ROOT/>");
  EXPECT_EQ(Fichiers(), (QStringList{"autre.xcfg.tmp-abc123", "kvcontroleur.xcfg", "kvcontroleur.xcfg.tmp-abc1234"}));
}

}  // namespace
