/*
 * Keeps a list of numbers cut into blocks of bounded size, with the start of each block beside it,
 * and can undo its changes level by level. Public changes check the position, alter the blocks,
 * then log the opposite operation if a level is open. Rollback runs that log backwards through the
 * SansJournal methods, so undoing logs nothing itself. Clear saves the whole list once per level,
 * after which that level needs no finer log. The blocks, FDebuts and FCount must change together,
 * and no empty block may stay.
 */
#include "database/xi/ListeBlocsTransactionnelle.h"

#include <algorithm>
#include <utility>

#include "foundation/dates/Format.h"
#include "foundation/noyau/Exceptions.h"

namespace {
// A log of more operations than this gives its room back at the outermost commit.
constexpr std::size_t OperationsGardees = 4096;
}  // namespace

// A smaller maximum is raised to 4, so a split gives two non-empty halves.
TListeBlocs_Transactionnelle::TListeBlocs_Transactionnelle(int32_t tailleMaxBloc)
    : FTailleMax(std::max<int32_t>(tailleMaxBloc, 4)) {}

void TListeBlocs_Transactionnelle::ErreurPosition(int32_t position) const {
  throw EListError(Format(QStringLiteral("Indice de liste hors limites (%d)"), {position}));
}

// Expects a position from 0 to FCount - 1, hence a list that is not empty. Even a read updates
// FDernierBloc. That hint can be stale once blocks have been added or removed, so it is tested
// against the current starts and sizes before use.
int32_t TListeBlocs_Transactionnelle::BlocDe(int32_t position, int32_t& indice) const {
  // A walk by rank stays in the block found last, or goes to the next one.
  for (std::size_t b = FDernierBloc; b < FDernierBloc + 2 && b < FBlocs.size(); ++b)
    if (position >= FDebuts[b] && position - FDebuts[b] < int32_t(FBlocs[b].size())) {
      FDernierBloc = b;
      indice = position - FDebuts[b];
      return int32_t(b);
    }
  // The last block that starts at or before the position.
  const auto it = std::upper_bound(FDebuts.begin(), FDebuts.end(), position);
  // With blocks starting at 0, 3 and 6, position 4 puts the iterator on 6, which gives block 1 and
  // index 1. As no block is empty, the starts strictly increase and only one block fits.
  const int32_t bloc = int32_t(it - FDebuts.begin()) - 1;
  FDernierBloc = std::size_t(bloc);
  indice = position - FDebuts[std::size_t(bloc)];
  return bloc;
}

void TListeBlocs_Transactionnelle::DecalerDebuts(int32_t depuisBloc, int32_t delta) {
  for (std::size_t b = std::size_t(depuisBloc); b < FDebuts.size(); ++b) FDebuts[b] += delta;
}

uint32_t TListeBlocs_Transactionnelle::GetVal(int32_t position) const {
  if (position < 0 || position >= FCount) ErreurPosition(position);
  int32_t indice;
  const int32_t bloc = BlocDe(position, indice);
  return FBlocs[std::size_t(bloc)][std::size_t(indice)];
}

std::vector<uint32_t> TListeBlocs_Transactionnelle::Items() const {
  std::vector<uint32_t> valeurs;
  valeurs.reserve(std::size_t(FCount));
  for (const auto& bloc : FBlocs) valeurs.insert(valeurs.end(), bloc.begin(), bloc.end());
  return valeurs;
}

bool TListeBlocs_Transactionnelle::IsEqual(const std::vector<uint32_t>& valeurs) const {
  if (valeurs.size() != std::size_t(FCount)) return false;
  auto v = valeurs.begin();
  for (const auto& bloc : FBlocs) {
    if (!std::equal(bloc.begin(), bloc.end(), v)) return false;
    v += std::ptrdiff_t(bloc.size());
  }
  return true;
}

std::vector<int32_t> TListeBlocs_Transactionnelle::TaillesBlocs() const {
  std::vector<int32_t> tailles;
  for (const auto& bloc : FBlocs) tailles.push_back(int32_t(bloc.size()));
  return tailles;
}

TListeBlocs_Transactionnelle::TParcours& TListeBlocs_Transactionnelle::TParcours::operator++() {
  // Leaves a finished block at once, so after the last value the walk stands at block NombreBlocs,
  // index 0, the same place Depuis gives for position FCount. It must not be advanced from there,
  // as no block is left to read.
  if (++FIndice >= int32_t(FListe->FBlocs[std::size_t(FBloc)].size())) {
    ++FBloc;
    FIndice = 0;
  }
  return *this;
}

