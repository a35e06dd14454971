#include "database/fichiers/SynchronisationGroupee.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <vector>

#include "database/net/ExceptionsNetBase.h"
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
