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
#include <QScrollBar>
#include <QPainter>
#include <QSet>
#include <functional>

#include "controls/couleurs/PaletteSysteme.h"
#include "lists/colonnes/ColonnesListe.h"
#include "lists/grille/DefilementListe.h"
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

  // Scrolling: moves the view to the top-left cell (events before and after;
  // the content is shifted when the distance stays within the scrollable area).
  void MoveTopLeft(int32_t leftCol, int32_t topRow);
  // A bar's command; ignored while an edition runs.
  void CommandeDefilement(DefilementListe::TAxe axe, DefilementListe::TCommande commande, int32_t position = 0);
  // True while a column callback edits a cell.
  bool EditionEnCours = false;
  std::function<void(TListCoord ancien, TListCoord nouveau)> OnPreTopLeftChanged;
  std::function<void()> OnTopLeftChanged;
  // Each new pixel offset of a single-column list.
  std::function<void(int32_t decalage)> SurDecalageHorizontal;
  std::function<void(int32_t de, int32_t a)> OnRowMoved;

  // The window's bars (0..PositionMax; pixels for a single-column list), shown
  // as ScrollBars allows when there is something to scroll.
  QScrollBar* BarreHorizontale() const { return FBarreH; }
  QScrollBar* BarreVerticale() const { return FBarreV; }
  // Recomputes the bars' ranges (after size, count and width changes) and lowers
  // a top-left cell beyond the largest.
  void PlageDefilement();
  TZoneClient ZoneClient() const override;

  // The mouse gesture on the grid, and its line drawn over the cells.
  enum class TGeste : uint8_t { Aucun, TailleColonne, DeplacementLigne, DeplacementColonne };
  TGeste Geste() const { return FGeste; }
  // The overlay line of the running gesture (1 px for sizing, 5 px for moving); empty when none.
  QRect LigneGeste() const;

  // The creation row's grid row; -1 without AvecCreation.
  int32_t LigneCreation() const;
  // The pictures of the creation row ("CREATIONGAUCHE", "CREATIONDROITE", "CREATIONPLUS").
  static const QImage& ImageCreation(const QString& nom);

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  virtual void DrawCell(int32_t col, int32_t row, TListTesselDrawState etat, QRect rect);
  void wheelEvent(QWheelEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;

 private:
  struct TRegion;
  void PeindreLignes(QPainter& p, const TRegion& r);
  void PeindreCellules(QPainter& p, const TRegion& r, const QRect& zone);
  void PeindreLibellesCreation(QPainter& p, const TInfosDessin& d);
  QColor Resolue(TColor c) const;

  bool Occupee() const;
  void PositionsBarres();
  void ActionBarre(QScrollBar* barre, int action);
  void RedessinerLigneGeste(const QRect& avant);

  TColonnesListe FColonnes;
  QScrollBar* FBarreH;
  QScrollBar* FBarreV;
  bool FCalculBarres = false;
  TGeste FGeste = TGeste::Aucun;
  DefilementListe::TPrise FPrise;
  int32_t FOrigine = 0;
  int32_t FCible = 0;
  QPainter* FCanvas = nullptr;
  QColor FFond;
  QColor FTexte;
};
