/*
 * Sizes, places, paints and hides the pop-up windows that carry hint text. A caller asks
 * CalcHintRect for a size, moves that rectangle to a screen position, then passes it with the text
 * to ActivateHintData, which ends in the plain ActivateHint, where the window is shown. For the
 * balloon and rounded windows the first call also fixes the radius that the mask and the text
 * rectangle reuse at paint time, so the order matters. While visible, a window watches the
 * application's events and hides on those its class accepts.
 */
#include "controls/hints/FenetresHint.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QThread>

#include "controls/arrondis/Arrondissable.h"

namespace {

// Our platform's room around the wrapped text of a hint.
constexpr int MargeLargeurHint = 6;
constexpr int MargeHauteurHint = 2;
// The plain window measures and paints with these same flags, so its text wraps on screen exactly
// as it did when the size was computed.
constexpr int TexteHint = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// Filling the bounding box under a clip blackens only the contour's pixels, whatever the shape.
// The restore gives the caller its own clip back for the text drawn next.
void EncadrerHint(QPainter& peintre, const QRegion& region) {
  const QRegion contour = TBRCustomArrondi::Contour(region, 1);
  peintre.save();
  peintre.setClipRegion(contour);
  peintre.fillRect(contour.boundingRect(), Qt::black);
  peintre.restore();
}

}  // namespace

THintWindow::THintWindow(QWidget* parent) : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
  // Showing a hint must not take activation away from the window the user is working in.
  setAttribute(Qt::WA_ShowWithoutActivating);
  // Clicks have to reach the hint itself, since mousePressEvent hides it.
  setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

QRect THintWindow::CalcHintRect(int largeurMax, const QString& hint, const TBRHintData*) {
  // The maximum width includes the margin: 200 leaves 194 for the text, and a text measured at 120
  // x 26 gives a window of 126 x 28. The lower bound of 1 keeps the wrapping width positive when
  // largeurMax is 6 or less.
  const QRect texte =
      QFontMetrics(font()).boundingRect(QRect(0, 0, std::max(1, largeurMax - MargeLargeurHint), 0), TexteHint, hint);
  return {0, 0, texte.width() + MargeLargeurHint, texte.height() + MargeHauteurHint};
}

// Gives an empty rectangle when there is no screen at all; ActivateHint then skips the clamping.
QRect THintWindow::Moniteur(QPoint point) {
  QScreen* ecran = QGuiApplication::screenAt(point);
  if (!ecran) ecran = QGuiApplication::primaryScreen();
  return ecran ? ecran->geometry() : QRect();
}

void THintWindow::ActivateHint(const QRect& rectangle, const QString& hint) {
  FHint = hint;
  QRect r = rectangle;
  const QRect moniteur = Moniteur(r.topLeft());
  if (!moniteur.isEmpty()) {
    // The left and top tests come last so that a hint larger than the monitor keeps its beginning
    // visible. On a monitor spanning 0 to 1919, a hint 300 wide at x = 1800 ends at 2099 and is
    // moved back to x = 1620.
    if (r.right() > moniteur.right()) r.moveRight(moniteur.right());
    if (r.left() < moniteur.left()) r.moveLeft(moniteur.left());
    if (r.bottom() > moniteur.bottom()) r.moveBottom(moniteur.bottom());
    if (r.top() < moniteur.top()) r.moveTop(moniteur.top());
  }
  setGeometry(r);
  update();
  show();
}

// The plain window needs nothing from the data, so the unnamed parameter simply frees it.
void THintWindow::ActivateHintData(const QRect& rectangle, const QString& hint, std::unique_ptr<TBRHintData>) {
  ActivateHint(rectangle, hint);
}

// Holds more than mouse events: it is the set that hides a hint whether or not keys do, shared by
// both versions of IsHintMsg. Plain MouseMove is absent, so moving the pointer inside a widget
// does not hide the hint from here.
bool THintWindow::EstMessageSouris(const QEvent& evenement) {
  switch (evenement.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ApplicationDeactivate:
    case QEvent::Shortcut: return true;
    default: return false;
  }
}

bool THintWindow::IsHintMsg(const QEvent& evenement) const {
  switch (evenement.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: return true;
    default: return EstMessageSouris(evenement);
  }
}

bool THintWindow::eventFilter(QObject* objet, QEvent* evenement) {
  // Our own (de)activations are not the user's.
  if (objet != this && isVisible() && IsHintMsg(*evenement) && ShouldHideHint()) hide();
  // The window only observes: the click or key that dismisses the hint still reaches its target.
  return false;
}

void THintWindow::mousePressEvent(QMouseEvent* evenement) {
  QWidget::mousePressEvent(evenement);
  // The event filter skips events sent to the hint itself, so a click on it is handled here.
  if (ShouldHideHint()) hide();
}

// The filter lasts only as long as the window is visible; hideEvent takes it off again.
void THintWindow::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
}

void THintWindow::hideEvent(QHideEvent* evenement) {
  if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
  QWidget::hideEvent(evenement);
}

