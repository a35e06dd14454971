// The indeterminate gauge, the wait windows with their progression, and the
// task run behind a wait window.

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <limits>
#include <stdexcept>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/enveloppes/GaugeSkin.h"
#include "controls/gestionskin/GestionSkin.h"
#include "controls/patience/DispositionPatience.h"
#include "controls/patience/EtapesJauge.h"
#include "controls/patience/EtatProgression.h"
#include "controls/patience/GaugeInfinie.h"
#include "controls/patience/MerePatience.h"
#include "controls/patience/Patienter.h"
#include "controls/tests/OutilsControles.h"
#include "foundation/dates/Horloge.h"
#include "foundation/noyau/DictionnaireExtensions.h"

using namespace test_controles;

namespace {

// TColor keeps blue in its high byte and red in its low one, so 0x0000FF is red here. Green sits
// in the middle byte and reads the same in both orders.
constexpr TColor RougePatience = 0x0000FF;
constexpr TColor VertPatience = 0x00FF00;

// The QRgb is turned into a TColor first: its red and blue stand in the opposite order, so a
// direct comparison with the constants would fail.
TColor PixelPatience(const QImage& image, int x, int y) { return CouleurPixel(image.pixel(x, y)); }

// Frees what deleteLater left.
void LibererDiffere() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A manual clock installed for the test's life.
class THorlogePatience {
 public:
  // Horloge is already built when this body runs, so its address can be handed over. The
  // destructor takes it back before the member dies, which leaves no dangling clock for the next
  // test.
  THorlogePatience() { DefinirHorloge(&Horloge); }
  ~THorlogePatience() { DefinirHorloge(nullptr); }
  THorlogeManuelle Horloge;
};

}  // namespace

// --- the gauge's steps -------------------------------------------------------

TEST(EtapesJauge, TheGroupStartsLeftAndComesBackOnceItReachesTheEnd) {
  // The start is minus the group's length, with 2 pixels between squares: 3 × 13 + 2 × 2 = 43
  // gives −43, and a single square of 13 gives −13. The end is the width less 2, so 100 gives 98.
  struct Cas {
    int largeur, carre, nombre, depart, fin;
  };
  for (const Cas& c : {Cas{100, 13, 3, -43, 98}, Cas{400, 12, 3, -40, 398}, Cas{60, 13, 1, -13, 58}}) {
    SCOPED_TRACE(c.largeur);
    TEtapesJauge etapes;
    etapes.Configurer(c.largeur, c.carre, c.carre, c.nombre);
    etapes.Recommencer();
    EXPECT_EQ(etapes.Position(), c.depart);
    // For the first row this makes 140 steps of one pixel, from −43 to 97, the last place before
    // the group jumps back.
    for (int pas = c.depart; pas < c.fin - 1; ++pas) etapes.Avancer();
    EXPECT_EQ(etapes.Position(), c.fin - 1);
    etapes.Avancer();  // its left edge reaches width − 2
    EXPECT_EQ(etapes.Position(), c.depart);
  }
}

TEST(EtapesJauge, ThreeRedRoundedSquaresOnTheBackgroundOfTheDrawingArea) {
  TEtapesJauge etapes;
  etapes.Configurer(100, 13, 13, 3);
  etapes.SetPosition(0);
  const QVector<QRect> carres = etapes.Carres();
  ASSERT_EQ(carres.size(), 3);
  EXPECT_EQ(carres[0], QRect(0, 0, 13, 13));
  EXPECT_EQ(carres[2], QRect(30, 0, 13, 13));
  QImage image;
  // With a null strip the squares are drawn in the given colour. At position 0 they start at 0, 15
  // and 30: a side of 13 plus the gap of 2.
  etapes.Dessiner(image, 0xFFFFFF, RougePatience, nullptr, 0xFF00FF);
  // The drawing area leaves out a frame of 2 pixels per side, hence 100 − 4 = 96.
  EXPECT_EQ(image.size(), QSize(96, 13));
  EXPECT_EQ(PixelPatience(image, 6, 6), RougePatience);
  EXPECT_EQ(PixelPatience(image, 36, 6), RougePatience);
  EXPECT_EQ(PixelPatience(image, 0, 0), 0xFFFFFFu);  // a rounded corner
  EXPECT_EQ(PixelPatience(image, 14, 6), 0xFFFFFFu);  // between two squares
  EXPECT_EQ(PixelPatience(image, 60, 6), 0xFFFFFFu);
}

