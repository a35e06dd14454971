/*
 * Implements an array whose changes can be undone level by level, and the lists and sorted sets of
 * numbers built on it. Each editing method changes the array first, then logs the inverse
 * operation; Rollback replays these from the newest down to where the level began. Levels are
 * merely counted until the first change, which creates the journal, so an untouched collection
 * pays almost nothing for a transaction. Clear hands the whole array to the journal instead of
 * logging each element, and later changes of that level need no log. InitTrans must be matched by
 * one Commit or Rollback, innermost level first.
 */
#include "database/xi/CollectionTransactionnelle.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "database/xi/AllocateurParBloc.h"
#include "foundation/dates/Format.h"
#include "foundation/noyau/Exceptions.h"

// One undo operation: opInsert puts Valeur back at Position, opDel deletes at
// Position, opMove moves the element at Position back to Autre, opSet stores
// Valeur at Position, opRestore puts back the saved array of Autre values.
template <class T>
struct TCollection_Transactionnelle<T>::TOperation {
  TypeGenreRollback Genre;
  int32_t Position;
  int32_t Autre;
  TOperation* Next;  // the operation logged before
  T Valeur;
  T* Sauvegarde;  // opRestore: the saved array (owned)
};

// The log of one collection: its operations come from the block allocator.
template <class T>
class TCollection_Transactionnelle<T>::TJournal : public TAllocateurParBloc {
 public:
  // A level is a mark in one shared log: its operations are those above PrevOp, including the ones
  // inherited from committed inner levels.
  struct TNiveau {
    TOperation* PrevOp;      // the top of the log when the level opened
    TOperation* FullBackup;  // the level's whole-array backup, or null
  };

  TJournal() : TAllocateurParBloc(sizeof(TOperation), 3, alignof(TOperation)) {}
  // The saved arrays are not part of the blocks, so the log is emptied here, before the base
  // destructor releases the blocks.
  ~TJournal() override {
    while (FOp) Jeter(Depiler());
  }

  // The entry is linked on top of the log; a caller that saves an array fills in Sauvegarde
  // afterwards.
  TOperation* Pousser(TypeGenreRollback genre, int32_t position, T valeur, int32_t autre) {
    auto* op = static_cast<TOperation*>(Allouer());
    *op = TOperation{genre, position, autre, FOp, valeur, nullptr};
    FOp = op;
    return op;
  }
  TOperation* Depiler() {
    TOperation* op = FOp;
    FOp = op->Next;
    return op;
  }
  // The operation must already be off the log, since Liberer reuses its first bytes. A saved array
  // still attached is freed with it.
  void Jeter(TOperation* op) {
    if (op->Sauvegarde) {
      std::free(op->Sauvegarde);
      --FNbBackups;
    }
    Liberer(op);
  }

  int32_t FNbBackups = 0;
  TOperation* FOp = nullptr;
  std::vector<TNiveau> FNiveaux;
};

// Spare journals of one thread. Its destructor raises the flag so that collections ending later no
// longer touch the list.
template <class T>
struct TCollection_Transactionnelle<T>::TJournauxGardes {
  std::vector<TJournal*> Journaux;
  bool* Detruits;
  explicit TJournauxGardes(bool* detruits) : Detruits(detruits) {}
  ~TJournauxGardes() {
    for (TJournal* journal : Journaux) delete journal;
    *Detruits = true;
  }
};

template <class T>
typename TCollection_Transactionnelle<T>::TJournauxGardes* TCollection_Transactionnelle<T>::JournauxDuFil() {
  // A collection may still commit while the thread's objects are destroyed.
  thread_local bool detruits = false;
  // The flag is a plain bool with no destructor, so it can still be read once this object is gone;
  // JournauxDuFil then returns null.
  thread_local TJournauxGardes gardes(&detruits);
  return detruits ? nullptr : &gardes;
}

template <class T>
TCollection_Transactionnelle<T>::~TCollection_Transactionnelle() {
  // With levels still open, this also frees the arrays saved in the log; nothing is rolled back.
  delete FJournal;
  Liberer();
}