void THintWindow::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  peintre.fillRect(rect(), palette().color(QPalette::ToolTipBase));
  peintre.setPen(Qt::black);
  // With a one-pixel pen drawRect reaches one pixel beyond the rectangle's size, hence the
  // reduction that keeps the right and bottom edges inside the window.
  peintre.drawRect(rect().adjusted(0, 0, -1, -1));
  peintre.setPen(palette().color(QPalette::ToolTipText));
  peintre.drawText(rect().adjusted(MargeLargeurHint / 2, MargeHauteurHint / 2, 0, 0), TexteHint, FHint);
}

void TBRHint::ActivateHintData(const QRect& rectangle, const QString& hint, std::unique_ptr<TBRHintData> donnees) {
  // Has to be read before the move below empties donnees. Without data, the properties of the
  // previous hint stay in force.
  if (donnees) FProprietes = donnees->Proprietes;
  THintWindow::ActivateHintData(rectangle, hint, std::move(donnees));
}

bool TBRHint::IsHintMsg(const QEvent& evenement) const {
  // Until some properties have been received, keys hide the hint as they do for the plain window.
  if (!FProprietes || FProprietes->SensibleClavier()) return THintWindow::IsHintMsg(evenement);
  return EstMessageSouris(evenement);
}

bool TBRHint::ShouldHideHint() const { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

QRect TBRHintBulle::CalcHintRect(int, const QString& hint, const TBRHintData* donnees) {
  // The caller's width is ignored in favour of the fixed one. FRayon is an output of the next
  // line, kept for painting.
  const QRect plateforme = TBRHintSansAnimation::CalcHintRect(TGeometrieHints::LargeurMaxBulle, hint, donnees);
  return {QPoint(0, 0), TGeometrieHints::TailleBulle(plateforme.size(), FRayon)};
}

void TBRHintBulle::ActivateHintData(const QRect& rectangle, const QString& hint, std::unique_ptr<TBRHintData> donnees) {
  QRect r = rectangle;
  // Without a live control there is nothing to point at: the proposed rectangle is used as it is
  // and the pointer keeps its last corner.
  if (donnees && donnees->HintControl) {
    QWidget* controle = donnees->HintControl;
    const QRect ecran(controle->mapToGlobal(QPoint(0, 0)), controle->size());
    const TPlacementBulle placement = TGeometrieHints::Placer(rectangle, ecran, Moniteur(rectangle.topLeft()));
    r = placement.Rectangle;
    FCoin = placement.Coin;
  }
  TBRHintSansAnimation::ActivateHintData(r, hint, std::move(donnees));
  // A reused window may have a new size, radius or corner, so its mask is rebuilt at the next
  // paint.
  FRegionAFaire = true;
}

void TBRHintBulle::paintEvent(QPaintEvent*) {
  if (FRegionAFaire) {
    setMask(TGeometrieHints::RegionBulle(FCoin, size(), FRayon));
    FRegionAFaire = false;
  }
  QPainter peintre(this);
  // An empty mask means that no shape is set; clip and frame then fall back on the whole
  // rectangle.
  peintre.setClipRegion(mask().isEmpty() ? QRegion(rect()) : mask());
  peintre.fillRect(rect(), palette().color(QPalette::ToolTipBase));
  EncadrerHint(peintre, mask().isEmpty() ? QRegion(rect()) : mask());
  peintre.setPen(palette().color(QPalette::ToolTipText));
  peintre.drawText(TGeometrieHints::RectangleTexteBulle(FCoin, rect(), FRayon), TexteHint | Qt::TextWordWrap, Hint());
}

QRect TBRHintArrondi::CalcHintRect(int largeurMax, const QString& hint, const TBRHintData* donnees) {
  // The radius is added after wrapping, so a hint measured at 200 comes out 216 wide when the
  // radius is 8.
  const QRect plateforme = TBRHintSansAnimation::CalcHintRect(largeurMax, hint, donnees);
  return {QPoint(0, 0), TGeometrieHints::TailleArrondi(plateforme.size(), FRayon)};
}

void TBRHintArrondi::ActivateHintData(const QRect& rectangle, const QString& hint,
                                      std::unique_ptr<TBRHintData> donnees) {
  TBRHintSansAnimation::ActivateHintData(rectangle, hint, std::move(donnees));
  FRegionAFaire = true;
}

QColor TBRHintArrondi::CouleurFond() const { return palette().color(QPalette::ToolTipBase); }

void TBRHintArrondi::paintEvent(QPaintEvent*) {
  if (FRegionAFaire) {
    setMask(TGeometrieHints::RegionArrondi(size(), FRayon));
    FRegionAFaire = false;
  }
  const QRegion region = mask().isEmpty() ? QRegion(rect()) : mask();
  QPainter peintre(this);
  peintre.setClipRegion(region);
  peintre.fillRect(rect(), CouleurFond());
  EncadrerHint(peintre, region);
  DessinerTexte(peintre, TGeometrieHints::RectangleTexteArrondi(rect(), FRayon));
}

void TBRHintArrondi::DessinerTexte(QPainter& peintre, const QRect& rectangle) {
  peintre.setPen(palette().color(QPalette::ToolTipText));
  // Centring moves the lines without changing where they wrap, so the size measured with left
  // alignment still holds.
  peintre.drawText(rectangle, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, Hint());
}
