/*
 * Drives the in-place text, password and integer editors from inside their own waiting calls and
 * checks how an edit ends. A TScenarioSaisie holds steps that run while the edit call blocks; a
 * step finds the editor through EditeurCourant, types in it or ends it, and the test then compares
 * the answer with the end flags, the last key and the returned value. The flags and the current
 * edit are shared by the whole process, so the fixture clears the flags first and checks at the
 * end that no edit remains. Typing rules of TBREditEntier are tested on a bare widget, with
 * refusals counted through its static Bip hook.
 */
#include <QClipboard>
#include <QLineEdit>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include "foundation/application/ApplicationBrenmoor.h"
#include "lists/grille/ListeAbstraite.h"
#include "lists/saisies/ChampsSaisie.h"
#include "controls/enveloppes/FacadeEdition.h"
#include "lists/saisies/RoutinesSaisie.h"
#include "lists/tests/OutilsListes.h"

namespace {

using test_listes::EditeurCourant;
using test_listes::TMessagesEnregistres;
using test_listes::TScenarioSaisie;

// Looks the editor up at the moment of the press, so it belongs inside a scenario step, while an
// edit runs.
void Appuyer(int touche) { QTest::keyClick(EditeurCourant(), Qt::Key(touche)); }

// A window with a list and another field to leave the editor for.
class SaisiesEnPlace : public testing::Test {
 protected:
  void SetUp() override {
    SetEtatFinSaisie(0);
    Fenetre = std::make_unique<QWidget>();
    Fenetre->resize(420, 220);
    Liste = new TTesselCustomAbstractList(Fenetre.get());
    Liste->move(10, 10);
    // Gives focus somewhere to go inside the same window, so that leaving the editor can be tested
    // without deactivating the window.
    Autre = new QLineEdit(Fenetre.get());
    Autre->setGeometry(10, 150, 100, 20);
    Fenetre->show();
    Fenetre->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Fenetre.get()));
  }
  void TearDown() override {
    Fenetre.reset();
    EXPECT_EQ(SaisieDynamiqueCourante(), nullptr);
  }

  // Edits cell (1, 1) of the list and returns the edit's own answer. Without a fonction argument
  // the edit gets an empty callback, which behaves differently from one that answers false: see
  // the two Enter rows of the table below.
  bool SaisirCellule(TScenarioSaisie& scenario, QString& texte, bool obligatoire = false,
                     TFonctionTouche fonction = {}) {
    return scenario.Executer([&] {
      return SaisirTexteCellule(Liste, 1, 1, 0, false, obligatoire, fonction, Touche, texte);
    });
  }

  std::unique_ptr<QWidget> Fenetre;
  // A guarded pointer, because one test deletes the list while its edit is still waiting; it then
  // reads as null instead of dangling.
  QPointer<TTesselCustomAbstractList> Liste;
  QLineEdit* Autre = nullptr;
  TypeToucheDeValidation Touche = tvAucune;
};

// Answers false for whatever key it is given. With it Enter still validates, but the flags are
// 0x01 instead of 0x09.
bool AucuneTouche(int, Qt::KeyboardModifiers, bool, bool, TypeToucheDeValidation&) { return false; }

// Runs three steps in a single edit: look at the editor, type, then validate. Typing goes after
// the existing text here, so "x" and "ab" give "xab".
TEST_F(SaisiesEnPlace, EditeurSurLaCellule) {
  QRect place;
  bool sansCadre = false;
  TScenarioSaisie scenario({[&] {
                              place = EditeurCourant()->geometry();
                              sansCadre = !EditeurCourant()->hasFrame();
                              EXPECT_TRUE(SaisieEnCours());
                              EXPECT_EQ(EtatFinSaisie(), 0);
                            },
                            [] { QTest::keyClicks(EditeurCourant(), QStringLiteral("ab")); },
                            [] { QTest::keyClick(EditeurCourant(), Qt::Key_Return); }});
  QString texte = QStringLiteral("x");
  EXPECT_TRUE(SaisirCellule(scenario, texte));
  EXPECT_FALSE(scenario.Bloquee);
  // The editor's geometry is relative to its parent and equals the cell's rectangle in the list,
  // so the list's own offset of (10, 10) must not appear in it.
  EXPECT_EQ(place, Liste->CellRect(1, 1));
  EXPECT_EQ(place, QRect(65, 20, 64, 19));
  EXPECT_TRUE(sansCadre);
  EXPECT_EQ(texte, QStringLiteral("xab"));
  EXPECT_EQ(Touche, tvRetour);
  EXPECT_TRUE(Liste->findChildren<QLineEdit*>().isEmpty()) << "the editor is freed";
  EXPECT_FALSE(TerminerSaisieDynamique(false)) << "no edit runs any more";
}

