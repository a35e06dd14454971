// The gallery page of the print drawing routines: fitted, cut, vertical,
// inclined and multi-line texts, hatching, a parallelogram, the palette and
// a picture in grey, drawn by one routine on the screen and on a PDF page;
// under it, the pages of the sample report laid out by the report engine
// (two classes, their notes, page numbers) and the same report four to a
// sheet.
//
//   GalerieImpression [--capture <file.png>] [--pdf <file.pdf>] [--rapport <folder>]
//                     [--rapport-pdf <folder>]
//
// With --rapport the sample report's pages are written at 150 dpi as
// page-1.png... and sheet-1.png... (four to a sheet) and the program ends;
// with --rapport-pdf they are written by the PDF target, one file per class.
// With --page apercu the preview of the sample report and its page dialog
// are shown instead (scripts/capture-galerie.sh, page "apercu").
// With --capture the window is shot from the screen once shown
// (scripts/capture-galerie.sh, page "printing", runs it under Xvfb); with
// --pdf the same page is written at 600 dpi and the program ends.

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "controls/EnregistrementControles.h"
#include "controls/curseurs/CurseursNommes.h"
#include "controls/gestionskin/DemarrageSkin.h"
#include "controls/gestionskin/GestionSkin.h"
#include "controls/images/Graphique.h"
#include "controls/outils/CaptureGalerie.h"
#include "printing/apercu/FicheApercu.h"
#include "printing/cibles/CibleEcran.h"
#include "printing/dessin/DessinImp.h"
#include "printing/outils/RapportExemple.h"

namespace {

// The page is laid out on an 800 x 560 grid, scaled to the device.
void DessinerPage(QPainter& painter, double echelle) {
  TCanvas c(painter);
  auto R = [echelle](int l, int t, int r, int b) {
    return TRect{int(l * echelle), int(t * echelle), int(r * echelle), int(b * echelle)};
  };
  const int taille = int(14 * echelle);
  c.Font.Name = "Arial";
  c.Font.Height = -taille;
  QPen pen = c.Pen();
  pen.setWidth(std::max(1, int(echelle)));
  pen.setCosmetic(false);
  c.SetPen(pen);

  const TRect cases[] = {R(20, 20, 260, 70), R(280, 20, 520, 70), R(540, 20, 780, 70)};
  for (const TRect& r : cases) TDessinImp::EncadrerRect(c, r, {TypeTraitCellule::impTraitCadre});
  TDessinImp::EcrireTexteAjuste(c, cases[0], "Texte ajusté à la case, centré", 3, 2, 2, false, "");
  TDessinImp::EcrireTexte(c, cases[1], "Texte trop long coupé avec une marque", 0, 2, true, "...");
  TDessinImp::EcrireTextesDroiteEtGaucheAjustes(c, cases[2], "à droite", "à gauche", 3, 2);

  const TRect vertical = R(20, 90, 70, 330);
  TDessinImp::EncadrerRect(c, vertical, {TypeTraitCellule::impTraitCadre});
  TDessinImp::EcrireTexteVertical(c, vertical, "Texte vertical", 2, 2, true, "...");

  const TRect incline = R(90, 90, 330, 330);
  TDessinImp::EncadrerRect(c, incline, {TypeTraitCellule::impTraitHaut, TypeTraitCellule::impTraitBas,
                                        TypeTraitCellule::impTraitGauche, TypeTraitCellule::impTraitDroite});
  TDessinImp::EcrireTexteIncline(c, incline, "Texte incliné à 30°", 30);

  const TRect multi = R(350, 90, 560, 330);
  TDessinImp::EncadrerRect(c, multi, {TypeTraitCellule::impTraitCadre});
  TDessinImp::EcrireTexteMultiligne(c, multi,
                                    "Un texte long, découpé en lignes qui tiennent dans la largeur de la case,\r\n"
                                    "avec un retour à la ligne au milieu.",
                                    0, 2, 2, " ,", "...");

  const TRect hachure = R(580, 90, 780, 200);
  TDessinImp::EncadrerRect(c, hachure, {TypeTraitCellule::impTraitCadre});
  TDessinImp::TracerHachureRect(c, hachure, int(12 * echelle), 0x0000C0, std::max(1, int(2 * echelle)), 0);

  TDessinImp::EncadrerParallelogramme(c, R(580, 220, 740, 330), 25, 1, 0x008000);
  c.SetBrush(QBrush(Qt::white));

  for (int i = 0; i < 12; ++i) {
    const TRect r = R(20 + i * 40, 350, 55 + i * 40, 385);
    TDessinImp::PeindreRect(c, r, TDessinImp::GetCouleurPalette(i));
    const TFont f = c.Font;
    c.Font.Color = TDessinImp::CouleurTexteSurFond(TDessinImp::GetCouleurPalette(i));
    TDessinImp::EcrireTexteAjuste(c, r, QString::number(i), 3, 2, 2, false, "");
    c.Font = f;
  }

  QImage degrade(120, 80, QImage::Format_RGB32);
  for (int y = 0; y < degrade.height(); ++y)
    for (int x = 0; x < degrade.width(); ++x) degrade.setPixel(x, y, qRgb(x * 2, 255 - y * 3, (x + y) % 256));
  const TGraphique image(TClasseGraphique::Bitmap, degrade);
  TDessinImp::DessinerImageSurCanvas(c, R(20, 400, 200, 540), &image, false, clNone);
  TDessinImp::DessinerImageSurCanvas(c, R(220, 400, 400, 540), &image, true, clNone);
  TDessinImp::DessinerCercleSurCanvas(c, int(480 * echelle), int(470 * echelle), int(60 * echelle), Qt::SolidLine,
                                      0x800000, 0xF0CAA6);
  TDessinImp::EcrireTexteAvecAngle(c, R(580, 400, 780, 540), "Texte à 45°", 45, 0);
}

constexpr int HauteurVignette = 300;

class TPageGalerie : public QWidget {
 public:
  explicit TPageGalerie(std::vector<QImage> pages) : FPages(std::move(pages)) {
    int largeur = 800;
    int x = 10;
    for (const QImage& page : FPages) x += page.width() * HauteurVignette / page.height() + 10;
    setFixedSize(std::max(largeur, x), 560 + HauteurVignette + 20);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xE0, 0xE0, 0xE0));
    p.fillRect(QRect(0, 0, 800, 560), Qt::white);
    p.save();
    DessinerPage(p, 1.0);
    p.restore();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    int x = 10;
    for (const QImage& page : FPages) {
      const QRect cadre(x, 570, page.width() * HauteurVignette / page.height(), HauteurVignette);
      p.drawImage(cadre, page);
      p.setPen(Qt::gray);
      p.drawRect(cadre.adjusted(0, 0, -1, -1));
      x += cadre.width() + 10;
    }
  }

 private:
  std::vector<QImage> FPages;
};

