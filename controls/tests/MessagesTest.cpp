// Message boxes: their looks per kind, captions, default focus, skins, and
// the queue of deferred information messages.

#include <gtest/gtest.h>
#include <QApplication>
#include <QTimer>
#include <memory>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/dialogues/Messages.h"
#include "controls/tests/MonsieurFicheEssai.h"
#include "controls/tests/OutilsControles.h"
#include "controls/tests/ReponsesModales.h"
#include "foundation/application/InformationApplication.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/application/ServicesApplication.h"
#include "foundation/noyau/DictionnaireExtensions.h"

namespace {

using test_controles::SkinEssai;
using test_controles::TReponsesModales;


// Runs the deletions posted by deleteLater at once. They normally wait for an event loop to take
// over, and a test body has none running.
void LibererDifferes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The simple messages and the button row each have their own constants for the same answers. A
// caller compares one with the other, so the pairs must stay equal.
TEST(Messages, TheModalResultsOfTheSimpleMessagesAreThoseOfTheRow) {
  EXPECT_EQ(ResultatModal::Fermer, ResultatModalBouton(BRBFermer));
  EXPECT_EQ(ResultatModal::NonATous, ResultatModalBouton(BRBNoToAll));
  EXPECT_EQ(ResultatModal::OuiATous, ResultatModalBouton(BRBYesToAll));
  EXPECT_EQ(ResultatModal::Oui, ResultatModalBouton(BRBYes));
  EXPECT_EQ(ResultatModal::Annuler, ResultatModalBouton(BRBCancel));
}

TEST(Messages, EachKindsLook) {
  struct Cas {
    std::function<TBRCustomMessage*()> Creer;
    TColor Bandeau;
    TBRBDBoutons Boutons;
    bool Differe;
    QSize Icone;
  };
  // Only the information box is deferred. The band colour, the buttons and the deferral vary by
  // kind; what the loop checks against constants is common to all three.
  const Cas cas[] = {
      {[] { return TBRInformation::Creer(nullptr); }, 0x99CC99, {BRBFermer}, true, {18, 18}},
      {[] { return TBRConfirmation::Creer(nullptr); }, 0x9999CC, {BRBYes, BRBNo}, false, {18, 18}},
      {[] { return TBRMrFiche::Creer(nullptr, QStringLiteral("Assistant")); }, 0x77E4FC, {BRBFermer}, false, {18, 18}},
  };
  for (const Cas& c : cas) {
    std::unique_ptr<TBRCustomMessage> boite(c.Creer());
    SCOPED_TRACE(boite->ClassName());
    EXPECT_EQ(boite->PanelTitre()->Color(), std::optional<TColor>(c.Bandeau));
    EXPECT_EQ(boite->Boutons(), c.Boutons);
    EXPECT_EQ(boite->Differe(), c.Differe);
    ASSERT_NE(boite->PanelTitre()->ImageAffichee(), nullptr);
    EXPECT_EQ(boite->PanelTitre()->ImageAffichee()->pixmap().size(), c.Icone);
    EXPECT_EQ(boite->PanelArrondi()->Color(), std::optional<TColor>(clWhite));
    EXPECT_EQ(boite->BorderWidthContenu(), 6);
    EXPECT_EQ(boite->GetLargeurBordure(), 3u);
    EXPECT_EQ(boite->CouleurBoite(), 0xF2F2F2u);
    EXPECT_EQ(boite->GetCouleurBordure()->CouleurActive(), 0x737373u);
    EXPECT_EQ(boite->GetCouleurBordure()->CouleurInactive(), 0x737373u);
    EXPECT_EQ(boite->PanelTitre()->CouleurPolice(), clBlack);
    // The title bar has its close button only when Fermer is the sole button of the row, so the
    // box that asks yes or no cannot be closed from there.
    EXPECT_EQ(boite->BoutonFermerTitre(), c.Boutons == TBRBDBoutons{BRBFermer});
    // The content keeps 300 × 100 inside the panel's border of 6.
    EXPECT_EQ(boite->ClientWidth(), 300);
    // 300 of content and a border of 6 on each side: 300 + 2 × 6 = 312.
    EXPECT_EQ(boite->PanelArrondi()->width(), 312);
  }
}

TEST(Messages, SkinGivenAtCreationOrLater) {
  // Parent of the skin, and declared first so that it is destroyed last: the skin outlives both
  // boxes that use it.
  QObject proprietaire;
  TBRbsSkinData* skin = SkinEssai(&proprietaire);
  std::unique_ptr<TBRConfirmation> creee(TBRConfirmation::Creer(nullptr, {BRBYes, BRBNo}, {}, skin));
  EXPECT_EQ(creee->GetCouleurBordure()->CouleurActive(), skin->SkinJeuxCouleurs().CouleurFoncee);
  EXPECT_EQ(creee->PanelTitre()->Color(), std::optional<TColor>(0x9999CC));
  EXPECT_EQ(creee->CouleurBoite(), skin->SkinJeuxCouleurs().CouleurLight);

  std::unique_ptr<TBRConfirmation> apres(TBRConfirmation::Creer(nullptr));
  apres->SetBRSkinData(skin);
  // A skin given later changes the box's background but leaves the border at its default grey;
  // only a skin given at creation colours the border. The title band keeps its kind's colour when
  // the skin comes at creation.
  EXPECT_EQ(apres->GetCouleurBordure()->CouleurActive(), 0x737373u);
  EXPECT_EQ(apres->CouleurBoite(), skin->SkinJeuxCouleurs().CouleurLight);
}

TEST(Messages, CaptionsNameTheApplication) {
  std::unique_ptr<TBRConfirmation> confirmation(TBRConfirmation::Creer(nullptr));
  EXPECT_EQ(confirmation->Caption(), "Confirmation - controls_tests");
  std::unique_ptr<TBRInformation> sansService(TBRInformation::Creer(nullptr));
  EXPECT_EQ(sansService->Caption(), "Information - controls_tests");
  // The caption takes the last argument, not the product name or the title given before it.
  // Without the service it falls back on the name of the test program.
  AjouterService<IInformationApplication>(Creer<TInformationApplication>(
      TypeVersion{1, 0, 0, 0}, QStringLiteral("Produit"), QStringLiteral("Titre"), QStringLiteral("Rep"),
      QStringLiteral("Application d'essai")));
  std::unique_ptr<TBRInformation> avecService(TBRInformation::Creer(nullptr));
  TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
  EXPECT_EQ(avecService->Caption(), "Information - Application d'essai");
}

TEST(Messages, FocusOnYesForConfirmationOnCloseForInformation) {
  std::unique_ptr<TBRConfirmation> confirmation(TBRConfirmation::Creer(nullptr));
  std::unique_ptr<TBRInformation> information(TBRInformation::Creer(nullptr));
  QList<QWidget*> focus;
  TReponsesModales reponses([&](TBRCustomBoiteDeDialogue* b) {
    // Read before the answer, because Afficher(true) returns only once the box has been answered
    // and the focus at opening could no longer be observed.
    focus << b->focusWidget();
    b->CliquerBouton(b == confirmation.get() ? BRBYes : BRBFermer);
  });
  confirmation->Afficher(true);
  information->Afficher(true);
  ASSERT_EQ(focus.size(), 2);
  EXPECT_EQ(focus[0], confirmation->Bouton(BRBYes));
  EXPECT_EQ(focus[1], information->Bouton(BRBFermer));
}

TEST(Messages, DeferredInformationShowsInOrderAtTheNextIdleAndFreesItself) {
  InstallerMessagesEnAttente();
  TBRInformation* premiereBoite = TBRInformation::Creer(nullptr);
  TBRInformation* secondeBoite = TBRInformation::Creer(nullptr);
  // These become null when the boxes are destroyed, which is how the end of the test sees that
  // each freed itself. The raw pointers serve only to compare identities.
  QPointer<TBRInformation> premiere(premiereBoite);
  QPointer<TBRInformation> seconde(secondeBoite);
  QList<QWidget*> montrees;
  int appelsImbriques = 0;
  TReponsesModales reponses([&](TBRCustomBoiteDeDialogue* b) {
    montrees << b;
    // The idle work that comes back inside the box's own loop shows nothing more.
    const qsizetype avant = montrees.size();
    // Tries both ways back into the queue while a box is on screen. The count of boxes shown must
    // not move, once per box, which makes the 2 expected below.
    TServicesApplication::Invoquer(TServicesApplication::S_OnIdle);
    TBRCustomMessage::AfficherMessagesEnAttente();
    if (montrees.size() == avant) ++appelsImbriques;
    b->CliquerBouton(BRBFermer);
  });
  premiere->Afficher(false);
  seconde->Afficher(false);
  EXPECT_TRUE(montrees.isEmpty());
  EXPECT_EQ(TBRCustomMessage::FileMessages().EnAttente().size(), 2);
  TServicesApplication::Invoquer(TServicesApplication::S_OnIdle);
  // Taken out before the first ASSERT, which would leave the function on failure and keep the idle
  // work installed for the tests that follow.
  RetirerMessagesEnAttente();
  ASSERT_EQ(montrees.size(), 2);
  EXPECT_EQ(montrees[0], premiereBoite);
  EXPECT_EQ(montrees[1], secondeBoite);
  EXPECT_EQ(appelsImbriques, 2);
  EXPECT_TRUE(TBRCustomMessage::FileMessages().EstVide());
  LibererDifferes();
  EXPECT_TRUE(premiere.isNull());
  EXPECT_TRUE(seconde.isNull());
}

TEST(Messages, AModalInformationWaitsForTheBoxOnScreen) {
  std::unique_ptr<TBRConfirmation> confirmation(TBRConfirmation::Creer(nullptr));
  std::unique_ptr<TBRInformation> information(TBRInformation::Creer(nullptr));
  QStringList journal;
  TReponsesModales reponses([&](TBRCustomBoiteDeDialogue* b) {
    if (b == confirmation.get()) {
      journal << QStringLiteral("confirmation montrée");
      // The answer comes from a timer because the next call does not return while the confirmation
      // is on screen. The wait has to run the event loop for the timer to fire; only then is the
      // information shown, still inside this callback.
      QTimer::singleShot(0, b, [&] {
        journal << QStringLiteral("confirmation répondue");
        confirmation->CliquerBouton(BRBNo);
      });
      information->Afficher(true);
      journal << QStringLiteral("information rendue");
    } else {
      journal << QStringLiteral("information montrée");
      b->CliquerBouton(BRBFermer);
    }
  });
  confirmation->Afficher(true);
  // The order proves the wait: the confirmation is answered before the information appears, and
  // the information's call returns only after its own answer.
  EXPECT_EQ(journal, (QStringList{"confirmation montrée", "confirmation répondue", "information montrée",
                                  "information rendue"}));
  EXPECT_EQ(confirmation->BoutonChoisi(), BRBNo);
  EXPECT_EQ(information->BoutonChoisi(), BRBFermer);
  EXPECT_TRUE(TBRCustomMessage::FileMessages().EstVide());
}

TEST(FileMessages, DestroyedBoxesAreSkippedAndTheListFollowsTheShowing) {
  QList<QWidget*> montrees;
  QList<int> profondeurs;
  TFileMessagesDifferes file;
  file.SetAfficherModal([&](QWidget* b) {
    montrees << b;
    // Records how many boxes the queue holds as shown at that moment. It is 1 both times, so a box
    // enters that list before its display and leaves it before the next one.
    profondeurs << int(file.Affichees().size());
  });
  QWidget a, c;
  auto* b = new QWidget;
  file.Enfiler(&a);
  file.Enfiler(b);
  file.Enfiler(&c);
  // Destroyed while still queued, hence on the heap unlike the two others. The queue must drop it
  // without touching it, and the order of the rest must hold.
  delete b;
  EXPECT_EQ(file.EnAttente(), (QList<QWidget*>{&a, &c}));
  file.AfficherEnAttente();
  EXPECT_EQ(montrees, (QList<QWidget*>{&a, &c}));
  EXPECT_EQ(profondeurs, (QList<int>{1, 1}));
  EXPECT_TRUE(file.Affichees().isEmpty());
  EXPECT_FALSE(file.EnCours());
}

TEST(FileMessages, UpToABoxEvenWhileTheQueueIsShown) {
  TFileMessagesDifferes file;
  QWidget a, b, c;
  QList<QWidget*> montrees;
  file.SetAfficherModal([&](QWidget* boite) {
    montrees << boite;
    // Only the first box queues more, so the callbacks for b and c just record themselves and the
    // nesting ends there.
    if (boite == &a) {
      file.Enfiler(&b);
      file.Enfiler(&c);
      file.AfficherEnAttente();  // returns at once
      EXPECT_EQ(montrees.size(), 1);
      // Unlike the call above, this one shows boxes even in the middle of a display, and stops
      // after b. The outer call, still running, then takes c, which gives a, b, c with none shown
      // twice.
      file.AfficherJusqua(&b);
      EXPECT_EQ(montrees, (QList<QWidget*>{&a, &b}));
    }
  });
  file.Enfiler(&a);
  file.AfficherEnAttente();
  EXPECT_EQ(montrees, (QList<QWidget*>{&a, &b, &c}));
}

}  // namespace