TEST(EtapesJauge, TheStripRepeatsThePictureAndLeavesItsMagentaOut) {
  QImage element = ImageUnie(12, 12, RougePatience);
  element.setPixel(0, 0, PixelCouleur(0xFF00FF));
  const QImage bande = TEtapesJauge::Bande(element, 3, 0xFF00FF);
  // The gap goes between the pictures and not after the last one: 3 × 14 − 2 = 40, the length
  // LargeurBande gives without building the image.
  EXPECT_EQ(bande.width(), 3 * (12 + 2) - 2);
  EXPECT_EQ(TEtapesJauge::LargeurBande(12, 3), 40);
  TEtapesJauge etapes;
  etapes.Configurer(100, 12, 12, 3);
  etapes.SetPosition(0);
  QImage image;
  // Green is passed together with a red strip: red pixels in the result show that the strip wins
  // over the colour.
  etapes.Dessiner(image, 0xFFFFFF, VertPatience, &bande, 0xFF00FF);
  EXPECT_EQ(PixelPatience(image, 0, 0), 0xFFFFFFu);  // magenta leaves the background
  EXPECT_EQ(PixelPatience(image, 1, 0), RougePatience);
  EXPECT_EQ(PixelPatience(image, 12, 5), 0xFFFFFFu);  // 2 pixels between the pictures
  EXPECT_EQ(PixelPatience(image, 14, 5), RougePatience);
}

// --- the gauge ----------------------------------------------------------------

TEST(GaugeInfinie, EmptyPictureDrawsTheSquaresInsideTheGreyFrame) {
  TBRGaugeInfinie jauge;
  // The constructor has loaded the resource picture, so a null image is what switches the gauge to
  // drawn squares.
  jauge.SetImage(QImage());
  // The height rules the squares: 17 less the frame's 2 × 2 leaves a side of 13, so the group is
  // 43 long and starts at −43.
  jauge.resize(100, 17);
  EXPECT_EQ(jauge.Couleur(), RougePatience);
  EXPECT_EQ(jauge.CouleurFond(), 0xFFFFFFu);
  jauge.Demarrer();
  EXPECT_EQ(jauge.Etapes().LargeurCarre(), 13);
  EXPECT_EQ(jauge.Etapes().HauteurCarre(), 13);
  EXPECT_EQ(jauge.Etapes().Position(), -43);
  // Steps are called directly instead of waiting for time to pass, so the position is exact: 48
  // steps from −43 end at 5.
  for (int i = 0; i < 43 + 5; ++i) jauge.Pas();
  EXPECT_EQ(jauge.Etapes().Position(), 5);
  const QImage image = jauge.grab().toImage();
  EXPECT_EQ(PixelPatience(image, 50, 0), CouleurCadreJaugeInfinie);
  EXPECT_EQ(PixelPatience(image, 1, 1), CouleurCadreJaugeInfinie);  // a corner dot
  EXPECT_EQ(PixelPatience(image, 98, 15), CouleurCadreJaugeInfinie);
  // Widget coordinates add the frame to the position: 2 + 5 + 6 = 13 across and 2 + 6 = 8 down lie
  // in the middle of the first square. The group ends at 2 + 5 + 43 = 50, so x = 80 stays white.
  EXPECT_EQ(PixelPatience(image, 2 + 5 + 6, 2 + 6), RougePatience);
  EXPECT_EQ(PixelPatience(image, 80, 8), 0xFFFFFFu);
  jauge.Arreter();
}