namespace {
// Journals of at most this many bytes of blocks are kept for the next
// transaction, up to this many per thread.
constexpr std::size_t OctetsJournalGarde = 4096;
constexpr std::size_t JournauxGardes = 16;
}  // namespace

template <class T>
typename TCollection_Transactionnelle<T>::TJournal* TCollection_Transactionnelle<T>::NouveauJournal() {
  TJournauxGardes* gardes = JournauxDuFil();
  if (!gardes || gardes->Journaux.empty()) return new TJournal();
  TJournal* journal = gardes->Journaux.back();
  gardes->Journaux.pop_back();
  return journal;
}

// Takes over the journal. Emptying the log first lets the next transaction start with recycled
// items and no levels; a journal that grew too large, or that finds the list full or gone, is
// deleted.
template <class T>
void TCollection_Transactionnelle<T>::RendreJournal(TJournal* journal) {
  while (journal->FOp) journal->Jeter(journal->Depiler());
  journal->FNiveaux.clear();
  TJournauxGardes* gardes = JournauxDuFil();
  if (gardes && gardes->Journaux.size() < JournauxGardes && journal->FNbBackups == 0 &&
      journal->OctetsReserves() <= OctetsJournalGarde)
    gardes->Journaux.push_back(journal);
  else
    delete journal;
}

// Turns counted levels into real ones at the first change. Nothing was logged before, so each
// level gets an empty mark: with two levels open, both start at the bottom of the log. Returns
// null when no transaction is open.
template <class T>
typename TCollection_Transactionnelle<T>::TJournal* TCollection_Transactionnelle<T>::JournalOuvert() {
  if (!FJournal && FNiveauxSansJournal > 0) {
    FJournal = NouveauJournal();
    FJournal->FNiveaux.assign(std::size_t(FNiveauxSansJournal), {nullptr, nullptr});
    FNiveauxSansJournal = 0;
  }
  return FJournal;
}

template <class T>
void TCollection_Transactionnelle<T>::Liberer() {
  std::free(FItems);
  FItems = nullptr;
  FCount = 0;
  FCapacity = 0;
}

template <class T>
void TCollection_Transactionnelle<T>::ErreurPosition(int32_t position) const {
  throw EListError(Format(QStringLiteral("Indice de liste hors limites (%d)"), {position}));
}

template <class T>
int32_t TCollection_Transactionnelle<T>::NiveauxOuverts() const {
  return FJournal ? int32_t(FJournal->FNiveaux.size()) : FNiveauxSansJournal;
}

template <class T>
void TCollection_Transactionnelle<T>::InitTrans() {
  if (!FJournal) {
    ++FNiveauxSansJournal;
    return;
  }
  // The current top of the log becomes the floor at which this level's rollback stops.
  FJournal->FNiveaux.push_back({FJournal->FOp, nullptr});
}

template <class T>
void TCollection_Transactionnelle<T>::Commit() {
  if (!FJournal) {
    if (FNiveauxSansJournal == 0) throw EInvalidOperation(QStringLiteral("Commit sans transaction ouverte"));
    --FNiveauxSansJournal;
    return;
  }
  auto& niveaux = FJournal->FNiveaux;
  if (niveaux.size() == 1) {
    // Nothing encloses the outermost level, so its whole log is dropped and the current array
    // stands.
    RendreJournal(std::exchange(FJournal, nullptr));
    return;
  }
  auto& niveau = niveaux.back();
  auto& parent = niveaux[niveaux.size() - 2];
  if (niveau.FullBackup) {
    if (!parent.FullBackup) {
      // The enclosing level takes over the backup. Its own earlier operations lie below it in the
      // log and will be undone after the array is restored.
      parent.FullBackup = niveau.FullBackup;
    } else {
      // The enclosing level restores an older array: this one is of no use.
      std::free(niveau.FullBackup->Sauvegarde);
      // The operation itself stays in the log, so the pointer is cleared to keep Jeter from
      // freeing the array a second time.
      niveau.FullBackup->Sauvegarde = nullptr;
      --FJournal->FNbBackups;
    }
  }
  // The operations need no move: the enclosing level's mark is lower, so they now belong to it.
  niveaux.pop_back();
}

