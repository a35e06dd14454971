/*
 * Turns keys, focus changes and outside requests on an in-place editor into bits of the shared end
 * state that the waiting routine watches. Each key passes AvantTouche first, then the edit's own
 * handling if it was not swallowed, then ApresToucheEdit. TComportementSaisie asks TRegleFinSaisie
 * which bits an event gives and adds them; it never closes or deletes the editor itself. The two
 * editors differ in how they treat Tab, Enter and the caret position.
 */
#include "lists/saisies/ChampsSaisie.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QProxyStyle>

namespace {

bool EstRetour(const QKeyEvent* evenement) {
  return evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter;
}

// Leaving for another window (a message box, a menu) is not leaving the editor.
bool QuitteLeChamp(const QFocusEvent* evenement) {
  return evenement->reason() != Qt::ActiveWindowFocusReason && evenement->reason() != Qt::PopupFocusReason;
}

class TStyleMotDePasse : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* retour) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, retour);
  }
};

// One for the process, owned by the application.
QStyle* StyleMotDePasse() {
  static QPointer<QStyle> style;
  if (!style) {
    style = new TStyleMotDePasse;
    // setStyle takes no ownership, so the application is made the parent; when it deletes the
    // style, the QPointer turns null and the next call builds a new one.
    style->setParent(qApp);
  }
  return style;
}

void PreparerChamp(QLineEdit* champ) {
  champ->hide();
  champ->setFrame(false);
  // Clears the end state left by the previous edit; AttendreFinSaisie would otherwise see an edit
  // already finished and return at once.
  SetEtatFinSaisie(0);
}

}  // namespace

bool TComportementSaisie::Reclamer(QLineEdit* edit, QKeyEvent* evenement, bool positionsCurseur) {
  if (!FonctionTouche) return false;
  const bool rien = !edit->hasSelectedText();
  // In an empty field the caret is both at the start and at the end; with a selection it is at
  // neither. With "abc" and the caret at 3, only auFin is true.
  const bool auDebut = positionsCurseur && rien && edit->cursorPosition() == 0;
  const bool auFin = positionsCurseur && rien && edit->cursorPosition() == edit->text().size();
  TypeToucheDeValidation touche = ToucheValidation;
  const bool reclamee = FonctionTouche(evenement->key(), evenement->modifiers(), auDebut, auFin, touche);
  ToucheValidation = touche;
  return reclamee;
}

bool TComportementSaisie::AvantTouche(QLineEdit* edit, QKeyEvent* evenement, bool tabulationAPart,
                                      bool positionsCurseur) {
  if (evenement->key() == Qt::Key_Escape) {
    AjouterEtatFinSaisie(TRegleFinSaisie::Fin(TRegleFinSaisie::TEvenement::Echappement, EtatFinSaisie(), Obligatoire,
                                              edit->text().isEmpty()));
    evenement->accept();
    return true;
  }
  if (tabulationAPart && evenement->key() == Qt::Key_Tab) {
    // A claimed Tab is swallowed without an end bit; an unclaimed one goes to the edit, and
    // ApresToucheEdit then asks the callback again.
    if (!Reclamer(edit, evenement, positionsCurseur)) return false;
    evenement->accept();
    return true;
  }
  if (!Reclamer(edit, evenement, positionsCurseur)) return false;
  const uint8_t fin = TRegleFinSaisie::Fin(TRegleFinSaisie::TEvenement::ToucheReclamee, EtatFinSaisie(), Obligatoire,
                                           edit->text().isEmpty());
  // No end bits (a required, empty field): the claim does not end the edit and the key goes on to
  // the edit's own handling.
  if (fin == 0) return false;
  AjouterEtatFinSaisie(fin);
  evenement->accept();
  return true;
}

