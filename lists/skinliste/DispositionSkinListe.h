#pragma once
// The skinned list's arithmetic apart from its widgets: where the sort band,
// the two side panels and the inner list go in the panel, the widths that
// show or fill the columns, the colours taken from a colour set, the counters'
// texts and the free zone's place. Pure functions.

#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

#include "controls/couleurs/JeuxCouleurs.h"
#include "lists/grille/GeometrieListe.h"

namespace DispositionSkinListe {

inline constexpr int HauteurBandeTri = 13;
inline constexpr int EpaisseurPanneau = 17;
inline constexpr int RayonCoin = 8;

struct TPartiesVisibles {
  bool Verticale = true;
  bool Horizontale = true;
  bool BandeTri = false;
};

struct TDisposition {
  QRect Bande;
  QRect Verticale;
  QRect Horizontale;
  QRect Liste;
  // Bottom-right corner rounded: only with both side panels.
  bool CoinArrondi = false;
};
TDisposition Disposer(QSize panneau, TPartiesVisibles parties);

// 1 + the columns' widths + a line between consecutive columns + the
// vertical panel's width (1 without it) + 4 with a single border.
int32_t LargeurNecessaire(const TModeleGrille& m, bool verticaleVisible);
// The width that makes the column fill the panel.
inline int32_t LargeurColIdeale(int32_t largeurPanneau, int32_t largeurColonne, int32_t necessaire) {
  return largeurPanneau + largeurColonne - necessaire;
}

// The colours a colour set gives.
struct TCouleurs {
  TColor Panneau = 0;
  TColor Fixe = 0;        // FixedColor, beyond-cells, sort band, free zone
  TColor TexteTitre = 0;  // titles, rows counter
  TColor Lignes = 0;      // scrollable and fixed lines, side panels
  TColor CompteurSelection = 0x808080;
};
TCouleurs Couleurs(const TJeuxCouleurs& jeu);

// The counters: data rows; selected rows (none with SansSelection: the caption stays).
QString TexteCompteurLignes(const TModeleGrille& m);
std::optional<QString> TexteCompteurSelection(const TModeleGrille& m, int32_t selectionnees);

// The empty area below the rows in the inner list's client coordinates, when
// the list shows its first rows and it is at least `hauteurTexte` + 4 tall.
std::optional<QRect> ZoneLibre(const TModeleGrille& m, const TInfosDessin& d, QSize client, int hauteurTexte);

}  // namespace DispositionSkinListe
