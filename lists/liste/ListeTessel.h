#pragma once
// The list control of the screens: a grid whose columns are declared
// descriptions (TColonnesListe) and which paints itself completely:
// backgrounds, lines and cells of its six regions (fixed corner, titles,
// fixed columns, scrollable cells, the right fixed columns' titles and
// cells), the selected rows, the creation row with its pictures and labels,
// then each cell through its column's callbacks.
//
// While painting data rows it tells its owner which rows come, once per
// region: SurSauverPointeurs, SurAccederAuPremier for the first row,
// SurAvancer for each next one, SurRestaurerPointeurs. Main thread only.

#include <QImage>
#include <QPainter>
#include <QSet>
#include <functional>

#include "controls/couleurs/PaletteSysteme.h"
#include "lists/colonnes/ColonnesListe.h"
#include "lists/grille/ListeAbstraite.h"

class TTesselStringList : public TTesselCustomAbstractList {
  Q_OBJECT

 public:
  explicit TTesselStringList(QWidget* parent = nullptr);

  TColonnesListe& Colonnes() { return FColonnes; }

  // The painter while painting (the column callbacks draw on it), else null.
  QPainter* Canvas() const { return FCanvas; }
  // Paints the part `zone` of the list on `p`.
  void Peindre(QPainter& p, const QRect& zone);

  // Data rows (1-based) in the selection.
  QSet<int32_t> LignesSelectionnees;
  // The text colour of the list's font.
  TColor CouleurPolice = PaletteSysteme::clWindowText;
  bool Ctl3D = true;
  // A creation is running: the creation labels are not drawn.
  bool CreationEnCours = false;

  std::function<void()> SurAfficherInfos;
  std::function<void()> SurSauverPointeurs;
  std::function<void(int32_t col, int32_t row)> SurAccederAuPremier;
  std::function<void(int32_t col, int32_t row)> SurAvancer;
  std::function<void()> SurRestaurerPointeurs;
  std::function<void(int32_t col, int32_t row, TListTesselDrawState etat, QRect rect)> OnDrawCell;

  // The creation row's grid row; -1 without AvecCreation.
  int32_t LigneCreation() const;
  // The pictures of the creation row ("CREATIONGAUCHE", "CREATIONDROITE", "CREATIONPLUS").
  static const QImage& ImageCreation(const QString& nom);

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  virtual void DrawCell(int32_t col, int32_t row, TListTesselDrawState etat, QRect rect);

 private:
  struct TRegion;
  void PeindreLignes(QPainter& p, const TRegion& r);
  void PeindreCellules(QPainter& p, const TRegion& r, const QRect& zone);
  void PeindreLibellesCreation(QPainter& p, const TInfosDessin& d);
  QColor Resolue(TColor c) const;

  TColonnesListe FColonnes;
  QPainter* FCanvas = nullptr;
  QColor FFond;
  QColor FTexte;
};