TEST(GaugeInfinie, WithoutStartAutoNothingMovesUntilStartedAndAPauseStandsStill) {
  QWidget fenetre;
  fenetre.resize(200, 50);
  auto* jauge = new TBRGaugeInfinie(&fenetre);
  jauge->SetImage(QImage());
  jauge->SetStartAuto(false);
  fenetre.show();
  EXPECT_FALSE(jauge->EnMarche());
  // On a gauge already on screen the property acts at once; no further show is needed.
  jauge->SetStartAuto(true);
  EXPECT_TRUE(jauge->EnMarche());
  jauge->Pas();
  EXPECT_FALSE(jauge->ImageEtape().isNull());
  jauge->Arreter();
  EXPECT_FALSE(jauge->EnMarche());
  // Arreter keeps the position and drops the step image. Demarrer picks the same 2 up again below,
  // and one step then gives 3.
  EXPECT_EQ(jauge->Etapes().Position(), 2);
  EXPECT_TRUE(jauge->ImageEtape().isNull());  // the still gauge
  const QImage image = jauge->grab().toImage();
  // x = 10 would lie in the first square of a group standing at 2, so white here shows that the
  // paused gauge does not paint the group where it stopped.
  EXPECT_EQ(PixelPatience(image, 10, 8), 0xFFFFFFu);
  // Resumed, it goes on from where it stands; freed while paused, it just goes.
  jauge->Demarrer();
  jauge->Pas();
  EXPECT_EQ(jauge->Etapes().Position(), 3);
  jauge->Arreter();
  QPointer<TBRGaugeInfinie> garde(jauge);
  delete jauge;
  EXPECT_TRUE(garde.isNull());
}

TEST(GaugeInfinie, APictureSetsTheHeightAndIsRecolouredOnlyWhenItsColourDiffers) {
  TBRGaugeInfinie jauge;
  QImage element = ImageUnie(12, 12, RougePatience);
  element.setPixel(0, 0, PixelCouleur(0xFF00FF));
  jauge.SetImage(element);
  // The picture's 12 pixels plus 2 of frame above and below.
  EXPECT_EQ(jauge.height(), 16);
  EXPECT_EQ(jauge.BandeImages().width(), 40);
  jauge.SetChangeCouleurPicture(true);  // already red: nothing changes
  EXPECT_EQ(jauge.Image(), element);
  // With the option on, a new colour recolours the picture at once. The magenta pixel has to
  // survive that, or it would stop being left out of the strip.
  jauge.SetCouleur(VertPatience);
  EXPECT_EQ(PixelPatience(jauge.Image(), 5, 5), VertPatience);
  EXPECT_EQ(PixelPatience(jauge.Image(), 0, 0), 0xFF00FFu);
  // Kept for comparison after the option goes off and on again: a picture whose main colour
  // already matches must not be shifted a second time.
  const QImage verte = jauge.Image();
  jauge.SetChangeCouleurPicture(false);
  jauge.SetChangeCouleurPicture(true);  // dominant already green
  EXPECT_EQ(jauge.Image(), verte);
}

TEST(GaugeInfinie, TheResourcePictureIsReadAtConstruction) {
  TBRGaugeInfinie jauge;
  ASSERT_FALSE(jauge.Image().isNull());
  EXPECT_EQ(jauge.height(), jauge.Image().height() + 4);
  EXPECT_EQ(jauge.Image().height(), 12);
}

// --- the progression -------------------------------------------------------------

TEST(EtatProgression, SaturatesAndClampsAndThrottlesOnTheInjectedClock) {
  THorlogePatience horloge;
  TEtatProgression etat;
  EXPECT_TRUE(etat.SetValeurMax(std::numeric_limits<uint32_t>::max()));
  // Two below the maximum, so that adding 10 in 32 bits would wrap round to 7 if the sum were not
  // saturated.
  etat.SetValeur(std::numeric_limits<uint32_t>::max() - 2);
  etat.Avancer(10);
  EXPECT_EQ(etat.Valeur(), std::numeric_limits<uint32_t>::max());  // no wrap to a small value
  // Decompte makes Avancer subtract; taking the whole maximum away lands on 0, the lower bound.
  etat.SetOptions(OptionsProgression::Decompte);
  etat.Avancer(std::numeric_limits<uint32_t>::max());
  EXPECT_EQ(etat.Valeur(), 0u);
  etat.SetOptions(OptionsProgression::Rafraichissement);
  horloge.Horloge.Avancer(1000);
  // Rafraichi notes the time from which the 500 ms are counted: 499 ms later a change asks for no
  // refresh, 500 ms later it does. The call at 499 does not restart the wait.
  etat.Rafraichi();
  horloge.Horloge.Avancer(499);
  EXPECT_FALSE(etat.SetValeur(1));
  horloge.Horloge.Avancer(1);
  EXPECT_TRUE(etat.SetValeur(2));
}

