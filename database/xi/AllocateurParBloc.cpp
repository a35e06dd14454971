/*
 * Carves items of one size out of heap blocks and, for described types, builds and destroys
 * objects in them. Allouer takes a recycled item first, then the next unused item of the last
 * block, and creates a larger block only when that one is used up. Freed items form a chain
 * threaded through their own first bytes, so freeing needs no extra memory. The object allocator
 * adds an owner cell behind each object when destruction is needed; Clear reads those cells to
 * find the live objects before the blocks go.
 */
#include "database/xi/AllocateurParBloc.h"

#include <algorithm>
#include <cstring>

#include "foundation/noyau/Exceptions.h"
#include "platform/systeme/MemoireVive.h"

namespace {

// Rounds up by division, so the alignment need not be a power of two here: 13 on 8 gives (13 + 7)
// / 8 * 8 = 16. The test on 0 and 1 also avoids dividing by zero.
std::size_t Aligner(std::size_t valeur, std::size_t alignement) {
  return alignement <= 1 ? valeur : (valeur + alignement - 1) / alignement * alignement;
}

// The pages of a large block are made present this many bytes ahead of the items handed out.
constexpr std::size_t AvanceMemoireBloc = 256 * 1024;

}  // namespace

TAllocateurParBloc::TAllocateurParBloc(std::size_t tailleElement, int32_t nbElemsPremierBloc, std::size_t alignement)
    : FTailleBloc(std::max(tailleElement, sizeof(void*))),
      FAlignement(std::max(alignement, alignof(void*))),
      FNbElemsPremierBloc(std::max(nbElemsPremierBloc, int32_t(1))),
      FNbElementsProchaineAlloc(FNbElemsPremierBloc) {
  // The aligned operator new requires a power of two. The test sees the value already raised to a
  // pointer's alignment: 3 becomes 8 and passes, while 24 is refused (24 & 23 = 16).
  if ((FAlignement & (FAlignement - 1)) != 0) throw EArgumentException(QStringLiteral("Alignement invalide"));
}

TAllocateurParBloc::~TAllocateurParBloc() { TAllocateurParBloc::Clear(); }

std::size_t TAllocateurParBloc::Pas() const { return Aligner(FTailleBloc, FAlignement); }

void*& TAllocateurParBloc::CelluleProprietaire(void* element) const {
  return *reinterpret_cast<void**>(static_cast<std::byte*>(element) + FOffsetOwner);
}

void* TAllocateurParBloc::Allouer() {
  void* element;
  if (FAddrRecyclage) {
    element = FAddrRecyclage;
    // The first bytes of a freed item hold the address of the item freed before it.
    FAddrRecyclage = *static_cast<void**>(element);
  } else {
    if (FNbElemsAvantNouvelleAlloc == 0) {
      const int32_t n = FNbElementsProchaineAlloc;
      const std::size_t entete = Aligner(sizeof(TypeBlocMemoire), FAlignement);
      std::byte* memoire =
          static_cast<std::byte*>(::operator new(entete + std::size_t(n) * Pas(), std::align_val_t(FAlignement)));
      // The header sits at the start of the allocation, so deleting the header's address later
      // frees the items with it.
      auto* bloc = ::new (memoire) TypeBlocMemoire{memoire + entete, n, FDernierBloc};
      FDernierBloc = bloc;
      FAddrElementLibre = bloc->Adresse;
      FFinBloc = bloc->Adresse + std::size_t(n) * Pas();
      // Blocks under 1 MiB count as fully prepared at once, which keeps the test below false for
      // them. Larger ones start with nothing prepared.
      FAddrPreparee = FFinBloc - bloc->Adresse >= std::ptrdiff_t(4 * AvanceMemoireBloc) ? bloc->Adresse : FFinBloc;
      FNbElemsAvantNouvelleAlloc = n;
      // Half plus one more each time, short of overflow.
      FNbElementsProchaineAlloc = n > (INT32_MAX - 1) / 3 * 2 ? n : n + n / 2 + 1;
    }
    element = FAddrElementLibre;
    FAddrElementLibre += Pas();
    if (FAddrElementLibre > FAddrPreparee) {
      // The last step is cut to what remains, so the preparation never runs past the block's end.
      const std::size_t avance = std::min(AvanceMemoireBloc, std::size_t(FFinBloc - FAddrPreparee));
      PreparerPagesMemoire(FAddrPreparee, avance);
      FAddrPreparee += avance;
    }
    --FNbElemsAvantNouvelleAlloc;
  }
  ++FNbElemsAlloues;
  if (FAvecProprietaire) CelluleProprietaire(element) = this;
  return element;
}

