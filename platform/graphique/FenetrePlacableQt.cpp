/*
 * Adapts a widget to the placement interface by converting between Qt rectangles and edge-based
 * ones. Reading and applying both use the normal, unmaximised rectangle plus a maximised flag, so
 * a placement that was read can be applied again. Methods that fill an argument return false and
 * leave it untouched when their widget is missing.
 */
#include "platform/graphique/FenetrePlacableQt.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
TypeRectangle VersRectangle(const QRect& r) {
  // Edges are computed from the size because QRect::right() is one less: x 10 and width 100 give
  // 110 here, not 109.
  return TypeRectangle{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}
QRect VersQRect(const TypeRectangle& r) { return QRect(r.Gauche, r.Haut, r.Largeur(), r.Hauteur()); }
}  // namespace

TFenetrePlacableQt::TFenetrePlacableQt(QWidget* fenetre, QWidget* fenetrePrincipale, QString nomClasse)
    : FFenetre(fenetre), FPrincipale(fenetrePrincipale), FNomClasse(std::move(nomClasse)) {}

QString TFenetrePlacableQt::NomClasseFenetre() const {
  if (!FNomClasse.isEmpty() || !FFenetre) return FNomClasse;
  // A class without Q_OBJECT reports the name of its nearest base that has it.
  return QString::fromLatin1(FFenetre->metaObject()->className());
}

bool TFenetrePlacableQt::LirePlacement(TypePlacementFenetre& placement) const {
  if (!FFenetre) return false;
  placement.Maximisee = FFenetre->isMaximized();
  const QRect normale = FFenetre->normalGeometry();
  // Falls back on the current geometry when Qt has no usable normal one.
  placement.PositionNormale = VersRectangle(normale.isValid() && !normale.isEmpty() ? normale : FFenetre->geometry());
  return true;
}

bool TFenetrePlacableQt::AppliquerPlacement(const TypePlacementFenetre& placement) {
  if (!FFenetre || placement.PositionNormale.Largeur() <= 0 || placement.PositionNormale.Hauteur() <= 0) return false;
  // Maximising is undone first so that the rectangle becomes the normal geometry, the one restored
  // later; the other state bits are kept.
  FFenetre->setWindowState(FFenetre->windowState() & ~Qt::WindowMaximized);
  FFenetre->setGeometry(VersQRect(placement.PositionNormale));
  if (placement.Maximisee) FFenetre->setWindowState(FFenetre->windowState() | Qt::WindowMaximized);
  return true;
}

int TFenetrePlacableQt::Largeur() const { return FFenetre ? FFenetre->width() : 0; }
int TFenetrePlacableQt::Hauteur() const { return FFenetre ? FFenetre->height() : 0; }

void TFenetrePlacableQt::Deplacer(int gauche, int haut) {
  // setGeometry places the client area, as the other methods do; move() would place the frame.
  if (FFenetre) FFenetre->setGeometry(gauche, haut, FFenetre->width(), FFenetre->height());
}

TypeRectangle TFenetrePlacableQt::Bureau() const {
  QRect bureau;
  // Two 1920x1080 screens side by side give 0, 0, 3840, 1080; no screen gives an empty rectangle.
  for (const QScreen* ecran : QGuiApplication::screens()) bureau = bureau.united(ecran->geometry());
  return VersRectangle(bureau);
}

int TFenetrePlacableQt::LargeurEcran() const {
  const QScreen* ecran = QGuiApplication::primaryScreen();
  return ecran ? ecran->geometry().width() : 0;
}

int TFenetrePlacableQt::HauteurEcran() const {
  const QScreen* ecran = QGuiApplication::primaryScreen();
  return ecran ? ecran->geometry().height() : 0;
}

bool TFenetrePlacableQt::RectangleFenetrePrincipale(TypeRectangle& rectangle) const {
  if (!FPrincipale || FPrincipale == FFenetre) return false;
  rectangle = VersRectangle(FPrincipale->geometry());
  return true;
}

bool TFenetrePlacableQt::RectangleProprietaire(TypeRectangle& rectangle) const {
  QWidget* proprietaire = FFenetre && FFenetre->parentWidget() ? FFenetre->parentWidget()->window() : nullptr;
  if (!proprietaire) return false;
  rectangle = VersRectangle(proprietaire->geometry());
  return true;
}
