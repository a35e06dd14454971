#include "database/fichiers/SynchronisationGroupee.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "database/exceptions/ExceptionsNetBase.h"
#include "database/tests/BaseTransEssai.h"

namespace {

TEST(SynchronisationGroupeeTest, SansGroupeLActionPartAussitot) {
  std::vector<int> faites;
  SynchronisationGroupee::ApresDurable([&] { faites.push_back(1); });
  EXPECT_EQ(faites, std::vector<int>{1});
}

TEST(SynchronisationGroupeeTest, LesActionsAttendentLaSynchronisationDansLOrdre) {
  QTemporaryDir dossier;
  const int fd = ::open(dossier.filePath("f").toLocal8Bit().constData(), O_CREAT | O_RDWR, 0600);
  ASSERT_GE(fd, 0);
  std::vector<int> faites;
  SynchronisationGroupee::Ouvrir();
  SynchronisationGroupee::AttendreSynchronisation(fd);
  SynchronisationGroupee::AttendreSynchronisation(fd);
  // What goes last (a replication) runs after the answers given after it.
  SynchronisationGroupee::ApresDurable([&] { faites.push_back(3); }, SynchronisationGroupee::TypeRangAction::EnDernier);
  SynchronisationGroupee::ApresDurable([&] { faites.push_back(1); });
  SynchronisationGroupee::ApresDurable([&] { faites.push_back(4); }, SynchronisationGroupee::TypeRangAction::EnDernier);
  SynchronisationGroupee::ApresDurable([&] { faites.push_back(2); });
  EXPECT_TRUE(faites.empty());
  const auto avant = SynchronisationGroupee::Statistiques();
  SynchronisationGroupee::Synchroniser();
  EXPECT_EQ(faites, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FALSE(SynchronisationGroupee::EstOuverte());
  const auto apres = SynchronisationGroupee::Statistiques();
  EXPECT_EQ(apres.Synchronisations - avant.Synchronisations, 1);
  EXPECT_EQ(apres.Ajouts - avant.Ajouts, 2);
  ::close(fd);
}

TEST(SynchronisationGroupeeTest, UneSynchronisationEchoueeAbandonneLesActions) {
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  ::close(tube[0]);
  ::close(tube[1]);
  bool faite = false;
  SynchronisationGroupee::Ouvrir();
  SynchronisationGroupee::AttendreSynchronisation(tube[0]);  // closed: the sync fails
  SynchronisationGroupee::ApresDurable([&] { faite = true; });
  SynchronisationGroupee::ApresDurable([&] { faite = true; }, SynchronisationGroupee::TypeRangAction::EnDernier);
  EXPECT_THROW(SynchronisationGroupee::Synchroniser(), EExceptionEcritureFichier);
  EXPECT_FALSE(faite);
  EXPECT_FALSE(SynchronisationGroupee::EstOuverte());
  SynchronisationGroupee::ApresDurable([&] { faite = true; });
  EXPECT_TRUE(faite);
}

}  // namespace

// The appends of two commits made while a group is open share one sync; what
// depends on them runs after it, and the file holds both.
TEST(SynchronisationGroupeeTest, LesAjoutsDeDeuxCommitsPartagentUneSynchronisation) {
  EssaiBaseTrans::EnregistrerEssaiBaseTrans();
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("groupe.base"));
  std::vector<int> faites;
  {
    EssaiBaseTrans::TBaseTransEssai b(chemin, {QStringLiteral("a")});
    ASSERT_TRUE(b.Base->EstChargee());
    const auto avant = SynchronisationGroupee::Statistiques();
    SynchronisationGroupee::Ouvrir();
    b.Renommer(QStringLiteral("a"), QStringLiteral("b"));
    SynchronisationGroupee::ApresDurable([&] { faites.push_back(1); });
    b.Renommer(QStringLiteral("b"), QStringLiteral("c"));
    SynchronisationGroupee::ApresDurable([&] { faites.push_back(2); });
    EXPECT_TRUE(faites.empty());
    SynchronisationGroupee::Synchroniser();
    EXPECT_EQ(faites, (std::vector<int>{1, 2}));
    const auto apres = SynchronisationGroupee::Statistiques();
    EXPECT_EQ(apres.Synchronisations - avant.Synchronisations, 1);
    EXPECT_EQ(apres.Ajouts - avant.Ajouts, 2);
    // A file closed while its append waits is synced first.
    SynchronisationGroupee::Ouvrir();
    b.Renommer(QStringLiteral("c"), QStringLiteral("d"));
  }
  SynchronisationGroupee::Synchroniser();
  EssaiBaseTrans::TBaseTransEssai relue(chemin, {}, false);
  EXPECT_EQ(relue.Noms(), QStringList{QStringLiteral("1:d")});
}

