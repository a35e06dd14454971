/*
 * Keeps the columns of a list in step with the grid that displays them. FColonnes owns the
 * descriptions, while two chains of nodes order them, FRangs for all columns and FAffiches for the
 * shown ones, and each entry remembers its node in both. Changes to order, visibility, name or
 * width edit these structures first and then push the count and widths to the grid through
 * Synchroniser. Moves and resizing made on the grid come back through ColonneDeplacee and
 * RetourLargeurs, and FSynchro keeps the grid's own updates from being read as such resizing.
 */
#include "lists/colonnes/ColonnesListe.h"

#include "foundation/application/MessageSimple.h"

TColonnesListe::TColonnesListe(TModeleGrille& grille, TTesselStringList* liste) : FGrille(grille), FListe(liste) {}

// Only warns: callers go on and apply the name whatever the outcome. numero is the column being
// renamed, so that it does not clash with itself, or 0 for a column not yet declared.
void TColonnesListe::VerifierNom(const QString& nom, int32_t numero) const {
  if (nom.isEmpty()) {
    AfficherMessageSimple(true, ChargerChaine(Colonnes_RS_NomVide), QString(), GenreMessage::Information, 0);
    return;
  }
  const int32_t autre = GetNumColParNom(nom);
  if (autre > 0 && autre != numero)
    AfficherMessageSimple(true, ChargerChaine(Colonnes_RS_NomDouble).arg(nom), QString(), GenreMessage::Information,
                          0);
}

// The pointer leads into the vector, so it must not be kept across AjouterInfoColonne, which may
// reallocate it. Numbers out of range, including the -1 of an unknown name, give null, and the
// accessors by number rely on that.
TColonnesListe::TEntree* TColonnesListe::Entree(int32_t numero) {
  return numero >= 1 && numero <= GetNombreColonnes() ? &FColonnes[size_t(numero - 1)] : nullptr;
}

const TColonnesListe::TEntree* TColonnesListe::Entree(int32_t numero) const {
  return numero >= 1 && numero <= GetNombreColonnes() ? &FColonnes[size_t(numero - 1)] : nullptr;
}

int32_t TColonnesListe::AjouterInfoColonne(std::unique_ptr<TInfoColonne> colonne) {
  TInfoColonne* c = colonne.get();
  // The number must equal the index in FColonnes plus one, since EntreeDe finds an entry from it
  // directly. With two columns declared, the new one gets 3 and lands at index 2.
  c->Numero = GetNombreColonnes() + 1;
  c->TesselStringList = FListe;
  TEntree e;
  e.Colonne = std::move(colonne);
  // The nodes keep the raw pointer c. It stays valid when the entry moves into the vector or the
  // vector grows, because only the unique_ptr moves, not the description.
  e.Rang = FRangs.Inserer(TChaine::CreerNoeud(c), FRangs.Nombre() + 1);
  e.Affiche = FAffiches.Inserer(TChaine::CreerNoeud(c), FAffiches.Nombre() + 1);
  FColonnes.push_back(std::move(e));
  while (FOrdreEdition.size() < c->Numero) FOrdreEdition.append(0);
  // By default column n is edited at step n. After ViderColonnes the list is still long enough, so
  // the old step is overwritten here.
  FOrdreEdition[c->Numero - 1] = c->Numero;
  Synchroniser();
  FGrille.SetRightFixedCols(0);
  return c->Numero;
}

int32_t TColonnesListe::AjouterColonne(const QString& nom, int32_t largeur, TTesselDrawCellProc drawCellTitre,
                                       TTesselDrawCellProc drawCellCreation, TTesselDrawCellProc drawCell,
                                       TTesselEditCellProc edition, const QString& defaultHint) {
  VerifierNom(nom, 0);
  auto c = std::make_unique<TInfoColonneCallbacks>(nom, largeur, defaultHint);
  c->SetDrawCellTitre(drawCellTitre);
  c->SetDrawCellCreation(drawCellCreation);
  c->SetDrawCell(drawCell);
  c->SetDrawCellEdition(edition);
  return AjouterInfoColonne(std::move(c));
}

int32_t TColonnesListe::AjouterColonneObjet(const QString& nom, int32_t largeur, TTesselDrawCellProcObj drawCellTitre,
                                            TTesselDrawCellProcObj drawCellCreation, TTesselDrawCellProcObj drawCell,
                                            TTesselEditCellProcObj edition, const QString& defaultHint) {
  VerifierNom(nom, 0);
  auto c = std::make_unique<TInfoColonneCallbacks>(nom, largeur, defaultHint);
  c->SetDrawCellTitre(std::move(drawCellTitre));
  c->SetDrawCellCreation(std::move(drawCellCreation));
  c->SetDrawCell(std::move(drawCell));
  c->SetDrawCellEdition(std::move(edition));
  return AjouterInfoColonne(std::move(c));
}

