// The selection contents, the selection list and the selection dialog.

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <set>

#include <gtest/gtest.h>

#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/fiches/Constructeurs.h"
#include "controls/gestionskin/GestionSkin.h"
#include "controls/skin/BRbsSkinData.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/dates/Horloge.h"
#include "lists/listeselec/BRSelec.h"
#include "lists/listeselec/ContenuSelec.h"
#include "lists/listeselec/EtatListeSelec.h"
#include "lists/listeselec/ListeSelec.h"
#include "lists/tests/OutilsListes.h"
#include "serialisation/objets/ExceptionSerialisable.h"

namespace {

using namespace ReglesListeSelec;
using V = TIntegerDynArray;

// Checks what a content answers when nothing is overridden, with a null frame. It is read-only,
// and validation needs at least one item in either of the two lists: both empty is refused, one
// item in the first or in the second is enough.
TEST(ContenuSelec, DefaultsOfAReadOnlyContent) {
  const QStringList vide;
  TContenuSelecStrings contenu(&vide);
  EXPECT_EQ(contenu.Nombre(), 0);
  EXPECT_TRUE(contenu.LectureSeule(nullptr, 0));
  QString texte = "x";
  bool lectureSeule = false;
  // Asks for item 0 of an empty list: the text must come back emptied, not keep its "x".
  contenu.GetTexte(nullptr, 0, 0, lectureSeule, texte);
  EXPECT_TRUE(texte.isEmpty());
  EXPECT_FALSE(contenu.PeutValider(nullptr, {}, {}));
  EXPECT_TRUE(contenu.PeutValider(nullptr, {2}, {}));
  EXPECT_TRUE(contenu.PeutValider(nullptr, {}, {2}));
  EXPECT_EQ(contenu.RechercherRang(nullptr, "a"), -2);
  EXPECT_EQ(contenu.EtatGlobal(nullptr), 3);
  EXPECT_EQ(IContainerListeSelec::IID, "{2A5C2E56-5A7A-4A8D-9EF5-3946E80FCB84}"_guid);
}

TEST(ContenuSelec, StringsAndHints) {
  const QStringList noms{"inetOrgPerson", "posixAccount"};
  TContenuSelecStrings contenu(&noms);
  QString texte;
  bool lectureSeule = false;
  contenu.GetTexte(nullptr, 5, 1, lectureSeule, texte);  // whatever the column
  EXPECT_EQ(texte, "posixAccount");
  contenu.GetHint(nullptr, 0, 0, texte);
  EXPECT_EQ(texte, "inetOrgPerson");
  // A negative row stands for a title row and not an item, so it must give an empty text and not
  // index the strings; the previous hint must not remain either.
  contenu.GetHint(nullptr, 0, -2, texte);  // a second title row
  EXPECT_TRUE(texte.isEmpty());
}

// The check column drops multiple selection and forces selection by click, whatever was asked.
// Without it, the second argument decides: true turns SelectionParClic into AvecMultiSelection,
// false leaves the options as they are.
TEST(ReglesListeSelec, OptionsForcedByTheCheckColumn) {
  EXPECT_EQ(ForcerOptions(AvecColonneCoche | AvecMultiSelection, false), AvecColonneCoche | SelectionParClic);
  EXPECT_EQ(ForcerOptions(SelectionParClic, true), TOptionsListeSelec(AvecMultiSelection));
  EXPECT_EQ(ForcerOptions(SelectionParClic, false), TOptionsListeSelec(SelectionParClic));
}

// States 1 and 3 share one picture. An unchecked ordinary row has no picture at all, while an
// unchecked title row still shows the framed empty box.
TEST(ReglesListeSelec, CheckPicturesByStateAndRow) {
  struct Cas {
    uint8_t Etat;
    bool Titre;
    const char* Nom;
  };
  const Cas cas[] = {{1, false, "COCHEVERTE"},         {3, false, "COCHEVERTE"},         {2, false, "CocheGrise"},
                     {0, false, ""},                   {0, true, "CocheVideAvecCadre"},  {2, true, "CocheGriseAvecCadre"},
                     {1, true, "COCHEVERTEAVECCADRE"}, {3, true, "COCHEVERTEAVECCADRE"}};
  for (const Cas& c : cas) EXPECT_EQ(NomImageCoche(c.Etat, c.Titre), QString(c.Nom)) << int(c.Etat) << c.Titre;
}

TEST(ReglesListeSelec, WidthsDeclaredAndSpread) {
  // A declared width keeps its sign but not a size under 10, so 5 gives 10 and -3 gives -10. Zero
  // takes the fallback when there is one, here 40, and 10 otherwise.
  EXPECT_EQ(NormaliserLargeur(5, {}), 10);
  EXPECT_EQ(NormaliserLargeur(-3, {}), -10);
  EXPECT_EQ(NormaliserLargeur(0, 40), 40);
  EXPECT_EQ(NormaliserLargeur(0, {}), 10);
  EXPECT_EQ(NormaliserLargeur(25, 40), 25);
  EXPECT_EQ(LargeurFixe(2, 1, 17, false, 16), 19);
  // The check column adds 19 to the fixed part: the picture's 16, the grid line's 1 and a margin
  // of 2.
  EXPECT_EQ(LargeurFixe(2, 1, 17, true, 16), 19 + 16 + 1 + 2);
  // The fixed 19 is taken off first and 101 remains for two equal shares of 50.5. The first is
  // rounded to 50 and the last column gets what is left, 51, so the sum stays exact.
  EXPECT_EQ(RepartirLargeurs({1, 1}, 101 + 19, 19, 0), (V{50, 51}));  // halves to even, the rest to the last
  // A negative width is fixed: it takes its 20 out of the 120 and keeps its sign in the result,
  // and the other column gets the remaining 100.
  EXPECT_EQ(RepartirLargeurs({-20, 1}, 120 + 19, 19, 0), (V{-20, 100}));
  EXPECT_EQ(RepartirLargeurs({3, 1}, 30 + 19, 19, 0), std::nullopt);  // 7.5 -> 8 is under 10
  EXPECT_EQ(RepartirLargeurs({1, 1}, 0, 19, 60 + 19), (V{30, 30}));  // the minimum width
}

TEST(ReglesListeSelec, NaturalHeightAndVisibleRows) {
  TMesuresHauteur m;
  m.HauteurPanneauTri = 22;
  m.HauteurSupplementaire = 17;
  m.HauteurTitres = 20;
  m.LigneCreation = true;
  m.HauteurLigne = 19;
  m.LigneGrille = 1;
  m.NombreItems = 40;
  m.NombreLignesVisibles = 25;
  // A row costs its height plus the grid line, 19 + 1 = 20. The creation row counts as one more,
  // and of the 40 items only the 25 visible ones are counted: 22 + 17 + 20 + 20 + 500 + 1 = 580.
  EXPECT_EQ(HauteurNaturelle(m), 22 + 17 + 20 + 20 + 25 * 20 + 1);
  m.NombreItems = 0;
  m.LigneCreation = false;
  m.HauteurPanneauTri = 0;
  // Without items, two rows are still reserved: 17 + 20 + 40 + 1 = 78.
  EXPECT_EQ(HauteurNaturelle(m), 17 + 20 + 2 * 20 + 1);  // never under the minimum of rows
  // The title's 20 is taken off and the rest divided by 20 a row: 80 gives 4 rows. A height of 30
  // leaves no full row and is raised to the minimum of 2.
  EXPECT_EQ(LignesVisibles(100, 20, 19, 1, 2), 4);
  EXPECT_EQ(LignesVisibles(30, 20, 19, 1, 2), 2);
}

// With the fourth argument true the rows are taken as sorted: a text that matches none stops at
// the first row that would come after it, so "c" lands on "délta". With false a text that matches
// nothing gives -1.
TEST(ReglesListeSelec, TypedSearch) {
  const QStringList lignes{"Alpha", " beta", "délta", "Gamma"};
  auto texte = [&](int32_t r) { return lignes[r]; };
  auto tous = [](int32_t) { return true; };
  // Makes row 0 unsearchable, so the fallback for "zzz" moves from row 0 to row 1.
  auto sansPremier = [](int32_t r) { return r != 0; };
  EXPECT_EQ(Rechercher("B", 4, 0, true, texte, tous), 1);  // case-blind
  EXPECT_EQ(Rechercher("c", 4, 0, true, texte, tous), 2);
  EXPECT_EQ(Rechercher("DEL", 4, 0, true, texte, tous), 2);  // accents and case after the letters
  EXPECT_EQ(Rechercher("zzz", 4, 0, true, texte, tous), 0);  // after every row: the first searchable
  EXPECT_EQ(Rechercher("zzz", 4, 0, true, texte, sansPremier), 1);
  EXPECT_EQ(Rechercher("Dé", 4, 0, false, texte, tous), 2);
  EXPECT_EQ(Rechercher("zzz", 4, 0, false, texte, tous), -1);
}

// States by item: 0 unchecked, 1 checked, 2 grey; items 0 and 2 incompatible.
struct TEtatEssai {
  TEtatListeSelec Etat;
  std::vector<uint8_t> Defauts{0, 1, 2, 1};
  // The callback reads Defauts through this, so the structure must not be copied or moved once
  // built: the copy's callback would still read the original.
  TEtatEssai() {
    Etat.Options = AvecColonneCoche;
    Etat.NombreItems = 4;
    Etat.EtatParDefaut = [this](int32_t i) { return Defauts[size_t(i)]; };
    // The rule is symmetric, so items 0 and 2 exclude each other whichever is clicked first.
    Etat.Compatibles = [](int32_t a, int32_t b) { return !((a == 0 && b == 2) || (a == 2 && b == 0)); };
  }
};

TEST(EtatListeSelec, ClickingAnItemCheckedByDefaultExcludesItThenRestoresIt) {
  TEtatEssai e;
  // The selection starts from the items checked by default, 1 and 3. The grey item 2 is not part
  // of it.
  EXPECT_EQ(e.Etat.GetSelection(), (V{1, 3}));
  EXPECT_FALSE(e.Etat.BasculerItem(1, true).Coche);
  // Item 1 is checked by default, so unchecking it is written down in Exclusion; Selection holds
  // what is checked against a default of 0 or grey. A second click removes the exclusion, and
  // nothing explicit remains.
  EXPECT_EQ(e.Etat.Exclusion.GetItems(), (V{1}));
  EXPECT_EQ(e.Etat.EtatItem(1), 0);
  EXPECT_TRUE(e.Etat.BasculerItem(1, true).Coche);
  EXPECT_TRUE(e.Etat.RienExplicite());
  EXPECT_EQ(e.Etat.EtatItem(1), 1);
  EXPECT_TRUE(e.Etat.BasculerItem(0, true).Coche);  // default 0: checked
  EXPECT_EQ(e.Etat.Selection.GetItems(), (V{0}));
  EXPECT_EQ(e.Etat.Exclusion.GetItems(), (V{2}));  // the grey item 2 is incompatible with it
  // Item 0 is unchecked by default, so a second click just takes it out of Selection and needs no
  // exclusion.
  EXPECT_FALSE(e.Etat.BasculerItem(0, true).Coche);
  EXPECT_TRUE(e.Etat.Selection.GetItems().empty());
}

// The second argument tells an interactive click, the kind that applies the incompatibilities.
// Item 0 is first checked without it, then the click on the grey item 2 takes it out.
TEST(EtatListeSelec, AGreyItemChecksAndUnchecksTheIncompatibleOnes) {
  TEtatEssai e;
  e.Etat.BasculerItem(0, false);
  const auto b = e.Etat.BasculerItem(2, true);
  EXPECT_TRUE(b.Coche);
  EXPECT_EQ(e.Etat.EtatItem(2), 1);
  EXPECT_EQ(e.Etat.EtatItem(0), 0);  // unchecked: it was only in the check set
  // The clicked item comes first, then those changed because of it, which are the rows to redraw.
  EXPECT_EQ(b.LignesChangees, (V{2, 0}));
  EXPECT_EQ(e.Etat.Selection.GetItems(), (V{2}));
  // Not interactive: no exclusivity.
  TEtatEssai f;
  f.Etat.BasculerItem(2, false);
  f.Etat.BasculerItem(0, false);
  // Both incompatible items stay checked, and they come back in ascending order although 2 was
  // added first.
  EXPECT_EQ(f.Etat.Selection.GetItems(), (V{0, 2}));
}

// A content over strings that records what the frame asks.
class TContenuEssai : public TContenuSelecStrings {
 public:
  explicit TContenuEssai(const QStringList* l) : TContenuSelecStrings(l) {}
  // The call is recorded before the exception or the answer, so a refused validation is counted
  // too.
  bool Valider(TListeSelec*, const V& s, const V&) override {
    Validations.push_back(s);
    if (ValiderLeve) throw Exception("panne");
    return ReponseValider;
  }
  // Leaves the lists and the count as they were and answers as told; the forced flag is kept to
  // tell a full refresh from an ordinary one.
  bool Recharger(TListeSelec*, V&, V&, int32_t&, bool forcer) override {
    Rechargements.push_back(forcer);
    return ReponseRecharger;
  }
  void ItemTrouve(TListeSelec*, int32_t item) override { Trouves.push_back(item); }
  // Items beyond the end of Defauts count as unchecked, so an empty Defauts describes a content
  // with no default check.
  uint8_t EtatParDefaut(TListeSelec*, int32_t i) override { return size_t(i) < Defauts.size() ? Defauts[size_t(i)] : 0; }
  // Level 1 throws the exception the frame is expected to catch and report, level 2 one that it
  // must let through.
  bool Supprimer(TListeSelec*, const V& items) override {
    Supprimes.push_back(items);
    if (SupprimerLeve == 1) throw EExceptionSerialisable("refusé");
    if (SupprimerLeve == 2) throw Exception("autre");
    return false;
  }
  void SignalerErreur(uint8_t operation, const QString& classe, const QString& message) override {
    Erreurs << QStringLiteral("%1 %2 %3").arg(operation).arg(classe, message);
  }
  // Step 2 asks permission and gets ReponseModification. Step 0, success, answers true and step 1,
  // failure, answers false, so that the answer of TListeSelec::Modifier reveals which end was
  // reached.
  bool Modification(TListeSelec*, uint8_t etape, int32_t item) override {
    Modifications.push_back({etape, item});
    return etape == 2 ? ReponseModification : etape == 0;
  }
  void Creation(TListeSelec*, uint8_t etape) override { Creations.push_back(etape); }
  // Records the request before throwing or answering, so the tests can count the edits attempted,
  // including those that fail.
  uint8_t Editer(TListeSelec*, uint8_t mode, int32_t rang, int32_t colonne, const QRect& rect) override {
    Editions.push_back({mode, rang, colonne, rect});
    if (EditerLeve == 1) throw EExceptionSerialisable("illisible");
    if (EditerLeve == 2) throw Exception("autre");
    return ReponseEditer ? ReponseEditer(mode, colonne) : 1;
  }
  bool LectureSeule(TListeSelec*, int32_t rang) override { return LignesLectureSeule.count(rang) > 0; }
  // A column without an entry gives an empty text, that is, no hint.
  void GetHintTitre(TListeSelec*, int32_t colonne, QString& texte) override { texte = HintsTitres.value(colonne); }
  std::vector<uint8_t> Defauts;
  bool ReponseValider = true;
  bool ReponseRecharger = true;
  bool ValiderLeve = false;
  int SupprimerLeve = 0;
  std::vector<V> Validations;
  V Trouves;
  std::vector<V> Supprimes;
  std::vector<std::pair<int, int>> Modifications;
  QStringList Erreurs;
  // Editing: what was asked, and the answers.
  struct TEdition {
    int Mode, Rang, Colonne;
    QRect Rect;
  };
  std::vector<TEdition> Editions;
  std::function<uint8_t(int mode, int colonne)> ReponseEditer;  // 1 (edited) without it
  int EditerLeve = 0;
  bool ReponseModification = false;
  std::set<int32_t> LignesLectureSeule;
  V Creations;
  std::vector<bool> Rechargements;
  QMap<int32_t, QString> HintsTitres;
  // Keeps the order of the requests, repeats included, so that it shows both the order of the
  // columns and where a loop stopped.
  V ColonnesEditees() const {
    V v;
    for (const TEdition& e : Editions) v.push_back(e.Colonne);
    return v;
  }
};

class TConteneurEssai : public TSansComptageReferences<IContainerListeSelec> {
 public:
  virtual ~TConteneurEssai() = default;
  HRESULT QueryInterface(const TGUID&, void** obj) override {
    *obj = nullptr;
    return E_NOINTERFACE;
  }
  void SelectionChangee(TListeSelec*) override { ++Changements; }
  void ValidationTerminee(TListeSelec*, int32_t r) override { Resultats.push_back(r); }
  // Grants the requested size at once, as a host with no limits of its own would.
  void Redimensionner(TListeSelec* l, int32_t w, int32_t h) override { l->resize(w, h); }
  int Changements = 0;
  V Resultats;
};

struct TFrameEssai : testing::Test {
  // Declared before Contenu, which is built on its address: members are built in this order and
  // destroyed in the reverse one.
  QStringList Noms{"inetOrgPerson", "organizationalPerson", "person", "posixAccount", "top"};
  TContenuEssai Contenu{&Noms};
  TConteneurEssai Conteneur;
  std::unique_ptr<TListeSelec> Frame;
  std::unique_ptr<THorlogeManuelle> Horloge;
  void SetUp() override {
    Horloge = std::make_unique<THorlogeManuelle>();
    // The manual clock is installed before the frame exists, so that the times it takes for double
    // clicks are under the test's control.
    DefinirHorloge(Horloge.get());
    Frame = std::make_unique<TListeSelec>(nullptr, &Conteneur);
    // Asks for multiple selection as well as the check column; the frame is expected to replace
    // the first by selection by click.
    Frame->Initialiser(&Contenu, int32_t(Noms.size()), {}, AvecColonneCoche | AvecMultiSelection, 300);
  }
  void TearDown() override {
    // The frame goes before the clock is taken away, the reverse of SetUp.
    Frame.reset();
    DefinirHorloge(nullptr);
  }
  // The column is that of the list, where 0 is the check column, so column 1 is the content's
  // column 0. The fixed rows are added to the item, which keeps the point right when there is a
  // creation row.
  QPoint Cellule(int col, int item) {
    return Frame->ListeChoix()->Liste()->CellRect(col, item + Frame->ListeChoix()->Modele().FixedRows()).center();
  }
  // Calls the frame's handler directly instead of sending an event, which lets the test choose
  // between a simple and a double click.
  void Clic(int col, int item, bool double_ = false) {
    const QPoint p = Cellule(col, item);
    Frame->SourisEnfoncee(Qt::LeftButton, double_ ? TShiftState(ssDouble | ssLeft) : TShiftState(ssLeft), p.x(), p.y());
  }
};

TEST_F(TFrameEssai, CheckListColumnsAndOptions) {
  EXPECT_EQ(Frame->Options(), TOptionsListeSelec(AvecColonneCoche | SelectionParClic));
  TColonnesListe& c = Frame->ListeChoix()->Colonnes();
  ASSERT_EQ(c.GetNombreColonnes(), 2);
  // Displayed ranks start at 1, so the check column is rank 1 and the content's first column rank
  // 2.
  EXPECT_EQ(c.GetNomColParRangAffiche(1), "Check");
  EXPECT_EQ(c.GetNomColParRangAffiche(2), "TListeSelec_0");
  EXPECT_EQ(Frame->ListeChoix()->Modele().TesselOptions() & SansSelection, SansSelection);
  EXPECT_EQ(Frame->LibelleCreationCourt, "Nouveau");
  EXPECT_EQ(Frame->LabelPar()->Caption(), "Cumul par : ");
  EXPECT_GE(Frame->NombreLignesVisibles(), 2);
  Frame->Dimensionner(10, true);
  // A height of 10 has no room for a row, yet two remain visible.
  EXPECT_EQ(Frame->NombreLignesVisibles(), 2);
}

TEST_F(TFrameEssai, ColumnsDefinedAndSpread) {
  ASSERT_TRUE(Frame->DefinirColonnes({0, 1}, {5, -3}));
  EXPECT_EQ(Frame->Largeurs(), (V{10, -10}));
  ASSERT_TRUE(Frame->DefinirColonnes({0, 1}, {1, 1}));
  // The fixed part is read from the frame and not written as a number, so exactly 101 remains for
  // the two columns.
  const int32_t fixe = Frame->LargeurFixe();
  ASSERT_TRUE(Frame->RepartirLargeurs(fixe + 101));
  EXPECT_EQ(Frame->Largeurs(), (V{50, 51}));
  // The 15 left for two columns cannot give 10 to each, so the call answers false before changing
  // anything.
  EXPECT_FALSE(Frame->RepartirLargeurs(fixe + 15));
  EXPECT_EQ(Frame->Largeurs(), (V{50, 51}));  // refused: the widths stay
}

TEST_F(TFrameEssai, ADoubleClickOnTheOnlyItemCheckedFromEmptyValidates) {
  Clic(1, 2);
  EXPECT_EQ(Frame->Etat().Selection.GetItems(), (V{2}));
  EXPECT_GE(Conteneur.Changements, 1);
  // Moves the clock a little, so that the second click still belongs to the first. A double click
  // validates when the first click checked the item from an empty selection, and the item must
  // stay checked.
  Horloge->Avancer(100);
  Clic(1, 2, true);
  ASSERT_EQ(Contenu.Validations.size(), 1u);
  EXPECT_EQ(Contenu.Validations[0], (V{2}));
  // Result 0 tells the container that the validation was accepted.
  EXPECT_EQ(Conteneur.Resultats, (V{0}));
  // A double click long after the first click does not validate.
  Clic(1, 3);
  Horloge->Avancer(5000);
  Clic(1, 3, true);
  // The count stays at 1, since 5000 between the two clicks is too long for them to be taken
  // together.
  EXPECT_EQ(Contenu.Validations.size(), 1u);
}

TEST_F(TFrameEssai, TypedTextSearchesTheFirstSearchableRow) {
  // The answer is a row of the list and not an item: the title row shifts item 3 to 4. For "zzz"
  // the search falls back to item 0, hence 1, and the content is told the item in both cases.
  EXPECT_EQ(Frame->Parseur("po"), 4);  // "posixAccount", the row + 1
  EXPECT_EQ(Frame->Parseur("zzz"), 1);
  EXPECT_EQ(Contenu.Trouves, (V{3, 0}));
  Frame->SetOptions(Frame->Options() | SansRechercheClavier);
  // With the search switched off the answer is -1 and the content is not told anything.
  EXPECT_EQ(Frame->Parseur("po"), -1);
}

TEST_F(TFrameEssai, DeleteAndF2ReachTheContentAndItsErrors) {
  Frame->SetOptions(Frame->Options() | SuppressionParTouche);
  Clic(1, 1);
  // The key acts on the checked item, here 1, and needs the SuppressionParTouche option set above.
  EXPECT_TRUE(Frame->ToucheEnfoncee(Qt::Key_Delete));
  ASSERT_EQ(Contenu.Supprimes.size(), 1u);
  EXPECT_EQ(Contenu.Supprimes[0], (V{1}));
  Contenu.SupprimerLeve = 1;
  Frame->Supprimer();
  // Operation 3 stands for the deletion. The exception becomes a report with its class and
  // message, and does not reach the caller.
  EXPECT_EQ(Contenu.Erreurs, QStringList{"3 EExceptionSerialisable refusé"});
  Contenu.SupprimerLeve = 2;
  EXPECT_THROW(Frame->Supprimer(), Exception);  // other exceptions pass
  EXPECT_TRUE(Frame->ToucheEnfoncee(Qt::Key_F2));
  // Permission is refused by default, so the sequence stops after the question of step 2, asked
  // for item 1.
  ASSERT_EQ(Contenu.Modifications.size(), 1u);
  EXPECT_EQ(Contenu.Modifications[0], (std::pair<int, int>{2, 1}));
}

TEST_F(TFrameEssai, AnExceptionOutOfValidationRefuses) {
  Contenu.ValiderLeve = true;
  // The exception reaches the caller, but the container has first been told 1, so it is not left
  // waiting for an outcome.
  EXPECT_THROW(Frame->Valider(), Exception);
  EXPECT_EQ(Conteneur.Resultats, (V{1}));
  Contenu.ValiderLeve = false;
  Contenu.ReponseValider = false;
  // A refusal gives 1 when the content can reload and 2 when it cannot; the dialog tests below
  // rely on this difference.
  EXPECT_EQ(Frame->Valider(), 1);
  Contenu.ReponseRecharger = false;
  EXPECT_EQ(Frame->Valider(), 2);
}

TEST_F(TFrameEssai, SortMenuAndPanel) {
  std::vector<int> choix;
  Frame->DefinirTris({"Nom", "Prénom"}, 1, [&](TListeSelec*, int i) { choix.push_back(i); });
  EXPECT_EQ(Frame->LabelTri()->Caption(), "Prénom");
  EXPECT_EQ(Frame->PopupTri()->actions().size(), 2);
  Frame->Dimensionner(0, false);
  // The frame is not shown in these tests, so isVisible would be false in any case; isVisibleTo
  // tells what would show once the frame does.
  EXPECT_TRUE(Frame->PanelTri()->isVisibleTo(Frame.get()));
  ASSERT_TRUE(dynamic_cast<TBRMenuItem*>(Frame->PopupTri()->actions()[0]));
  // Choosing an entry calls back with its rank and moves the label from "Prénom" to "Nom".
  dynamic_cast<TBRMenuItem*>(Frame->PopupTri()->actions()[0])->Click();
  EXPECT_EQ(choix, std::vector<int>{0});
  EXPECT_EQ(Frame->LabelTri()->Caption(), "Nom");
}

// The five pictures come from the resources under the names the frame asks for.
TEST_F(TFrameEssai, CheckPicturesFromTheResources) {
  // Counts the pixels that are not fully transparent. A 16 by 16 picture has 256 of them, so a
  // count strictly between 0 and 256 proves both a drawing and a transparent background.
  auto opaques = [](const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) != 0;
    return n;
  };
  const std::pair<uint8_t, bool> cas[] = {{1, false}, {2, false}, {0, true}, {2, true}, {1, true}};
  for (const auto& [etat, titre] : cas) {
    const QImage& image = Frame->ImageCoche(etat, titre);
    EXPECT_EQ(image.size(), QSize(16, 16)) << int(etat) << titre;
    EXPECT_GT(opaques(image), 0) << int(etat) << titre;
    EXPECT_LT(opaques(image), 256) << int(etat) << titre;  // the magenta key is transparent
  }
  // Checked and grey must look different, which also catches one resource being loaded under two
  // names.
  EXPECT_NE(Frame->ImageCoche(1, false), Frame->ImageCoche(2, false));
  EXPECT_NE(Frame->ImageCoche(1, true), Frame->ImageCoche(2, true));
  // The unchecked ordinary row has no picture name, hence a null image, but the width asked for
  // the column remains 16.
  EXPECT_TRUE(Frame->ImageCoche(0, false).isNull());
  EXPECT_EQ(Frame->ImageCocheLargeur(), 16);
}

