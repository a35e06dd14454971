/*
 * Decides which cell of a list is edited next and drives the input from cell to cell. Both loops
 * edit through the caller's hooks, then turn the closing key into an offset: creation steps along
 * positions in the edit order, modification along grid coordinates. Once Editer answers false, no
 * further hook is called.
 */
#include "lists/edition/EditionListe.h"

#include <algorithm>

namespace EditionListe {

TListCoord OffsetParDefaut(bool creation, TypeToucheDeValidation touche) {
  // In a creation X is a step in the edit order, not in grid columns; (0, 0) makes BoucleCreation
  // edit the same column again.
  if (creation) return touche == tvRetour ? TListCoord{1, 0} : TListCoord{0, 0};
  switch (touche) {
    case tvAucune: return {0, 0};
    case tvRetour:
    case tvFlecheBas:
    case tvPageBas: return {0, 1};
    case tvTabulationAvant:
    case tvFin:
    case tvFlecheDroite: return {1, 0};
    case tvTabulationArriere:
    case tvDebut:
    case tvFlecheGauche: return {-1, 0};
    case tvFlecheHaut:
    case tvPageHaut: return {0, -1};
  }
  return {0, 0};
}

TListCoord TopLeftPourCreation(const TModeleGrille& m, const TInfosDessin& d, TListCoord cellule) {
  const int32_t col = std::max(cellule.X, m.FixedCols());
  const int32_t row = std::max(cellule.Y, m.FixedRows());
  TListCoord r = m.TopLeft();
  const bool colonneVisible = col >= m.LeftCol() && col <= d.X.DerniereVisible;
  const bool ligneVisible = row >= m.TopRow() && row <= d.Y.DerniereVisible;
  if (colonneVisible && ligneVisible) return r;
  if (col < m.LeftCol()) r.X = col;
  else if (col > d.X.DerniereVisible) r.X = GeometrieListe::TopLeftPour(m, d, col, row).X;
  if (m.TopRow() > m.FixedRows() + 1) r.Y = m.FixedRows();
  return r;
}

bool ColonneEditable(const TColonnesListe& colonnes, int32_t col) {
  // Grid columns count from 0 and displayed ranks from 1, so column 0 asks for rank 1; a null
  // answer counts as not editable.
  const TInfoColonne* c = colonnes.GetColParRangAffiche(col + 1);
  return c && c->EditableAvecProcedureEdition();
}

bool BoucleCreation(const TColonnesListe& colonnes, int32_t ligneCreation, const TCrochets& crochets) {
  for (;;) {
    crochets.ViderSelection();
    int32_t k = 1;
    bool edite = false;
    bool continuer = true;
    while (continuer) {
      const int32_t nombre = colonnes.GetNombreColonnes();
      const QList<int32_t>& ordre = colonnes.OrdreEdition();
      // k is a position counted from 1; stepping back from 1 gives 0 and ends the element just as
      // passing the last column does.
      if (k < 1 || k > nombre || k > ordre.size()) break;
      const int32_t numero = ordre[k - 1];
      if (numero < 1 || numero > nombre) break;
      // This value stands for the key when a column is skipped, so the default creation rule
      // answers (1, 0) and passes it.
      TypeToucheDeValidation touche = tvRetour;
      const int32_t col = colonnes.GetRangAfficheColParNum(numero) - 1;
      bool editee = false;
      if (col >= 0 && colonnes.GetColParNum(numero)->EditableAvecProcedureEdition()) {
        if (!crochets.Editer(col, ligneCreation, touche, continuer)) return false;
        edite = editee = true;
      }
      if (continuer) {
        const TListCoord offset = crochets.Continuer(TListCoord{col, ligneCreation}, touche);
        // A skipped column that the rule does not pass would be met again for ever.
        if (!editee && offset.X == 0) break;
        k += offset.X;
      }
    }
    // TerminerCreation is asked after at least one edited cell and no stop, so a pass without an
    // editable column cannot repeat for ever.
    const bool encore = edite && continuer && crochets.TerminerCreation();
    crochets.RestaurerCourante();
    if (!encore) return true;
  }
}

bool BoucleModification(const TColonnesListe& colonnes, const TModeleGrille& m, TListCoord depart,
                        const TCrochets& crochets) {
  TListCoord c = depart;
  bool continuer = ColonneEditable(colonnes, c.X);
  while (continuer) {
    TypeToucheDeValidation touche = tvAucune;
    if (!crochets.Editer(c.X, c.Y, touche, continuer)) return false;
    if (continuer) {
      const TListCoord offset = crochets.Continuer(c, touche);
      int32_t col = c.X + offset.X;
      const int32_t row = c.Y + offset.Y;
      continuer = col < m.ColCount() && row >= m.FixedRows() && row < m.RowCount();
      // A sideways step of one slides over columns that cannot be edited: from 2 with offset 1, if
      // 3 cannot and 4 can, 4 is next. Past either edge the edition ends, without wrapping to
      // another row.
      if (continuer && (offset.X == 1 || offset.X == -1)) {
        while (col >= 0 && col < m.ColCount() && !ColonneEditable(colonnes, col)) col += offset.X;
        continuer = col >= 0 && col < m.ColCount();
      } else if (continuer) {
        continuer = col >= 0 && ColonneEditable(colonnes, col);
      }
      if (continuer) c = TListCoord{col, row};
    }
    if (continuer) crochets.SelectionnerCellule(c);
    else crochets.TerminerEdition();
  }
  return true;
}

}  // namespace EditionListe
