#include "printing/dessin/DessinImp.h"

#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "controls/couleurs/UtilitairesCouleur.h"
#include "controls/images/Graphique.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/dates/Format.h"
#include "lists/texte/DecoupageTexte.h"
#include "printing/unites/ConvertisseurUnitesImp.h"

RESOURCESTRING(DessinImp_RS_ArgumentHorsLimites, "TracerHachureRect : %s hors limites (%d)");

namespace {

int ProcheDessin(double v) { return int(std::nearbyint(v)); }

// Trims the characters up to the blank at both ends.
QString TrimDessin(const QString& s) {
  qsizetype debut = 0;
  qsizetype fin = s.size();
  while (debut < fin && s[debut] <= QChar(' ')) ++debut;
  while (fin > debut && s[fin - 1] <= QChar(' ')) --fin;
  return s.mid(debut, fin - debut);
}

// Puts the canvas's pen and brush back when it goes.
class TGardeCrayon {
 public:
  explicit TGardeCrayon(TCanvas& canvas) : FCanvas(canvas), FPen(canvas.Pen()), FBrush(canvas.Brush()) {}
  ~TGardeCrayon() {
    FCanvas.SetPen(FPen);
    FCanvas.SetBrush(FBrush);
  }

 private:
  TCanvas& FCanvas;
  QPen FPen;
  QBrush FBrush;
};

class TGardePolice {
 public:
  explicit TGardePolice(TCanvas& canvas) : FCanvas(canvas), FFont(canvas.Font) {}
  ~TGardePolice() { FCanvas.Font = FFont; }

 private:
  TCanvas& FCanvas;
  TFont FFont;
};

QPen CrayonDe(const QPen& modele, TColor couleur, Qt::PenStyle style) {
  QPen pen = modele;
  pen.setColor(CouleurQt(couleur));
  pen.setStyle(style);
  return pen;
}

}  // namespace

bool TDessinImp::AdapterResolutionFont(int pixelsPerInch, TFont& font) {
  if (font.PixelsPerInch == pixelsPerInch) return false;
  const int taille = font.Size();
  font.PixelsPerInch = pixelsPerInch;
  font.SetSize(taille);
  return true;
}

void TDessinImp::EncadrerRect(TCanvas& canvas, const TRect& r, TypeTraitsCellule traits) {
  QPainter& p = canvas.Painter();
  if (traits.Contient(TypeTraitCellule::impTraitCadre)) {
    const QPoint points[] = {{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom},
                             {r.Left, r.Top}};
    p.drawPolyline(points, 5);
    return;
  }
  if (traits.Contient(TypeTraitCellule::impTraitHaut)) p.drawLine(r.Left, r.Top, r.Right, r.Top);
  if (traits.Contient(TypeTraitCellule::impTraitDroite)) p.drawLine(r.Right, r.Top, r.Right, r.Bottom);
  if (traits.Contient(TypeTraitCellule::impTraitBas)) p.drawLine(r.Right, r.Bottom, r.Left, r.Bottom);
  if (traits.Contient(TypeTraitCellule::impTraitGauche)) p.drawLine(r.Left, r.Bottom, r.Left, r.Top);
}

void TDessinImp::PeindreRect(TCanvas& canvas, const TRect& r, TColor couleur) {
  if (r.EstVide()) return;
  canvas.Painter().fillRect(r.VersQRect(), CouleurQt(couleur));
}

void TDessinImp::PeindreRect(TCanvas& canvas, const TRect& r, TColor couleur, int epaisseurBord) {
  TRect elargi = r;
  elargi.Right += epaisseurBord;
  elargi.Bottom += epaisseurBord;
  PeindreRect(canvas, elargi, couleur);
}

