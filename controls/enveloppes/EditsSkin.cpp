/*
 * Puts skin images behind Qt's line edits, builds their edit menu and keeps numeric input in form.
 * The menu works from a snapshot: the edit's state is read, turned into a list of items, and a
 * click runs the matching operation on the edit. A numeric edit holds its value apart from its
 * text: typing changes the text alone, and leaving the edit reads it back, corrects it and
 * rewrites it. The skinned look is switched on or off both when skin data arrives and at paint
 * time.
 */
#include "controls/enveloppes/EditsSkin.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>

#include "foundation/dates/ParametresRegionaux.h"
#include "foundation/texte/ConversionsTexte.h"

// ---- The edit menu ----

QList<TElementMenuEdition> TMenuEdition::Elements(const TEtatEdition& e) {
  const bool selection = e.LongueurSelection > 0;
  // True when the selection covers the whole text, and also for an empty text (0 + 0 == 0), so
  // "select all" is greyed in both cases.
  const bool tout = e.DebutSelection == 0 && e.DebutSelection + e.LongueurSelection == e.LongueurTexte;
  const QString separateur = QStringLiteral("-");
  return {
      {ChargerChaine(BRbsUtils_RS_Annuler), e.PeutAnnuler, TOperationEdition::oeAnnuler},
      {separateur, true, TOperationEdition::oeAucune},
      {ChargerChaine(BRbsUtils_RS_Couper), selection && !e.ReadOnly, TOperationEdition::oeCouper},
      {ChargerChaine(BRbsUtils_RS_Copier), selection, TOperationEdition::oeCopier},
      {ChargerChaine(BRbsUtils_RS_Coller), e.PressePapiersTexte && !e.ReadOnly, TOperationEdition::oeColler},
      {ChargerChaine(BRbsUtils_RS_Supprimer), selection && !e.ReadOnly, TOperationEdition::oeSupprimer},
      {separateur, true, TOperationEdition::oeAucune},
      {ChargerChaine(BRbsUtils_RS_SelectionnerTout), !tout, TOperationEdition::oeSelectionnerTout},
  };
}

TEtatEdition TMenuEdition::Etat(const QLineEdit& edition) {
  TEtatEdition e;
  e.PeutAnnuler = edition.isUndoAvailable();
  e.ReadOnly = edition.isReadOnly();
  const QClipboard* pressePapiers = QApplication::clipboard();
  e.PressePapiersTexte = pressePapiers && !pressePapiers->text().isEmpty();
  // Qt gives -1 as the selection start when nothing is selected, so the caret position stands in
  // for it.
  e.DebutSelection = edition.hasSelectedText() ? edition.selectionStart() : edition.cursorPosition();
  e.LongueurSelection = edition.hasSelectedText() ? edition.selectionLength() : 0;
  e.LongueurTexte = int(edition.text().size());
  return e;
}

void TMenuEdition::Executer(QLineEdit& edition, TOperationEdition operation) {
  switch (operation) {
    case TOperationEdition::oeAnnuler: edition.undo(); break;
    case TOperationEdition::oeCouper: edition.cut(); break;
    case TOperationEdition::oeCopier: edition.copy(); break;
    case TOperationEdition::oeColler: edition.paste(); break;
    case TOperationEdition::oeSupprimer: edition.del(); break;
    case TOperationEdition::oeSelectionnerTout: edition.selectAll(); break;
    case TOperationEdition::oeAucune: break;
  }
}

void TMenuEdition::Remplir(TBRPopupMenu& menu, const TEtatEdition& etat,
                           const std::function<void(TOperationEdition)>& executer) {
  for (const TElementMenuEdition& element : Elements(etat)) {
    // Copied, and captured by value with `executer`, because the list of elements is gone by the
    // time an item is clicked. Separators get an empty handler.
    const TOperationEdition operation = element.Operation;
    TBRMenuItem* item = menu.AjouterElement(
        element.Caption, operation == TOperationEdition::oeAucune
                             ? TBRMenuItem::TEvenementClic()
                             : [executer, operation](TBRMenuItem*) { executer(operation); });
    item->setEnabled(element.Actif);
  }
}

