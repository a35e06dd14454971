/*
 * Works out what clicks, keys and typed searches do to a list's selection, current cell and scroll
 * position. Cliquer and SelectionnerLigne change the selection they are given, whereas the
 * keyboard functions only report what should change. A key goes through ToucheListe, then
 * DeciderTouche, whose targets may lie outside the grid, and then Suite, which brings them back
 * within limits. A search builds its text with TexteApresFrappe and turns the row found into a
 * target with CibleRecherche. The selection counts data rows from 1 while cells use grid rows that
 * include the fixed ones, so the two must be converted at each crossing.
 */
#include "lists/selection/SelectionListe.h"

#include <algorithm>

namespace {

TShiftState& EtatTouchesGlobal() {
  static TShiftState etat = 0;
  return etat;
}

// With 2 fixed rows, grid row 2 is data row 1 and grid row 5 is data row 4. LigneGrille is the
// exact inverse.
int32_t LigneDonnee(const TModeleGrille& m, int32_t row) { return row - m.FixedRows() + 1; }
int32_t LigneGrille(const TModeleGrille& m, int32_t n) { return n + m.FixedRows() - 1; }

}  // namespace

TShiftState EtatTouches(Qt::KeyboardModifiers modificateurs, Qt::MouseButtons boutons, bool doubleClic) {
  TShiftState e = 0;
  if (modificateurs & Qt::ShiftModifier) e |= ssShift;
  if (modificateurs & Qt::AltModifier) e |= ssAlt;
  if (modificateurs & Qt::ControlModifier) e |= ssCtrl;
  if (boutons & Qt::LeftButton) e |= ssLeft;
  if (boutons & Qt::RightButton) e |= ssRight;
  if (boutons & Qt::MiddleButton) e |= ssMiddle;
  if (doubleClic) e |= ssDouble;
  return e;
}

TShiftState DernierEtatTouches() { return EtatTouchesGlobal(); }
void SetDernierEtatTouches(TShiftState etat) { EtatTouchesGlobal() = etat; }