TEST_F(TFrameEssai, SortMenuInTheSkinsColours) {
  TBRbsSkinData skin;
  const TJeuxCouleurs& jeu = JeuxCouleursPredefinis()[5];
  // The colours are set before the skin is handed to the frame, which must pass them on to both
  // the menu and the sort panel.
  skin.SetSkinJeuxCouleurs(jeu);
  Frame->SetBRSkinData(&skin);
  const TBRPopupMenu* menu = Frame->PopupTri();
  EXPECT_EQ(menu->Color, jeu.CouleurLight);
  EXPECT_EQ(menu->BarColor, jeu.CouleurMoyen1);
  EXPECT_EQ(menu->SelectedColor, jeu.CouleurMoyen1);
  EXPECT_EQ(menu->SelectedBorderColor, jeu.CouleurMoyen1);
  EXPECT_EQ(menu->EndGradientColor, jeu.CouleurMoyen2);
  EXPECT_EQ(Frame->PanelTri()->BevelOuterLightColor(), jeu.CouleurMoyen1);
  // The skin is a local and dies before TearDown frees the frame, so the frame must let go of it
  // here.
  Frame->SetBRSkinData(nullptr);
}

// A right click on the list: SurMenuContextuel's menu for the selection and
// the exclusion, else the frame's own menu.
TEST_F(TFrameEssai, ContextMenuOfTheFrame) {
  // Item 1 is checked by default, so the click on it excludes it while the click on item 2 selects
  // it. This gives the two lists {2} and {1} checked at the end.
  Contenu.Defauts = {0, 1, 0, 0, 0};
  Clic(1, 2);
  Clic(1, 1);
  QWidget* liste = Frame->ListeChoix()->Liste();
  auto clicDroit = [&] {
    // The click is on item 3, which is in neither list: the menu is asked for the selection, not
    // for the row under the pointer.
    QContextMenuEvent evenement(QContextMenuEvent::Mouse, Cellule(1, 3), liste->mapToGlobal(Cellule(1, 3)));
    QApplication::sendEvent(liste, &evenement);
    return evenement.isAccepted();
  };
  QMenu propre;
  propre.addAction(QStringLiteral("Propre"));
  // With no menu of its own and no callback set, the right click opens nothing.
  clicDroit();
  EXPECT_FALSE(propre.isVisible());
  Frame->PopupMenu = &propre;
  EXPECT_TRUE(clicDroit());
  EXPECT_TRUE(propre.isVisible());
  // Hidden again so that the check further on proves that the callback's menu took its place.
  propre.hide();
  QMenu donne;
  donne.addAction(QStringLiteral("Donné"));
  std::vector<std::pair<V, V>> demandes;
  // Takes precedence over PopupMenu, which is still set at this point.
  Frame->SurMenuContextuel = [&](TListeSelec* f, const V& s, const V& e) -> QMenu* {
    EXPECT_EQ(f, Frame.get());
    demandes.push_back({s, e});
    return &donne;
  };
  EXPECT_TRUE(clicDroit());
  EXPECT_TRUE(donne.isVisible());
  EXPECT_FALSE(propre.isVisible());
  ASSERT_EQ(demandes.size(), 1u);
  EXPECT_EQ(demandes[0], (std::pair<V, V>{V{2}, V{1}}));
  donne.hide();
}