void TColonnesListe::ViderColonnes() {
  // The chains go first because their nodes point to descriptions that FColonnes owns. The grid is
  // not updated here; the next declaration does it.
  FRangs.Vider();
  FAffiches.Vider();
  FColonnes.clear();
}

TInfoColonne* TColonnesListe::GetColParNum(int32_t numero) const {
  const TEntree* e = Entree(numero);
  return e ? e->Colonne.get() : nullptr;
}

TInfoColonne* TColonnesListe::GetColParRangAffiche(int32_t rangAffiche) const {
  const auto* n = FAffiches.NoeudALaPosition(rangAffiche);
  return n ? n->Donnee : nullptr;
}

// When several columns share a name, which VerifierNom allows after a warning, the first declared
// is found. Case matters in the comparison.
int32_t TColonnesListe::GetNumColParNom(const QString& nom) const {
  for (const TEntree& e : FColonnes)
    if (e.Colonne->Nom == nom) return e.Colonne->Numero;
  return -1;
}

int32_t TColonnesListe::GetNumColParRang(int32_t rang) const { return NumeroDe(FRangs.NoeudALaPosition(rang)); }

int32_t TColonnesListe::GetNumColParRangAffiche(int32_t rangAffiche) const {
  return NumeroDe(FAffiches.NoeudALaPosition(rangAffiche));
}

int32_t TColonnesListe::GetRangColParNom(const QString& nom) const { return GetRangColParNum(GetNumColParNom(nom)); }

int32_t TColonnesListe::GetRangColParNum(int32_t numero) const {
  const TEntree* e = Entree(numero);
  return e ? FRangs.Position(e->Rang) : -1;
}

int32_t TColonnesListe::GetRangAfficheColParNum(int32_t numero) const {
  const TEntree* e = Entree(numero);
  return e && e->Affiche ? FAffiches.Position(e->Affiche) : 0;
}

void TColonnesListe::SetRangColParNum(int32_t numero, int32_t rang) {
  TEntree* e = Entree(numero);
  if (!e || rang == 0) return;
  // The old rank has to be read before the node is detached; it marks where the walk below stops.
  const int32_t ancien = FRangs.Position(e->Rang);
  // A negative rank becomes 1 and one that is too large becomes the last; rank 0 has already been
  // ignored.
  rang = std::clamp(rang, 1, GetNombreColonnes());
  if (rang != ancien) {
    e->Rang = FRangs.Inserer(FRangs.Detacher(e->Rang), rang);
    if (e->Affiche) {
      // The first shown column met walking back towards the old rank.
      const bool versLaFin = rang > ancien;
      int32_t d = 0;
      for (auto* n = versLaFin ? e->Rang->Precedent : e->Rang->Suivant; n; n = versLaFin ? n->Precedent : n->Suivant) {
        const int32_t p = FRangs.Position(n);
        if (versLaFin ? p < ancien : p > ancien) break;
        const TEntree& autre = EntreeDe(n->Donnee);
        if (autre.Affiche) {
          // The position is read while the moved column is still in FAffiches, so reinserting at d
          // lands just past this neighbour in either direction. With A B C D and B hidden, moving
          // A to rank 3 gives B C A D; C is met at displayed rank 2, and the shown order becomes C
          // A D.
          d = FAffiches.Position(autre.Affiche);
          break;
        }
      }
      // When d is 0 the move crossed hidden columns only, so the displayed order stays as it is.
      if (d > 0) e->Affiche = FAffiches.Inserer(FAffiches.Detacher(e->Affiche), d);
    }
  }
  Synchroniser();
}

void TColonnesListe::SetRangColParNom(const QString& nom, int32_t rang) {
  const int32_t n = GetNumColParNom(nom);
  if (n > 0) SetRangColParNum(n, rang);
}

QString TColonnesListe::GetNomColParNum(int32_t numero) const {
  const TEntree* e = Entree(numero);
  return e ? e->Colonne->Nom : QString();
}

QString TColonnesListe::GetNomColParRangAffiche(int32_t rangAffiche) const {
  const TInfoColonne* c = GetColParRangAffiche(rangAffiche);
  return c ? c->Nom : QString();
}

void TColonnesListe::SetNomColParNum(int32_t numero, const QString& nom) {
  VerifierNom(nom, numero);
  if (TEntree* e = Entree(numero)) {
    e->Colonne->Nom = nom;
    Synchroniser();
  }
}

int32_t TColonnesListe::GetLargeurColParNum(int32_t numero) const {
  if (const TEntree* e = Entree(numero)) return e->Colonne->Largeur;
  // A number beyond the declared columns reads the grid's own column, whose index is one less:
  // with 4 declared, number 5 reads grid column 4.
  return numero > GetNombreColonnes() ? FGrille.GetColWidths(numero - 1) : 0;
}

