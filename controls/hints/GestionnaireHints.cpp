/*
 * Answers the application's tooltip events with a hint window whose class is looked up for the
 * control. MontrerHint fills the hint information, lets OnShowHint choose the class and attach the
 * data, then reuses or replaces the current window, sizes it and activates it. FFenetre and
 * FControle remember what was shown, so that a repeated event, the pointer leaving and the timer
 * act on the same hint. Events are seen only once Installer has run with an application in
 * existence.
 */
#include "controls/hints/GestionnaireHints.h"

#include <QApplication>
#include <QHelpEvent>

namespace {

// Below the pointer, as the platform puts a hint.
constexpr int DecalageCurseurHint = 16;

}  // namespace

THintManager::THintManager()
    : FAssociationObjetHint(Creer<TAssociationObjetClasse>()),
      FAssociationClasseHint(Creer<TAssociationClasseClasse>()) {
  FPauseCacher.setSingleShot(true);
  FPauseCacher.setInterval(2500);
  QObject::connect(&FPauseCacher, &QTimer::timeout, this, &THintManager::CacherHint);
}

THintManager::~THintManager() {
  Desinstaller();
  // The windows hold a pointer to FHintPropriete, so they are deleted here, before the members go.
  // A window already deleted elsewhere reads as null.
  delete FFenetre.data();
  for (const QPointer<THintWindow>& ancienne : FAnciennes) delete ancienne.data();
  for (const QMetaObject::Connection& suivi : std::as_const(FSuivisDestruction)) QObject::disconnect(suivi);
}

void THintManager::AjouterAssociationObjetHint(QObject* objet, THintWindowClass classe) {
  if (!objet) return;
  FAssociationObjetHint->SetValeur(objet, classe ? classe : ClasseRacine());
  // One connection per object is enough: associating it again only changes the class.
  if (!FSuivisDestruction.contains(objet))
    FSuivisDestruction.insert(objet, QObject::connect(objet, &QObject::destroyed, this, [this, objet] {
                                // Only the address is used, as a key. Left in the table, it could
                                // give this association to a later object created at the same
                                // address.
                                FSuivisDestruction.remove(objet);
                                FAssociationObjetHint->SupprimerCle(objet);
                              }));
}

void THintManager::SupprimerAssociationObjetHint(QObject* objet) {
  // Once the value equals the table's default, ClassePour treats the control as having no
  // association of its own and goes on to its class.
  FAssociationObjetHint->SetValeur(objet, FAssociationObjetHint->ValeurParDefaut());
  if (auto suivi = FSuivisDestruction.find(objet); suivi != FSuivisDestruction.end()) {
    QObject::disconnect(*suivi);
    FSuivisDestruction.erase(suivi);
  }
}

void THintManager::AjouterAssociationClasseHint(const QMetaObject* classeControle, THintWindowClass classe) {
  if (classeControle) FAssociationClasseHint->SetValeur(classeControle, classe ? classe : ClasseRacine());
}

THintWindowClass THintManager::ClassePour(const QWidget* controle) const {
  if (!controle) return FDefautTypeHint;
  THintWindowClass classe = FAssociationObjetHint->GetValeur(controle);
  if (classe != FAssociationObjetHint->ValeurParDefaut()) return classe;
  classe = FAssociationClasseHint->GetValeur(controle->metaObject());
  if (classe != FAssociationClasseHint->ValeurParDefaut()) return classe;
  return FDefautTypeHint;
}

void THintManager::OnShowHint(QString& hintStr, bool& canShow, THintInfo& hintInfo) {
  (void)canShow;
  if (hintStr.isEmpty()) return;
  hintInfo.HintWindowClass = ClassePour(hintInfo.HintControl);
  auto data = std::make_unique<TBRHintData>();
  // The window reads these properties through the pointer, so a change of keyboard sensitivity
  // also affects a hint already on screen.
  data->Proprietes = &FHintPropriete;
  data->HintControl = hintInfo.HintControl;
  hintInfo.HintData = std::move(data);
}

void THintManager::Installer() {
  // Called before the application object exists, this does nothing and has to be called again
  // later.
  if (FInstalle || !QCoreApplication::instance()) return;
  QCoreApplication::instance()->installEventFilter(this);
  FInstalle = true;
}

void THintManager::Desinstaller() {
  if (!FInstalle) return;
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
  FInstalle = false;
}

void THintManager::CacherHint() {
  FPauseCacher.stop();
  if (FFenetre) FFenetre->hide();
}

// The result tells the event filter whether the event is consumed: false, for a control without
// hint text, lets it continue on its normal way.
bool THintManager::MontrerHint(QWidget* controle, QPoint positionCurseur) {
  if (!controle) return false;
  QString hint = controle->toolTip();
  if (hint.isEmpty()) return false;
  // Shown already: it stays where it is.
  if (FFenetre && FFenetre->isVisible() && FControle == controle && FFenetre->Hint() == hint) return true;
  THintInfo info;
  info.HintControl = controle;
  info.CursorPos = positionCurseur;
  info.HintPos = positionCurseur + QPoint(0, DecalageCurseurHint);
  info.HintMaxWidth = THintWindow::Moniteur(positionCurseur).width();
  bool peutMontrer = true;
  OnShowHint(hint, peutMontrer, info);
  // A refused hint still counts as handled, so no other tooltip appears in its place; its data is
  // freed with info.
  if (!peutMontrer || hint.isEmpty()) return true;

  THintWindow* fenetre = FFenetre;
  // The window is reused only for exactly the same class, since a derived class may paint or
  // measure differently.
  if (!fenetre || fenetre->metaObject() != info.HintWindowClass) {
    QObject* objet = info.HintWindowClass ? info.HintWindowClass->newInstance() : nullptr;
    fenetre = qobject_cast<THintWindow*>(objet);
    // Covers both a class that could not be instantiated and an object that is not a hint window;
    // the plain window then serves instead.
    if (!fenetre) {
      delete objet;
      fenetre = new THintWindow;
    }
    if (FFenetre) {
      FFenetre->hide();
      // Deletion is deferred so that a window still handling an event is not destroyed under it.
      // FAnciennes lets the destructor free it if the event loop has not done so.
      FFenetre->deleteLater();
      FAnciennes.push_back(FFenetre);
    }
    FFenetre = fenetre;
  }
  FControle = controle;
  // Must precede the activation: the shaped windows set their radius here, and the data is still
  // in info to be read.
  QRect rectangle = fenetre->CalcHintRect(info.HintMaxWidth, hint, info.HintData.get());
  rectangle.moveTo(info.HintPos);
  fenetre->ActivateHintData(rectangle, hint, std::move(info.HintData));
  // Each activation starts the full delay again.
  FPauseCacher.start();
  return true;
}

bool THintManager::eventFilter(QObject* objet, QEvent* evenement) {
  // A filter on the application also sees events of objects that are not widgets, so the type is
  // checked before the cast.
  if (evenement->type() == QEvent::ToolTip && objet->isWidgetType())
    return MontrerHint(static_cast<QWidget*>(objet), static_cast<QHelpEvent*>(evenement)->globalPos());
  // The pointer leaving the control takes its hint away.
  if (evenement->type() == QEvent::Leave && FControle && objet == FControle.data()) CacherHint();
  return false;
}