TEST(SynchronisationGroupeeTest, UneActionQuiLeveNEmpechePasLesSuivantes) {
  std::vector<int> faites;
  SynchronisationGroupee::Ouvrir();
  SynchronisationGroupee::ApresDurable([&] {
    faites.push_back(1);
    throw Exception(QStringLiteral("envoi impossible"));
  });
  SynchronisationGroupee::ApresDurable([&] { faites.push_back(2); });
  EXPECT_THROW(SynchronisationGroupee::Synchroniser(), Exception);
  EXPECT_EQ(faites, (std::vector<int>{1, 2}));
  EXPECT_FALSE(SynchronisationGroupee::EstOuverte());
}

// --- Syncs handed to the sync thread -------------------------------------------------

namespace {

// The thread's signal, waited for as the loop would.
struct TSignalEssai {
  std::mutex Verrou;
  std::condition_variable Reveil;
  int Recus = 0;
  std::function<void()> Signaler() {
    return [this] {
      std::lock_guard<std::mutex> v(Verrou);
      ++Recus;
      Reveil.notify_all();
    };
  }
  bool Attendre(int n) {
    std::unique_lock<std::mutex> v(Verrou);
    return Reveil.wait_for(v, std::chrono::seconds(10), [&] { return Recus >= n; });
  }
};

int FichierEssai(const QTemporaryDir& dossier, const char* nom) {
  return ::open(dossier.filePath(QString::fromLatin1(nom)).toLocal8Bit().constData(), O_CREAT | O_RDWR, 0600);
}

}  // namespace

// The group that gathers while another is in flight, and an answer given
// meanwhile, come out after it, each group's middle step between its ranks.
TEST(SynchronisationGroupeeTest, LeGroupeSuivantAttendCeluiEnVol) {
  QTemporaryDir dossier;
  const int fd = FichierEssai(dossier, "f"), autre = FichierEssai(dossier, "g");
  ASSERT_GE(fd, 0);
  ASSERT_GE(autre, 0);
  std::vector<std::string> faites;
  TSignalEssai signal;
  const auto milieu = [&] { faites.push_back("|"); };
  const auto avant = SynchronisationGroupee::Statistiques();
  SynchronisationGroupee::Ouvrir();
  SynchronisationGroupee::AttendreSynchronisation(fd);
  SynchronisationGroupee::AttendreSynchronisation(autre);
  SynchronisationGroupee::ApresDurable([&] { faites.push_back("r1"); }, SynchronisationGroupee::TypeRangAction::EnDernier);
  SynchronisationGroupee::ApresDurable([&] { faites.push_back("a1"); });
  SynchronisationGroupee::SynchroniserEnFond(signal.Signaler(), milieu);
  EXPECT_FALSE(SynchronisationGroupee::EstOuverte());
  EXPECT_TRUE(SynchronisationGroupee::SynchronisationsEnCours());
  // An answer with no group open still waits for what is in flight.
  SynchronisationGroupee::ApresDurable([&] { faites.push_back("lecture"); });
  // Two turns gather into one group.
  SynchronisationGroupee::Ouvrir();
  SynchronisationGroupee::AttendreSynchronisation(fd);
  SynchronisationGroupee::ApresDurable([&] { faites.push_back("r2"); }, SynchronisationGroupee::TypeRangAction::EnDernier);
  SynchronisationGroupee::ApresDurable([&] { faites.push_back("a2"); });
  SynchronisationGroupee::SynchroniserEnFond(signal.Signaler(), milieu);
  SynchronisationGroupee::Ouvrir();
  SynchronisationGroupee::AttendreSynchronisation(autre);
  SynchronisationGroupee::ApresDurable([&] { faites.push_back("a3"); });
  SynchronisationGroupee::SynchroniserEnFond(signal.Signaler(), milieu);
  EXPECT_TRUE(faites.empty());
  ASSERT_TRUE(signal.Attendre(1));
  SynchronisationGroupee::SolderSynchronisations(milieu);
  EXPECT_EQ(faites, (std::vector<std::string>{"a1", "|", "r1"}));
  EXPECT_TRUE(SynchronisationGroupee::SynchronisationsEnCours());  // the gathered group
  ASSERT_TRUE(signal.Attendre(2));
  SynchronisationGroupee::SolderSynchronisations(milieu);
  EXPECT_EQ(faites, (std::vector<std::string>{"a1", "|", "r1", "lecture", "a2", "a3", "|", "r2"}));
  EXPECT_FALSE(SynchronisationGroupee::SynchronisationsEnCours());
  const auto apres = SynchronisationGroupee::Statistiques();
  EXPECT_EQ(apres.Ajouts - avant.Ajouts, 4);
  EXPECT_EQ(apres.Synchronisations - avant.Synchronisations, 2);
  SynchronisationGroupee::Synchroniser();  // the thread has signalled for good
  ::close(fd);
  ::close(autre);
}