// How an edit ends, one case a row: the flags recorded and the answer.
struct TCasFinSaisie {
  const char* Nom;
  bool Obligatoire;
  const char* Texte;
  bool SansReclamation;  // a key callback that claims nothing
  // Receives the other field, so that a row can end the edit by moving focus there.
  std::function<void(QLineEdit* autre)> Action;
  // The 0x02 bit goes with the refused answers: the rows that hold it (0x02, 0x03, 0x1B) expect
  // false, those without it (0x01, 0x09, 0x19) expect true.
  uint8_t Etat;
  bool Validee;
};

class FinSaisieEnPlace : public SaisiesEnPlace, public testing::WithParamInterface<TCasFinSaisie> {};

TEST_P(FinSaisieEnPlace, EtatEtReponse) {
  const TCasFinSaisie& c = GetParam();
  TScenarioSaisie scenario({[&] { c.Action(Autre); }});
  QString texte = QString::fromLatin1(c.Texte);
  // Chooses between a callback that claims nothing and no callback at all, the difference between
  // the first two rows of the table.
  const bool validee = SaisirCellule(scenario, texte, c.Obligatoire, c.SansReclamation ? AucuneTouche : TFonctionTouche());
  EXPECT_FALSE(scenario.Bloquee);
  // Compared as int so that a failure prints numbers; a uint8_t would be printed as a character.
  EXPECT_EQ(int(EtatFinSaisie()), int(c.Etat));
  EXPECT_EQ(validee, c.Validee);
}

// Leaving for another field gives the same 0x19 as TerminerSaisieDynamique(false). An empty
// mandatory field treats the ways out differently: Enter is ignored, a loss of focus cancels with
// 0x02, and validation from outside first records 0x19, to which the cell edit adds the cancel
// bit, giving 0x1B and a false answer.
INSTANTIATE_TEST_SUITE_P(
    Table, FinSaisieEnPlace,
    testing::Values(
        TCasFinSaisie{"EntreeReclamee", false, "a", false, [](QLineEdit*) { Appuyer(Qt::Key_Return); }, 0x09, true},
        TCasFinSaisie{"EntreeNonReclamee", false, "a", true, [](QLineEdit*) { Appuyer(Qt::Key_Return); }, 0x01, true},
        TCasFinSaisie{"Sortie", false, "a", false, [](QLineEdit* autre) { autre->setFocus(); }, 0x19, true},
        TCasFinSaisie{"EchapObligatoire", true, "a", false, [](QLineEdit*) { Appuyer(Qt::Key_Escape); }, 0x02, false},
        TCasFinSaisie{"TerminerAnnuler", false, "a", false, [](QLineEdit*) { EXPECT_TRUE(TerminerSaisieDynamique(true)); },
                      0x03, false},
        TCasFinSaisie{"TerminerValider", false, "a", false,
                      [](QLineEdit*) { EXPECT_TRUE(TerminerSaisieDynamique(false)); }, 0x19, true},
        TCasFinSaisie{"ObligatoireVideIgnoreEntree", true, "", false,
                      [](QLineEdit*) {
                        // The first Enter must leave the edit open with no flag set. Once "z"
                        // makes the text non-empty, the same key ends it with the usual 0x09.
                        Appuyer(Qt::Key_Return);
                        EXPECT_EQ(EtatFinSaisie(), 0) << "Enter ignored while empty";
                        QTest::keyClicks(EditeurCourant(), QStringLiteral("z"));
                        Appuyer(Qt::Key_Return);
                      },
                      0x09, true},
        TCasFinSaisie{"ObligatoireVideSortieAnnule", true, "", false, [](QLineEdit* autre) { autre->setFocus(); }, 0x02,
                      false},
        TCasFinSaisie{"ObligatoireVideValideeDeLoinAnnuleeEnCellule", true, "", false,
                      [](QLineEdit*) { TerminerSaisieDynamique(false); }, 0x1B, false}),
    [](const testing::TestParamInfo<TCasFinSaisie>& cas) { return std::string(cas.param.Nom); });

