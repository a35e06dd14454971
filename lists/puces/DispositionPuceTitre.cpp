/*
 * Computes the height and the rectangles of a bullet title from sizes alone, without touching a
 * widget. Plan() places bullet, text, second picture and line in that order, each starting from
 * the edge of the one before.
 */
#include "lists/puces/DispositionPuceTitre.h"

#include <algorithm>

namespace {

// Left, top, right and bottom, right and bottom excluded.
QRect RectPuce(int gauche, int haut, int droite, int bas) { return QRect(gauche, haut, droite - gauche, bas - haut); }

}  // namespace

int TDispositionPuceTitre::Hauteur(int hauteurPuce, int hauteurTexte, int hauteurSeconde) {
  return std::max({hauteurPuce, hauteurTexte, hauteurSeconde}) + 3;
}

TPlanPuceTitre TDispositionPuceTitre::Plan(QSize taille, int th, int tw, QSize puce, QSize seconde, int largeurTrait,
                                           bool droiteAGauche) {
  const int w = taille.width();
  const int h = taille.height();
  const int c = h - th / 2;
  const int hp = puce.height();
  const bool avecSeconde = !seconde.isEmpty();
  const int haut2 = c - seconde.height() / 2;
  const int hautTrait = h - largeurTrait - 3;
  TPlanPuceTitre plan;
  if (!droiteAGauche) {
    plan.Puce = RectPuce(0, c - hp / 2, puce.width() + 6, c + hp / 2);
    plan.Texte = RectPuce(plan.Puce.right() + 1, h - th, plan.Puce.right() + 1 + tw, h);
    int finTexte = plan.Texte.right() + 1;
    if (avecSeconde) {
      plan.SecondeImage = QRect(QPoint(finTexte + 4, haut2), seconde);
      finTexte = plan.SecondeImage.right() + 1;
    }
    plan.Trait = RectPuce(finTexte + 2, hautTrait, w, h - 3);
  } else {
    plan.Puce = RectPuce(w - puce.width() - 6, c - hp / 2, w - 1, c + hp / 2);
    const int finTexte = plan.Puce.left();
    plan.Texte = RectPuce(std::max(0, finTexte - tw), h - th, finTexte, h);
    // In a narrow title this goes below zero, which makes Trait an invalid rectangle that the
    // caller must not fill.
    int finTrait = plan.Texte.left() - 5;
    if (avecSeconde) {
      plan.SecondeImage = QRect(QPoint(std::max(0, plan.Texte.left() - 4 - seconde.width()), haut2), seconde);
      finTrait = plan.SecondeImage.left() - 2;
    }
    plan.Trait = RectPuce(0, hautTrait, finTrait, h - 3);
  }
  return plan;
}