void TColonnesListe::SetLargeurColParNum(int32_t numero, int32_t largeur) {
  if (TEntree* e = Entree(numero)) {
    if (e->Colonne->Largeur == largeur) return;
    e->Colonne->Largeur = largeur;
    // A hidden column keeps its new width in its description, and the grid receives it when the
    // column is shown again.
    Synchroniser();
  } else if (numero > GetNombreColonnes() && numero - 1 < FGrille.ColCount()) {
    FGrille.SetColWidths(numero - 1, largeur);
  }
}

int32_t TColonnesListe::GetLargeurColParNom(const QString& nom) const {
  const int32_t n = GetNumColParNom(nom);
  // An unknown name gets the width of the grid's first column, not 0.
  return n > 0 ? GetLargeurColParNum(n) : FGrille.GetColWidths(0);
}

void TColonnesListe::SetLargeurColParNom(const QString& nom, int32_t largeur) {
  const int32_t n = GetNumColParNom(nom);
  if (n > 0) SetLargeurColParNum(n, largeur);
}

int32_t TColonnesListe::GetLargeurColMMParNum(int32_t numero) const {
  const TEntree* e = Entree(numero);
  return e ? e->Colonne->LargeurMM : 0;
}

void TColonnesListe::SetLargeurColMMParNum(int32_t numero, int32_t largeurMM) {
  if (TEntree* e = Entree(numero)) e->Colonne->LargeurMM = largeurMM;
}

bool TColonnesListe::GetColVisibleParNum(int32_t numero) const {
  const TEntree* e = Entree(numero);
  return e && e->Affiche;
}

// Finds the nearest shown column earlier in rank and inserts just after it, or first when there is
// none. With ranks A B C D and only A and D shown, showing C skips B, finds A at 1 and inserts at
// 2, giving A C D. A column that is not Autorisee stays hidden.
void TColonnesListe::Afficher(TEntree& e) {
  if (e.Affiche || !e.Colonne->Autorisee) return;
  int32_t position = 1;
  for (auto* n = e.Rang->Precedent; n; n = n->Precedent)
    if (const TEntree& avant = EntreeDe(n->Donnee); avant.Affiche) {
      position = FAffiches.Position(avant.Affiche) + 1;
      break;
    }
  e.Affiche = FAffiches.Inserer(TChaine::CreerNoeud(e.Colonne.get()), position);
  Synchroniser();
}

void TColonnesListe::Masquer(TEntree& e) {
  if (!e.Affiche) return;
  FAffiches.Liberer(e.Affiche);
  // Liberer destroys the node, and a null Affiche is what marks a column as hidden. Its node in
  // FRangs remains, so Afficher can put it back in its place.
  e.Affiche = nullptr;
  Synchroniser();
}

void TColonnesListe::SetColVisibleParNum(int32_t numero, bool visible) {
  if (TEntree* e = Entree(numero)) visible ? Afficher(*e) : Masquer(*e);
}

bool TColonnesListe::GetColVisibleParNom(const QString& nom) const { return GetColVisibleParNum(GetNumColParNom(nom)); }

void TColonnesListe::SetColVisibleParNom(const QString& nom, bool visible) {
  SetColVisibleParNum(GetNumColParNom(nom), visible);
}

bool TColonnesListe::GetColDispoParNum(int32_t numero) const {
  const TEntree* e = Entree(numero);
  return e && e->Colonne->Autorisee;
}

void TColonnesListe::SetColDispoParNum(int32_t numero, bool dispo) {
  TEntree* e = Entree(numero);
  if (!e) return;
  e->Colonne->Autorisee = dispo;
  // Withdrawing a column hides it at once, but allowing it again does not show it; that takes a
  // separate call to SetColVisibleParNum.
  if (!dispo) Masquer(*e);
}

bool TColonnesListe::GetColEditableParNum(int32_t numero) const {
  const TEntree* e = Entree(numero);
  return e && e->Colonne->EditableAvecProcedureEdition();
}

void TColonnesListe::SetColEditableParNum(int32_t numero, bool editable) {
  if (TEntree* e = Entree(numero)) e->Colonne->Editable = editable;
}

void TColonnesListe::SetOrdreEdition(int32_t numero, int32_t etape) {
  if (etape < 1 || GetNombreColonnes() == 0) return;
  // A step past the end is brought back to the last: with 3 columns, step 5 writes index 2. The
  // previous holder of the step is replaced and the other steps do not shift.
  etape = std::min(etape, GetNombreColonnes());
  while (FOrdreEdition.size() < etape) FOrdreEdition.append(0);
  FOrdreEdition[etape - 1] = numero;
}

