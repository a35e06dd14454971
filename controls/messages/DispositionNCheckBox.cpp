/*
 * Works out tops and heights from plain numbers, and keeps the ordered list of named choices.
 * Empiler stacks the choices inside their panel, whose height then enters Disposer with the other
 * elements; a running y goes down past the visible ones. No widget is moved here.
 */
#include "controls/messages/DispositionNCheckBox.h"

#include <QWidget>
#include <algorithm>

std::vector<int> TDispositionNCheckBox::Empiler(const std::vector<int>& hauteurs, int& hauteurPanneau) {
  std::vector<int> hauts;
  int y = 0;
  for (int h : hauteurs) {
    hauts.push_back(y);
    y += h + EcartChoix;
  }
  // The last gap shrinks from 4 to 2: heights 20 and 30 give tops 0 and 24 and a panel of 56.
  hauteurPanneau = hauteurs.empty() ? 0 : y - 2;
  return hauts;
}

TPlanNCheckBox TDispositionNCheckBox::Disposer(const TContenuNCheckBox& contenu, int hauteurMin, int hauteurMax) {
  TPlanNCheckBox plan;
  int y = 0;
  for (size_t i = 0; i < contenu.Libelles.size(); ++i) {
    const TElementNCheckBox& libelle = contenu.Libelles[i];
    if (!libelle.Visible) continue;
    plan.HautLibelles[i] = y;
    y += libelle.Hauteur + EcartLibelles;
  }
  if (contenu.Choix.Visible) {
    if (y != 0) y -= 7;
    plan.HautChoix = y;
    if (contenu.Choix.Hauteur != 0) y += contenu.Choix.Hauteur + 5;
  }
  if (contenu.CaseBas.Visible) {
    // With a minimum of 118, a box 20 high stands no higher than 94, so short content leaves it at
    // the bottom.
    plan.HautCaseBas = std::max(y, hauteurMin - contenu.CaseBas.Hauteur - 4);
    y = plan.HautCaseBas + contenu.CaseBas.Hauteur;
  }
  plan.HauteurContenu = y;
  // The maximum is applied last and wins over a greater minimum.
  plan.HauteurCadre = std::min(std::max(y, hauteurMin), hauteurMax);
  return plan;
}

int TListeChoixNCheckBox::Ajouter(const QString& nom, QWidget* controle, int position) {
  if (position < 0 || position > Nombre()) {
    FChoix.append({nom, controle});
    return Nombre() - 1;
  }
  FChoix.insert(position, {nom, controle});
  return position;
}

int TListeChoixNCheckBox::IndexDe(const QString& nom) const {
  for (int i = 0; i < Nombre(); ++i)
    if (FChoix[i].Nom.compare(nom, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QWidget* TListeChoixNCheckBox::Controle(int rang) const {
  return rang >= 0 && rang < Nombre() ? FChoix[rang].Controle : nullptr;
}

QWidget* TListeChoixNCheckBox::Retirer(int rang) {
  if (rang < 0 || rang >= Nombre()) return nullptr;
  return FChoix.takeAt(rang).Controle;
}

int TListeChoixNCheckBox::NombreVisibles() const {
  return int(std::count_if(FChoix.begin(), FChoix.end(),
                           [](const TChoix& c) { return c.Controle && !c.Controle->isHidden(); }));
}

QString TListeChoixNCheckBox::NomIemeVisible(unsigned ieme) const {
  if (ieme == 0) return {};
  unsigned n = 0;
  // The count advances only on shown choices, so ranks skip the hidden ones.
  for (const TChoix& c : FChoix)
    if (c.Controle && !c.Controle->isHidden() && ++n == ieme) return c.Nom;
  return {};
}
