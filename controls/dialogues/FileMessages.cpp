/*
 * Holds widgets by weak reference and hands them one at a time to a callback that shows them. Both
 * showing loops take boxes through Defiler and pass them to AfficherModal, so a box has left the
 * queue before it appears and sits in the shown list meanwhile. FEnCours stops only a nested
 * AfficherEnAttente.
 */
#include "controls/dialogues/FileMessages.h"

#include <QScopeGuard>

void TFileMessagesDifferes::Enfiler(QWidget* boite) {
  if (boite) FFile.append(boite);
}

QList<QWidget*> TFileMessagesDifferes::EnAttente() const {
  QList<QWidget*> boites;
  for (const QPointer<QWidget>& b : FFile)
    if (b) boites.append(b.data());
  return boites;
}

QWidget* TFileMessagesDifferes::Defiler() {
  while (!FFile.isEmpty()) {
    const QPointer<QWidget> boite = FFile.takeFirst();
    if (boite) return boite.data();
  }
  return nullptr;
}

void TFileMessagesDifferes::AfficherEnAttente() {
  if (FEnCours) return;
  FEnCours = true;
  const auto fin = qScopeGuard([this] { FEnCours = false; });
  while (QWidget* boite = Defiler()) AfficherModal(boite);
}

void TFileMessagesDifferes::AfficherJusqua(QWidget* boite) {
  // Without the membership test, the loop below would empty the whole queue in search of a box it
  // never meets.
  if (!boite || !EnAttente().contains(boite)) return;
  while (QWidget* suivante = Defiler()) {
    AfficherModal(suivante);
    if (suivante == boite) return;
  }
}

void TFileMessagesDifferes::AfficherModal(QWidget* boite) {
  if (!boite) return;
  FAffichees.append(boite);
  // Showings nest, so the last entry is this call's own, even if its box has been destroyed.
  const auto fin = qScopeGuard([this] { FAffichees.removeLast(); });
  if (FAfficherModal) FAfficherModal(boite);
}

QWidget* TFileMessagesDifferes::DerniereAfficheeVisible() const {
  for (qsizetype i = FAffichees.size() - 1; i >= 0; --i)
    if (FAffichees[i] && FAffichees[i]->isVisible()) return FAffichees[i].data();
  return nullptr;
}

QList<QWidget*> TFileMessagesDifferes::Affichees() const {
  QList<QWidget*> boites;
  for (const QPointer<QWidget>& b : FAffichees)
    if (b) boites.append(b.data());
  return boites;
}
