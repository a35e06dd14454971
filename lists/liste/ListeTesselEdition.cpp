// The list's in-place edition: one cell, the creation and modification loops.
#include <QMouseEvent>

#include "lists/edition/EditionListe.h"
#include "lists/liste/ListeTessel.h"

// Creation is accepted on a single row, the last fixed one just above the data: with two fixed
// rows that is row 1. An unset SurRequeteCreation counts as consent.
bool TTesselStringList::PeutCreer(TListCoord cellule) {
  const TModeleGrille& m = Modele();
  if (!(m.TesselOptions() & AvecCreation) || cellule.Y != m.FixedRows() - 1) return false;
  return !SurRequeteCreation || SurRequeteCreation(cellule);
}

bool TTesselStringList::PeutModifier(TListCoord cellule) {
  if (!(Modele().TesselOptions() & AvecModification)) return false;
  return !SurRequeteModification || SurRequeteModification(cellule);
}

void TTesselStringList::ContinuerEditionSelonOrdre(TListCoord, TypeToucheDeValidation touche,
                                                   TListCoord& offsetSuivant) {
  offsetSuivant = EditionListe::OffsetParDefaut(FGeste == TGeste::Creation, touche);
}

// A SurContinuerEdition handler replaces the default order entirely. The offset it receives starts
// at {0, 0} and keeps that value if the handler leaves it alone.
TListCoord TTesselStringList::ContinuerEdition(TListCoord cellule, TypeToucheDeValidation touche) {
  TListCoord offset{0, 0};
  if (SurContinuerEdition) SurContinuerEdition(cellule, touche, offset);
  else ContinuerEditionSelonOrdre(cellule, touche, offset);
  return offset;
}

void TTesselStringList::TerminerEdition() {
  if (SurTerminerEdition) SurTerminerEdition();
}

bool TTesselStringList::TerminerCreation() { return !SurTerminerCreation || SurTerminerCreation(); }

// goEditing and goRangeSelect are swapped as a pair, here one way and in SortirDEdition the other,
// while the other option bits are kept. It must run before the edition loop: FGeste, set here, is
// what EditerCellule and ContinuerEditionSelonOrdre read to tell a creation from a modification.
void TTesselStringList::PasserEnEdition(TGeste geste) {
  TModeleGrille& m = Modele();
  FGeste = geste;
  m.SetOptions(TListOptions((m.Options() & ~goRangeSelect) | goEditing));
}

void TTesselStringList::SortirDEdition() {
  TModeleGrille& m = Modele();
  FGeste = TGeste::Aucun;
  m.SetOptions(TListOptions((m.Options() & ~goEditing) | goRangeSelect));
}

// Edits one cell through its column's procedure, which fills touche and continuer for the calling
// loop. The result is false when the list was destroyed during the edition; the caller must then
// leave without touching it.
bool TTesselStringList::EditerCellule(int32_t col, int32_t row, TypeToucheDeValidation& touche, bool& continuer) {
  TModeleGrille& m = Modele();
  // Read once, so that hints are suppressed and restored under the same condition even if FGeste
  // changes during the edition.
  const bool creation = FGeste == TGeste::Creation;
  m.SetCourante({col, row});
  m.SetAncre({col, row});
  if (creation) {
    const TListCoord topLeft = EditionListe::TopLeftPourCreation(m, InfosDessin(), {col, row});
    if (!(topLeft == m.TopLeft())) MoveTopLeft(topLeft.X, topLeft.Y);
  }
  FCelluleEditee = {col, row};
  update(CellRect(col, row));
  if (!creation) SupprimerHints();
  const QPointer<TTesselStringList> vivante(this);
  EditionEnCours = true;
  // Shared by the normal and the exception exits, so that EditionEnCours cannot stay set and make
  // PeutSelectionner refuse every later click.
  auto fin = [&] {
    EditionEnCours = false;
    FCelluleEditee = {-1, -1};
    update(CellRect(col, row));
    if (!creation) RestaurerHints();
  };
  try {
    // Grid columns count from 0 and displayed ranks from 1: column 0 asks for rank 1. Without a
    // column at that rank, touche and continuer keep the caller's values.
    if (TInfoColonne* colonne = FColonnes.GetColParRangAffiche(col + 1))
      colonne->AppliquerProcedureEdition(col, row, touche, continuer);
  } catch (...) {
    if (vivante) fin();
    throw;
  }
  if (!vivante) return false;
  fin();
  return true;
}