// The sample report's pages, then its four-to-a-sheet sheets.
std::vector<QImage> PagesExemple(int ppp, int* nombreDePages = nullptr) {
  std::vector<QImage> pages = galerie_impression::PagesRapportExemple(ppp, false);
  if (nombreDePages) *nombreDePages = int(pages.size());
  for (QImage& feuille : galerie_impression::PagesRapportExemple(ppp, true)) pages.push_back(std::move(feuille));
  return pages;
}

}  // namespace

namespace {

// The preview of the sample report on a printer target, on its second page,
// with the page dialog beside it.
int MontrerApercu(const QString& capture) {
  EnregistrerControles();
  ExecuterCrochetInitialisation();
  DemarrerSkinControleur();
  int code = 0;
  {
    TRapport rapport;
    TCibleRapportEcran cible(&rapport);
    rapport.SetCibleRapport(&cible, TypeCibleRapport::impCibleImprimante);
    galerie_impression::PreparerRapportExemple(rapport, false);
    cible.OptionsImage().FRenduImage.SetFormatDocument(TypeFormatDocument::impA4);
    rapport.GenererPages();
    rapport.ValiderGenerationPage();
    QWidget principale;
    principale.resize(1300, 1000);
    TBRbsSkinData* skin = nullptr;
    if (const IPtr<IGestionSkin> gestion = GetGestionSkin()) skin = gestion->GetSkinData(0);
    std::unique_ptr<TFicheApercuImp> apercu(CreerFicheApercuImp(&rapport, &principale));
    if (skin) apercu->SetBRSkinData(skin);
    apercu->move(0, 0);
    apercu->show();
    apercu->Etat().AllerPage(2);
    apercu->Afficher(true);
    std::unique_ptr<TFicheApercuImpConfiguration> pages(CreerFicheApercuImpConfiguration());
    if (skin) pages->SetBRSkinData(skin);
    pages->Ouvrir(rapport.NombrePagesApercu(), 2, 1);
    pages->move(apercu->frameGeometry().right() + 10, 0);
    pages->show();
    if (!capture.isEmpty()) {
      CapturerGalerie(
          *apercu, capture,
          [&] {
            const QRect zone = apercu->frameGeometry().united(pages->frameGeometry());
            return zone;
          },
          "GalerieImpression", 900);
    }
    code = QApplication::exec();
    rapport.LibererPages();
  }
  ArreterSkinControleur();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  auto valeur = [&](const char* option) {
    const qsizetype i = arguments.indexOf(QString::fromLatin1(option));
    return i >= 0 && i + 1 < arguments.size() ? arguments[i + 1] : QString();
  };
  const QString pdf = valeur("--pdf");
  if (!pdf.isEmpty()) {
    QPdfWriter ecrivain(pdf);
    ecrivain.setResolution(600);
    ecrivain.setPageSize(QPageSize(QSizeF(800 / 96.0 * 25.4, 560 / 96.0 * 25.4), QPageSize::Millimeter));
    ecrivain.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&ecrivain);
    DessinerPage(p, 600 / 96.0);
    return p.end() ? 0 : 1;
  }
  const QString dossierPdf = valeur("--rapport-pdf");
  if (!dossierPdf.isEmpty()) return galerie_impression::PdfRapportExemple(dossierPdf) ? 0 : 1;
  const QString dossierRapport = valeur("--rapport");
  if (!dossierRapport.isEmpty()) {
    int nombreDePages = 0;
    const std::vector<QImage> pages = PagesExemple(150, &nombreDePages);
    bool ecrit = true;
    for (int i = 0; i < int(pages.size()); ++i) {
      const QString nom = i < nombreDePages ? QString("page-%1.png").arg(i + 1)
                                            : QString("sheet-%1.png").arg(i - nombreDePages + 1);
      ecrit = pages[std::size_t(i)].save(dossierRapport + '/' + nom, "PNG") && ecrit;
    }
    return ecrit ? 0 : 1;
  }
  const qsizetype indicePage = arguments.indexOf(QStringLiteral("--page"));
  if (indicePage >= 0 && indicePage + 1 < arguments.size() && arguments[indicePage + 1] == u"apercu")
    return MontrerApercu(valeur("--capture"));
  TPageGalerie page(PagesExemple(150));
  page.setWindowTitle("Impression : dessin");
  page.move(0, 0);
  page.show();
  const QString capture = valeur("--capture");
  if (!capture.isEmpty()) {
    CapturerGalerie(
        page, capture,
        [&] {
          const QRect zone = page.frameGeometry();
          return zone;
        },
        "GalerieImpression", 900, false);
  }
  return QApplication::exec();
}
