/*
 * Paints the grid, keeps two scroll bars in step with the model and turns mouse presses into
 * gestures. Painting cuts the client area into six regions, three bands of columns by two of rows,
 * and draws their lines, then their cells through the column objects. Scrolling by whole cells
 * goes through MoveTopLeft, which stores the new corner, places the bars and shifts the pixels
 * already drawn. A press sets FGeste, the moves update its target, and the release applies the
 * result to the model. The geometry is asked for again wherever it is needed, because it depends
 * on which bars are shown.
 */
#include "lists/liste/ListeTessel.h"

#include <QFontMetrics>
#include <QHash>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QWheelEvent>

#include "controls/images/RessourcesImages.h"
#include "foundation/noyau/Exceptions.h"
#include "lists/liste/DessinTexte.h"

// One part of the grid, filled by Peindre and read by PeindreLignes and PeindreCellules. Pixels
// serves both as the clip and as the limit of their loops. X0 may lie to the left of Pixels when
// the list is scrolled by pixels, so drawing without the clip would run over the fixed columns.
struct TTesselStringList::TRegion {
  QRect Pixels;      // the region in the client area
  int32_t Col0 = 0;  // first column and row, and the limits (excluded)
  int32_t ColFin = 0;
  int32_t X0 = 0;  // left edge of the first column (scrolled by the pixel offset)
  int32_t Row0 = 0;
  int32_t RowFin = 0;
  bool Vert = false;  // the region's line options
  bool Horz = false;
  QColor Ligne;
  QColor Fond;
  TListTesselDrawState Etat = 0;
};

TTesselStringList::TTesselStringList(QWidget* parent)
    : TTesselCustomAbstractList(parent),
      FColonnes(Modele(), this),
      FBarreH(new QScrollBar(Qt::Horizontal, this)),
      FBarreV(new QScrollBar(Qt::Vertical, this)) {
  for (QScrollBar* barre : {FBarreH, FBarreV}) {
    barre->hide();
    barre->setFocusPolicy(Qt::NoFocus);
    // The action is listened to rather than the value: it tells a line step from a page step, and
    // values set by PositionsBarres do not come back as commands.
    connect(barre, &QAbstractSlider::actionTriggered, this, [this, barre](int action) { ActionBarre(barre, action); });
  }
  // Changed sizes alter how far the list can scroll, so each of these callbacks ends by computing
  // the ranges again.
  Modele().OnColWidthsChanged = [this] {
    FColonnes.RetourLargeurs();
    PlageDefilement();
  };
  Modele().OnRowHeightsChanged = [this] { PlageDefilement(); };
  Modele().TaillesChangees = [this] { PlageDefilement(); };
  FColonnes.Repeindre = [this] { update(); };
  FMinuterie = new QTimer(this);
  FMinuterie->setSingleShot(true);
  connect(FMinuterie, &QTimer::timeout, this, &TTesselStringList::MinuterieEcoulee);
  // Nothing is painted while updates are off; Qt asks for a repaint itself when they are enabled
  // again.
  FColonnes.Suspendre = [this](bool suspendre) { setUpdatesEnabled(!suspendre); };
}

TTesselStringList::~TTesselStringList() { LibererFantome(FFantome); }

int32_t TTesselStringList::LigneCreation() const {
  const TModeleGrille& m = Modele();
  // With 2 fixed rows the creation row is grid row 1. The value -1 equals no grid row, so callers
  // can compare a row with it without testing the option first.
  return m.TesselOptions() & AvecCreation ? m.FixedRows() - 1 : -1;
}

// Each picture is loaded and masked the first time its name is asked for, then kept in a static
// table shared by all the lists.
const QImage& TTesselStringList::ImageCreation(const QString& nom) {
  static QHash<QString, QImage> images;
  auto it = images.find(nom);
  if (it == images.end()) {
    QImage image;
    image.loadFromData(LireRessourceImage("BMP", nom));
    image = image.convertToFormat(QImage::Format_ARGB32);
    // Pictures are drawn on magenta, the transparent colour (silver too, for supplied ones).
    for (QRgb transparent : {qRgb(255, 0, 255), qRgb(192, 192, 192)}) {
      const QImage masque = image.createMaskFromColor(transparent, Qt::MaskOutColor);
      image.setAlphaChannel(masque.convertToFormat(QImage::Format_Grayscale8));
    }
    it = images.insert(nom, image);
  }
  return *it;
}

QColor TTesselStringList::Resolue(TColor c) const { return CouleurQt(PaletteSysteme::EnRGB(c)); }

void TTesselStringList::paintEvent(QPaintEvent* evenement) {
  QPainter p(this);
  Peindre(p, evenement->rect());
  // The gesture's line over the cells (dotted, inverted).
  if (const QRect ligne = LigneGeste(); !ligne.isEmpty()) {
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(ligne, QBrush(Qt::white, Qt::Dense4Pattern));
  }
}