TEST_F(SaisiesEnPlace, TabulationDemandeeDAbordAuRappelDuTexte) {
  // With both widgets refusing focus, Tab has nowhere to move it. Otherwise the editor could lose
  // focus, which would end the edit before the second step.
  Liste->setFocusPolicy(Qt::NoFocus);
  Autre->setFocusPolicy(Qt::NoFocus);
  bool enCoursApresTab = false;
  TypeToucheDeValidation toucheApresTab = tvAucune;
  TScenarioSaisie scenario({[] { Appuyer(Qt::Key_Tab); },
                            [&] {
                              enCoursApresTab = SaisieEnCours() && EtatFinSaisie() == 0;
                              // Reads the key recorded in the editor itself, since the edit is
                              // still running and the caller's Touche is checked after it ends.
                              toucheApresTab = dynamic_cast<TChampsSaisieSimple*>(EditeurCourant())
                                                   ->Comportement()
                                                   .ToucheValidation;
                              Appuyer(Qt::Key_Return);
                            }});
  QString texte = QStringLiteral("a");
  EXPECT_TRUE(SaisirCellule(scenario, texte, false, ToucheValidationTabulationEtRetour));
  EXPECT_TRUE(enCoursApresTab) << "a claimed Tab is swallowed and the edit goes on";
  EXPECT_EQ(toucheApresTab, tvTabulationAvant);
  // The Enter that ends the edit replaces the Tab recorded earlier, so the caller sees the last
  // key.
  EXPECT_EQ(Touche, tvRetour);
  EXPECT_EQ(EtatFinSaisie(), 0x09);
}

TEST_F(SaisiesEnPlace, UneExceptionPendantLaSaisieEstMontreeEtLaSaisieContinue) {
  QStringList montrees;
  // The handler may be called with a null pointer, hence the test before what(). It keeps a
  // reference to a local list, so the previous handler must be put back before this test returns.
  const TGestionnaireExceptions precedent = DefinirGestionnaireExceptions([&](const std::exception* e) {
    montrees << (e ? QString::fromUtf8(e->what()) : QString());
  });
  // Starts at a value the expected flag cannot be mistaken for, so the check fails if the second
  // step does not run.
  uint8_t etatApres = 0xFF;
  bool enCours = false;
  // Thrown from a step, hence while the edit waits. The handler shows it and the second step still
  // finds the edit open.
  TScenarioSaisie scenario({[] { throw Exception(QStringLiteral("Panne")); },
                            [&] {
                              etatApres = EtatFinSaisie();
                              enCours = SaisieEnCours();
                              Appuyer(Qt::Key_Return);
                            }});
  QString texte = QStringLiteral("a");
  const bool validee = SaisirCellule(scenario, texte);
  DefinirGestionnaireExceptions(precedent);
  EXPECT_EQ(montrees, QStringList{QStringLiteral("Panne")});
  EXPECT_EQ(etatApres, FinSaisie::ExceptionMontree);
  EXPECT_TRUE(enCours);
  EXPECT_TRUE(validee);
  // The flag of the shown exception survives the end of the edit: 0x0D is the 0x09 of a claimed
  // Enter with 0x04 added.
  EXPECT_EQ(EtatFinSaisie(), 0x0D);
}