TListeBlocs_Transactionnelle::TParcours TListeBlocs_Transactionnelle::Depuis(int32_t position) const {
  TParcours parcours;
  parcours.FListe = this;
  if (position < 0 || position > FCount) ErreurPosition(position);
  if (position == FCount) {
    parcours.FBloc = NombreBlocs();
    parcours.FIndice = 0;
  } else {
    parcours.FBloc = BlocDe(position, parcours.FIndice);
  }
  return parcours;
}

// --- Changes -------------------------------------------------------------------------

void TListeBlocs_Transactionnelle::InsererSansJournal(int32_t position, uint32_t valeur) {
  if (FBlocs.empty()) {
    FBlocs.emplace_back().push_back(valeur);
    FDebuts.push_back(0);
    FCount = 1;
    return;
  }
  // At the end of a block rather than at the start of the next: an append
  // fills the last block.
  int32_t bloc, indice;
  if (position == FCount) {
    bloc = NombreBlocs() - 1;
    indice = int32_t(FBlocs.back().size());
  } else {
    bloc = BlocDe(position, indice);
    if (indice == 0 && bloc > 0 && int32_t(FBlocs[std::size_t(bloc) - 1].size()) < FTailleMax) {
      --bloc;
      indice = int32_t(FBlocs[std::size_t(bloc)].size());
    }
  }
  std::vector<uint32_t>* cible = &FBlocs[std::size_t(bloc)];
  if (int32_t(cible->size()) >= FTailleMax) {
    // Split in two halves; the second becomes a block of its own.
    const std::size_t moitie = cible->size() / 2;
    std::vector<uint32_t> suite;
    suite.reserve(std::size_t(FTailleMax));
    suite.assign(cible->begin() + std::ptrdiff_t(moitie), cible->end());
    cible->resize(moitie);
    FBlocs.insert(FBlocs.begin() + bloc + 1, std::move(suite));
    FDebuts.insert(FDebuts.begin() + bloc + 1, FDebuts[std::size_t(bloc)] + int32_t(moitie));
    // Inserting a block may have moved the others in memory, so the earlier pointer can no longer
    // be used.
    cible = &FBlocs[std::size_t(bloc)];
    // With a full block of 4 and index 3, the halves hold 2 values each and the new one goes to
    // index 1 of the second. An index equal to the half stays at the end of the first.
    if (indice > int32_t(moitie)) {
      ++bloc;
      indice -= int32_t(moitie);
      cible = &FBlocs[std::size_t(bloc)];
    }
  }
  cible->insert(cible->begin() + indice, valeur);
  DecalerDebuts(bloc + 1, 1);
  ++FCount;
}

uint32_t TListeBlocs_Transactionnelle::SupprimerSansJournal(int32_t position) {
  int32_t indice;
  const int32_t bloc = BlocDe(position, indice);
  std::vector<uint32_t>& cible = FBlocs[std::size_t(bloc)];
  const uint32_t valeur = cible[std::size_t(indice)];
  cible.erase(cible.begin() + indice);
  DecalerDebuts(bloc + 1, -1);
  --FCount;
  const int32_t taille = int32_t(cible.size());
  if (taille == 0) {
    FBlocs.erase(FBlocs.begin() + bloc);
    FDebuts.erase(FDebuts.begin() + bloc);
  } else if (taille < FTailleMax / 4) {
    // Into the smaller neighbour when the two fit in three quarters of a block.
    const int32_t nb = NombreBlocs();
    int32_t voisin = -1;
    if (bloc > 0) voisin = bloc - 1;
    if (bloc + 1 < nb && (voisin < 0 || FBlocs[std::size_t(bloc) + 1].size() < FBlocs[std::size_t(voisin)].size()))
      voisin = bloc + 1;
    // With a maximum of 100, a block down to 24 values joins a neighbour of at most 51. The
    // quarter left free keeps the next insertions from splitting the joined block at once.
    if (voisin >= 0 && taille + int32_t(FBlocs[std::size_t(voisin)].size()) <= FTailleMax * 3 / 4) {
      const int32_t premier = std::min(bloc, voisin);
      std::vector<uint32_t>& gauche = FBlocs[std::size_t(premier)];
      const std::vector<uint32_t>& droite = FBlocs[std::size_t(premier) + 1];
      gauche.insert(gauche.end(), droite.begin(), droite.end());
      FBlocs.erase(FBlocs.begin() + premier + 1);
      FDebuts.erase(FDebuts.begin() + premier + 1);
    }
  }
  return valeur;
}

