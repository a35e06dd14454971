/*
 * Runs failing assertions through the installed handler in its three modes (standard, breakpoint,
 * dialogue) and checks what the user and the debugger would see. The dialogue is modal and blocks
 * the failing call, so a timer-driven pilot clicks its buttons from inside the box's own event
 * loop. A fake debugger counts the stops and keeps the texts. Handler, debugger and options are
 * process-wide, and the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "desktop/GestionnaireAssertions.h"
#include "foundation/dates/Assertion.h"
#include "foundation/tests/ImpressionQt.h"
#include "foundation/tests/OutilsEssais.h"
#include "serialisation/options/OptionsLibrairies.h"

namespace {

// A debugger that the test attaches or not, and what it was asked.
class TDebogueurEssai : public IDebogueur {
 public:
  bool EstAttache() override { return Attache; }
  void Arreter() override { ++Arrets; }
  void EnvoyerTexte(const QString& texte) override { Textes.append(texte); }
  bool Attache = false;
  int Arrets = 0;
  QStringList Textes;
};

// Clicks, in turn, the named button of each box that opens; records the boxes.
class TPiloteBoites {
 public:
  // Takes the object names of the buttons to click, one for each expected box. The zero interval
  // makes the timer fire whenever the event loop turns, including the nested loop of a modal box,
  // so the pilot must exist before the assertion fails.
  explicit TPiloteBoites(QStringList clics) : FClics(std::move(clics)) {
    FMinuterie.setInterval(0);
    QObject::connect(&FMinuterie, &QTimer::timeout, [this] { Piloter(); });
    FMinuterie.start();
  }
  struct TBoite {
    QString Titre, Texte;
    QStringList Boutons;
  };
  QList<TBoite> Boites;
  // True once all planned clicks are used; it fails when fewer boxes opened than expected.
  bool Termine() const { return FClics.isEmpty(); }

 private:
  void Piloter() {
    auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // FDerniere is the box whose click is still in progress. That click may run a nested event
    // loop in which this timer fires again, and without the test the same box would be handled
    // twice.
    if (!boite || !boite->isVisible() || boite == FDerniere) return;
    // A box beyond the plan is closed as well as reported; left open, it would block the test for
    // ever.
    if (FClics.isEmpty()) {
      ADD_FAILURE() << "unexpected box " << boite->windowTitle().toStdString();
      boite->done(0);
      return;
    }
    TBoite b{boite->windowTitle(), boite->text(), {}};
    for (QAbstractButton* bouton : boite->buttons()) b.Boutons.append(bouton->objectName() + u'=' + bouton->text());
    Boites.append(b);
    // The name is taken off the list before the click, since a box opened by that click re-enters
    // this method and needs the next name. An unknown name finds no button, and the box is then
    // closed with 0.
    auto* bouton = boite->findChild<QAbstractButton*>(FClics.takeFirst());
    FDerniere = boite;
    if (bouton) bouton->click();
    else boite->done(0);
    // Forgotten after the click so that a later box is handled even if it is the same object or
    // reuses its address.
    FDerniere = nullptr;
  }
  QStringList FClics;
  QTimer FMinuterie;
  QMessageBox* FDerniere = nullptr;
};

class AssertionsEssai : public testing::Test {
 protected:
  void SetUp() override {
    qt = CreerApplicationQtEssai<QApplication>();
    // The handler keeps pointing at a member of this fixture, so TearDown must reset it to null
    // before the fixture is destroyed.
    DefinirDebogueur(&Debogueur);
    InstallerGestionnaireAssertions();
  }
  void TearDown() override {
    RetirerGestionnaireAssertions();
    DefinirDebogueur(nullptr);
    OptionsLibrairies() = TypeOptionsLibrairies();
    qt.reset();
  }
  static void Mode(TypeOptionAssert mode) { OptionsLibrairies().assertions.asm_int_3 = mode; }
  // One assertion site, failed `fois` times.
  static void Echouer(const QString& message, int fois = 1) {
    // All tests using this helper fail at this same line. An assertion ignored by one would stay
    // silent in the next if SetUp did not install the handler afresh.
    for (int i = 0; i < fois; ++i) Assert(false, message);
  }

  std::unique_ptr<QApplication> qt;
  TDebogueurEssai Debogueur;
};

// In standard mode the failure still ends as EAssertionFailed, its message followed by the file
// and line in brackets. Taking the handler away changes nothing for the caller: the last assertion
// throws too.
TEST_F(AssertionsEssai, LeModeStandardAppelleLeGestionnairePrecedent) {
  Mode(TypeOptionAssert::cAssertStd);
  EXPECT_TRUE(GestionnaireAssertionsInstalle());
  try {
    Assert(false, QStringLiteral("compte négatif"));
    ADD_FAILURE();
  } catch (const EAssertionFailed& e) {
    EXPECT_TRUE(e.Message().startsWith("compte négatif ("));
    EXPECT_TRUE(e.Message().contains("AssertionsTest.cpp, ligne "));
  }
  EXPECT_NO_THROW(Assert(true, QStringLiteral("vrai")));
  RetirerGestionnaireAssertions();
  EXPECT_FALSE(GestionnaireAssertionsInstalle());
  EXPECT_THROW(Assert(false), EAssertionFailed);
}

// Without a debugger the breakpoint is skipped and execution goes on; with one attached, two
// failures give two stops.
TEST_F(AssertionsEssai, LePointDArretNeSeDeclencheQuAvecUnDebogueur) {
  Mode(TypeOptionAssert::cAssertAsmInt3);
  EXPECT_NO_THROW(Echouer(QStringLiteral("x")));
  EXPECT_EQ(Debogueur.Arrets, 0);
  Debogueur.Attache = true;
  Echouer(QStringLiteral("x"), 2);
  EXPECT_EQ(Debogueur.Arrets, 2);
}

TEST_F(AssertionsEssai, TjsIgnorerConfirmeNeMontrePlusCetteAssertionJusquALaProchaineInstallation) {
  Mode(TypeOptionAssert::cAssertDialogue);
  {
    // bouton2 asks to ignore the assertion and bouton6 is the yes of the confirmation. Two
    // failures therefore open two boxes in all, both from the first one.
    TPiloteBoites pilote({"bouton2", "bouton6"});
    Echouer(QStringLiteral("stock faux"), 2);  // the second failure shows nothing
    ASSERT_TRUE(pilote.Termine());
    ASSERT_EQ(pilote.Boites.size(), 2);
    EXPECT_TRUE(pilote.Boites[0].Titre.startsWith("Assertion non valide : AssertionsTest.cpp (ligne "));
    EXPECT_TRUE(pilote.Boites[0].Texte.endsWith(")\r\n\r\nstock faux"));
    QStringList boutons = pilote.Boites[0].Boutons;
    // Sorted because the order of buttons in a message box depends on the platform style.
    boutons.sort();
    EXPECT_EQ(boutons, QStringList({"bouton2=Tjs ignorer", "bouton6=Arrêter (INT3)", "bouton7=Continuer"}));
    EXPECT_EQ(pilote.Boites[1].Titre, "Confirmation");
    EXPECT_TRUE(
        pilote.Boites[1].Texte.startsWith("Etes vous certains de vouloir désactiver cette assertion ?\r\n\r\n"));
    EXPECT_TRUE(pilote.Boites[1].Texte.contains("\r\nLigne : "));
    EXPECT_TRUE(pilote.Boites[1].Texte.endsWith("\r\n\r\n(Cliquez sur \"Non\" pour revenir à l'écran précédent)"));
  }
  // Installing again forgets the ignored assertions, so the same line shows its box once more.
  RetirerGestionnaireAssertions();
  InstallerGestionnaireAssertions();
  TPiloteBoites pilote({"bouton7"});
  Echouer(QStringLiteral("stock faux"));
  EXPECT_TRUE(pilote.Termine());
  EXPECT_EQ(pilote.Boites.size(), 1);
}

TEST_F(AssertionsEssai, NonALaConfirmationRevientAuDialogue) {
  Mode(TypeOptionAssert::cAssertDialogue);
  {
    // bouton2 asks to ignore, the first bouton7 answers no to the confirmation, and the second
    // continues from the assertion box that has come back.
    TPiloteBoites pilote({"bouton2", "bouton7", "bouton7"});
    Echouer(QStringLiteral("a"));
    EXPECT_TRUE(pilote.Termine());
    ASSERT_EQ(pilote.Boites.size(), 3);
    EXPECT_EQ(pilote.Boites[2].Titre, pilote.Boites[0].Titre);
  }
  // Not ignored: it shows again.
  TPiloteBoites encore({"bouton7"});
  Echouer(QStringLiteral("a"));
  EXPECT_TRUE(encore.Termine());
}

TEST_F(AssertionsEssai, ArreterSansDebogueurMontreOperationImpossiblePuisRevient) {
  Mode(TypeOptionAssert::cAssertDialogue);
  // bouton6 asks for a stop, bouton1 closes the message that no debugger is attached, and bouton7
  // continues from the returning dialogue.
  TPiloteBoites pilote({"bouton6", "bouton1", "bouton7"});
  Echouer(QStringLiteral("b"));
  EXPECT_TRUE(pilote.Termine());
  ASSERT_EQ(pilote.Boites.size(), 3);
  EXPECT_EQ(pilote.Boites[1].Titre, "Opération impossible");
  EXPECT_TRUE(pilote.Boites[1].Texte.startsWith(
      "Aucun débugger n'a été détecté.\r\nVeuiller attacher un debugger au processus actuel.\r\n\r\n"));
  // The process number is shown so that the user can find the process to attach to.
  EXPECT_TRUE(pilote.Boites[1].Texte.endsWith(" (" + QString::number(QCoreApplication::applicationPid()) + ")"));
  EXPECT_EQ(Debogueur.Arrets, 0);
}

// With a debugger attached one click is enough: one stop, no further box, and the assertion text
// sent once.
TEST_F(AssertionsEssai, AvecUnDebogueurArreterYEntreEtLeTexteLuiEstEnvoye) {
  Mode(TypeOptionAssert::cAssertDialogue);
  Debogueur.Attache = true;
  TPiloteBoites pilote({"bouton6"});
  Echouer(QStringLiteral("c"));
  EXPECT_TRUE(pilote.Termine());
  EXPECT_EQ(Debogueur.Arrets, 1);
  ASSERT_EQ(Debogueur.Textes.size(), 1);
  EXPECT_TRUE(Debogueur.Textes[0].startsWith("Assertion non valide "));
  EXPECT_TRUE(Debogueur.Textes[0].endsWith(") :c"));
}

// The default message serves as title itself, whereas a message of spaces only keeps the title
// with file and line and is replaced by "(Aucun message)" in the text.
TEST_F(AssertionsEssai, TitresSelonLeMessage) {
  Mode(TypeOptionAssert::cAssertDialogue);
  TPiloteBoites pilote({"bouton7", "bouton7"});
  Assert(false);  // the default message
  Assert(false, QStringLiteral("   "));
  ASSERT_EQ(pilote.Boites.size(), 2);
  EXPECT_EQ(pilote.Boites[0].Titre, "Echec de l'assertion");
  EXPECT_TRUE(pilote.Boites[0].Texte.endsWith("\r\n\r\nEchec de l'assertion"));
  EXPECT_TRUE(pilote.Boites[1].Titre.startsWith("Assertion non valide : AssertionsTest.cpp (ligne "));
  EXPECT_TRUE(pilote.Boites[1].Texte.endsWith("\r\n\r\n(Aucun message)"));
}

}  // namespace