void TAllocateurParBloc::Liberer(void* element) {
  if (!element) return;
  // The cell must stop naming this allocator, or a sweep would take the freed item for a live one.
  if (FAvecProprietaire) CelluleProprietaire(element) = nullptr;
  *static_cast<void**>(element) = FAddrRecyclage;
  FAddrRecyclage = element;
  --FNbElemsAlloues;
}

// The new bytes go behind the current ones: 12 bytes enlarged by 8 aligned on 8 give position 16
// and a size of 24. Existing blocks were cut with the old step, hence the refusal once one exists.
std::size_t TAllocateurParBloc::AgrandirElement(std::size_t octets, std::size_t alignement) {
  if (FDernierBloc) throw EInvalidOperation(QStringLiteral("AgrandirElement après une allocation"));
  const std::size_t position = Aligner(FTailleBloc, alignement);
  FTailleBloc = position + octets;
  return position;
}

void TAllocateurParBloc::DefinirCelluleProprietaire(std::size_t position) {
  FOffsetOwner = position;
  FAvecProprietaire = true;
}

bool TAllocateurParBloc::EstDistribue(const void* element) const {
  return FAvecProprietaire && CelluleProprietaire(const_cast<void*>(element)) == this;
}

// Item size and owner cell position survive; growth starts again from the first block's size.
void TAllocateurParBloc::Clear() {
  while (FDernierBloc) {
    TypeBlocMemoire* precedent = FDernierBloc->BlocPrecedent;
    ::operator delete(static_cast<void*>(FDernierBloc), std::align_val_t(FAlignement));
    FDernierBloc = precedent;
  }
  FNbElementsProchaineAlloc = FNbElemsPremierBloc;
  FNbElemsAvantNouvelleAlloc = 0;
  FAddrRecyclage = nullptr;
  FAddrElementLibre = nullptr;
  FAddrPreparee = nullptr;
  FFinBloc = nullptr;
  FNbElemsAlloues = 0;
}

// The chain runs from newest to oldest, hence the final reversal.
std::vector<int32_t> TAllocateurParBloc::TaillesBlocs() const {
  std::vector<int32_t> tailles;
  for (TypeBlocMemoire* bloc = FDernierBloc; bloc; bloc = bloc->BlocPrecedent) tailles.push_back(bloc->NbElems);
  std::reverse(tailles.begin(), tailles.end());
  return tailles;
}

std::size_t TAllocateurParBloc::OctetsReserves() const {
  std::size_t total = 0;
  const std::size_t entete = Aligner(sizeof(TypeBlocMemoire), FAlignement);
  for (TypeBlocMemoire* bloc = FDernierBloc; bloc; bloc = bloc->BlocPrecedent)
    total += entete + std::size_t(bloc->NbElems) * Pas();
  return total;
}

// --- Objects ---------------------------------------------------------------------------

TAllocateurRawObjects::TAllocateurRawObjects(const TypeDescriptionObjets& classe, bool destructeurNecessaire,
                                             int32_t nbElemsPremierBloc)
    : TAllocateurParBloc(classe.Taille, nbElemsPremierBloc, classe.Alignement),
      FClass(classe),
      FDestructeurNecessaire(destructeurNecessaire),
      FCleanupNecessaire(classe.Gere) {
  // The cell lies past the object's own bytes, so neither the object nor the recycling link
  // overwrites it.
  if (DestructionNecessaire()) DefinirCelluleProprietaire(AgrandirElement(sizeof(void*), alignof(void*)));
}

// Objects must be destroyed here, while FClass still exists; the base destructor only frees
// blocks.
TAllocateurRawObjects::~TAllocateurRawObjects() { TAllocateurRawObjects::Clear(); }

void* TAllocateurRawObjects::AllouerObjet() {
  void* memoire = Allouer();
  std::memset(memoire, 0, FClass.Taille);
  try {
    FClass.Construire(memoire);
  } catch (...) {
    // The constructor failed, so there is no object to destroy: only the item goes back.
    TAllocateurParBloc::Liberer(memoire);
    throw;
  }
  return memoire;
}

void TAllocateurRawObjects::DetruireObjet(void* objet) {
  if (!objet) return;
  // The destructor must run before Liberer, which overwrites the object's first bytes with the
  // link.
  if (DestructionNecessaire()) FClass.Detruire(objet);
  Liberer(objet);
}

void TAllocateurRawObjects::DetruireTousLesObjets() {
  // Freeing an item writes only its link word and clears its owner cell: the walk goes on safely.
  ParcourirElementsDistribues([this](void* objet) { DetruireObjet(objet); });
}

void TAllocateurRawObjects::Clear() {
  if (NbElemsAlloues() > 0 && DestructionNecessaire()) DetruireTousLesObjets();
  TAllocateurParBloc::Clear();
}
