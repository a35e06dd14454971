/*
 * Keeps a plain-text editor in step with an external scroll bar and gives it an outline and a
 * context menu. Qt's own vertical bar, never displayed, holds the true position: the wheel and the
 * external bar act on it, and its signals lead to MAJBarre, which copies the state outwards.
 * FMAJBarreEnCours breaks the loop between the two bars. Text changes, resizing, showing and
 * hiding also end in MAJBarre.
 */
#include "controls/memo/SkinMemo.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>

#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/enveloppes/BarreDefilementSkin.h"

TEtatEdition EtatEditionTexte(const QPlainTextEdit& edition) {
  TEtatEdition e;
  const QTextCursor curseur = edition.textCursor();
  e.PeutAnnuler = edition.document()->isUndoAvailable();
  e.ReadOnly = edition.isReadOnly();
  const QClipboard* pressePapiers = QApplication::clipboard();
  // A clipboard that holds only a picture has empty text and does not count.
  e.PressePapiersTexte = pressePapiers && !pressePapiers->text().isEmpty();
  e.DebutSelection = curseur.selectionStart();
  e.LongueurSelection = curseur.selectionEnd() - curseur.selectionStart();
  // Qt counts the final paragraph separator as a character, so an empty document has 1 and its
  // text length is 0.
  e.LongueurTexte = edition.document()->characterCount() - 1;
  return e;
}

void ExecuterEditionTexte(QPlainTextEdit& edition, TOperationEdition operation) {
  switch (operation) {
    case TOperationEdition::oeAnnuler: edition.undo(); break;
    case TOperationEdition::oeCouper: edition.cut(); break;
    case TOperationEdition::oeCopier: edition.copy(); break;
    case TOperationEdition::oeColler: edition.paste(); break;
    case TOperationEdition::oeSupprimer: {
      // textCursor returns a copy, so the cursor is handed back after the removal. Unlike cut,
      // this leaves the clipboard alone, and without a selection nothing is removed.
      QTextCursor curseur = edition.textCursor();
      curseur.removeSelectedText();
      edition.setTextCursor(curseur);
      break;
    }
    case TOperationEdition::oeSelectionnerTout: edition.selectAll(); break;
    case TOperationEdition::oeAucune: break;
  }
}

TBRSkinMemo::TBRSkinMemo(QWidget* parent)
    : QPlainTextEdit(parent), TImplementeArrondissable(this), TImplementeSkinnable(this) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  document()->setDocumentMargin(2);
  SetParentRayonCourbure(false);
  SetParentCoinsArrondis(false);
  SetRayonCourbure(2);
  SetCoinsArrondis(TousLesCoins);
  SetBordure(true);
  SetLargeurBordure(1);
  const TColor gris = JeuCouleursSouris().CouleurMoyen1;
  GetCouleurBordure()->SetCouleurActive(gris);
  GetCouleurBordure()->SetCouleurInactive(gris);
  SetMAJRegion(true);
  connect(this, &QPlainTextEdit::textChanged, this, &TBRSkinMemo::Change);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { MAJBarre(); });
  // The range can change without the value moving, for instance when lines are added below, so
  // both signals are needed.
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { MAJBarre(); });
}

// The base destructor runs after this class's members are gone, so the signals are cut first. The
// external bar is not owned and may live longer; its callback holds this memo's address and must
// be removed.
TBRSkinMemo::~TBRSkinMemo() {
  disconnect(this, nullptr, this, nullptr);
  disconnect(verticalScrollBar(), nullptr, this, nullptr);
  if (FVScrollBar) FVScrollBar->OnChange = nullptr;
}

QStringList TBRSkinMemo::Lines() const { return toPlainText().split(u'\n'); }

// An empty list gives an empty text, which Lines then returns as one empty line.
void TBRSkinMemo::SetLines(const QStringList& lignes) { setPlainText(lignes.join(u'\n')); }

void TBRSkinMemo::SetVScrollBar(TBRbsSkinScrollBar* barre) {
  // A bar that is replaced would otherwise go on scrolling this memo.
  if (FVScrollBar && FVScrollBar != barre) FVScrollBar->OnChange = nullptr;
  FVScrollBar = barre;
  if (barre) {
    // The reset comes before the callback is set, so that resetting a bar new to this memo does
    // not scroll the text.
    barre->setRange(0, 0);
    barre->SetPosition(0);
    barre->OnChange = [this](TBRbsSkinScrollBar* source) {
      // While MAJBarre writes to the bar, intermediate positions reported here must not move the
      // text.
      if (FMAJBarreEnCours) return;
      verticalScrollBar()->setValue(source->Position());
      viewport()->update();
    };
  }
  MAJBarre();
}

int TBRSkinMemo::NombreLignes() const {
  // Blocks not shown yet are laid out here, so that wrapped lines count everywhere.
  QAbstractTextDocumentLayout* disposition = document()->documentLayout();
  int lignes = 0;
  for (QTextBlock bloc = document()->begin(); bloc.isValid(); bloc = bloc.next()) {
    if (!bloc.isVisible()) continue;
    if (disposition) disposition->blockBoundingRect(bloc);
    // A block without a line layout still counts as one line. Two plain paragraphs and one wrapped
    // over three lines give 1 + 1 + 3 = 5.
    lignes += std::max(1, bloc.layout() ? bloc.layout()->lineCount() : 1);
  }
  return lignes;
}

