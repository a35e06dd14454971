#pragma once
// The block a report lends to a printable (a rectangle of the page with its
// canvas, a grid of rows, optional columns and a reserved strip at the
// bottom), the column layout a printable attaches to it, the n-up table
// that arranges several copies of a page on one sheet, and the rectangles
// reserved on each page for its number.
//
// Coordinates are output pixels. A block neither owns its canvas nor its
// column layout: both must outlive the time the block is lent.

#include <QString>
#include <QSize>
#include <bitset>
#include <cstdint>
#include <vector>

#include "printing/dessin/DessinImp.h"
#include "printing/options/ImpressionOptions.h"

// Columns of a printable, in pixels from the block's left edge.
class TColonnesImprimable {
 public:
  virtual ~TColonnesImprimable() = default;
  virtual int NbColonnes() const = 0;
  virtual int GetOffsetColonne(int num) const = 0;
  virtual int GetLargeurColonne(int num) const = 0;
  int LargeurVisible() const { return FLargeurVisible; }
  virtual void SetLargeurVisible(int valeur) { FLargeurVisible = valeur; }

 private:
  int FLargeurVisible = 0;
};

class TBlocImpression {
 public:
  static constexpr const char* NomClasse = "TBlocImpression";

  // The canvas and rectangle; reference row and offset 0, no reserve, one
  // row as high as the block, no columns.
  void Reset(TCanvas* canvas, const TRect& rect);

  TCanvas* Canvas() const { return FCanvas; }
  const TRect& Rect() const { return FRect; }
  QSize Taille() const { return FTaille; }

  int HauteurCellule() const { return FHauteurCellule; }
  // -1 takes the free height.
  void SetHauteurCellule(int valeur);
  // The block's height less the reserve and the reference offset.
  int HauteurLibre() const { return FTaille.height() - FReserve - FPosLigneRef; }
  int NbLignesLibres() const;
  void SetNbLignesLibres(int valeur);

  int NumLigneRef() const { return FNumLigneRef; }
  int PosLigneRef() const { return FPosLigneRef; }
  int Reserve() const { return FReserve; }
  void SetReserve(int valeur) { FReserve = valeur; }

  // Down by whole rows; the reference row number follows only when asked.
  void AvancerLigneRef(int deltaLignes, bool numeroSuit);
  // Down by a fraction of rows (truncated); the row number stays.
  void AvancerLigneRef(double deltaLignes);
  // The reference at the top of the reserve, row 0, rows as high as the reserve.
  void AvancerALaReserve();

  // Rows from `numLigne` (counted from the reference row), columns from
  // `numCol`; a negative column count runs to the block's right edge. Without
  // a column layout every request gets the block's full width.
  TRect GetCellulesParNombre(int numLigne, int numCol, int nbLignes, int nbCols) const;
  TRect GetCellulesParRange(int numLigne1, int numCol1, int numLigne2, int numCol2) const;
  TRect GetCellule(int numLigne, int numCol) const { return GetCellulesParNombre(numLigne, numCol, 1, 1); }
  TRect GetLignes(int numLigne, int nbLignes) const { return GetCellulesParNombre(numLigne, 0, nbLignes, -1); }

  // Nothing without strokes; EExceptionImpressionAnnoncee when the rectangle
  // leaves the block.
  void EncadrerRect(const TRect& rect, TypeTraitsCellule traits);
  void PeindreRect(const TRect& rect, TColor couleur);
  int PremierPixelYLibre() const { return FRect.Top + FPosLigneRef; }

  TColonnesImprimable* Colonnes() const { return FColonnes; }
  // Attaches the layout (none detaches) and gives it the block's width.
  void SetColonnes(TColonnesImprimable* colonnes);

 private:
  TCanvas* FCanvas = nullptr;
  TRect FRect;
  QSize FTaille;
  int FReserve = 0;
  int FHauteurCellule = 0;
  int FNumLigneRef = 0;
  int FPosLigneRef = 0;
  TColonnesImprimable* FColonnes = nullptr;
};

// Copies per sheet to columns x rows (width x height of the answer).
class TRepartiteurBloc {
 public:
  static constexpr const char* NomClasse = "TRepartiteurBloc";
  using TypeBytes = std::bitset<256>;
  virtual ~TRepartiteurBloc() = default;
  // Landscape swaps columns and rows; 0, 1 and above 64 copies give 1 x 1.
  virtual QSize RepartirBlocs(uint32_t nbBlocTotal, TPrinterOrientation orientation) const;
  // The counts that fill their grid exactly.
  virtual TypeBytes NbExactsPourRepartirBlocs() const;
};

// The page-number rectangles of one report, in the order reserved.
class TReservationRectsNumeroPage {
 public:
  static constexpr const char* NomClasse = "TReservationRectsNumeroPage";
  TReservationRectsNumeroPage();

  TPoliceImpression& Police() { return FPolice; }
  TAlignment Alignment() const { return FAlignement; }
  void SetAlignment(TAlignment a) { FAlignement = a; }
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles s) { FStyle = s; }
  // "k/n" rather than "k".
  bool AvecPageTotale = true;
  // "Page " before the number.
  bool LibellePage = true;
  // Numbers on a document of one page.
  bool AvecPageDeDocumentUnique = false;

  int Count() const { return int(FCouples.size()); }
  void Vider() { FCouples.clear(); }
  // False, nothing changed, when the page already has a rectangle.
  bool AjouterPage(int numeroPage);
  // The empty rectangle when there is no pair; setting it does nothing then.
  TRect DernierRect() const;
  void SetDernierRect(const TRect& rect);
  TRect RectPageNumero(int numeroPage) const;

  static QString StrPage();
  // The width of the widest number text in the reservation's font; the
  // canvas font is left as it was.
  int LargeurTexteEnPixels(TCanvas& canvas) const;
  // The text of page k of n.
  QString TexteNumero(int k, int n) const;

 private:
  struct TCouple {
    int NumeroPage;
    TRect Rect;
  };
  TPoliceImpression FPolice;
  TAlignment FAlignement = TAlignment::taRightJustify;
  TFontStyles FStyle;
  std::vector<TCouple> FCouples;
};