int32_t TColonnesListe::LargeurLigne() const {
  return FGrille.Options() & (goFixedVertLine | goVertLine) ? FGrille.ListLineWidth() : 0;
}

QString TColonnesListe::NomColParPosition(int32_t x) const {
  if (x < 0 || !FAffiches.Tete()) return {};
  int32_t bord = 0;
  if (FGrille.BorderStyle() == TBorderStyle::bsSingle) {
    if (x < 2) return FAffiches.Tete()->Donnee->Nom;
    bord = 2;
  }
  for (auto* n = FAffiches.Tete(); n; n = n->Suivant) {
    bord += n->Donnee->Largeur + LargeurLigne();
    // The right edge belongs to the column. Without a border, with widths 50 and 30 and a 1-pixel
    // line, the edges are 51 and 82: x = 51 gives the first column, 52 the second, and anything
    // past 82 the last.
    if (bord >= x) return n->Donnee->Nom;
  }
  return FAffiches.Queue()->Donnee->Nom;
}

int32_t TColonnesListe::PositionColParNom(const QString& nom) const {
  // The start values agree with NomColParPosition: without a border, a second column after one of
  // width 50 and a 1-pixel line starts at 52, the first x which that method gives to it. A hidden
  // or unknown name yields the position after the last shown column.
  int32_t bord = FGrille.BorderStyle() == TBorderStyle::bsSingle ? 3 : 1;
  for (auto* n = FAffiches.Tete(); n; n = n->Suivant) {
    if (n->Donnee->Nom == nom) return bord;
    bord += n->Donnee->Largeur + LargeurLigne();
  }
  return bord;
}

void TColonnesListe::SetHintColParRangAffiche(int32_t rangAffiche, const QString& hint) {
  if (TInfoColonne* c = GetColParRangAffiche(rangAffiche)) c->FDefaultHintCelluleTitre = hint.trimmed();
}

void TColonnesListe::ColonneDeplacee(int32_t f, int32_t t, const std::function<void()>& deplacerGrille) {
  if (deplacerGrille) {
    // Raised so that RetourLargeurs ignores the widths the grid shuffles while moving, and lowered
    // on an exception too, or later resizing would be ignored. Synchroniser also lowers this plain
    // bool when it ends, so deplacerGrille must not call it.
    FSynchro = true;
    try {
      deplacerGrille();
    } catch (...) {
      FSynchro = false;
      throw;
    }
    FSynchro = false;
  }
  auto noeud = FAffiches.Extraire(f + 1);
  if (!noeud) return;
  TInfoColonne* c = noeud->Donnee;
  TEntree& e = EntreeDe(c);
  e.Affiche = FAffiches.Inserer(std::move(noeud), t + 1);
  auto rang = FRangs.Detacher(e.Rang);
  int32_t position = 1;
  // The column takes the rank just after its shown predecessor, or rank 1 when it is first. With A
  // B C D and B hidden, dragging D from grid position 2 to 1 shows A D C; A has rank 1, so the
  // ranks become A D B C.
  if (e.Affiche->Precedent) position = FRangs.Position(EntreeDe(e.Affiche->Precedent->Donnee).Rang) + 1;
  e.Rang = FRangs.Inserer(std::move(rang), position);
  if (Repeindre) Repeindre();
  if (OnColumnMoved) OnColumnMoved(f, t);
}

void TColonnesListe::RetourLargeurs() {
  // While Synchroniser sets widths one by one, some grid columns still have old values; taking
  // them back would overwrite the descriptions.
  if (FSynchro) return;
  for (int32_t i = 0; i < FGrille.ColCount(); ++i) {
    TInfoColonne* c = GetColParRangAffiche(i + 1);
    if (!c || c->Largeur == FGrille.GetColWidths(i)) continue;
    c->Largeur = FGrille.GetColWidths(i);
    // A width taken from the grid drops the millimetre width, whereas SetLargeurColParNum leaves
    // it alone.
    c->LargeurMM = 0;
    if (SurTailleColonneChangee) SurTailleColonneChangee(c->Numero);
  }
}

void TColonnesListe::Synchroniser() {
  if (Suspendre) Suspendre(true);
  FSynchro = true;
  try {
    // The count is set before the widths so that the grid columns exist when the loop reaches
    // them. On an exception the flag and the window are restored before it is passed on.
    FGrille.SetColCount(FAffiches.Nombre());
    int32_t i = 0;
    for (auto* n = FAffiches.Tete(); n; n = n->Suivant, ++i) FGrille.SetColWidths(i, n->Donnee->Largeur);
  } catch (...) {
    FSynchro = false;
    if (Suspendre) Suspendre(false);
    throw;
  }
  FSynchro = false;
  if (Suspendre) Suspendre(false);
}
