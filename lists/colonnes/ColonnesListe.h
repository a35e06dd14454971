#pragma once
// The column model of a list: declared columns by number (declaration
// order, never changes), by rank (place among all declared columns) and by
// displayed rank (place on screen among the shown ones). Counts are 1-based;
// grid column i shows the column at displayed rank i + 1.
//
// After every change of visibility, rank, name or width the grid is
// synchronised: ColCount is the number of shown columns and each grid
// column has the width of its description. Widths changed on the grid
// (mouse sizing, code) come back through RetourLargeurs. Main thread only.

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/noyau/ChainesRessource.h"
#include "lists/colonnes/InfoColonne.h"
#include "lists/grille/ModeleGrille.h"
#include "lists/noeuds/ListeNoeuds.h"

RESOURCESTRING(Colonnes_RS_NomVide, "ATTENTION : impossible de gérer une colonne nommée '' ");
RESOURCESTRING(Colonnes_RS_NomDouble, "ATTENTION : la colonne nommée '%1' existe déjà ");

class TColonnesListe {
 public:
  TColonnesListe(TModeleGrille& grille, TTesselStringList* liste);
  TColonnesListe(const TColonnesListe&) = delete;
  TColonnesListe& operator=(const TColonnesListe&) = delete;

  int32_t GetNombreColonnes() const { return int32_t(FColonnes.size()); }

  // Numbers the column, appends it to both chains and shows it; RightFixedCols becomes 0.
  int32_t AjouterInfoColonne(std::unique_ptr<TInfoColonne> colonne);
  int32_t AjouterColonne(const QString& nom, int32_t largeur, TTesselDrawCellProc drawCellTitre,
                         TTesselDrawCellProc drawCellCreation, TTesselDrawCellProc drawCell,
                         TTesselEditCellProc edition, const QString& defaultHint = QString());
  int32_t AjouterColonneObjet(const QString& nom, int32_t largeur, TTesselDrawCellProcObj drawCellTitre,
                              TTesselDrawCellProcObj drawCellCreation, TTesselDrawCellProcObj drawCell,
                              TTesselEditCellProcObj edition, const QString& defaultHint = QString());
  // The edit order stays; the next declarations overwrite it.
  void ViderColonnes();

  TInfoColonne* GetColParNum(int32_t numero) const;
  TInfoColonne* GetColParRangAffiche(int32_t rangAffiche) const;
  int32_t GetNumColParNom(const QString& nom) const;
  int32_t GetNumColParRang(int32_t rang) const;
  int32_t GetNumColParRangAffiche(int32_t rangAffiche) const;
  int32_t GetRangColParNom(const QString& nom) const;
  // -1 outside 1..count.
  int32_t GetRangColParNum(int32_t numero) const;
  // 0 when hidden or outside 1..count.
  int32_t GetRangAfficheColParNum(int32_t numero) const;
  void SetRangColParNum(int32_t numero, int32_t rang);
  void SetRangColParNom(const QString& nom, int32_t rang);
  QString GetNomColParNum(int32_t numero) const;
  QString GetNomColParRangAffiche(int32_t rangAffiche) const;
  void SetNomColParNum(int32_t numero, const QString& nom);

  int32_t GetLargeurColParNum(int32_t numero) const;
  void SetLargeurColParNum(int32_t numero, int32_t largeur);
  int32_t GetLargeurColParNom(const QString& nom) const;
  void SetLargeurColParNom(const QString& nom, int32_t largeur);
  int32_t GetLargeurColMMParNum(int32_t numero) const;
  void SetLargeurColMMParNum(int32_t numero, int32_t largeurMM);

  bool GetColVisibleParNum(int32_t numero) const;
  void SetColVisibleParNum(int32_t numero, bool visible);
  bool GetColVisibleParNom(const QString& nom) const;
  void SetColVisibleParNom(const QString& nom, bool visible);
  bool GetColDispoParNum(int32_t numero) const;
  void SetColDispoParNum(int32_t numero, bool dispo);
  bool GetColEditableParNum(int32_t numero) const;
  void SetColEditableParNum(int32_t numero, bool editable);

  // Step 1..count (above: the last step) takes the column; a 0 ends the order there.
  void SetOrdreEdition(int32_t numero, int32_t etape);
  const QList<int32_t>& OrdreEdition() const { return FOrdreEdition; }

  // Name of the shown column under x counted from the list's left edge without scrolling.
  QString NomColParPosition(int32_t x) const;
  // Left edge of the named shown column without scrolling.
  int32_t PositionColParNom(const QString& nom) const;
  void SetHintColParRangAffiche(int32_t rangAffiche, const QString& hint);

  // Column f moves to t (0-based grid positions): `deplacerGrille` moves the grid's
  // widths (their feedback suspended), then the chains follow and OnColumnMoved is raised.
  void ColonneDeplacee(int32_t f, int32_t t, const std::function<void()>& deplacerGrille = {});
  // The grid's widths changed: descriptions that differ take them.
  void RetourLargeurs();
  void Synchroniser();

  std::function<void(int32_t numero)> SurTailleColonneChangee;
  std::function<void(int32_t from, int32_t to)> OnColumnMoved;
  std::function<void()> Repeindre;
  // Around a synchronisation: hides the window while the grid changes (true), shows it again (false).
  std::function<void(bool)> Suspendre;

 private:
  using TChaine = TListeNoeuds<TInfoColonne>;
  struct TEntree {
    std::unique_ptr<TInfoColonne> Colonne;
    TChaine::TNoeud* Rang = nullptr;
    TChaine::TNoeud* Affiche = nullptr;  // null when hidden
  };
  void VerifierNom(const QString& nom, int32_t numero) const;
  TEntree* Entree(int32_t numero);
  const TEntree* Entree(int32_t numero) const;
  int32_t NumeroDe(const TChaine::TNoeud* noeud) const { return noeud ? noeud->Donnee->Numero : -1; }
  TEntree& EntreeDe(const TInfoColonne* c) { return FColonnes[size_t(c->Numero - 1)]; }
  void Afficher(TEntree& e);
  void Masquer(TEntree& e);
  int32_t LargeurLigne() const;

  TModeleGrille& FGrille;
  TTesselStringList* FListe;
  std::vector<TEntree> FColonnes;
  TChaine FRangs;
  TChaine FAffiches;
  QList<int32_t> FOrdreEdition;
  bool FSynchro = false;
};