namespace SelectionListe {

bool SelectionnerLigne(const TModeleGrille& m, TLignesSelectionnees& s, TListCoord cellule, const TPermission& peut) {
  if (cellule.Y < m.FixedRows() || cellule.Y >= m.RowCount()) return false;
  // Asked before the selection is cleared, so a refusal leaves the old selection in place. An
  // empty `peut` allows the row.
  if (peut && !peut(cellule)) return false;
  s.ViderLignesSelectionnees();
  s.AjouterLigneSelectionnee(LigneDonnee(m, cellule.Y));
  return true;
}

TReponseClic Cliquer(const TModeleGrille& m, TLignesSelectionnees& s, TListCoord cellule, TShiftState etat,
                     const TPermission& peut, bool conception) {
  TReponseClic r;
  const bool multi = m.TesselOptions() & AvecMultiSelec;
  const int32_t c = LigneDonnee(m, cellule.Y);
  auto permise = [&](int32_t n) { return !peut || peut(TListCoord{cellule.X, LigneGrille(m, n)}); };
  // Must come before the toggle test, which Ctrl alone would satisfy. The selection stays as it
  // is, even when moving is not enabled.
  if ((etat & ssCtrl) && (etat & ssAlt)) {
    if (m.TesselOptions() & AvecDeplacement) r.Armement = TArmement::Deplacement;
    return r;
  }
  if ((etat & ssShift) && multi) {
    // Leaving on an empty selection also protects the reads of its first and last rows below.
    if (s.Vide() || s.EstLigneSelectionnee(c)) return r;
    const int32_t min = s.GetLigneSelectionnee(1);
    const int32_t max = s.GetLigneSelectionnee(s.GetNombreLignesSelectionnees());
    // Relies on the selection being in ascending order. With rows 3 to 5 selected, a click on 8
    // gives 3 to 8; a click on 1 gives 1 to 5.
    const int32_t de = c > max ? min : c;
    const int32_t a = c > max ? c : max;
    TLignesSelectionnees nouvelle;
    // Refused rows leave gaps in the range instead of stopping it.
    for (int32_t n = de; n <= a; ++n)
      if (permise(n)) nouvelle.AjouterLigneSelectionnee(n);
    s = nouvelle;
    r.Changee = true;
    return r;
  }
  // Without AvecMultiSelec only a selected row can be toggled, which removes it; another row falls
  // through and replaces the selection. Removing asks no permission, adding does.
  if (((etat & ssCtrl) || (m.TesselOptions() & AvecToggle)) && (multi || s.EstLigneSelectionnee(c))) {
    if (s.EstLigneSelectionnee(c)) r.Changee = s.RetirerLigneSelectionnee(c);
    else if (permise(c)) r.Changee = s.AjouterLigneSelectionnee(c);
    return r;
  }
  r.Changee = SelectionnerLigne(m, s, cellule, peut);
  if (!conception && m.Editable && (m.TesselOptions() & AvecSuppression)) r.Armement = TArmement::Suppression;
  return r;
}

int32_t LigneDeBase(const TModeleGrille& m, const TLignesSelectionnees& s) {
  return s.Vide() ? m.Courante().Y : LigneGrille(m, s.GetLigneSelectionnee(1));
}

int32_t Page(const TModeleGrille& m, const TInfosDessin& d) {
  // The minimum of 1 keeps Page Up and Page Down moving when not even one row is fully visible.
  return std::max(GeometrieListe::VisibleRowCount(m, d), 1);
}

TToucheListe ToucheListe(int cleQt) {
  switch (cleQt) {
    case Qt::Key_Escape: return TToucheListe::Echappement;
    case Qt::Key_PageUp: return TToucheListe::PageHaut;
    case Qt::Key_PageDown: return TToucheListe::PageBas;
    case Qt::Key_End: return TToucheListe::Fin;
    case Qt::Key_Home: return TToucheListe::Debut;
    case Qt::Key_Up: return TToucheListe::Haut;
    case Qt::Key_Down: return TToucheListe::Bas;
    case Qt::Key_Delete: return TToucheListe::Suppression;
    default: return TToucheListe::Autre;
  }
}

TDecisionClavier DeciderTouche(const TModeleGrille& m, const TInfosDessin& d, const TLignesSelectionnees& s,
                               TToucheListe touche, bool ctrl, bool creationEnCours) {
  TDecisionClavier r;
  // Starting from the present positions means that a key which changes nothing asks for no move.
  r.Courante = m.Courante();
  r.TopLeft = m.TopLeft();
  if (touche == TToucheListe::Autre) return r;
  r.Connue = true;
  // With Ctrl the selection is left alone: the keys move only the current cell or, for the arrows,
  // the view. Ctrl+Up at the top gives a row out of range, which Suite corrects.
  if (ctrl) {
    switch (touche) {
      case TToucheListe::PageHaut: r.Courante.Y = m.TopRow(); break;
      case TToucheListe::PageBas: r.Courante.Y = d.Y.DerniereVisible; break;
      case TToucheListe::Fin: r.Courante = {m.ColCount() - 1, m.RowCount() - 1}; break;
      case TToucheListe::Debut: r.Courante = {m.FixedCols(), m.FixedRows()}; break;
      case TToucheListe::Haut: r.TopLeft.Y = m.TopRow() - 1; break;
      case TToucheListe::Bas: r.TopLeft.Y = m.TopRow() + 1; break;
      default: r.Connue = false; break;
    }
    return r;
  }
  const int32_t base = LigneDeBase(m, s);
  const int32_t p = Page(m, d);
  auto selectionner = [&](int32_t ligne) {
    r.Selectionne = true;
    r.Ligne = ligne;
    r.Courante.Y = ligne;
  };
  switch (touche) {
    case TToucheListe::Echappement:
      r.Echappement = (m.TesselOptions() & (AvecCreation | AvecModification)) && creationEnCours;
      break;
    // Stops at the first data row: with 1 fixed row, base 5 and a page of 10, the target is row 1.
    case TToucheListe::PageHaut: selectionner(base - p >= m.FixedRows() ? base - p : m.FixedRows()); break;
    // With 100 rows and a page of 10, base 50 goes to 60 and base 88 to 98; from 89 on, the target
    // is the last row, 99.
    case TToucheListe::PageBas: selectionner(base < m.RowCount() - p - 1 ? base + p : m.RowCount() - 1); break;
    case TToucheListe::Fin: selectionner(m.RowCount() - 1); break;
    case TToucheListe::Debut: selectionner(m.FixedRows()); break;
    case TToucheListe::Haut:
      if (base > m.FixedRows()) selectionner(base - 1);
      break;
    case TToucheListe::Bas:
      // With nothing selected, Down first selects the current row itself; the next press moves on.
      if (base < m.RowCount() - 1) selectionner(s.Vide() ? base : base + 1);
      break;
    case TToucheListe::Suppression:
      if (!s.Vide()) {
        r.Supprimer = true;
        r.CelluleSuppression = {m.FixedCols(), base};
      }
      break;
    case TToucheListe::Autre: break;
  }
  return r;
}

TSuiteClavier Suite(const TModeleGrille& m, const TInfosDessin& d, bool selectionne, int32_t ligne, TListCoord courante,
                    TListCoord topLeft) {
  TSuiteClavier r;
  r.TopLeft = topLeft;
  // With TopRow 10 and a page of 5, rows 10 to 14 leave the view alone, while row 15 becomes the
  // top row before the limits apply.
  if (selectionne && (ligne < m.TopRow() || ligne >= m.TopRow() + Page(m, d))) r.TopLeft.Y = ligne;
  const TListCoord max = GeometrieListe::TopLeftMax(m, d);
  // std::clamp needs an upper bound not below the lower one. The inner std::max ensures it when
  // the grid has no data rows or columns, here and in the clamps below.
  r.TopLeft.X = std::clamp(r.TopLeft.X, m.FixedCols(), std::max(max.X, m.FixedCols()));
  r.TopLeft.Y = std::clamp(r.TopLeft.Y, m.FixedRows(), std::max(max.Y, m.FixedRows()));
  r.Courante.X = std::clamp(courante.X, m.FixedCols(), std::max(m.ColCount() - 1, m.FixedCols()));
  r.Courante.Y = std::clamp(courante.Y, m.FixedRows(), std::max(m.RowCount() - 1, m.FixedRows()));
  const bool edition = m.TesselOptions() & (AvecCreation | AvecModification);
  // When creation or modification is enabled, a change of row alone does not move the current
  // cell. If the column changes, the row follows with it.
  r.DeplacerCourante = r.Courante.X != m.Courante().X || (r.Courante.Y != m.Courante().Y && !edition);
  if (!r.DeplacerCourante) r.Courante = m.Courante();
  return r;
}

bool EstCaractereRecherche(QChar c) { return c.isLetterOrNumber() || c.isPunct() || c == QLatin1Char(' '); }

QString TexteApresFrappe(const QString& texte, TDateTime derniere, TDateTime maintenant, bool retourArriere,
                         QChar c) {
  // Times are in days. "ab" then "c" within a second gives "abc", later just "c"; a late Backspace
  // leaves the text empty, since chop on an empty string does nothing.
  QString t = maintenant - derniere > DelaiRecherche ? QString() : texte;
  if (retourArriere) t.chop(1);
  else t.append(c);
  return t;
}

TCibleRecherche CibleRecherche(const TModeleGrille& m, const TLignesSelectionnees& s, int32_t n) {
  TCibleRecherche r;
  if (n < 0) return r;
  // n counts data rows from 1. With 1 fixed row and 10 rows in all, 3 gives row 3, 0 gives row 1
  // and 50 gives row 9.
  r.Ligne = std::clamp(n + m.FixedRows() - 1, m.FixedRows(), std::max(m.RowCount() - 1, m.FixedRows()));
  // Finding the row that is already the base of a selection asks for no new selection; with
  // nothing selected, even the current row is to be selected.
  r.Selectionne = r.Ligne != LigneDeBase(m, s) || s.Vide();
  return r;
}

int32_t TopRowPourSelection(const TModeleGrille& m, const TInfosDessin& d, const TLignesSelectionnees& s) {
  if (s.Vide()) return m.TopRow();
  // One visible selected row is enough to leave the view still, even if the smallest one is off
  // screen. Otherwise the smallest is brought in: as top row when above, through TopLeftPour when
  // below.
  for (int32_t i = 1; i <= s.GetNombreLignesSelectionnees(); ++i) {
    const int32_t row = LigneGrille(m, s.GetLigneSelectionnee(i));
    if (row >= m.TopRow() && row <= d.Y.DerniereVisible) return m.TopRow();
  }
  const int32_t cible = LigneGrille(m, s.GetLigneSelectionnee(1));
  if (cible < m.TopRow()) return cible;
  if (cible > d.Y.DerniereVisible) return GeometrieListe::TopLeftPour(m, d, m.LeftCol(), cible).Y;
  return m.TopRow();
}

bool MenuPermis(const TModeleGrille& m, const TLignesSelectionnees& s, TListCoord cellule, bool clavier) {
  // From the keyboard the cell is not looked at, so the menu opens even with nothing selected.
  if (clavier) return true;
  // The bounds come first because a fixed row would convert to a data row number of 0 or less.
  return cellule.Y >= m.FixedRows() && cellule.Y < m.RowCount() && cellule.X >= 0 &&
         s.EstLigneSelectionnee(LigneDonnee(m, cellule.Y));
}

}  // namespace SelectionListe
