// The list's selection, keyboard, type-to-search and context menu.
#include <QContextMenuEvent>
#include <QKeyEvent>

#include "lists/liste/ListeTessel.h"

void TTesselStringList::NotifierSelection() {
  if (SurSelection) SurSelection();
  if (SurAfficherInfos) SurAfficherInfos();
}

// A click during an edition ends the running entry and is refused as a selection, so the same
// click does not also change the selected row.
bool TTesselStringList::PeutSelectionner(TListCoord cellule) {
  if (EditionEnCours) {
    TerminerSaisieDynamique(false);
    return false;
  }
  const TModeleGrille& m = Modele();
  if (m.TesselOptions() & SansSelection || cellule.X < m.FixedCols() || cellule.Y < m.FixedRows()) return false;
  return !SurRequeteSelection || SurRequeteSelection(cellule);
}

// The selection rules live in SelectionListe; PeutSelectionner is passed in as the veto. On false,
// nothing is repainted and no handler is called.
void TTesselStringList::SelectionnerLigne(TListCoord cellule) {
  if (!SelectionListe::SelectionnerLigne(Modele(), Selection(), cellule,
                                         [this](TListCoord c) { return PeutSelectionner(c); }))
    return;
  update();
  NotifierSelection();
}

void TTesselStringList::SetLignesSelectionnees(const TypeEnsembleCardinal& lignes) {
  const TypeEnsembleCardinal avant = Selection().Ensemble();
  Selection().SetEnsemble(lignes);
  const TInfosDessin d = InfosDessin();
  const TModeleGrille& m = Modele();
  for (const uint32_t n : (avant + lignes).Items()) {
    const int32_t row = int32_t(n) + m.FixedRows() - 1;
    update(GeometrieListe::BoxRect(m, d, 0, row, m.ColCount() - 1, row, true));
  }
}

void TTesselStringList::SetLignesSelectionneesParIndices(const QList<int32_t>& valeurs) {
  ViderLignesSelectionnees();
  for (const int32_t v : valeurs) AjouterLigneSelectionnee(v + Modele().FixedRows());
  update();
}

void TTesselStringList::RendreSelectionVisible() {
  const TModeleGrille& m = Modele();
  const int32_t top = SelectionListe::TopRowPourSelection(m, InfosDessin(), Selection());
  if (top != m.TopRow()) MoveTopLeft(m.LeftCol(), top);
}

void TTesselStringList::MettreAJourNombreLignes(int32_t nombreLignes, int32_t mode, int32_t ligneHaut) {
  TModeleGrille& m = Modele();
  m.SetRowCount(nombreLignes + m.FixedRows());
  if (ligneHaut > 0) {
    const int32_t max = GeometrieListe::TopLeftMax(m, InfosDessin()).Y;
    MoveTopLeft(m.LeftCol(), std::clamp(ligneHaut + m.FixedRows() - 1, m.FixedRows(), max));
  }
  if (mode == 2) RendreSelectionVisible();
}

bool TTesselStringList::PeutSupprimer(TListCoord cellule) {
  return !SurRequeteSuppression || SurRequeteSuppression(cellule);
}

void TTesselStringList::DoSuppression() {
  if (SurSuppression) SurSuppression();
}

// Common end of keyboard navigation and search: selects, scrolls, then moves the current cell.
// Without a data row it does nothing. The order matters, as Suite works on the model after the
// selection has changed.
void TTesselStringList::SuiteClavier(bool selectionne, int32_t ligne, TListCoord courante, TListCoord topLeft,
                                     bool shift, bool effacerRecherche) {
  TModeleGrille& m = Modele();
  if (m.FixedRows() >= m.RowCount()) return;
  const TInfosDessin d = InfosDessin();
  if (selectionne) {
    // Navigation ends a search in progress. Rechercher passes false, or each typed letter would
    // erase the text gathered so far.
    if (effacerRecherche) m.SetTexteRecherche(QString());
    // PeutSelectionner refuses a cell in the fixed columns, so the column is raised to the first
    // data column: with one fixed column, 0 becomes 1.
    SelectionnerLigne(TListCoord{std::max(m.Courante().X, m.FixedCols()), ligne});
  }
  const SelectionListe::TSuiteClavier suite = SelectionListe::Suite(m, d, selectionne, ligne, courante, topLeft);
  if (!(suite.TopLeft == m.TopLeft())) MoveTopLeft(suite.TopLeft.X, suite.TopLeft.Y);
  if (suite.DeplacerCourante) {
    m.SetCourante(suite.Courante);
    // With Shift the anchor stays where it was, so the range extends from it to the new current
    // cell.
    if (!shift) m.SetAncre(suite.Courante);
    update();
    if (OnClick) OnClick();
  }
  if (focusPolicy() != Qt::NoFocus && isEnabled()) setFocus();
}

