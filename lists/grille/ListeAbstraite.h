#pragma once
// The list control's widget over its grid model (TModeleGrille).
//
// It takes the model's initial size at creation and finds its container:
// the nearest parent that is a window or a frame (GetFicheConteneur). The
// cell rectangles here place nothing but what lies in view: fixed columns
// at the left, the scrollable ones from LeftCol, right fixed columns against
// the right edge; rows alike without right fixed rows.
// Owned by its Qt parent; main thread only.

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>

#include "lists/grille/GeometrieListe.h"
#include "lists/grille/LignesSelectionnees.h"
#include "lists/grille/ModeleGrille.h"

class TTesselCustomAbstractList : public QWidget {
  Q_OBJECT

 public:
  explicit TTesselCustomAbstractList(QWidget* parent = nullptr);

  TModeleGrille& Modele() { return FModele; }
  const TModeleGrille& Modele() const { return FModele; }

  // The form or frame that contains the list; null for an object that is not a list.
  static QWidget* GetFicheConteneur(const QObject* liste);
  // The cell's rectangle in the list's coordinates; empty when out of the grid or of view.
  virtual QRect CellRect(int32_t col, int32_t row) const;
  TListCoord MouseCoord(int32_t x, int32_t y) const;
  // The client size the geometry works on (the widget may lend it a frame and bars).
  virtual TZoneClient ZoneClient() const;
  TInfosDessin InfosDessin() const;

  // The selected data rows (no repaint, no event; the list's own operations do both).
  TLignesSelectionnees& Selection() { return FSelection; }
  const TLignesSelectionnees& Selection() const { return FSelection; }
  int32_t GetLigneSelectionnee(int32_t n) const { return FSelection.GetLigneSelectionnee(n); }
  int32_t GetNombreLignesSelectionnees() const { return FSelection.GetNombreLignesSelectionnees(); }
  bool AjouterLigneSelectionnee(int32_t n) { return FSelection.AjouterLigneSelectionnee(n); }
  bool RetirerLigneSelectionnee(int32_t n) { return FSelection.RetirerLigneSelectionnee(n); }
  bool EstLigneSelectionnee(int32_t n) const { return FSelection.EstLigneSelectionnee(n); }
  void ViderLignesSelectionnees() { FSelection.ViderLignesSelectionnees(); }

 protected:
  bool event(QEvent* evenement) override;

 private:
  void TrouverConteneur();

  TModeleGrille FModele;
  TLignesSelectionnees FSelection;
  QPointer<QWidget> FConteneur;
};
