// Dialog boxes: the standard buttons' table and row layout, Escape and the
// band's buttons, the client-size conversions, frames, help and skins.

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <memory>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/dialogues/BoiteDeDialogue.h"
#include "controls/tests/MonsieurFicheEssai.h"
#include "controls/tests/OutilsControles.h"
#include "controls/tests/ReponsesModales.h"

namespace {

using test_controles::SkinEssai;
using test_controles::TReponsesModales;


// Builds a box and initialises it in one step, with no buttons, skin or frame unless given. The
// template argument lets a test use a derived box, whose overrides are then in place when
// Initialiser creates the buttons. The skin is passed as a plain pointer and the returned pointer
// owns the box alone.
template <class T = TBRBoiteDeDialogueGenerale>
std::unique_ptr<T> Boite(TBRBDBoutons boutons = {}, TBRbsSkinData* skin = nullptr, const TClasseCadre& cadre = {}) {
  auto boite = std::make_unique<T>();
  boite->Initialiser(boutons, QStringLiteral("Essai"), cadre, nullptr, skin);
  return boite;
}

// One row of the table: a button, its caption with the & that marks the shortcut letter, and the
// modal result it gives.
struct CasBouton {
  TBRBDBouton Bouton;
  const char* Libelle;
  int Resultat;
};

// Results are not unique: BRBOK, BRBFermer and BRBExporter all give 1, while BRBCreer and
// BRBInterrompre give 0 like BRBAucun. Code that must tell them apart has to ask for the chosen
// button.
TEST(BoutonsDialogue, CaptionsAndModalResults) {
  const CasBouton cas[] = {
      {BRBAucun, "", 0},           {BRBYes, "&Oui", 6},        {BRBYesToAll, "Oui pour tous", 14},
      {BRBNo, "&Non", 7},          {BRBNoToAll, "Non pour tous", 13}, {BRBCancel, "&Annuler", 2},
      {BRBOK, "&Valider", 1},      {BRBRetry, "&Réessayer", 4}, {BRBFermer, "&Fermer", 1},
      {BRBCreer, "&Créer", 0},     {BRBInterrompre, "&Interrompre", 0}, {BRBExporter, "&Exporter", 1},
  };
  const auto libelles = ChargerLibellesBoutons();
  for (const CasBouton& c : cas) {
    // The captions are indexed by the button's enum value, so a new button must keep that table in
    // step.
    EXPECT_EQ(libelles[size_t(c.Bouton)], QString::fromUtf8(c.Libelle)) << c.Bouton;
    EXPECT_EQ(ResultatModalBouton(c.Bouton), c.Resultat) << c.Bouton;
  }
}

// The choice goes by priority, not by the order in which the set is written: {BRBCancel,
// BRBNoToAll, BRBNo} gives BRBCancel. With none of the three present the answer is BRBFermer, even
// though the set does not hold it.
TEST(BoutonsDialogue, EscapeStandsForCancelThenNoToAllThenNoElseClose) {
  const std::pair<TBRBDBoutons, TBRBDBouton> cas[] = {
      {{BRBYes, BRBNo}, BRBNo},       {{BRBOK}, BRBFermer},           {{BRBCancel, BRBOK}, BRBCancel},
      {{BRBNo, BRBNoToAll}, BRBNoToAll}, {{}, BRBFermer}, {{BRBCancel, BRBNoToAll, BRBNo}, BRBCancel},
  };
  for (const auto& [boutons, reponse] : cas) EXPECT_EQ(ReponseEchappement(boutons), reponse) << boutons.Bits();
}

TEST(BoutonsDialogue, RowRightAlignedTouchingWithSkinTwoApartWithout) {
  // The braces set every width to 0, then the three buttons used in the cases get theirs.
  std::array<int, NombreBoutonsDialogue> largeurs{};
  largeurs[BRBYes] = largeurs[BRBNo] = 75;
  largeurs[BRBCancel] = 90;
  struct Cas {
    TBRBDBoutons Boutons;
    bool Skin;
    int Largeur, Minimum;
    std::vector<std::pair<TBRBDBouton, int>> Gauches;
  };
  // With a skin the row starts at 1 and the buttons touch: 1 + 75 = 76, and 76 + 75 = 151. Without
  // one it starts at 3 with 2 between buttons: 3 + 75 + 2 = 80, and 80 + 75 = 155. The narrowest
  // box adds 16 to the row, so 151 gives 167, and an empty row still gives 16.
  const Cas cas[] = {
      {{BRBYes, BRBNo}, true, 151, 167, {{BRBYes, 1}, {BRBNo, 76}}},
      {{BRBYes, BRBNo}, false, 155, 171, {{BRBYes, 3}, {BRBNo, 80}}},
      {{BRBNo, BRBCancel}, true, 166, 182, {{BRBNo, 1}, {BRBCancel, 76}}},
      {{}, true, 0, 16, {}},
  };
  for (const Cas& c : cas) {
    const TRangeeBoutons r = TMiseEnPageRangee::Dimensionner(c.Boutons, largeurs, c.Skin);
    EXPECT_EQ(r.LargeurPanneau, c.Largeur);
    EXPECT_EQ(r.HauteurPanneau, c.Boutons.EstVide() ? 0 : 30);
    EXPECT_EQ(r.LargeurMinimaleBoite, c.Minimum);
    for (const auto& [b, gauche] : c.Gauches) EXPECT_EQ(r.Gauche[size_t(b)], gauche) << b << " skin " << c.Skin;
  }
}

TEST(BoiteDeDialogue, YesAndNoInTheRowWithAndWithoutSkin) {
  // Declared before the boxes of the loop, so it outlives them and the skin made with it.
  QObject proprietaire;
  for (const bool avecSkin : {true, false}) {
    auto boite = Boite({BRBYes, BRBNo}, avecSkin ? SkinEssai(&proprietaire) : nullptr);
    TBRbsSkinButton* oui = boite->Bouton(BRBYes);
    TBRbsSkinButton* non = boite->Bouton(BRBNo);
    ASSERT_TRUE(oui && non);
    EXPECT_EQ(oui->Caption(), "&Oui");
    EXPECT_EQ(non->Caption(), "&Non");
    EXPECT_EQ(oui->width(), 75);
    EXPECT_EQ(boite->minimumWidth(), avecSkin ? 167 : 171);
    // The panel spans the client width; the buttons keep to its right edge.
    EXPECT_EQ(boite->PanelBoutons()->size(), QSize(300, 30));
    // QRect::right() is x + width - 1, hence the + 1 to get the true edge.
    EXPECT_EQ(non->geometry().right() + 1, 300);
    EXPECT_EQ(oui->geometry().right() + 1, non->x() - (avecSkin ? 0 : 2));
    // At its narrowest, the box is as wide as the row.
    boite->SetClientWidth(0);
    // A client width of 0 is held back by the minimum width, so the box stops at 167 or 171.
    // Taking off the 16 of margins leaves 151 or 155, exactly the row, and the buttons land at the
    // positions computed by Dimensionner.
    boite->Resize();
    EXPECT_EQ(boite->width(), avecSkin ? 167 : 171);
    EXPECT_EQ(boite->PanelBoutons()->size(), QSize(avecSkin ? 151 : 155, 30));
    EXPECT_EQ(oui->x(), avecSkin ? 1 : 3);
    EXPECT_EQ(non->x(), avecSkin ? 76 : 80);
    // The tab order follows the row from left to right.
    EXPECT_EQ(oui->nextInFocusChain(), non);
    EXPECT_EQ(boite->Bouton(BRBCancel), nullptr);
  }
}

// BRBAucun is removed from the set instead of producing a button. Without buttons the box has no
// minimum width at all, although the row computation on its own gives 16 for an empty set.
TEST(BoiteDeDialogue, NoButtonForAucunAndAnEmptySet) {
  auto boite = Boite();
  boite->SetBoutons({BRBAucun});
  EXPECT_TRUE(boite->Boutons().EstVide());
  EXPECT_TRUE(boite->PanelBoutons()->findChildren<TBRbsSkinButton*>().isEmpty());
  EXPECT_EQ(boite->minimumWidth(), 0);
}

// The state is kept by kind of button, not in the widget, so it can be given before the button
// exists and is applied when the row is built. BRBAucun holds no state: it reads false even after
// being set to true.
TEST(BoiteDeDialogue, EnabledStateGivenBeforeTheRowHolds) {
  auto boite = Boite();
  boite->SetBoutonActif(BRBOK, false);
  boite->SetBoutonActif(BRBAucun, true);
  EXPECT_FALSE(boite->GetBoutonActif(BRBAucun));
  boite->SetBoutons({BRBOK, BRBCancel});
  EXPECT_FALSE(boite->Bouton(BRBOK)->isEnabled());
  EXPECT_TRUE(boite->Bouton(BRBCancel)->isEnabled());
  boite->SetBoutonActif(BRBOK, true);
  EXPECT_TRUE(boite->Bouton(BRBOK)->isEnabled());
}

// Makes the creation of one button throw, while the others go through the normal path.
class TBoiteBoutonDefaillant : public TBRBoiteDeDialogueGenerale {
 public:
  using TBRBoiteDeDialogueGenerale::TBRBoiteDeDialogueGenerale;

