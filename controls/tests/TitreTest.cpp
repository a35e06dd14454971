// Title bands: the layout, the standard and custom buttons, the course
// toggle, hover tracking with its balloon, the gradient and the skins.

#include <gtest/gtest.h>

#include "controls/aide/MonsieurFiche.h"
#include "controls/tests/MonsieurFicheEssai.h"
#include "controls/tests/OutilsControles.h"
#include "controls/titres/PanelTitre.h"
#include "foundation/dates/Horloge.h"

namespace {

using test_controles::CompterPixels;
using test_controles::TMonsieurFicheEssai;

// Lines of 13 pixels; a caption of `lignes` lines whatever the width.
TEntreeMiseEnPageTitre Entree(int largeur, int boutons, bool image, int lignes = 1) {
  // Members left unset here, such as VertAutoSize, Alignement and AutresGauches, keep their
  // defaults, and a test that needs others changes them on the returned value. The height function
  // ignores the width it is given, so the results depend on `lignes` alone: Entree(300, 0, false,
  // 2) measures 13 unwrapped and 26 wrapped.
  TEntreeMiseEnPageTitre e;
  e.Largeur = largeur;
  e.Hauteur = 22;
  e.NombreBoutons = boutons;
  e.AvecImage = image;
  e.HauteurLibelle = [lignes](int, bool retour) { return 13 * (retour ? lignes : 1); };
  return e;
}

// Each button takes a step of 26 pixels from the right edge: 300 - 26 = 274, then 248 and 222. The
// caption ends where the leftmost button starts, so with a picture it runs from 34 to 222, which
// is 188 wide, and without one from 8 to 222, which is 214.
TEST(MiseEnPageTitre, ButtonsPackFromTheRightAndTheCaptionFillsTheRest) {
  const TMiseEnPageTitre m = TMiseEnPageTitre::Calculer(Entree(300, 3, true));
  EXPECT_EQ(m.GauchesBoutons, (QList<int>{274, 248, 222}));
  EXPECT_EQ(m.GaucheLibelle, 34);
  EXPECT_EQ(m.LargeurLibelle, 188);
  EXPECT_TRUE(m.LibelleVisible);
  const TMiseEnPageTitre sansImage = TMiseEnPageTitre::Calculer(Entree(300, 3, false));
  EXPECT_EQ(sansImage.GaucheLibelle, 8);
  EXPECT_EQ(sansImage.LargeurLibelle, 214);
}

// The single button starts at 300 - 26 = 274, but the child at 200 lies further left and becomes
// the caption's limit. The one at 280 is already beyond the button and changes nothing, so the
// smallest left edge decides.
TEST(MiseEnPageTitre, AnotherChildLeftOfTheButtonsNarrowsTheCaption) {
  TEntreeMiseEnPageTitre e = Entree(300, 1, false);
  e.AutresGauches = {200, 280};
  EXPECT_EQ(TMiseEnPageTitre::Calculer(e).LargeurLibelle, 200 - 8);
}

TEST(MiseEnPageTitre, ACaptionOf20PixelsOrLessIsHidden) {
  // With one button, 55 gives 55 - 26 - 8 = 21 and 10 gives -24 before the clamp. The first
  // element has to name std::pair, because the braced ones after it have no type of their own to
  // deduce from.
  for (const auto& [largeur, visible] : {std::pair{54, false}, {55, true}, {10, false}}) {
    // 54 - 26 - 8 = 20: hidden; 21 shows; a negative width is 0.
    const TMiseEnPageTitre m = TMiseEnPageTitre::Calculer(Entree(largeur, 1, false));
    EXPECT_EQ(m.LibelleVisible, visible) << largeur;
    EXPECT_GE(m.LargeurLibelle, 0);
  }
}

// The band is the wrapped caption plus 8 pixels, with a floor of 22. One line gives 13 + 8 = 21,
// raised to 22; two give 26 + 8 = 34. Without VertAutoSize the given height of 40 comes back
// unchanged, even though the caption would need just 34.
TEST(MiseEnPageTitre, TheHeightFollowsTheWrappedCaptionButNeverUnder22) {
  EXPECT_EQ(TMiseEnPageTitre::Calculer(Entree(300, 0, false, 1)).Hauteur, 22);
  EXPECT_EQ(TMiseEnPageTitre::Calculer(Entree(300, 0, false, 2)).Hauteur, 34);
  TEntreeMiseEnPageTitre fixe = Entree(300, 0, false, 2);
  fixe.VertAutoSize = false;
  fixe.Hauteur = 40;
  EXPECT_EQ(TMiseEnPageTitre::Calculer(fixe).Hauteur, 40);
}

// For the band of 41, centring gives (41 - 13) / 2 = 14 for the caption and (41 - 18) / 2 = 11 for
// a button 18 high. The bottom placing keeps margins of 4 and 2: 41 - 13 - 4 = 24 and 41 - 18 - 2
// = 21. In the band of 1, bottom stops at 0 and top is held to the band's height, while centring
// is not clamped: -12 / 2 = -6, and -17 / 2 is cut towards zero to -8.
TEST(MiseEnPageTitre, TheThreeVerticalPlacings) {
  struct Cas {
    TVerticalAlignment alignement;
    int hauteur, hautLibelle, hautBoutons;
  };
  // Caption 13 high; a band of 41 (no automatic height) and one of 1.
  for (const Cas c : {Cas{taVerticalCenter, 41, 14, 11}, Cas{taAlignBottom, 41, 24, 21}, Cas{taAlignTop, 41, 4, 2},
                      Cas{taAlignBottom, 1, 0, 0}, Cas{taAlignTop, 1, 1, 1}, Cas{taVerticalCenter, 1, -6, -8}}) {
    TEntreeMiseEnPageTitre e = Entree(300, 0, false);
    e.VertAutoSize = false;
    e.Hauteur = c.hauteur;
    e.Alignement = c.alignement;
    const TMiseEnPageTitre m = TMiseEnPageTitre::Calculer(e);
    EXPECT_EQ(m.HautLibelle, c.hautLibelle) << c.alignement << " " << c.hauteur;
    EXPECT_EQ(m.HautBoutons, c.hautBoutons) << c.alignement << " " << c.hauteur;
  }
}

// A band that records the pictures it loads and fails on the ones asked.
class TBandeauEssai : public TBRPanelTitre {
 public:
  using TBRPanelTitre::TBRPanelTitre;
  // Has to be filled before the button is switched on, since that is when its picture is loaded.
  QList<TBoutonTitre> Echecs;
  // Names in the order of loading. A picture that is made to fail is not listed, because the throw
  // comes before the recording.
  QStringList Chargees;

