/*
 * Implements a counted array with copy on write. Changes go through RendrePrive or Reallouer
 * first, which leave this store as the array's sole owner; only then do OuvrirTrou and FermerTrou
 * shift items in place. The use count of the shared pointer decides whether a copy is needed, and
 * since iterators hold that pointer too, a running iteration also forces one.
 */
#pragma once
// The member definitions of TStockageValeurs<T>, for a source that
// instantiates the store for a type of its own (the common types are
// instantiated in StockageValeurs.cpp).

#include <algorithm>
#include <limits>

#include "foundation/conteneurs/StockageValeurs.h"
#include "foundation/noyau/ErreursCalcul.h"

template <class T>
void TStockageValeurs<T>::Init() {
  FCount = 0;
  FItems.reset();
}

template <class T>
void TStockageValeurs<T>::Clear() {
  FCount = 0;
  if (!FItems) return;
  // Another owner still reads the old array, so it is left untouched and replaced by an empty one
  // of equal length.
  if (FItems.use_count() > 1) FItems = std::make_shared<TTableau>(FItems->size());
  else std::fill(FItems->begin(), FItems->end(), T{});
}

template <class T>
void TStockageValeurs<T>::Grow(int32_t longueur) {
  if (longueur < 0) LeverErreurEtendue();
  if (longueur < FCount) FCount = longueur;
  Reallouer(longueur);
}

template <class T>
std::vector<T> TStockageValeurs<T>::Items() const {
  if (!FItems) return {};
  return std::vector<T>(FItems->begin(), FItems->begin() + FCount);
}

template <class T>
std::vector<T>& TStockageValeurs<T>::_ItemsByRef() {
  if (!FItems) FItems = std::make_shared<TTableau>();
  if (Capacite() != FCount) Reallouer(FCount);
  // Still needed after the resize test: an array already of length Count may be shared, and the
  // caller gets a writable reference.
  RendrePrive();
  return *FItems;
}

template <class T>
T TStockageValeurs<T>::GetVal(int32_t n) const {
  VerifierPosition(n);
  return Lire(n);
}

template <class T>
T TStockageValeurs<T>::GetElement(int32_t n) const {
  n = Normaliser(n);
  VerifierPosition(n);
  return Lire(n);
}

template <class T>
T TStockageValeurs<T>::Delete(int32_t pos) {
  pos = Normaliser(pos);
  VerifierPosition(pos);
  // Copied out first, because closing the gap overwrites this slot.
  T resultat = Lire(pos);
  RendrePrive();
  FermerTrou(pos, 1);
  return resultat;
}

template <class T>
void TStockageValeurs<T>::Delete(int32_t debut, int32_t apresFin) {
  debut = Normaliser(debut);
  apresFin = NormaliserFin(apresFin);
  // Tested before the bounds, so an empty or reversed range returns quietly even when it lies
  // outside the store.
  if (debut >= apresFin) return;
  if (debut < 0 || apresFin > FCount) LeverErreurEtendue();
  RendrePrive();
  FermerTrou(debut, apresFin - debut);
}

template <class T>
void TStockageValeurs<T>::VerifierPosition(int32_t pos) const {
  if (pos < 0 || pos >= FCount) LeverErreurEtendue();
}

template <class T>
void TStockageValeurs<T>::RendrePrive() {
  if (FItems && FItems.use_count() > 1) FItems = std::make_shared<TTableau>(*FItems);
}

template <class T>
void TStockageValeurs<T>::Reallouer(int32_t longueur) {
  if (FItems && FItems.use_count() == 1) {
    FItems->resize(std::size_t(longueur));
    return;
  }
  auto neuf = std::make_shared<TTableau>(std::size_t(longueur));
  if (FItems) std::copy_n(FItems->begin(), std::min<std::size_t>(FItems->size(), std::size_t(longueur)), neuf->begin());
  FItems = std::move(neuf);
}

template <class T>
void TStockageValeurs<T>::PreparerAjoutUnique() {
  if (!FItems || Capacite() == FCount) {
    if (FCount == std::numeric_limits<int32_t>::max()) LeverErreurEtendue();
    // Successive full lengths are 8, 12, 18, 27; the 64-bit sum cannot overflow before it is
    // capped.
    const int64_t longueur = FCount < 8 ? 8 : int64_t(FCount) + FCount / 2;
    Reallouer(int32_t(std::min<int64_t>(longueur, std::numeric_limits<int32_t>::max())));
  } else {
    RendrePrive();
  }
}

template <class T>
void TStockageValeurs<T>::OuvrirTrou(int32_t pos, int32_t n) {
  auto debut = FItems->begin();
  // Moves from the last item down, since source and destination overlap when the gap is shorter
  // than the tail.
  std::move_backward(debut + pos, debut + FCount, debut + FCount + n);
  std::fill(debut + pos, debut + pos + n, T{});
  FCount += n;
}

template <class T>
void TStockageValeurs<T>::FermerTrou(int32_t pos, int32_t n) {
  auto debut = FItems->begin();
  std::move(debut + pos + n, debut + FCount, debut + pos);
  // Resetting the freed slots keeps the rule that slots past the count are empty, and drops what a
  // QString there still held.
  std::fill(debut + FCount - n, debut + FCount, T{});
  FCount -= n;
}

template <class T>
void TStockageValeurs<T>::Adopter(TTableau tableau, int32_t count) {
  FItems = std::make_shared<TTableau>(std::move(tableau));
  FCount = count;
}