// QPlainTextEdit scrolls vertically by lines, not pixels, so the value is itself a line index.
int TBRSkinMemo::PremiereLigneVisible() const { return verticalScrollBar()->value(); }

int TBRSkinMemo::LignesVisibles() const {
  return TRegleBarreMemo::LignesVisibles(viewport()->height(), QFontMetrics(font()).size(0, QStringLiteral("Wq")).height());
}

void TBRSkinMemo::MAJBarre() {
  // The flag also stops re-entry: NombreLignes may lay out blocks, which can change Qt's range and
  // signal back here.
  if (!FVScrollBar || FMAJBarreEnCours) return;
  FMAJBarreEnCours = true;
  // isHidden is true only when the memo itself is hidden, so hiding just its parent does not reset
  // the bar.
  const TEtatBarreMemo etat =
      TRegleBarreMemo::Calculer(!isHidden(), viewport()->height(), QFontMetrics(font()).size(0, QStringLiteral("Wq")).height(),
                                NombreLignes(), PremiereLigneVisible());
  FVScrollBar->setRange(etat.Minimum, etat.Maximum);
  FVScrollBar->SetPageSize(etat.Page);
  FVScrollBar->SetPosition(etat.Position);
  FVScrollBar->setVisible(etat.Visible);
  FMAJBarreEnCours = false;
}

void TBRSkinMemo::Change() {
  // The owner's handler runs first, so any text it alters is already in place when the bar is
  // measured.
  if (OnChange) OnChange(this);
  viewport()->update();
  MAJBarre();
}

TBRSkinPopupMenu* TBRSkinMemo::CreerMenuContextuel() {
  // The enabled items depend on the selection, undo state and clipboard at this moment, so the
  // menu is rebuilt for each request. A pointer from an earlier call is no longer valid.
  delete FMenuContextuel;
  FMenuContextuel = new TBRSkinPopupMenu(this);
  FMenuContextuel->SetPopupComponent(this);
  TMenuEdition::Remplir(*FMenuContextuel, EtatEditionTexte(*this),
                        [this](TOperationEdition operation) { ExecuterEditionTexte(*this, operation); });
  if (OnPopup) OnPopup(FMenuContextuel);
  return FMenuContextuel;
}

QPoint TBRSkinMemo::PositionMenu(const QContextMenuEvent& evenement) const {
  if (evenement.reason() == QContextMenuEvent::Keyboard) return mapToGlobal(rect().center());
  return evenement.globalPos();
}

void TBRSkinMemo::MontrerMenu(QMenu* menu, QPoint position) {
  // QMenu declares no Popup, so each menu class that has one is reached by its own type; a plain
  // QMenu is run with exec, which blocks until it closes.
  if (auto* menuSkin = dynamic_cast<TBRSkinPopupMenu*>(menu))
    menuSkin->Popup(position);
  else if (auto* menuProduit = dynamic_cast<TBRPopupMenu*>(menu))
    menuProduit->Popup(position);
  else
    menu->exec(position);
}

void TBRSkinMemo::contextMenuEvent(QContextMenuEvent* evenement) {
  evenement->accept();
  const QPoint position = PositionMenu(*evenement);
  // The pointer becomes null if the owner's menu is destroyed, and the edit menu then takes over.
  if (FPopupMenu) {
    MontrerMenu(FPopupMenu, position);
    return;
  }
  MontrerMenu(CreerMenuContextuel(), position);
}

void TBRSkinMemo::paintEvent(QPaintEvent* evenement) {
  // The text is painted first so that the outline lies over it. The painter opens on the viewport,
  // the surface a scroll area draws its content on.
  QPlainTextEdit::paintEvent(evenement);
  QPainter peintre(viewport());
  AppliquerArrondis(true, &peintre, FRegion, rect(), true);
}

void TBRSkinMemo::resizeEvent(QResizeEvent* evenement) {
  SetMAJRegion(true);
  QPlainTextEdit::resizeEvent(evenement);
  MAJBarre();
}

void TBRSkinMemo::showEvent(QShowEvent* evenement) {
  QPlainTextEdit::showEvent(evenement);
  MAJBarre();
}

void TBRSkinMemo::hideEvent(QHideEvent* evenement) {
  QPlainTextEdit::hideEvent(evenement);
  MAJBarre();
}

void TBRSkinMemo::wheelEvent(QWheelEvent* evenement) {
  const int delta = evenement->angleDelta().y();
  if (delta == 0) {
    // A purely horizontal turn is left to the parent widget.
    evenement->ignore();
    return;
  }
  // The base handler is not called, so Qt's own lines-per-notch setting does not apply: deltas of
  // 120 and 240 both move one line, and the bar stops at its ends.
  verticalScrollBar()->triggerAction(delta > 0 ? QAbstractSlider::SliderSingleStepSub
                                               : QAbstractSlider::SliderSingleStepAdd);
  evenement->accept();
}