void TTesselStringList::Peindre(QPainter& p, const QRect& zone) {
  const TModeleGrille& m = Modele();
  FCanvas = &p;
  // Clears FCanvas however the method ends, also when a column's drawing throws, so that nothing
  // draws later through a painter that no longer exists.
  struct TFin {
    QPainter*& Canvas;
    ~TFin() { Canvas = nullptr; }
  } fin{FCanvas};
  // Called before the geometry is computed, so that any change it makes to the model already
  // counts in this painting.
  if (SurAfficherInfos) SurAfficherInfos();
  const TInfosDessin d = InfosDessin();
  p.setFont(font());

  TColor ligneDefilante = m.Skinne ? m.CouleurLigne : CouleursSysteme::clSilver;
  // Silver lines would vanish on a silver list, so they turn to a darker grey there, even when a
  // skin gives its own line colour.
  if (PaletteSysteme::EnRGB(m.Color()) == CouleursSysteme::clSilver) ligneDefilante = 0x808080;
  const QColor ligneFixe = Resolue(m.Skinne ? m.CouleurLigneFixe : clBlack);
  const QColor fixe = Resolue(m.FixedColor());
  const QColor defilante = Resolue(m.Color());
  const int32_t premiereDroite = m.ColCount() - m.RightFixedCols();
  int32_t finDroite = d.X.DebutFixeDroite;
  for (int32_t c = premiereDroite; c < m.ColCount(); ++c) finDroite += m.GetColWidths(c) + d.X.LargeurLigne;
  // Right fixed columns wider than the space left for them are cut at the edge of the client area.
  finDroite = std::min(finDroite, d.X.Etendue);
  const int32_t finDefilante = std::min(d.X.LimiteGrille, d.X.DebutFixeDroite);

  struct TColonnes {
    int32_t De, A, X0, Gauche, Droite;
    bool Fixe;
  };
  // The bands are the left fixed columns, the scrollable ones from LeftCol, and the right fixed
  // ones. Only the middle band is shifted by the pixel offset: with LimiteFixe at 65 and an offset
  // of 20 its first column starts at 45, and the clip hides 20 pixels of it.
  const TColonnes colonnes[] = {
      {0, m.FixedCols(), 0, 0, d.X.LimiteFixe, true},
      {m.LeftCol(), premiereDroite, d.X.LimiteFixe - m.DecalageHorizontal(), d.X.LimiteFixe, finDefilante, false},
      {premiereDroite, m.ColCount(), d.X.DebutFixeDroite, d.X.DebutFixeDroite, finDroite, true},
  };
  struct TLignes {
    int32_t De, A, Haut, Bas;
    bool Fixe;
  };
  const TLignes lignes[] = {{0, m.FixedRows(), 0, d.Y.LimiteFixe, true},
                            {m.TopRow(), m.RowCount(), d.Y.LimiteFixe, d.Y.LimiteGrille, false}};
  std::vector<TRegion> regions;
  for (const TColonnes& c : colonnes)
    for (const TLignes& l : lignes) {
      TRegion r;
      // A QRect made from two corners includes the second, hence the - 1: a band from 0 to 65 ends
      // at pixel 64 and is 65 wide.
      r.Pixels = QRect(QPoint(c.Gauche, l.Haut), QPoint(c.Droite - 1, l.Bas - 1));
      r.Col0 = c.De;
      r.ColFin = c.A;
      r.X0 = c.X0;
      r.Row0 = l.De;
      r.RowFin = l.A;
      const bool estFixe = c.Fixe || l.Fixe;
      r.Vert = m.Options() & (estFixe ? goFixedVertLine : goVertLine);
      r.Horz = m.Options() & (estFixe ? goFixedHorzLine : goHorzLine);
      r.Ligne = estFixe ? ligneFixe : Resolue(ligneDefilante);
      r.Fond = estFixe ? fixe : defilante;
      r.Etat = estFixe ? gdFixed : 0;
      regions.push_back(r);
    }
  for (const TRegion& r : regions) PeindreLignes(p, r);
  for (const TRegion& r : regions) {
    // The clip keeps a partly scrolled cell off the neighbouring regions, and the restore undoes
    // the pen, brush and font that the cells' drawing left behind.
    p.save();
    p.setClipRect(r.Pixels);
    PeindreCellules(p, r, zone);
    p.restore();
  }

  // No cell covers the strip between the last scrollable column and the right fixed ones, nor the
  // band below the last row, so both are filled here.
  const QColor horsCellules = Resolue(m.Skinne ? m.CouleurHorsCellules : m.Color());
  if (d.X.LimiteGrille < d.X.DebutFixeDroite)
    p.fillRect(QRect(QPoint(d.X.LimiteGrille, 0), QPoint(d.X.DebutFixeDroite - 1, d.Y.LimiteGrille - 1)),
               horsCellules);
  if (d.Y.LimiteGrille < d.Y.Etendue)
    p.fillRect(QRect(0, d.Y.LimiteGrille, d.X.Etendue, d.Y.Etendue - d.Y.LimiteGrille), horsCellules);
  if (m.Skinne && LigneCreation() >= 0 && !CreationEnCours) PeindreLibellesCreation(p, d);
  // The cell being edited is painted white last, over whatever its column has just drawn.
  if (FCelluleEditee.X >= 0)
    p.fillRect(GeometrieListe::CellRect(m, d, FCelluleEditee.X, FCelluleEditee.Y), Qt::white);
}

