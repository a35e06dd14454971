#pragma once
// The grid model of the lists: counts, sizes, fixed parts, options and the
// cells the list starts from, with the checks of their setters.
//
// Columns: FixedCols at the left, then the scrollable ones, then
// RightFixedCols pinned to the right edge. Rows: FixedRows title rows (the
// last of them is the creation row with AvecCreation), then the data rows.
// Cells are addressed 0-based over every row and column; data rows count
// from 1 (data row n is grid row n + FixedRows - 1).
//
// A refused change raises EInvalidListOperation and leaves the model as it
// was. The model tells its list through the callbacks below (none is
// required); it paints nothing and knows no widget. Main thread only.

#include <QList>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "controls/couleurs/UtilitairesCouleur.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"

RESOURCESTRING(Grille_RS_IndexHorsLimites, "Index de grille hors limites");
RESOURCESTRING(Grille_RS_TropSupprimees, "Trop de lignes ou colonnes supprimées");
RESOURCESTRING(Grille_RS_TropGrande, "Grille trop grande pour l'opération");
RESOURCESTRING(Grille_RS_IndiceHorsLimites, "Indice de grille hors limites");
RESOURCESTRING(Grille_RS_ColonnesFixes, "Le nombre de colonnes fixes doit être inférieur au nombre de colonnes");
RESOURCESTRING(Grille_RS_LignesFixes, "Le nombre de lignes fixes doit être inférieur au nombre de lignes");

class EInvalidListOperation : public TExceptionDerivee<EInvalidListOperation, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EInvalidListOperation";
};

// The system colours, resolved by the list's palette when it paints.
namespace CouleursSysteme {
inline constexpr TColor clHighlight = int32_t(0xFF00000Du);
inline constexpr TColor clWindow = int32_t(0xFF000005u);
inline constexpr TColor clBtnFace = int32_t(0xFF00000Fu);
inline constexpr TColor clSilver = 0xC0C0C0;
}  // namespace CouleursSysteme

struct TListCoord {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TListCoord&, const TListCoord&) = default;
};

// The bits of TListOptions, in the order of the set.
enum TListOption : uint16_t {
  goFixedVertLine = 1 << 0,
  goFixedHorzLine = 1 << 1,
  goVertLine = 1 << 2,
  goHorzLine = 1 << 3,
  goRangeSelect = 1 << 4,
  goRowSizing = 1 << 5,
  goColSizing = 1 << 6,
  goRowMoving = 1 << 7,
  goColMoving = 1 << 8,
  goEditing = 1 << 9,
  goTabs = 1 << 10,
  goThumbTracking = 1 << 11,
};
using TListOptions = uint16_t;

// The bits of TTesselOptions, in the order of the set.
enum TTesselOption : uint8_t {
  AvecMultiSelec = 1 << 0,
  AvecCreation = 1 << 1,
  AvecSuppression = 1 << 2,
  AvecModification = 1 << 3,
  SansSelection = 1 << 4,
  AvecToggle = 1 << 5,
  AvecDeplacement = 1 << 6,
};
using TTesselOptions = uint8_t;

enum class TBorderStyle : uint8_t { bsNone, bsSingle };
enum class TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
enum class TCreateBitmap : uint8_t { cbNone, cbIndicators };

class TModeleGrille {
 public:
  // Above this a count is refused ("Grille trop grande pour l'opération").
  static constexpr int32_t NombreMax = 0x7FFFFFD;
  static constexpr TListOptions OptionsParDefaut =
      goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect | goThumbTracking;
  static constexpr int HintCursorParDefaut = 2;  // "CurseurClicDroit"

  TModeleGrille() = default;

  // The list's size at creation: ColCount × DefaultColWidth by RowCount × DefaultRowHeight.
  QSize TailleInitiale() const;

  int32_t ColCount() const { return FColCount; }
  int32_t RowCount() const { return FRowCount; }
  int32_t FixedCols() const { return FFixedCols; }
  int32_t FixedRows() const { return FFixedRows; }
  int32_t RightFixedCols() const { return FRightFixedCols; }
  // 0 takes away every fixed column; a count that leaves no scrollable
  // column lowers FixedCols (and drops the right ones when still too many).
  void SetColCount(int32_t valeur);
  // Below 1 gives 1; FixedRows is lowered to fit; OnRowCountChanged follows every call.
  void SetRowCount(int32_t valeur);
  void SetFixedCols(int32_t valeur);
  void SetRightFixedCols(int32_t valeur);
  void SetFixedRows(int32_t valeur);

  int32_t DefaultColWidth() const { return FDefaultColWidth; }
  int32_t DefaultRowHeight() const { return FDefaultRowHeight; }
  int32_t DefaultMinColWidth() const { return FDefaultMinColWidth; }
  // Both drop their size array, so every column (row) takes the new default.
  void SetDefaultColWidth(int32_t valeur);
  void SetDefaultRowHeight(int32_t valeur);
  // Raises every stored width below the new minimum to it.
  void SetDefaultMinColWidth(int32_t valeur);