TEST_F(SaisiesEnPlace, QuitterLApplicationAnnuleLaSaisie) {
  // Starts true, so that the false expected at the end has to come from the edit.
  bool validee = true;
  TScenarioSaisie scenario({[] { QCoreApplication::exit(0); }});
  // The edit is started from a timer so that it runs inside QCoreApplication::exec. exit() then
  // has an application loop to stop, and must end the nested edit as well.
  QTimer::singleShot(0, Fenetre.get(), [&] {
    QString texte = QStringLiteral("a");
    validee = SaisirCellule(scenario, texte);
  });
  QCoreApplication::exec();
  EXPECT_FALSE(validee);
  // Quitting records the same 0x03 as an explicit TerminerSaisieDynamique(true).
  EXPECT_EQ(EtatFinSaisie(), 0x03);
  EXPECT_EQ(SaisieDynamiqueCourante(), nullptr);
  EXPECT_TRUE(Liste->findChildren<QLineEdit*>().isEmpty()) << "the editor is freed";
}

TEST_F(SaisiesEnPlace, DetruireLeControleSousLaBoucleAnnuleLaSaisie) {
  // Destroys the control that holds the editor while the edit call on it has not returned yet. The
  // call must come back cancelled and leave the caller's text untouched.
  TScenarioSaisie scenario({[&] { delete Liste.data(); }});
  QString texte = QStringLiteral("a");
  EXPECT_FALSE(SaisirCellule(scenario, texte));
  EXPECT_TRUE(Liste.isNull());
  EXPECT_EQ(EtatFinSaisie(), 0x03);
  EXPECT_EQ(SaisieDynamiqueCourante(), nullptr);
  EXPECT_EQ(texte, QStringLiteral("a"));
}

// The stars are in the displayed text alone; the text handed back to the caller is what was typed.
TEST_F(SaisiesEnPlace, MotDePasseEnEtoiles) {
  QString affiche;
  TScenarioSaisie scenario({[&] {
                              QTest::keyClicks(EditeurCourant(), QStringLiteral("abc"));
                              affiche = EditeurCourant()->displayText();
                            },
                            [] { Appuyer(Qt::Key_Return); }});
  QString texte;
  EXPECT_TRUE(scenario.Executer([&] { return SaisirMotDePasseCellule(Liste, 1, 2, 8, true, {}, Touche, texte); }));
  EXPECT_EQ(affiche, QStringLiteral("***"));
  EXPECT_EQ(texte, QStringLiteral("abc"));
}

// A control that gives its editor's rectangle, per kind.
class TPanneauFacade : public QWidget, public TSansComptageReferences<IControleFacadeEdition> {
 public:
  explicit TPanneauFacade(QWidget* parent) : QWidget(parent) {}
  // Clears the output before refusing, so that a caller never reads an unset pointer.
  HRESULT QueryInterface(const TGUID&, void** obj) override {
    *obj = nullptr;
    return E_NOINTERFACE;
  }
  // The two rectangles differ, so the editor's position shows which kind was asked for. Kind 0 is
  // the one used by the test below.
  QRect RectangleEdition(int genre) override { return genre == 0 ? QRect(2, 1, 96, 15) : QRect(0, 0, 50, 17); }
};

TEST_F(SaisiesEnPlace, UneFacadePendantUneSaisieLaTermineValideeEtRepondFaux) {
  auto* panneau = new TPanneauFacade(Fenetre.get());
  panneau->setGeometry(200, 150, 100, 17);
  panneau->show();
  // Starts true so that the refusal is really observed.
  bool reponseFacade = true;
  QRect placeFacade;
  // The step starts a second edit while the cell's edit waits. The second call ends the first as
  // validated, with 0x19, and answers false without opening its own editor.
  TScenarioSaisie scenario({[&] {
    QString autreTexte;
    TypeToucheDeValidation t;
    reponseFacade = SaisirTexteSurFacade(panneau, 0, false, false, {}, t, autreTexte);
  }});
  QString texte = QStringLiteral("a");
  EXPECT_TRUE(SaisirCellule(scenario, texte)) << "the running edit ends validated";
  EXPECT_FALSE(reponseFacade);
  EXPECT_EQ(EtatFinSaisie(), 0x19);
  // With no edit running any more, the same call on the same panel opens its editor and validates
  // normally.
  TScenarioSaisie surFacade({[&] {
                               placeFacade = EditeurCourant()->geometry();
                               Appuyer(Qt::Key_Return);
                             }});
  QString texteFacade = QStringLiteral("b");
  EXPECT_TRUE(surFacade.Executer([&] { return SaisirTexteSurFacade(panneau, 0, false, false, {}, Touche, texteFacade); }));
  EXPECT_EQ(placeFacade, QRect(2, 1, 96, 15));
  EXPECT_FALSE(surFacade.Bloquee);
  EXPECT_EQ(int(EtatFinSaisie()), 9);
}

