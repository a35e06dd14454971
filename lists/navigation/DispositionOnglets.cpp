/*
 * Computes the geometry of a row of overlapping tabs and the decisions of its hover timer, from
 * plain values. DisposerOnglets settles one caption mode for the whole row, then the widths, then
 * the left edges, each step using the one before. TSurvolOnglets keeps the hovered tab and its
 * waiting time between calls; Tick weighs them against the situation it is given and answers an
 * action for the caller to carry out.
 */
#include "lists/navigation/DispositionOnglets.h"

#include <algorithm>

#include "controls/couleurs/UtilitairesCouleur.h"

int LargeurOnglet(int largeurTexte, const TParametresOnglets& parametres) {
  return std::max(LargeurMinimaleOnglet, largeurTexte + parametres.MargeTexte + parametres.RayonCourbure);
}

TDispositionOnglets DisposerOnglets(const std::vector<std::pair<int, int>>& largeurs, int largeurControle,
                                    const TParametresOnglets& parametres) {
  TDispositionOnglets disposition;
  const int n = int(largeurs.size());
  int total = MargeRangeeOnglets - parametres.Chevauchement * std::max(0, n - 1);
  for (const auto& l : largeurs) total += std::max(LargeurMinimaleOnglet, l.first);
  // The comparison is strict: full widths 100 and 60 with an overlap of 5 total 8 - 5 + 160 = 163,
  // so a control 163 wide gets short captions and one 164 wide keeps the full ones.
  disposition.Mode = total < largeurControle ? 0 : 1;
  for (const auto& l : largeurs)
    disposition.Largeurs.push_back(std::max(LargeurMinimaleOnglet, disposition.Mode == 0 ? l.first : l.second));
  disposition.Gauches.assign(size_t(n), 0);
  if (parametres.AlignementDroite) {
    int x = largeurControle - MargeRangeeOnglets;
    // Placed from the last tab backwards: in a control 200 wide, widths 60 and 50 with an overlap
    // of 5 give 192 - 50 = 142, then 142 - 60 + 5 = 87.
    for (int i = n - 1; i >= 0; --i) {
      x -= disposition.Largeurs[size_t(i)];
      if (i != n - 1) x += parametres.Chevauchement;
      disposition.Gauches[size_t(i)] = x;
    }
  } else {
    int x = MargeRangeeOnglets;
    for (int i = 0; i < n; ++i) {
      if (i > 0) x -= parametres.Chevauchement;
      disposition.Gauches[size_t(i)] = x;
      x += disposition.Largeurs[size_t(i)];
    }
  }
  return disposition;
}

void TSurvolOnglets::Entrer(const void* onglet) {
  FOnglet = onglet;
  FEcoule = 0;
  FActif = true;
}

void TSurvolOnglets::Quitter() {
  FActif = false;
  FOnglet = nullptr;
  FEcoule = 0;
}

void TSurvolOnglets::MenuFerme(int64_t maintenantMs) {
  FActif = false;
  FOnglet = nullptr;
  FFermeture = true;
  FDerniereFermetureMs = maintenantMs;
}

TSurvolOnglets::TAction TSurvolOnglets::Tick(const TSituation& s, int64_t maintenantMs) {
  if (!FOnglet || !s.ApplicationActive) {
    FActif = false;
    return TAction::Arreter;
  }
  if (s.Enfonce) return TAction::Rien;
  if (s.MenuVisible) {
    if (s.CurseurSurOngletOuZoneMenu) return TAction::GarderMenu;
    return s.CurseurSurMenu ? TAction::Rien : TAction::FermerMenu;
  }
  if (!s.CurseurDansOnglet) return TAction::QuitterOnglet;
  // FFermeture keeps the initial zero time from counting as a closing; soon after a real one, the
  // menu opens without the wait.
  if (FFermeture && maintenantMs - FDerniereFermetureMs < Delai) return TAction::OuvrirMenu;
  // Tested before the addition, so 15 ticks bring the count to 1500 and the 16th opens the menu.
  if (FEcoule >= Delai) return TAction::OuvrirMenu;
  FEcoule += Intervalle;
  return TAction::Rien;
}

namespace {
int DecalerSaturationLuminance(int couleur, double saturation, double luminance) {
  double h = 0, s = 0, l = 0;
  TUtilitairesCouleur::RGBtoHSL(couleur, h, s, l);
  return TUtilitairesCouleur::HSLtoRGB(h, s + saturation, l + luminance);
}
}  // namespace

TCouleursMenuOnglet CouleursMenuOnglet(int couleurClaire, int couleurMoyenne) {
  return {DecalerSaturationLuminance(couleurClaire, -0.3, -0.07), DecalerSaturationLuminance(couleurMoyenne, 0.3, 0.07)};
}
