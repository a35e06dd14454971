#pragma once
// The floating hint window of the lists: a small window without frame,
// above the others, that follows the mouse and shows a text (the full text
// of a truncated cell, a deletion message, "Sélection" while a selection is
// dragged). Two looks: a plain rectangle, or a rounded bubble (Bulle) with
// an optional pointer; it sizes itself to a multi-line text and stays on
// the monitor next to the point it is given (TGeometrieFantome).
// Owned by its Qt parent or by the caller (LibererFantome); main thread only.

#include <QList>
#include <QRect>
#include <QWidget>

#include "controls/couleurs/UtilitairesCouleur.h"
#include "lists/fantome/GeometrieFantome.h"

class TFantome : public QWidget {
  Q_OBJECT

 public:
  static constexpr TColor CouleurFaceBouton = 0xF0F0F0;
  explicit TFantome(QWidget* parent = nullptr);

  // The text is the window's caption.
  QString Texte() const { return windowTitle(); }
  void SetTexte(const QString& texte);

  TDrapeauxFantome Drapeaux;
  bool PointeADroite = false;
  bool RegionAReconstruire = true;
  TColor CouleurFond = CouleurFaceBouton;
  TColor CouleurTexte = clBlack;

  // A multi-line window takes the size of its wrapped text (its right edge
  // stays with the pointer on the right, its bottom edge with AncreEnBas).
  void AjusterTaille();
  // The region of the bubble look (rebuilt when RegionAReconstruire).
  void ReconstruireRegion();

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  QRect RectangleTexte() const;
  int DrapeauxTexte() const;
};

// Places the window at the point (screen coordinates) within the given monitors.
void PositionnerFantome(TFantome* fantome, QPoint point, bool garderDansEcran, const QList<QRect>& moniteurs,
                        const QRect& bureau);
// The same within the screens' available areas.
void PositionnerFantome(TFantome* fantome, QPoint point, bool garderDansEcran);
// Placed at `point`; yellow with black text when `pointTest` lies in
// (0, 0, largeur, hauteur), else red with white text.
void PositionnerFantomeColore(TFantome* fantome, QPoint point, QPoint pointTest, int largeur, int hauteur);
// Hides and frees the window and clears the reference (nothing when null).
void LibererFantome(TFantome*& fantome);