void TListeBlocs_Transactionnelle::Journaliser(const TOperation& operation) {
  // Nothing is logged outside a level, nor once the level has saved its whole list, since Rollback
  // restores that list whatever came after. Only the innermost level is asked, so a level opened
  // after the backup logs again.
  if (FNiveaux.empty() || FNiveaux.back().Sauvegarde >= 0) return;
  FOperations.push_back(operation);
}

void TListeBlocs_Transactionnelle::Insert(int32_t position, uint32_t valeur) {
  if (position < 0 || position > FCount) ErreurPosition(position);
  InsererSansJournal(position, valeur);
  Journaliser({TOperation::TGenre::Suppression, position, 0, 0});
}

uint32_t TListeBlocs_Transactionnelle::Delete(int32_t position) {
  if (position < 0 || position >= FCount) ErreurPosition(position);
  const uint32_t valeur = SupprimerSansJournal(position);
  Journaliser({TOperation::TGenre::Insertion, position, 0, valeur});
  return valeur;
}

// The target is the value's position once moved: taking 0 to 2 in a b c d gives b c a d.
void TListeBlocs_Transactionnelle::DeplacerSansJournal(int32_t depuis, int32_t vers) {
  int32_t indiceDepuis, indiceVers;
  const int32_t blocDepuis = BlocDe(depuis, indiceDepuis);
  const int32_t blocVers = BlocDe(vers, indiceVers);
  if (blocDepuis == blocVers) {
    // Within one block: a rotation, no size changes.
    auto debut = FBlocs[std::size_t(blocDepuis)].begin();
    if (indiceDepuis < indiceVers) std::rotate(debut + indiceDepuis, debut + indiceDepuis + 1, debut + indiceVers + 1);
    else std::rotate(debut + indiceVers, debut + indiceDepuis, debut + indiceDepuis + 1);
  } else {
    // The removal runs first, as the argument of the insertion, so the target is a position in the
    // shortened list, at most its new count. Blocks are looked up again because the removal may
    // have joined or dropped some.
    InsererSansJournal(vers, SupprimerSansJournal(depuis));
  }
}

void TListeBlocs_Transactionnelle::MovePos(int32_t depuis, int32_t vers) {
  if (depuis < 0 || depuis >= FCount) ErreurPosition(depuis);
  if (vers < 0 || vers >= FCount) ErreurPosition(vers);
  if (depuis == vers) return;
  DeplacerSansJournal(depuis, vers);
  Journaliser({TOperation::TGenre::Deplacement, vers, depuis, 0});
}

void TListeBlocs_Transactionnelle::SetVal(int32_t position, uint32_t valeur) {
  if (position < 0 || position >= FCount) ErreurPosition(position);
  int32_t indice;
  const int32_t bloc = BlocDe(position, indice);
  uint32_t& place = FBlocs[std::size_t(bloc)][std::size_t(indice)];
  const uint32_t ancienne = std::exchange(place, valeur);
  Journaliser({TOperation::TGenre::Remplacement, position, 0, ancienne});
}

// Positions refer to the list before the call and must not descend; equal ones keep the order
// given: x and y both at 1 in a b give a x y b. They are all checked before the first insertion,
// so a bad one leaves the list as it was.
void TListeBlocs_Transactionnelle::InsertMany(const int32_t* positions, const uint32_t* valeurs, int32_t nombre) {
  if (nombre <= 0) return;
  for (int32_t k = 0; k < nombre; ++k)
    if (positions[k] < 0 || positions[k] > FCount || (k > 0 && positions[k] < positions[k - 1]))
      ErreurPosition(positions[k]);
  // From the last, the earlier positions stay right.
  for (int32_t k = nombre - 1; k >= 0; --k) Insert(positions[k], valeurs[k]);
}

void TListeBlocs_Transactionnelle::Clear() {
  // The first Clear of a level saves the list; a later one in the same level only empties it.
  // Sauvegarde holds the place of the Restauration in the log, not in FSauvegardes, so that
  // Rollback can cut the log there.
  if (!FNiveaux.empty() && FNiveaux.back().Sauvegarde < 0) {
    FSauvegardes.push_back(Items());
    FOperations.push_back({TOperation::TGenre::Restauration, 0, int32_t(FSauvegardes.size()) - 1, 0});
    FNiveaux.back().Sauvegarde = int32_t(FOperations.size()) - 1;
  }
  FBlocs.clear();
  FDebuts.clear();
  FCount = 0;
}

