/*
 * Joins the grid model to a Qt widget: the model's repaint callback becomes update(), and
 * questions about cells are answered by GeometrieListe from the model and a drawing state computed
 * afresh at each call. The client size goes through the virtual ZoneClient, so a subclass that
 * overrides it moves the cell rectangles and the mouse hits together.
 */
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
  // The ancestors differ after a change of parent, so the container found at construction is
  // looked up again.
  if (evenement->type() == QEvent::ParentChange) TrouverConteneur();
  return QWidget::event(evenement);
}

QWidget* TTesselCustomAbstractList::GetFicheConteneur(const QObject* liste) {
  const auto* l = qobject_cast<const TTesselCustomAbstractList*>(liste);
  return l ? l->FConteneur.data() : nullptr;
}

TZoneClient TTesselCustomAbstractList::ZoneClient() const {
  return TZoneClient{width(), height(), width(), 0};
}

TInfosDessin TTesselCustomAbstractList::InfosDessin() const { return GeometrieListe::Calculer(FModele, ZoneClient()); }

QRect TTesselCustomAbstractList::CellRect(int32_t col, int32_t row) const {
  return GeometrieListe::CellRect(FModele, InfosDessin(), col, row);
}

TListCoord TTesselCustomAbstractList::MouseCoord(int32_t x, int32_t y) const {
  return GeometrieListe::MouseCoord(FModele, InfosDessin(), x, y);
}
