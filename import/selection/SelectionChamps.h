#pragma once
// The rows of the field-selection dialog and their ticking rules, apart from
// the widget: one row per field the source could offer (LDAP: a table row
// before the fields of each table), which rows are ticked, which fields the
// mapping uses, and the answer written back into the source.

#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

#include "import/simulation/ImportSimulation.h"

class TCorrespondanceImport;
class TSourceImportAvecSelection;

struct TypeChampAffiche {
  bool Selectionne = false;  // ticked
  bool EstImporte = false;   // associated with a target field in the mapping
  bool EstGroupe = false;    // a table, not a field
  QString Nom;               // the table's or the field's name
  QString Groupe;            // the table of the row; empty without tables
};

// The picture of the heading's tick.
enum class TypeCocheEntete { Verte, Vide, Grise };

class TSelectionChamps {
 public:
  // Rows from every field of the source: LDAP with table rows, SQL without,
  // any other kind none. Without a mapping every field counts as imported.
  void Initialiser(TypeSourceImport type, const TSourceImportAvecSelection* source,
                   const TCorrespondanceImport* correspondance);

  const std::vector<TypeChampAffiche>& Lignes() const { return FLignes; }
  bool ToutSelectionne() const { return FToutSelectionne; }
  bool RienSelectionne() const { return FRienSelectionne; }
  TypeCocheEntete CocheEntete() const;
  // The cache picture's name of the heading's tick.
  QString ImageEntete() const;

  // The heading's tick: every row takes the opposite of "all ticked".
  void BasculerTout();
  // One row's tick; a table row carries its fields with it.
  void BasculerLigne(int index);

  // The ticked fields (table rows left out), in row order.
  QStringList ChampsCoches() const;
  // The answer of "Valider": LDAP and SQL sources offer the ticked fields.
  void Valider(TSourceImportAvecSelection* source) const;

 private:
  TypeSourceImport FType = TypeSourceImport::tsiTexteAvecSeparateur;
  std::vector<TypeChampAffiche> FLignes;
  bool FToutSelectionne = false;
  bool FRienSelectionne = true;
};

// Where and how large the dialog opens.
struct TGeometrieSelectionChamps {
  static constexpr int Largeur = 250;
  static constexpr int Hauteur = 397;
  static constexpr int HauteurListeCourte = 150;  // under 5 entries
  static constexpr int LargeurColonneCoches = 17;
  static constexpr int LargeurColonneNoms = 184;
  // The list's height for `entrees` rows in a window of `hauteur` over a
  // button panel of `hauteurBoutons`.
  static int HauteurListe(int entrees, int hauteur, int hauteurBoutons);
  // The window's height once the list's height is known.
  static int HauteurFenetre(int entrees, int hauteur, int hauteurBoutons);
  // The window's top-left for a window of `taille` asked at `rectangle`
  // (zero: left where it is, `actuelle`) on a monitor of `ecran`.
  static QPoint Position(const QRect& rectangle, QSize taille, const QRect& ecran, QPoint actuelle);
};
