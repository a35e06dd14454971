/*
 * Checks the user base's global change lists: order of calls, removal, duplicates, edits made
 * while a notification runs, and the separation of the lists. Listeners registered by a test write
 * what they are told into one shared journal, and the test compares that journal with the expected
 * lines. The lists live outside the tests, so the fixture empties them before and after each one.
 * A listener is identified by its object together with its method, and removal needs that same
 * pair.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "userbase/notification/GlobalesNotificationBaseUtilisateurs.h"

namespace {

// A listener that writes down its name and what it was told.
class TEcouteurNotifications {
 public:
  // The journal is held by reference and is shared between listeners, so the order of its lines is
  // the order of the calls. It must outlive the listener.
  TEcouteurNotifications(QString nom, QStringList& journal) : FNom(std::move(nom)), FJournal(journal) {}
  void SurUtilisateur(TypeGenreModif commande, uint32_t ident, TXiUtilisateur* table) {
    // One line per call, "name:command:identifier:table". A creation for 7 without a table gives
    // "A:0:7:nil" on listener A. The table pointer is compared with null but not read.
    FJournal << QStringLiteral("%1:%2:%3:%4")
                    .arg(FNom)
                    .arg(static_cast<int>(commande))
                    .arg(ident)
                    .arg(table ? QStringLiteral("table") : QStringLiteral("nil"));
    // Runs after the line is written, so a listener that removes itself here has still left its
    // trace. An empty function is skipped, since calling one would throw.
    if (Pendant) Pendant();
  }
  // Has the same signature as SurUtilisateur, so it can be passed to the same list. A "-autre"
  // line in the journal would betray a call that should not happen.
  void SurAutreUtilisateur(TypeGenreModif, uint32_t, TXiUtilisateur*) { FJournal << FNom + QStringLiteral("-autre"); }
  void SurProfil(TypeGenreModif commande, uint32_t ident, TXiProfilServeur*) {
    FJournal << QStringLiteral("%1:profil:%2:%3").arg(FNom).arg(static_cast<int>(commande)).arg(ident);
  }
  std::function<void()> Pendant;

 private:
  QString FNom;
  QStringList& FJournal;
};

// Each test starts and ends with empty lists.
class NotificationBaseUtilisateurs : public ::testing::Test {
 protected:
  void SetUp() override { TSingletonNotifiersBaseUtilisateurs::Finaliser(); }
  void TearDown() override { TSingletonNotifiersBaseUtilisateurs::Finaliser(); }
  // Declared before the listeners, which keep a reference to it: members are built in this order
  // and destroyed in reverse.
  QStringList Journal;
  TEcouteurNotifications A{QStringLiteral("A"), Journal};
  TEcouteurNotifications B{QStringLiteral("B"), Journal};
  TEcouteurNotifications C{QStringLiteral("C"), Journal};
};

TEST_F(NotificationBaseUtilisateurs, LOrdreDEnregistrementEstGardeEtUnRetraitLePreserve) {
  for (TEcouteurNotifications* e : {&A, &B, &C})
    AjouterNotifierChangementUtilisateurs(e, &TEcouteurNotifications::SurUtilisateur);
  NotifierChangementUtilisateurs(nullptr, TypeGenreModif::GM_Creation, 7);
  EXPECT_EQ(Journal, QStringList({"A:0:7:nil", "B:0:7:nil", "C:0:7:nil"}));

  Journal.clear();
  // Takes out the middle one of three, so both neighbours must keep their places.
  RetirerNotifierChangementUtilisateurs(&B, &TEcouteurNotifications::SurUtilisateur);
  NotifierChangementUtilisateurs(nullptr, TypeGenreModif::GM_Suppression, 9);
  EXPECT_EQ(Journal, QStringList({"A:2:9:nil", "C:2:9:nil"}));
}

TEST_F(NotificationBaseUtilisateurs, RetirerCeQuiNaJamaisEteEnregistreNeChangeRien) {
  AjouterNotifierChangementUtilisateurs(&A, &TEcouteurNotifications::SurUtilisateur);
  AjouterNotifierChangementUtilisateurs(&C, &TEcouteurNotifications::SurUtilisateur);
  // Same method of another object, another method of a registered object.
  RetirerNotifierChangementUtilisateurs(&B, &TEcouteurNotifications::SurUtilisateur);
  // A is registered, but with SurUtilisateur: matching on the object alone would wrongly drop it,
  // and the "A:1:1:nil" line would be missing.
  RetirerNotifierChangementUtilisateurs(&A, &TEcouteurNotifications::SurAutreUtilisateur);
  NotifierChangementUtilisateurs(nullptr, TypeGenreModif::GM_Modification, 1);
  EXPECT_EQ(Journal, QStringList({"A:1:1:nil", "C:1:1:nil"}));
}

TEST_F(NotificationBaseUtilisateurs, UnDoublonEstAppeleDeuxFoisEtRetireUneFois) {
  AjouterNotifierChangementUtilisateurs(&A, &TEcouteurNotifications::SurUtilisateur);
  AjouterNotifierChangementUtilisateurs(&A, &TEcouteurNotifications::SurUtilisateur);
  NotifierChangementUtilisateurs(nullptr, TypeGenreModif::GM_Creation, 3);
  EXPECT_EQ(Journal.size(), 2);
  Journal.clear();
  // Two registrations less one removal leave one call. Removing all equal entries would leave the
  // journal empty.
  RetirerNotifierChangementUtilisateurs(&A, &TEcouteurNotifications::SurUtilisateur);
  NotifierChangementUtilisateurs(nullptr, TypeGenreModif::GM_Creation, 3);
  EXPECT_EQ(Journal, QStringList({"A:0:3:nil"}));
}

TEST_F(NotificationBaseUtilisateurs, UnGestionnairePeutModifierLaListePendantUneNotification) {
  AjouterNotifierChangementUtilisateurs(&A, &TEcouteurNotifications::SurUtilisateur);
  AjouterNotifierChangementUtilisateurs(&B, &TEcouteurNotifications::SurUtilisateur);
  // A removes B and itself, and adds C: B is not called, C waits for the next notification.
  A.Pendant = [this] {
    RetirerNotifierChangementUtilisateurs(&B, &TEcouteurNotifications::SurUtilisateur);
    RetirerNotifierChangementUtilisateurs(&A, &TEcouteurNotifications::SurUtilisateur);
    AjouterNotifierChangementUtilisateurs(&C, &TEcouteurNotifications::SurUtilisateur);
  };
  NotifierChangementUtilisateurs(nullptr, TypeGenreModif::GM_Creation, 1);
  EXPECT_EQ(Journal, QStringList({"A:0:1:nil"}));
  Journal.clear();
  // The list now holds just C. A still has its Pendant function, but it does not run because A is
  // no longer called.
  NotifierChangementUtilisateurs(nullptr, TypeGenreModif::GM_Creation, 2);
  EXPECT_EQ(Journal, QStringList({"C:0:2:nil"}));
}

TEST_F(NotificationBaseUtilisateurs, LesListesSontIndependantes) {
  AjouterNotifierChangementUtilisateurs(&A, &TEcouteurNotifications::SurUtilisateur);
  AjouterNotifierChangementProfilsServeurs(&B, &TEcouteurNotifications::SurProfil);
  NotifierChangementProfilsServeurs(nullptr, TypeGenreModif::GM_Modification, 4);
  // No listener is registered for groups or assignments, so these two calls go through empty lists
  // and add nothing to the journal.
  NotifierChangementGroupesUtilisateurs(nullptr, TypeGenreModif::GM_Modification, 5);
  NotifierChangementAffectationsUtilisateurs(nullptr, TypeGenreModif::GM_Modification, 6);
  EXPECT_EQ(Journal, QStringList({"B:profil:1:4"}));
}

}  // namespace