void TTesselStringList::PeindreLignes(QPainter& p, const TRegion& r) {
  const TModeleGrille& m = Modele();
  // The thickness counts as soon as either the fixed or the scrollable part has lines, so that
  // both parts stay aligned. A part whose own option is off fills the gap with its background
  // colour instead.
  const int32_t lx = m.Options() & (goFixedVertLine | goVertLine) ? m.ListLineWidth() : 0;
  const int32_t ly = m.Options() & (goFixedHorzLine | goHorzLine) ? m.ListLineWidth() : 0;
  if ((lx == 0 && ly == 0) || r.Pixels.isEmpty() || r.Col0 >= r.ColFin) return;
  p.save();
  p.setClipRect(r.Pixels);
  auto verticales = [&] {
    if (lx == 0) return;
    const QColor c = r.Vert ? r.Ligne : r.Fond;
    for (int32_t col = r.Col0, x = r.X0; col < r.ColFin && x < r.Pixels.right() + 1; ++col) {
      x += m.GetColWidths(col);
      p.fillRect(QRect(x, r.Pixels.top(), lx, r.Pixels.height()), c);
      x += lx;
    }
  };
  auto horizontales = [&] {
    if (ly == 0) return;
    const QColor c = r.Horz ? r.Ligne : r.Fond;
    for (int32_t row = r.Row0, y = r.Pixels.top(); row < r.RowFin && y < r.Pixels.bottom() + 1; ++row) {
      y += m.GetRowHeights(row);
      p.fillRect(QRect(r.Pixels.left(), y, r.Pixels.width(), ly), c);
      y += ly;
    }
  };
  // The direction whose option is on is drawn last and so wins at the crossings. With vertical
  // lines on and horizontal ones off, the other order would cut each vertical line with stripes of
  // background.
  if (r.Vert) {
    horizontales();
    verticales();
  } else {
    verticales();
    horizontales();
  }
  p.restore();
}

void TTesselStringList::PeindreCellules(QPainter& p, const TRegion& r, const QRect& zone) {
  const TModeleGrille& m = Modele();
  if (r.Col0 >= r.ColFin || r.Pixels.isEmpty()) return;
  const int32_t lx = m.Options() & (goFixedVertLine | goVertLine) ? m.ListLineWidth() : 0;
  const int32_t ly = m.Options() & (goFixedHorzLine | goHorzLine) ? m.ListLineWidth() : 0;
  const int32_t creation = LigneCreation();
  const int32_t premiereDroite = m.ColCount() - m.RightFixedCols();
  const QColor selection = Resolue(m.Skinne ? m.CouleurSelection : CouleursSysteme::clHighlight);
  const QColor texteSelection = Resolue(PaletteSysteme::clHighlightText);
  const QColor police = Resolue(CouleurPolice);
  const QColor titre = Resolue(m.Skinne ? m.CouleurTexteTitre : CouleurPolice);
  const QColor texteCreation = Resolue(m.Skinne ? m.CouleurTexteCreation : CouleurPolice);
  bool donnees = false;
  for (int32_t row = r.Row0, y = r.Pixels.top(); row < r.RowFin && y <= r.Pixels.bottom(); ++row) {
    if (row >= m.FixedRows()) {
      // The data source is walked in step with the rows: its position is saved and the first data
      // row reached once, then each further row advances it by one. This also happens for rows
      // outside the zone to repaint; skipping them would pair later rows with the wrong data.
      if (!donnees) {
        if (SurSauverPointeurs) SurSauverPointeurs();
        if (SurAccederAuPremier) SurAccederAuPremier(r.Col0, row);
        donnees = true;
      } else if (SurAvancer) {
        SurAvancer(r.Col0, row);
      }
    }
    const int32_t h = m.GetRowHeights(row);
    for (int32_t col = r.Col0, x = r.X0; col < r.ColFin && x <= r.Pixels.right(); ++col) {
      const int32_t w = m.GetColWidths(col);
      const QRect cellule(x, y, w, h);
      // Cells outside the zone are not drawn, but x and y still advance past them.
      if (cellule.intersects(zone)) {
        TListTesselDrawState etat = r.Etat;
        // Selection is kept by data row, counted from 1: with 2 fixed rows, grid row 2 is data row
        // 1.
        if (row >= m.FixedRows() && !(m.TesselOptions() & SansSelection) &&
            EstLigneSelectionnee(row - m.FixedRows() + 1))
          etat |= gdSelected;
        if (m.DefaulTTesselDrawing) {
          // On a selected data row a fixed column keeps its own background and the title text
          // colour; the selection colours go to the scrollable columns only.
          const bool colonneFixe = col < m.FixedCols() || col >= premiereDroite;
          FTexte = !colonneFixe && (row >= m.FixedRows() || row == creation) ? police : titre;
          if (etat & gdSelected && !colonneFixe) {
            FFond = selection;
            FTexte = texteSelection;
          } else if (row == creation) {
            FFond = Resolue(m.CreateColor());
            FTexte = texteCreation;
          } else {
            FFond = r.Fond;
          }
          p.setFont(font());
          p.setBrush(FFond);
          p.setPen(FTexte);
          p.fillRect(cellule, FFond);
        }
        DrawCell(col, row, etat, cellule);
        // Gives fixed cells a light edge at the left and top. Without fixed vertical lines, only
        // the region's first column gets the left edge, and the top line of the others starts one
        // pixel earlier to join the cell before it.
        if (m.DefaulTTesselDrawing && Ctl3D && etat & gdFixed && row != creation) {
          p.setPen(Resolue(PaletteSysteme::clBtnHighlight));
          const QPoint hg = cellule.topLeft();
          if (m.Options() & goFixedVertLine || col == r.Col0) {
            p.drawLine(cellule.bottomLeft(), hg);
            p.drawLine(hg, cellule.topRight());
          } else {
            p.drawLine(hg - QPoint(1, 0), cellule.topRight());
          }
        }
        if (m.DefaulTTesselDrawing) {
          p.setBrush(FFond);
          p.setPen(FTexte);
        }
      }
      x += w + lx;
    }
    y += h + ly;
  }
  // Answers the save made at the first data row, so it is skipped when the region showed none.
  if (donnees && SurRestaurerPointeurs) SurRestaurerPointeurs();
}