 protected:
  TBRbsSkinButton* CreerBoutonStandard(TBRBDBouton bouton) override {
    if (bouton == BRBNo) throw std::runtime_error("bouton");
    return TBRBoiteDeDialogueGenerale::CreerBoutonStandard(bouton);
  }
};

// The exception is contained to the button that raised it. BRBNo leaves the set as well as the
// row, and the layout is done with what remains, so BRBCancel still ends at the right edge of the
// panel.
TEST(BoiteDeDialogue, AButtonThatFailsIsDroppedTheOthersStay) {
  auto boite = Boite<TBoiteBoutonDefaillant>({BRBYes, BRBNo, BRBCancel});
  EXPECT_EQ(boite->Boutons(), (TBRBDBoutons{BRBYes, BRBCancel}));
  EXPECT_EQ(boite->Bouton(BRBNo), nullptr);
  ASSERT_TRUE(boite->Bouton(BRBYes) && boite->Bouton(BRBCancel));
  EXPECT_EQ(boite->Bouton(BRBCancel)->x() + boite->Bouton(BRBCancel)->width(), boite->PanelBoutons()->width());
}

// A result of 0 does not keep the box open: BRBCreer closes it all the same. Since 0 is also the
// answer of a box closed without a button, BoutonChoisi is what tells the two apart.
TEST(BoiteDeDialogue, CreerClosesAndAnswersZero) {
  auto boite = Boite({BRBCreer, BRBCancel});
  QObject* expediteur = nullptr;
  boite->SetOnBoutonClick(BRBCreer, [&](QObject* s) { expediteur = s; });
  // The reply must be set up before ShowModal, which does not return until the box is closed.
  TReponsesModales reponse([](TBRCustomBoiteDeDialogue* b) { b->Bouton(BRBCreer)->Click(); });
  EXPECT_EQ(boite->ShowModal(), 0);
  EXPECT_EQ(boite->BoutonChoisi(), BRBCreer);
  EXPECT_EQ(expediteur, boite->Bouton(BRBCreer));
  EXPECT_FALSE(boite->isVisible());
}

// Three routes must end the same way for each set: Escape on the box, Escape on a button that has
// the focus, and the close button in the band. Each route uses a new box, so no choice is left
// over from the one before.
TEST(BoiteDeDialogue, EscapeAndTheBandsCloseButtonGiveTheEscapeAnswer) {
  struct Cas {
    TBRBDBoutons Boutons;
    TBRBDBouton Reponse;
    int Resultat;
  };
  const Cas cas[] = {{{BRBYes, BRBNo}, BRBNo, 7},
                     {{BRBOK}, BRBFermer, 1},
                     {{BRBCancel, BRBOK}, BRBCancel, 2},
                     {{BRBNo, BRBNoToAll}, BRBNoToAll, 13}};
  for (const Cas& c : cas) {
    auto parEchap = Boite(c.Boutons);
    TReponsesModales echap([](TBRCustomBoiteDeDialogue* b) { QTest::keyClick(b, Qt::Key_Escape); });
    EXPECT_EQ(parEchap->ShowModal(), c.Resultat);
    EXPECT_EQ(parEchap->BoutonChoisi(), c.Reponse);

    // Escape on a button of the row reaches the box too.
    auto parBouton = Boite(c.Boutons);
    TReponsesModales echapBouton([](TBRCustomBoiteDeDialogue* b) {
      // value(0) gives null when the row is empty, and the key then goes to the box itself.
      QWidget* bouton = b->PanelBoutons()->findChildren<TBRbsSkinButton*>().value(0);
      QTest::keyClick(bouton ? bouton : static_cast<QWidget*>(b), Qt::Key_Escape);
    });
    EXPECT_EQ(parBouton->ShowModal(), c.Resultat);
    EXPECT_EQ(parBouton->BoutonChoisi(), c.Reponse);

    auto parBandeau = Boite(c.Boutons);
    TBRBDBouton vuParLeCrochet = BRBAucun;
    bool visibleDansLeCrochet = false;
    // The hook runs after the answer is recorded but before the box is hidden, so a handler can
    // read BoutonChoisi while the box is still on screen. Both facts are stored here and checked
    // once ShowModal has returned.
    parBandeau->OnBoutonFermerTitreClick = [&](QObject*) {
      vuParLeCrochet = parBandeau->BoutonChoisi();
      visibleDansLeCrochet = parBandeau->isVisible();
    };
    TReponsesModales fermer([](TBRCustomBoiteDeDialogue* b) { b->PanelTitre()->BoutonStandard(btFermer)->Click(); });
    EXPECT_EQ(parBandeau->ShowModal(), c.Resultat);
    EXPECT_EQ(vuParLeCrochet, c.Reponse);
    EXPECT_TRUE(visibleDansLeCrochet);
    EXPECT_FALSE(parBandeau->isVisible());
  }
}

// A plain close() is not taken as Escape: with BRBNo in the set, Escape would answer 7, but here
// the result is 0 and no button is recorded.
TEST(BoiteDeDialogue, ClosedOtherwiseAnswersZero) {
  auto boite = Boite({BRBYes, BRBNo});
  TReponsesModales reponse([](TBRCustomBoiteDeDialogue* b) { b->close(); });
  EXPECT_EQ(boite->ShowModal(), 0);
  EXPECT_EQ(boite->BoutonChoisi(), BRBAucun);
}

TEST(BoiteDeDialogue, PlainLook) {
  auto boite = Boite();
  EXPECT_EQ(boite->GetRayonCourbure(), 8);
  EXPECT_TRUE(boite->GetBordure());
  EXPECT_EQ(boite->GetLargeurBordure(), 2u);
  EXPECT_EQ(boite->GetCouleurBordure()->CouleurActive(), 0xB3508Du);
  EXPECT_EQ(boite->CouleurBoite(), 0xE5B8D4u);
  TBRCustomPanelTitre* bandeau = boite->PanelTitre();
  EXPECT_EQ(bandeau->font().pointSize(), 9);
  EXPECT_TRUE(bandeau->font().bold());
  EXPECT_EQ(bandeau->CouleurPolice(), clWhite);
  // The band has the same colour as the border.
  EXPECT_EQ(bandeau->Color(), std::optional<TColor>(0xB3508D));
  EXPECT_FALSE(bandeau->Degrade());
  EXPECT_TRUE(bandeau->BoutonFermer());
  EXPECT_EQ(boite->Caption(), "Essai");
  EXPECT_EQ(bandeau->geometry().topLeft(), QPoint(8, 8));
}

TEST(BoiteDeDialogue, WithoutButtonsNorFrameTheContentIs300By100) {
  auto boite = Boite();
  EXPECT_EQ(boite->ClientWidth(), 300);
  EXPECT_EQ(boite->ClientHeight(), 100);
  // 300 of content plus 8 on both sides gives 316.
  EXPECT_EQ(boite->width(), 316);
  EXPECT_EQ(boite->minimumWidth(), 0);
  const QRect contenu = boite->PanelArrondi()->geometry();
  EXPECT_EQ(contenu.size(), QSize(300, 100));
  // From the top there are 8 of margin, the band, then a gap of 4 before the content.
  EXPECT_EQ(contenu.top(), 8 + boite->PanelTitre()->height() + 4);
}

TEST(BoiteDeDialogue, ClientHeightCountsTheBandAndTheRow) {
  auto boite = Boite({BRBOK});
  TBRCustomPanelTitre* bandeau = boite->PanelTitre();
  // Automatic height has to be off first, or the band's height would depend on its font and the
  // sums below would not hold.
  bandeau->SetVertAutoSize(false);
  bandeau->resize(bandeau->width(), 22);
  boite->Resize();
  ASSERT_EQ(bandeau->height(), 22);
  boite->SetClientHeight(100);
  // 100 of content, 22 of band and 30 of button row make 152, and spacing adds 8. ClientHeight
  // takes the same 60 off again and gives back 100.
  EXPECT_EQ(boite->FormClientHeight(), 160);
  EXPECT_EQ(boite->ClientHeight(), 100);
  // The panels are placed by Resize, so it has to run before their geometry is read.
  boite->Resize();
  EXPECT_EQ(boite->PanelBoutons()->y(), 8 + boite->height() - 30 - 12);
  EXPECT_EQ(boite->PanelArrondi()->height(), 100);
}

// A caption too long for one line makes the band taller, and the box grows by the same amount so
// that the content keeps its height of 100. The test compares differences because the height of a
// wrapped line depends on the font.
TEST(BoiteDeDialogue, AWrappingCaptionGrowsTheBandAndTheBoxNotTheContent) {
  auto boite = Boite({BRBOK});
  const int bandeau = boite->PanelTitre()->height();
  const int hauteur = boite->height();
  boite->SetCaption(QStringLiteral("Un titre assez long pour ne pas tenir sur une seule ligne de cette boîte de "
                                   "dialogue, même en la regardant de loin"));
  const int croissance = boite->PanelTitre()->height() - bandeau;
  EXPECT_GT(croissance, 0);
  EXPECT_EQ(boite->ClientHeight(), 100);
  EXPECT_EQ(boite->height(), hauteur + croissance);
}

// These properties accept any text and drop it: reading gives a fixed word, and neither the colour
// nor the width of the box moves.
TEST(BoiteDeDialogue, FixedPropertiesReadUnusedAndIgnoreWrites) {
  auto boite = Boite();
  boite->SetColor(QStringLiteral("clRed"));
  boite->SetBorderStyle(QStringLiteral("bsSizeable"));
  boite->SetBorderIcons(QStringLiteral("[biSystemMenu]"));
  boite->SetBorderWidth(QStringLiteral("3"));
  for (const QString& lu : {boite->Color(), boite->BorderStyle(), boite->BorderIcons(), boite->BorderWidth()})
    EXPECT_EQ(lu, QString::fromUtf8("Inutilisé"));
  EXPECT_EQ(boite->CouleurBoite(), 0xE5B8D4u);
  EXPECT_EQ(boite->width(), 316);
}

// A minimal frame with no size of its own, used to see which size the box gets from a frame.
// ClassOfCadre reports it by the name in NomClasse.
class TCadreEssaiBoite : public TBRFrame {
 public:
  static constexpr const char* NomClasse = "TCadreEssaiBoite";
  using TBRFrame::TBRFrame;
  const char* ClassName() const override { return NomClasse; }
};

TEST(BoiteDeDialogue, TheFrameFitsTheBoxAndLeadsBackToIt) {
  auto boite = Boite<TBRSkinBoiteDeDialogue>({BRBOK}, nullptr, ClasseCadre<TCadreEssaiBoite>());
  ASSERT_TRUE(boite->Cadre());
  EXPECT_STREQ(boite->ClassOfCadre(), "TCadreEssaiBoite");
  // The frame's 320 by 240 replaces the default content of 300 by 100.
  EXPECT_EQ(boite->ClientWidth(), 320);
  EXPECT_EQ(boite->ClientHeight(), 240);
  EXPECT_EQ(boite->Cadre()->size(), QSize(320, 240));
  auto* premier = new QWidget(boite->Cadre());
  auto* second = new QWidget(premier);
  // The search climbs through the parents, so it works from a widget nested two levels down in the
  // frame. With no box above, or from null, it gives null.
  EXPECT_EQ(TrouverBoiteDeDialogue(second), boite.get());
  QWidget seul;
  auto* enfant = new QWidget(&seul);
  EXPECT_EQ(TrouverBoiteDeDialogue(enfant), nullptr);
  EXPECT_EQ(TrouverBoiteDeDialogue(&seul), nullptr);
  EXPECT_EQ(TrouverBoiteDeDialogue(nullptr), nullptr);
  // An empty class removes the frame, and the content goes back to its default width of 300.
  boite->SetClassOfCadre({});
  EXPECT_EQ(boite->ClassOfCadre(), nullptr);
  EXPECT_EQ(boite->ClientWidth(), 300);
}

TEST(BoiteDeDialogue, HelpOpensTheSheetWithAnIdentifierElseTheHook) {
  test_controles::TServiceAideEssai aide;
  auto boite = Boite();
  boite->SetAide(true);
  int crochet = 0;
  boite->OnBoutonAideTitreClick = [&](QObject*) { ++crochet; };
  // With an identifier, a click on the help button goes to the help service and the hook stays
  // silent. Once the identifier is cleared, the same button calls the hook and the service
  // receives nothing more.
  boite->SetIdentifiantAide(QStringLiteral("FicheEssai"));
  boite->PanelTitre()->BoutonStandard(btAide)->Click();
  EXPECT_EQ(aide.Service->Affichees, QStringList{"FicheEssai"});
  EXPECT_EQ(crochet, 0);
  boite->SetIdentifiantAide(QString());
  boite->PanelTitre()->BoutonStandard(btAide)->Click();
  EXPECT_EQ(crochet, 1);
  EXPECT_EQ(aide.Service->Affichees.size(), 1);
}

TEST(BoiteDeDialogue, SkinnedBoxTakesItsColoursFromTheSkin) {
  QObject proprietaire;
  TBRbsSkinData* skin = SkinEssai(&proprietaire);
  auto boite = Boite<TBRSkinBoiteDeDialogue>({BRBOK}, skin);
  EXPECT_EQ(boite->CouleurBoite(), skin->SkinJeuxCouleurs().CouleurLight);
  EXPECT_EQ(boite->GetCouleurBordure()->CouleurActive(), skin->SkinJeuxCouleurs().CouleurFoncee);
  EXPECT_NE(dynamic_cast<TBRSkinPanelTitreDlg*>(boite->PanelTitre()), nullptr);
  TBRbsSkinData* autre = SkinEssai(&proprietaire);
  TJeuxCouleurs jeu = autre->SkinJeuxCouleurs();
  // The set is a copy, so these two colours reach the second skin only through
  // SetSkinJeuxCouleurs. They differ from the first skin's so that a box keeping its old colours
  // would fail the checks.
  jeu.CouleurLight = 0x102030;
  jeu.CouleurFoncee = 0x405060;
  autre->SetSkinJeuxCouleurs(jeu);
  boite->SetBRSkinData(autre);
  EXPECT_EQ(boite->CouleurBoite(), 0x102030u);
  EXPECT_EQ(boite->GetCouleurBordure()->CouleurActive(), 0x405060u);

  auto* bandeau = static_cast<TBRSkinPanelTitreDlg*>(boite->PanelTitre());
  boite->show();
  boite->activateWindow();
  QCoreApplication::processEvents();
  // Some platforms never make a window active, and the active state of the band cannot be tested
  // there. The colour checks above have already run by then.
  if (!boite->isActiveWindow()) GTEST_SKIP() << "the platform does not activate windows";
  EXPECT_TRUE(bandeau->Active());
  QWidget autreFenetre;
  autreFenetre.show();
  autreFenetre.activateWindow();
  QCoreApplication::processEvents();
  EXPECT_FALSE(bandeau->Active());
}

TEST(BoiteDeDialogue, DestroyedWhileModalEndsTheLoop) {
  // The unique_ptr gives up the box because deleteLater destroys it during the modal loop, and a
  // second delete would follow otherwise. After ShowModal the raw pointer must not be used; the
  // QPointer turns null by itself and shows that the box is gone.
  auto* boite = Boite().release();
  QPointer<TBRCustomBoiteDeDialogue> garde(boite);
  TReponsesModales reponse([](TBRCustomBoiteDeDialogue* b) { b->deleteLater(); });
  EXPECT_EQ(boite->ShowModal(), 0);
  EXPECT_TRUE(garde.isNull());
}

}  // namespace
