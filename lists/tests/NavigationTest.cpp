/*
 * Checks a navigation tree of three levels: work groups hold tabs, and tabs hold displays. The
 * fixture builds the same small tree before each of its tests and sends activation events to a
 * journal, while the collection subclass records the queries that come before them. A test acts on
 * one object, then compares the queries, the journal and the chain of current objects, so both the
 * final state and the order of events are checked. The remaining tests build their own objects for
 * collection rules, addresses, default colours and images.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "lists/navigation/GroupesDeTravail.h"

namespace {

// The work groups of the tests: every activation query is recorded, and
// the group named in `Refuser` is refused.
class TGroupesEssai : public TGroupesDeTravail {
 public:
  void OnQueryActivation(TObjetAffichage* objet, bool, bool& activer) override {
    // Recorded before the refusal is decided, so a refused object still appears in the list.
    Requetes << objet->ID();
    // The answer is only ever lowered here: for other objects it keeps the value it came in with.
    if (objet->ID() == Refuser) activer = false;
  }
  QStringList Requetes;
  // Compared with the ID of whichever object is queried, so it can name a tab or a display too, as
  // the veto test does with D3.
  QString Refuser;
};

// G1 (T1 (D1, D2), T2 (D3)), G2 (T3 (D4)); every event goes to Journal.
class NavigationArbre : public testing::Test {
 protected:
  // Creation order fixes the positions inside each collection: D2 comes after D1 and so has
  // position 1. Nothing is made current here, so a test starts with no current tab or display.
  void SetUp() override {
    G1 = new TGroupeDeTravailKV(&Groupes, "G1");
    G2 = new TGroupeDeTravailKV(&Groupes, "G2");
    T1 = new TBROnglet(G1->GetOnglets(), "T1");
    T2 = new TBROnglet(G1->GetOnglets(), "T2");
    T3 = new TBROnglet(G2->GetOnglets(), "T3");
    D1 = new TAffichageKV(T1->GetAffichages(), "D1");
    D2 = new TAffichageKV(T1->GetAffichages(), "D2");
    D3 = new TAffichageKV(T2->GetAffichages(), "D3");
    D4 = new TAffichageKV(T3->GetAffichages(), "D4");
    for (TObjetAffichage* o : Tous()) {
      // The last argument separates the object Activer was called on, journalled as "cible:", from
      // those activated along with it, journalled as "act:".
      o->OnActivation = [this](TObjetAffichage* x, bool, bool cible) {
        Journal << (cible ? "cible:" : "act:") + x->ID();
      };
      o->OnDesactivation = [this](TObjetAffichage* x, bool) { Journal << "desact:" + x->ID(); };
    }
  }
  // Lists levels from the outside in; an object added to the tree must be added here too, or its
  // events stay out of the journal.
  std::vector<TObjetAffichage*> Tous() const { return {G1, G2, T1, T2, T3, D1, D2, D3, D4}; }
  // Who is current, from the groups down: "G1/T1/D1".
  QString Courants() const {
    // Follows the current object of each collection downwards. A level without one writes "-" and
    // ends the walk, so T1 current with no current display gives "G1/T1/-".
    QStringList ids;
    for (const TCollectionAffichage* c = &Groupes; c;) {
      TObjetAffichage* o = c->ObjetAffichageCourant();
      ids << (o ? o->ID() : QString("-"));
      // A display has no child collection, which ends the loop after the third level.
      c = o ? o->Enfants() : nullptr;
    }
    return ids.join('/');
  }

  TGroupesEssai Groupes;
  TGroupeDeTravailKV *G1, *G2;
  TBROnglet *T1, *T2, *T3;
  TAffichageKV *D1, *D2, *D3, *D4;
  // Tests clear it between steps, so that each expectation covers a single action.
  QStringList Journal;
};

TEST(NavigationCollection, RefusesDuplicateIDsWhateverTheirCase) {
  TGroupesEssai groupes;
  auto* a = new TGroupeDeTravail(&groupes, "Emploi");
  EXPECT_EQ(a->Collection(), &groupes);
  // Built outside any collection and held by the test, because a refused object is not taken over.
  auto doublon = std::make_unique<TGroupeDeTravail>("EMPLOI");
  EXPECT_EQ(groupes.Ajouter(doublon.get()), -1);
  EXPECT_EQ(groupes.Inserer(doublon.get(), 0), -1);
  EXPECT_EQ(doublon->Collection(), nullptr);
  EXPECT_EQ(groupes.Nombre(), 1);
  // Created in the collection, a duplicate stays outside it.
  auto horsCollection = std::unique_ptr<TGroupeDeTravail>(new TGroupeDeTravail(&groupes, "emploi"));
  EXPECT_EQ(horsCollection->Collection(), nullptr);
  // Lookup ignores case as well, and still finds the first object after the three refused
  // duplicates.
  EXPECT_EQ(groupes.GetItemFromID("eMpLoI"), a);
}

TEST(NavigationCollection, InsertsAtAnIndexUpToTheCountAndRaisesPastIt) {
  TGroupesEssai groupes;
  auto* b = new TGroupeDeTravail(&groupes, "B");
  auto* a = new TGroupeDeTravail("A");
  // Inserting at 0 pushes B from position 0 to 1.
  EXPECT_EQ(groupes.Inserer(a, 0), 0);
  auto* c = new TGroupeDeTravail("C");
  // With A and B inside, index 2 equals the count, so C is appended.
  EXPECT_EQ(groupes.Inserer(c, 2), 2);
  EXPECT_EQ(a->GetPosition(), 0);
  EXPECT_EQ(b->GetPosition(), 1);
  auto loin = std::make_unique<TGroupeDeTravail>("D");
  // Three objects are inside, so 4 is past the end. The exception leaves the object outside and
  // the count at 3, and the unique_ptr keeps its ownership.
  EXPECT_THROW(groupes.Inserer(loin.get(), 4), EListError);
  EXPECT_EQ(loin->Collection(), nullptr);
  EXPECT_EQ(groupes.Nombre(), 3);
  // Reading outside the range answers null, whereas inserting there raises.
  EXPECT_EQ(groupes.GetItemFromIndex(-1), nullptr);
  EXPECT_EQ(groupes.GetItemFromIndex(3), nullptr);

  // B is made current first, so that its removal has a current object to clear.
  groupes.SetGroupeDeTravailCourant(b);
  // The result matches the count that remains: one removed out of three leaves 2.
  EXPECT_EQ(groupes.Supprimer(b), 2u);
  EXPECT_EQ(b->Collection(), nullptr);
  EXPECT_EQ(groupes.ObjetAffichageCourant(), nullptr) << "no current object left pointing outside";
  EXPECT_EQ(b->GetPosition(), -1);
  // Once out of the collection, the object is the test's to delete.
  delete b;
}

TEST(NavigationCollection, TypedLookupOfAnotherClassRaises) {
  TGroupesEssai groupes;
  // A tab is put among the work groups on purpose: the collection accepts it, and only the typed
  // lookup objects to its class.
  groupes.Ajouter(new TOnglet("T"));
  // The qualified call goes to the base class lookup, which does no cast to a work group.
  EXPECT_NE(groupes.TCollectionAffichage::GetItemFromID("T"), nullptr);
  EXPECT_THROW(groupes.GetItemFromID("T"), EInvalidCast);
  // An unknown ID is not an error for the typed lookup: it answers null without raising.
  EXPECT_EQ(groupes.GetItemFromID("absent"), nullptr);
}

// Empty parts are dropped, so leading, trailing and repeated dots do not count: ".A.B." gives A
// and B, and "..." gives nothing.
TEST(NavigationAdresses, SplitsOnRunsOfDots) {
  const struct {
    const char* adresse;
    QStringList ids;
  } cas[] = {{"", {}}, {"A..B", {"A", "B"}}, {".A.B.", {"A", "B"}}, {"...", {}}, {"G.T.D", {"G", "T", "D"}}};
  for (const auto& c : cas) EXPECT_EQ(TCollectionAffichage::SplitAdresse(c.adresse), c.ids) << c.adresse;
  // The list starts with an entry to show that splitting an empty text neither clears it nor adds
  // an empty part.
  QStringList liste{"x"};
  DecouperChaine("", '.', liste);
  EXPECT_EQ(liste, QStringList{"x"});
}

// An empty tab ends the address, even when a display is given: G, nothing, D gives "G". An empty
// group keeps its dot, giving ".T".
TEST(NavigationAdresses, BuildsAddresses) {
  const struct {
    const char *g, *t, *d, *attendu;
  } cas[] = {{"G", "", "D", "G"}, {"G", "T", "", "G.T"}, {"G", "T", "D", "G.T.D"}, {"", "T", "", ".T"}};
  for (const auto& c : cas) EXPECT_EQ(TGroupesDeTravail::Adresse(c.g, c.t, c.d), c.attendu) << c.attendu;
  EXPECT_EQ(TCollectionAffichage::FabriqueAdresse("", "X"), ".X");
  EXPECT_TRUE(TCollectionAffichage::IDValide("AB"));
  // A dot inside an ID would be split into two parts when the address is read back.
  EXPECT_FALSE(TCollectionAffichage::IDValide("A.B"));
}

TEST_F(NavigationArbre, FindsTabsAndDisplaysByAddress) {
  // A display needs exactly three parts, each found under the one before: D3 exists, but not under
  // T1, so "G1.T1.D3" finds nothing. Case and surplus dots make no difference.
  const struct {
    const char* adresse;
    TAffichage* attendu;
  } cas[] = {{"", nullptr},          {"G1", nullptr},         {"G1.T1", nullptr},      {"G1.T1.D2", D2},
             {"g1.t2.d3", D3},       {"G1.T1.D3", nullptr},   {"G1.T1.D2.Z", nullptr}, {"GX.T1.D1", nullptr},
             {"..G2..T3.D4.", D4}};
  for (const auto& c : cas) EXPECT_EQ(Groupes.AffichageFromAdresse(c.adresse), c.attendu) << c.adresse;
  EXPECT_EQ(Groupes.OngletFromAdresse("G1"), nullptr);
  EXPECT_EQ(Groupes.OngletFromAdresse("G1.T2"), T2);
  // The tab lookup stops at the second part and ignores the display that follows.
  EXPECT_EQ(Groupes.OngletFromAdresse("G1.T2.D3"), T2);
  EXPECT_EQ(Groupes.Onglet("GX", "T1"), nullptr);

  EXPECT_EQ(Groupes.Affichage("G1", "", ""), nullptr) << "no current tab yet";
  G1->GetOnglets()->SetOngletCourant(T2);
  T2->GetAffichages()->SetAffichageCourant(D3);
  // Empty IDs stand for the current object of their level: the tab resolves to T2, then the
  // display to D3.
  EXPECT_EQ(Groupes.Affichage("G1", "", ""), D3);
  EXPECT_EQ(Groupes.Affichage("G1", "T1", "D2"), D2);
  // T1 is named but has no current display, and the current one of T2 is not used in its place.
  EXPECT_EQ(Groupes.Affichage("G1", "T1", ""), nullptr);
  EXPECT_TRUE(Journal.isEmpty()) << "setters raise no event";
}

TEST_F(NavigationArbre, KnowsItsPlaceInTheTree) {
  EXPECT_EQ(D3->GetParent(), T2);
  EXPECT_EQ(D3->GetRacine(), G1);
  // The ancestor just below the root is the tab, for a display as for the tab itself; the root has
  // none.
  EXPECT_EQ(D3->GetAncetreSousRacine(), T2);
  EXPECT_EQ(T2->GetAncetreSousRacine(), T2);
  EXPECT_EQ(G1->GetAncetreSousRacine(), nullptr);
  EXPECT_EQ(G1->GetParent(), nullptr);
  EXPECT_EQ(T1->GetGroupeDeTravail(), G1);
  TSetupObjetAffichage::SetVisible(D1, false);
  // The plain position still counts the hidden D1, while the visible position skips it.
  EXPECT_EQ(D2->GetPosition(), 1);
  EXPECT_EQ(D2->GetPositionVisible(), 0);
  EXPECT_EQ(T1->GetAffichages()->NombreVisibles(), 1);
}

TEST_F(NavigationArbre, NextAvailableClimbsToTheParentsSiblings) {
  // D3 has no sibling: the search goes to T2's siblings, then to G1's.
  EXPECT_EQ(D3->GetSuivantDisponible(true), nullptr);
  // T1 stands before T2, so the search is not limited to the siblings that follow.
  EXPECT_EQ(D3->GetSuivantDisponible(false), T1);
  EXPECT_EQ(D1->GetSuivantDisponible(false), D2) << "a sibling first";
  EXPECT_EQ(D1->GetSuivantDisponible(true), D2);
  // With T1 inactive, T2 has no usable sibling left, so the search from D3 climbs once more and
  // reaches G2.
  TSetupObjetAffichage::SetActif(T1, false);
  EXPECT_EQ(D3->GetSuivantDisponible(false), G2);
  EXPECT_EQ(D1->GetSuivantDisponible(true), D2);
  // An unavailable parent sends the search up even when siblings are there.
  EXPECT_EQ(D1->GetSuivantDisponible(false), T2);
  // T1 is restored so that the hidden D2 alone explains the null below: passing true keeps the
  // search among the siblings.
  TSetupObjetAffichage::SetActif(T1, true);
  TSetupObjetAffichage::SetVisible(D2, false);
  EXPECT_EQ(D1->GetSuivantDisponible(true), nullptr);
  EXPECT_EQ(G1->GetSuivantDisponible(false), G2);
  auto seul = std::make_unique<TAffichage>("seul");
  // Without a collection there are neither siblings nor a parent to climb to.
  EXPECT_EQ(seul->GetSuivantDisponible(false), nullptr);
}

TEST_F(NavigationArbre, ActivationQueriesOutermostFirstThenCommits) {
  // Starts from an empty chain, so the whole path is activated from the group down to D2.
  ASSERT_TRUE(D2->Activer(true, true));
  EXPECT_EQ(Groupes.Requetes, (QStringList{"T1", "D2"})) << "work groups have no query of their own";
  EXPECT_EQ(Journal, (QStringList{"act:G1", "act:T1", "cible:D2"}));
  EXPECT_EQ(Courants(), "G1/T1/D2");

  // A tab brings its current display into the chain.
  Groupes.Requetes.clear();
  Journal.clear();
  // Sets D3 without any event, so that activating T2 has a current display to bring along.
  T2->GetAffichages()->SetAffichageCourant(D3);
  ASSERT_TRUE(T2->Activer(false, false));
  EXPECT_EQ(Groupes.Requetes, (QStringList{"T2", "D3"}));
  // G1 is already current and raises nothing. T1 leaves with its display before T2 comes in; D3
  // was made current just above, so it is deactivated as the former current display and then
  // activated again.
  EXPECT_EQ(Journal, (QStringList{"desact:T1", "desact:D2", "cible:T2", "desact:D3", "act:D3"}));
  EXPECT_EQ(Courants(), "G1/T2/D3");

  // Each element deactivates the former current object of its collection before its own activation.
  Journal.clear();
  ASSERT_TRUE(D4->Activer(true, true));
  EXPECT_EQ(Courants(), "G2/T3/D4");
  ASSERT_GE(Journal.size(), 4);
  // Only the first four entries are fixed: the old chain leaves from the group down before G2
  // comes in.
  EXPECT_EQ(Journal.mid(0, 4), (QStringList{"desact:G1", "desact:T2", "desact:D3", "act:G2"}));
  EXPECT_EQ(Journal.filter("cible:"), QStringList{"cible:D4"});
  // The two entries must be neighbours: nothing may come between the tab and its display.
  EXPECT_EQ(Journal.indexOf("act:T3") + 1, Journal.indexOf("cible:D4"));
}

TEST_F(NavigationArbre, AWorkGroupsVetoChangesNothing) {
  ASSERT_TRUE(D1->Activer(true, true));
  Journal.clear();
  Groupes.Requetes.clear();
  int refus = 0;
  // Set on the group itself. As the outermost object it is asked first, so T3 and D4 are never
  // queried.
  G2->OnQueryActivation = [&refus](TObjetAffichage*, bool, bool& activer) {
    ++refus;
    activer = false;
  };
  EXPECT_FALSE(D4->Activer(true, true));
  EXPECT_EQ(refus, 1);
  EXPECT_TRUE(Groupes.Requetes.isEmpty()) << "the first refusal stops the queries";
  EXPECT_TRUE(Journal.isEmpty()) << Journal.join(' ').toStdString();
  EXPECT_EQ(Courants(), "G1/T1/D1");
  // The collections inside the refused group are untouched too, not just the path that was
  // current.
  EXPECT_EQ(G2->GetOnglets()->ObjetAffichageCourant(), nullptr);
  // A refusal lower down also leaves everything as it was.
  Groupes.Refuser = "D3";
  // T2 has already accepted when D3 refuses, yet T2 does not become current: nothing is committed
  // until the last answer is in.
  EXPECT_FALSE(D3->Activer(true, true));
  EXPECT_EQ(Courants(), "G1/T1/D1");
  EXPECT_TRUE(Journal.isEmpty());
}

TEST_F(NavigationArbre, QueriesFollowTheWorkGroupsCollection) {
  // A plain display asks nobody; an own handler of a work group outside any collection is copied.
  auto* plain = new TAffichage(T1->GetAffichages(), "D9");
  EXPECT_FALSE(bool(plain->OnQueryActivation));
  TGroupeDeTravailKV seul("seul");
  int appels = 0;
  // Must be set before the tab is created, since the tab already has its handler right after
  // construction.
  seul.OnQueryActivation = [&appels](TObjetAffichage*, bool, bool& activer) {
    ++appels;
    activer = false;
  };
  auto* onglet = new TBROnglet(seul.GetOnglets(), "T");
  ASSERT_TRUE(bool(onglet->OnQueryActivation));
  EXPECT_FALSE(onglet->Activer(false, false));
  EXPECT_EQ(appels, 1);
}

TEST_F(NavigationArbre, UpdateHidingATabsOnlyDisplayHidesTheTab) {
  ASSERT_TRUE(D3->Activer(true, false));
  Journal.clear();
  // The handler changes the state it is handed, not the object; Update then applies that state to
  // D3.
  D3->OnUpdate = [](void*, TObjetAffichage*, TEtatObjetAffichage& etat) { etat.Visible = false; };
  TypeChangementsUpdateCollectionAffichage changements;
  Groupes.Update(nullptr, changements);
  // Hiding counts as a change of structure; no caption moved, so that flag stays out.
  EXPECT_EQ(changements, TypeChangementsUpdateCollectionAffichage(TypeChangementUpdateCollectionAffichage::CUCA_Structure));
  EXPECT_FALSE(D3->Visible());
  // D3 was the only display of T2, so the tab goes with it. G1 stays because T1 is still visible.
  EXPECT_FALSE(T2->Visible());
  EXPECT_TRUE(G1->Visible());
  EXPECT_EQ(Courants(), "G1/T1/-") << "the unavailable tab is replaced";
  EXPECT_TRUE(Journal.isEmpty()) << "silently";

  // Nothing changes the second time.
  Groupes.Update(nullptr, changements);
  // The same variable went in still holding the structure flag, so Update clears it first. The
  // handler asks again for what is already so, which is no change.
  EXPECT_EQ(changements, TypeChangementsUpdateCollectionAffichage());
}

TEST_F(NavigationArbre, UpdateReportsCaptionsAndForcedChanges) {
  // One way of altering D4 per case: captions are written on the object, flags on the state.
  // Forcer reports a structure change although nothing else differs.
  struct TCas {
    const char* nom;
    std::function<void(TObjetAffichage*, TEtatObjetAffichage&)> handler;
    TypeChangementsUpdateCollectionAffichage attendu;
  };
  using C = TypeChangementUpdateCollectionAffichage;
  const TCas cas[] = {
      {"rien", [](TObjetAffichage*, TEtatObjetAffichage&) {}, {}},
      {"libellé", [](TObjetAffichage* o, TEtatObjetAffichage&) { o->Libelle += "x"; }, C::CUCA_Libelles},
      {"court", [](TObjetAffichage* o, TEtatObjetAffichage&) { o->LibelleCourt += "x"; }, C::CUCA_Libelles},
      {"hint", [](TObjetAffichage* o, TEtatObjetAffichage&) { o->Hint += "x"; }, C::CUCA_Libelles},
      {"forcer", [](TObjetAffichage*, TEtatObjetAffichage& e) { e.Forcer = true; }, C::CUCA_Structure},
      {"inactif et libellé",
       [](TObjetAffichage* o, TEtatObjetAffichage& e) {
         e.Actif = false;
         o->Libelle += "y";
       },
       C::CUCA_Structure | C::CUCA_Libelles},
  };
  // The cases run on the same D4 and their effects stay, so the inactive one has to come last: the
  // checks after the loop rely on it.
  for (const TCas& c : cas) {
    D4->OnUpdate = [&c](void*, TObjetAffichage* o, TEtatObjetAffichage& e) { c.handler(o, e); };
    TypeChangementsUpdateCollectionAffichage changements;
    Groupes.Update(nullptr, changements);
    EXPECT_EQ(changements, c.attendu) << c.nom;
  }
  EXPECT_FALSE(D4->Actif());
  EXPECT_TRUE(T3->Visible()) << "its only display is inactive, not invisible: the tab stays visible";
}

TEST_F(NavigationArbre, UpdateOfAnInactiveParentLeavesItsChildren) {
  int contexteVu = 0;
  G2->OnUpdate = [](void*, TObjetAffichage*, TEtatObjetAffichage& e) { e.Actif = false; };
  // Counts its calls and would also hide D4, so a descent into G2 would show in two ways.
  D4->OnUpdate = [&contexteVu](void*, TObjetAffichage*, TEtatObjetAffichage& e) {
    ++contexteVu;
    e.Visible = false;
  };
  TypeChangementsUpdateCollectionAffichage changements;
  int contexte = 0;
  Groupes.Update(&contexte, changements);
  EXPECT_EQ(contexteVu, 0);
  EXPECT_TRUE(D4->Visible());
  // Inactive is not hidden: the group stays visible although the descent stops at it.
  EXPECT_TRUE(G2->Visible());
  EXPECT_FALSE(G2->Actif());
}

TEST_F(NavigationArbre, GreyGroupsAnswerSourisAndKeepTheirSet) {
  G1->SetJeuCouleurs(JeuCouleursOlive());
  const TJeuxCouleurs& olive = JeuCouleursOlive();
  EXPECT_EQ(G1->GetCouleurContour(), olive.CouleurMoyen1);
  EXPECT_EQ(G1->GetCouleurMoyenne(), olive.CouleurMoyen1);
  EXPECT_EQ(G1->GetCouleurFoncee(), olive.CouleurFoncee);
  EXPECT_EQ(G1->GetCouleurClaire(), olive.CouleurLight);
  // The tab differs from its group only by its outline, which takes the darker CouleurSombre
  // instead of CouleurMoyen1.
  EXPECT_EQ(T1->GetCouleurContour(), olive.CouleurSombre);
  EXPECT_EQ(T1->GetCouleurMoyenne(), olive.CouleurMoyen1);
  EXPECT_EQ(T1->GetCouleurFoncee(), olive.CouleurFoncee);
  EXPECT_EQ(T1->GetCouleurClaire(), olive.CouleurLight);
  EXPECT_EQ(D1->GetCouleurContour(), olive.CouleurMoyen1);

  // The switch is on the collection: groups then answer the Souris set, and tabs follow through
  // their group.
  Groupes.SetAffichageEnGris(true);
  TJeuxCouleurs jeu;
  G1->GetJeuxCouleurs(jeu);
  EXPECT_EQ(jeu.Nom, JeuCouleursSouris().Nom);
  EXPECT_EQ(jeu.CouleurLight, 0xF2F2F2);
  EXPECT_EQ(jeu.CouleurSombre, 0x4D4D4D);
  EXPECT_EQ(T1->GetCouleurContour(), 0x4D4D4D);
  EXPECT_EQ(T1->GetCouleurClaire(), 0xF2F2F2);
  // Given while grey is on, this set must not replace the stored olive one, which the check after
  // the switch back proves.
  G1->SetJeuCouleurs(JeuxCouleursPredefinis()[1]);
  Groupes.SetAffichageEnGris(false);
  G1->GetJeuxCouleurs(jeu);
  EXPECT_TRUE(jeu.MemesCouleurs(olive)) << "the set given while grey was ignored";
}

// With no group to ask, the outline and light colours are 0, while the medium and dark ones fall
// back on two fixed constants.
TEST(NavigationCouleurs, ATabWithoutWorkGroupAnswersTheDefaults) {
  TOnglet onglet("T");
  EXPECT_EQ(onglet.GetCouleurContour(), 0);
  EXPECT_EQ(onglet.GetCouleurMoyenne(), clBtnFaceNavigation);
  EXPECT_EQ(onglet.GetCouleurFoncee(), clHighlightNavigation);
  EXPECT_EQ(onglet.GetCouleurClaire(), 0);
  TAffichage affichage("D");
  EXPECT_EQ(affichage.GetCouleurContour(), 0);
}

TEST(NavigationImages, TheIconIsTheFourthFrameOfTheStripAndIsKept) {
  TAffichage affichage("D");
  ASSERT_TRUE(affichage.PossedeImage);
  // The strip holds five frames of 16 by 16. The fourth covers x from 48 to 63, since 3 * 16 = 48.
  QImage bande(80, 16, QImage::Format_ARGB32);
  // Red holds x and green holds y, so an icon pixel tells where it was copied from: x = 5 in the
  // icon must show red 53.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 80; ++x) bande.setPixel(x, y, qRgb(x, y, 7));
  bande.setPixel(50, 2, qRgba(0, 0, 0, 0));  // see-through: the transparent colour shows
  affichage.Image = TGraphique(TClasseGraphique::Png, bande);

  const TGraphique* icone = affichage.GetImage();
  ASSERT_NE(icone, nullptr);
  EXPECT_EQ(icone->Classe(), TClasseGraphique::Bitmap);
  ASSERT_EQ(icone->Width(), 16);
  ASSERT_EQ(icone->Height(), 16);
  EXPECT_TRUE(icone->Transparent());
  EXPECT_EQ(icone->TransparentColor(), clFuchsia);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // This pixel is 50 - 48 = 2 in the icon, the see-through one checked after the loop.
      if (x == 2 && y == 2) continue;
      ASSERT_EQ(CouleurPixel(icone->Image().pixel(x, y)), CouleurPixel(qRgb(48 + x, y, 7))) << x << "," << y;
    }
  EXPECT_EQ(CouleurPixel(icone->Image().pixel(2, 2)), clFuchsia);

  // A new image clears the flag but does not rebuild the icon: the same pointer comes back.
  affichage.SetImage(TGraphique(TClasseGraphique::Png, QImage(64, 32, QImage::Format_ARGB32)));
  EXPECT_FALSE(affichage.PossedeImage);
  EXPECT_EQ(affichage.GetImage(), icone) << "built once, kept";
}

TEST(NavigationImages, AProductDisplayHasNoPictureOfItsOwn) {
  TAffichageKV affichage("D");
  EXPECT_FALSE(affichage.PossedeImage);
  // The image is optional, so its absence is an empty value and GetImage answers null.
  EXPECT_FALSE(affichage.Image.has_value());
  EXPECT_EQ(affichage.GetImage(), nullptr);
  EXPECT_EQ(affichage.EtatEcran.Valeur, 0);
  EXPECT_TRUE(affichage.EtatEcran.Drapeau1 && affichage.EtatEcran.Drapeau2 && !affichage.EtatEcran.Drapeau3);
  EXPECT_EQ(affichage.CreerFiche(nullptr, nullptr), nullptr);

  TBROnglet onglet("T");
  const TGraphique* image = onglet.GetImage("ImageAbsenteNavigation");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Classe(), TClasseGraphique::Png);
  // The second request for a name returns the stored image, and the cache still counts one entry.
  EXPECT_EQ(onglet.GetImage("ImageAbsenteNavigation"), image) << "cached";
  EXPECT_EQ(onglet.NombreImagesEnCache(), 1);
  affichage.SetImage(*image);
  // Setting the image shares its data with the cached one instead of duplicating it.
  EXPECT_TRUE(affichage.Image->PartageAvec(*image));
}

}  // namespace