// Hands the cell to the column shown at its rank, which counts from 1, and picks the creation,
// title or data drawing by row. The creation pictures are drawn afterwards, over the column's
// work. OnDrawCell comes last and is called even for a cell that has no column object.
void TTesselStringList::DrawCell(int32_t col, int32_t row, TListTesselDrawState etat, QRect rect) {
  const TModeleGrille& m = Modele();
  const bool creation = row == LigneCreation();
  const int32_t derniere = m.ColCount() - m.RightFixedCols() - 1;
  const QImage& gauche =
      ImageCreation(m.CreateBitmap() == TCreateBitmap::cbIndicators ? "CREATIONGAUCHE" : "CREATIONPLUS");
  const QImage& droite = ImageCreation("CREATIONDROITE");
  const bool avecImages = m.CreateBitmap() != TCreateBitmap::cbNone;
  const bool indicateurs = m.CreateBitmap() == TCreateBitmap::cbIndicators;
  if (col < FColonnes.GetNombreColonnes()) {
    TInfoColonne* colonne = FColonnes.GetColParRangAffiche(col + 1);
    try {
      if (colonne && creation) {
        QRect r = rect;
        // The text keeps clear of the picture: for a cell starting at 100 and a picture 16 wide,
        // the picture takes pixels 101 to 116 and the text area starts at 118.
        if (avecImages && col == 0) r.setLeft(r.left() + gauche.width() + 2);
        if (indicateurs && col == derniere) r.setRight(r.right() - droite.width() - 2);
        colonne->DessinerCelluleCreation(col, row, etat, r);
      } else if (colonne && row < m.FixedRows()) {
        colonne->DessinerCelluleTitre(col, row, etat, rect);
      } else if (colonne) {
        colonne->DessinerCellule(col, row, etat, rect);
      }
    } catch (const Exception& e) {
      // A row whose article has gone stays blank (the exception lives in the database).
      if (QLatin1String(e.ClassName()) != QLatin1String("EExceptionArticleInexistant")) throw;
      if (FCanvas) FCanvas->fillRect(rect, FCanvas->brush());
    }
  }
  if (creation && FCanvas) {
    // This is twice the middle of the cell, which avoids halving too early: a cell from 19 to 37
    // gives 57, and a picture 11 high starts at (57 - 11) / 2 = 23.
    const int32_t milieu = rect.top() + rect.bottom() + 1;
    if (avecImages && col == 0) FCanvas->drawImage(rect.left() + 1, (milieu - gauche.height()) / 2, gauche);
    if (indicateurs && col == derniere)
      FCanvas->drawImage(rect.left() + rect.width() - droite.width() - 1, (milieu - droite.height()) / 2, droite);
  }
  if (OnDrawCell) OnDrawCell(col, row, etat, rect);
}

// Writes one label across the whole creation row, over the cells already drawn there. Peindre
// calls it only for a skinned list that has a creation row and no creation under way.
void TTesselStringList::PeindreLibellesCreation(QPainter& p, const TInfosDessin& d) {
  const TModeleGrille& m = Modele();
  if (m.LibelleCreationLong.isEmpty() && m.LibelleCreationCourt.isEmpty()) return;
  const int32_t row = LigneCreation();
  const QRect cellule = GeometrieListe::BoxRect(m, d, 0, row, 0, row);
  const bool derniereVisible = d.X.DerniereVisible == m.ColCount() - m.RightFixedCols() - 1;
  QRect r(0, cellule.top(), 0, cellule.height());
  // The label stops before the line that closes the last scrollable column when that column is in
  // view, otherwise at the edge of the client area.
  r.setRight(derniereVisible ? d.X.LimiteVisible - d.X.LargeurLigne - 1 : d.X.Etendue - 1);
  if (m.CreateBitmap() != TCreateBitmap::cbNone && m.LeftCol() == 0)
    r.setLeft(r.left() + ImageCreation(m.CreateBitmap() == TCreateBitmap::cbIndicators ? "CREATIONGAUCHE"
                                                                                          : "CREATIONPLUS")
                             .width() +
              2);
  if (m.CreateBitmap() == TCreateBitmap::cbIndicators && derniereVisible)
    r.setRight(r.right() - ImageCreation("CREATIONDROITE").width() - 2);
  p.save();
  p.setBrush(Resolue(m.CreateColor()));
  p.setPen(Resolue(m.CouleurTexteCreation));
  QFont gras = font();
  gras.setBold(true);
  p.setFont(gras);
  const QString longue = QString("< %1 >").arg(m.LibelleCreationLong);
  const QString courte = QString("< %1 >").arg(m.LibelleCreationCourt);
  // The long label is measured as it will be drawn, in bold and with its brackets; when it is
  // empty or too wide, the short one takes its place.
  const bool avecLongue =
      !m.LibelleCreationLong.isEmpty() && QFontMetrics(gras).horizontalAdvance(longue) < r.width();
  DessinerTexteCellule(p, r, 3, Qt::AlignLeft, avecLongue ? longue : courte, 2);
  p.restore();
}

