// Draws the program's own pictures and cursors, in the reference colour set
// "Olive" on magenta (the colour key), without antialiasing so that every
// pixel is one of the set's shades, magenta, white or black; then writes
// the Qt resource collection that lists them.
//
//   GenererImages <output folder>
//
// Writes <folder>/BMP/*.png, PNG/*.png, CUR/*.png and <folder>/images.qrc,
// whose aliases are the resource names ("BMP/crayon", "CUR/CurseurClic"),
// and the pictures of the default skin in <folder>/SKIN (controls/skin/defaut).
// A cursor picture carries its hot spot as the PNG text "PointChaud" = "x,y".

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cstdio>
#include <functional>

#include "controls/curseurs/TableCurseurs.h"

namespace {

// The shades of "Olive" as QRgb (the set's TColor values are 0x00BBGGRR).
constexpr QRgb DepuisTColor(unsigned c) { return 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }
const QColor Light = QColor::fromRgb(DepuisTColor(0xE5FFFE));
const QColor Legere = QColor::fromRgb(DepuisTColor(0xC2F2F1));
const QColor Claire = QColor::fromRgb(DepuisTColor(0x8DD9D6));
const QColor Moyen1 = QColor::fromRgb(DepuisTColor(0x66CCC9));
const QColor Moyen2 = QColor::fromRgb(DepuisTColor(0x3EB3AF));
const QColor Foncee = QColor::fromRgb(DepuisTColor(0x1C8C89));
const QColor Sombre = QColor::fromRgb(DepuisTColor(0x0A6663));
const QColor Magenta = QColor(255, 0, 255);
const QColor Blanc = Qt::white;

// The colours of one drawing: the outline, the fill and the detail.
struct TEncre {
  QColor Trait, Fond, Detail;
};
const TEncre EncreNormale{Sombre, Light, Foncee};
const TEncre EncreInactive{Claire, Light, Legere};

struct TPeintre {
  QPainter& P;
  QRect R;  // the frame to draw in
  TEncre E;
  const QString& Nom;

