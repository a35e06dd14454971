#pragma once
// The arithmetic of a row of overlapping tabs, without widgets: the width of
// a tab from its caption, the caption mode that fits the control, the left
// edge of each tab, and the hover timer's decisions (a tick every 100 ms).
//
// Tabs are given in collection order (left to right on screen).

#include <cstdint>
#include <vector>

struct TParametresOnglets {
  int Chevauchement = 5;
  int HauteurOnglet = 20;
  int RayonCourbure = 13;
  int MargeTexte = 10;
  bool AlignementDroite = false;
};

inline constexpr int LargeurMinimaleOnglet = 40;
inline constexpr int MargeRangeeOnglets = 8;
inline constexpr int HauteurControleOnglets(int hauteurOnglet) { return hauteurOnglet + 3; }

// Caption width + margin + radius, at least 40.
int LargeurOnglet(int largeurTexte, const TParametresOnglets& parametres);

struct TDispositionOnglets {
  int Mode = 0;  // 0: full captions, 1: short captions
  std::vector<int> Gauches;
  std::vector<int> Largeurs;
};

// `largeurs[i]` = {full, short} widths of tab i. Mode 0 when 8 + the full
// widths − the overlaps stays below `largeurControle`, else mode 1.
TDispositionOnglets DisposerOnglets(const std::vector<std::pair<int, int>>& largeurs, int largeurControle,
                                    const TParametresOnglets& parametres);

// The shared hover timer of the tabs.
class TSurvolOnglets {
 public:
  static constexpr int Intervalle = 100;
  static constexpr int Delai = 1500;

  enum class TAction { Rien, Arreter, OuvrirMenu, GarderMenu, FermerMenu, QuitterOnglet };

  struct TSituation {
    bool ApplicationActive = true;
    bool Enfonce = false;
    bool MenuVisible = false;
    // The window under the cursor is the control and the cursor is in the tab or its menu zone.
    bool CurseurSurOngletOuZoneMenu = false;
    bool CurseurSurMenu = false;
    bool CurseurDansOnglet = false;
  };

  // Mouse entered a tab.
  void Entrer(const void* onglet);
  void Quitter();
  // The tab's menu closed at `maintenantMs`.
  void MenuFerme(int64_t maintenantMs);
  // One tick: what to do. Counts the time while the cursor stays on the tab.
  TAction Tick(const TSituation& situation, int64_t maintenantMs);

  const void* Onglet() const { return FOnglet; }
  bool Actif() const { return FActif; }
  int Ecoule() const { return FEcoule; }

 private:
  const void* FOnglet = nullptr;
  bool FActif = false;
  int FEcoule = 0;
  bool FFermeture = false;
  int64_t FDerniereFermetureMs = 0;
};

// The colours of a tab's hover menu: the background from the object's light
// colour with saturation − 0.3 and luminance − 0.07 points (on the 0..100
// scales), the gradient's end from its middle colour with the same offsets added.
struct TCouleursMenuOnglet {
  int Fond = 0;
  int FinDegrade = 0;
};
TCouleursMenuOnglet CouleursMenuOnglet(int couleurClaire, int couleurMoyenne);
