#pragma once
// The rules of a selection list (TListeSelec) as plain code: its options,
// the items' states over the explicit check and uncheck sets, the toggling
// of a check-list item with the exclusivity of incompatible items, the
// columns' widths, the natural height and the typed search. The content is
// reached through the two questions the rules need. Main thread only.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/conteneurs/EnsemblesTries.h"
#include "lists/listeselec/ContenuSelec.h"

using TOptionsListeSelec = uint32_t;
enum TOptionListeSelec : uint32_t {
  AvecMultiSelection = 0x1,
  AvecColonneCoche = 0x2,
  AvecLigneCreation = 0x4,
  TexteCentre = 0x8,
  SansLignesVerticales = 0x10,
  SansRechercheClavier = 0x20,
  AvecEdition = 0x40,
  AvecBoutonCrayon = 0x80,
  AvecBoutonPoubelle = 0x100,
  AvecSuppressionSelec = 0x200,  // AvecSuppression: the list deletes itself
  SuppressionParTouche = 0x400,
  AvecHints = 0x800,
  SelectionParClic = 0x1000,
  ValidationLibre = 0x2000,
  AvecTextesHints = 0x4000,
  TitresEnGras = 0x8000,
  SansTitres = 0x10000,
  CreationRepetee = 0x20000,
  LargeursFixes = 0x40000,
};

namespace ReglesListeSelec {

// The check column forces the click selection and no multi-selection;
// `initialisation` forces, without it, the multi-selection without clicks.
TOptionsListeSelec ForcerOptions(TOptionsListeSelec options, bool initialisation);

// The picture of a check state: on data rows 1 and 3 "COCHEVERTE", 2
// "CocheGrise", 0 none (empty); on the title row 0 "CocheVideAvecCadre", 2
// "CocheGriseAvecCadre", 1 and 3 "COCHEVERTEAVECCADRE".
QString NomImageCoche(uint8_t etat, bool titre);

// A declared width: below 10 in absolute value becomes ±10; 0 keeps the previous one (10 without).
int32_t NormaliserLargeur(int32_t largeur, std::optional<int32_t> precedente);
// The widths taken by the grid lines, the bar and the check column.
int32_t LargeurFixe(int32_t nombreColonnes, int32_t ligneGrille, int32_t largeurBarre, bool coche,
                    int32_t largeurImageCoche);
// The sum of the widths' absolute values.
int32_t SommeLargeurs(const std::vector<int32_t>& largeurs);
// The proportional (positive) widths spread over `largeur` less the fixed
// width (at least the minimum less it); nothing when a column would be under 10.
std::optional<std::vector<int32_t>> RepartirLargeurs(const std::vector<int32_t>& largeurs, int32_t largeur,
                                                     int32_t largeurFixe, int32_t largeurMin);

struct TMesuresHauteur {
  int32_t HauteurPanneauTri = 0;  // 0 when hidden
  int32_t HauteurSupplementaire = 0;  // the list's frame and panels
  int32_t HauteurTitres = 0;          // the title rows with their grid lines
  bool LigneCreation = false;
  int32_t HauteurLigne = 0;
  int32_t LigneGrille = 0;
  int32_t NombreItems = 0;
  int32_t NombreLignesVisibles = 25;
  int32_t NombreLignesMin = 2;
};
int32_t HauteurNaturelle(const TMesuresHauteur& m);
// The rows a list height shows, at least the minimum.
int32_t LignesVisibles(int32_t hauteurListe, int32_t hauteurTitres, int32_t hauteurLigne, int32_t ligneGrille,
                       int32_t nombreLignesMin);

// The typed search over the rows `debut`..`nombre` - 1: with `ordonnee` the
// first row whose text is not before `texte`, else the first beginning with
// it (trimmed of blanks and control characters, case ignored, French
// collation); with `ordonnee` and none, the first searchable row of all. -1: none.
int32_t Rechercher(const QString& texte, int32_t nombre, int32_t debut, bool ordonnee,
                   const std::function<QString(int32_t)>& texteLigne, const std::function<bool(int32_t)>& cherchable);

}  // namespace ReglesListeSelec

// The check sets and the toggling of items.
class TEtatListeSelec {
 public:
  std::function<uint8_t(int32_t item)> EtatParDefaut;
  std::function<bool(int32_t item1, int32_t item2)> Compatibles;

  TOptionsListeSelec Options = 0;
  int32_t NombreItems = 0;
  TypeEnsembleInteger Selection;  // explicitly checked
  TypeEnsembleInteger Exclusion;  // explicitly unchecked against their default
  uint8_t EtatGlobal = ecCocheAutre;

  bool ModeCoche() const { return Options & AvecColonneCoche; }
  uint8_t Defaut(int32_t item) const { return EtatParDefaut ? EtatParDefaut(item) : uint8_t(ecDecoche); }
  uint8_t EtatItem(int32_t item) const;
  // List mode: the checked set; check-list mode: with the items checked by default and not excluded.
  TIntegerDynArray GetSelection() const;
  bool RienExplicite() const { return Selection.Count() == 0 && Exclusion.Count() == 0; }

  struct TBascule {
    bool Coche = false;               // the item is now checked
    TIntegerDynArray LignesChangees;  // the item and those unchecked with it
  };
  // One click on a check-list item; `interactif` applies the exclusivity.
  TBascule BasculerItem(int32_t item, bool interactif);
  // Unchecks the checked or grey items incompatible with `item`; answers them.
  TIntegerDynArray AppliquerExclusivite(int32_t item);
};