// The hooks capture this, so they must not outlive the list. RestaurerCourante is left unset here;
// AppuiCreation adds it for its own loop.
EditionListe::TCrochets TTesselStringList::CrochetsEdition() {
  EditionListe::TCrochets c;
  c.Editer = [this](int32_t col, int32_t row, TypeToucheDeValidation& touche, bool& continuer) {
    return EditerCellule(col, row, touche, continuer);
  };
  c.Continuer = [this](TListCoord cellule, TypeToucheDeValidation touche) { return ContinuerEdition(cellule, touche); };
  c.ViderSelection = [this] {
    ViderLignesSelectionnees();
    update();
    NotifierSelection();
  };
  c.TerminerCreation = [this] { return TerminerCreation(); };
  c.SelectionnerCellule = [this](TListCoord cellule) { SelectionnerSeule(cellule); };
  c.TerminerEdition = [this] { TerminerEdition(); };
  return c;
}

void TTesselStringList::SelectionnerSeule(TListCoord cellule) {
  TModeleGrille& m = Modele();
  ViderLignesSelectionnees();
  AjouterLigneSelectionnee(cellule.Y - m.FixedRows() + 1);
  m.SetCourante(cellule);
  m.SetAncre(cellule);
  update();
  RendreSelectionVisible();
  NotifierSelection();
}

void TTesselStringList::AppuiCreation(TListCoord cellule) {
  TModeleGrille& m = Modele();
  if (!PeutCreer(cellule)) {
    if (OnClick) OnClick();
    return;
  }
  if (FColonnes.GetNombreColonnes() == 0) {
    ViderLignesSelectionnees();
    update();
    NotifierSelection();
    m.SetCourante(cellule);
    m.SetAncre(cellule);
    if (OnClick) OnClick();
    return;
  }
  // Applied when the current cell is saved and again when it is restored, since the grid may have
  // shrunk in between. With no column, max(-1, 0) still gives a valid upper bound of 0.
  auto borner = [&m](TListCoord c) {
    return TListCoord{std::clamp(c.X, 0, std::max(m.ColCount() - 1, 0)), std::clamp(c.Y, 0, std::max(m.RowCount() - 1, 0))};
  };
  const TListCoord courante = borner(m.Courante());
  PasserEnEdition(TGeste::Creation);
  CreationEnCours = true;
  EditionListe::TCrochets crochets = CrochetsEdition();
  crochets.RestaurerCourante = [this, courante, borner] {
    const TListCoord c = borner(courante);
    Modele().SetCourante(c);
    Modele().SetAncre(c);
    update();
  };
  // EditerCellule reports a destroyed list by false, so after a false from the loop no member is
  // touched.
  if (!EditionListe::BoucleCreation(FColonnes, LigneCreation(), crochets)) return;
  TerminerEdition();
  CreationEnCours = false;
  SortirDEdition();
  const int32_t ligne = LigneCreation();
  if (ligne >= 0) update(GeometrieListe::BoxRect(m, InfosDessin(), 0, ligne, m.ColCount() - 1, ligne, true));
}

void TTesselStringList::BoucleModification(TListCoord cellule) {
  if (!PeutModifier(cellule)) {
    if (OnDblClick) OnDblClick();
    return;
  }
  // The SurModification handler may destroy the list; this is checked before any member is used
  // again.
  const QPointer<TTesselStringList> vivante(this);
  if (SurModification) SurModification();
  if (!vivante) return;
  PasserEnEdition(TGeste::Modification);
  if (FColonnes.GetNombreColonnes() == 0) {
    SelectionnerSeule(cellule);
  } else if (!EditionListe::BoucleModification(FColonnes, Modele(), cellule, CrochetsEdition())) {
    return;
  }
  SortirDEdition();
  if (OnDblClick) OnDblClick();
}

void TTesselStringList::mouseDoubleClickEvent(QMouseEvent* evenement) {
  if (!AppuiAccepte(evenement)) return;
  const TModeleGrille& m = Modele();
  const QPoint p = evenement->position().toPoint();
  const TListCoord c = MouseCoord(p.x(), p.y());
  const bool donnees = c.X >= m.FixedCols() && c.Y >= m.FixedRows();
  const bool modification = evenement->button() == Qt::LeftButton && donnees && m.Editable &&
                            (m.TesselOptions() & AvecModification) &&
                            !(evenement->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
  const QPointer<TTesselStringList> vivante(this);
  if (!modification) {
    AppuiTraite(evenement);
    if (vivante && evenement->button() == Qt::LeftButton && OnDblClick) OnDblClick();
    return;
  }
  // An unselected row is first selected as a single click would do. ClicDonnees can arm a row
  // gesture with its timer, hence the two cancellations before the loop, and it runs handlers that
  // may destroy the list.
  if (!EstLigneSelectionnee(c.Y - m.FixedRows() + 1)) {
    ClicDonnees(c, DernierEtatTouches());
    if (!vivante) return;
  }
  // The double click edits: no row gesture follows it.
  FMinuterie->stop();
  FGesteLigne.Annuler();
  BoucleModification(c);
}