  int32_t GetColWidths(int32_t col) const;
  int32_t GetRowHeights(int32_t row) const;
  void SetColWidths(int32_t col, int32_t largeur);
  void SetRowHeights(int32_t row, int32_t hauteur);
  bool AvecLargeurs() const { return FLargeurs.has_value(); }
  bool AvecHauteurs() const { return FHauteurs.has_value(); }

  int32_t ListLineWidth() const { return FListLineWidth; }
  void SetListLineWidth(int32_t valeur);
  TListOptions Options() const { return FOptions; }
  void SetOptions(TListOptions valeur);
  TTesselOptions TesselOptions() const { return FTesselOptions; }
  // SansSelection drops AvecMultiSelec; AvecCreation needs a fixed row (FixedRows 0 becomes 1).
  void SetTesselOptions(TTesselOptions valeur);

  TColor Color() const { return FColor; }
  void SetColor(TColor valeur) { Changer(FColor, valeur); }
  TColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor valeur) { Changer(FFixedColor, valeur); }
  TColor CreateColor() const { return FCreateColor; }
  void SetCreateColor(TColor valeur) { Changer(FCreateColor, valeur); }
  TCreateBitmap CreateBitmap() const { return FCreateBitmap; }
  void SetCreateBitmap(TCreateBitmap valeur) { Changer(FCreateBitmap, valeur); }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle valeur) { Changer(FBorderStyle, valeur); }
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle valeur) { Changer(FScrollBars, valeur); }

  bool Editable = true;
  bool DefaulTTesselDrawing = true;
  bool ShowTesselHint = false;
  bool ShowTesselLigne = false;
  int HintCursor = HintCursorParDefaut;
  int NormalCursor = 0;
  bool Skinne = false;
  // Used only when skinned.
  TColor CouleurSelection = CouleursSysteme::clHighlight;
  TColor CouleurHorsCellules = CouleursSysteme::clWindow;
  TColor CouleurLigne = CouleursSysteme::clSilver;
  TColor CouleurLigneFixe = clBlack;
  TColor CouleurTexteTitre = clBlack;
  TColor CouleurTexteCreation = clBlack;
  QString LibelleCreationLong;
  QString LibelleCreationCourt;

  int32_t LeftCol() const { return FTopLeft.X; }
  int32_t TopRow() const { return FTopLeft.Y; }
  TListCoord TopLeft() const { return FTopLeft; }
  TListCoord Courante() const { return FCourante; }
  TListCoord Ancre() const { return FAncre; }
  void SetTopLeft(TListCoord c) { FTopLeft = c; }
  void SetCourante(TListCoord c) { FCourante = c; }
  void SetAncre(TListCoord c) { FAncre = c; }
  int32_t DecalageHorizontal() const { return FDecalageHorizontal; }
  void SetDecalageHorizontal(int32_t valeur) { FDecalageHorizontal = valeur; }
  // The type-to-search text; the fixed setters clear it.
  const QString& TexteRecherche() const { return FTexteRecherche; }
  void SetTexteRecherche(const QString& texte) { FTexteRecherche = texte; }

  // The list's part. Repeindre: the whole grid is to be repainted;
  // TaillesChangees: the counts changed (scroll range).
  std::function<void()> Repeindre;
  std::function<void()> TaillesChangees;
  std::function<void()> OnColWidthsChanged;
  std::function<void()> OnRowHeightsChanged;
  std::function<void()> OnRowCountChanged;

 private:
  using TTailles = std::optional<QList<int32_t>>;
  template <class V>
  void Changer(V& champ, V valeur) {
    if (champ == valeur) return;
    champ = valeur;
    Notifier(Repeindre);
  }
  static void Notifier(const std::function<void()>& f) {
    if (f) f();
  }
  void AppliquerNombres(int32_t cols, int32_t rows);
  static void Redimensionner(TTailles& tailles, int32_t nombre, int32_t defaut);
  void RevenirAuCoin();

  int32_t FColCount = 5;
  int32_t FRowCount = 5;
  int32_t FFixedCols = 1;
  int32_t FFixedRows = 1;
  int32_t FRightFixedCols = 0;
  int32_t FDefaultColWidth = 64;
  int32_t FDefaultRowHeight = 19;
  int32_t FDefaultMinColWidth = 5;
  int32_t FListLineWidth = 1;
  TListOptions FOptions = OptionsParDefaut;
  TTesselOptions FTesselOptions = AvecMultiSelec;
  TColor FColor = CouleursSysteme::clWindow;
  TColor FFixedColor = CouleursSysteme::clBtnFace;
  TColor FCreateColor = 0xFFFF80;
  TCreateBitmap FCreateBitmap = TCreateBitmap::cbIndicators;
  TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
  TScrollStyle FScrollBars = TScrollStyle::ssBoth;
  TListCoord FTopLeft{1, 1};
  TListCoord FCourante{1, 1};
  TListCoord FAncre{1, 1};
  int32_t FDecalageHorizontal = 0;
  QString FTexteRecherche;
  TTailles FLargeurs;
  TTailles FHauteurs;
};