void TListeBlocs_Transactionnelle::Remplir(const uint32_t* valeurs, int32_t nombre) {
  FBlocs.clear();
  FDebuts.clear();
  // Blocks three quarters full: room for insertions before the first split.
  const int32_t parBloc = std::max<int32_t>(FTailleMax * 3 / 4, 1);
  for (int32_t debut = 0; debut < nombre; debut += parBloc) {
    const int32_t fin = std::min(nombre, debut + parBloc);
    std::vector<uint32_t>& bloc = FBlocs.emplace_back();
    // With a maximum of 512, 1000 values make blocks of 384, 384 and 232, with room reserved for
    // 448, 448 and 296.
    bloc.reserve(std::size_t(std::min(FTailleMax, fin - debut + FTailleMax / 8)));
    bloc.assign(valeurs + debut, valeurs + fin);
    FDebuts.push_back(debut);
  }
  FCount = nombre;
}

void TListeBlocs_Transactionnelle::Assign(const std::vector<uint32_t>& valeurs) {
  Clear();
  Remplir(valeurs.data(), int32_t(valeurs.size()));
}

// --- Levels --------------------------------------------------------------------------

void TListeBlocs_Transactionnelle::InitTrans() { FNiveaux.push_back({FOperations.size(), -1}); }

void TListeBlocs_Transactionnelle::Commit() {
  if (FNiveaux.empty()) throw EInvalidOperation(QStringLiteral("Commit sans transaction ouverte"));
  const TNiveau niveau = FNiveaux.back();
  FNiveaux.pop_back();
  if (FNiveaux.empty()) {
    FOperations.clear();
    FSauvegardes.clear();
    if (FOperations.capacity() > OperationsGardees) std::vector<TOperation>().swap(FOperations);
    return;
  }
  TNiveau& parent = FNiveaux.back();
  // The level's operations stay in the log and now belong to the parent, which began before them.
  // A whole-list backup passes to a parent without one: its rollback restores that list, then
  // undoes its own earlier operations. Otherwise only the saved values are dropped, and their
  // empty entry stays so that the indexes in Autre remain right.
  if (niveau.Sauvegarde >= 0) {
    if (parent.Sauvegarde < 0) {
      parent.Sauvegarde = niveau.Sauvegarde;
    } else {
      // The enclosing level restores an older list: this one is of no use.
      std::vector<uint32_t>().swap(FSauvegardes[std::size_t(FOperations[std::size_t(niveau.Sauvegarde)].Autre)]);
    }
  }
}

void TListeBlocs_Transactionnelle::Rollback() {
  if (FNiveaux.empty()) throw EInvalidOperation(QStringLiteral("Rollback sans transaction ouverte"));
  const TNiveau niveau = FNiveaux.back();
  FNiveaux.pop_back();
  // What came after the level's whole-list backup is undone by restoring it.
  if (niveau.Sauvegarde >= 0) FOperations.resize(std::size_t(niveau.Sauvegarde) + 1);
  // The order must be backwards, since each position was logged for the list as it stood right
  // after its change. A Restauration kept by the cut above runs first, then the operations logged
  // before it.
  while (FOperations.size() > niveau.PremiereOperation) {
    const TOperation operation = FOperations.back();
    FOperations.pop_back();
    Annuler(operation);
  }
  // The saved lists of this level are no longer referred to.
  std::size_t garder = 0;
  for (const TOperation& operation : FOperations)
    if (operation.Genre == TOperation::TGenre::Restauration) garder = std::size_t(operation.Autre) + 1;
  // Lists are saved in the order of their operations, so the last Restauration left in the log
  // tells how many to keep, or 0 when there is none.
  FSauvegardes.resize(garder);
}

void TListeBlocs_Transactionnelle::Annuler(const TOperation& operation) {
  switch (operation.Genre) {
    case TOperation::TGenre::Insertion: InsererSansJournal(operation.Position, operation.Valeur); break;
    case TOperation::TGenre::Suppression: SupprimerSansJournal(operation.Position); break;
    case TOperation::TGenre::Deplacement: DeplacerSansJournal(operation.Position, operation.Autre); break;
    case TOperation::TGenre::Remplacement: {
      int32_t indice;
      const int32_t bloc = BlocDe(operation.Position, indice);
      FBlocs[std::size_t(bloc)][std::size_t(indice)] = operation.Valeur;
      break;
    }
    case TOperation::TGenre::Restauration: {
      // The list can be moved out because its operation has already left the log and will not run
      // again.
      const std::vector<uint32_t> sauvegarde = std::move(FSauvegardes[std::size_t(operation.Autre)]);
      Remplir(sauvegarde.data(), int32_t(sauvegarde.size()));
      break;
    }
  }
}