TEST(DispositionPatience, SizesAndPlacesThePieces) {
  struct Cas {
    const char* nom;
    TMesuresPatience m;
    QSize client;
  };
  TMesuresPatience base;
  base.Texte = QSize(316, 15);
  base.Patienter = QSize(110, 15);
  // The button has a size here but takes no room until BoutonVisible is set: the tall case keeps L
  // at the label's 15, not the button's 25.
  base.Bouton = QSize(90, 25);
  TMesuresPatience bouton = base;
  bouton.BoutonVisible = true;
  TMesuresPatience haute = base;
  haute.Texte = QSize(316, 150);
  haute.InfoVisible = true;
  haute.Info = QSize(316, 15);
  TMesuresPatience large = base;
  large.Patienter = QSize(330, 15);
  large.BoutonVisible = true;
  // The first two cases end on the minimum of 400 × 80. With H = 15 + 16 + 4 = 35 and L = 15 the
  // height would be 35 + 15 + 4 = 54 and the width 316 + 54 + 4 = 374. The button raises L to 25,
  // giving 64 and 384, still below.
  for (const Cas& c : {Cas{"minimal", base, QSize(400, 80)}, Cas{"button", bouton, QSize(400, 80)},
                       // H = 150 + 19 + 20, L = 15: height 208, width 316 + 208 + 4
                       Cas{"tall", haute, QSize(528, 208)},
                       // H = 35, L = 25: 330 + 94 + 64 + 4
                       Cas{"wide", large, QSize(492, 80)}}) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(TDispositionPatience::TailleClient(c.m), c.client);
  }
  // The logo is a square as high as the client area, so the column starts at 208 + 4 = 212.
  // Downwards, the info follows the text at 150 + 4 = 154, the bar stands at 154 + 15 + 4 = 173
  // and the last label at 173 + 16 + 4 = 193, ending exactly at 208.
  const TDispositionPatience d = TDispositionPatience::Disposer(haute, QSize(528, 208));
  EXPECT_EQ(d.Logo, QRect(0, 0, 208, 208));
  EXPECT_EQ(d.Texte.topLeft(), QPoint(212, 0));
  EXPECT_EQ(d.Info.topLeft(), QPoint(212, 154));
  // The gauge's top is a constant; unlike the bar, it does not move with the text.
  EXPECT_EQ(d.Jauge.top(), HautMasquePatience);
  EXPECT_EQ(d.Barre, QRect(212, 173, 528 - 212, 16));
  EXPECT_EQ(d.Patienter.topLeft(), QPoint(212, 193));
}

// --- the wait windows -----------------------------------------------------------

namespace {

// One skinned wait window with its IProgression.
struct TFichePatienceEssai {
  explicit TFichePatienceEssai(uint8_t options, const QString& texte = QStringLiteral("Copie des fichiers"))
      : Fenetre(TBRSkinPatience::CreateAvecTexte(nullptr, texte, options, nullptr)), Progression(Fenetre->Progression()) {}
  ~TFichePatienceEssai() {
    // The reference must go before the deferred deletes run, because the last release schedules
    // the window's deletion. Left to the member's own destructor, it would come after
    // LibererDiffere.
    Progression = nullptr;
    LibererDiffere();
  }
  // Declared before Progression, which is initialised from it. This pointer is weak and turns null
  // when the window is freed; the reference in Progression is what keeps the window alive.
  QPointer<TBRSkinPatience> Fenetre;
  IPtr<IProgression> Progression;
};

}  // namespace