// DeciderTouche works out what the key means without running handlers; the effects happen here.
// The Delete key stops after its request and does not go through SuiteClavier.
void TTesselStringList::ToucheNavigation(SelectionListe::TToucheListe touche, Qt::KeyboardModifiers modificateurs) {
  const SelectionListe::TDecisionClavier r = SelectionListe::DeciderTouche(Modele(), InfosDessin(), Selection(), touche,
                                           modificateurs & Qt::ControlModifier, CreationEnCoursListe());
  if (r.Echappement) NotifierSelection();
  if (r.Supprimer && PeutSupprimer(r.CelluleSuppression)) DoSuppression();
  if (touche == SelectionListe::TToucheListe::Suppression) return;
  SuiteClavier(r.Selectionne, r.Ligne, r.Courante, r.TopLeft, modificateurs & Qt::ShiftModifier, true);
}

// Type-to-search: each key updates the text, SurParseur turns that text into what CibleRecherche
// looks for, and the list moves to the line found. Without SurParseur there is no search.
void TTesselStringList::Rechercher(QChar c, bool retourArriere) {
  if (!SurParseur) return;
  TModeleGrille& m = Modele();
  const TDateTime maintenant = HorlogeCourante().Maintenant();
  // The time of the previous key is passed before it is overwritten, so the new text can depend on
  // the delay between the two.
  const QString texte = SelectionListe::TexteApresFrappe(m.TexteRecherche(), FDerniereFrappe, maintenant, retourArriere, c);
  m.SetTexteRecherche(texte);
  FDerniereFrappe = maintenant;
  const SelectionListe::TCibleRecherche cible = SelectionListe::CibleRecherche(m, Selection(), SurParseur(texte));
  // A negative line means no match, and the current row is kept: on row 4 with a result of -1, the
  // cell stays on row 4.
  const TListCoord courante{m.Courante().X, cible.Ligne >= 0 ? cible.Ligne : m.Courante().Y};
  SuiteClavier(cible.Selectionne, cible.Ligne, courante, m.TopLeft(), false, false);
}

void TTesselStringList::keyPressEvent(QKeyEvent* evenement) {
  SetDernierEtatTouches(EtatTouches(evenement->modifiers()));
  const int cle = evenement->key();
  const SelectionListe::TToucheListe touche = SelectionListe::ToucheListe(cle);
  const TModeleGrille& m = Modele();
  if (touche == SelectionListe::TToucheListe::Echappement && !(CreationEnCoursListe() && m.TesselOptions() & (AvecCreation | AvecModification))) {
    evenement->ignore();  // to the dialog
    return;
  }
  if (touche != SelectionListe::TToucheListe::Autre) {
    evenement->accept();
    ToucheNavigation(touche, evenement->modifiers());
    return;
  }
  // Qt sends an ignored key on to the parent widget and stops an accepted one. A list that can
  // edit therefore keeps Enter from reaching the dialog; a list that can't lets it through.
  if (cle == Qt::Key_Return || cle == Qt::Key_Enter) {
    if (m.TesselOptions() & (AvecCreation | AvecModification)) evenement->accept();
    else evenement->ignore();
    return;
  }
  if (SurParseur) {
    const QString texte = evenement->text();
    // Tested before the text, because Backspace must shorten the search and not be judged as a
    // character to add.
    if (cle == Qt::Key_Backspace) {
      evenement->accept();
      Rechercher(QChar(), true);
      return;
    }
    if (texte.size() == 1 && SelectionListe::EstCaractereRecherche(texte[0]) && !(evenement->modifiers() & Qt::ControlModifier)) {
      evenement->accept();
      Rechercher(texte[0]);
      return;
    }
  }
  TTesselCustomAbstractList::keyPressEvent(evenement);
}

// OnContextPopup comes first and returns true to replace the menu. A menu asked for by the
// keyboard opens at the list's top left corner instead of at the event position.
void TTesselStringList::contextMenuEvent(QContextMenuEvent* evenement) {
  const bool clavier = evenement->reason() == QContextMenuEvent::Keyboard;
  if (OnContextPopup && OnContextPopup(evenement->pos(), clavier)) {
    evenement->accept();
    return;
  }
  const TListCoord c = MouseCoord(evenement->pos().x(), evenement->pos().y());
  if (PopupMenu && SelectionListe::MenuPermis(Modele(), Selection(), c, clavier)) {
    evenement->accept();
    PopupMenu->popup(mapToGlobal(clavier ? QPoint(0, 0) : evenement->pos()));
    return;
  }
  evenement->ignore();
}

void TTesselStringList::ClicDonnees(TListCoord cellule, TShiftState etat) {
  TModeleGrille& m = Modele();
  // Cleared before the click is handled: ArmerGeste sets it again just when the click arms a drag,
  // so an older gesture cannot remain.
  FGeste = TGeste::Aucun;
  m.SetOptions(TListOptions((m.Options() | goRangeSelect) & ~goEditing));
  const SelectionListe::TReponseClic r = SelectionListe::Cliquer(m, Selection(), cellule, etat, [this](TListCoord c) { return PeutSelectionner(c); });
  if (r.Changee) {
    update();
    NotifierSelection();
  }
  ArmerGeste(r.Armement, cellule);
  if (OnClick) OnClick();
}