// ---- The edits ----

TBRbsSkinCustomEdit::TBRbsSkinCustomEdit(QWidget* parent)
    : TEnveloppeSkin(parent, QStringLiteral("edit"), FormeSkinArrondie, HauteurEnveloppeSkin) {}

void TBRbsSkinCustomEdit::SkinDataRecue(TBRbsSkinData*) { AppliquerApparence(LireFace()); }

// Acts only when the skin appears or goes away. paintEvent calls this too, and changing the frame
// or the palette at each paint would ask for yet another paint.
void TBRbsSkinCustomEdit::AppliquerApparence(const TFaceSkin& face) {
  const bool skinne = bool(face);
  if (skinne == FApparenceSkin) return;
  FApparenceSkin = skinne;
  setFrame(!skinne);
  QPalette palette = this->palette();
  // The base is transparent under a skin so that QLineEdit, painting after the image, does not
  // cover it.
  palette.setBrush(QPalette::Base, skinne ? QBrush(Qt::transparent) : QApplication::palette().base());
  setPalette(palette);
  if (skinne) setTextMargins(face.Element->Marges[4], 0, face.Element->Marges[6], 0);
  else setTextMargins(0, 0, 0, 0);
}

void TBRbsSkinCustomEdit::paintEvent(QPaintEvent* evenement) {
  const TFaceSkin face = LireFace();
  AppliquerApparence(face);
  if (face) {
    const TElementSkin& e = *face.Element;
    QRect source = e.Normal;
    if (!isEnabled()) source = e.Inactif.isEmpty() ? e.Normal : e.Inactif;
    else if ((hasFocus() || underMouse()) && !e.Survol.isEmpty()) source = e.Survol;
    QPainter p(this);
    // With the base transparent, a state that cannot be drawn needs this white fill behind the
    // text. The painter is destroyed at the end of the block, before QLineEdit starts its own.
    if (!TDessinSkin::DessinerEtat(p, face, source, rect())) p.fillRect(rect(), Qt::white);
  }
  QLineEdit::paintEvent(evenement);
}