TZoneClient TTesselStringList::ZoneClient() const {
  // isHidden is asked rather than isVisible, because a bar meant to be shown is not yet visible
  // while the list itself is not. A list 300 wide with a bar of 17 has a client width of 283.
  const int32_t v = FBarreV->isHidden() ? 0 : FBarreV->sizeHint().width();
  const int32_t h = FBarreH->isHidden() ? 0 : FBarreH->sizeHint().height();
  return TZoneClient{width() - v, height() - h, width(), v};
}

void TTesselStringList::resizeEvent(QResizeEvent* evenement) {
  TTesselCustomAbstractList::resizeEvent(evenement);
  PlageDefilement();
}

// Computes the ranges of both bars, shows those that have somewhere to go, places them, then
// brings the top-left cell back within the new limits. Both bars are hidden at the start so that
// the client area is first taken at its largest.
void TTesselStringList::PlageDefilement() {
  using namespace DefilementListe;
  // A nested call returns at once, since the ranges and the bars are only half set at that point.
  if (FCalculBarres) return;
  FCalculBarres = true;
  TModeleGrille& m = Modele();
  const TScrollStyle style = m.ScrollBars();
  const bool h = style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth;
  const bool v = style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
  FBarreH->hide();
  FBarreV->hide();
  auto plage = [&](QScrollBar* barre, TAxe axe, bool permise) {
    const TPlage p = permise ? Plage(m, InfosDessin(), axe) : TPlage{};
    barre->setRange(p.Min, p.Max);
    barre->setVisible(permise && p.Max > p.Min);
  };
  // The order matters: InfosDessin subtracts the bars that are shown, so the vertical range
  // already takes account of the height lost to the horizontal bar.
  plage(FBarreH, TAxe::Horizontal, h);
  plage(FBarreV, TAxe::Vertical, v);
  if (!FBarreV->isHidden()) plage(FBarreH, TAxe::Horizontal, h);  // the bar took client width
  const int32_t largeurV = FBarreV->isHidden() ? 0 : FBarreV->sizeHint().width();
  const int32_t hauteurH = FBarreH->isHidden() ? 0 : FBarreH->sizeHint().height();
  FBarreV->setGeometry(width() - largeurV, 0, largeurV, height() - hauteurH);
  FBarreH->setGeometry(0, height() - hauteurH, width() - largeurV, hauteurH);
  const TInfosDessin d = InfosDessin();
  const TListCoord max = GeometrieListe::TopLeftMax(m, d);
  // When the list scrolls by pixels its offset is limited to the end of the bar and the left
  // column stays as it is; otherwise the left column is limited instead.
  if (UneSeuleColonne(m)) m.SetDecalageHorizontal(std::min(m.DecalageHorizontal(), FBarreH->maximum()));
  // Released before MoveTopLeft, whose callbacks may change sizes and need this method again; the
  // ranges and bars are complete by now.
  FCalculBarres = false;
  MoveTopLeft(UneSeuleColonne(m) ? m.LeftCol() : std::min(m.LeftCol(), max.X), std::min(m.TopRow(), max.Y));
  // MoveTopLeft returns early when the corner has not changed, so the bars still have to be placed
  // here.
  PositionsBarres();
}

void TTesselStringList::PositionsBarres() {
  const TInfosDessin d = InfosDessin();
  for (auto [barre, axe] : {std::pair{FBarreH, DefilementListe::TAxe::Horizontal},
                            std::pair{FBarreV, DefilementListe::TAxe::Vertical}}) {
    const int32_t p = DefilementListe::Position(Modele(), d, axe);
    if (barre->value() != p) {
      // The bar is only following the list, so its change of value is not announced to anyone.
      const QSignalBlocker bloque(barre);
      barre->setValue(p);
    }
  }
}

