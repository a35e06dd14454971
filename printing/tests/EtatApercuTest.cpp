/*
 * Checks the state behind the print preview and its choice of pages without opening a window:
 * labels, sizes, zoom, page navigation and typed input. The edits take the text as typed and
 * return an empty optional when they accept or correct it, or a message when it is not a number.
 * Most cases chain several calls on one object, so each expectation depends on the state left by
 * the calls before it.
 */
#include "printing/apercu/EtatApercu.h"
#include "printing/tests/OutilsImpression.h"

namespace {

TEST(Apercu, TitreEtBoutonSelonLaCible) {
  const struct {
    TypeCibleRapport Type;
    const char* Titre;
    const char* Bouton;
  } cas[] = {{TypeCibleRapport::impCibleImprimante, "Aperçu avant impression", "Imprimer"},
             {TypeCibleRapport::impCibleMail, "Aperçu avant impression", "Imprimer/Mailer"},
             {TypeCibleRapport::impCiblePDF, "Aperçu avant génération", "Générer"},
             {TypeCibleRapport::impCiblePublication, "Aperçu avant génération", "Générer"}};
  for (const auto& c : cas) {
    EXPECT_EQ(TEtatApercu::Titre(c.Type), c.Titre);
    EXPECT_EQ(TEtatApercu::TexteBoutonImprimer(c.Type), c.Bouton);
  }
  EXPECT_TRUE(TEtatApercu::ConfigurationVisible(TypeCibleRapport::impCibleImprimante, false));
  EXPECT_FALSE(TEtatApercu::ConfigurationVisible(TypeCibleRapport::impCibleImprimante, true));
  EXPECT_FALSE(TEtatApercu::ConfigurationVisible(TypeCibleRapport::impCiblePDF, false));
  // 92 is 80 plus 12; with the second argument true, 30 and another 12 are added, which makes 134.
  EXPECT_EQ(TEtatApercu::LargeurPanelImprimer(80, false, 30), 92);
  EXPECT_EQ(TEtatApercu::LargeurPanelImprimer(80, true, 30), 134);
}

TEST(Apercu, TailleSelonLOrientationBorneeEtCleDePlacement) {
  using O = TPrinterOrientation;
  // Landscape takes 85 % of the screen, up to 1098 × 739; portrait takes 95 %, up to 839 × 889. On
  // 1920 × 1200 both would go beyond, so the limits apply.
  EXPECT_EQ(TEtatApercu::TailleFenetre(QSize(1000, 800), O::poLandscape), QSize(850, 680));
  EXPECT_EQ(TEtatApercu::TailleFenetre(QSize(1920, 1200), O::poLandscape), QSize(1098, 739));
  EXPECT_EQ(TEtatApercu::TailleFenetre(QSize(800, 600), O::poPortrait), QSize(760, 570));
  EXPECT_EQ(TEtatApercu::TailleFenetre(QSize(1920, 1200), O::poPortrait), QSize(839, 889));
  EXPECT_EQ(TEtatApercu::SuffixePosition(O::poLandscape), "poLandscape");
  EXPECT_EQ(TEtatApercu::SuffixePosition(O::poPortrait), "poPortrait");
}

TEST(Apercu, PasDeZoomEtBornes) {
  // A step is 20, held between 20 and 240: 230 would go to 250 and stops at 240, 30 would go to 10
  // and stops at 20.
  const struct {
    int Depart;
    bool Plus;
    int Attendu;
  } cas[] = {{220, true, 240}, {230, true, 240}, {100, true, 120}, {30, false, 20},
             {40, false, 20},  {100, false, 80}, {20, false, 20},  {240, true, 240}};
  for (const auto& c : cas) {
    TEtatApercu e;
    e.SetZoom(c.Depart);
    c.Plus ? e.ZoomPlus() : e.ZoomMoins();
    EXPECT_EQ(e.Zoom(), c.Attendu) << c.Depart << (c.Plus ? " +" : " -");
  }
  TEtatApercu e;
  e.SetZoom(220);
  // Active only while a whole step fits: 220 + 20 just reaches 240, 221 would pass it. In the same
  // way 40 is the lowest zoom from which a step down is offered.
  EXPECT_TRUE(e.ZoomPlusActif());
  e.SetZoom(221);
  EXPECT_FALSE(e.ZoomPlusActif());
  e.SetZoom(40);
  EXPECT_TRUE(e.ZoomMoinsActif());
  e.SetZoom(39);
  EXPECT_FALSE(e.ZoomMoinsActif());
}

TEST(Apercu, UneImageRefuseeBaisseLeZoomSansDescendreSous20) {
  TEtatApercu e;
  e.SetZoom(50);
  // True means that the zoom went down and another try makes sense. The step from 30 stops at 20,
  // and from there the answer is false, which ends a loop of tries.
  EXPECT_TRUE(e.ReduireApresRefus());
  EXPECT_EQ(e.Zoom(), 30);
  EXPECT_TRUE(e.ReduireApresRefus());
  EXPECT_EQ(e.Zoom(), 20);
  EXPECT_FALSE(e.ReduireApresRefus());
  EXPECT_EQ(e.Zoom(), 20);
}

TEST(Apercu, ZoomAjuste) {
  // A4 portrait into 150 x 200 mm: min(0.714, 0.673) -> 67 - 1.
  EXPECT_EQ(TEtatApercu::ZoomAjuste(QSizeF(150, 200), QSizeF(210, 297), false), 66);
  // With true only the width counts: 150 / 210 gives 71, less 1. The two cases after it fall
  // outside the range and are brought back to 20 and 240.
  EXPECT_EQ(TEtatApercu::ZoomAjuste(QSizeF(150, 200), QSizeF(210, 297), true), 70);
  EXPECT_EQ(TEtatApercu::ZoomAjuste(QSizeF(10, 10), QSizeF(210, 297), false), 20);
  EXPECT_EQ(TEtatApercu::ZoomAjuste(QSizeF(2000, 2000), QSizeF(210, 297), false), 240);
}

TEST(Apercu, GeometrieDeLaPageEtDeLaFeuille) {
  // A4 at 50 % on a 96 dpi screen, margins of 5 mm across and 4 mm down.
  const TGeometrieApercu g = TEtatApercu::Geometrie(QSizeF(210, 297), QSizeF(5, 4), 50, QSize(96, 96));
  // 105 mm at 96 dpi are 397 pixels and 148.5 mm are 561. The margins do not follow the zoom: 5 mm
  // are 19 pixels and 4 mm are 15. The sheet starts at 10 and adds them on both sides, 397 + 2 ×
  // 19 = 435, and the image leaves 10 around the sheet, 435 + 20 = 455.
  EXPECT_EQ(g.Page, QRect(29, 25, 397, 561));
  EXPECT_EQ(g.Feuille, QRect(10, 10, 435, 591));
  EXPECT_EQ(g.Image, QSize(455, 611));
}

TEST(Apercu, EditionDuZoom) {
  TBoitesEnregistrees boites;
  TEtatApercu e;
  EXPECT_FALSE(e.SaisirZoom("150 %").has_value());
  EXPECT_EQ(e.Zoom(), 150);
  EXPECT_EQ(e.TexteEditZoom(), "150%");
  EXPECT_EQ(e.TextePanelZoom(), " 150%");
  // A number out of range is no refusal: it is brought to the nearest limit without a message.
  // Only text that is not a number gives one, and the zoom then stays as it was.
  EXPECT_FALSE(e.SaisirZoom("500").has_value());
  EXPECT_EQ(e.Zoom(), 240);
  EXPECT_FALSE(e.SaisirZoom(" 5 ").has_value());
  EXPECT_EQ(e.Zoom(), 20);
  const auto refus = e.SaisirZoom("abc");
  ASSERT_TRUE(refus.has_value());
  EXPECT_EQ(refus->Titre, "Saisie invalide");
  EXPECT_EQ(refus->Texte, "abc : Nombre entier attendu !");
  EXPECT_EQ(e.Zoom(), 20);
}

TEST(Apercu, NavigationEditionDePageMoletteEtTouches) {
  TEtatApercu e;
  e.SetNombrePages(5);
  EXPECT_EQ(e.DernierePageImp(), 5);
  // The word "Page" shown by the edit is accepted back with the number, and 7 is brought down to
  // the last page, 5.
  EXPECT_FALSE(e.SaisirPage("Page 7").has_value());
  EXPECT_EQ(e.PageCourante(), 5);
  EXPECT_FALSE(e.DerniereActive());
  EXPECT_TRUE(e.PremiereActive());
  EXPECT_FALSE(e.SaisirPage("2").has_value());
  EXPECT_EQ(e.TextePanelPage(), " Page 2 sur 5");
  EXPECT_EQ(e.TexteEditPage(), "Page 2");
  const auto refus = e.SaisirPage("Page x");
  ASSERT_TRUE(refus.has_value());
  EXPECT_EQ(refus->Texte, "Page x : Nombre entier attendu !");
  EXPECT_EQ(e.PageCourante(), 2);
  // Turning the wheel down, a negative value, goes to the next page over the thumbnails but raises
  // the zoom over the page.
  e.MoletteMiniatures(-120);
  EXPECT_EQ(e.PageCourante(), 3);
  e.MoletteMiniatures(120);
  EXPECT_EQ(e.PageCourante(), 2);
  e.MolettePage(-120);
  EXPECT_EQ(e.Zoom(), 120);
  e.MolettePage(120);
  EXPECT_EQ(e.Zoom(), 100);
  // Three keys forward lead from page 2 to 5 and three back to 2, so each must move by exactly one
  // page. A key with no use here is answered with false.
  for (int t : {Qt::Key_PageDown, Qt::Key_Right, Qt::Key_Down}) EXPECT_TRUE(e.Touche(t));
  EXPECT_EQ(e.PageCourante(), 5);
  for (int t : {Qt::Key_PageUp, Qt::Key_Left, Qt::Key_Up}) EXPECT_TRUE(e.Touche(t));
  EXPECT_EQ(e.PageCourante(), 2);
  EXPECT_FALSE(e.Touche(Qt::Key_A));
  e.PremierePage();
  EXPECT_FALSE(e.PremiereActive());
  e.DernierePage();
  EXPECT_EQ(e.PageCourante(), 5);
}

TEST(PagesAImprimer, OuvertureEtChoix) {
  TEtatConfigurationPages c;
  c.Ouvrir(10, 4, 2);
  EXPECT_EQ(TEtatConfigurationPages::Titre(), "Pages à imprimer");
  EXPECT_EQ(TEtatConfigurationPages::TitreGroupe(), " Sélection de pages ");
  EXPECT_EQ(c.TextePageEnCours(), "Page en cours (n°4)");
  EXPECT_EQ(TEtatConfigurationPages::TextePagesChoisies(), "Pages de");
  EXPECT_EQ(c.Choix(), TEtatConfigurationPages::TChoix::Toutes);
  EXPECT_TRUE(c.AutresChoixActifs());
  EXPECT_EQ(c.Document().FPremierePageImp, 1);
  EXPECT_EQ(c.Document().FDernierePageImp, 10);
  c.ChoisirPageEnCours();
  EXPECT_EQ(c.Document().FPremierePageImp, 4);
  EXPECT_EQ(c.Document().FDernierePageImp, 4);
  EXPECT_FALSE(c.ChoisirPagesChoisies("2", "6").has_value());
  EXPECT_EQ(c.Document().FPremierePageImp, 2);
  EXPECT_EQ(c.Document().FDernierePageImp, 6);
  // A one-page job: only "every page".
  c.Ouvrir(1, 1, 1);
  EXPECT_FALSE(c.AutresChoixActifs());
  EXPECT_EQ(c.Choix(), TEtatConfigurationPages::TChoix::Toutes);
  // With no pages the range starts at 0 instead of 1.
  c.Ouvrir(0, 1, 1);
  EXPECT_EQ(c.Document().FPremierePageImp, 0);
}

TEST(PagesAImprimer, LesEditionsBornentEtRefusentSansChanger) {
  TEtatConfigurationPages c;
  c.Ouvrir(10, 1, 1);
  QString affiche;
  EXPECT_FALSE(c.QuitterDerniere("5", affiche).has_value());
  EXPECT_EQ(affiche, "5");
  EXPECT_FALSE(c.QuitterDerniere("8", affiche).has_value());
  EXPECT_EQ(c.Document().FDernierePageImp, 8);
  // A page out of range is dropped without a message: the stored value stays and `affiche`
  // receives it, to be shown in place of the typed text. The two bounds limit each other too: with
  // the last page at 8, a first page of 9 is dropped, and with the first at 3, a last page of 2.
  EXPECT_FALSE(c.QuitterDerniere("11", affiche).has_value());
  EXPECT_EQ(affiche, "8");
  EXPECT_FALSE(c.QuitterPremiere("9", affiche).has_value());  // beyond the last page
  EXPECT_EQ(affiche, "1");
  EXPECT_FALSE(c.QuitterPremiere("3", affiche).has_value());
  EXPECT_EQ(c.Document().FPremierePageImp, 3);
  EXPECT_FALSE(c.QuitterDerniere("2", affiche).has_value());  // before the first page
  EXPECT_EQ(c.Document().FDernierePageImp, 8);
  const auto refus = c.QuitterPremiere("trois", affiche);
  ASSERT_TRUE(refus.has_value());
  EXPECT_EQ(refus->Titre, "Saisie invalide");
  EXPECT_EQ(refus->Texte, "trois : Nombre entier attendu !");
  EXPECT_EQ(affiche, "3");
  EXPECT_EQ(c.Document().FPremierePageImp, 3);
  // An empty or zero number of copies becomes 1, without a message.
  for (const char* vide : {"", "0"}) {
    EXPECT_FALSE(c.ChangerCopies(vide, affiche).has_value());
    EXPECT_EQ(affiche, "1");
    EXPECT_EQ(c.Document().FNbCopies, 1);
  }
  EXPECT_FALSE(c.ChangerCopies("3", affiche).has_value());
  EXPECT_EQ(c.Document().FNbCopies, 3);
  EXPECT_TRUE(c.ChangerCopies("x", affiche).has_value());
  EXPECT_EQ(affiche, "3");
  EXPECT_EQ(c.Document().FNbCopies, 3);
}

}  // namespace