template <class T>
void TCollection_Transactionnelle<T>::Rollback() {
  if (!FJournal) {
    if (FNiveauxSansJournal == 0) throw EInvalidOperation(QStringLiteral("Rollback sans transaction ouverte"));
    --FNiveauxSansJournal;
    return;
  }
  TJournal* journal = std::exchange(FJournal, nullptr);  // replayed changes are not logged
  const typename TJournal::TNiveau niveau = journal->FNiveaux.back();
  // Changes logged after the backup are discarded unreplayed, because restoring the array erases
  // their effect. Those logged before it are still undone one by one.
  if (niveau.FullBackup)
    while (journal->FOp != niveau.FullBackup) journal->Jeter(journal->Depiler());
  while (journal->FOp != niveau.PrevOp) {
    TOperation* op = journal->Depiler();
    Annuler(*op);
    if (op->Genre == TypeGenreRollback::opRestore && op->Sauvegarde) {
      // Without this, Jeter would free the array the collection has just taken back.
      op->Sauvegarde = nullptr;  // now the collection's array
      --journal->FNbBackups;
    }
    journal->Jeter(op);
  }
  journal->FNiveaux.pop_back();
  // The journal is put back only after the replay, and only if an enclosing level still needs it.
  if (journal->FNiveaux.empty()) RendreJournal(journal);
  else FJournal = journal;
}

template <class T>
void TCollection_Transactionnelle<T>::Annuler(const TOperation& op) {
  switch (op.Genre) {
    case TypeGenreRollback::opInsert: InsererA(op.Position, op.Valeur); break;
    case TypeGenreRollback::opDel: Delete(op.Position); break;
    case TypeGenreRollback::opMove: Deplacer(op.Position, op.Autre); break;
    case TypeGenreRollback::opSet: Remplacer(op.Position, op.Valeur); break;
    case TypeGenreRollback::opRestore:
      // The current array is replaced, not merged. The capacity is set to the saved count, the
      // only size the operation recorded, so the next insertion reallocates.
      std::free(FItems);
      FItems = op.Sauvegarde;
      FCount = op.Autre;
      FCapacity = op.Autre;
      break;
  }
}

template <class T>
void TCollection_Transactionnelle<T>::Journaliser(TypeGenreRollback genre, int32_t position, T valeur, int32_t autre) {
  TJournal* journal = JournalOuvert();
  // Once the level holds a whole-array backup, its rollback needs nothing finer.
  if (!journal || journal->FNiveaux.back().FullBackup) return;
  journal->Pousser(genre, position, valeur, autre);
}

// Sets the exact capacity and cuts the count if it no longer fits. When realloc fails the old
// array remains valid, so FItems is replaced only after the test.
template <class T>
void TCollection_Transactionnelle<T>::Grow(int32_t longueur) {
  if (longueur < 0) ErreurPosition(longueur);
  if (longueur == 0) {
    std::free(FItems);
    FItems = nullptr;
  } else {
    T* items = static_cast<T*>(std::realloc(FItems, std::size_t(longueur) * sizeof(T)));
    if (!items) throw std::bad_alloc();
    FItems = items;
  }
  FCapacity = longueur;
  FCount = std::min(FCount, longueur);
}

template <class T>
void TCollection_Transactionnelle<T>::AssurerPlace() {
  if (FCount < FCapacity) return;
  // An empty array starts at 20 places, then goes to 31, 47 and so on, which keeps repeated
  // insertions from reallocating each time.
  Grow(FCapacity == 0 ? 20 : FCapacity + FCapacity / 2 + 1);
}

template <class T>
std::vector<T> TCollection_Transactionnelle<T>::Items() const {
  return std::vector<T>(FItems, FItems + FCount);
}

template <class T>
bool TCollection_Transactionnelle<T>::IsEqual(const std::vector<T>& valeurs) const {
  // The counts are compared first, so std::equal cannot read past the end of FItems.
  return std::size_t(FCount) == valeurs.size() && std::equal(valeurs.begin(), valeurs.end(), FItems);
}

