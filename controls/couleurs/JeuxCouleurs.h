#pragma once
// Colour sets: seven shades of one hue, lightest first, and a display name.
//
// The 21 predefined sets carry translatable names, read once from the
// resource strings in force at the first call of JeuxCouleursPredefinis().
// Set 0 ("Souris", grey) is the fallback; set 3 ("Olive") is the reference
// set every picture of the program is drawn in.
//
// A window that changes its colour set fires TJeuCouleursFenetreChangeEvent
// on its events manager (the event is created there on first use).
// Main thread only.

#include <QList>
#include <QString>

#include "controls/couleurs/UtilitairesCouleur.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/MulticastEvent.h"

enum TypeEnumFlagCouleurs : int { fcLight, fcLegere, fcClaire, fcMoyen1, fcMoyen2, fcFoncee, fcSombre };

struct TJeuxCouleurs {
  TColor CouleurLight = 0;
  TColor CouleurLegere = 0;
  TColor CouleurClaire = 0;
  TColor CouleurMoyen1 = 0;
  TColor CouleurMoyen2 = 0;
  TColor CouleurFoncee = 0;
  TColor CouleurSombre = 0;
  QString Nom;

  // The shade a flag names; fcLight and any value outside the enumeration give CouleurLight.
  TColor GetCouleur(TypeEnumFlagCouleurs flag) const;
  // All seven colours 0: no colour set given yet.
  bool EstVide() const;
  bool MemesCouleurs(const TJeuxCouleurs& autre) const;
};

// Orders sets by name in the user's locale, case-sensitively; colours play no part.
struct TComparerJeuxCouleurs {
  static int Compare(const TJeuxCouleurs& a, const TJeuxCouleurs& b);
  bool operator()(const TJeuxCouleurs& a, const TJeuxCouleurs& b) const { return Compare(a, b) < 0; }
};

RESOURCESTRING(BRConstantes_RS_BRConstantesCouleurGris, "Souris");
RESOURCESTRING(BRConstantes_RS_BRConstantesCouleurArdoise, "Ardoise");
RESOURCESTRING(BRConstantes_RS_BRConstantesCouleurTomette, "Tomette");
RESOURCESTRING(BRConstantes_RS_BRConstantesCouleurOlive, "Olive");
RESOURCESTRING(BRConstantes_RS_BRConstantesCouleurCaramel, "Caramel");
RESOURCESTRING(BRConstantes_RS_BRConstantesCouleurIris, "Iris");
RESOURCESTRING(BRConstantes_RS_BRConstantesCouleurMenthe, "Menthe");
RESOURCESTRING(BRConstantes_RS_BRConstantesCouleurGivre, "Givré");
RESOURCESTRING(BRConstantes_RS_BRConstantesCouleurViolette, "Violette");
RESOURCESTRING(BRConstantes_RS_BRConstantesCouleurChocolat, "Chocolat");
RESOURCESTRING(BRConstantes_RS_BRConstantesCouleurNoisette, "Noisette");
RESOURCESTRING(BRConstantes_RS_BRConstantesCouleurAmande, "Amande");
RESOURCESTRING(BRConstantes_RS_BRConstantesCouleurBonbon, "Bonbon");
RESOURCESTRING(BRConstantes_RS_BRConstantesCouleurMauve, "Mauve");
RESOURCESTRING(BRConstantes_RS_BRConstantesCouleurBleuet, "Bleuet");
RESOURCESTRING(BRConstantes_RS_BRConstantesCouleurMandarine, "Mandarine");
RESOURCESTRING(BRConstantes_RS_BRConstantesCouleurPrairie, "Prairie");
RESOURCESTRING(BRConstantes_RS_BRConstantesCouleurFraise, "Fraise");
RESOURCESTRING(BRConstantes_RS_BRConstantesCouleurChamois, "Chamois");
RESOURCESTRING(BRConstantes_RS_BRConstantesCouleurBanquise, "Banquise");
RESOURCESTRING(BRConstantes_RS_BRConstantesCouleurAzur, "Azur");

inline constexpr int NombreJeuxCouleursPredefinis = 21;
inline constexpr int IndexJeuSouris = 0;
inline constexpr int IndexJeuOlive = 3;

// The predefined sets in their numbered order (not sorted).
const QList<TJeuxCouleurs>& JeuxCouleursPredefinis();
inline const TJeuxCouleurs& JeuCouleursSouris() { return JeuxCouleursPredefinis()[IndexJeuSouris]; }
inline const TJeuxCouleurs& JeuCouleursOlive() { return JeuxCouleursPredefinis()[IndexJeuOlive]; }

// The colour-change event of a window.
struct TJeuCouleursFenetreChangeEvent : TTypeEvenement<const TJeuxCouleurs&> {};
using TEvenementJeuCouleursFenetre = EvenementDe<TJeuCouleursFenetreChangeEvent>;

inline TEvenementJeuCouleursFenetre& EvenementJeuCouleursFenetre(TMulticastEventsManager& evenements) {
  return evenements.Event<TJeuCouleursFenetreChangeEvent>();
}
inline void AnnoncerJeuCouleursFenetre(TMulticastEventsManager& evenements, const TJeuxCouleurs& jeu) {
  EvenementJeuCouleursFenetre(evenements).Invoke(jeu);
}
