#pragma once
// Column descriptions with ready-made cell painters: texts with margins,
// multi-line texts, colours, pictures and titles, and a grey background for
// the cells that cannot be edited. They draw on the canvas of the list that
// owns the description (TTesselStringList::Canvas(), set while it paints):
// call them from the drawing overrides only.

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>

#include "controls/couleurs/UtilitairesCouleur.h"
#include "lists/colonnes/InfoColonne.h"

class QPainter;
class QWidget;

// The arguments of a cell and of an edition step.
struct TypeInfosCellule {
  int32_t Col = 0;
  int32_t Row = 0;
  QRect Rect;
  TListTesselDrawState State = 0;
};

struct TypeInfosEdition {
  int32_t Col = 0;
  int32_t Row = 0;
  TypeToucheDeValidation ToucheFinale = tvAucune;
  bool ContinuerEdition = false;
  bool Trier = false;  // the edit changed a value the list is sorted by
};

inline constexpr TColor CouleurGriseeParDefaut = 0x808080;

// The light colour of the skin of the skinned list that owns `grille`:
// white when the grid is not the inner list of one, grey 0x808080 while that
// list has no skin data.
TColor GetCouleurLegereListe(const QWidget* grille);

class TBRInfoColonneClientGraphique : public TInfoColonne {
 public:
  using TInfoColonne::TInfoColonne;

  // The background of the cells that cannot be edited.
  virtual TColor GetCouleurGrisee() { return CouleurGriseeParDefaut; }

  static void InitialiserParametresCellule(TypeInfosCellule& infos, int32_t col, int32_t row, QRect rect,
                                           TListTesselDrawState etat);
  static void RestituerParametresCellule(QRect& rect, const TypeInfosCellule& infos) { rect = infos.Rect; }
  static void InitialiserParametresEdition(TypeInfosEdition& infos, int32_t col, int32_t row,
                                           TypeToucheDeValidation toucheFinale, bool continuerEdition, bool trier);
  static void RestituerParametresEdition(TypeToucheDeValidation& toucheFinale, bool& continuerEdition,
                                         const TypeInfosEdition& infos);

  // Bold, in the canvas's pen and brush colours.
  void AfficherTitre(QRect rect, const QString& chaine);
  void AfficherTitreEnCouleurSurFondEnCouleur(QRect rect, const QString& chaine, TColor couleurTexte,
                                              TColor couleurFond);
  // `format`: Qt alignment and text flags. A non-editable cell that is not
  // selected is filled with GetCouleurGrisee(); margins 2 (left and right) and 2 (top).
  void AfficherChaine(const TypeInfosCellule& infos, bool couleurNonEditable, const QString& texte, int format);
  void AfficherChaineEnCouleur(const TypeInfosCellule& infos, bool couleurNonEditable, TColor couleurTexte,
                               bool conditionCouleurTxt, const QString& texte, int format);
  // The brush colour is put back afterwards; the font style always becomes `styleFont`.
  void AfficherChaineSurFondDeCouleur(const TypeInfosCellule& infos, bool couleurNonEditable, TColor couleurFond,
                                      bool conditionCouleurFond, const QString& texte, int format,
                                      QFont::Weight styleFont);
  // Cut at " " to the column's width - 4; line i from the cell's top + i ×
  // DefaultRowHeight down to the cell's bottom (the bottom cuts what is beyond).
  void AfficherChaineMultiLigne(const TypeInfosCellule& infos, bool couleurNonEditable, const QString& texte,
                                int format);
  // The brush keeps the colour.
  void AfficherCouleur(const TypeInfosCellule& infos, TColor couleur);
  // Centred, the halves rounded towards zero; null: the fill alone.
  void AfficherImage(const TypeInfosCellule& infos, bool couleurNonEditable, const QImage* image);
  // At left + 3, centred vertically; the record's left edge then moves right
  // by the picture's width + 5. Null: the fill alone, the edge unmoved.
  void AfficherImageGauche(TypeInfosCellule& infos, bool couleurNonEditable, const QImage* image);

 protected:
  QPainter* Canvas() const;

 private:
  void Griser(QPainter& p, const TypeInfosCellule& infos, bool couleurNonEditable);
};

// The grey of the skinned lists: the light colour of the owning list's skin.
class TBRInfoColonneSkinnee : public TBRInfoColonneClientGraphique {
 public:
  using TBRInfoColonneClientGraphique::TBRInfoColonneClientGraphique;
  TColor GetCouleurGrisee() override;
};

namespace PeintresColonne {
// Where a picture goes in a cell: centred, the halves rounded towards zero.
QPoint PositionCentree(const QRect& cellule, const QSize& image);
// At left + 3, centred vertically.
QPoint PositionGauche(const QRect& cellule, const QSize& image);
// The rectangle of line i of a multi-line text.
QRect RectangleLigne(const QRect& cellule, int i, int hauteurLigne);
}  // namespace PeintresColonne
