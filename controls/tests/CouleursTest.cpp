/*
 * Checks the colour conversions, the dominant colour of an image, the ready-made colour sets, the
 * pair of active and inactive colours, and the event that announces a new set. A TColor holds red
 * in its lowest byte while a QImage pixel holds blue there, so expected values often look
 * reversed: pixel 0xFF112233 comes back as 0x332211. The HSL table runs each colour through both
 * directions in one parameterised test. The other tests build what they need themselves and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

#include "controls/couleurs/CouleurActive.h"
#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/couleurs/UtilitairesCouleur.h"
#include "controls/tests/OutilsControles.h"

namespace {

using U = TUtilitairesCouleur;

struct TCasHSL {
  TColor Couleur;
  double H, S, L;
  TColor Retour;
};

class ConversionHSL : public testing::TestWithParam<TCasHSL> {};

TEST_P(ConversionHSL, DonneDesUnitesEntieresEtUnRetourArrondi) {
  const TCasHSL& cas = GetParam();
  double h, s, l;
  U::RGBtoHSL(cas.Couleur, h, s, l);
  // Exact comparison of doubles works here because the conversion rounds to whole degrees and
  // percentages.
  EXPECT_EQ(h, cas.H);
  EXPECT_EQ(s, cas.S);
  EXPECT_EQ(l, cas.L);
  EXPECT_EQ(U::HSLtoRGB(h, s, l), cas.Retour);
}

// The rounding can lose a step on the way back: 0xB3 is 179, or 70.2 % of 255, kept as 70, and 70
// % of 255 is 178.5, which returns as 0xB2.
INSTANTIATE_TEST_SUITE_P(Table, ConversionHSL,
                         testing::Values(TCasHSL{0xB3B3B3, 0, 0, 70, 0xB2B2B2}, TCasHSL{0x1C8C89, 62, 67, 33, 0x1C8D89},
                                         TCasHSL{0x0000FF, 0, 100, 50, 0x0000FF},
                                         TCasHSL{0xFFFFFF, 0, 0, 100, 0xFFFFFF}, TCasHSL{0, 0, 0, 0, 0}));

TEST(UtilitairesCouleur, GetRGBEchangeRougeEtBleu) {
  const TypeCouleurRGB rouge = U::GetRGB(0x0000FF);
  EXPECT_EQ(rouge.Rouge, 255);
  EXPECT_EQ(rouge.Valeur32(), 0x00FF0000u);
  EXPECT_EQ(U::SetRGB(rouge), 0x0000FF);
  EXPECT_EQ(U::SetRGB(0x12, 0x34, 0x56), 0x563412);
}

TEST(UtilitairesCouleur, HSVSecteurSixDonneMagenta) {
  // Hue 360 is not folded back to 0: 360 / 60 is sector 6, which gives magenta, while hue 0 gives
  // red.
  EXPECT_EQ(U::HSVtoRGB(360, 100, 100), 0xFF00FF);
  EXPECT_EQ(U::HSVtoRGB(0, 100, 100), 0x0000FF);
  EXPECT_EQ(U::HSVtoRGB(120, 0, 50), 0x808080);
  double h, s, v;
  // Blue 28, green 140, red 137: the value is 140 / 255, or 55 %, and the saturation (140 - 28) /
  // 140, or 80 %.
  U::RGBtoHSV(0x1C8C89, h, s, v);
  EXPECT_EQ(h, 62);
  EXPECT_EQ(s, 80);
  EXPECT_EQ(v, 55);
}

TEST(UtilitairesCouleur, ComparaisonsIgnorentLeQuatriemeOctet) {
  TypeCouleurRGB a = U::GetRGB(0x123456);
  TypeCouleurRGB b = a;
  b.Reserved = 0x7F;
  EXPECT_TRUE(U::CouleursIdentique(a, b));
  EXPECT_TRUE(U::EstUnNiveauDeGris(TColor(0x808080)));
  // Red differs by one from the other two, and that is enough: there is no tolerance.
  EXPECT_FALSE(U::EstUnNiveauDeGris(TColor(0x808081)));
}

TEST(CouleurDominante, EgaliteGagneeParLePremierPixelEnMemoire) {
  // Bottom-up order: the bottom row comes first.
  QImage image(2, 2, QImage::Format_RGB32);
  image.setPixel(0, 0, 0xFF0000FFu);  // blue, top row
  image.setPixel(1, 0, 0xFF0000FFu);
  image.setPixel(0, 1, 0xFFFF0000u);  // red, bottom row
  image.setPixel(1, 1, 0xFFFF0000u);
  // Two pixels each, so the order of reading decides. The bottom row is read first and red wins;
  // within a single row the left pixel comes first.
  EXPECT_EQ(U::CouleurDominante(image), 0x0000FF);

  QImage ligne(2, 1, QImage::Format_RGB32);
  ligne.setPixel(0, 0, 0xFF0000FFu);
  ligne.setPixel(1, 0, 0xFFFF0000u);
  EXPECT_EQ(U::CouleurDominante(ligne), 0xFF0000);
  EXPECT_EQ(U::CouleurDominante(QImage()), clBlack);
}

TEST(CouleurDominante, LaissePictureDeLAppelantIntacte) {
  QImage image(3, 1, QImage::Format_Indexed8);
  image.setColorTable({0xFF00FF00u, 0xFF112233u});
  image.setPixel(0, 0, 1);
  image.setPixel(1, 0, 0);
  image.setPixel(2, 0, 1);
  // Index 1 is used twice, so the count has to go through the colour table. The format check then
  // shows that the caller's image was not converted in place.
  EXPECT_EQ(U::CouleurDominante(image), 0x332211);
  EXPECT_EQ(image.format(), QImage::Format_Indexed8);
}

TEST(JeuxCouleurs, GetCouleurHorsEnumerationDonneLight) {
  const TJeuxCouleurs& olive = JeuCouleursOlive();
  EXPECT_EQ(olive.GetCouleur(fcLight), 0xE5FFFE);
  EXPECT_EQ(olive.GetCouleur(fcSombre), 0x0A6663);
  // A value outside the enumeration falls back to the light colour.
  EXPECT_EQ(olive.GetCouleur(TypeEnumFlagCouleurs(42)), 0xE5FFFE);
  EXPECT_EQ(JeuCouleursSouris().CouleurMoyen1, 0xB3B3B3);
}

TEST(JeuxCouleurs, TriFrancais) {
  QList<TJeuxCouleurs> jeux = JeuxCouleursPredefinis();
  std::sort(jeux.begin(), jeux.end(), TComparerJeuxCouleurs());
  QStringList noms;
  for (const TJeuxCouleurs& j : jeux) noms << j.Nom;
  EXPECT_EQ(noms.join(','), QStringLiteral("Amande,Ardoise,Azur,Banquise,Bleuet,Bonbon,Caramel,Chamois,Chocolat,"
                                           "Fraise,Givré,Iris,Mandarine,Mauve,Menthe,Noisette,Olive,Prairie,"
                                           "Souris,Tomette,Violette"));
  TJeuxCouleurs autre = JeuCouleursSouris();
  autre.CouleurLight = 0x123456;
  // The comparison uses the name alone, so 0 does not mean that two sets have the same colours.
  EXPECT_EQ(TComparerJeuxCouleurs::Compare(autre, JeuCouleursSouris()), 0);
}

TEST(CouleurActive, ParDefautNoirEtGrisSouris) {
  TBRCouleurActive sansParent(nullptr);
  EXPECT_EQ(sansParent.GetCouleur(true), clBlack);
  EXPECT_EQ(sansParent.GetCouleur(false), 0xB3B3B3);
  sansParent.SetCouleur(false, 0x123456);
  EXPECT_EQ(sansParent.CouleurInactive(), 0x123456);
  EXPECT_EQ(sansParent.CouleurActive(), clBlack);

  // A parent that is gone is no longer repainted.
  auto* parent = new QWidget;
  TBRCouleurActive couleur(parent);
  couleur.SetCouleurActive(0x00FF00);
  // The object outlives the widget it repaints, so the setter after this must notice that the
  // widget is gone.
  delete parent;
  couleur.SetCouleur(true, 0x0000FF);
  EXPECT_EQ(couleur.GetCouleur(true), 0x0000FF);
}

class TAbonne {
 public:
  void Surchangement(const TJeuxCouleurs& jeu) { Recus << jeu.Nom; }
  QStringList Recus;
};

TEST(JeuxCouleurs, EvenementDeChangementDeJeu) {
  TMulticastEventsManager evenements;
  TAbonne a, b;
  // A subscription is identified by object and method together, and removing one must leave the
  // others in place, as b shows below.
  EvenementJeuCouleursFenetre(evenements).Remove(&a, &TAbonne::Surchangement);  // never added: nothing
  EvenementJeuCouleursFenetre(evenements).Add(&a, &TAbonne::Surchangement);
  EvenementJeuCouleursFenetre(evenements).Add(&b, &TAbonne::Surchangement);
  AnnoncerJeuCouleursFenetre(evenements, JeuCouleursOlive());
  EvenementJeuCouleursFenetre(evenements).Remove(&a, &TAbonne::Surchangement);
  AnnoncerJeuCouleursFenetre(evenements, JeuCouleursSouris());
  EXPECT_EQ(a.Recus, QStringList{"Olive"});
  EXPECT_EQ(b.Recus, (QStringList{"Olive", "Souris"}));
}

}  // namespace