void TTesselStringList::ActionBarre(QScrollBar* barre, int action) {
  using DefilementListe::TCommande;
  TCommande commande;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: commande = TCommande::LigneApres; break;
    case QAbstractSlider::SliderSingleStepSub: commande = TCommande::LigneAvant; break;
    case QAbstractSlider::SliderPageStepAdd: commande = TCommande::PageApres; break;
    case QAbstractSlider::SliderPageStepSub: commande = TCommande::PageAvant; break;
    case QAbstractSlider::SliderToMinimum: commande = TCommande::Debut; break;
    case QAbstractSlider::SliderToMaximum: commande = TCommande::Fin; break;
    case QAbstractSlider::SliderMove: commande = TCommande::Suivi; break;
    default: return;
  }
  // When Qt sends the action, the slider position has already moved but the value has not, so the
  // position is what tells where the user dragged to.
  CommandeDefilement(barre == FBarreH ? DefilementListe::TAxe::Horizontal : DefilementListe::TAxe::Vertical, commande,
                     barre->sliderPosition());
  // The bar shows where the list went, not where the slider was pushed.
  barre->setSliderPosition(DefilementListe::Position(Modele(), InfosDessin(),
                                                     barre == FBarreH ? DefilementListe::TAxe::Horizontal
                                                                      : DefilementListe::TAxe::Vertical));
}

bool TTesselStringList::Occupee() const { return EditionEnCours || SaisieDynamiqueCourante(); }

void TTesselStringList::MoveTopLeft(int32_t leftCol, int32_t topRow) {
  TModeleGrille& m = Modele();
  const TListCoord ancien = m.TopLeft();
  const TListCoord nouveau{leftCol, topRow};
  if (ancien == nouveau) return;
  // This geometry describes the pixels now on the screen, so it is read before the new corner is
  // stored.
  const TInfosDessin d = InfosDessin();
  if (OnPreTopLeftChanged) OnPreTopLeftChanged(ancien, nouveau);
  m.SetTopLeft(nouveau);
  PositionsBarres();
  const DefilementListe::TDecalage decalage = DefilementListe::Decalage(m, d, ancien, nouveau);
  bool enfants = false;
  // Scrolling a rectangle of a widget does not move its children, so any visible child other than
  // the bars calls for a full repaint.
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    enfants |= w != FBarreH && w != FBarreV && !w->isHidden();
  if (decalage.ToutRepeindre || enfants) {
    update();
  } else {
    // Each part moves its own way: the titles only sideways, the left fixed columns only up or
    // down, the cells in both directions. Qt repaints the strips that this uncovers.
    const QRect titres(QPoint(d.X.LimiteFixe, 0), QPoint(d.X.DebutFixeDroite - 1, d.Y.LimiteFixe - 1));
    const QRect fixes(QPoint(0, d.Y.LimiteFixe), QPoint(d.X.LimiteFixe - 1, d.Y.LimiteGrille - 1));
    const QRect cellules(QPoint(d.X.LimiteFixe, d.Y.LimiteFixe),
                         QPoint(d.X.DebutFixeDroite - 1, d.Y.LimiteGrille - 1));
    if (decalage.DX) scroll(decalage.DX, 0, titres);
    if (decalage.DY) scroll(0, decalage.DY, fixes);
    scroll(decalage.DX, decalage.DY, cellules);
  }
  if (OnTopLeftChanged) OnTopLeftChanged();
}

void TTesselStringList::CommandeDefilement(DefilementListe::TAxe axe, DefilementListe::TCommande commande,
                                           int32_t position) {
  using namespace DefilementListe;
  // A command that arrives during an edit is dropped; ActionBarre then puts the slider back where
  // the list really is.
  if (Occupee()) return;
  TModeleGrille& m = Modele();
  if (focusPolicy() != Qt::NoFocus && !(m.TesselOptions() & AvecModification)) setFocus();
  const TInfosDessin d = InfosDessin();
  const int32_t v = Appliquer(m, d, axe, commande, position, QFontMetrics(font()).horizontalAdvance('0'));
  if (axe == TAxe::Horizontal && UneSeuleColonne(m)) {
    if (v != m.DecalageHorizontal()) {
      // A larger offset moves the pixels to the left: going from 20 to 50 gives -30.
      const int32_t dx = m.DecalageHorizontal() - v;
      m.SetDecalageHorizontal(v);
      if (SurDecalageHorizontal) SurDecalageHorizontal(v);
      PositionsBarres();
      scroll(dx, 0, QRect(QPoint(0, d.Y.LimiteFixe), QPoint(width() - 1, d.Y.LimiteGrille - 1)));
    }
  } else if (axe == TAxe::Horizontal) {
    MoveTopLeft(v, m.TopRow());
  } else {
    MoveTopLeft(m.LeftCol(), v);
  }
  update();
}

void TTesselStringList::wheelEvent(QWheelEvent* evenement) {
  // Accepted even when nothing will scroll, so that the wheel is not passed on to a parent that
  // could scroll in its place.
  evenement->accept();
  if (Occupee() || evenement->angleDelta().y() == 0) return;
  const TModeleGrille& m = Modele();
  const int32_t ligne = DefilementListe::PasMolette(m, InfosDessin(), evenement->angleDelta().y() < 0);
  MoveTopLeft(m.LeftCol(), ligne);
}