template <class T>
void TCollection_Transactionnelle<T>::InsererA(int32_t position, T valeur) {
  // A position equal to the count is accepted and appends.
  if (position < 0 || position > FCount) ErreurPosition(position);
  AssurerPlace();
  std::memmove(FItems + position + 1, FItems + position, std::size_t(FCount - position) * sizeof(T));
  FItems[position] = valeur;
  ++FCount;
  Journaliser(TypeGenreRollback::opDel, position, T{});
}

// Positions refer to the array before the call, in ascending order, and may repeat. Inserting 5,
// 6, 7 at 1, 1, 3 into 10, 20, 30 gives 10, 5, 6, 20, 30, 7: values sharing a position keep their
// given order. All positions are checked before the first change.
template <class T>
void TCollection_Transactionnelle<T>::InsererPlusieurs(const int32_t* positions, const T* valeurs, int32_t nombre) {
  if (nombre <= 0) return;
  for (int32_t k = 0; k < nombre; ++k)
    if (positions[k] < 0 || positions[k] > FCount || (k > 0 && positions[k] < positions[k - 1]))
      ErreurPosition(positions[k]);
  if (FJournal || FNiveauxSansJournal > 0) {
    // Logged one by one; from the last, the earlier positions stay right.
    for (int32_t k = nombre - 1; k >= 0; --k) InsererA(positions[k], valeurs[k]);
    return;
  }
  const int32_t total = FCount + nombre;
  // Room ahead, so that the next insertions need no copy.
  if (FCapacity < total) Grow(total + total / 2);
  // From the end: each run of the old values moves once, to its final place.
  int32_t fin = FCount;
  for (int32_t k = nombre - 1; k >= 0; --k) {
    const int32_t debut = positions[k];
    // The k values inserted earlier and the new one shift this run by k + 1 places. With the
    // example above, 20 and 30 move from 1 to 3 when k is 1.
    std::memmove(FItems + debut + k + 1, FItems + debut, std::size_t(fin - debut) * sizeof(T));
    FItems[debut + k] = valeurs[k];
    fin = debut;
  }
  FCount = total;
}

template <class T>
T TCollection_Transactionnelle<T>::Delete(int32_t position) {
  if (position < 0 || position >= FCount) ErreurPosition(position);
  const T valeur = FItems[position];
  std::memmove(FItems + position, FItems + position + 1, std::size_t(FCount - position - 1) * sizeof(T));
  --FCount;
  FItems[FCount] = T{};
  // The removed value travels with the log entry, so the rollback can insert it again at the same
  // place.
  Journaliser(TypeGenreRollback::opInsert, position, valeur);
  return valeur;
}

// `vers` is the element's final index, counted after its removal. Moving 0 to 2 in 1, 2, 3, 4
// gives 2, 3, 1, 4; the log then holds position 2 and return index 0, and undoing moves it back.
template <class T>
void TCollection_Transactionnelle<T>::Deplacer(int32_t depuis, int32_t vers) {
  if (depuis < 0 || depuis >= FCount) ErreurPosition(depuis);
  if (vers < 0 || vers >= FCount) ErreurPosition(vers);
  if (depuis == vers) return;
  const T valeur = FItems[depuis];
  if (depuis < vers) std::memmove(FItems + depuis, FItems + depuis + 1, std::size_t(vers - depuis) * sizeof(T));
  else std::memmove(FItems + vers + 1, FItems + vers, std::size_t(depuis - vers) * sizeof(T));
  FItems[vers] = valeur;
  Journaliser(TypeGenreRollback::opMove, vers, T{}, depuis);
}

template <class T>
void TCollection_Transactionnelle<T>::Remplacer(int32_t position, T valeur) {
  if (position < 0 || position >= FCount) ErreurPosition(position);
  const T ancienne = FItems[position];
  FItems[position] = valeur;
  Journaliser(TypeGenreRollback::opSet, position, ancienne);
}

