#pragma once
// An ordered list of 32-bit values kept in blocks, whose changes can be
// rolled back level by level (TListeBlocs_Transactionnelle).
//
// The values stand in blocks of at most TailleMaxBloc() values, each block
// with the position of its first value: an insertion or a deletion moves the
// values of one block and shifts the following blocks' positions, so its
// cost grows with the block size and the number of blocks, never with the
// count. A position finds its block by a binary search over the blocks'
// positions. A full block is split in two halves; a block that falls below a
// quarter of the maximum is merged into a neighbour that has room for it; an
// empty block goes.
//
// Transactions as TListe_Transactionnelle: while a level is open
// (InitTrans) every insertion, deletion, move and replacement logs its undo
// operation; a Clear saves the whole list once and nothing more is logged in
// that level. Commit hands the level's log to the enclosing level (drops it
// at the outermost); Rollback undoes it. Outside any level nothing is logged.
// Positions are 0-based; a position out of range raises EListError.
// Main thread only.

#include <cstdint>
#include <vector>

class TListeBlocs_Transactionnelle {
 public:
  static constexpr int32_t TailleMaxBlocParDefaut = 512;
  // `tailleMaxBloc` (at least 4) bounds the values of a block.
  explicit TListeBlocs_Transactionnelle(int32_t tailleMaxBloc = TailleMaxBlocParDefaut);
  TListeBlocs_Transactionnelle(const TListeBlocs_Transactionnelle&) = delete;
  TListeBlocs_Transactionnelle& operator=(const TListeBlocs_Transactionnelle&) = delete;

  void InitTrans();
  // Raise EInvalidOperation when no level is open.
  void Commit();
  void Rollback();
  int32_t NiveauxOuverts() const { return int32_t(FNiveaux.size()); }

  int32_t Count() const { return FCount; }
  int32_t TailleMaxBloc() const { return FTailleMax; }
  uint32_t GetVal(int32_t position) const;
  std::vector<uint32_t> Items() const;
  bool IsEqual(const std::vector<uint32_t>& valeurs) const;

  void Append(uint32_t valeur) { Insert(FCount, valeur); }
  void Insert(int32_t position, uint32_t valeur);
  // The removed value.
  uint32_t Delete(int32_t position);
  // The value at `depuis` taken out and put back at `vers`.
  void MovePos(int32_t depuis, int32_t vers);
  void SetVal(int32_t position, uint32_t valeur);
  // Inserts valeurs[k] before the value at positions[k] (positions rising,
  // counted in the list before any of these insertions).
  void InsertMany(const int32_t* positions, const uint32_t* valeurs, int32_t nombre);
  void Clear();
  // Clears, then copies the values in.
  void Assign(const std::vector<uint32_t>& valeurs);

  // The position of the first value for which `avant(valeur)` is false, the
  // list being true then false along it (Count when always true). Each value
  // given to `avant` is one the search looks at, as a binary search over a
  // flat array would.
  template <class F>
  int32_t PremierNonAvant(F avant) const;

  // A walk in order from a position: for (auto p = l.Depuis(0); p; ++p) *p.
  class TParcours {
   public:
    explicit operator bool() const { return FBloc < FListe->NombreBlocs(); }
    uint32_t operator*() const { return FListe->FBlocs[std::size_t(FBloc)][std::size_t(FIndice)]; }
    TParcours& operator++();

   private:
    friend class TListeBlocs_Transactionnelle;
    const TListeBlocs_Transactionnelle* FListe;
    int32_t FBloc;
    int32_t FIndice;
  };
  TParcours Depuis(int32_t position) const;

  int32_t NombreBlocs() const { return int32_t(FBlocs.size()); }
  // The blocks' sizes in order (for the tests of the splits and merges).
  std::vector<int32_t> TaillesBlocs() const;

 private:
  // One undo operation: Insertion puts Valeur back at Position, Suppression
  // deletes at Position, Deplacement moves the value at Position back to
  // Autre, Remplacement stores Valeur at Position, Restauration puts back
  // the saved list FSauvegardes[Autre].
  struct TOperation {
    enum class TGenre : uint8_t { Insertion, Suppression, Deplacement, Remplacement, Restauration };
    TGenre Genre;
    int32_t Position;
    int32_t Autre;
    uint32_t Valeur;
  };
  struct TNiveau {
    std::size_t PremiereOperation;
    int32_t Sauvegarde;  // the index of the level's opRestore among the operations, or -1
  };
  // The block holding `position` (< Count) and the position in it.
  int32_t BlocDe(int32_t position, int32_t& indice) const;
  void DecalerDebuts(int32_t depuisBloc, int32_t delta);
  void InsererSansJournal(int32_t position, uint32_t valeur);
  uint32_t SupprimerSansJournal(int32_t position);
  void DeplacerSansJournal(int32_t depuis, int32_t vers);
  void Journaliser(const TOperation& operation);
  void Annuler(const TOperation& operation);
  void Remplir(const uint32_t* valeurs, int32_t nombre);
  [[noreturn]] void ErreurPosition(int32_t position) const;

  int32_t FTailleMax;
  int32_t FCount = 0;
  std::vector<std::vector<uint32_t>> FBlocs;
  std::vector<int32_t> FDebuts;  // the position of each block's first value
  mutable std::size_t FDernierBloc = 0;  // where BlocDe found the last position
  std::vector<TOperation> FOperations;
  std::vector<std::vector<uint32_t>> FSauvegardes;  // whole lists saved by Clear in a level
  std::vector<TNiveau> FNiveaux;
};

template <class F>
int32_t TListeBlocs_Transactionnelle::PremierNonAvant(F avant) const {
  // The first block whose last value is not before, then the first such value in it.
  std::size_t bas = 0, haut = FBlocs.size();
  while (bas < haut) {
    const std::size_t milieu = bas + (haut - bas) / 2;
    if (avant(FBlocs[milieu].back())) bas = milieu + 1;
    else haut = milieu;
  }
  if (bas == FBlocs.size()) return FCount;
  const std::vector<uint32_t>& bloc = FBlocs[bas];
  // Its last value is known not to be before.
  std::size_t b = 0, h = bloc.size() - 1;
  while (b < h) {
    const std::size_t milieu = b + (h - b) / 2;
    if (avant(bloc[milieu])) b = milieu + 1;
    else h = milieu;
  }
  return FDebuts[bas] + int32_t(b);
}