// The events are sent synchronously, so the caret has moved when this returns, and any selection
// is dropped since Shift is not held. They go through keyPressEvent; the numeric edit lets them by
// because their text is empty.
void TBRbsSkinCustomEdit::RevenirAuDebut() {
  QKeyEvent enfoncee(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
  QKeyEvent relachee(QEvent::KeyRelease, Qt::Key_Home, Qt::NoModifier);
  QApplication::sendEvent(this, &enfoncee);
  QApplication::sendEvent(this, &relachee);
}

TBRbsSkinEdit::TBRbsSkinEdit(QWidget* parent) : TBRbsSkinCustomEdit(parent) {}

void TBRbsSkinEdit::focusOutEvent(QFocusEvent* evenement) {
  RevenirAuDebut();
  TBRbsSkinCustomEdit::focusOutEvent(evenement);
}

// Enabled items reflect the edit at the time of the call, so a menu is built for each request.
// FMenu is a QPointer: it is null if the old menu has already been destroyed, and deleting null
// does nothing.
TBRSkinPopupMenu* TBRbsSkinEdit::CreerMenuEdition() {
  delete FMenu;
  FMenu = new TBRSkinPopupMenu(this);
  FMenu->SetPopupComponent(this);
  TMenuEdition::Remplir(*FMenu, TMenuEdition::Etat(*this),
                        [this](TOperationEdition operation) { TMenuEdition::Executer(*this, operation); });
  return FMenu;
}

void TBRbsSkinEdit::contextMenuEvent(QContextMenuEvent* evenement) {
  CreerMenuEdition()->Popup(evenement->globalPos());
  evenement->accept();
}

TBRbsSkinPasswordEdit::TBRbsSkinPasswordEdit(QWidget* parent) : TBRbsSkinCustomEdit(parent) {
  setEchoMode(QLineEdit::Password);
}

TBRbsSkinNumericEdit::TBRbsSkinNumericEdit(QWidget* parent) : TBRbsSkinCustomEdit(parent) {
  setText(TexteValeur(FValue));
}

void TBRbsSkinNumericEdit::SetValue(double valeur) {
  // Halves round away from zero in an integer edit: 2.5 becomes 3 and -2.5 becomes -3.
  FValue = FValueType == TValueType::vtInteger ? std::round(valeur) : valeur;
  setText(TexteValeur(FValue));
}

// Setting the value again redraws the text in the new type's form. Going to integer loses the
// fraction for good: 3.7 becomes 4 and stays 4 when the type goes back to float.
void TBRbsSkinNumericEdit::SetValueType(TValueType type) {
  FValueType = type;
  SetValue(FValue);
}

QString TBRbsSkinNumericEdit::TexteValeur(double valeur) const {
  if (FValueType == TValueType::vtInteger) return QString::number(int64_t(std::llround(valeur)));
  return FloatToStrPoint(valeur).replace(u'.', QChar(ParametresRegionaux::SeparateurDecimal));
}

// The decimal separator is turned into a point before parsing, so "3,5" is read as 3.5. A number
// too large for a double becomes infinite when narrowed and is refused, which leaves the current
// value.
double TBRbsSkinNumericEdit::ValeurTexte() const {
  const QString texte = text().trimmed();
  if (FValueType == TValueType::vtInteger) {
    int64_t entier = 0;
    return TryStrToInt64(texte, entier) ? double(entier) : FValue;
  }
  QString point = texte;
  point.replace(QChar(ParametresRegionaux::SeparateurDecimal), u'.');
  long double reel = 0;
  return TryStrToFloatPoint(point, reel) && std::isfinite(double(reel)) ? double(reel) : FValue;
}

// The text is read twice because the handler may change it or the value in between. With a range
// of 0 to 100 and 150 typed, the handler is called first; if it changes nothing, 100 is stored and
// shown. Equal bounds mean no clamping. Otherwise MinValue must be below MaxValue, as std::clamp
// requires.
void TBRbsSkinNumericEdit::focusOutEvent(QFocusEvent* evenement) {
  RevenirAuDebut();
  if (OnAutoCorrectionMinMax || FMaxValue != FMinValue) {
    const double v = ValeurTexte();
    if ((v < FMinValue || v > FMaxValue) && OnAutoCorrectionMinMax) OnAutoCorrectionMinMax(this);
  }
  // The value read (the current one when the text is not a number), kept in range.
  double v = ValeurTexte();
  if (FMaxValue != FMinValue) v = std::clamp(v, FMinValue, FMaxValue);
  SetValue(v);
  TBRbsSkinCustomEdit::focusOutEvent(evenement);
}

void TBRbsSkinNumericEdit::keyPressEvent(QKeyEvent* evenement) {
  if (evenement->text() == QLatin1String(".")) {
    // The replacement goes back through this method, so the filter below judges it: a float edit
    // takes the separator, an integer edit refuses it.
    QKeyEvent virgule(QEvent::KeyPress, Qt::Key_Comma, evenement->modifiers(),
                      QString(QChar(ParametresRegionaux::SeparateurDecimal)));
    return keyPressEvent(&virgule);
  }
  const QString texte = evenement->text();
  // Filters single printable characters; keys with no text or a control character, such as Home or
  // Backspace, go on to QLineEdit. The place of a sign is not checked here: ValeurTexte judges the
  // whole text when the edit is left.
  if (texte.size() == 1 && texte[0].isPrint()) {
    const QChar c = texte[0];
    const bool accepte = c.isDigit() || c == u'-' || c == u'+' ||
                         (FValueType == TValueType::vtFloat && c == QChar(ParametresRegionaux::SeparateurDecimal));
    if (!accepte) return evenement->ignore();
  }
  TBRbsSkinCustomEdit::keyPressEvent(evenement);
}