// The integer edit typed into, outside an edit.
class FrappeEditEntier : public testing::Test {
 protected:
  void SetUp() override {
    Edit = std::make_unique<TBREditEntier>();
    Edit->show();
    TBREditEntier::Bip() = [this] { ++Bips; };
  }
  void TearDown() override { TBREditEntier::Bip() = [] { QApplication::beep(); }; }
  std::unique_ptr<TBREditEntier> Edit;
  int Bips = 0;
};

// The upper bound 99999 has five digits, so the sixth is refused with one beep. A lower bound of 1
// leaves no use for a sign, so "-" is refused too, for a second beep.
TEST_F(FrappeEditEntier, SixiemeChiffreEtSigneRefusesAvecUnBip) {
  Edit->SetBornes(true, 1, 99999);
  Edit->setText(QString());
  QTest::keyClicks(Edit.get(), QStringLiteral("123456"));
  EXPECT_EQ(Edit->text(), QStringLiteral("12345"));
  EXPECT_EQ(Edit->Valeur(), 12345);
  EXPECT_EQ(Bips, 1);
  QTest::keyClicks(Edit.get(), QStringLiteral("-"));
  EXPECT_EQ(Bips, 2);
  QTest::keyClick(Edit.get(), Qt::Key_Backspace);
  EXPECT_EQ(Edit->text(), QStringLiteral("1234")) << "Backspace passes";
  EXPECT_EQ(Bips, 2);
  EXPECT_EQ(Edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

// A negative lower bound lets the sign in. From "-10" a further 0 would make -100, under the
// bound, so it is refused and the text stays.
TEST_F(FrappeEditEntier, BornesNegatives) {
  Edit->SetBornes(true, -10, 5);
  Edit->setText(QString());
  QTest::keyClicks(Edit.get(), QStringLiteral("-10"));
  EXPECT_EQ(Edit->text(), QStringLiteral("-10"));
  EXPECT_EQ(Edit->Valeur(), -10);
  QTest::keyClicks(Edit.get(), QStringLiteral("0"));
  EXPECT_EQ(Edit->text(), QStringLiteral("-10"));
  EXPECT_EQ(Bips, 1);
}

// A paste holding a letter is refused whole: "7b" over the selected 42 leaves 42, not 7. Digits
// alone replace the selection as usual.
TEST_F(FrappeEditEntier, DesLettresColleesDisparaissent) {
  Edit->SetBornes(true, 1, 99999);
  Edit->SetValeur(42);
  Edit->selectAll();
  QGuiApplication::clipboard()->setText(QStringLiteral("7b"));
  Edit->paste();
  EXPECT_EQ(Edit->text(), QStringLiteral("42"));
  QGuiApplication::clipboard()->setText(QStringLiteral("77"));
  Edit->selectAll();
  Edit->paste();
  EXPECT_EQ(Edit->Valeur(), 77);
}

class SaisieEntierEnPlace : public SaisiesEnPlace {};

// The starting value 0 is outside 1 to 99999, so Enter shows the message and leaves the edit open
// with no end flag. Its text is then selected, which is why typing 42 gives 42 and not 042.
TEST_F(SaisieEntierEnPlace, HorsBornesMessageEtSaisieOuverteTexteSelectionne) {
  QString selection;
  bool ouverte = false;
  TMessagesEnregistres messages;
  TScenarioSaisie scenario({[] { Appuyer(Qt::Key_Return); },
                            [&] {
                              ouverte = SaisieEnCours() && EtatFinSaisie() == 0;
                              selection = EditeurCourant()->selectedText();
                              QTest::keyClicks(EditeurCourant(), QStringLiteral("42"));
                              Appuyer(Qt::Key_Return);
                            }});
  int32_t valeur = 0;
  EXPECT_TRUE(scenario.Executer([&] {
    return SaisirEntierCellule(Liste, 1, 1, true, 1, 99999, false, false, {}, Touche, valeur, false, QString());
  }));
  EXPECT_EQ(valeur, 42);
  ASSERT_EQ(messages.Messages.size(), 1);
  const test_listes::TMessageEnregistre& m = messages.Messages[0];
  EXPECT_EQ(m.Texte, QStringLiteral("Le nombre saisi doit être compris entre 1 et 99999."));
  EXPECT_EQ(m.Titre, QStringLiteral("Saisie incorrecte"));
  EXPECT_EQ(m.Genre, 3);
  EXPECT_EQ(m.Boutons, 8);
  EXPECT_TRUE(m.Afficher);
  EXPECT_FALSE(m.AjusterLargeur);
  EXPECT_TRUE(m.LibererApres);
  EXPECT_TRUE(ouverte);
  EXPECT_EQ(selection, QStringLiteral("0"));
}

// The caller's text replaces the message built from the bounds. Escape then leaves the edit, and
// the value stays 9 although it is outside 10 to 20.
TEST_F(SaisieEntierEnPlace, MessageDonneParLAppelant) {
  TMessagesEnregistres messages;
  TScenarioSaisie scenario({[] { Appuyer(Qt::Key_Return); }, [] { Appuyer(Qt::Key_Escape); }});
  int32_t valeur = 9;
  EXPECT_FALSE(scenario.Executer([&] {
    return SaisirEntier(Liste, QRect(0, 0, 60, 19), true, 10, 20, true, false, {}, Touche, valeur, false,
                        QStringLiteral("Entre 10 et 20"));
  }));
  EXPECT_EQ(valeur, 9);
  ASSERT_EQ(messages.Messages.size(), 1);
  EXPECT_EQ(messages.Messages[0].Texte, QStringLiteral("Entre 10 et 20"));
}

// The editor opens on "XXX" instead of 5. Enter pressed without typing sets the Annulee flag, so
// the answer is false and the value is kept.
TEST_F(SaisieEntierEnPlace, LeTexteVideValideCompteCommeAnnule) {
  QString affiche;
  TScenarioSaisie scenario({[&] {
    affiche = EditeurCourant()->text();
    Appuyer(Qt::Key_Return);
  }});
  int32_t valeur = 5;
  EXPECT_FALSE(scenario.Executer([&] {
    return SaisirEntier(Liste, QRect(0, 0, 60, 19), false, 1, 99999, true, false, {}, Touche, valeur, true, QString());
  }));
  EXPECT_EQ(affiche, QStringLiteral("XXX"));
  EXPECT_TRUE(EtatFinSaisie() & FinSaisie::Annulee);
  EXPECT_EQ(valeur, 5);
}

// Unlike in the text edit above, where a claimed Tab is swallowed, Tab ends the integer edit as
// Enter does, with 0x09. With the bounds switched off, 7 passes although both bounds are 0.
TEST_F(SaisieEntierEnPlace, TabulationEstUneToucheCommeLesAutres) {
  TScenarioSaisie scenario({[] {
    QTest::keyClicks(EditeurCourant(), QStringLiteral("7"));
    Appuyer(Qt::Key_Tab);
  }});
  int32_t valeur = 0;
  bool vide = true;
  EXPECT_TRUE(scenario.Executer([&] {
    return SaisirEntier(Liste, QRect(0, 0, 60, 19), false, 0, 0, true, false, ToucheValidationTabulationEtRetour, Touche,
                        valeur, false, QString(), &vide);
  }));
  EXPECT_EQ(Touche, tvTabulationAvant);
  EXPECT_EQ(EtatFinSaisie(), 0x09);
  EXPECT_EQ(valeur, 7);
  EXPECT_FALSE(vide);
}

}  // namespace