TEST(FichePatience, OptionBitsAsOneTable) {
  THorlogePatience horloge;
  horloge.Horloge.Avancer(10000);
  // `agir` acts on the freshly created window and may be null. The three flags are the
  // visibilities expected, and `texteBarre` is compared just for options that contain
  // TexteProgression.
  struct Cas {
    const char* nom;
    uint8_t options;
    std::function<void(IProgression&, THorlogeManuelle&)> agir;
    bool jauge, barre, bouton;
    int valeurBarre;
    QString texteBarre;
    bool pourcentage;
  };
  const QList<Cas> cas = {
      {"2: the gauge", 2, nullptr, true, false, false, 0, "0", false},
      {"0: a bar 0..100", 0, [](IProgression& p, THorlogeManuelle&) { p.SetValeur(40); }, false, true, false, 40, "40",
       false},
      {"1: the button", 1, nullptr, false, true, true, 0, "0", false},
      {"4: counting down", 4,
       [](IProgression& p, THorlogeManuelle&) {
         p.SetValeurMax(50);
         // Counting down by 70 with a maximum of 50 would go below zero; the value stops at 0.
         p.Avancer(70);
       },
       false, true, false, 0, "0", false},
      {"16: one refresh in 500 ms", 16,
       [](IProgression& p, THorlogeManuelle& h) {
         // After 600 ms the change to 10 is shown. The change to 20 comes 100 ms later, inside the
         // 500 ms, so the bar still stands at 10.
         h.Avancer(600);
         p.SetValeur(10);
         h.Avancer(100);
         p.SetValeur(20);
       },
       false, true, false, 10, "10", false},
      {"64 + 128: what remains", 64 + 128, [](IProgression& p, THorlogeManuelle&) { p.SetValeur(30); }, false, true,
       false, 30, "70", false},
      {"32: the percentage", 32, nullptr, false, true, false, 0, "0", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TFichePatienceEssai f(c.options);
    if (c.agir) c.agir(*f.Progression, horloge.Horloge);
    // The window has not been shown yet, so isVisible would be false for its children; isVisibleTo
    // asks whether the child would show along with the window.
    EXPECT_EQ(f.Fenetre->Jauge()->isVisibleTo(f.Fenetre), c.jauge);
    EXPECT_EQ(f.Fenetre->Jauge()->StartAuto(), c.jauge);
    EXPECT_EQ(f.Fenetre->Barre()->isVisibleTo(f.Fenetre), c.barre);
    EXPECT_EQ(f.Fenetre->Bouton()->isVisibleTo(f.Fenetre), c.bouton);
    EXPECT_EQ(f.Fenetre->Barre()->Value(), c.valeurBarre);
    EXPECT_EQ(f.Fenetre->Barre()->ShowPercent(), c.pourcentage);
    // 100 is the maximum by default; the countdown row sets 50 and so checks that the change
    // reaches the bar.
    EXPECT_EQ(f.Fenetre->Barre()->MaxValue(), c.options == 4 ? 50 : 100);
    if (c.options & OptionsProgression::TexteProgression) {
      EXPECT_TRUE(f.Fenetre->Barre()->ShowProgressText());
      EXPECT_EQ(f.Fenetre->Barre()->ProgressText(), c.texteBarre);
    }
    if (c.jauge) {
      f.Progression->Afficher();
      EXPECT_TRUE(f.Fenetre->Jauge()->EnMarche());
      f.Progression->Masquer();
    }
  }
}

TEST(FichePatience, TheButtonInterruptsAndEscapeOnlyCloses) {
  TFichePatienceEssai f(OptionsProgression::Interruptible);
  f.Progression->Afficher();
  EXPECT_EQ(f.Fenetre->Bouton()->Caption(), QStringLiteral("&Interrompre"));
  EXPECT_EQ(f.Fenetre->Bouton()->height(), 25);
  // Escape hides the window but leaves the interruption flag alone, so a task that polls
  // EstInterrompu goes on. The same window can then be shown again.
  QTest::keyClick(f.Fenetre, Qt::Key_Escape);
  EXPECT_FALSE(f.Fenetre->isVisible());
  EXPECT_FALSE(f.Progression->EstInterrompu());
  f.Progression->Afficher();
  f.Fenetre->Bouton()->Click();
  EXPECT_TRUE(f.Progression->EstInterrompu());
}

TEST(FichePatience, ALongTextWrapsAndTheWindowGrows) {
  TFichePatienceEssai f(0, QStringLiteral("Court"));
  EXPECT_EQ(f.Fenetre->ClientSize(), QSize(400, 80));
  // The border of 8 on both sides adds 16 to the client size in each direction.
  EXPECT_EQ(f.Fenetre->size(), QSize(416, 96));
  EXPECT_EQ(f.Fenetre->minimumSize(), QSize(416, 96));
  QString longue;
  for (int i = 0; i < 30; ++i) longue += QStringLiteral("mot%1 ").arg(i);
  f.Progression->SetTexte(longue);
  EXPECT_EQ(f.Fenetre->LibelleTexte()->width(), LargeurLibellesPatience);
  const int hauteurTexte = f.Fenetre->LibelleTexte()->height();
  EXPECT_GT(hauteurTexte, 3 * f.Fenetre->LibelleTexte()->fontMetrics().height());
  // The text's height depends on the machine's fonts, so the expected size is worked out from the
  // measures. The height is h + l + 4; the width is the text's 316, a logo as wide as that height,
  // and a gap of 4.
  const TMesuresPatience m = f.Fenetre->Mesures();
  const int h = m.Texte.height() + m.HauteurBarre + 4;
  const int l = m.Patienter.height();
  EXPECT_EQ(f.Fenetre->ClientSize(), QSize(std::max(316 + h + l + 8, 400), std::max(h + l + 4, 80)));
  EXPECT_EQ(f.Fenetre->size(), f.Fenetre->ClientSize() + QSize(16, 16));
  const TDispositionPatience d = f.Fenetre->Disposition();
  // Disposition counts from the corner of the client area while child widgets are placed from the
  // window's, so this origin is added before comparing.
  const QPoint o = f.Fenetre->OrigineClient();
  EXPECT_EQ(f.Fenetre->Logo()->geometry(), d.Logo.translated(o));
  EXPECT_EQ(d.Logo.width(), f.Fenetre->ClientSize().height());
  EXPECT_EQ(f.Fenetre->Barre()->geometry(), QRect(o + QPoint(d.Logo.width() + 4, hauteurTexte + 4),
                                                  QSize(f.Fenetre->ClientSize().width() - d.Logo.width() - 4, 16)));
  EXPECT_EQ(f.Fenetre->Jauge()->y(), o.y() + HautMasquePatience);
  EXPECT_EQ(f.Fenetre->LibellePatienter()->text(), QStringLiteral("Veuillez patienter."));
  // QRect::bottom is top + height − 1, hence the extra 1 before the gap of 4.
  EXPECT_EQ(f.Fenetre->LibellePatienter()->y(), f.Fenetre->Barre()->geometry().bottom() + 1 + 4);
}

TEST(FichePatience, SkinnedLooksAndTheSkinDataColours) {
  TFichePatienceEssai f(0);
  TBRSkinPatience& w = *f.Fenetre;
  EXPECT_EQ(w.GetRayonCourbure(), 8);
  EXPECT_TRUE(w.GetBordure());
  EXPECT_EQ(w.GetLargeurBordure(), 2u);
  EXPECT_EQ(w.GetCouleurBordure()->CouleurActive(), 0x737373u);
  EXPECT_EQ(w.Color(), 0xCCCCCCu);
  EXPECT_EQ(w.BorderWidth(), 8);
  EXPECT_EQ(w.Barre()->height(), 16);
  EXPECT_EQ(w.Barre()->BRCouleur(), 0x33FF33u);
  EXPECT_EQ(w.Jauge()->height(), 16);
  EXPECT_EQ(w.Jauge()->Couleur(), RougePatience);
  EXPECT_FALSE(w.Jauge()->StartAuto());
  EXPECT_TRUE(w.Jauge()->ChangeCouleurPicture());
  TBRbsSkinData skin;
  // Two shades of the Souris set are replaced by distinct values to show where they go:
  // CouleurLight to the background, CouleurFoncee to the active border.
  TJeuxCouleurs jeu = JeuCouleursSouris();
  jeu.CouleurLight = 0x102030;
  jeu.CouleurFoncee = 0x405060;
  skin.SetSkinJeuxCouleurs(jeu);
  w.SetBRSkinData(&skin);
  EXPECT_EQ(w.Color(), 0x102030u);
  EXPECT_EQ(w.GetCouleurBordure()->CouleurActive(), 0x405060u);
  // This window gets its skin at creation. Its progression is not taken here, so no release will
  // free it and it is deleted by hand.
  TBRSkinPatience* avecSkin = TBRSkinPatience::CreateAvecTexte(nullptr, QStringLiteral("x"), 0, &skin);
  EXPECT_EQ(avecSkin->Color(), 0x102030u);
  delete avecSkin;
}

TEST(FichePatience, OtherWindowsAreDisabledWhileShownAndTheLastReleaseFreesIt) {
  QWidget autre;
  autre.show();
  // Not shown, so it must keep its enabled state while the wait window is up.
  QWidget cachee;
  QPointer<TBRSkinPatience> fenetre;
  {
    TFichePatienceEssai f(2);
    fenetre = f.Fenetre;
    // Progression hands out the same object with one more reference, so two releases are needed to
    // free the window.
    IPtr<IProgression> seconde = fenetre->Progression();
    EXPECT_EQ(seconde.get(), f.Progression.get());
    f.Progression->Afficher();
    EXPECT_FALSE(autre.isEnabled());
    EXPECT_TRUE(cachee.isEnabled());
    f.Progression->Masquer();
    EXPECT_TRUE(autre.isEnabled());
    // Shown again and left so: the last release must both free the window and enable `autre`,
    // without a call to Masquer.
    f.Progression->Afficher();
    f.Progression = nullptr;
    LibererDiffere();
    EXPECT_FALSE(fenetre.isNull());  // a reference is left
    seconde = nullptr;
    LibererDiffere();
    EXPECT_TRUE(fenetre.isNull());
  }
  EXPECT_TRUE(autre.isEnabled());  // freed while shown: enabled again
}

TEST(FichePatience, AWindowFreedByItsOwnerLeavesTheProgressionAnsweringNothing) {
  auto* proprietaire = new QObject;
  TBRSkinPatience* fenetre = TBRSkinPatience::CreateAvecTexte(proprietaire, QStringLiteral("x"), 0, nullptr);
  QPointer<TBRSkinPatience> garde(fenetre);
  IPtr<IProgression> progression = fenetre->Progression();
  // The window goes with its owner while a reference to the progression is still held. Calls on
  // that reference must then do nothing.
  delete proprietaire;
  EXPECT_TRUE(garde.isNull());
  progression->SetValeur(5);
  EXPECT_FALSE(progression->EstInterrompu());
  progression = nullptr;  // no second free
  LibererDiffere();
}

TEST(FichePatience, CreateGivesTheDefaultTextAndTheGauge) {
  TBRCustomPatienceSkinnable* fenetre = TBRCustomPatienceSkinnable::Create();
  EXPECT_EQ(fenetre->Caption(), QStringLiteral("Traitement en cours ..."));
  EXPECT_EQ(fenetre->GetOptions(), 2);
  EXPECT_TRUE(fenetre->Jauge()->isVisibleTo(fenetre));
  delete fenetre;
}

TEST(FichePatience, CreerFichePatienceSkinneeTakesWindowKindOnesSkin) {
  // QFile::copy does not overwrite, so a file already there makes this fail; the copy is removed
  // at the end of the test.
  ASSERT_TRUE(QFile::copy(QStringLiteral(KV_TEST_HELPERS_DIR "/KVSkin2012.skn"),
                          test_traduction::CheminProgramme(QString::fromLatin1(NomFichierSkinKV))));
  {
    IPtr<TGestionSkinKV> gestion = CreerGestionSkinKV(QString::fromLatin1(NomFichierSkinKV), nullptr);
    IPtr<IProgression> progression = CreerFichePatienceSkinnee(QStringLiteral("Lecture"), 8, true);
    TBRSkinPatience* fenetre = nullptr;
    // The function returns just the interface, so the window is looked up among the visible
    // top-level ones.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TBRSkinPatience*>(w); f && f->isVisible()) fenetre = f;
    ASSERT_TRUE(fenetre);
    EXPECT_EQ(fenetre->GetBRSkinData(), gestion->GetSkinData(1));
    EXPECT_EQ(fenetre->Color(), gestion->GetSkinData(1)->SkinJeuxCouleurs().CouleurLight);
    EXPECT_TRUE(fenetre->LibelleInfo()->isVisibleTo(fenetre));
    // The window points to skin data of the manager, so it is released and deleted first. The
    // extension then leaves the shared dictionary, where later tests would find it.
    progression = nullptr;
    LibererDiffere();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
  }
  QFile::remove(test_traduction::CheminProgramme(QString::fromLatin1(NomFichierSkinKV)));
}

// --- the task behind a wait window -----------------------------------------------

namespace {

TPatienter* PatienterVisible() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<TPatienter*>(w); p && p->isVisible()) return p;
  return nullptr;
}

