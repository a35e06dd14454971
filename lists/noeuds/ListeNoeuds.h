#pragma once
// A doubly linked list of nodes with 1-based positions.
//
// The list owns its nodes: a node is created unlinked (CreerNoeud), handed
// over by Inserer, and given back by Detacher or Extraire. The payload of a
// node (Donnee) belongs to the caller: freeing a node never touches it.
// Nodes of another list are foreign: every operation answers as if absent.
// Not thread-safe; a list is used by one thread at a time.

#include <memory>

template <class T>
class TListeNoeuds {
 public:
  struct TNoeud {
    T* Donnee = nullptr;
    TNoeud* Suivant = nullptr;
    TNoeud* Precedent = nullptr;
  };
  using TNoeudPtr = std::unique_ptr<TNoeud>;

  TListeNoeuds() = default;
  TListeNoeuds(const TListeNoeuds&) = delete;
  TListeNoeuds& operator=(const TListeNoeuds&) = delete;
  ~TListeNoeuds() { Vider(); }

  static TNoeudPtr CreerNoeud(T* donnee = nullptr) {
    auto noeud = std::make_unique<TNoeud>();
    noeud->Donnee = donnee;
    return noeud;
  }

  TNoeud* Tete() const { return FTete; }
  TNoeud* Queue() const { return FQueue; }

  // Removes and frees every node.
  void Vider() {
    while (FTete) Liberer(FTete);
  }

  // Unlinks the node when it belongs to the list, then frees it (nothing for null).
  void Liberer(TNoeud* noeud) {
    if (!noeud) return;
    if (Contient(noeud)) Detacher(noeud).reset();
  }

  bool Contient(const TNoeud* noeud) const { return noeud && Position(noeud) > 0; }

  // Links the node's neighbours together and gives the node back, unlinked;
  // null when it does not belong to the list.
  TNoeudPtr Detacher(TNoeud* noeud) {
    if (!Contient(noeud)) return nullptr;
    if (noeud->Precedent) noeud->Precedent->Suivant = noeud->Suivant;
    else FTete = noeud->Suivant;
    if (noeud->Suivant) noeud->Suivant->Precedent = noeud->Precedent;
    else FQueue = noeud->Precedent;
    noeud->Suivant = nullptr;
    noeud->Precedent = nullptr;
    --FNombre;
    return TNoeudPtr(noeud);
  }

  // At position 1 or below, or into an empty list, the node becomes the head;
  // before the node at `position` when there is one; else after the tail.
  // Answers the node, now owned by the list.
  TNoeud* Inserer(TNoeudPtr noeudPris, int position) {
    TNoeud* noeud = noeudPris.release();
    if (!noeud) return nullptr;
    noeud->Suivant = nullptr;
    noeud->Precedent = nullptr;
    ++FNombre;
    if (!FTete) {
      FTete = FQueue = noeud;
      return noeud;
    }
    TNoeud* avant = position <= 1 ? FTete : NoeudALaPosition(position);
    if (!avant) {
      noeud->Precedent = FQueue;
      FQueue->Suivant = noeud;
      FQueue = noeud;
      return noeud;
    }
    noeud->Suivant = avant;
    noeud->Precedent = avant->Precedent;
    if (avant->Precedent) avant->Precedent->Suivant = noeud;
    else FTete = noeud;
    avant->Precedent = noeud;
    return noeud;
  }

  // Detaches and gives back the node at that position; null when there is none.
  TNoeudPtr Extraire(int position) { return Detacher(NoeudALaPosition(position)); }

  // 1-based position; 0 when the node is not in the list.
  int Position(const TNoeud* noeud) const {
    int position = 1;
    for (const TNoeud* n = FTete; n; n = n->Suivant, ++position)
      if (n == noeud) return position;
    return 0;
  }

  TNoeud* NoeudALaPosition(int position) const {
    if (position < 1) return nullptr;
    TNoeud* n = FTete;
    for (int i = 1; n && i < position; ++i) n = n->Suivant;
    return n;
  }

  int Nombre() const { return FNombre; }

 private:
  TNoeud* FTete = nullptr;
  TNoeud* FQueue = nullptr;
  int FNombre = 0;
};
