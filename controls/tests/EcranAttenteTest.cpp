// The wait screen with trace: its sizes and panels, the trace, the other
// windows disabled while it shows, and Terminer's wait and its ends.

#include <gtest/gtest.h>
#include <QApplication>
#include <QTimer>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/ecranattente/CompteRendu.h"
#include "controls/ecranattente/FichePatience.h"
#include "controls/memo/SkinMemo.h"
#include "controls/tests/OutilsControles.h"
#include "foundation/application/InformationApplication.h"
#include "foundation/noyau/DictionnaireExtensions.h"

namespace {

TEST(DispositionEcranAttente, ClientSizeFromWhatItShows) {
  struct Cas {
    TContenuEcranAttente contenu;
    QSize attendue;
  };
  // Width is the text plus 30, but at least 590 with the trace and 250 without: 600 gives 630, 300
  // gives 330. Height is 51 for the text, plus 300 for the trace, 45 for the button and 44 for the
  // gauge, so all of them make 440.
  for (const Cas& c : {Cas{{false, false, true, 100}, {590, 351}}, Cas{{false, false, true, 600}, {630, 351}},
                       Cas{{true, true, false, 100}, {250, 140}}, Cas{{true, true, false, 300}, {330, 140}},
                       Cas{{true, true, true, 100}, {590, 440}}, Cas{{false, false, false, 0}, {250, 51}}})
    EXPECT_EQ(TDispositionEcranAttente::TailleClient(c.contenu), c.attendue)
        << c.contenu.BoutonActif << c.contenu.AvecGauge << c.contenu.AvecTrace << " " << c.contenu.LargeurTexte;
}

TEST(DispositionEcranAttente, PanelsTextOnTopButtonAtTheBottomGaugeAboveItTraceBetween) {
  // With margins of 10, the text ends at 51 and the button starts at 351 - 10 - 45 = 296, which
  // leaves 245 rows for the trace.
  const TPlanEcranAttente trace = TDispositionEcranAttente::Plan({590, 351}, true, false, true);
  EXPECT_EQ(trace.Texte, QRect(10, 10, 570, 41));
  EXPECT_EQ(trace.Bouton, QRect(10, 296, 570, 45));
  EXPECT_EQ(trace.Trace, QRect(10, 51, 570, 245));
  EXPECT_TRUE(trace.Gauge.isNull());
  const TPlanEcranAttente jauge = TDispositionEcranAttente::Plan({250, 140}, true, true, false);
  EXPECT_EQ(jauge.Bouton, QRect(10, 85, 230, 45));
  EXPECT_EQ(jauge.Gauge, QRect(10, 51, 230, 34));  // what is left of its 44
  EXPECT_TRUE(jauge.Trace.isNull());
}

TEST(DispositionEcranAttente, TraceFirstOrLast) {
  EXPECT_EQ(TDispositionEcranAttente::AjouterTrace(QStringLiteral("a\n"), QStringLiteral("b\n"), false),
            QStringLiteral("a\nb\n"));
  EXPECT_EQ(TDispositionEcranAttente::AjouterTrace(QStringLiteral("a\n"), QStringLiteral("b\n"), true),
            QStringLiteral("b\na\n"));
}

struct TEcranAttente : testing::Test {
  std::unique_ptr<TFichePatience> fiche;
  // The fixture owns the screen. A second call creates the new one before the old one is deleted,
  // so both exist for a moment.
  void Creer(const QString& texte, bool gauge, bool interruptible, bool trace, bool enTete = false) {
    fiche.reset(CreerFichePatience(nullptr, QStringLiteral("Patientez"), texte, gauge, interruptible, trace, enTete));
  }
};

TEST_F(TEcranAttente, TraceWithoutInterruption) {
  Creer(QStringLiteral("Chargement..."), false, false, true);
  fiche->show();
  EXPECT_EQ(fiche->ClientWidth(), 590);
  EXPECT_EQ(fiche->ClientHeight(), 351);
  EXPECT_EQ(fiche->Caption(), QStringLiteral("Patientez"));
  // Without interruption the button is visible but disabled, already reads as the closing button,
  // and Termine() is true from the start.
  EXPECT_FALSE(fiche->BtnInterrompre()->isEnabled());
  EXPECT_EQ(fiche->BtnInterrompre()->Caption(), QStringLiteral("&Fermer"));
  EXPECT_FALSE(fiche->PanelBouton()->isHidden());
  EXPECT_FALSE(fiche->PanelTrace()->isHidden());
  EXPECT_TRUE(fiche->PanelGauge()->isHidden());
  EXPECT_TRUE(fiche->Termine());
  // The trace fills what the text and the button panel leave.
  EXPECT_EQ(fiche->PanelTrace()->height(), 351 - 20 - 41 - 45);
  EXPECT_EQ(fiche->Memo()->geometry(), fiche->PanelTrace()->rect().adjusted(4, 4, -4, -4));
}

TEST_F(TEcranAttente, AWideTextWidensTheScreen) {
  const QString texte = QStringLiteral("Chargement de la base des emplois du temps ").repeated(3);
  Creer(texte, false, false, true);
  const int largeur = QFontMetrics(fiche->PanelTexte()->font()).horizontalAdvance(texte);
  // 560 + 30 is the minimum width of 590, so a narrower text would prove nothing.
  ASSERT_GT(largeur, 560);
  fiche->show();
  EXPECT_EQ(fiche->ClientWidth(), largeur + 30);
}

TEST_F(TEcranAttente, InterruptibleWithGaugeWithoutTrace) {
  Creer(QStringLiteral("Chargement..."), true, true, false);
  fiche->show();
  EXPECT_EQ(fiche->ClientWidth(), 250);
  EXPECT_EQ(fiche->ClientHeight(), 140);
  EXPECT_TRUE(fiche->BtnInterrompre()->isEnabled());
  EXPECT_EQ(fiche->BtnInterrompre()->Caption(), QStringLiteral("&Interrompre"));
  EXPECT_FALSE(fiche->Termine());
  fiche->BtnInterrompre()->Click();
  EXPECT_TRUE(fiche->Interrompu());
}

TEST_F(TEcranAttente, LatestLineFirstWithAjoutEnTete) {
  for (const bool enTete : {true, false}) {
    Creer(QStringLiteral("Chargement..."), false, false, true, enTete);
    fiche->AjouterTrace(QStringLiteral("première\r\n"));
    fiche->AjouterTrace(QStringLiteral("dernière\r\n"));
    EXPECT_EQ(fiche->Memo()->Lines().first(), enTete ? QStringLiteral("dernière") : QStringLiteral("première"));
  }
}

TEST_F(TEcranAttente, OtherWindowsDisabledWhileShown) {
  QWidget autre;
  autre.show();
  Creer(QStringLiteral("Chargement..."), false, true, false);
  fiche->show();
  EXPECT_FALSE(autre.isEnabled());
  EXPECT_TRUE(fiche->isEnabled());
  // Hiding gives the other windows back and also counts as an interruption, so work that polls
  // Interrompu() stops.
  fiche->hide();
  EXPECT_TRUE(autre.isEnabled());
  EXPECT_TRUE(fiche->Interrompu());
}

TEST_F(TEcranAttente, TerminerWaitsForTheClick) {
  Creer(QStringLiteral("Chargement..."), false, true, true);
  fiche->show();
  fiche->AjouterTrace(QStringLiteral("détail\r\n"));
  bool cliqueEnAttente = false;
  // Terminer returns only after the click, so the click is queued beforehand and runs inside its
  // wait. Tying the timer to the screen drops it if the screen goes first.
  QTimer::singleShot(0, fiche.get(), [&] {
    // While the work ran this button offered to interrupt; Terminer must have turned it into the
    // closing button before it waits.
    cliqueEnAttente = fiche->BtnInterrompre()->isEnabled() &&
                      fiche->BtnInterrompre()->Caption() == QStringLiteral("&Fermer");
    fiche->BtnInterrompre()->Click();
  });
  fiche->Terminer();
  EXPECT_TRUE(cliqueEnAttente);
  EXPECT_TRUE(fiche->Interrompu());
  EXPECT_TRUE(fiche->Termine());
  // The closing line is added after the existing trace, and line ends sent as \r\n read back as
  // \n.
  EXPECT_EQ(fiche->Memo()->Text(), QStringLiteral("détail\nFin de traitement\n"));
}

TEST_F(TEcranAttente, TerminerEndsWhenHiddenFromCodeOrDestroyed) {
  Creer(QStringLiteral("Chargement..."), false, false, true);
  fiche->show();
  QTimer::singleShot(0, fiche.get(), [&] { fiche->hide(); });
  fiche->Terminer();
  EXPECT_TRUE(fiche->Interrompu());

  // Held by a plain pointer, because the timer deletes it during the wait and the fixture's
  // pointer would delete it again.
  TFichePatience* seule = CreerFichePatience(nullptr, QStringLiteral("Patientez"), QStringLiteral("Chargement..."),
                                              false, false, true, false);
  seule->show();
  QTimer::singleShot(0, [seule] { delete seule; });
  seule->Terminer();
  // Getting here is the check: the wait ended and nothing of the deleted screen can be read any
  // more.
  SUCCEED();
}

// What the report's screen showed while it waited, before its button was clicked.
struct TVuCompteRendu {
  QString Caption, Texte, Trace, Bouton;
  bool BoutonActif = false;
  // Starts as the opposite of what the test expects, so a screen that was never found makes it
  // fail.
  bool Skinne = true;
};

TVuCompteRendu AfficherEtFermer(const QString& titre, const QString& detail) {
  TVuCompteRendu vu;
  // The call below blocks until the button is clicked, so this is queued first. It runs before vu
  // goes out of scope, which makes the capture by reference valid.
  QTimer::singleShot(0, [&] {
    // The report gives no pointer to its screen, so it is looked for among the top-level windows.
    for (QWidget* fenetre : QApplication::topLevelWidgets()) {
      auto* fiche = dynamic_cast<TFichePatience*>(fenetre);
      if (!fiche || !fiche->isVisible()) continue;
      vu = {fiche->Caption(), fiche->PanelTexte()->text(), fiche->Memo()->Text(), fiche->BtnInterrompre()->Caption(),
            fiche->BtnInterrompre()->isEnabled(), fiche->GetBRSkinData() != nullptr};
      fiche->BtnInterrompre()->Click();
    }
  });
  AfficherCompteRenduPatience(titre, detail);
  return vu;
}

TEST(CompteRendu, WithoutServicesAnUnskinnedScreenNamedAfterTheExecutable) {
  const TVuCompteRendu vu = AfficherEtFermer(QStringLiteral("Erreur Base de données"), QString());
  EXPECT_EQ(vu.Caption, QStringLiteral("controls_tests"));
  EXPECT_EQ(vu.Texte, QStringLiteral("Erreur Base de données"));
  // An empty detail still leaves its own line end before the closing line.
  EXPECT_EQ(vu.Trace, QStringLiteral("\nFin de traitement\n"));
  EXPECT_EQ(vu.Bouton, QStringLiteral("&Fermer"));
  EXPECT_TRUE(vu.BoutonActif);
  EXPECT_FALSE(vu.Skinne);
  // The report must have destroyed its screen by the time it returns, not just hidden it.
  for (QWidget* fenetre : QApplication::topLevelWidgets()) EXPECT_EQ(dynamic_cast<TFichePatience*>(fenetre), nullptr);
}

TEST(CompteRendu, CaptionedByTheApplicationInformation) {
  AjouterService<IInformationApplication>(Creer<TInformationApplication>(
      TypeVersion{1, 0, 0, 0}, QStringLiteral("Produit"), QStringLiteral("Titre"), QStringLiteral("Rep"),
      QStringLiteral("KORVANE")));
  const TVuCompteRendu vu = AfficherEtFermer(QStringLiteral("Erreur Base de données"), QStringLiteral("Base illisible"));
  // Services are shared by the whole program; this one is removed at once so that later tests find
  // none.
  TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
  EXPECT_EQ(vu.Caption, QStringLiteral("KORVANE"));
  EXPECT_EQ(vu.Trace, QStringLiteral("Base illisible\nFin de traitement\n"));
}

}  // namespace
