#pragma once
// Block allocators of the Xi engine: many small items of one size carved out
// of blocks that grow by half plus one each time (first block as given),
// freed items recycled first (a freed item comes back at the same address),
// everything released at once by Clear. The pages of a large block are
// made present a little ahead of the items handed out, in one call each time.
//
// TAllocateurParBloc hands out raw items (not zeroed). TAllocateurRawObjects
// builds objects of one described type in such items and, when the type has
// something to release, marks each handed-out item with an owner cell so that
// Clear can destroy the live objects in one sweep.
// An allocator owns its blocks; items must not outlive it. Main thread only.

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

class TAllocateurParBloc {
 public:
  // Items of `tailleElement` bytes (at least a pointer), aligned on
  // `alignement` (at least a pointer's); the first block holds
  // `nbElemsPremierBloc` items (at least 1).
  TAllocateurParBloc(std::size_t tailleElement, int32_t nbElemsPremierBloc, std::size_t alignement = alignof(void*));
  virtual ~TAllocateurParBloc();
  TAllocateurParBloc(const TAllocateurParBloc&) = delete;
  TAllocateurParBloc& operator=(const TAllocateurParBloc&) = delete;

  // An item, not zeroed.
  void* Allouer();
  void Liberer(void* element);
  // Adds `octets` to every future item, at a position aligned on
  // `alignement`, and returns that position. Only before the first Allouer.
  std::size_t AgrandirElement(std::size_t octets, std::size_t alignement = 1);
  // Frees every block; handed-out items become invalid.
  virtual void Clear();

  int32_t NbElemsAlloues() const { return FNbElemsAlloues; }
  std::size_t TailleElement() const { return FTailleBloc; }
  // The items of each block, oldest first.
  std::vector<int32_t> TaillesBlocs() const;
  // Bytes taken from the heap by the blocks.
  std::size_t OctetsReserves() const;

 protected:
  // Items carry a cell holding the allocator while handed out, at this position.
  void DefinirCelluleProprietaire(std::size_t position);
  bool AUneCelluleProprietaire() const { return FAvecProprietaire; }
  bool EstDistribue(const void* element) const;
  // Calls `action(element)` for every item handed out and not freed, newest block first.
  template <class F>
  void ParcourirElementsDistribues(F action);

 private:
  struct TypeBlocMemoire {
    std::byte* Adresse;  // the first item
    int32_t NbElems;
    TypeBlocMemoire* BlocPrecedent;
  };
  std::size_t Pas() const;
  void*& CelluleProprietaire(void* element) const;

  TypeBlocMemoire* FDernierBloc = nullptr;
  int32_t FNbElemsAlloues = 0;
  std::size_t FTailleBloc;
  std::size_t FAlignement;
  std::size_t FOffsetOwner = 0;
  bool FAvecProprietaire = false;
  int32_t FNbElemsPremierBloc;
  int32_t FNbElementsProchaineAlloc;
  int32_t FNbElemsAvantNouvelleAlloc = 0;
  void* FAddrRecyclage = nullptr;
  std::byte* FAddrElementLibre = nullptr;
  // The last block's end, and the end of its pages made present so far.
  std::byte* FFinBloc = nullptr;
  std::byte* FAddrPreparee = nullptr;
};

template <class F>
void TAllocateurParBloc::ParcourirElementsDistribues(F action) {
  const std::size_t pas = Pas();
  for (TypeBlocMemoire* bloc = FDernierBloc; bloc; bloc = bloc->BlocPrecedent) {
    const int32_t n = bloc == FDernierBloc ? bloc->NbElems - FNbElemsAvantNouvelleAlloc : bloc->NbElems;
    for (int32_t i = 0; i < n; ++i) {
      void* element = bloc->Adresse + std::size_t(i) * pas;
      if (EstDistribue(element)) action(element);
    }
  }
}

// How objects of one type are made and released in raw memory.
struct TypeDescriptionObjets {
  std::size_t Taille = 0;
  std::size_t Alignement = alignof(void*);
  void (*Construire)(void* memoire) = nullptr;  // a value-initialised object
  void (*Detruire)(void* objet) = nullptr;      // runs its destructor
  bool Gere = false;                            // the destructor releases something
};

template <class T>
TypeDescriptionObjets DescriptionObjetsDe() {
  TypeDescriptionObjets d;
  d.Taille = sizeof(T);
  d.Alignement = alignof(T) > alignof(void*) ? alignof(T) : alignof(void*);
  d.Construire = [](void* m) { ::new (m) T(); };
  d.Detruire = [](void* o) { static_cast<T*>(o)->~T(); };
  d.Gere = !std::is_trivially_destructible_v<T>;
  return d;
}

class TAllocateurRawObjects : public TAllocateurParBloc {
 public:
  // `destructeurNecessaire`: objects are destroyed one by one even when their
  // type releases nothing.
  TAllocateurRawObjects(const TypeDescriptionObjets& classe, bool destructeurNecessaire, int32_t nbElemsPremierBloc);
  ~TAllocateurRawObjects() override;

  // A new object, zero-filled then value-initialised.
  void* AllouerObjet();
  void DetruireObjet(void* objet);
  // Destroys every live object; their items are freed.
  void DetruireTousLesObjets();
  void Clear() override;

  const TypeDescriptionObjets& Classe() const { return FClass; }

 private:
  bool DestructionNecessaire() const { return FDestructeurNecessaire || FCleanupNecessaire; }

  TypeDescriptionObjets FClass;
  bool FDestructeurNecessaire;
  bool FCleanupNecessaire;
};