// A press or a release sent to the widget itself (the application's
// double-click memory is left alone for the tests that follow).
void Souris(QWidget* w, QEvent::Type type, Qt::MouseButton bouton, QPoint p) {
  // In Qt the buttons held down include the one just pressed but not the one just released, so a
  // release carries none.
  const Qt::MouseButtons boutons = type == QEvent::MouseButtonPress ? Qt::MouseButtons(bouton) : Qt::NoButton;
  QMouseEvent e(type, p, w->mapToGlobal(p), bouton, boutons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// The frame's cell in its own coordinates (the rectangle handed to Editer).
QRect CelluleDansFrame(TListeSelec& frame, int col, int row) {
  TTesselStringList* l = frame.ListeChoix()->Liste();
  const QRect r = l->CellRect(col, row);
  return QRect(l->mapTo(&frame, r.topLeft()), r.size());
}

// Modifier edits the editable columns of the row in turn, stops at the first
// it cannot edit, and hands the content the outcome.
TEST_F(TFrameEssai, ModifyEditsTheColumnsInTurn) {
  ASSERT_TRUE(Frame->DefinirColonnes({0, 1, 2}, {1, 1, 1}));
  Contenu.ReponseModification = true;
  struct Cas {
    const char* Nom;
    V Editables;
    int Refusee;  // the column whose Editer answers 0
    bool LectureSeule;
    V Editees;
    // The step handed to the content at the end: 0 when the columns were edited, 1 when the
    // editing stopped or had nothing to edit.
    int Resultat;
  };
  // A column that is refused or not shown stops the sequence without undoing the columns before
  // it: with {0, 7, 2} column 0 is edited, 7 does not exist and 2 is not tried. A read-only row
  // and an empty list of columns also end with step 1.
  const Cas cas[] = {
      {"all", {0, 2}, -1, false, {0, 2}, 0},
      {"one refused", {0, 1, 2}, 1, false, {0, 1}, 1},
      {"one not shown", {0, 7, 2}, -1, false, {0}, 1},
      {"read-only row", {0, 2}, -1, true, {}, 1},
      {"none", {}, -1, false, {}, 1},
  };
  for (const Cas& c : cas) {
    Contenu.Editions.clear();
    Contenu.Modifications.clear();
    // The reference to the current case stays valid after the loop, since the table lives until
    // the end of the test; the calls that follow still use the last one, which refuses no column.
    Contenu.ReponseEditer = [&c](int, int colonne) { return uint8_t(colonne == c.Refusee ? 0 : 1); };
    Contenu.LignesLectureSeule = c.LectureSeule ? std::set<int32_t>{3} : std::set<int32_t>{};
    Frame->ColonnesEditables() = c.Editables;
    EXPECT_EQ(Frame->Modifier(3), c.Resultat == 0) << c.Nom;  // the content's last answer
    EXPECT_EQ(Contenu.ColonnesEditees(), c.Editees) << c.Nom;
    for (const auto& e : Contenu.Editions) EXPECT_TRUE(e.Mode == 1 && e.Rang == 3) << c.Nom;
    // Step 2 comes first even for a read-only row: permission is asked before the row and its
    // columns are looked at.
    EXPECT_EQ(Contenu.Modifications, (std::vector<std::pair<int, int>>{{2, 3}, {c.Resultat, 3}})) << c.Nom;
  }
  // Column 2 is the fourth of the list (after the check column), item 3 under the title row.
  Frame->ColonnesEditables() = {2};
  Contenu.Editions.clear();
  Frame->Modifier(3);
  ASSERT_EQ(Contenu.Editions.size(), 1u);
  // The expected cell counts the check column and the title row: content column 2 is list column 3
  // and item 3 is row 4.
  EXPECT_EQ(Contenu.Editions[0].Rect, CelluleDansFrame(*Frame, 3, 3 + 1));
  // Refused before any edit.
  Contenu.ReponseModification = false;
  Contenu.Editions.clear();
  EXPECT_FALSE(Frame->Modifier(3));
  EXPECT_TRUE(Contenu.Editions.empty());
}

// A click on the creation row edits the creation columns there, again while
// it succeeds with CreationRepetee, then the frame refreshes.
TEST_F(TFrameEssai, TheCreationRowEditsItsColumnsAndRepeats) {
  Frame->Initialiser(&Contenu, int32_t(Noms.size()), {}, AvecColonneCoche | AvecLigneCreation | CreationRepetee, 300);
  ASSERT_TRUE(Frame->DefinirColonnes({0, 1}, {1, 1}));
  // Not in ascending order, to show that the columns are edited in the order given.
  Frame->ColonnesCreation() = {1, 0};
  TTesselStringList* l = Frame->ListeChoix()->Liste();
  ASSERT_EQ(Frame->ListeChoix()->Modele().FixedRows(), 2);  // the title and the creation row
  int appels = 0;
  // Counts the calls over the whole test. Two columns a round make the fifth call the first column
  // of the third round, and it alone is refused.
  Contenu.ReponseEditer = [&appels](int, int) { return uint8_t(++appels == 5 ? 0 : 1); };  // the third one stops
  const QPoint creation = l->CellRect(2, 1).center();
  Souris(l, QEvent::MouseButtonPress, Qt::LeftButton, creation);
  // Step 2 opens a round, 0 closes one that succeeded and 1 one that was stopped. Two full rounds
  // and the interrupted third give 2, 0, 2, 0, 2, 1.
  EXPECT_EQ(Contenu.Creations, (V{2, 0, 2, 0, 2, 1}));
  EXPECT_EQ(Contenu.ColonnesEditees(), (V{1, 0, 1, 0, 1}));
  // Mode 2 marks a creation, and the rank is -1 because no item exists yet.
  for (const auto& e : Contenu.Editions) EXPECT_TRUE(e.Mode == 2 && e.Rang == -1);
  EXPECT_EQ(Contenu.Editions[0].Rect, CelluleDansFrame(*Frame, 2, 1));  // column 1 is the third of the list
  ASSERT_FALSE(Contenu.Rechargements.empty());
  EXPECT_TRUE(Contenu.Rechargements.back());  // refreshed, forced
  // Pairs with the press above, so that the list does not keep the button as held for the next
  // one.
  Souris(l, QEvent::MouseButtonRelease, Qt::LeftButton, creation);
  // Once without CreationRepetee.
  Frame->SetOptions(Frame->Options() & ~TOptionsListeSelec(CreationRepetee));
  Contenu.Creations.clear();
  Souris(l, QEvent::MouseButtonPress, Qt::LeftButton, creation);
  // The counter is past 5, so both columns succeed, and without the option a successful round is
  // not followed by another.
  EXPECT_EQ(Contenu.Creations, (V{2, 0}));
  Souris(l, QEvent::MouseButtonRelease, Qt::LeftButton, creation);
  // Nothing while the list edits.
  Contenu.Creations.clear();
  l->EditionEnCours = true;
  // An edit under way blocks the creation before its first step: the content does not even get
  // step 2.
  EXPECT_FALSE(Frame->Creer());
  l->EditionEnCours = false;
  EXPECT_TRUE(Contenu.Creations.empty());
  // No creation column: stopped at once.
  Frame->ColonnesCreation().clear();
  EXPECT_FALSE(Frame->Creer());
  // With no column to edit the round still opens with step 2 and closes at once with 1, as a
  // failed creation does, so the answer is false.
  EXPECT_EQ(Contenu.Creations, (V{2, 1}));
}

// A serialisable exception from the content while editing, modifying or
// creating goes to SignalerErreur with the operation; any other passes.
TEST_F(TFrameEssai, ErrorsOfTheEditingLoops) {
  Frame->Initialiser(&Contenu, int32_t(Noms.size()), {}, AvecColonneCoche | AvecLigneCreation, 300);
  ASSERT_TRUE(Frame->DefinirColonnes({0, 1}, {1, 1}));
  Frame->ColonnesEditables() = {1};
  // A column must be listed here for a single click to edit it; the double click case relies on
  // ColonnesEditables.
  Frame->ColonnesEditionParClic() = {1};
  Frame->ColonnesCreation() = {0};
  Contenu.ReponseModification = true;
  struct Cas {
    // The number reported first in the message: 0 for an edit by click, 1 for a modification, 2
    // for a creation.
    int Operation;
    std::function<void()> Action;
  };
  const Cas cas[] = {
      {0, [this] { Clic(2, 1); }},  // a click on a column edited by a click
      {0, [this] { Clic(2, 1, true); }},  // a double click on an editable column
      {1, [this] { Frame->Modifier(1); }},
      {2, [this] { Frame->Creer(); }},
  };
  for (const Cas& c : cas) {
    Contenu.Erreurs.clear();
    Contenu.Editions.clear();
    Contenu.EditerLeve = 1;
    c.Action();
    EXPECT_EQ(Contenu.Erreurs, QStringList{QStringLiteral("%1 EExceptionSerialisable illisible").arg(c.Operation)});
    // A single request proves that the loop stops at the exception and does not go on to another
    // column or try again.
    EXPECT_EQ(Contenu.Editions.size(), 1u) << c.Operation;
    Contenu.EditerLeve = 2;
    // The same action now meets the other kind of exception, which has to reach the caller from
    // inside the same loop.
    EXPECT_THROW(c.Action(), Exception) << c.Operation;
  }
  Contenu.EditerLeve = 0;
  // The clicks served to edit, so they must not have toggled the item under them.
  EXPECT_TRUE(Frame->Etat().Selection.GetItems().empty());  // editing checks nothing
}

// A mouse release on the list takes away a floating window still shown: the
// balloon of a title's hint (the content's), even released by another button.
TEST_F(TFrameEssai, AMouseReleaseTakesAwayTheTitleBalloon) {
  Contenu.HintsTitres = {{0, QStringLiteral("Classe d'objets")}};
  // The title hints are read while the columns are defined, so the content's hints must be set
  // before this call.
  ASSERT_TRUE(Frame->DefinirColonnes({0, 1}, {1, 1}));
  EXPECT_TRUE(Frame->ListeChoix()->Modele().ShowTesselHint);
  TTesselStringList* l = Frame->ListeChoix()->Liste();
  Souris(l, QEvent::MouseButtonPress, Qt::RightButton, l->CellRect(2, 0).center());  // column 1: no hint
  EXPECT_EQ(l->Fantome(), nullptr);
  Souris(l, QEvent::MouseButtonRelease, Qt::RightButton, l->CellRect(2, 0).center());
  Souris(l, QEvent::MouseButtonPress, Qt::RightButton, l->CellRect(1, 0).center());
  // The balloon exists while the button is held on a title with a hint, and the next lines need it
  // to be there.
  ASSERT_NE(l->Fantome(), nullptr);
  EXPECT_EQ(l->Fantome()->Texte(), "Classe d'objets");
  // Released elsewhere and by another button than the one pressed. The balloon must go all the
  // same, and the mouse capture with it, or the list would go on receiving the mouse.
  Souris(l, QEvent::MouseButtonRelease, Qt::LeftButton, Cellule(1, 2));
  EXPECT_EQ(l->Fantome(), nullptr);
  EXPECT_FALSE(l->BulleTitreAffichee());
  EXPECT_FALSE(l->CaptureSouris());
  // Without a title hint the titles keep none.
  Contenu.HintsTitres.clear();
  Frame->ListeChoix()->Modele().ShowTesselHint = false;
  ASSERT_TRUE(Frame->DefinirColonnes({0, 1}, {1, 1}));
  // Defining columns without title hints does not switch the hints on again.
  EXPECT_FALSE(Frame->ListeChoix()->Modele().ShowTesselHint);
}

TEST(PlacementSelec, BesideTheAnchorInsideTheWorkArea) {
  const QRect travail(0, 0, 1920, 1040);
  struct Cas {
    QRect Ancre;
    QSize Taille;
  };
  const Cas cas[] = {
      {QRect(100, 100, 50, 20), QSize(300, 200)},   // room below right
      {QRect(1850, 1000, 40, 20), QSize(300, 200)},  // bottom-right corner, wider than tall
      {QRect(1850, 1000, 40, 20), QSize(200, 300)},  // taller than wide
      {QRect(100, 1000, 40, 20), QSize(300, 200)},  // only the bottom
      {QRect(1850, 100, 40, 20), QSize(300, 200)},  // only the right
  };
  for (const Cas& c : cas) {
    // Checks the two rules and not exact positions: the window lies wholly inside the work area
    // and does not cover its anchor.
    const QRect fenetre(PlacementSelec::Positionner(c.Ancre, c.Taille, travail), c.Taille);
    EXPECT_TRUE(travail.contains(fenetre)) << fenetre.x() << "," << fenetre.y();
    EXPECT_FALSE(fenetre.intersects(c.Ancre)) << fenetre.x() << "," << fenetre.y();
  }
  // With room on both sides the window goes 5 beyond the anchor's far edges: 100 + 50 + 5 = 155
  // and 100 + 20 + 5 = 125.
  EXPECT_EQ(PlacementSelec::Positionner(QRect(100, 100, 50, 20), QSize(300, 200), travail), QPoint(155, 125));
  // The monitor of the anchor's bottom-right corner, else of its top-left.
  auto zone = [](QPoint p) -> std::optional<QRect> {
    if (QRect(0, 0, 100, 100).contains(p)) return QRect(0, 0, 100, 100);
    return std::nullopt;
  };
  // The bottom-right corner, near (149, 149), is outside the only monitor, so the top-left (50,
  // 50) finds it. In the next check both corners are outside and the given default is returned.
  EXPECT_EQ(PlacementSelec::ZonePourAncre(QRect(50, 50, 100, 100), zone, QRect(1, 1, 1, 1)), QRect(0, 0, 100, 100));
  EXPECT_EQ(PlacementSelec::ZonePourAncre(QRect(150, 150, 10, 10), zone, QRect(1, 1, 1, 1)), QRect(1, 1, 1, 1));
}

// The annex keeps its distance to the edges of its position as its parent's size changes.
TEST(PlacementSelec, AnnexAnchors) {
  const QRect annexe(3, 3, 100, 20);
  const QSize avant(200, 150), apres(240, 190);
  // The parent grows by 40 both ways. An annex held at two opposite edges stretches by 40, held at
  // the far edge alone it moves by 40, and with no anchor it moves by 20.
  const std::pair<int, QRect> cas[] = {
      {1, QRect(3, 3, 140, 20)},    // above: left, top, right
      {2, QRect(3, 43, 140, 20)},   // below: left, right, bottom
      {3, QRect(3, 3, 100, 60)},    // left: left, top, bottom
      {4, QRect(43, 3, 100, 60)},   // right: top, right, bottom
      {0, QRect(23, 23, 100, 20)},  // none: half the change
  };
  for (const auto& [position, attendu] : cas)
    EXPECT_EQ(PlacementSelec::AppliquerAncres(annexe, PlacementSelec::AncresAnnexe(position), avant, apres), attendu)
        << position;
  // The parent shrinks by 190 in width, which would leave 100 - 190 = -90, so the width stops at
  // 0. The height stays at 20 because position 1 is not tied to the bottom.
  EXPECT_EQ(PlacementSelec::AppliquerAncres(annexe, PlacementSelec::AncresAnnexe(1), apres, QSize(50, 150)),
            QRect(3, 3, 0, 20));  // never a negative width
}

// The dialog over strings in check-list mode, driven from inside its loop.
struct TDialogueEssai : testing::Test {
  QStringList Noms{"inetOrgPerson", "organizationalPerson", "person", "posixAccount", "top"};
  // On the heap, and given back through Liberer in TearDown, after the dialog that uses it is
  // gone.
  TContenuEssai* Contenu = new TContenuEssai(&Noms);
  // Several tests delete the dialog themselves. The guarded pointer is then null, and deleting it
  // again in TearDown does nothing.
  QPointer<TBRSelec> Dialogue;
  // Starts with an item that does not exist, so an empty result proves that the dialog cleared the
  // list.
  TIntegerDynArray Items{99};
  int Resultat = -1;
  void SetUp() override { Dialogue = TBRSelec::CreateAvecSkin(QString(), QRect(100, 100, 50, 20)); }
  void TearDown() override {
    delete Dialogue.data();
    Contenu->Liberer();
  }
  void Executer(std::function<void()> etape, TIntegerDynArray preselection = {}, uint8_t optionsFenetre = 0) {
    // Queued before the blocking call, so it runs once the dialog's own loop turns. The step has
    // to end the dialog in some way, otherwise Selectionner does not return.
    QTimer::singleShot(0, [this, etape] { etape(); });
    Resultat =
        Dialogue->Selectionner(Contenu, int32_t(Noms.size()), preselection, optionsFenetre, AvecColonneCoche, Items);
  }
};

TEST_F(TDialogueEssai, TextsAndButtons) {
  EXPECT_EQ(Dialogue->Caption(), "Choix");
  EXPECT_EQ(Dialogue->BoutonFermer()->Caption(), "Annuler");
  EXPECT_EQ(Dialogue->BoutonValider()->Caption(), "Valider");
  // The dialog is not shown yet, so visibility is asked relative to it.
  EXPECT_FALSE(Dialogue->BoutonCustom()->isVisibleTo(Dialogue));
}

// Made without owner, with the skin data of window kind 1 of the registered manager.
TEST(BRSelec, CreatedWithTheSkinOfKindOne) {
  test_listes::TMessagesEnregistres messages;  // the skin file is absent: told once
  // A skin file that cannot be found brings a message, but the manager still supplies data for the
  // window kinds.
  IPtr<TGestionSkinKV> gestion = CreerGestionSkinKV(QStringLiteral("absent-des-essais.skn"));
  ASSERT_NE(gestion->GetSkinData(1), nullptr);
  // The two kinds must have separate data, or the check on the dialog could not tell which one it
  // took.
  ASSERT_NE(gestion->GetSkinData(0), gestion->GetSkinData(1));
  std::unique_ptr<TBRSelec> dialogue(TBRSelec::CreateAvecSkin(QStringLiteral("Classes"), QRect()));
  EXPECT_EQ(dialogue->parent(), nullptr);
  EXPECT_EQ(dialogue->GetBRSkinData(), gestion->GetSkinData(1));
  EXPECT_EQ(dialogue->Caption(), "Classes");
  // The dialog uses the manager's skin data, so it goes before the manager is unregistered. The
  // dictionary is a singleton: an entry left in it would still be found by later tests.
  dialogue.reset();
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
  EXPECT_EQ(messages.Messages.size(), 1);
}

TEST_F(TDialogueEssai, ValidatedTheCheckSetComesBack) {
  Executer([this] {
    Dialogue->ListeSelec()->BasculerItem(3, true);
    EXPECT_TRUE(Dialogue->BoutonValider()->isEnabled());
    // Calls the button's handler directly, with no sender, in place of a mouse click.
    Dialogue->BoutonValider()->OnClick(nullptr);
  }, {0});
  EXPECT_EQ(Resultat, ResultatModal::Ok);
  EXPECT_EQ(Items, (V{0, 3}));  // the preselection and the new check
  EXPECT_EQ(Contenu->Validations.back(), (V{0, 3}));
}

TEST_F(TDialogueEssai, RefusedOrReloadedNoItems) {
  // A refused validation gives 1 while the content can reload, and the dialog closes with
  // Abandonner and no items although one was checked.
  Contenu->ReponseValider = false;
  Executer([this] {
    Dialogue->ListeSelec()->BasculerItem(1, true);
    Dialogue->ListeSelec()->Valider();
  });
  EXPECT_EQ(Resultat, ResultatModal::Abandonner);
  EXPECT_TRUE(Items.empty());
  // With reloading refused too the result is 2, and the window must stay open. That is why the
  // step has to close it itself.
  Contenu->ReponseRecharger = false;  // 2: the window stays
  bool resteOuverte = false;
  Executer([this, &resteOuverte] {
    Dialogue->ListeSelec()->BasculerItem(1, true);
    Dialogue->ListeSelec()->Valider();
    // Read inside the step, before the cancel button changes both.
    resteOuverte = Dialogue->isVisible() && Dialogue->ModalResult() == 0;
    Dialogue->BoutonFermer()->OnClick(nullptr);
  });
  EXPECT_TRUE(resteOuverte);
  EXPECT_EQ(Resultat, ResultatModal::Annuler);
  EXPECT_TRUE(Items.empty());
}

TEST_F(TDialogueEssai, CloseBoxAndDeactivationCancel) {
  Executer([this] {
    Dialogue->ListeSelec()->BasculerItem(1, true);
    Dialogue->close();
  });
  EXPECT_EQ(Resultat, ResultatModal::Annuler);
  EXPECT_TRUE(Items.empty());
  // The same dialog runs a second time after being closed, now ended by the loss of activation.
  Executer([this] { Dialogue->Desactiver(); });
  EXPECT_EQ(Resultat, ResultatModal::Annuler);
}

TEST_F(TDialogueEssai, QuittingAnswersAbortAndDestructionCancels) {
  // Runs the dialog from inside the application's loop, so that exit() is called with two loops
  // nested. It ends both, and the dialog answers Abandonner and not Annuler.
  QTimer::singleShot(0, [this] {
    Executer([this] {
      Dialogue->ListeSelec()->BasculerItem(1, true);
      QCoreApplication::exit(0);
    });
  });
  QCoreApplication::exec();
  EXPECT_EQ(Resultat, ResultatModal::Abandonner);
  EXPECT_TRUE(Items.empty());
  // The dialog is destroyed while its own Selectionner has not returned. The call must still
  // answer Annuler and clear the items.
  Executer([this] { delete Dialogue.data(); });
  EXPECT_EQ(Resultat, ResultatModal::Annuler);
  EXPECT_TRUE(Items.empty());
}

TEST_F(TDialogueEssai, TooTallFewerRowsInsideTheWorkArea) {
  // Lengthens the list to 45 names. The content reads them through its pointer, and Executer
  // passes the new count.
  for (int i = 0; i < 40; ++i) Noms << QStringLiteral("classe%1").arg(i, 2, 10, QLatin1Char('0'));
  const QRect travail(0, 0, 800, 400);
  // Replaces the real screen by a fixed area, so that the result does not depend on the machine.
  // Its height of 400 cannot hold 25 rows of 20.
  Dialogue->ZoneEnPoint = [travail](QPoint) { return std::optional<QRect>(travail); };
  int lignes = 0;
  QRect fenetre;
  Executer([&] {
    lignes = Dialogue->ListeSelec()->NombreLignesVisibles();
    // Measured while the dialog is open; the step closes it right after.
    fenetre = Dialogue->geometry();
    Dialogue->close();
  });
  EXPECT_LT(lignes, 25);
  EXPECT_GE(lignes, 2);
  EXPECT_LE(fenetre.bottom(), travail.bottom());
  EXPECT_FALSE(fenetre.intersects(QRect(100, 100, 50, 20)));
}

TEST_F(TDialogueEssai, AnnexControlAboveOrRightOfTheFrame) {
  auto* annexe = new QWidget(Dialogue);
  annexe->resize(40, 20);
  Dialogue->DefinirControleAnnexe(annexe, 1);
  Dialogue->MargeBas = 20;
  QRect panneau, place, client;
  Executer([&] {
    panneau = Dialogue->PanelPrincipal()->geometry();
    place = annexe->geometry();
    client = Dialogue->contentsRect();
    Dialogue->close();
  });
  // Above the frame, the annex takes the panel's width and keeps its own height of 20, with a
  // margin of 3 around.
  EXPECT_EQ(place, QRect(client.x() + 3, client.y() + 3, panneau.width(), 20));
  // The panel starts below the annex: a margin of 3, the annex's 20 and another 3.
  EXPECT_EQ(panneau.y(), client.y() + 3 + 20 + 3);
  Dialogue->DefinirControleAnnexe(annexe, 4);
  Dialogue->MargeBas = 0;
  // The first run stretched the annex, so its size is set again before it is used at the right.
  annexe->resize(40, 20);
  Executer([&] {
    panneau = Dialogue->PanelPrincipal()->geometry();
    place = annexe->geometry();
    Dialogue->close();
  });
  // At the right the roles change: the width of 40 is kept and the height follows the panel. The 6
  // is the margin of 3 before the panel and the gap of 3 after it.
  EXPECT_EQ(place, QRect(client.x() + panneau.width() + 6, client.y() + 3, 40, panneau.height()));
}

TEST_F(TDialogueEssai, TypedCharactersSearchTheList) {
  Executer([this] {
    // Sent to the dialog and not to the list, so the dialog has to pass the character on. "t"
    // finds "top", item 4.
    QTest::keyClick(Dialogue, Qt::Key_T, Qt::NoModifier);
    Dialogue->close();
  });
  EXPECT_EQ(Contenu->Trouves, (V{4}));
}

// A size asked of the window once shown goes through the frame: its columns
// spread over the new width, its height recounts the visible rows, and the
// window follows the frame; with 0x10 the user asks it by the edges.
TEST_F(TDialogueEssai, TheUserResizesThroughTheFrame) {
  // Enough names to leave more rows than are visible, so that a change of height changes the count
  // of rows.
  for (int i = 0; i < 40; ++i) Noms << QStringLiteral("classe%1").arg(i, 2, 10, QLatin1Char('0'));
  Dialogue->ZoneEnPoint = [](QPoint) { return std::optional<QRect>(QRect(0, 0, 1920, 1080)); };
  auto* annexe = new QWidget(Dialogue);
  annexe->resize(10, 24);
  Dialogue->DefinirControleAnnexe(annexe, 2);
  Dialogue->MargeBas = 27;
  QSize fenetre0, frame0, fenetre1, frame1, fenetre2;
  int lignes0 = 0, lignes1 = 0, somme = 0, fixe = 0;
  QRect place, panneau;
  bool redimensionnable = false;
  Executer(
      [&] {
        TListeSelec* f = Dialogue->ListeSelec();
        redimensionnable = Dialogue->Resizeable();
        fenetre0 = Dialogue->size();
        frame0 = f->size();
        lignes0 = f->NombreLignesVisibles();
        // Asks for 40 more in width and 60 less in height. 60 is three rows of 20, which is where
        // the later lignes0 - 3 comes from.
        Dialogue->resize(fenetre0 + QSize(40, -60));  // as a window manager would
        fenetre1 = Dialogue->size();
        frame1 = f->size();
        lignes1 = f->NombreLignesVisibles();
        somme = SommeLargeurs(f->Largeurs());
        fixe = f->LargeurFixe();
        place = annexe->geometry();
        panneau = Dialogue->PanelPrincipal()->geometry();
        // By the size grip, where no window manager takes it (offscreen).
        const QPoint poignee = Dialogue->Geometrie().RectPoignee().center();
        // The point must be recognised as the corner grip first, otherwise the drag that follows
        // would not resize anything.
        ASSERT_EQ(Dialogue->TesterAtteinte(poignee), HTBOTTOMRIGHT);
        Souris(Dialogue, QEvent::MouseButtonPress, Qt::LeftButton, poignee);
        // The target is kept in screen coordinates, since the dialog's own coordinates are
        // converted again for the move and for the release.
        const QPoint arrivee = Dialogue->mapToGlobal(poignee) + QPoint(-20, 40);
        QMouseEvent glisse(QEvent::MouseMove, Dialogue->mapFromGlobal(arrivee), arrivee, Qt::NoButton, Qt::LeftButton,
                           Qt::NoModifier);
        QApplication::sendEvent(Dialogue, &glisse);
        Souris(Dialogue, QEvent::MouseButtonRelease, Qt::LeftButton, Dialogue->mapFromGlobal(arrivee));
        fenetre2 = Dialogue->size();
        Dialogue->close();
      },
      {}, ofsRedimensionnable);
  EXPECT_TRUE(redimensionnable);
  EXPECT_EQ(fenetre1, fenetre0 + QSize(40, -60));
  EXPECT_EQ(frame1, frame0 + QSize(40, -60));
  // The rounding of the shares must not lose a pixel: the fixed part and the columns add up to the
  // frame's width.
  EXPECT_EQ(fixe + somme, frame1.width());  // the columns fill the new width
  EXPECT_EQ(lignes1, lignes0 - 3);          // rows of 19 and a grid line of 1
  // QRect::bottom is the last row inside the rectangle, so 1 is added to reach the edge, then the
  // gap of 3.
  EXPECT_EQ(place, QRect(panneau.x(), panneau.bottom() + 1 + 3, panneau.width(), 24));  // still below, as wide
  // The drag by (-20, 40) changes the size that the first resize left, not the initial one.
  EXPECT_EQ(fenetre2, fenetre1 + QSize(-20, 40));
}

// When the dialog goes, an annex it does not own goes back to its owner (or
// to no parent), hidden; one it owns goes with it; one whose owner goes first
// goes with its owner.
TEST_F(TDialogueEssai, TheAnnexDetachedWhenTheDialogGoes) {
  QWidget proprietaire;
  // Created with an owner, to which it has to return, although the dialog becomes its parent while
  // it is in use.
  QPointer<QWidget> prete = new QWidget(&proprietaire);
  prete->resize(30, 20);
  Dialogue->DefinirControleAnnexe(prete, 3);
  Dialogue->MargeDroite = 33;
  EXPECT_EQ(prete->parentWidget(), Dialogue.data());
  QRect place;
  Executer([&] {
    place = prete->geometry();
    Dialogue->close();
  });
  // Position 3 puts the annex at the left, at the margin of 3 from the corner of the dialog's
  // contents.
  EXPECT_EQ(place.topLeft(), Dialogue->contentsRect().topLeft() + QPoint(3, 3));
  delete Dialogue.data();
  ASSERT_TRUE(prete);
  // Back under its owner it outlives the dialog, and hidden it does not appear by surprise in the
  // owner's window.
  EXPECT_EQ(prete->parentWidget(), &proprietaire);
  EXPECT_TRUE(prete->isHidden());

  // Kept by hand by the caller: back to no parent; the caller frees it once.
  auto seule = std::make_unique<QWidget>();
  Dialogue = TBRSelec::CreateAvecSkin(QString(), QRect());
  Dialogue->DefinirControleAnnexe(seule.get(), 4);
  // The unique_ptr still owns the widget, so the dialog must give it up and not delete it as one
  // of its children.
  delete Dialogue.data();
  EXPECT_EQ(seule->parentWidget(), nullptr);
  EXPECT_TRUE(seule->isHidden());

  // The dialog's own child goes with it.
  Dialogue = TBRSelec::CreateAvecSkin(QString(), QRect());
  // Its parent is a panel of the dialog, so it already belongs to the dialog and there is no
  // outside owner to give it back to.
  QPointer<QWidget> propre = new QWidget(Dialogue->PanelBoutons());
  Dialogue->DefinirControleAnnexe(propre, 1);
  delete Dialogue.data();
  EXPECT_FALSE(propre);

  // Replaced: the previous one goes back at once.
  Dialogue = TBRSelec::CreateAvecSkin(QString(), QRect());
  QPointer<QWidget> premiere = new QWidget(&proprietaire);
  Dialogue->DefinirControleAnnexe(premiere, 1);
  Dialogue->DefinirControleAnnexe(seule.get(), 2);
  // The replaced annex returns to its owner while the dialog is still alive.
  EXPECT_EQ(premiere->parentWidget(), &proprietaire);
  EXPECT_EQ(seule->parentWidget(), Dialogue.data());

  // Its owner going first takes it along; the dialog lays out without it.
  auto autre = std::make_unique<QWidget>();
  QPointer<QWidget> emportee = new QWidget(autre.get());
  // This also gives the previous annex back, hence the check on it further down, after the dialog
  // is deleted.
  Dialogue->DefinirControleAnnexe(emportee, 1);
  // The annex is a child of the dialog at this moment, not of its owner, so the owner's end has to
  // be followed by the dialog for the annex to go too.
  autre.reset();
  EXPECT_FALSE(emportee);
  EXPECT_EQ(Dialogue->ControleAnnexe(), nullptr);
  // The layout must cope with an annex that has disappeared since it was set.
  Dialogue->Agencer(0);
  delete Dialogue.data();
  EXPECT_EQ(seule->parentWidget(), nullptr);

  // The owner of both the annex and the dialog goes: each is freed once.
  auto ecran = std::make_unique<QWidget>();
  // This time the dialog is a child of the widget that also owns the annex, so destroying that
  // widget reaches the annex by two ways, directly and through the dialog.
  Dialogue = Fabriquer<TBRSelec>(ecran.get(), QString(), nullptr, QRect());
  QPointer<QWidget> deLEcran = new QWidget(ecran.get());
  Dialogue->DefinirControleAnnexe(deLEcran, 2);
  ecran.reset();
  EXPECT_FALSE(Dialogue);
  EXPECT_FALSE(deLEcran);
}

}  // namespace