// Gives the rectangle of the line that marks the current gesture, empty for gestures that have
// none. paintEvent draws it and the mouse handlers repaint with it, so it depends only on the
// gesture's fields and the geometry.
QRect TTesselStringList::LigneGeste() const {
  const TModeleGrille& m = Modele();
  const TInfosDessin d = InfosDessin();
  switch (FGeste) {
    case TGeste::Aucun:
    case TGeste::GlisserSuppression:
    case TGeste::GlisserDeplacement:
    case TGeste::Creation:
    case TGeste::Modification: return {};
    case TGeste::TailleColonne: return QRect(FPrise.Position, 0, 1, d.Y.LimiteGrille);
    case TGeste::DeplacementLigne: {
      const QRect r = GeometrieListe::CellRect(m, d, 0, FCible);
      // The line lies on the side where the row will land: under the target when moving down,
      // above it when moving up. For a target from 38 to 56 reached from above, y is 57 and the
      // line covers 55 to 59.
      const int32_t y = FCible > FOrigine ? r.bottom() + 1 : r.top();
      return QRect(0, y - 2, width(), 5);
    }
    case TGeste::DeplacementColonne: {
      const QRect r = GeometrieListe::CellRect(m, d, FCible, 0);
      const int32_t x = FCible > FOrigine ? r.right() + 1 : r.left();
      return QRect(x - 2, 0, 5, height());
    }
  }
  return {};
}

void TTesselStringList::RedessinerLigneGeste(const QRect& avant) {
  // The line exists only as drawn by paintEvent, so its old place must be repainted to erase it
  // and its new place to show it.
  update(avant);
  update(LigneGeste());
}

bool TTesselStringList::LigneDeGeste(TGeste geste) const {
  return geste == TGeste::TailleColonne || geste == TGeste::DeplacementLigne || geste == TGeste::DeplacementColonne;
}

// Tells whether a press may act on the list. A press that finds an entry or an edit under way is
// used up by it, and a left press is ignored while the title bubble is shown. An accepted press
// also clears the search text and records the state of the keys.
bool TTesselStringList::AppuiAccepte(QMouseEvent* evenement) {
  if (IControleDynamiqueSaisie* saisie = SaisieDynamiqueCourante()) {
    saisie->Terminer(true);
    return false;
  }
  const bool peutFocus = focusPolicy() != Qt::NoFocus && isEnabled();
  if (SaisieEnCours() || EditionEnCours) {
    if (peutFocus) setFocus(Qt::MouseFocusReason);
    return false;
  }
  if (evenement->button() == Qt::LeftButton && BulleTitreAffichee()) return false;
  Modele().SetTexteRecherche(QString());
  SetDernierEtatTouches(EtatTouches(evenement->modifiers(), evenement->buttons(),
                                    evenement->type() == QEvent::MouseButtonDblClick));
  if (peutFocus) setFocus(Qt::MouseFocusReason);
  // The focus may have stayed with another widget or gone elsewhere; the press is then dropped and
  // any grab of the mouse released.
  if (window()->focusWidget() != this) {
    if (QWidget::mouseGrabber() == this) releaseMouse();
    return false;
  }
  return true;
}