 protected:
  void ChargerImage(TBoutonTitre bouton, TBRFlatBoutonImage& cible) override {
    if (Echecs.contains(bouton)) throw Exception(QStringLiteral("image illisible"));
    // The table is indexed by the button's value, so its rows must stay in the order of the
    // enumeration. A row may have no picture, in which case nothing is recorded but the inherited
    // loading still runs.
    if (const char* nom = DescriptionsBoutonsTitre()[bouton].Image) Chargees << QLatin1String(nom);
    TBRPanelTitre::ChargerImage(bouton, cible);
  }
};

// Switches on each button in turn, then walks the table with a running left edge. Positions,
// groups and pictures are all compared with the table, so a new row is covered without touching
// this test, provided it takes its own place in the band.
TEST(PanelTitre, StandardButtonsFollowTheTableWithTheirPicturesAndGroups) {
  TBandeauEssai bandeau;
  bandeau.resize(400, 22);
  for (int b = 0; b < NombreBoutonsTitre; ++b) bandeau.SetBouton(TBoutonTitre(b), true);
  int gauche = 400;
  for (const TDescriptionBoutonTitre& d : DescriptionsBoutonsTitre()) {
    TBRFlatBoutonImage* bouton = bandeau.BoutonStandard(d.Bouton);
    ASSERT_TRUE(bouton) << d.Bouton;
    EXPECT_EQ(bouton->GroupIndex(), d.Groupe) << d.Bouton;
    // A button in a group must be able to come up again without another one being pressed; outside
    // a group the setting stays off.
    EXPECT_EQ(bouton->AllowAllUp(), d.Groupe != 0) << d.Bouton;
    EXPECT_EQ(bouton->size(), QSize(18, 18));
    // Restore lies exactly over maximise, so it must not move the running edge. Counting it would
    // shift the expected place of the buttons after it by 26.
    if (d.Bouton == btRestaurer) {
      EXPECT_EQ(bouton->x(), bandeau.BoutonStandard(btMaximiser)->x());
      continue;
    }
    // 26 is the 18 pixels of the button plus a gap of 8, which puts the first ones at 374 and 348
    // in this band of 400.
    gauche -= 26;
    EXPECT_EQ(bouton->x(), gauche) << d.Bouton;
  }
  QStringList attendues;
  for (const TDescriptionBoutonTitre& d : DescriptionsBoutonsTitre())
    if (d.Image) attendues << QLatin1String(d.Image);
  // Comparing whole lists checks the order and also that switching on restore, after maximise has
  // already created it, does not load its picture a second time.
  EXPECT_EQ(bandeau.Chargees, attendues);
  // The band is not shown, so isVisible would be false for both. isVisibleTo asks whether the
  // button would appear if the band did, which tells the one on display from the one kept hidden.
  EXPECT_TRUE(bandeau.BoutonStandard(btMaximiser)->isVisibleTo(&bandeau));
  EXPECT_FALSE(bandeau.BoutonStandard(btRestaurer)->isVisibleTo(&bandeau));
  // The plain band's pictures come from the program's resources.
  EXPECT_TRUE(bandeau.BoutonStandard(btFermer)->AUneImage());
  EXPECT_TRUE(bandeau.BoutonStandard(btMaximiser)->AUneImage());
  // Maximise and restore live and die as a pair: switching off the first removes both.
  bandeau.SetBoutonMaximiser(false);
  EXPECT_FALSE(bandeau.BoutonStandard(btMaximiser));
  EXPECT_FALSE(bandeau.BoutonStandard(btRestaurer));
}

TEST(PanelTitre, AButtonWhosePictureFailsStaysFalseSilently) {
  TBandeauEssai bandeau;
  // Help covers a button that stands alone. Restore covers the pair: the failure hits the second
  // picture while maximise is being switched on, and maximise must go too.
  bandeau.Echecs = {btAide, btRestaurer};
  bandeau.SetBoutonAide(true);
  bandeau.SetBoutonMaximiser(true);
  EXPECT_FALSE(bandeau.BoutonAide());
  EXPECT_FALSE(bandeau.BoutonMaximiser());
  EXPECT_FALSE(bandeau.BoutonStandard(btMaximiser));
  // The flags alone could be false with a half-built button left behind; having no child button
  // shows that the creation was undone.
  EXPECT_TRUE(bandeau.findChildren<TBRFlatBoutonImage*>().isEmpty());
}

// The toggle is down when AfficherCoursSelection is false, so the two values must stay opposite.
// The state starts true and the button up; the first click gives false and down, the second true
// and up again.
TEST(PanelTitre, TheCourseToggleFlipsItsStateAndItsDownTogether) {
  TBRPanelTitre bandeau;
  bandeau.SetBasculeCours(true);
  TBRFlatBoutonImage* bascule = bandeau.BoutonStandard(btBasculeCours);
  ASSERT_TRUE(bascule);
  EXPECT_FALSE(bascule->Down());
  int clics = 0;
  bandeau.OnBasculeCoursClick = [&](QObject* s) {
    ++clics;
    EXPECT_EQ(s, bascule);
  };
  bascule->Click();
  EXPECT_FALSE(bandeau.AfficherCoursSelection());
  EXPECT_TRUE(bascule->Down());
  bascule->Click();
  EXPECT_TRUE(bandeau.AfficherCoursSelection());
  EXPECT_FALSE(bascule->Down());
  EXPECT_EQ(clics, 2);
  // The pin shares its group: pressing it releases the toggle.
  bascule->Click();
  // The third click has just left the toggle down, so pressing the pin has something to release.
  bandeau.SetBouton(btPunaise, true);
  bandeau.BoutonStandard(btPunaise)->Click();
  EXPECT_TRUE(bandeau.BoutonStandard(btPunaise)->Down());
  EXPECT_FALSE(bascule->Down());
  // Created with the state false: down from the start.
  TBRPanelTitre autre;
  // The order matters here: the state is set while there is no button, so the creation has to copy
  // it into Down.
  autre.SetAfficherCoursSelection(false);
  autre.SetBasculeCours(true);
  EXPECT_TRUE(autre.BoutonStandard(btBasculeCours)->Down());
}

TEST(PanelTitre, ClicksCallTheirEventWithTheButton) {
  TBRPanelTitre bandeau;
  bandeau.SetBoutonFermer(true);
  bandeau.SetBoutonMaximiser(true);
  QList<QObject*> expediteurs;
  bandeau.SetOnClick(btFermer, [&](QObject* s) { expediteurs << s; });
  // The handler is registered for maximise alone, yet restore uses it as well. The sender is what
  // tells the two apart, hence the check on three different pointers.
  bandeau.SetOnClick(btMaximiser, [&](QObject* s) { expediteurs << s; });
  bandeau.BoutonStandard(btFermer)->Click();
  bandeau.BoutonStandard(btMaximiser)->Click();
  // Brings restore to the front in place of maximise, as when a window has been maximised.
  bandeau.AfficherBoutonMaximiser(false);
  bandeau.BoutonStandard(btRestaurer)->Click();
  EXPECT_EQ(expediteurs, (QList<QObject*>{bandeau.BoutonStandard(btFermer), bandeau.BoutonStandard(btMaximiser),
                                          bandeau.BoutonStandard(btRestaurer)}));
}

TEST(PanelTitre, CustomButtonsByNameAndPosition) {
  TBRPanelTitre bandeau;
  bandeau.resize(300, 22);
  bandeau.SetBoutonFermer(true);
  // Positions outside the list append: -1 gives A, then 5 gives A, B. Position 0 puts C first, and
  // 1 slips D in behind it, for C, D, A, B.
  TBRFlatBoutonImage* a = bandeau.AjouterBoutonPerso(-1, QStringLiteral("A"));
  bandeau.AjouterBoutonPerso(5, QStringLiteral("B"));
  bandeau.AjouterBoutonPerso(0, QStringLiteral("C"));
  bandeau.AjouterBoutonPerso(1, QStringLiteral("D"));
  EXPECT_EQ(bandeau.NomsBoutonsPerso(), (QStringList{"C", "D", "A", "B"}));
  // Names are looked up without regard to case, and the removals further down rely on the same
  // rule.
  EXPECT_EQ(bandeau.GetBoutonPerso(QStringLiteral("a")), a);
  // Custom buttons come after the standard ones. Close is at 300 - 26 = 274, so C is second from
  // the right at 248, and B, fourth of the custom ones, is fifth at 170.
  EXPECT_EQ(bandeau.GetBoutonPerso(QStringLiteral("C"))->x(), 300 - 2 * 26);
  EXPECT_EQ(bandeau.GetBoutonPerso(QStringLiteral("B"))->x(), 300 - 5 * 26);
  EXPECT_FALSE(bandeau.GetBoutonPerso(QStringLiteral("Z")));
  // A hidden custom button takes no place.
  bandeau.GetBoutonPerso(QStringLiteral("D"))->hide();
  // The layout is asked for explicitly after hide(). With D out of the count, A moves from 300 - 4
  // * 26 = 196 to 222.
  bandeau.MettreEnPage();
  EXPECT_EQ(a->x(), 300 - 3 * 26);

  // Removing an unknown name is no error and leaves the list as it was.
  bandeau.SupprimerBoutonPerso(QStringLiteral("absent"));
  EXPECT_EQ(bandeau.NomsBoutonsPerso().size(), 4);
  for (const char* nom : {"c", "D", "a"}) bandeau.SupprimerBoutonPerso(QLatin1String(nom));
  EXPECT_EQ(bandeau.NomsBoutonsPerso(), QStringList{"B"});
  EXPECT_TRUE(bandeau.ABoutonsPerso());
  bandeau.SupprimerBoutonPerso(QStringLiteral("b"));
  EXPECT_FALSE(bandeau.ABoutonsPerso());
  // The close button is the one left. No event loop runs in between, so the removed buttons must
  // be deleted at once; a deferred deletion would still be counted here.
  EXPECT_EQ(bandeau.findChildren<TBRFlatBoutonImage*>().size(), 1);
}

TEST(PanelTitre, TheCaptionWrapsAndGrowsTheBandOnce) {
  TBRPanelTitre bandeau;
  bandeau.resize(200, 22);
  QList<std::pair<int, int>> changements;
  // Receives the old height, then the new one. Counting the calls matters because the resize made
  // by the layout could itself lead to another layout and a second notice.
  bandeau.SurHauteurChange = [&](QObject* s, int a, int n) {
    EXPECT_EQ(s, &bandeau);
    changements << std::pair{a, n};
  };
  bandeau.SetCaption(QStringLiteral("Un titre assez long pour tenir sur plusieurs lignes du bandeau"));
  // Measured rather than fixed, since the height of a line depends on the fonts of the machine
  // that runs the test.
  const int ligne = QFontMetrics(bandeau.Libelle()->font()).height();
  ASSERT_EQ(changements.size(), 1);
  EXPECT_EQ(changements[0].first, 22);
  EXPECT_GE(changements[0].second, 2 * ligne + 8);
  EXPECT_EQ(bandeau.height(), changements[0].second);
  EXPECT_TRUE(bandeau.Libelle()->isVisibleTo(&bandeau));
  // The height must also come back down with a short caption, to one line plus 8 or to the floor
  // of 22.
  bandeau.SetCaption(QStringLiteral("Court"));
  EXPECT_EQ(bandeau.height(), std::max(22, ligne + 8));
}

// Runs the band on a manual clock, so the delays are exact and no test waits. Time moves through
// Avancer alone, and the tests feed mouse positions straight to SuivreSouris instead of sending
// events.
class SuiviSouris : public testing::Test {
 protected:
  void SetUp() override {
    DefinirHorloge(&FHorloge);
    FBandeau.resize(300, 22);
    FBandeau.SetBoutonFermer(true);
    FBandeau.SetBoutonAide(true);
    FBandeau.SetHintBoutonAide(QStringLiteral("Afficher la fiche d'aide de cette fenêtre"));
    FBandeau.show();
  }
  // The clock is installed globally but belongs to the fixture. It has to be taken out here,
  // before the members are destroyed, or a dangling pointer would remain for the next test.
  void TearDown() override { DefinirHorloge(nullptr); }
  void Avancer(int ms) {
    FHorloge.Avancer(ms);
    // Moving the clock fires nothing by itself; the band acts on elapsed delays when its timers
    // are processed.
    FBandeau.TraiterMinuteries();
  }
  QPoint Centre(TBoutonTitre bouton) { return FBandeau.BoutonStandard(bouton)->geometry().center(); }