// With nothing left to sync behind the group in flight, what waited runs
// once it is done.
TEST(SynchronisationGroupeeTest, UneLectureApresLeGroupeEnVolPartQuandIlEstFait) {
  QTemporaryDir dossier;
  const int fd = FichierEssai(dossier, "f");
  std::vector<std::string> faites;
  TSignalEssai signal;
  SynchronisationGroupee::Ouvrir();
  SynchronisationGroupee::AttendreSynchronisation(fd);
  SynchronisationGroupee::AttendreSynchronisation(fd);
  SynchronisationGroupee::ApresDurable([&] { faites.push_back("a1"); });
  SynchronisationGroupee::SynchroniserEnFond(signal.Signaler());
  SynchronisationGroupee::Ouvrir();
  SynchronisationGroupee::ApresDurable([&] { faites.push_back("lecture"); });
  SynchronisationGroupee::SynchroniserEnFond(signal.Signaler());
  EXPECT_TRUE(faites.empty());
  ASSERT_TRUE(signal.Attendre(1));
  SynchronisationGroupee::SolderSynchronisations();
  EXPECT_EQ(faites, (std::vector<std::string>{"a1", "lecture"}));
  EXPECT_FALSE(SynchronisationGroupee::SynchronisationsEnCours());
  SynchronisationGroupee::Synchroniser();
  ::close(fd);
}

// Within a turn still open: what the turn gathered goes to the thread at
// once, the group stays open, and what comes next waits for that sync; a
// lone append, or a group in flight, leaves nothing to hand over.
TEST(SynchronisationGroupeeTest, UnTourOuvertConfieCeQuIlAReuni) {
  QTemporaryDir dossier;
  const int fd = FichierEssai(dossier, "f");
  ASSERT_GE(fd, 0);
  std::vector<std::string> faites;
  TSignalEssai signal;
  SynchronisationGroupee::Ouvrir();
  SynchronisationGroupee::AttendreSynchronisation(fd);
  EXPECT_FALSE(SynchronisationGroupee::ConfierSansAttendre(signal.Signaler()));
  SynchronisationGroupee::AttendreSynchronisation(fd);
  SynchronisationGroupee::ApresDurable([&] { faites.push_back("a1"); });
  EXPECT_TRUE(SynchronisationGroupee::ConfierSansAttendre(signal.Signaler()));
  EXPECT_TRUE(SynchronisationGroupee::EstOuverte());
  EXPECT_TRUE(SynchronisationGroupee::SynchronisationsEnCours());
  SynchronisationGroupee::AttendreSynchronisation(fd);
  SynchronisationGroupee::AttendreSynchronisation(fd);
  SynchronisationGroupee::ApresDurable([&] { faites.push_back("a2"); });
  EXPECT_FALSE(SynchronisationGroupee::ConfierSansAttendre(signal.Signaler()));
  ASSERT_TRUE(signal.Attendre(1));
  EXPECT_TRUE(SynchronisationGroupee::SynchronisationFaite());
  SynchronisationGroupee::SolderSynchronisations();
  EXPECT_EQ(faites, (std::vector<std::string>{"a1"}));
  EXPECT_FALSE(SynchronisationGroupee::SynchronisationFaite());
  // The turn still open keeps its own appends until it ends.
  EXPECT_FALSE(SynchronisationGroupee::SynchronisationsEnCours());
  SynchronisationGroupee::SynchroniserEnFond(signal.Signaler());
  ASSERT_TRUE(signal.Attendre(2));
  SynchronisationGroupee::SolderSynchronisations();
  EXPECT_EQ(faites, (std::vector<std::string>{"a1", "a2"}));
  SynchronisationGroupee::Synchroniser();
  ::close(fd);
}

