/*
 * Keeps an int32 value and the shown text in step. A typed character is checked by FRegles before
 * it enters the text; a change of the text, typed or pasted, then comes through SurTexteChange,
 * which stores the value, leaves it or puts the text back. Texts the class writes itself go
 * through EcrireTexte, whose FInhibe flag keeps SurTexteChange out. A value out of bounds can
 * still be stored: the caller has to ask DansBornes.
 */
#include "lists/saisies/EditEntier.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

TBREditEntier::TBREditEntier(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  connect(this, &QLineEdit::textChanged, this, &TBREditEntier::SurTexteChange);
}

std::function<void()>& TBREditEntier::Bip() {
  static std::function<void()> bip = [] { QApplication::beep(); };
  return bip;
}

void TBREditEntier::EcrireTexte(const QString& texte) {
  // setText would move the caret to the end and drop the selection, so an equal text is left
  // alone.
  if (texte == text()) return;
  FInhibe = true;
  setText(texte);
  FInhibe = false;
}

void TBREditEntier::SetValeur(int32_t valeur) {
  FValeur = valeur;
  EcrireTexte(QString::number(valeur));
}

void TBREditEntier::AfficherTexteVide() {
  FValeur = 0;
  EcrireTexte(TexteVide);
}

void TBREditEntier::AfficherTexteVide(const QString& texte) {
  TexteVide = texte;
  AfficherTexteVide();
}

void TBREditEntier::SurTexteChange(const QString& texte) {
  if (FInhibe) return;
  if (VideAutorise && texte.isEmpty()) {
    FValeur = 0;
    return;
  }
  int32_t valeur = FValeur;
  switch (FRegles.AnalyserTexte(texte, valeur)) {
    case TReglesEntier::TChangement::Valeur:
      FValeur = valeur;
      break;
    case TReglesEntier::TChangement::Garder:
      // A lone "-", or an empty text without VideAutorise, keeps the last value: after a selected
      // 12 is deleted, Valeur() is still 12.
      break;
    case TReglesEntier::TChangement::Retablir:
      // After the edit's own handling of the change, so that the caret stays sensible.
      EcrireTexte(QString::number(FValeur));
      break;
  }
}

bool TBREditEntier::event(QEvent* evenement) {
  // Tab reaches the key handling instead of moving the focus.
  if (evenement->type() == QEvent::KeyPress) {
    auto* touche = static_cast<QKeyEvent*>(evenement);
    if (touche->key() == Qt::Key_Tab || touche->key() == Qt::Key_Backtab) {
      keyPressEvent(touche);
      touche->accept();
      return true;
    }
  }
  return QLineEdit::event(evenement);
}

void TBREditEntier::keyPressEvent(QKeyEvent* evenement) {
  const QString texte = evenement->text();
  // Backspace carries a text too, but not a printable one, and shortcuts carry a modifier; both
  // skip the typing rules.
  const bool caractere = texte.size() == 1 && texte[0].isPrint() &&
                         !(evenement->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (caractere) {
    const int debut = hasSelectedText() ? selectionStart() : cursorPosition();
    const int longueur = hasSelectedText() ? int(selectedText().size()) : 0;
    if (!FRegles.AccepterFrappe(text(), debut, longueur, texte[0])) {
      if (const std::function<void()>& bip = Bip()) bip();
      evenement->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(evenement);
}

// On leaving, "007" becomes "7" and a lone "-" becomes the last value.
void TBREditEntier::focusOutEvent(QFocusEvent* evenement) {
  // An empty text stays empty: whether it is empty is part of the answer of an edit.
  if (!AfficheTexteVide() && !text().isEmpty()) EcrireTexte(QString::number(FValeur));
  QLineEdit::focusOutEvent(evenement);
}