  THorlogeManuelle FHorloge;
  TBRPanelTitre FBandeau;
};

TEST_F(SuiviSouris, AMoveWithinOneButtonDoesNotRestartTheHintDelay) {
  EXPECT_TRUE(FBandeau.SuivreSouris(Centre(btAide)));
  Avancer(300);
  // False means that the hovered button has not changed, so no repaint is needed. The delay still
  // counts from the first move: 300 + 199 = 499 ms shows nothing, and one more reaches 500. A
  // restart would put the balloon off until 800.
  EXPECT_FALSE(FBandeau.SuivreSouris(Centre(btAide) + QPoint(2, 1)));
  Avancer(199);
  EXPECT_FALSE(FBandeau.Bulle());
  Avancer(1);
  ASSERT_TRUE(FBandeau.Bulle());
  EXPECT_TRUE(FBandeau.Bulle()->isVisible());
  EXPECT_LE(FBandeau.Bulle()->width(), TBRCustomPanelTitre::LargeurMaxBulle);
  EXPECT_TRUE(qobject_cast<TBRHintBulle*>(FBandeau.Bulle()));
  EXPECT_EQ(FBandeau.Bulle()->Hint(), FBandeau.HintBoutonAide());
  // Gone after the hide pause (2500 ms at most).
  Avancer(2499);
  EXPECT_TRUE(FBandeau.Bulle());
  // Completes 2500 ms since the balloon opened; at 2499 it was still there.
  Avancer(1);
  EXPECT_FALSE(FBandeau.Bulle());
}

TEST_F(SuiviSouris, LeavingAButtonStopsTheDelayAndAsksForARepaint) {
  FBandeau.SuivreSouris(Centre(btAide));
  Avancer(400);
  // Another button restarts the delay; the band is repainted for both.
  EXPECT_TRUE(FBandeau.SuivreSouris(Centre(btFermer)));
  // 800 ms have now passed since the pointer entered the help button. Had leaving it not stopped
  // its delay, its balloon would have opened at 500.
  Avancer(400);
  EXPECT_FALSE(FBandeau.Bulle());  // the close button has no hint
  // A point outside the buttons. The result is true because a button is being left and must be
  // redrawn; the next move goes from no button to no button and returns false.
  EXPECT_TRUE(FBandeau.SuivreSouris(QPoint(2, 2)));
  EXPECT_FALSE(FBandeau.ControleSurvole());
  EXPECT_FALSE(FBandeau.Minuteries().AttenteEnCours());
  EXPECT_FALSE(FBandeau.SuivreSouris(QPoint(3, 3)));
}

TEST(PanelTitre, TheGradientGoesFromRedAtTheLeftToGreenAtTheRight) {
  TBRPanelTitre bandeau;
  // The rounding is switched off so that the first and last pixels of the row belong to the
  // gradient and not to a corner.
  bandeau.SetParentRayonCourbure(false);
  bandeau.SetRayonCourbure(0);
  bandeau.resize(100, 22);
  const QImage image = bandeau.grab().toImage();
  // TColor holds blue, green, red from high to low, so 0x0000FF is red. Row 11 is halfway down the
  // band of 22.
  EXPECT_EQ(CouleurPixel(image.pixel(0, 11)), TColor(0x0000FF));
  EXPECT_EQ(CouleurPixel(image.pixel(99, 11)), TColor(0x008000));
  bandeau.SetDegrade(false);
  // The middle is where a gradient would show a mix of both ends, so a plain colour there proves
  // that it is off.
  EXPECT_EQ(CouleurPixel(bandeau.grab().toImage().pixel(50, 11)), JeuCouleursSouris().CouleurFoncee);
}

// The state is false while there is no button, and a new button starts enabled. Once disabled, the
// button is also skipped by ControleA, so hovering does not find it.
TEST(PanelTitre, TheConfigurationButtonsEnabledState) {
  TBRPanelTitre bandeau;
  EXPECT_FALSE(bandeau.BoutonConfigurationEnabled());
  bandeau.SetBoutonConfiguration(true);
  EXPECT_TRUE(bandeau.BoutonConfigurationEnabled());
  bandeau.SetBoutonConfigurationEnabled(false);
  EXPECT_FALSE(bandeau.BoutonConfigurationEnabled());
  EXPECT_FALSE(bandeau.ControleA(bandeau.BoutonStandard(btConfiguration)->geometry().center()));
}

TEST(PanelTitre, DisablingRelaysToTheButtons) {
  TBRPanelTitre bandeau;
  bandeau.SetBoutonFermer(true);
  bandeau.SetActivation(false);
  // isEnabled would also be false if just the band were disabled. This attribute marks a widget
  // disabled in its own right, which shows that the state was passed on to the button.
  EXPECT_TRUE(bandeau.BoutonStandard(btFermer)->testAttribute(Qt::WA_ForceDisabled));
  bandeau.SetActivation(true);
  EXPECT_FALSE(bandeau.BoutonStandard(btFermer)->testAttribute(Qt::WA_ForceDisabled));
}

TEST(PanelTitre, HelpGoesToTheServiceWhenThereIsOneElseToTheEvent) {
  TBRPanelTitre bandeau;
  bandeau.SetBoutonAide(true);
  int evenements = 0;
  bandeau.SetOnClick(btAide, [&](QObject*) { ++evenements; });
  bandeau.SetIdentifiantAide(QStringLiteral("Utilisateurs"));
  // Without a service the identifier yields no hint, and the click falls back to the event.
  EXPECT_EQ(bandeau.HintBoutonAide(), QString());
  bandeau.BoutonStandard(btAide)->Click();
  EXPECT_EQ(evenements, 1);

  test_controles::TServiceAideEssai aide;
  TMonsieurFicheEssai* service = aide.Service;
  // The same identifier is set again now that a service exists, and the hint then carries the
  // service's title, both in the band and in the property of the button.
  bandeau.SetIdentifiantAide(QStringLiteral("Utilisateurs"));
  EXPECT_EQ(bandeau.HintBoutonAide(), QStringLiteral("Fiche Utilisateurs"));
  EXPECT_EQ(bandeau.BoutonStandard(btAide)->property(ProprieteHintTitre).toString(),
            QStringLiteral("Fiche Utilisateurs"));
  bandeau.BoutonStandard(btAide)->Click();
  EXPECT_EQ(service->Affichees, QStringList{"Utilisateurs"});
  // Still 1: the service takes the place of the event and does not come in addition to it.
  EXPECT_EQ(evenements, 1);
}

TEST(PanelTitre, SkinnedBandsTakeTheirColoursAndFontsFromTheSkin) {
  // Declared before the bands, so destroyed after them; what it owns is still there while they are
  // being taken down.
  QObject parent;
  TBRbsSkinData* skin = test_controles::SkinEssai(&parent);
  const TJeuxCouleurs& jeu = skin->SkinJeuxCouleurs();

  TBRSkinPanelTitre principal;
  principal.SetBRSkinData(skin);
  EXPECT_EQ(principal.Color(), jeu.CouleurFoncee);
  EXPECT_EQ(principal.CouleurDebutDegrade(), jeu.CouleurFoncee);
  EXPECT_EQ(principal.CouleurFinDegrade(), jeu.CouleurMoyen1);
  EXPECT_EQ(principal.font().pointSize(), 9);
  EXPECT_TRUE(principal.font().bold());
  EXPECT_EQ(principal.CouleurPolice(), TColor(0x030303));
  // Changing the type must apply the skin again without another SetBRSkinData. Both ends of the
  // gradient then have the same colour, which makes the secondary band look plain.
  principal.SetTypeTitre(TT_Secondaire);
  EXPECT_EQ(principal.Color(), jeu.CouleurMoyen1);
  EXPECT_EQ(principal.CouleurDebutDegrade(), jeu.CouleurMoyen1);
  EXPECT_EQ(principal.CouleurFinDegrade(), jeu.CouleurMoyen1);
  EXPECT_EQ(principal.font().pointSize(), 11);
  EXPECT_FALSE(principal.font().bold());

  TBRSkinPanelTitreDlg fenetre;
  // The dialog's band starts with the gradient off but still receives its two colours, ready for
  // when it is switched on.
  EXPECT_FALSE(fenetre.Degrade());
  fenetre.SetBRSkinData(skin);
  EXPECT_EQ(fenetre.Color(), jeu.CouleurFoncee);
  EXPECT_EQ(fenetre.font().pointSize(), 9);
  EXPECT_EQ(fenetre.CouleurDebutDegrade(), jeu.CouleurFoncee);
  // Losing activation applies the skin again too, with another background, font size and text
  // colour.
  fenetre.SetActive(false);
  EXPECT_EQ(fenetre.Color(), jeu.CouleurMoyen1);
  EXPECT_EQ(fenetre.font().pointSize(), 12);
  EXPECT_EQ(fenetre.CouleurPolice(), jeu.CouleurLight);
  EXPECT_EQ(fenetre.CouleurDebutDegrade(), jeu.CouleurMoyen1);
  EXPECT_EQ(fenetre.CouleurFinDegrade(), jeu.CouleurMoyen1);
}

TEST(PanelTitre, SkinnedBandsTakeTheSkinsGlyphOfEachName) {
  QObject parent;
  TBRbsSkinData* skin = test_controles::SkinEssai(&parent);
  // A strip of six 18 by 18 pictures side by side. ImageEtat returns one of them, hence 18 * 18 =
  // 324 green pixels below and not six times that.
  const QImage croix = test_controles::ImageUnie(6 * 18, 18, 0x00FF00);
  skin->AjouterImage(TGraphique(TClasseGraphique::Bitmap, croix), QStringLiteral("CroixPourFermetureFenetre"), false);
  TBRSkinPanelTitreDlg bandeau;
  // The buttons are created before the skin arrives, so they have no picture yet, and
  // SetBRSkinData has to refresh the ones that already exist.
  bandeau.SetBoutonFermer(true);
  bandeau.SetBoutonAide(true);
  EXPECT_FALSE(bandeau.BoutonStandard(btFermer)->AUneImage());
  bandeau.SetBRSkinData(skin);
  ASSERT_TRUE(bandeau.BoutonStandard(btFermer)->AUneImage());
  EXPECT_EQ(CompterPixels(bandeau.BoutonStandard(btFermer)->ImageEtat(), 0x00FF00), 18 * 18);
  // A name the skin lacks leaves the button as it was.
  EXPECT_FALSE(bandeau.BoutonStandard(btAide)->AUneImage());
}

}  // namespace