template <class T>
void TCollection_Transactionnelle<T>::Clear() {
  if (!JournalOuvert()) {
    // Outside a transaction the array is kept, so refilling it needs no new allocation.
    FCount = 0;
    return;
  }
  auto& niveau = FJournal->FNiveaux.back();
  if (!niveau.FullBackup) {
    TOperation* op = FJournal->Pousser(TypeGenreRollback::opRestore, 0, T{}, FCount);
    // The array changes owner without being copied, so saving costs the same whatever its length.
    op->Sauvegarde = FItems;
    niveau.FullBackup = op;
    ++FJournal->FNbBackups;
  } else {
    // The level's first backup already holds the array to restore; this later one can go.
    std::free(FItems);
  }
  FItems = nullptr;
  FCount = 0;
  FCapacity = 0;
}

// `valeurs` must not point into this collection, whose array Clear or Grow may give away, free or
// move. Inside a transaction the copy needs no log, since Clear has left a backup in the current
// level.
template <class T>
void TCollection_Transactionnelle<T>::CopierDepuis(const T* valeurs, int32_t nombre) {
  Clear();
  if (FCapacity < nombre) Grow(nombre + 20);
  if (nombre > 0) std::memcpy(FItems, valeurs, std::size_t(nombre) * sizeof(T));
  FCount = nombre;
}

// The method bodies are visible only here, so another element type needs its own line. It must be
// copyable byte by byte, as elements are moved with realloc and memmove.
template class TCollection_Transactionnelle<uint32_t>;
template class TCollection_Transactionnelle<TArticleXi_*>;

// --- Lists and sets ------------------------------------------------------------------

bool TListe_Transactionnelle::Contains(uint32_t valeur) const { return std::find(begin(), end(), valeur) != end(); }

int32_t TListe_Transactionnelle::RemoveAll(uint32_t valeur) {
  int32_t n = 0;
  // Going down from the end, a deletion shifts only positions already visited.
  for (int32_t i = Count() - 1; i >= 0; --i)
    if (GetVal(i) == valeur) {
      Delete(i);
      ++n;
    }
  return n;
}

int32_t TEnsemble_Transactionnel::BorneInferieure(uint32_t valeur) const {
  return int32_t(std::lower_bound(begin(), end(), valeur) - begin());
}

int32_t TEnsemble_Transactionnel::Find(uint32_t valeur) const {
  const int32_t i = BorneInferieure(valeur);
  // The negative result says only that the value is absent, not where it would go: 5 sought in 3,
  // 7 gives -3, and an empty set gives -1.
  return i < Count() && Donnees()[i] == valeur ? i : -(Count() + 1);
}

bool TEnsemble_Transactionnel::Add(uint32_t valeur) {
  // Above the last (numbers added in order): no search.
  const int32_t i = Count() == 0 || Donnees()[Count() - 1] < valeur ? Count() : BorneInferieure(valeur);
  // The set holds no duplicates: adding 5 to 2, 5, 9 finds it at 1 and changes nothing, while 7
  // goes in at 2.
  if (i < Count() && Donnees()[i] == valeur) return false;
  InsererA(i, valeur);
  return true;
}

bool TEnsemble_Transactionnel::Remove(uint32_t valeur) {
  const int32_t i = Find(valeur);
  if (i < 0) return false;
  Delete(i);
  return true;
}

void TEnsemble_Transactionnel::AssignSorted(const std::vector<uint32_t>& valeurs) {
  // Checked before anything changes: a refused array leaves the set as it was.
  std::vector<uint32_t> tries;
  tries.reserve(valeurs.size());
  for (uint32_t v : valeurs) {
    if (!tries.empty() && v < tries.back())
      throw ERangeError(QStringLiteral("Liste non triée en argument de TEnsemble_Transactionnel.AssignSorted"));
    // Equal neighbours are accepted and merged: 1, 1, 4 becomes 1, 4, whereas 4, 1 is refused.
    if (tries.empty() || v > tries.back()) tries.push_back(v);
  }
  CopierDepuis(tries.data(), int32_t(tries.size()));
}
