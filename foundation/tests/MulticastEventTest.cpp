/*
 * Handlers made of an object and a method are added to an event, which calls them in order. The
 * subscribers append to a journal, so order, omissions and repeats can be read from it. Later
 * cases change the list from inside a dispatch, and the last one checks how a manager hands out
 * events by type.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "foundation/noyau/Exceptions.h"
#include "foundation/noyau/MulticastEvent.h"

namespace {

// Both types carry the same arguments, so nothing but the type itself can tell their events apart.
struct TEvenementTexte : TTypeEvenement<const QString&> {};
struct TAutreEvenementTexte : TTypeEvenement<const QString&> {};

struct TAbonne {
  QStringList* journal;
  QString nom;
  void Recevoir(const QString& t) { journal->append(nom + ":" + t); }
  void Autre(const QString& t) { journal->append(nom + "/autre:" + t); }
  void Lever(const QString&) { throw Exception(QStringLiteral("échec")); }
};

class MulticastEvent : public ::testing::Test {
 protected:
  QStringList journal;
  TAbonne a{&journal, "A"}, b{&journal, "B"};
  TMulticastEvent<const QString&> ev;
};

TEST_F(MulticastEvent, CallsHandlersInOrderAndRemovesTheFirstMatch) {
  ev.Add(&a, &TAbonne::Recevoir);
  ev.Add(&b, &TAbonne::Recevoir);
  ev.Add(&a, &TAbonne::Recevoir);
  ev.Invoke("x");
  EXPECT_EQ(journal, (QStringList{"A:x", "B:x", "A:x"}));
  // Remove returns the index of the entry it took out. The same handler was added twice, and its
  // second entry moves from index 2 to 1.
  EXPECT_EQ(ev.Remove(&a, &TAbonne::Recevoir), 0);
  EXPECT_EQ(ev.IndexOf(&a, &TAbonne::Recevoir), 1);
  EXPECT_EQ(ev.Remove(&a, &TAbonne::Autre), -1);  // same object, other method
  EXPECT_EQ(ev.Remove(&b, &TAbonne::Autre), -1);
  EXPECT_EQ(ev.Count(), 2);
}

TEST_F(MulticastEvent, DisableNests) {
  ev.Add(&a, &TAbonne::Recevoir);
  ev.Disable();
  ev.Disable();
  // Two calls to Disable need two calls to Enable. What is invoked in between is lost, not kept
  // for later: "1" never reaches the journal.
  ev.Enable();
  ev.Invoke("1");
  EXPECT_TRUE(journal.isEmpty());
  ev.Enable();
  ev.Invoke("2");
  EXPECT_EQ(journal, QStringList{"A:2"});
}

TEST_F(MulticastEvent, ExceptionStopsTheDispatch) {
  ev.Add(&a, &TAbonne::Recevoir);
  ev.Add(&a, &TAbonne::Lever);
  ev.Add(&b, &TAbonne::Recevoir);
  // The exception reaches the caller of Invoke. A has already been called and B, next in line, is
  // skipped.
  EXPECT_THROW(ev.Invoke("x"), Exception);
  EXPECT_EQ(journal, QStringList{"A:x"});
}

TEST_F(MulticastEvent, EmptyEventDoesNothing) { EXPECT_NO_THROW(ev.Invoke("x")); }

// Handlers that change the list while it is dispatched.
struct TModifiant {
  TMulticastEvent<const QString&>* ev;
  TAbonne* cible;
  QStringList* journal;
  void RetirerCible(const QString&) { ev->Remove(cible, &TAbonne::Recevoir); }
  void AjouterCible(const QString&) { ev->Add(cible, &TAbonne::Recevoir); }
  // Takes its own entry out of the list while the event is still calling it.
  void SeRetirer(const QString&) {
    journal->append("retiré");
    ev->Remove(this, &TModifiant::SeRetirer);
  }
};

TEST_F(MulticastEvent, DispatchStaysWithinTheListAsItChanges) {
  TModifiant m{&ev, &b, &journal};
  // RetirerCible runs first and removes B from the place right after it. Had B been called, the
  // journal would hold "B:x".
  ev.Add(&m, &TModifiant::RetirerCible);
  ev.Add(&b, &TAbonne::Recevoir);
  ev.Add(&m, &TModifiant::AjouterCible);
  ev.Invoke("x");  // B removed before its turn; the B added during the dispatch is not called
  EXPECT_TRUE(journal.isEmpty());

  TMulticastEvent<const QString&> seul;
  TModifiant s{&seul, &b, &journal};
  seul.Add(&s, &TModifiant::SeRetirer);
  // The list becomes empty during the call, so the dispatch must check the current size before it
  // goes on to another entry.
  seul.Invoke("x");
  EXPECT_EQ(journal, QStringList{"retiré"});
  EXPECT_EQ(seul.Count(), 0);
}

TEST(MulticastEventsManager, OneEventPerTypePerManager) {
  TMulticastEventsManager m1, m2;
  auto& e1 = m1.Event<TEvenementTexte>();
  EXPECT_EQ(&e1, &m1.Event<TEvenementTexte>());
  // The two events may have different static types, so their addresses are compared as void
  // pointers.
  EXPECT_NE(static_cast<void*>(&e1), static_cast<void*>(&m1.Event<TAutreEvenementTexte>()));
  EXPECT_NE(&e1, &m2.Event<TEvenementTexte>());
}

}  // namespace