void TTesselStringList::mousePressEvent(QMouseEvent* evenement) {
  TTesselCustomAbstractList::mousePressEvent(evenement);
  if (!AppuiAccepte(evenement)) return;
  // Handling the press can run handlers that delete the list. The pointer is then null, and no
  // member may be touched after that.
  const QPointer<TTesselStringList> vivante(this);
  AppuiTraite(evenement);
  if (!vivante) return;
  if (window()->isVisible() && !BulleTitreAffichee() && focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
  const QPoint p = evenement->position().toPoint();
  if (OnMouseDown) OnMouseDown(evenement->button(), DernierEtatTouches(), p.x(), p.y());
}

void TTesselStringList::AppuiTraite(QMouseEvent* evenement) {
  const TModeleGrille& m = Modele();
  const TInfosDessin d = InfosDessin();
  const QPoint p = evenement->position().toPoint();
  const TListCoord c = MouseCoord(p.x(), p.y());
  if (evenement->button() == Qt::RightButton) {
    AppuiDroit(c);
    return;
  }
  if (evenement->button() != Qt::LeftButton) return;
  // The column border is tested before the cell, because a point near it belongs to a cell too and
  // would start another gesture.
  FPrise = DefilementListe::PriseTaille(m, d, p.x(), p.y());
  if (FPrise.Col >= 0) {
    FGeste = TGeste::TailleColonne;
    update(LigneGeste());
    return;
  }
  if (c.X < 0) return;
  if (c.X >= m.FixedCols() && c.Y >= m.FixedRows()) {
    FPointAppui = mapToGlobal(p);
    ClicDonnees(c, DernierEtatTouches());
    return;
  }
  // The creation row is itself a fixed row, so it must be tested before the column move below,
  // which would otherwise take the press.
  if (c.Y == LigneCreation() && m.Editable) {
    AppuiCreation(c);
    return;
  }
  // A row is dragged by its fixed cells and a column by its title, each only with its option.
  // Origin and target start equal, so a release without any move changes nothing.
  if (m.Options() & goRowMoving && c.X < m.FixedCols() && c.Y >= m.FixedRows()) {
    FGeste = TGeste::DeplacementLigne;
    FOrigine = FCible = c.Y;
  } else if (m.Options() & goColMoving && c.Y < m.FixedRows() && c.X >= m.FixedCols()) {
    FGeste = TGeste::DeplacementColonne;
    FOrigine = FCible = c.X;
  }
  update(LigneGeste());
}

void TTesselStringList::mouseMoveEvent(QMouseEvent* evenement) {
  TTesselCustomAbstractList::mouseMoveEvent(evenement);
  const TModeleGrille& m = Modele();
  const QPoint p = evenement->position().toPoint();
  if (FGesteLigne.Arme()) {
    // Going past the threshold runs the timer's handler at once instead of waiting for the delay.
    if (FGesteLigne.SeuilDepasse(mapToGlobal(p))) MinuterieEcoulee();
    return;
  }
  if (FGesteLigne.FantomeAffiche()) {
    SuivreFantome(mapToGlobal(p));
    return;
  }
  if (!LigneDeGeste(FGeste)) {
    if (FGeste != TGeste::Aucun) return;
    if (DefilementListe::PriseTaille(m, InfosDessin(), p.x(), p.y()).Col >= 0) {
      setCursor(Qt::SplitHCursor);
      FCurseur = -1;
    } else {
      SurvolTitres(p);
    }
    return;
  }
  const QRect avant = LigneGeste();
  if (FGeste == TGeste::TailleColonne) {
    FPrise.Position = p.x() + FPrise.Ecart;
  } else {
    // The point is kept inside the list, so dragging beyond an edge aims at the cell on that edge:
    // in a list 300 wide, x = 340 becomes 299.
    const QPoint dedans(std::clamp(p.x(), 0, width() - 1), std::clamp(p.y(), 0, height() - 1));
    const TListCoord c = MouseCoord(dedans.x(), dedans.y());
    if (c.X < 0) return;
    // The target stays out of the fixed part: with 1 fixed row, pointing at the title gives row 1.
    if (FGeste == TGeste::DeplacementLigne) FCible = std::max(c.Y, m.FixedRows());
    else FCible = std::max(c.X, m.FixedCols());
  }
  if (LigneGeste() != avant) RedessinerLigneGeste(avant);
}

void TTesselStringList::mouseReleaseEvent(QMouseEvent* evenement) {
  TTesselCustomAbstractList::mouseReleaseEvent(evenement);
  const QPoint p = evenement->position().toPoint();
  const TShiftState etat = EtatTouches(evenement->modifiers(), evenement->buttons());
  // This release only closes the title bubble, so OnMouseUp is not called for it.
  if (evenement->button() == Qt::RightButton && FBulleTitre) {
    FCapture = false;
    FermerFantome();
    FBulleTitre = false;
    return;
  }
  if (FGeste == TGeste::GlisserSuppression || FGeste == TGeste::GlisserDeplacement) {
    FMinuterie->stop();
    // Read before Relacher, which may change the state of the gesture.
    const bool fantome = FGesteLigne.FantomeAffiche();
    const TGesteLigne::TAction action = FGesteLigne.Relacher(!rect().contains(p));
    if (fantome) FermerFantome();
    // Reset before the handlers run, so that a mouse move arriving meanwhile no longer acts on a
    // finished gesture.
    FGeste = TGeste::Aucun;
    const QPointer<TTesselStringList> vivante(this);
    if (action == TGesteLigne::TAction::Suppression) DoSuppression();
    else if (action == TGesteLigne::TAction::Deplacement && SurDeplacement)
      SurDeplacement(evenement->button(), etat, p.x(), p.y());
    if (!vivante) return;
    if (FFormeActive && !window()->isActiveWindow()) window()->activateWindow();
    if (OnMouseUp) OnMouseUp(evenement->button(), etat, p.x(), p.y());
    return;
  }
  const TGeste geste = FGeste;
  if (LigneDeGeste(geste)) {
    // The line's place is invalidated while FGeste still names the gesture; once it is Aucun,
    // LigneGeste gives an empty rectangle and the line would stay on the screen.
    update(LigneGeste());
    FGeste = TGeste::Aucun;
    TModeleGrille& m = Modele();
    if (geste == TGeste::TailleColonne) {
      const int32_t largeur = DefilementListe::LargeurRelachee(m, InfosDessin(), FPrise.Col, FPrise.Position);
      // A result of 0 or less leaves the column as it was; a positive one is still raised to the
      // minimum width by SetColWidths.
      if (largeur > 0) m.SetColWidths(FPrise.Col, largeur);
    } else if (FCible != FOrigine) {
      if (geste == TGeste::DeplacementColonne) {
        // The move in the model is passed as a function, so ColonneDeplacee settles when it runs.
        FColonnes.ColonneDeplacee(FOrigine, FCible, [&] { DefilementListe::DeplacerColonne(m, FOrigine, FCible); });
      } else {
        DefilementListe::DeplacerLigne(m, FOrigine, FCible);
        update();
        if (OnRowMoved) OnRowMoved(FOrigine, FCible);
      }
    }
  }
  if (OnMouseUp) OnMouseUp(evenement->button(), etat, p.x(), p.y());
}