class ExecuterPatience : public testing::Test {
 protected:
  // The hook outlives a test, and a first call fills it when it is empty, so it is emptied here to
  // give the next test the same start.
  void TearDown() override { ProcExecuterAvecPatience() = nullptr; }
};

}  // namespace

TEST_F(ExecuterPatience, AnEmptyHookTakesTheDefaultWhichShowsTPatienter) {
  QWidget autre;
  autre.show();
  // The checks sit inside the task, so a task that is not run would let them pass unseen; this
  // flag catches that.
  bool vu = false;
  ExecuterAvecPatience(QStringLiteral("Lecture"), [&] {
    TPatienter* p = PatienterVisible();
    ASSERT_TRUE(p);
    vu = true;
    EXPECT_EQ(p->size(), QSize(172, 203));
    EXPECT_EQ(p->Texte()->height(), 31);
    EXPECT_EQ(p->Texte()->palette().color(QPalette::Window), QColor(0, 0, 0x80));
    EXPECT_EQ(p->Texte()->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(p->Texte()->Caption(), QStringLiteral("Lecture"));
    EXPECT_EQ(p->Image1()->pixmap().size(), QSize(168, 168));
    EXPECT_FALSE(autre.isEnabled());
  });
  EXPECT_TRUE(vu);
  // The first call has put the default function into the hook.
  EXPECT_TRUE(ProcExecuterAvecPatience());
  EXPECT_FALSE(PatienterVisible());
  EXPECT_TRUE(autre.isEnabled());
}

TEST_F(ExecuterPatience, AHookGivenBeforeTheFirstCallStays) {
  QString recu;
  // The accessor returns a reference, so the hook can be assigned. It takes over the whole job and
  // must run `traitement` itself, or the task is lost.
  ProcExecuterAvecPatience() = [&](const QString& texte, const TTraitementPatience& traitement) {
    recu = texte;
    traitement();
  };
  int appels = 0;
  ExecuterAvecPatience(QStringLiteral("Import"), [&] { ++appels; });
  // The second call shows that the first did not replace the hook by the default.
  ExecuterAvecPatience(QStringLiteral("Import 2"), [&] { ++appels; });
  EXPECT_EQ(recu, QStringLiteral("Import 2"));
  EXPECT_EQ(appels, 2);
}

TEST_F(ExecuterPatience, AWideTextWidensTheWindowAndANarrowOneDoesNot) {
  for (const QString& texte : {QStringLiteral("Court"), QStringLiteral("Lecture de l'annuaire et des comptes du domaine")}) {
    SCOPED_TRACE(texte.toStdString());
    TPatienter p(nullptr, texte);
    const int largeur = p.LargeurTexte(texte);
    // Up to 164 pixels of text the width stays 172; beyond, it is the text plus 16, so 165 gives
    // 181.
    EXPECT_EQ(p.width(), largeur > 164 ? largeur + 16 : 172);
    EXPECT_EQ(p.Texte()->font().bold(), true);
  }
}

TEST_F(ExecuterPatience, ARaisingTaskStillHidesAndFreesTheWindow) {
  QPointer<TPatienter> vue;
  EXPECT_THROW(ExecuterAvecPatience(QStringLiteral("Lecture"),
                                    [&] {
                                      vue = PatienterVisible();
                                      throw std::runtime_error("panne");
                                    }),
               std::runtime_error);
  // Null without running the deferred deletes: the window is gone by the time the exception
  // reaches the caller.
  EXPECT_TRUE(vue.isNull());
  EXPECT_FALSE(PatienterVisible());
}

TEST(GraphicPanel, OnPaintIsCalledAfterThePanelPainted) {
  TGraphicPanel panneau;
  panneau.resize(60, 20);
  QPalette palette = panneau.palette();
  palette.setColor(QPalette::Window, Qt::blue);
  panneau.setPalette(palette);
  int appels = 0;
  // The handler draws nothing, so the blue pixel checked at the end is the panel's own painting.
  panneau.OnPaint = [&](QObject* sender) {
    EXPECT_EQ(sender, &panneau);
    ++appels;
  };
  const QImage image = panneau.grab().toImage();
  EXPECT_EQ(appels, 1);
  EXPECT_EQ(image.pixelColor(30, 10), QColor(Qt::blue));
}
