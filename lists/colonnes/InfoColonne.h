/*
 * Describes a list column as a base class with virtual draw and edit operations, plus a variant
 * that delegates them to callbacks. A list can hold columns through TInfoColonne pointers and call
 * the virtuals without knowing which variant it has. In the variant, the setters store a callback
 * through Poser and the overrides later pick the stored form. The callbacks receive the column's
 * TesselStringList as their first argument, so that pointer has to be set before any drawing or
 * editing.
 */
#pragma once
// One declared column of a list: its name, width, number and the callbacks
// that draw and edit its cells.

#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>

#include "lists/saisies/Saisies.h"

class TTesselStringList;
class TColonnesListe;

// Bits to be combined with |: a cell that is both selected and fixed has the state 1 | 2 = 3, so
// test a bit with & rather than ==.
enum TListTesselDrawStateBit : uint8_t { gdSelected = 1 << 0, gdFixed = 1 << 1 };
using TListTesselDrawState = uint8_t;

using TTesselDrawCellProc = void (*)(TTesselStringList* liste, int32_t col, int32_t row, TListTesselDrawState etat,
                                     QRect rect);
using TTesselEditCellProc = void (*)(TTesselStringList* liste, int32_t col, int32_t row,
                                     TypeToucheDeValidation& toucheFinale, bool& continuerEdition);
using TTesselDrawCellProcObj =
    std::function<void(TTesselStringList* liste, int32_t col, int32_t row, TListTesselDrawState etat, QRect rect)>;
using TTesselEditCellProcObj = std::function<void(TTesselStringList* liste, int32_t col, int32_t row,
                                                  TypeToucheDeValidation& toucheFinale, bool& continuerEdition)>;

class TInfoColonne {
 public:
  TInfoColonne(const QString& nom, int32_t largeur, const QString& defaultHintCelluleTitre, int32_t largeurMM = 0)
      : FDefaultHintCelluleTitre(defaultHintCelluleTitre), Nom(nom), Largeur(largeur), LargeurMM(largeurMM) {}
  // Virtual so that a derived column can be deleted through a TInfoColonne pointer.
  // TesselStringList is a raw pointer and is not freed here.
  virtual ~TInfoColonne() = default;

  // The base version ignores the position and returns FDefaultHintCelluleTitre; override it for a
  // hint that depends on the cell.
  virtual QString HintCelluleTitre(int32_t col, int32_t row);
  virtual void DessinerCellule(int32_t col, int32_t row, TListTesselDrawState etat, QRect rect);
  virtual void DessinerCelluleTitre(int32_t col, int32_t row, TListTesselDrawState etat, QRect rect);
  virtual void DessinerCelluleCreation(int32_t col, int32_t row, TListTesselDrawState etat, QRect rect);
  virtual void AppliquerProcedureEdition(int32_t col, int32_t row, TypeToucheDeValidation& toucheFinale,
                                         bool& continuerEdition);
  // In the base class the flag alone decides; TInfoColonneCallbacks also asks for an edit
  // callback.
  virtual bool EditableAvecProcedureEdition() const { return Editable; }

  // Set when the column is added.
  TTesselStringList* TesselStringList = nullptr;
  QString FDefaultHintCelluleTitre;
  QString Nom;
  int32_t Largeur = 0;
  // 0 once the user changed the width on screen.
  int32_t LargeurMM = 0;
  int32_t Numero = 0;
  bool Autorisee = true;
  bool Editable = true;
};

// A column whose drawing and edition are callbacks: a plain procedure or a
// method per role; setting one form clears the other.
class TInfoColonneCallbacks : public TInfoColonne {
 public:
  using TInfoColonne::TInfoColonne;

  // The overload is chosen by the argument's type: a function pointer lands here, a capturing
  // lambda in the std::function version. A lambda without captures converts to both, so the call
  // is ambiguous until it is cast to one of them.
  void SetDrawCell(TTesselDrawCellProc p) { Poser(ProcedureDrawCell, ProcedureDrawCellObj, p); }
  void SetDrawCell(TTesselDrawCellProcObj p) { Poser(ProcedureDrawCellObj, ProcedureDrawCell, std::move(p)); }
  void SetDrawCellTitre(TTesselDrawCellProc p) { Poser(ProcedureDrawCellTitre, ProcedureDrawCellTitreObj, p); }
  void SetDrawCellTitre(TTesselDrawCellProcObj p) {
    Poser(ProcedureDrawCellTitreObj, ProcedureDrawCellTitre, std::move(p));
  }
  void SetDrawCellCreation(TTesselDrawCellProc p) {
    Poser(ProcedureDrawCellCreation, ProcedureDrawCellCreationObj, p);
  }
  void SetDrawCellCreation(TTesselDrawCellProcObj p) {
    Poser(ProcedureDrawCellCreationObj, ProcedureDrawCellCreation, std::move(p));
  }
  // Despite the draw prefix in its name, this installs the edit callback run by
  // AppliquerProcedureEdition.
  void SetDrawCellEdition(TTesselEditCellProc p) { Poser(ProcedureEdition, ProcedureEditionObj, p); }
  void SetDrawCellEdition(TTesselEditCellProcObj p) { Poser(ProcedureEditionObj, ProcedureEdition, std::move(p)); }

  // An empty std::function counts as absent, just like a null pointer.
  bool AvecProcedureEdition() const { return ProcedureEdition || ProcedureEditionObj; }
  bool EditableAvecProcedureEdition() const override { return Editable && AvecProcedureEdition(); }

  void DessinerCellule(int32_t col, int32_t row, TListTesselDrawState etat, QRect rect) override;
  void DessinerCelluleTitre(int32_t col, int32_t row, TListTesselDrawState etat, QRect rect) override;
  void DessinerCelluleCreation(int32_t col, int32_t row, TListTesselDrawState etat, QRect rect) override;
  void AppliquerProcedureEdition(int32_t col, int32_t row, TypeToucheDeValidation& toucheFinale,
                                 bool& continuerEdition) override;

  // For a given role, at most one of the pointer and its Obj twin is set as long as changes go
  // through the setters. Writing these public fields directly can leave both set, and the pointer
  // then wins.
  TTesselDrawCellProc ProcedureDrawCellTitre = nullptr;
  TTesselDrawCellProc ProcedureDrawCellCreation = nullptr;
  TTesselDrawCellProc ProcedureDrawCell = nullptr;
  TTesselEditCellProc ProcedureEdition = nullptr;
  TTesselDrawCellProcObj ProcedureDrawCellTitreObj;
  TTesselDrawCellProcObj ProcedureDrawCellCreationObj;
  TTesselDrawCellProcObj ProcedureDrawCellObj;
  TTesselEditCellProcObj ProcedureEditionObj;

 private:
  // B{} gives a null pointer or an empty std::function, so one template serves both directions.
  // Passing a null pointer therefore removes the role's callback altogether.
  template <class A, class B, class V>
  static void Poser(A& pris, B& efface, V valeur) {
    pris = std::move(valeur);
    efface = B{};
  }
  void Dessiner(TTesselDrawCellProc p, const TTesselDrawCellProcObj& o, int32_t col, int32_t row,
                TListTesselDrawState etat, QRect rect);
};
