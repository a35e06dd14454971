/*
 * Remembers just the windows it disabled itself, so that a window already disabled beforehand
 * stays so after Reactiver.
 */
#include "controls/patience/FenetresDesactivees.h"

#include <QApplication>
#include <utility>

void TFenetresDesactivees::Desactiver(const QWidget* sauf) {
  for (QWidget* fenetre : QApplication::topLevelWidgets()) {
    if (fenetre == sauf || !fenetre->isVisible() || !fenetre->isEnabled()) continue;
    fenetre->setEnabled(false);
    FFenetres.append(fenetre);
  }
}

void TFenetresDesactivees::Reactiver() {
  // Emptied before the loop, so a second call finds nothing to enable.
  const QList<QPointer<QWidget>> fenetres = std::exchange(FFenetres, {});
  for (const QPointer<QWidget>& fenetre : fenetres)
    if (fenetre) fenetre->setEnabled(true);
}
