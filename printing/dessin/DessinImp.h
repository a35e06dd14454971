#pragma once
// TDessinImp: drawing routines on a print canvas, shared by the report
// engine, the print targets and the screens. Every routine leaves the
// canvas's pen, brush and font as it found them unless said otherwise.
//
// Horizontal alignment 0 left, 1 right, 2 centre; vertical 0 top, 1 bottom,
// 2 centre. Nearest is half to even; halving rounds toward zero. Sizing
// routines answer a positive pixel height that the caller applies as its
// negative.

#include <QImage>
#include <QStringList>
#include <cstdint>

#include "foundation/conteneurs/ListesValeurs.h"
#include "printing/dessin/Canevas.h"

class TGraphique;

enum class TypeTraitCellule : uint8_t { impTraitHaut, impTraitBas, impTraitGauche, impTraitDroite, impTraitCadre };

struct TypeTraitsCellule {
  uint8_t Bits = 0;
  TypeTraitsCellule() = default;
  TypeTraitsCellule(std::initializer_list<TypeTraitCellule> traits) {
    for (auto t : traits) Bits |= uint8_t(1u << unsigned(t));
  }
  bool Contient(TypeTraitCellule t) const { return Bits & (1u << unsigned(t)); }
};

class TDessinImp {
 public:
  TDessinImp() = delete;

  // False when the font already has that resolution; otherwise keeps its size in points.
  static bool AdapterResolutionFont(int pixelsPerInch, TFont& font);

  static void EncadrerRect(TCanvas& canvas, const TRect& rect, TypeTraitsCellule traits);
  static void PeindreRect(TCanvas& canvas, const TRect& rect, TColor couleur);
  static void PeindreRect(TCanvas& canvas, const TRect& rect, TColor couleur, int epaisseurBord);
  static void TracerTrait(TCanvas& canvas, int x1, int y1, int x2, int y2);
  static void TracerTraitDeCouleur(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor couleurTrait,
                                   Qt::PenStyle styleTrait);
  // 45-degree strokes; ERangeError when the spacing is below 1 or the thickness below 0.
  static void TracerHachureRect(TCanvas& canvas, const TRect& rect, int espacement, TColor couleur, int epaisseurPen,
                                int posXDepart);

  static TColor CouleurTexteSurFond(TColor couleurFond);
  static TColor GetCouleurPalette(int indicePalette);

  // A copy of the model turned by `angle` tenths of a degree.
  static TFont CreerPoliceInclinee(const TFont& modele, int angle);
  // Name and height in points of the process-wide unit converter.
  static void FixerPolice(TFont& police, const QString& nomPolice, int hauteur);

  static void EcrireTexteAjuste(TCanvas& canvas, const TRect& rect, const QString& texte, int tailleMin,
                                int alignHoriz, int alignVert, bool couperSiDepasse, const QString& texteCoupure);
  static void EcrireTexteVerticalAjuste(TCanvas& canvas, const TRect& rect, const QString& texte, int tailleMin,
                                        int alignHoriz, int alignVert, bool couperSiDepasse,
                                        const QString& texteCoupure);
  static void EcrireTexte(TCanvas& canvas, const TRect& rect, const QString& texte, int alignHoriz, int alignVert,
                          bool couperSiDepasse, const QString& texteCoupure);
  // False, nothing drawn, when not one line fits or the text is blank; false
  // also when a word had to be cut (the whole text drawn on one line).
  static bool EcrireTexteMultiligne(TCanvas& canvas, const TRect& rect, const QString& texte, int alignHoriz,
                                    int alignVert, int margeVertical, const QString& separateur,
                                    const QString& texteCoupure);
  static int CalculerTaillePolice(TCanvas& canvas, const TRect& rect, const QString& texte);
  static int CalculerTaillePolice(TCanvas& canvas, const TRect& rect, const QString& texte, bool estTexteVertical);
  // A negative height.
  static int CalculerTaillePoliceAvecAngle(TCanvas& canvas, const TRect& rect, const QString& texte, double angle);
  static int CalculerTaillePoliceMultiLigne(TCanvas& canvas, int largeur, const QStringList& lignes);
  static void EcrireTexteIncline(TCanvas& canvas, const TRect& rect, const QString& texte, double angle);
  static void EcrireTextesDroiteEtGaucheAjustes(TCanvas& canvas, const TRect& rect, const QString& texteDroite,
                                                const QString& texteGauche, int tailleMin, int alignVert);
  static void EcrireTexteAvecAngle(TCanvas& canvas, const TRect& rect, const QString& texte, double angle,
                                   int alignHoriz);
  static void EcrireTexteVertical(TCanvas& canvas, const TRect& rect, const QString& texte, int alignHoriz,
                                  int alignVert, bool couperTexte, const QString& texteCoupure);

  // Appends the lines; true when no word had to be cut. Where not even one
  // character fits, one character goes on each line (false).
  static bool DecomposerTexte(TCanvas& canvas, const QString& chaineADecouper, int largeurMax,
                              const QString& separateur, QStringList* lignes);
  static bool DecomposerTexteAvecRetourChariot(TCanvas& canvas, const QString& chaineADecouper, int largeurMax,
                                               const QString& separateur, QStringList* lignes);
  // Clears the list first.
  static bool DecomposerTexteAvecRetourChariot(TCanvas& canvas, const QString& chaineADecouper, int largeurMax,
                                               const QString& separateur, TypeListeString& lignes);

  // Brush colour set and left so.
  static void EncadrerParallelogramme(TCanvas& canvas, const TRect& rect, double angle, double coeffHauteur,
                                      TColor couleur);

  static TRect ReductionCarre(const TRect& rect, double rapportCarreRect);
  static TRect ReduireRect(const TRect& rect, double tauxReduction);
  static TRect GetRectangleLimiteImage(TCanvas& canvas, const TRect& rect, const QImage* image, int align);

  static void DessinerImage(TCanvas& canvas, const TRect& rect, const QImage& bmp);
  // The background is `couleurFondImage`, or the brush's colour for clNone.
  static void DessinerImageSurCanvas(TCanvas& canvas, const TRect& rect, const TGraphique* image, bool niveauDeGris,
                                     TColor couleurFondImage);
  // The working picture that DessinerImageSurCanvas stretches.
  static QImage ImageDeTravail(const TGraphique& image, bool niveauDeGris, TColor couleurFond);
  static void DessinerEllipseSurCanvas(TCanvas& canvas, int xc, int yc, int a, int b, Qt::PenStyle stylePen,
                                       TColor couleurPen, TColor couleurBrush);
  static void DessinerCercleSurCanvas(TCanvas& canvas, int xc, int yc, int r, Qt::PenStyle stylePen,
                                      TColor couleurPen, TColor couleurBrush);

  // The text shortened, the marker appended, until it fits `largeur`.
  static QString TronquerTexte(TCanvas& canvas, const QString& texte, int largeur, const QString& texteCoupure);
};
