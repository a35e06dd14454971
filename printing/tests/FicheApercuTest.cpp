// The preview window and its page dialog, offscreen, driven by keys, the wheel and clicks.
#include <QLabel>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/cases/BRRadioButton.h"
#include "controls/enveloppes/EditsSkin.h"
#include "controls/panneaux/SkinPanel.h"
#include "printing/apercu/FicheApercu.h"
#include "printing/cibles/CibleEcran.h"
#include "platform/tests/RegistreEssai.h"
#include "printing/tests/OutilsImprimante.h"

using namespace test_impression;

namespace {

// A picture target whose Lancer answers what the test chose.
class TCibleLancee : public TCibleRapportEcran {
 public:
  using TCibleRapportEcran::TCibleRapportEcran;
  // Read at each call to Lancer, so a test can change the answer between two clicks on the same
  // window.
  bool Reponse = true;
  int Lancements = 0;
  // The count goes up before the answer is returned, so a refused launch is counted as well.
  bool Lancer() override {
    ++Lancements;
    return Reponse;
  }
};

// Posts nothing: sendEvent delivers the wheel event at once, so the effect can be checked on the
// next line. The delta is an angle in eighths of a degree, so -120 is one notch towards the user.
// The pixel delta stays empty.
void Molette(QWidget* cible, int delta) {
  QWheelEvent e(QPointF(5, 5), cible->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(cible, &e);
}

// Each test opens its own window on a report whose target is FCible. FRapport must stay declared
// before FCible, because the target takes the report's address on construction and is destroyed
// first.
class FicheApercu : public testing::Test {
 protected:
  FicheApercu() : FCible(&FRapport) {
    FPrincipale.resize(1000, 800);
    FRapport.Options().FOrientation = TPrinterOrientation::poPortrait;
    FCible.OptionsImage().FRenduImage.SetFormatDocument(TypeFormatDocument::impA4);
  }
  // The window is deleted in the destructor body, hence before the report, the target and the main
  // window it was created with.
  ~FicheApercu() override { delete FFiche; }
  // The order matters: the target is attached first, the pages are laid out on it, generated and
  // validated, and only then is the window built on them. Call it once per test, since FFiche
  // keeps a single window and the destructor deletes just that one.
  TFicheApercuImp& Ouvrir(TypeCibleRapport type, int pages = 5) {
    FRapport.SetCibleRapport(&FCible, type);
    PagesDUnBloc(FRapport, FCible, pages);
    FRapport.GenererPages();
    FRapport.ValiderGenerationPage();
    FFiche = CreerFicheApercuImp(&FRapport, &FPrincipale);
    // Shown, the window is scaled down to the offscreen screen's work area.
    FTailleDemandee = FFiche->size();
    FFiche->show();
    return *FFiche;
  }

  QWidget FPrincipale;
  TRapport FRapport;
  TCibleLancee FCible;
  TFicheApercuImp* FFiche = nullptr;
  QSize FTailleDemandee;
};

TEST_F(FicheApercu, TitreTailleEtBoutonsSelonLaCible) {
  TFicheApercuImp& f = Ouvrir(TypeCibleRapport::impCiblePDF);
  EXPECT_EQ(f.Caption(), "Aperçu avant génération");
  EXPECT_EQ(FTailleDemandee, QSize(839, 760));
  EXPECT_EQ(f.BoutonImprimer->Caption(), "Générer");
  EXPECT_FALSE(f.BoutonOutilImpression->isVisible());
  EXPECT_EQ(f.PanelPage->Caption(), " Page 1 sur 5");
  EXPECT_TRUE(f.BoutonZoomAjuste->Down());
  // Preparer is called on the window already open, which shows that title, button caption and tool
  // button all follow the target type again without building a new window.
  for (auto [type, titre, bouton] :
       {std::tuple{TypeCibleRapport::impCibleImprimante, "Aperçu avant impression", "Imprimer"},
        std::tuple{TypeCibleRapport::impCibleMail, "Aperçu avant impression", "Imprimer/Mailer"},
        std::tuple{TypeCibleRapport::impCiblePublication, "Aperçu avant génération", "Générer"}}) {
    FRapport.SetCibleRapport(&FCible, type);
    f.Preparer(&FPrincipale);
    EXPECT_EQ(f.Caption(), titre);
    EXPECT_EQ(f.BoutonImprimer->Caption(), bouton);
    EXPECT_EQ(f.BoutonOutilImpression->isVisible(), type == TypeCibleRapport::impCibleImprimante);
  }
}

TEST_F(FicheApercu, EditionsDuZoomEtDeLaPage) {
  TBoitesEnregistrees boites;
  TFicheApercuImp& f = Ouvrir(TypeCibleRapport::impCiblePDF);
  f.EditZoom->setFocus();
  f.EditZoom->selectAll();
  // The entry accepts the number with a space and a percent sign, so "150 %" gives a zoom of 150.
  QTest::keyClicks(f.EditZoom, "150 %");
  QTest::keyClick(f.EditZoom, Qt::Key_Return);
  EXPECT_EQ(f.Etat().Zoom(), 150);
  EXPECT_EQ(f.PanelZoom->Caption(), " 150%");
  // An explicit zoom releases the fit button that was down when the window opened.
  EXPECT_FALSE(f.BoutonZoomAjuste->Down());
  f.EditZoom->selectAll();
  QTest::keyClicks(f.EditZoom, "abc");
  QTest::keyClick(f.EditZoom, Qt::Key_Return);
  // A text without a number opens exactly one message box, and the zoom stays at the last valid
  // value, 150.
  ASSERT_EQ(boites.Boites.size(), 1);
  EXPECT_EQ(boites.Boites[0].Titre, "Saisie invalide");
  EXPECT_EQ(boites.Boites[0].Texte, "abc : Nombre entier attendu !");
  EXPECT_EQ(f.Etat().Zoom(), 150);
  f.EditPage->setFocus();
  f.EditPage->selectAll();
  // The label may be typed along with the number. Page 7 of 5 is brought back to 5 without a
  // message, and the field is rewritten to match.
  QTest::keyClicks(f.EditPage, "Page 7");
  QTest::keyClick(f.EditPage, Qt::Key_Return);
  EXPECT_EQ(f.Etat().PageCourante(), 5);
  EXPECT_EQ(f.EditPage->text(), "Page 5");
  EXPECT_EQ(f.PanelPage->Caption(), " Page 5 sur 5");
  EXPECT_FALSE(f.BoutonPageSuiv->isEnabled());
}

TEST_F(FicheApercu, MoletteSurLesMiniaturesEtSurLaPage) {
  TFicheApercuImp& f = Ouvrir(TypeCibleRapport::impCiblePDF);
  const int zoom = f.Etat().Zoom();
  // The event goes to the viewport, the child of a scroll area that receives the wheel. Over the
  // thumbnails one notch changes the page, from 1 to 2.
  Molette(f.PanelImagesMiniatures->viewport(), -120);
  EXPECT_EQ(f.Etat().PageCourante(), 2);
  Molette(f.Image1, -120);
  // Over the page the same notch changes the zoom by 20 and leaves the page alone. The cap is 240:
  // a fitted zoom of 230 would end at 240, not 250. The starting value depends on the screen, so
  // it is read and not assumed.
  EXPECT_EQ(f.Etat().Zoom(), std::min(240, zoom + 20));
  EXPECT_EQ(f.Etat().PageCourante(), 2);
  QTest::keyClick(&f, Qt::Key_PageDown);
  EXPECT_EQ(f.Etat().PageCourante(), 3);
}

TEST_F(FicheApercu, LancerFauxGardeLaFenetreOuverte) {
  TFicheApercuImp& f = Ouvrir(TypeCibleRapport::impCiblePDF);
  // A false answer from Lancer leaves the window open for another try; a true one closes it with
  // the Ok result.
  FCible.Reponse = false;
  f.BoutonImprimer->Click();
  EXPECT_EQ(FCible.Lancements, 1);
  EXPECT_TRUE(f.isVisible());
  FCible.Reponse = true;
  f.BoutonImprimer->Click();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(ModalResultFenetre(&f), ResultatModal::Ok);
}

TEST_F(FicheApercu, LeDialogueDesPagesDonneLesPagesAImprimer) {
  TFicheApercuImp& f = Ouvrir(TypeCibleRapport::impCibleImprimante, 10);
  // The callback stands in for showing the dialog: it edits the fields as a user would, and
  // ConfigurerPages takes over the values once it returns.
  f.MontrerConfiguration = [](TFicheApercuImpConfiguration& d) {
    EXPECT_EQ(d.Caption(), "Pages à imprimer");
    EXPECT_TRUE(d.RadioBoutonToutesLesPages->Checked());
    d.EditDernierePageImp->setText("5");
    d.QuitterDerniere();
    // Going from 5 up to 8 checks that a smaller last page entered earlier does not become the new
    // upper limit; the limit is still the 10 pages of the report.
    d.EditDernierePageImp->setText("8");
    d.QuitterDerniere();
    EXPECT_EQ(d.EditDernierePageImp->text(), "8");
  };
  f.ConfigurerPages();
  EXPECT_EQ(f.Etat().PremierePageImp(), 1);
  EXPECT_EQ(f.Etat().DernierePageImp(), 8);
}

TEST(PagesAImprimerFiche, UnePageDesactiveLesChoixEtLesCopiesVidesDonnent1) {
  TBoitesEnregistrees boites;
  std::unique_ptr<TFicheApercuImpConfiguration> d(CreerFicheApercuImpConfiguration());
  // With a single page there is nothing to choose, so the range controls are disabled and "all
  // pages" stays checked. The third argument shows up as the number of copies.
  d->Ouvrir(1, 1, 2);
  for (QWidget* w : std::initializer_list<QWidget*>{d->RadioBoutonPageEnCours, d->RadioBoutonPagesChoisies,
                                                    d->EditPremierePageImp, d->EditDernierePageImp, d->LabelA})
    EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
  EXPECT_TRUE(d->RadioBoutonToutesLesPages->Checked());
  EXPECT_EQ(d->EditNombreCopies->text(), "2");
  d->show();
  d->EditNombreCopies->setFocus();
  d->EditNombreCopies->selectAll();
  // Deleting the selected text would leave the field empty; it turns into "1" at once, without
  // leaving the field, and the document's copy count follows.
  QTest::keyClick(d->EditNombreCopies, Qt::Key_Backspace);
  EXPECT_EQ(d->EditNombreCopies->text(), "1");
  EXPECT_EQ(d->Etat().Document().FNbCopies, 1);
  d->Ouvrir(10, 3, 1);
  d->EditPremierePageImp->setText("x");
  // setText does not move the focus, so the handler for leaving the field is called by hand. The
  // invalid "x" gives one message and the field falls back to 1.
  d->QuitterPremiere();
  ASSERT_EQ(boites.Boites.size(), 1);
  EXPECT_EQ(boites.Boites[0].Texte, "x : Nombre entier attendu !");
  EXPECT_EQ(d->EditPremierePageImp->text(), "1");
}

}  // namespace

namespace {

using PlacementApercu = RegistreFichier;

TEST_F(PlacementApercu, FermerEnregistreSousPrintSelonLOrientation) {
  // Must run before the window closes, since the key read below is built from it: the name "Essai"
  // and the first two version numbers, 10.0 out of 10.0.5.3.
  InitialiserRegistreApplication(TypeVersion({10, 0, 5, 3}, QStringLiteral("Essai")), 10);
  TRapport rapport;
  TCibleRapportEcran cible(&rapport);
  rapport.SetCibleRapport(&cible, TypeCibleRapport::impCiblePDF);
  for (auto [orientation, nom] : {std::pair{TPrinterOrientation::poPortrait, "TFicheApercuImppoPortrait"},
                                  std::pair{TPrinterOrientation::poLandscape, "TFicheApercuImppoLandscape"}}) {
    rapport.Options().FOrientation = orientation;
    std::unique_ptr<TFicheApercuImp> fiche(CreerFicheApercuImp(&rapport));
    fiche->show();
    // Even a cancelled window records its placement. The value name ends with the orientation, so
    // portrait and landscape are kept apart.
    fiche->FermerAvec(ResultatModal::Annuler);
    TValeurRegistre v;
    // A result of 0 means the value was found and read; its content is not checked.
    EXPECT_EQ(MagasinRegistreCourant().LireValeur(TypeRuche::Utilisateur,
                                                 "Software\\Brenmoor\\Essai\\10.0\\Windows\\Print",
                                                 QString::fromLatin1(nom), v),
              0)
        << nom;
  }
}

}  // namespace

namespace {

TEST(FicheApercuImprimante, LeDialogueSystemeEstReluDansLaCible) {
  TRapport rapport;
  TCibleRapportImprimante cible(&rapport);
  rapport.SetCibleRapport(&cible, TypeCibleRapport::impCibleImprimante);
  QTemporaryDir dossier;
  // With a file name set, Qt writes a PDF, so the test needs no installed printer.
  cible.Imprimante().setOutputFileName(dossier.filePath("sortie.pdf"));
  PagesDUnBloc(rapport, cible, 2);
  rapport.GenererPages();
  rapport.ValiderGenerationPage();
  std::unique_ptr<TFicheApercuImp> fiche(CreerFicheApercuImp(&rapport));
  fiche->FAvecDialogueImprimante = true;
  int dialogues = 0;
  // Replaces the system dialog. Returning true accepts it, after which the copies and collation
  // set on the QPrinter must be found in the target's options.
  fiche->MontrerDialogueImprimante = [&](QPrinter& imprimante) {
    ++dialogues;
    imprimante.setCopyCount(3);
    imprimante.setCollateCopies(true);
    return true;
  };
  fiche->ConfigurerPages();
  EXPECT_EQ(dialogues, 1);
  EXPECT_EQ(cible.OptionsImprimante().FNbCopies, 3);
  EXPECT_TRUE(cible.OptionsImprimante().FCopiesTriees);
  EXPECT_TRUE(cible.Imprimante().collateCopies());
  // The process-wide converter must follow the printer's resolution after the dialog, as the
  // dialog may have changed it.
  EXPECT_EQ(ConvertisseurUnitesImpCourant().PixelsPerInchPrinter().width(), cible.Imprimante().resolution());
  rapport.LibererPages();
}

TEST_F(FicheApercu, GlisserLImageDeplaceLaVue) {
  TFicheApercuImp& f = Ouvrir(TypeCibleRapport::impCiblePDF);
  f.Etat().SetZoom(240);
  f.EditZoom->setText("240");
  f.ValiderZoom();
  QApplication::processEvents();
  QScrollBar* h = f.ScrollBox1->horizontalScrollBar();
  QScrollBar* v = f.ScrollBox1->verticalScrollBar();
  // At zoom 240 the page must overflow by more than 100 pixels, or the 80-pixel drag below would
  // be cut short by the range.
  ASSERT_GT(v->maximum(), 100);
  const QPoint depart(200, 200);
  QTest::mousePress(f.Image1, Qt::LeftButton, Qt::NoModifier, depart);
  // Dragging from (200, 200) to (170, 120) pulls the page up and left, so the bars advance by 80
  // and 30. A move event carries the held button in its buttons state, not as the button that
  // caused it.
  QMouseEvent deplacement(QEvent::MouseMove, QPointF(depart - QPoint(30, 80)),
                          QPointF(f.Image1->mapToGlobal(depart - QPoint(30, 80))), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
  QApplication::sendEvent(f.Image1, &deplacement);
  EXPECT_EQ(v->value(), 80);
  // The page may overflow by less than 30 pixels in width, and the bar then stops at its maximum.
  EXPECT_EQ(h->value(), std::min(30, h->maximum()));
  // Never beyond the range.
  QMouseEvent loin(QEvent::MouseMove, QPointF(-5000, -5000), QPointF(f.Image1->mapToGlobal(QPoint(-5000, -5000))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(f.Image1, &loin);
  EXPECT_EQ(v->value(), v->maximum());
  QTest::mouseRelease(f.Image1, Qt::LeftButton);
}

}  // namespace