  int X(double f) const { return R.left() + int(f * (R.width() - 1) + 0.5); }
  int Y(double f) const { return R.top() + int(f * (R.height() - 1) + 0.5); }
  QPoint Pt(double fx, double fy) const { return {X(fx), Y(fy)}; }
  void Plume(const QColor& c, int largeur = 1) {
    P.setPen(QPen(c, largeur, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  }
  void Polygone(std::initializer_list<QPoint> points, const QColor& fond) {
    Plume(E.Trait);
    P.setBrush(fond);
    P.drawPolygon(QPolygon(QList<QPoint>(points)));
  }
  void Boite(double x0, double y0, double x1, double y1, const QColor& fond) {
    Plume(E.Trait);
    P.setBrush(fond);
    P.drawRect(QRect(Pt(x0, y0), Pt(x1, y1)));
  }
  void Ligne(double x0, double y0, double x1, double y1, const QColor& c, int largeur = 1) {
    Plume(c, largeur);
    P.drawLine(Pt(x0, y0), Pt(x1, y1));
  }
};

void Fleche(TPeintre& d, int sens) {  // 0 up, 1 down, 2 left, 3 right
  auto t = [&](double a, double b) {
    return sens == 0 ? d.Pt(a, b) : sens == 1 ? d.Pt(a, 1 - b) : sens == 2 ? d.Pt(b, a) : d.Pt(1 - b, a);
  };
  d.Polygone({t(0.5, 0.1), t(0.9, 0.55), t(0.65, 0.55), t(0.65, 0.9), t(0.35, 0.9), t(0.35, 0.55), t(0.1, 0.55)},
             d.E.Fond);
}

void Tete(TPeintre& d) {
  d.Plume(d.E.Trait);
  d.P.setBrush(d.E.Fond);
  d.P.drawEllipse(QRect(d.Pt(0.3, 0.08), d.Pt(0.7, 0.48)));
  d.P.drawChord(QRect(d.Pt(0.1, 0.55), d.Pt(0.9, 1.35)), 0, 180 * 16);
}

void Coche(TPeintre& d, const QColor& c) {
  d.Ligne(0.2, 0.5, 0.42, 0.75, c, 2);
  d.Ligne(0.42, 0.75, 0.82, 0.22, c, 2);
}

// The drawing of a picture, chosen from the words of its name.
void Dessiner(TPeintre d) {
  const QString& n = d.Nom;
  auto a = [&](const char* mot) { return n.contains(QLatin1String(mot), Qt::CaseInsensitive); };
  if (a("VerrouillerApplication")) {
    // A padlock: closed (lock), its shackle raised and open (unlock).
    const bool ouvert = a("Deverrouiller");
    d.Plume(d.E.Trait, 2);
    d.P.setBrush(Qt::NoBrush);
    d.P.drawArc(QRect(d.Pt(0.3, ouvert ? 0.02 : 0.12), d.Pt(0.7, ouvert ? 0.42 : 0.52)), 0, 180 * 16);
    d.Ligne(0.3, ouvert ? 0.22 : 0.32, 0.3, 0.48, d.E.Trait, 2);
    if (!ouvert) d.Ligne(0.7, 0.32, 0.7, 0.48, d.E.Trait, 2);
    d.Boite(0.18, 0.48, 0.82, 0.95, d.E.Detail);
    d.Ligne(0.5, 0.62, 0.5, 0.8, Blanc, 2);
  } else if (a("AffichageListe")) {
    // A list: a sheet with its rows.
    d.Boite(0.08, 0.08, 0.92, 0.92, Blanc);
    d.Boite(0.08, 0.08, 0.92, 0.26, d.E.Detail);
    for (double y : {0.42, 0.58, 0.74}) d.Ligne(0.2, y, 0.8, y, d.E.Trait);
  } else if (a("AffichageProfilAutorisation")) {
    // A person and the tick of its rights.
    Tete(d);
    Coche(d, d.E.Detail);
  } else if (a("AffichageAffectation")) {
    // A person given to a sheet.
    const QRect bas(d.R.left(), d.R.top() + d.R.height() / 4, d.R.width() / 2, d.R.height() * 3 / 4);
    TPeintre gauche{d.P, bas, d.E, d.Nom};
    Tete(gauche);
    d.Boite(0.58, 0.1, 0.95, 0.6, Blanc);
    d.Ligne(0.65, 0.25, 0.88, 0.25, d.E.Detail);
    d.Ligne(0.65, 0.42, 0.88, 0.42, d.E.Detail);
    d.Ligne(0.45, 0.75, 0.75, 0.75, d.E.Trait, 2);
    d.Ligne(0.75, 0.75, 0.75, 0.62, d.E.Trait, 2);
  } else if (a("AffichageParametres")) {
    // Settings: three sliders and their knobs.
    const double curseurs[] = {0.3, 0.7, 0.45};
    for (int i = 0; i < 3; ++i) {
      const double y = 0.2 + 0.3 * i;
      d.Ligne(0.1, y, 0.9, y, d.E.Trait);
      d.Boite(curseurs[i] - 0.1, y - 0.1, curseurs[i] + 0.1, y + 0.1, d.E.Detail);
    }
  } else if (a("MessageInformation") || a("MessageConfirmation")) {
    // A disc with "i" (information) or "?" (confirmation).
    d.Plume(d.E.Trait);
    d.P.setBrush(d.E.Detail);
    d.P.drawEllipse(QRect(d.Pt(0.0, 0.0), d.Pt(1.0, 1.0)));
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(std::max(8, d.R.height() - 3));
    police.setBold(true);
    d.P.setFont(police);
    d.P.setPen(Blanc);
    d.P.drawText(d.R, Qt::AlignCenter, a("Information") ? QStringLiteral("i") : QStringLiteral("?"));
  } else if (a("FenetreTaille")) {
    // Maximise: one large window; the custom size: two windows one over the other.
    if (a("Maximiser")) {
      d.Boite(0.1, 0.1, 0.9, 0.9, d.E.Fond);
      d.Boite(0.1, 0.1, 0.9, 0.28, d.E.Detail);
    } else {
      d.Boite(0.35, 0.1, 0.9, 0.62, d.E.Fond);
      d.Boite(0.1, 0.38, 0.65, 0.9, d.E.Fond);
      d.Boite(0.1, 0.38, 0.65, 0.52, d.E.Detail);
    }
  } else if (a("CarreBlanc")) {
    d.Boite(0.1, 0.1, 0.9, 0.9, Blanc);
  } else if (a("Retaillage")) {
    for (double k : {0.3, 0.55, 0.8}) d.Ligne(k, 0.95, 0.95, k, d.E.Detail);
  } else if (a("Coche")) {
    if (a("Cadre")) d.Boite(0.05, 0.05, 0.95, 0.95, Blanc);
    if (!a("Vide")) Coche(d, a("Grise") ? d.E.Detail : d.E.Trait);
  } else if (a("CREATIONGAUCHE")) {
    Fleche(d, 3);
  } else if (a("CREATIONDROITE")) {
    Fleche(d, 2);
  } else if (a("Clef")) {
    // A key: a ring, its shank and two teeth.
    d.Plume(d.E.Trait);
    d.P.setBrush(d.E.Fond);
    d.P.drawEllipse(QRect(d.Pt(0.05, 0.3), d.Pt(0.45, 0.7)));
    d.Boite(0.4, 0.44, 0.95, 0.56, d.E.Detail);
    d.Boite(0.7, 0.56, 0.78, 0.75, d.E.Detail);
    d.Boite(0.86, 0.56, 0.95, 0.7, d.E.Detail);
  } else if (a("CumulSans")) {
    // No cumulation: an empty level crossed out.
    d.Boite(0.15, 0.55, 0.85, 0.85, d.E.Fond);
    d.Ligne(0.15, 0.15, 0.85, 0.85, d.E.Trait, 2);
  } else if (a("Croix") || a("Detruire") || a("SensInterdit")) {
    d.Ligne(0.2, 0.2, 0.8, 0.8, d.E.Trait, 2);
    d.Ligne(0.2, 0.8, 0.8, 0.2, d.E.Trait, 2);
  } else if (a("+Ajout") || a("CREATIONPLUS")) {
    d.Boite(0.42, 0.15, 0.58, 0.85, d.E.Fond);
    d.Boite(0.15, 0.42, 0.85, 0.58, d.E.Fond);
  } else if (a("+Retrait")) {
    d.Boite(0.15, 0.42, 0.85, 0.58, d.E.Fond);
  } else if (a("VersLeHaut")) {
    Fleche(d, 0);
  } else if (a("VersLeBas") || a("Ranger")) {
    Fleche(d, 1);
  } else if (a("Precedent") || a("VersLaGauche")) {
    Fleche(d, 2);
  } else if (a("Suivant") || a("VersLaDroite") || a("Deplacer")) {
    Fleche(d, 3);
  } else if (a("Intervertir") || a("Double")) {
    d.Ligne(0.15, 0.35, 0.85, 0.35, d.E.Trait, 2);
    d.Ligne(0.15, 0.65, 0.85, 0.65, d.E.Detail, 2);
    d.Polygone({d.Pt(0.85, 0.2), d.Pt(0.95, 0.35), d.Pt(0.85, 0.5)}, d.E.Fond);
    d.Polygone({d.Pt(0.15, 0.5), d.Pt(0.05, 0.65), d.Pt(0.15, 0.8)}, d.E.Fond);
  } else if (a("Rotation")) {
    d.Plume(d.E.Trait, 2);
    d.P.setBrush(Qt::NoBrush);
    d.P.drawArc(QRect(d.Pt(0.15, 0.15), d.Pt(0.85, 0.85)), a("+90") ? 90 * 16 : 0, 270 * 16);
  } else if (a("crayon") || a("Pinceau") || a("Correcteur")) {
    d.Polygone({d.Pt(0.15, 0.85), d.Pt(0.2, 0.6), d.Pt(0.7, 0.1), d.Pt(0.9, 0.3), d.Pt(0.4, 0.8)}, d.E.Fond);
    d.Ligne(0.2, 0.6, 0.4, 0.8, d.E.Detail);
  } else if (a("Corbeille") || a("Poubelle")) {
    d.Boite(0.25, 0.3, 0.75, 0.9, d.E.Fond);
    d.Boite(0.15, 0.18, 0.85, 0.3, d.E.Detail);
  } else if (a("Duplication") || a("Fichier")) {
    d.Boite(0.1, 0.1, 0.6, 0.6, d.E.Fond);
    d.Boite(0.4, 0.4, 0.9, 0.9, d.E.Detail);
  } else if (a("3Points")) {
    for (double x : {0.2, 0.5, 0.8}) d.Boite(x - 0.08, 0.55, x + 0.08, 0.7, d.E.Trait);
  } else if (a("Cumul")) {
    const QColor niveaux[] = {Light, Claire, Moyen1, Foncee, Sombre};
    int niveau = a("Sombre") ? 4 : a("Fonce") ? 3 : a("Moyen") ? 2 : a("Clair") ? 1 : a("Light") ? 0 : 2;
    for (int i = 0; i <= niveau; ++i) d.Boite(0.1 + 0.16 * i, 0.85 - 0.16 * (i + 1), 0.24 + 0.16 * i, 0.85, niveaux[i]);
  } else if (a("DeployerDetailLigneOuvert") || a("DeployerPourListe")) {
    d.Polygone({d.Pt(0.2, 0.3), d.Pt(0.8, 0.3), d.Pt(0.5, 0.75)}, d.E.Fond);
  } else if (a("Deployer")) {
    d.Polygone({d.Pt(0.3, 0.2), d.Pt(0.75, 0.5), d.Pt(0.3, 0.8)}, d.E.Fond);
  } else if (a("Tri")) {
    d.Polygone({d.Pt(0.5, 0.1), d.Pt(0.85, 0.45), d.Pt(0.15, 0.45)}, d.E.Fond);
    d.Polygone({d.Pt(0.15, 0.55), d.Pt(0.85, 0.55), d.Pt(0.5, 0.9)}, d.E.Detail);
  } else if (a("Oeil")) {
    d.Plume(d.E.Trait);
    d.P.setBrush(d.E.Fond);
    d.P.drawEllipse(QRect(d.Pt(0.05, 0.25), d.Pt(0.95, 0.75)));
    d.P.setBrush(d.E.Trait);
    d.P.drawEllipse(QRect(d.Pt(0.38, 0.35), d.Pt(0.62, 0.65)));
  } else if (a("Portrait") || a("Contact") || a("Monsieur") || a("Assistant") || a("Absence") || a("Infirmerie")) {
    Tete(d);
  } else if (a("Texte")) {
    for (int i = 0; i < 4; ++i) {
      const double l = i % 2 ? 0.5 : 0.8;
      const double x0 = a("Gauche") ? 0.1 : a("Droite") ? 0.9 - l : 0.5 - l / 2;
      d.Ligne(x0, 0.2 + 0.2 * i, x0 + l, 0.2 + 0.2 * i, d.E.Trait);
    }
  } else if (a("Punaise")) {
    d.Boite(0.3, 0.1, 0.7, 0.45, d.E.Fond);
    d.Ligne(0.15, 0.45, 0.85, 0.45, d.E.Trait, 2);
    d.Ligne(0.5, 0.45, 0.5, 0.92, d.E.Detail, 2);
  } else if (a("Photo")) {
    d.Boite(0.08, 0.3, 0.92, 0.85, d.E.Fond);
    d.Boite(0.35, 0.15, 0.65, 0.3, d.E.Detail);
    d.P.setBrush(d.E.Detail);
    d.P.drawEllipse(QRect(d.Pt(0.35, 0.42), d.Pt(0.65, 0.72)));
  } else if (a("Outils") || a("Parametres")) {
    d.Ligne(0.2, 0.8, 0.65, 0.35, d.E.Trait, 3);
    d.Plume(d.E.Trait, 2);
    d.P.setBrush(Qt::NoBrush);
    d.P.drawEllipse(QRect(d.Pt(0.55, 0.1), d.Pt(0.9, 0.45)));
  } else if (a("PleinEcran") || a("Agrandissement")) {
    for (auto [x, y] : {std::pair{0.1, 0.1}, {0.9, 0.1}, {0.1, 0.9}, {0.9, 0.9}}) {
      d.Ligne(x, y, x + (x < 0.5 ? 0.3 : -0.3), y, d.E.Trait, 2);
      d.Ligne(x, y, x, y + (y < 0.5 ? 0.3 : -0.3), d.E.Trait, 2);
    }
  } else if (a("Image") || a("Cours") || a("Periode") || a("Retard") || a("Eclusion")) {
    d.Boite(0.1, 0.15, 0.9, 0.85, d.E.Fond);
    d.Boite(0.1, 0.15, 0.9, 0.35, d.E.Detail);
    d.Ligne(0.3, 0.5, 0.7, 0.5, d.E.Trait);
    d.Ligne(0.3, 0.7, 0.6, 0.7, d.E.Trait);
  } else if (a("Main")) {
    d.Plume(d.E.Trait);
    d.P.setBrush(d.E.Fond);
    d.P.drawRoundedRect(QRect(d.Pt(0.2, 0.35), d.Pt(0.8, 0.9)), 3, 3);
    for (double x : {0.25, 0.4, 0.55, 0.7}) d.Boite(x, 0.1, x + 0.1, 0.4, d.E.Fond);
  } else if (a("Clic") || a("Inclure")) {
    d.Plume(d.E.Trait);
    d.P.setBrush(d.E.Fond);
    d.P.drawRoundedRect(QRect(d.Pt(0.25, 0.05), d.Pt(0.75, 0.95)), 4, 4);
    d.Ligne(0.25, 0.4, 0.75, 0.4, d.E.Trait);
    const double x0 = a("Droit") ? 0.5 : 0.25;
    d.Boite(x0, 0.05, x0 + 0.25, 0.4, d.E.Detail);
  } else {
    // Empty buttons, "choixFamille", "ModifEnMultiSelection" and the rest: a framed mark.
    d.Plume(d.E.Trait);
    d.P.setBrush(d.E.Fond);
    d.P.drawRoundedRect(QRect(d.Pt(0.1, 0.1), d.Pt(0.9, 0.9)), 2, 2);
    if (!a("Vide")) d.Boite(0.4, 0.4, 0.6, 0.6, d.E.Detail);
  }
}

// A picture: one frame, or a strip of the six frames of a flat button
// (normal, disabled, pressed, down, hovered, down and hovered).
QImage Image(const QString& nom, int largeur, int hauteur, bool bande) {
  const int cadres = bande ? 6 : 1;
  QImage image(largeur * cadres, hauteur, QImage::Format_RGB32);
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(3780);
  image.fill(Magenta);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < cadres; ++i) {
    QRect r(i * largeur, 0, largeur, hauteur);
    if (bande && i >= 2) {
      p.setPen(i == 2 || i == 5 ? Sombre : Foncee);
      p.setBrush(i == 3 ? Moyen1 : i == 4 ? Legere : i == 5 ? Claire : Moyen2);
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    if (bande && i == 2) r.translate(1, 1);
    Dessiner(TPeintre{p, r.adjusted(1, 1, -1, -1), i == 1 ? EncreInactive : EncreNormale, nom});
  }
  return image;
}

struct TImageDecrite {
  const char* Genre;
  const char* Nom;
  int Largeur, Hauteur;
  bool Bande;
};

// Every picture the program asks for by name. The title-band buttons and
// the assistant's strip "MonsieurFiche" (its fourth 18 × 18 picture is the
// assistant) are six-frame strips of 18 × 18; the list buttons are strips of
// 15 × 15; the other glyphs 16 × 16.
const TImageDecrite Images[] = {
    // Glyphs of the skin data, window kinds 0 and 1 (resource names).
    {"BMP", "+AjoutItem", 15, 15, true},
    // The creation row of the lists.
    {"BMP", "CREATIONGAUCHE", 12, 12, false},
    {"BMP", "CREATIONDROITE", 12, 12, false},
    {"BMP", "CREATIONPLUS", 12, 12, false},
    {"BMP", "+RetraitItem", 15, 15, true},
    {"BMP", "BtnVide", 15, 15, true},
    {"BMP", "BtnListeVide", 15, 15, true},
    {"BMP", "Btn3Points", 15, 15, true},
    {"BMP", "Btn3PointsPetit", 11, 11, true},
    {"BMP", "ModifEnMultiSelection", 16, 16, false},
    {"BMP", "TriCurseur", 16, 16, false},
    {"BMP", "FlecheVersLeHautPourListe", 15, 15, true},
    {"BMP", "FlecheVersLeBasPourListe", 15, 15, true},
    {"BMP", "AgrandissementFicheCours", 16, 16, false},
    {"BMP", "crayon", 16, 16, false},
    {"BMP", "DeployerDetailLigne", 16, 16, false},
    {"BMP", "choixFamille", 16, 16, false},
    {"BMP", "IntervertirColonne", 16, 16, false},
    {"BMP", "IntervertirLigneDerriere", 16, 16, false},
    {"BMP", "IntervertirLigneDevant", 16, 16, false},
    {"BMP", "CumulSombre", 15, 15, true},
    {"BMP", "CumulFonce", 15, 15, true},
    {"BMP", "CumulMoyen", 15, 15, true},
    {"BMP", "CumulClair", 15, 15, true},
    {"BMP", "CumulLight", 15, 15, true},
    {"BMP", "CumulerListe", 15, 15, true},
    {"BMP", "CumulSans", 15, 15, true},
    // The action buttons of the lists' side panel.
    {"BMP", "ClefPourListe", 15, 15, true},
    {"BMP", "CrayonPourListe", 15, 15, true},
    {"BMP", "PoubellePourListe", 15, 15, true},
    {"BMP", "CumulSombre1Etat", 15, 15, false},
    {"BMP", "CumulFonce1Etat", 15, 15, false},
    {"BMP", "CumulMoyen1Etat", 15, 15, false},
    {"BMP", "CumulClair1Etat", 15, 15, false},
    {"BMP", "BtnPeriodeSkine", 15, 15, true},
    {"BMP", "DeployerPourListe", 16, 16, false},
    {"BMP", "DeployerDetailLigneFerme", 16, 16, false},
    {"BMP", "DeployerDetailLigneOuvert", 16, 16, false},
    {"BMP", "InsererImage", 16, 16, false},
    {"BMP", "CorrecteurOrthographe", 16, 16, false},
    {"BMP", "AfficherCoursPromo+TD", 16, 16, false},
    {"BMP", "AfficherCoursTD+Promo", 16, 16, false},
    {"BMP", "AfficherCoursTD+TD", 16, 16, false},
    {"BMP", "AfficherCoursGroupe+Promo+TD", 16, 16, false},
    {"BMP", "BtnCoursNonPlaces", 15, 15, true},
    {"BMP", "Corbeille", 16, 16, false},
    {"BMP", "Duplication", 16, 16, false},
    {"BMP", "AfficherCours+DemandeReservation", 16, 16, false},
    {"BMP", "OeilPourScrollInactif", 16, 16, false},
    {"BMP", "PortraitSilhouette", 16, 16, false},
    {"BMP", "MasquerCoursAnnules", 16, 16, false},
    {"BMP", "PassageAuPrecedent", 16, 16, false},
    {"BMP", "PassageAuSuivant", 16, 16, false},
    {"BMP", "TriPourParametres", 16, 16, false},
    {"BMP", "TexteCentre", 16, 16, false},
    {"BMP", "TexteFerGauche", 16, 16, false},
    {"BMP", "TexteFerDroite", 16, 16, false},
    {"BMP", "Rotation+90", 16, 16, false},
    {"BMP", "Rotation-90", 16, 16, false},
    // Common glyphs: the title-band buttons and the assistant.
    {"BMP", "CroixPourFermetureFenetre", 18, 18, true},
    {"BMP", "MonsieurFiche", 18, 18, true},
    {"BMP", "OutilsPourBandeauTitre", 18, 18, true},
    {"BMP", "PhotoPourBandeauTitre", 18, 18, true},
    {"BMP", "ContactPourBandeauTitre", 18, 18, true},
    {"BMP", "PunaisePourBandeauTitre", 18, 18, true},
    {"BMP", "AssistantSaisieAppreciation", 18, 18, true},
    {"BMP", "PleinEcranPourBandeauTitre", 18, 18, true},
    // PNG pictures of the cache and the screens.
    {"PNG", "CarreBlanc16", 16, 16, false},
    {"PNG", "RetaillageFenetre", 16, 16, false},
    {"PNG", "CocheVerte", 16, 16, false},
    {"PNG", "CocheVerteAvecCadre", 16, 16, false},
    {"PNG", "CocheGrise", 16, 16, false},
    {"PNG", "CocheVideAvecCadre", 16, 16, false},
    {"PNG", "CocheGriseAvecCadre", 16, 16, false},
    // The icons of the message boxes' bands.
    {"PNG", "MessageInformationIcone", 18, 18, false},
    {"PNG", "MessageConfirmationIcone", 18, 18, false},
    // The title band's maximise and restore buttons.
    {"PNG", "FenetreTailleMaximiser", 18, 18, true},
    {"PNG", "FenetreTaillePersonnalisee", 18, 18, true},
    // The controller's lock button (lock, unlock) and the pictures of its displays.
    {"PNG", "VerrouillerApplication", 24, 24, true},
    {"PNG", "VerrouillerApplicationDeverrouiller", 24, 24, true},
    {"PNG", "AffichageListe", 22, 22, true},
    {"PNG", "AffichageProfilAutorisation", 22, 22, true},
    {"PNG", "AffichageAffectation", 22, 22, true},
    {"PNG", "AffichageParametres", 22, 22, true},
};

// A 32 × 32 cursor: an arrow whose tip is the hot spot, with the cursor's
// own mark beside it; the double-headed and the hand cursors point at their centre.
QImage Curseur(const QString& nom, QPoint& pointChaud) {
  QImage image(32, 32, QImage::Format_RGB32);
  image.fill(Magenta);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  const bool centre = nom.contains(QLatin1String("Poignee")) || nom.contains(QLatin1String("Main"));
  if (centre) {
    pointChaud = QPoint(15, 15);
    Dessiner(TPeintre{p, QRect(4, 4, 24, 24), EncreNormale, nom});
  } else {
    pointChaud = QPoint(0, 0);
    p.setPen(Sombre);
    p.setBrush(Blanc);
    p.drawPolygon(QPolygon(
        {QPoint(0, 0), QPoint(0, 15), QPoint(4, 11), QPoint(7, 17), QPoint(9, 16), QPoint(6, 10), QPoint(11, 10)}));
    Dessiner(TPeintre{p, QRect(13, 13, 18, 18), EncreNormale, nom});
  }
  return image;
}

// A skin picture: `etats` frames of w × h side by side (normal, hot,
// pressed, disabled), each a framed face whose middle is filled.
QImage ImageSkin(int largeur, int hauteur, int etats, bool rond, bool progression) {
  QImage image(largeur * etats, hauteur * (progression ? 2 : 1), QImage::Format_RGB32);
  image.fill(Magenta);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QColor fonds[] = {Light, Legere, Claire, Blanc};
  const QColor traits[] = {Foncee, Sombre, Sombre, Claire};
  for (int i = 0; i < etats; ++i) {
    const QRect r(i * largeur, 0, largeur - 1, hauteur - 1);
    p.setPen(traits[i]);
    p.setBrush(fonds[i]);
    if (rond) p.drawEllipse(r.adjusted(1, 1, -1, -1));
    else p.drawRoundedRect(r, 3, 3);
    if (!rond) {
      p.setPen(i == 3 ? Legere : Moyen1);
      p.drawLine(r.left() + 2, r.bottom() - 2, r.right() - 2, r.bottom() - 2);
    }
  }
  if (progression) {
    p.setPen(Sombre);
    p.setBrush(Moyen2);
    p.drawRect(QRect(0, hauteur, largeur * etats - 1, hauteur - 1));
  }
  return image;
}

// A scroll bar's picture, 16 × 16 frames: the groove, the thumb, the thumb
// held, the disabled bar, then below them the two arrow buttons ("moins",
// "plus") pointing left and right, or up and down.
QImage ImageBarreDefilement(bool horizontale) {
  constexpr int C = 16;
  QImage image(4 * C, 2 * C, QImage::Format_RGB32);
  image.fill(Magenta);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  // The groove: a light band between two lines along the bar.
  p.fillRect(QRect(0, 0, C, C), Legere);
  p.setPen(Claire);
  if (horizontale) {
    p.drawLine(0, 0, C - 1, 0);
    p.drawLine(0, C - 1, C - 1, C - 1);
  } else {
    p.drawLine(0, 0, 0, C - 1);
    p.drawLine(C - 1, 0, C - 1, C - 1);
  }
  // The thumb, then held: a rounded face with three grip lines.
  for (int i = 1; i <= 2; ++i) {
    const QRect r(i * C + 1, 1, C - 3, C - 3);
    p.setPen(i == 1 ? Foncee : Sombre);
    p.setBrush(i == 1 ? Claire : Moyen1);
    p.drawRoundedRect(r, 3, 3);
    p.setPen(i == 1 ? Foncee : Sombre);
    for (int k = -2; k <= 2; k += 2) {
      if (horizontale) p.drawLine(i * C + 7 + k, 5, i * C + 7 + k, 10);
      else p.drawLine(i * C + 5, 7 + k, i * C + 10, 7 + k);
    }
  }
  // The disabled bar: a plain pale band.
  p.fillRect(QRect(3 * C, 0, C, C), Light);
  p.setPen(Claire);
  if (horizontale) {
    p.drawLine(3 * C, 0, 4 * C - 1, 0);
    p.drawLine(3 * C, C - 1, 4 * C - 1, C - 1);
  } else {
    p.drawLine(3 * C, 0, 3 * C, C - 1);
    p.drawLine(4 * C - 1, 0, 4 * C - 1, C - 1);
  }
  // The arrow buttons.
  for (int i = 0; i < 2; ++i) {
    const QRect r(i * C + 1, C + 1, C - 3, C - 3);
    p.setPen(Foncee);
    p.setBrush(Light);
    p.drawRoundedRect(r, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(Sombre);
    const int cx = i * C + 7, cy = C + 7;
    QPolygon fleche;
    if (horizontale) {
      const int s = i == 0 ? -1 : 1;
      fleche << QPoint(cx + 2 * s, cy) << QPoint(cx - 2 * s, cy - 4) << QPoint(cx - 2 * s, cy + 4);
    } else {
      const int s = i == 0 ? -1 : 1;
      fleche << QPoint(cx, cy + 2 * s) << QPoint(cx - 4, cy - 2 * s) << QPoint(cx + 4, cy - 2 * s);
    }
    p.drawPolygon(fleche);
  }
  return image;
}

struct TImageSkinDecrite {
  const char* Nom;
  int Largeur, Hauteur, Etats;
  bool Rond, Progression;
};

// The default skin's pictures; their parts are described in controls/skin/defaut/skin.json.
const TImageSkinDecrite ImagesSkin[] = {
    {"button", 30, 22, 4, false, false},     {"scrollbar", 16, 16, 4, false, false},
    {"gauge", 40, 16, 1, false, true},       {"slider", 12, 20, 4, false, false},
    {"panel", 30, 30, 1, false, false},      {"edit", 30, 20, 4, false, false},
    {"combobox", 30, 20, 4, false, false},   {"checkbox", 13, 13, 4, false, false},
    {"radiobutton", 13, 13, 4, true, false}, {"scrollbox", 30, 30, 1, false, false},
};

// The wait windows' pictures: the gauge's element (12 high, for a 16-high
// gauge; one fill colour, which the gauge recolours), the logo and the
// 168 × 168 picture of the plain wait window.
QImage ImageJaugeInfinie() {
  QImage image(12, 12, QImage::Format_RGB32);
  image.fill(Magenta);
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  p.setBrush(Foncee);
  p.drawRoundedRect(QRect(0, 0, 12, 12), 3, 3);
  p.setBrush(Light);
  p.drawRect(QRect(3, 3, 2, 2));
  return image;
}

// An hourglass in a circle.
QImage Sablier(int cote, const QColor& fond) {
  QImage image(cote, cote, QImage::Format_RGB32);
  image.fill(fond);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  const double c = cote;
  p.setPen(QPen(Sombre, c / 32));
  p.setBrush(Light);
  p.drawEllipse(QRectF(c * 0.06, c * 0.06, c * 0.88, c * 0.88));
  p.setBrush(Foncee);
  p.drawRect(QRectF(c * 0.28, c * 0.18, c * 0.44, c * 0.06));
  p.drawRect(QRectF(c * 0.28, c * 0.76, c * 0.44, c * 0.06));
  p.setBrush(Legere);
  const QPolygonF verre({QPointF(c * 0.32, c * 0.24), QPointF(c * 0.68, c * 0.24), QPointF(c * 0.52, c * 0.5),
                         QPointF(c * 0.68, c * 0.76), QPointF(c * 0.32, c * 0.76), QPointF(c * 0.48, c * 0.5)});
  p.drawPolygon(verre);
  p.setPen(Qt::NoPen);
  p.setBrush(Moyen2);
  p.drawPolygon(QPolygonF({QPointF(c * 0.38, c * 0.30), QPointF(c * 0.62, c * 0.30), QPointF(c * 0.5, c * 0.46)}));
  p.drawPolygon(QPolygonF({QPointF(c * 0.5, c * 0.62), QPointF(c * 0.64, c * 0.74), QPointF(c * 0.36, c * 0.74)}));
  return image;
}

bool Ecrire(const QImage& image, const QString& chemin) {
  if (!image.save(chemin, "PNG")) {
    std::fprintf(stderr, "GenererImages: cannot write %s\n", qPrintable(chemin));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: GenererImages <output folder>\n");
    return 2;
  }
  const QDir sortie(QString::fromLocal8Bit(argv[1]));
  for (const char* genre : {"BMP", "PNG", "CUR", "SKIN"})
    if (!sortie.mkpath(QLatin1String(genre))) return 1;
  QStringList entrees;
  auto inscrire = [&](const QString& alias) {
    entrees << QStringLiteral("  <file alias=\"%1\">%1.png</file>").arg(alias);
  };
  for (const TImageDecrite& d : Images) {
    const QString alias = QLatin1String(d.Genre) + QLatin1Char('/') + QLatin1String(d.Nom);
    if (!Ecrire(Image(QLatin1String(d.Nom), d.Largeur, d.Hauteur, d.Bande), sortie.filePath(alias + ".png"))) return 1;
    inscrire(alias);
  }
  for (int numero = PremierCurseurNomme; numero <= DernierCurseurNomme; ++numero) {
    const QString nom = QLatin1String(NomsCurseurs[numero]);
    QPoint pointChaud;
    QImage image = Curseur(nom, pointChaud);
    image.setText(QLatin1String(CleTextePointChaud), QStringLiteral("%1,%2").arg(pointChaud.x()).arg(pointChaud.y()));
    const QString alias = QStringLiteral("CUR/") + nom;
    if (!Ecrire(image, sortie.filePath(alias + ".png"))) return 1;
    inscrire(alias);
  }
  for (const TImageSkinDecrite& d : ImagesSkin)
    if (!Ecrire(ImageSkin(d.Largeur, d.Hauteur, d.Etats, d.Rond, d.Progression),
                sortie.filePath(QStringLiteral("SKIN/") + QLatin1String(d.Nom) + ".png")))
      return 1;
  if (!Ecrire(ImageBarreDefilement(true), sortie.filePath(QStringLiteral("SKIN/hscrollbar.png"))) ||
      !Ecrire(ImageBarreDefilement(false), sortie.filePath(QStringLiteral("SKIN/vscrollbar.png"))))
    return 1;
  if (!sortie.mkpath(QStringLiteral("JPEG"))) return 1;
  if (!Ecrire(ImageJaugeInfinie(), sortie.filePath(QStringLiteral("PNG/ImageJaugeInfinie.png"))) ||
      !Ecrire(Sablier(96, Claire), sortie.filePath(QStringLiteral("PNG/LogoBrenmoorFairePatienter.png"))))
    return 1;
  inscrire(QStringLiteral("PNG/ImageJaugeInfinie"));
  inscrire(QStringLiteral("PNG/LogoBrenmoorFairePatienter"));
  if (!Sablier(168, Blanc).save(sortie.filePath(QStringLiteral("JPEG/ImagePatienter.jpg")), "JPEG", 90)) {
    std::fprintf(stderr, "GenererImages: cannot write the JPEG picture\n");
    return 1;
  }
  entrees << QStringLiteral("  <file alias=\"JPEG/ImagePatienter\">JPEG/ImagePatienter.jpg</file>");
  QFile qrc(sortie.filePath(QStringLiteral("images.qrc")));
  if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
  QTextStream flux(&qrc);
  flux << "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n"
       << entrees.join('\n') << "\n</qresource>\n</RCC>\n";
  return 0;
}