// A lone append with nothing in flight is synced at once.
TEST(SynchronisationGroupeeTest, UnAjoutSeulSeSynchroniseSurPlace) {
  QTemporaryDir dossier;
  const int fd = FichierEssai(dossier, "f");
  bool faite = false;
  TSignalEssai signal;
  SynchronisationGroupee::Ouvrir();
  SynchronisationGroupee::AttendreSynchronisation(fd);
  SynchronisationGroupee::ApresDurable([&] { faite = true; });
  SynchronisationGroupee::SynchroniserEnFond(signal.Signaler());
  EXPECT_TRUE(faite);
  EXPECT_FALSE(SynchronisationGroupee::SynchronisationsEnCours());
  SynchronisationGroupee::Synchroniser();
  ::close(fd);
}

// A file and a pipe (its sync fails), and a group handed to the thread that
// syncs both: it fails.
struct TGroupeQuiEchoue {
  QTemporaryDir Dossier;
  int Fichier = FichierEssai(Dossier, "f");
  int Tube[2] = {-1, -1};
  TGroupeQuiEchoue() { EXPECT_EQ(::pipe(Tube), 0); }
  ~TGroupeQuiEchoue() {
    ::close(Tube[0]);
    ::close(Tube[1]);
    ::close(Fichier);
  }
  void Confier(bool& faite, std::function<void()> signaler) {
    SynchronisationGroupee::Ouvrir();
    SynchronisationGroupee::AttendreSynchronisation(Fichier);
    SynchronisationGroupee::AttendreSynchronisation(Tube[0]);
    SynchronisationGroupee::ApresDurable([&faite] { faite = true; });
    SynchronisationGroupee::SynchroniserEnFond(std::move(signaler));
  }
};

// A failed sync on the thread drops its actions and those of every group
// behind it; a group open then fails too.
TEST(SynchronisationGroupeeTest, UnEchecSurLeFilAbandonneLesGroupesSuivants) {
  TGroupeQuiEchoue echec;
  bool faite = false;
  TSignalEssai signal;
  echec.Confier(faite, signal.Signaler());
  SynchronisationGroupee::Ouvrir();
  SynchronisationGroupee::AttendreSynchronisation(echec.Fichier);
  SynchronisationGroupee::ApresDurable([&] { faite = true; });
  SynchronisationGroupee::SynchroniserEnFond(signal.Signaler());
  SynchronisationGroupee::Ouvrir();
  SynchronisationGroupee::ApresDurable([&] { faite = true; });
  ASSERT_TRUE(signal.Attendre(1));
  EXPECT_THROW(SynchronisationGroupee::SolderSynchronisations(), EExceptionEcritureFichier);
  EXPECT_THROW(SynchronisationGroupee::Synchroniser(), EExceptionEcritureFichier);
  EXPECT_FALSE(faite);
  EXPECT_FALSE(SynchronisationGroupee::SynchronisationsEnCours());
  SynchronisationGroupee::ApresDurable([&] { faite = true; });
  EXPECT_TRUE(faite);
}

// A failure met by the waiting Synchroniser() is raised by it.
TEST(SynchronisationGroupeeTest, SynchroniserLeveLEchecDUnGroupeEnVol) {
  TGroupeQuiEchoue echec;
  bool faite = false;
  echec.Confier(faite, {});
  EXPECT_THROW(SynchronisationGroupee::Synchroniser(), EExceptionEcritureFichier);
  EXPECT_FALSE(faite);
  EXPECT_FALSE(SynchronisationGroupee::SynchronisationsEnCours());
}
