#pragma once
// Growable arrays of 32-bit values (and of article pointers) whose changes
// can be rolled back, level by level.
//
// While a level is open (InitTrans) every insertion, deletion, move and
// replacement logs its undo operation in a journal; a Clear saves the whole
// array once instead, and nothing more is logged in that level. Commit hands
// the level's log to the enclosing level (or drops it at the outermost);
// Rollback undoes it. Outside any level nothing is logged. The journal is
// made at a level's first change, and kept for the thread's next one.
// Growth: 20 values at the first insertion, then half plus one.
// Positions are 0-based; a position out of range raises EListError.
// Main thread only.

#include <cstdint>
#include <vector>

class TArticleXi_;

enum class TypeGenreRollback : uint8_t { opInsert, opDel, opMove, opRestore, opSet };

template <class T>
class TCollection_Transactionnelle {
 public:
  TCollection_Transactionnelle() = default;
  virtual ~TCollection_Transactionnelle();
  TCollection_Transactionnelle(const TCollection_Transactionnelle&) = delete;
  TCollection_Transactionnelle& operator=(const TCollection_Transactionnelle&) = delete;

  void InitTrans();
  // Raise EInvalidOperation when no level is open.
  void Commit();
  void Rollback();
  int32_t NiveauxOuverts() const;

  int32_t Count() const { return FCount; }
  int32_t Capacity() const { return FCapacity; }
  std::vector<T> Items() const;
  // Same count and same values in order.
  bool IsEqual(const std::vector<T>& valeurs) const;
  T GetVal(int32_t position) const {
    if (position < 0 || position >= FCount) ErreurPosition(position);
    return FItems[position];
  }
  // The removed value.
  T Delete(int32_t position);
  void Clear();
  // Sets the capacity; the count is cut when larger.
  void Grow(int32_t longueur);

 protected:
  void InsererA(int32_t position, T valeur);
  void Deplacer(int32_t depuis, int32_t vers);
  void Remplacer(int32_t position, T valeur);
  // Inserts valeurs[k] before the value at positions[k] (positions rising,
  // counted in the array before any of these insertions), each value moved
  // once when no level is open.
  void InsererPlusieurs(const int32_t* positions, const T* valeurs, int32_t nombre);
  // Clears, then copies the values in (capacity N + 20 when too small).
  void CopierDepuis(const T* valeurs, int32_t nombre);
  const T* Donnees() const { return FItems; }
  [[noreturn]] void ErreurPosition(int32_t position) const;

 private:
  struct TOperation;
  class TJournal;
  // The journal, made when the first change of an open level is logged;
  // null outside any level.
  TJournal* JournalOuvert();
  struct TJournauxGardes;
  // This thread's kept journals; null once the thread's are destroyed.
  static TJournauxGardes* JournauxDuFil();
  static TJournal* NouveauJournal();
  // Kept for the next transaction of this thread, or deleted.
  static void RendreJournal(TJournal* journal);
  void Journaliser(TypeGenreRollback genre, int32_t position, T valeur, int32_t autre = 0);
  void Annuler(const TOperation& operation);
  void AssurerPlace();
  void Liberer();

  int32_t FCount = 0;
  int32_t FCapacity = 0;
  T* FItems = nullptr;
  TJournal* FJournal = nullptr;  // owned; only while a level is open
  // Levels opened while nothing was logged: no journal yet (most collections
  // of a table opened for a change see none).
  int32_t FNiveauxSansJournal = 0;
};

class TCollection_Transactionnelle_Cardinal : public TCollection_Transactionnelle<uint32_t> {
 public:
  // Walks the values in order: for (uint32_t v : collection).
  const uint32_t* begin() const { return Donnees(); }
  const uint32_t* end() const { return Donnees() + Count(); }
  virtual int32_t Retirer(uint32_t valeur) = 0;
};

// An ordered list of Cardinal.
class TListe_Transactionnelle : public TCollection_Transactionnelle_Cardinal {
 public:
  void Append(uint32_t valeur) { InsererA(Count(), valeur); }
  void Insert(int32_t position, uint32_t valeur) { InsererA(position, valeur); }
  void MovePos(int32_t depuis, int32_t vers) { Deplacer(depuis, vers); }
  void Assign(const std::vector<uint32_t>& valeurs) { CopierDepuis(valeurs.data(), int32_t(valeurs.size())); }
  void InsertMany(const int32_t* positions, const uint32_t* valeurs, int32_t nombre) {
    InsererPlusieurs(positions, valeurs, nombre);
  }
  bool Contains(uint32_t valeur) const;
  // Deletes every occurrence, from the end; how many there were.
  int32_t RemoveAll(uint32_t valeur);
  void SetVal(int32_t position, uint32_t valeur) { Remplacer(position, valeur); }
  int32_t Retirer(uint32_t valeur) override { return RemoveAll(valeur); }
};

// A set of Cardinal kept sorted ascending, without duplicates.
class TEnsemble_Transactionnel : public TCollection_Transactionnelle_Cardinal {
 public:
  // True when the value was not there.
  bool Add(uint32_t valeur);
  bool Contains(uint32_t valeur) const { return Find(valeur) >= 0; }
  // Its position, or -(Count + 1) when absent.
  int32_t Find(uint32_t valeur) const;
  // True when it was there.
  bool Remove(uint32_t valeur);
  // Clears, then copies the values, skipping an equal neighbour; raises
  // ERangeError when a value is below its predecessor.
  void AssignSorted(const std::vector<uint32_t>& valeurs);
  // The position of the first value not below `valeur` (Count when none).
  int32_t BorneInferieure(uint32_t valeur) const;
  int32_t Retirer(uint32_t valeur) override { return Remove(valeur) ? 1 : 0; }
  uint32_t Dernier() const { return GetVal(Count() - 1); }
};

// The article list of a table: slot N-1 holds article N, or null.
class TListeArticlesXi : public TCollection_Transactionnelle<TArticleXi_*> {
 public:
  void Append(TArticleXi_* article) { InsererA(Count(), article); }
  void SetVal(int32_t position, TArticleXi_* article) { Remplacer(position, article); }
  // The article in the slot, or null outside the list (no check needed by readers).
  TArticleXi_* Article(uint32_t numero) const {
    return numero >= 1 && numero <= uint32_t(Count()) ? Donnees()[numero - 1] : nullptr;
  }
};

extern template class TCollection_Transactionnelle<uint32_t>;
extern template class TCollection_Transactionnelle<TArticleXi_*>;