void TComportementSaisie::ApresToucheEdit(QLineEdit* edit, QKeyEvent* evenement, bool tabulationAPart) {
  if (tabulationAPart && evenement->key() == Qt::Key_Tab) {
    // The Tab the callback did not claim before the edit's handling: the key rule.
    if (Reclamer(edit, evenement, false))
      if (const uint8_t fin = TRegleFinSaisie::Fin(TRegleFinSaisie::TEvenement::ToucheReclamee, EtatFinSaisie(),
                                                   Obligatoire, edit->text().isEmpty()))
        AjouterEtatFinSaisie(fin);
    return;
  }
  if (!EstRetour(evenement)) return;
  // QLineEdit leaves Enter ignored, so it is accepted here, after the edit's handling; it would
  // otherwise reach the parent, where a dialog presses its default button.
  evenement->accept();
  if (const uint8_t fin = TRegleFinSaisie::Fin(TRegleFinSaisie::TEvenement::RetourNonReclame, EtatFinSaisie(),
                                               Obligatoire, edit->text().isEmpty()))
    AjouterEtatFinSaisie(fin);
}

void TComportementSaisie::Sortie(QLineEdit* edit) {
  if (const uint8_t fin =
          TRegleFinSaisie::Fin(TRegleFinSaisie::TEvenement::Sortie, EtatFinSaisie(), Obligatoire, edit->text().isEmpty()))
    AjouterEtatFinSaisie(fin);
}

void TComportementSaisie::Terminer(QLineEdit* edit, bool valider) {
  AjouterEtatFinSaisie(TRegleFinSaisie::Fin(
      valider ? TRegleFinSaisie::TEvenement::TerminerValider : TRegleFinSaisie::TEvenement::TerminerAnnuler,
      EtatFinSaisie(), Obligatoire, edit->text().isEmpty()));
}

TControleurChamp::~TControleurChamp() {
  // Only its own registration is cleared: another editor may have registered since.
  if (SaisieDynamiqueCourante() == this) SetSaisieDynamique(nullptr);
}

HRESULT TControleurChamp::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IControleDynamiqueSaisie::IID || iid == IInterface::IID) {
    *obj = static_cast<IControleDynamiqueSaisie*>(this);
    return S_OK;
  }
  *obj = nullptr;
  return E_NOINTERFACE;
}

TChampsSaisieSimple::TChampsSaisieSimple(QWidget* parent) : QLineEdit(parent), TControleurChamp(this) {
  PreparerChamp(this);
}

void TChampsSaisieSimple::SetMotDePasse(bool motDePasse) {
  setEchoMode(motDePasse ? QLineEdit::Password : QLineEdit::Normal);
  if (motDePasse) setStyle(StyleMotDePasse());
}

void TChampsSaisieSimple::keyPressEvent(QKeyEvent* evenement) {
  if (FComportement.AvantTouche(this, evenement, true, true)) return;
  QLineEdit::keyPressEvent(evenement);
  FComportement.ApresToucheEdit(this, evenement, true);
}

void TChampsSaisieSimple::focusOutEvent(QFocusEvent* evenement) {
  QLineEdit::focusOutEvent(evenement);
  if (QuitteLeChamp(evenement)) FComportement.Sortie(this);
}

TChampsSaisieEntier::TChampsSaisieEntier(QWidget* parent) : TBREditEntier(parent), TControleurChamp(this) {
  PreparerChamp(this);
}

void TChampsSaisieEntier::keyPressEvent(QKeyEvent* evenement) {
  // The callback gets auDebut and auFin as false here, and Enter is kept from the base edit, so
  // that ApresToucheEdit alone acts on it.
  if (FComportement.AvantTouche(this, evenement, false, false)) return;
  if (!EstRetour(evenement)) TBREditEntier::keyPressEvent(evenement);
  FComportement.ApresToucheEdit(this, evenement, false);
}

void TChampsSaisieEntier::focusOutEvent(QFocusEvent* evenement) {
  // The end is recorded before the base rewrites the text from the value.
  if (QuitteLeChamp(evenement)) FComportement.Sortie(this);
  TBREditEntier::focusOutEvent(evenement);
}
