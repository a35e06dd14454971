#include "lists/grille/ListeAbstraite.h"

#include <QEvent>

TTesselCustomAbstractList::TTesselCustomAbstractList(QWidget* parent) : QWidget(parent) {
  resize(FModele.TailleInitiale());
  setFocusPolicy(Qt::StrongFocus);
  FModele.Repeindre = [this] { update(); };
  TrouverConteneur();
}

void TTesselCustomAbstractList::TrouverConteneur() {
  FConteneur = nullptr;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (w->isWindow() || w->inherits("TBRCustomFrame")) {
      FConteneur = w;
      return;
    }
}

bool TTesselCustomAbstractList::event(QEvent* evenement) {
  if (evenement->type() == QEvent::ParentChange) TrouverConteneur();
  return QWidget::event(evenement);
}

QWidget* TTesselCustomAbstractList::GetFicheConteneur(const QObject* liste) {
  const auto* l = qobject_cast<const TTesselCustomAbstractList*>(liste);
  return l ? l->FConteneur.data() : nullptr;
}

int32_t TTesselCustomAbstractList::LargeurLigneVerticale() const {
  return FModele.Options() & (goFixedVertLine | goVertLine) ? FModele.ListLineWidth() : 0;
}

int32_t TTesselCustomAbstractList::LargeurLigneHorizontale() const {
  return FModele.Options() & (goFixedHorzLine | goHorzLine) ? FModele.ListLineWidth() : 0;
}

QRect TTesselCustomAbstractList::CellRect(int32_t col, int32_t row) const {
  const TModeleGrille& m = FModele;
  if (col < 0 || col >= m.ColCount() || row < 0 || row >= m.RowCount()) return {};
  const int32_t lv = LargeurLigneVerticale();
  const int32_t lh = LargeurLigneHorizontale();
  const int32_t premiereDroite = m.ColCount() - m.RightFixedCols();
  int32_t x = 0;
  if (col < m.FixedCols()) {
    for (int32_t c = 0; c < col; ++c) x += m.GetColWidths(c) + lv;
  } else if (col >= premiereDroite) {
    x = width();
    for (int32_t c = col; c < m.ColCount(); ++c) x -= m.GetColWidths(c) + lv;
  } else {
    if (col < m.LeftCol()) return {};
    for (int32_t c = 0; c < m.FixedCols(); ++c) x += m.GetColWidths(c) + lv;
    for (int32_t c = m.LeftCol(); c < col; ++c) x += m.GetColWidths(c) + lv;
  }
  int32_t y = 0;
  if (row < m.FixedRows()) {
    for (int32_t r = 0; r < row; ++r) y += m.GetRowHeights(r) + lh;
  } else {
    if (row < m.TopRow()) return {};
    for (int32_t r = 0; r < m.FixedRows(); ++r) y += m.GetRowHeights(r) + lh;
    for (int32_t r = m.TopRow(); r < row; ++r) y += m.GetRowHeights(r) + lh;
  }
  return QRect(x, y, m.GetColWidths(col), m.GetRowHeights(row));
}