void TDessinImp::TracerTrait(TCanvas& canvas, int x1, int y1, int x2, int y2) {
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

void TDessinImp::TracerTraitDeCouleur(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor couleurTrait,
                                      Qt::PenStyle styleTrait) {
  TGardeCrayon garde(canvas);
  canvas.SetPen(CrayonDe(canvas.Pen(), couleurTrait, styleTrait));
  TracerTrait(canvas, x1, y1, x2, y2);
}

void TDessinImp::TracerHachureRect(TCanvas& canvas, const TRect& r, int espacement, TColor couleur, int epaisseurPen,
                                   int posXDepart) {
  if (espacement < 1)
    throw ERangeError(Format(ChargerChaine(DessinImp_RS_ArgumentHorsLimites), {"AEspacement", espacement}));
  if (epaisseurPen < 0)
    throw ERangeError(Format(ChargerChaine(DessinImp_RS_ArgumentHorsLimites), {"AEpaisseurPen", epaisseurPen}));
  TGardeCrayon garde(canvas);
  QPen pen = CrayonDe(canvas.Pen(), couleur, Qt::SolidLine);
  pen.setWidth(1);
  canvas.SetPen(pen);
  const int h = r.Height();
  const int finPositions = r.Right + h;
  auto trait = [&](int p) {
    if (p >= finPositions) return;
    const QPoint debut = p <= r.Right ? QPoint(p, r.Top) : QPoint(r.Right, r.Top + p - r.Right);
    const QPoint fin = p <= r.Left + h ? QPoint(r.Left, r.Top + p - r.Left) : QPoint(p - h, r.Bottom);
    canvas.Painter().drawLine(debut, fin);
  };
  if (posXDepart + epaisseurPen > espacement)
    for (int i = 0; i < posXDepart + epaisseurPen - espacement; ++i) trait(r.Left + i);
  for (int p = r.Left + posXDepart; p < finPositions; p += espacement)
    for (int i = 0; i < epaisseurPen; ++i) trait(p + i);
}

TColor TDessinImp::CouleurTexteSurFond(TColor couleurFond) {
  const TypeCouleurRGB rgb = TUtilitairesCouleur::GetRGB(couleurFond);
  const double luminance = 0.299 * rgb.Rouge + 0.587 * rgb.Vert + 0.114 * rgb.Bleu;
  return luminance > 100 ? clBlack : clWhite;
}

TColor TDessinImp::GetCouleurPalette(int indicePalette) {
  static constexpr TColor palette[12] = {0xF0CAA6, 0xFF0000, 0x8000, 0x8080, 0x800000, 0x800080,
                                         0x808000, 0xFF,     0xFF00, 0xFFFF, 0x80,     0xFF00FF};
  const int reste = indicePalette % 12;
  return reste < 0 ? clWhite : palette[reste];
}

TFont TDessinImp::CreerPoliceInclinee(const TFont& modele, int angle) {
  TFont police = modele;
  AdapterResolutionFont(modele.PixelsPerInch, police);
  police.Orientation = angle;
  return police;
}

void TDessinImp::FixerPolice(TFont& police, const QString& nomPolice, int hauteur) {
  police.Name = nomPolice;
  police.Height = -ConvertisseurUnitesImpCourant().PicasEnPixelsY(hauteur);
}

QString TDessinImp::TronquerTexte(TCanvas& canvas, const QString& texte, int largeur, const QString& texteCoupure) {
  if (canvas.TextWidth(texte) <= largeur) return texte;
  QString reste = texte;
  while (!reste.isEmpty()) {
    reste.chop(1);
    if (canvas.TextWidth(reste + texteCoupure) <= largeur) return reste + texteCoupure;
  }
  return texteCoupure;
}

void TDessinImp::EcrireTexte(TCanvas& canvas, const TRect& r, const QString& texte, int alignHoriz, int alignVert,
                             bool couperSiDepasse, const QString& texteCoupure) {
  // One measure of the text in the common case where it fits: each measure
  // shapes it again.
  QSize taille = canvas.TextExtent(texte);
  QString t = texte;
  if (couperSiDepasse && taille.width() > r.Width()) {
    t = TronquerTexte(canvas, texte, r.Width(), texteCoupure);
    taille = canvas.TextExtent(t);
  }
  const int cx = taille.width();
  const int cy = taille.height();
  const bool versLeHaut = canvas.Font.Orientation == 900;
  int y = r.Top;
  if (alignVert == 1)
    y = r.Bottom - cy;
  else if (alignVert == 2)
    y = versLeHaut ? (r.Top + r.Bottom + cx) / 2 : (r.Top + r.Bottom - cy) / 2;
  int x = r.Left;
  if (alignHoriz == 1)
    x = r.Right - cx;
  else if (alignHoriz == 2)
    x = versLeHaut ? (r.Left + r.Right - cy) / 2 : (r.Left + r.Right - cx) / 2;
  const QBrush brosse = canvas.Brush();
  canvas.SetBrush(Qt::NoBrush);
  canvas.TextOut(x, y, t);
  canvas.SetBrush(brosse);
}

int TDessinImp::CalculerTaillePolice(TCanvas& canvas, const TRect& r, const QString& texte) {
  return CalculerTaillePolice(canvas, r, texte, false);
}

int TDessinImp::CalculerTaillePolice(TCanvas& canvas, const TRect& r, const QString& texte, bool estTexteVertical) {
  if (r.EstVide()) return 0;
  TGardePolice garde(canvas);
  const int hauteurMax = estTexteVertical ? r.Width() : r.Height();
  const int largeurMax = estTexteVertical ? r.Height() : r.Width();
  int hauteur = canvas.Font.HauteurPixels();
  if (hauteurMax < hauteur) {
    hauteur = hauteurMax;
    canvas.Font.Height = -hauteur;
  }
  const int largeur = canvas.TextWidth(texte);
  if (largeur > largeurMax) {
    hauteur = std::max(1, int(std::floor(double(largeurMax) / largeur * hauteur)));
    canvas.Font.Height = -hauteur;
    if (canvas.TextWidth(texte) > largeurMax) hauteur = std::max(1, hauteur - 1);
  }
  return hauteur;
}

int TDessinImp::CalculerTaillePoliceAvecAngle(TCanvas& canvas, const TRect& r, const QString& texte, double angle) {
  if (r.EstVide()) return 0;
  TGardePolice garde(canvas);
  for (;;) {
    canvas.Font.Height = -CalculerTaillePolice(canvas, r, texte);
    const QSize taille = canvas.TextExtent(texte);
    const double cx = taille.width();
    const double cy = taille.height();
    const int e = ProcheDessin(std::sin(std::atan2(cy, cx) + angle * std::numbers::pi / 180) * std::hypot(cx, cy));
    if (r.Height() >= e) break;
    canvas.Font.SetSize(canvas.Font.Size() - 1);
    if (canvas.Font.Size() <= 1 || canvas.Font.HauteurPixels() <= 1) break;
  }
  return -canvas.Font.HauteurPixels();
}

int TDessinImp::CalculerTaillePoliceMultiLigne(TCanvas& canvas, int largeur, const QStringList& lignes) {
  const int hauteur = canvas.Font.HauteurPixels();
  if (lignes.isEmpty()) return hauteur;
  qsizetype plusLarge = 0;
  int largeurMax = canvas.TextWidth(lignes[0]);
  for (qsizetype i = 1; i < lignes.size(); ++i) {
    const int l = canvas.TextWidth(lignes[i]);
    if (l > largeurMax) {
      largeurMax = l;
      plusLarge = i;
    }
  }
  return CalculerTaillePolice(canvas, TRect{0, 0, largeur, hauteur + 1}, lignes[plusLarge]);
}

void TDessinImp::EcrireTexteAjuste(TCanvas& canvas, const TRect& r, const QString& texte, int tailleMin,
                                   int alignHoriz, int alignVert, bool couperSiDepasse, const QString& texteCoupure) {
  const int hauteur = canvas.Font.Height;
  if (tailleMin > 0) canvas.Font.Height = -std::max(CalculerTaillePolice(canvas, r, texte), tailleMin);
  EcrireTexte(canvas, r, texte, alignHoriz, alignVert, couperSiDepasse, texteCoupure);
  canvas.Font.Height = hauteur;
}

void TDessinImp::EcrireTexteVerticalAjuste(TCanvas& canvas, const TRect& r, const QString& texte, int tailleMin,
                                           int alignHoriz, int alignVert, bool couperSiDepasse,
                                           const QString& texteCoupure) {
  const int hauteur = canvas.Font.Height;
  if (tailleMin > 0) {
    const TRect couche{r.Left, r.Bottom - r.Width(), r.Left + r.Height(), r.Bottom};
    canvas.Font.Height = -std::max(CalculerTaillePolice(canvas, couche, texte), tailleMin);
  }
  EcrireTexteVertical(canvas, r, texte, alignHoriz, alignVert, couperSiDepasse, texteCoupure);
  canvas.Font.Height = hauteur;
}

void TDessinImp::EcrireTextesDroiteEtGaucheAjustes(TCanvas& canvas, const TRect& r, const QString& texteDroite,
                                                   const QString& texteGauche, int tailleMin, int alignVert) {
  if (r.Width() > 0) {
    const double x =
        double(canvas.TextWidth(texteGauche) + canvas.TextWidth(texteDroite) + canvas.TextWidth(" ")) / r.Width();
    if (x > 0.999)
      canvas.Font.Height =
          -std::max(int(std::floor(canvas.Font.HauteurPixels() / x)), tailleMin < 0 ? -tailleMin : tailleMin);
  }
  if (!texteGauche.isEmpty()) {
    TRect gauche = r;
    const int reserve = canvas.TextWidth(texteDroite) + canvas.TextWidth(" ");
    if (r.Width() - reserve > 0) gauche.Right -= reserve;
    EcrireTexte(canvas, gauche, texteGauche, 0, alignVert, true, ".");
  }
  EcrireTexte(canvas, r, texteDroite, 1, alignVert, true, ".");
}

void TDessinImp::EcrireTexteVertical(TCanvas& canvas, const TRect& r, const QString& texte, int alignHoriz,
                                     int alignVert, bool couperTexte, const QString& texteCoupure) {
  const QString t = couperTexte ? TronquerTexte(canvas, texte, r.Height(), texteCoupure) : texte;
  TGardePolice garde(canvas);
  canvas.Font.Orientation = 900;
  canvas.Font.Pitch = 1;
  const QSize taille = canvas.TextExtent(t);
  const int w = taille.width();
  const int h = taille.height();
  const int y = alignVert == 1 ? r.Bottom : alignVert == 2 ? (r.Top + r.Bottom) / 2 + w / 2 : r.Top + w;
  const int x = alignHoriz == 1 ? r.Right - h : alignHoriz == 2 ? (r.Left + r.Right) / 2 - h / 2 : r.Left;
  const QBrush brosse = canvas.Brush();
  canvas.SetBrush(Qt::NoBrush);
  canvas.TextOut(x, y, t);
  canvas.SetBrush(brosse);
}

void TDessinImp::EcrireTexteAvecAngle(TCanvas& canvas, const TRect& r, const QString& texte, double angle,
                                      int alignHoriz) {
  TGardePolice garde(canvas);
  canvas.Font.Orientation = int(std::ceil(angle * 10));
  canvas.Font.Pitch = 1;
  const int d = canvas.TextHeight("T") / 2;
  int x = (r.Right - r.Left - d) / 2 + r.Left;
  if (alignHoriz == 0)
    x = r.Left + d;
  else if (alignHoriz == 1)
    x = r.Right - 3 * d / 2;
  const QBrush brosse = canvas.Brush();
  canvas.SetBrush(Qt::NoBrush);
  canvas.TextOut(x, r.Bottom - d, texte);
  canvas.SetBrush(brosse);
}

void TDessinImp::EcrireTexteIncline(TCanvas& canvas, const TRect& r, const QString& texte, double angle) {
  TGardePolice garde(canvas);
  canvas.Font = CreerPoliceInclinee(canvas.Font, ProcheDessin(angle * 10));
  QPainter& p = canvas.Painter();
  p.save();
  p.setClipRect(r.VersQRect(), Qt::IntersectClip);
  const QBrush brosse = canvas.Brush();
  canvas.SetBrush(Qt::NoBrush);
  canvas.TextOut(r.Left, r.Bottom - canvas.Font.HauteurPixels(), texte);
  canvas.SetBrush(brosse);
  p.restore();
}

bool TDessinImp::EcrireTexteMultiligne(TCanvas& canvas, const TRect& r, const QString& texte, int alignHoriz,
                                       int alignVert, int margeVertical, const QString& separateur,
                                       const QString& texteCoupure) {
  const int L = canvas.Font.HauteurPixels() + margeVertical;
  const int n = L > 0 ? r.Height() / L : 0;
  if (n <= 0 || TrimDessin(texte).isEmpty()) return false;
  QStringList lignes;
  if (!DecomposerTexteAvecRetourChariot(canvas, texte, r.Width(), separateur, &lignes)) {
    TRect bande = r;
    if (alignVert == 0)
      bande.Bottom = r.Top + L;
    else if (alignVert == 1)
      bande.Top = r.Bottom - L;
    EcrireTexte(canvas, bande, texte, alignHoriz, 2, true, texteCoupure);
    return false;
  }
  if (lignes.size() > n) lignes[n - 1] = lignes[n - 1] + separateur + lignes[n];
  const int count = int(std::min<qsizetype>(lignes.size(), n));
  TRect zone = r;
  int sens = alignVert;
  if (alignVert == 2) {
    const int bloc = count * L;
    zone.Top = r.Top + r.Height() / 2 - bloc / 2;
    zone.Bottom = r.Bottom - r.Height() / 2 + bloc / 2;
    sens = 0;
  }
  for (int i = 0; i < count; ++i) {
    TRect bande = zone;
    if (sens == 1) {
      bande.Top = std::max(zone.Bottom - (count - i) * L, zone.Top);
      bande.Bottom = zone.Bottom - (count - i - 1) * L;
    } else {
      bande.Top = zone.Top + i * L;
      bande.Bottom = std::min(zone.Top + (i + 1) * L, zone.Bottom);
    }
    EcrireTexte(canvas, bande, lignes[i], alignHoriz, 2, true, texteCoupure);
  }
  return true;
}

bool TDessinImp::DecomposerTexte(TCanvas& canvas, const QString& chaineADecouper, int largeurMax,
                                 const QString& separateur, QStringList* lignes) {
  if (!lignes) return false;
  return DecoupageTexte::DecomposerTexte([&canvas](const QString& s) { return canvas.TextWidth(s); },
                                         chaineADecouper, largeurMax, separateur, *lignes);
}

bool TDessinImp::DecomposerTexteAvecRetourChariot(TCanvas& canvas, const QString& chaineADecouper, int largeurMax,
                                                  const QString& separateur, QStringList* lignes) {
  if (!lignes) return false;
  return DecoupageTexte::DecomposerTexteAvecRetourChariot([&canvas](const QString& s) { return canvas.TextWidth(s); },
                                                          chaineADecouper, largeurMax, separateur, *lignes);
}

bool TDessinImp::DecomposerTexteAvecRetourChariot(TCanvas& canvas, const QString& chaineADecouper, int largeurMax,
                                                  const QString& separateur, TypeListeString& lignes) {
  lignes.Clear();
  QStringList liste;
  const bool propre = DecomposerTexteAvecRetourChariot(canvas, chaineADecouper, largeurMax, separateur, &liste);
  for (const QString& ligne : liste) lignes.Append(ligne);
  return propre;
}

void TDessinImp::EncadrerParallelogramme(TCanvas& canvas, const TRect& r, double angle, double coeffHauteur,
                                         TColor couleur) {
  const double t = std::tan(angle * std::numbers::pi / 180);
  const double h = r.Height();
  const int w = r.Width();
  const int k = int(std::ceil(t * coeffHauteur * h));
  const int j = int(std::ceil(t * (coeffHauteur - 1) * h));
  const int bas1 = r.Bottom - int(std::ceil((coeffHauteur - 1) * h));
  const int bas2 = r.Bottom - int(std::ceil(coeffHauteur * h));
  canvas.SetBrush(QBrush(CouleurQt(couleur), Qt::SolidPattern));
  const QPoint points[] = {{r.Left + j, bas1}, {r.Left + k, bas2}, {r.Left + k + w, bas2}, {r.Left + j + w, bas1}};
  canvas.Painter().drawPolygon(points, 4);
}

TRect TDessinImp::ReductionCarre(const TRect& r, double rapportCarreRect) {
  const int s = std::min(ProcheDessin(rapportCarreRect * r.Height()), ProcheDessin(rapportCarreRect * r.Width()));
  const int gauche = s < r.Width() ? r.Left + (r.Width() - s) / 2 : r.Left;
  const int haut = s < r.Height() ? r.Top + (r.Height() - s) / 2 : r.Top;
  return {gauche, haut, gauche + s, haut + s};
}

TRect TDessinImp::ReduireRect(const TRect& r, double tauxReduction) {
  const int dx = ProcheDessin((1 - tauxReduction) * r.Width() / 2);
  const int dy = ProcheDessin((1 - tauxReduction) * r.Height() / 2);
  TRect reduit{r.Left + dx, r.Top + dy, r.Right - dx, r.Bottom - dy};
  if (reduit.Right < reduit.Left) reduit.Right = reduit.Left;
  if (reduit.Bottom < reduit.Top) reduit.Bottom = reduit.Top;
  return reduit;
}

TRect TDessinImp::GetRectangleLimiteImage(TCanvas&, const TRect& r, const QImage* image, int align) {
  if (!image || image->isNull()) return r;
  const double g = std::min(double(r.Height()) / image->height(), double(r.Width()) / image->width());
  const int largeur = int(std::trunc(image->width() * g));
  const int hauteur = int(std::trunc(image->height() * g));
  TRect limite = r;
  if (largeur < r.Width()) {
    if (align == 0) {
      limite.Right = r.Left + largeur;
    } else if (align == 1) {
      limite.Left = r.Right - largeur;
    } else {
      const int marge = (r.Width() - largeur) / 2;
      limite.Left += marge;
      limite.Right -= marge;
    }
  }
  if (hauteur < r.Height()) {
    const int marge = (r.Height() - hauteur) / 2;
    limite.Top += marge;
    limite.Bottom -= marge;
  }
  return limite;
}

void TDessinImp::DessinerImage(TCanvas& canvas, const TRect& r, const QImage& bmp) {
  if (bmp.isNull() || r.EstVide()) return;
  canvas.Painter().drawImage(r.VersQRect(), bmp);
}

QImage TDessinImp::ImageDeTravail(const TGraphique& image, bool niveauDeGris, TColor couleurFond) {
  QImage travail;
  if (image.Classe() == TClasseGraphique::Png) {
    TGraphique bitmap(TClasseGraphique::Bitmap);
    image.InitTransparentBitmap(bitmap, couleurFond);
    travail = bitmap.Image().convertToFormat(QImage::Format_RGB32);
  } else if (image.Transparent()) {
    travail = QImage(image.Width(), image.Height(), QImage::Format_RGB32);
    travail.fill(CouleurQt(couleurFond));
    QPainter p(&travail);
    p.drawPixmap(0, 0, image.PixmapTransparente());
  } else {
    travail = image.Image().convertToFormat(QImage::Format_RGB32);
  }
  if (niveauDeGris) {
    for (int y = 0; y < travail.height(); ++y) {
      auto* ligne = reinterpret_cast<QRgb*>(travail.scanLine(y));
      for (int x = 0; x < travail.width(); ++x) {
        const QRgb px = ligne[x];
        const int gris = ProcheDessin(0.3 * qRed(px) + 0.59 * qGreen(px) + 0.11 * qBlue(px));
        ligne[x] = qRgb(gris, gris, gris);
      }
    }
  }
  return travail;
}

void TDessinImp::DessinerImageSurCanvas(TCanvas& canvas, const TRect& r, const TGraphique* image, bool niveauDeGris,
                                        TColor couleurFondImage) {
  if (!image || image->EstVide()) return;
  const TColor fond = couleurFondImage == clNone ? canvas.BrushColor() : couleurFondImage;
  DessinerImage(canvas, r, ImageDeTravail(*image, niveauDeGris, fond));
}

void TDessinImp::DessinerEllipseSurCanvas(TCanvas& canvas, int xc, int yc, int a, int b, Qt::PenStyle stylePen,
                                          TColor couleurPen, TColor couleurBrush) {
  TGardeCrayon garde(canvas);
  canvas.SetBrush(couleurBrush == clNone ? QBrush(Qt::NoBrush) : QBrush(CouleurQt(couleurBrush), Qt::SolidPattern));
  canvas.SetPen(CrayonDe(canvas.Pen(), couleurPen, stylePen));
  canvas.Painter().drawEllipse(QRect(xc - a, yc - b, 2 * a, 2 * b));
}

void TDessinImp::DessinerCercleSurCanvas(TCanvas& canvas, int xc, int yc, int r, Qt::PenStyle stylePen,
                                         TColor couleurPen, TColor couleurBrush) {
  DessinerEllipseSurCanvas(canvas, xc, yc, r, r, stylePen, couleurPen, couleurBrush);
}
