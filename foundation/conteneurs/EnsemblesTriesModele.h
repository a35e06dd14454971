/*
 * Implements a set held as an ascending run without duplicates in the inherited storage. Dichotomy
 * is the centre: Add uses it to find where a value goes, and Contains, Difference and
 * EstSousEnsemble use it to test membership. The bulk forms taking loose values first turn them
 * into a set through DesValeurs, then assign the result of a static merge to this set. The merges
 * and Extract write their results without searching, so they rely on their inputs already being in
 * ComparerNaturel order.
 */
#pragma once
// The member definitions of TypeEnsembleValeurs<T>, for a source that
// instantiates the set for a type of its own: the type needs a
// ComparerNaturel(const T&, const T&) found beside it, and the store's
// definitions (StockageValeursModele.h) instantiated too.

#include <algorithm>

#include "foundation/conteneurs/EnsemblesTries.h"
#include "foundation/noyau/ErreursCalcul.h"
#include "foundation/noyau/OrdreNaturel.h"

template <class T>
void TypeEnsembleValeurs<T>::Assign(std::span<const T> valeurs) {
  // The values are copied before the storage is dropped, because the span may view this very set.
  const std::vector<T> copie(valeurs.begin(), valeurs.end());
  this->FCount = 0;
  this->FItems.reset();
  this->Reallouer(int32_t(copie.size()));
  for (const T& v : copie) Add(v);
}

// Binary search from borneInf to the last item. On a miss, ouInserer receives the index of the
// first greater item, or FCount when there is none. In {10, 20, 30}, 25 is compared with 20, then
// with 30, and gives false with 2. A borneInf equal to FCount is legal and finds nothing. The
// items before borneInf are not looked at, so the caller must know that they are smaller than x.
template <class T>
bool TypeEnsembleValeurs<T>::Dichotomy(const T& x, int32_t& ouInserer, int32_t borneInf) const {
  if (borneInf < 0 || borneInf > this->FCount) LeverErreurEtendue();
  int32_t bas = borneInf;
  int32_t haut = this->FCount - 1;
  while (bas <= haut) {
    // Added as unsigned, two large indexes cannot overflow the sum.
    const int32_t milieu = int32_t((uint32_t(bas) + uint32_t(haut)) >> 1);
    const int32_t c = ComparerNaturel(this->Lire(milieu), x);
    if (c < 0) {
      bas = milieu + 1;
    } else if (c == 0) {
      ouInserer = milieu;
      return true;
    } else {
      haut = milieu - 1;
    }
  }
  ouInserer = bas;
  return false;
}

template <class T>
bool TypeEnsembleValeurs<T>::Contains(const T& x) const {
  int32_t pos = 0;
  return this->FCount > 0 && Dichotomy(x, pos, 0);
}

template <class T>
bool TypeEnsembleValeurs<T>::Add(const T& x) {
  // A value above the last item keeps this position and skips the search, so filling from
  // ascending input costs one comparison per value. Otherwise Dichotomy either finds a duplicate,
  // and the set stays as it was, or replaces pos with the insertion point.
  int32_t pos = this->FCount;
  if (this->FCount > 0 && ComparerNaturel(this->Lire(this->FCount - 1), x) >= 0 && Dichotomy(x, pos, 0)) return false;
  const T copie = x;
  this->PreparerAjoutUnique();
  this->OuvrirTrou(pos, 1);
  this->Ecrire(pos) = copie;
  return true;
}

template <class T>
void TypeEnsembleValeurs<T>::AddNotSorted(std::span<const T> valeurs) {
  const std::vector<T> copie(valeurs.begin(), valeurs.end());
  for (const T& v : copie) Add(v);
}

template <class T>
TypeEnsembleValeurs<T> TypeEnsembleValeurs<T>::DesValeurs(std::span<const T> valeurs) {
  TypeEnsembleValeurs ensemble;
  ensemble.AddNotSorted(valeurs);
  return ensemble;
}

template <class T>
int32_t TypeEnsembleValeurs<T>::Add(std::span<const T> valeurs) {
  return Add(DesValeurs(valeurs));
}

// Answers how many values were new. Union builds a separate result before the assignment, so
// passing the set itself works and gives 0.
template <class T>
int32_t TypeEnsembleValeurs<T>::Add(const TypeEnsembleValeurs& ensemble) {
  const int32_t avant = this->FCount;
  *this = Union(*this, ensemble);
  return this->FCount - avant;
}

template <class T>
bool TypeEnsembleValeurs<T>::Remove(const T& x) {
  int32_t pos = 0;
  if (this->FCount == 0 || !FindPos(x, pos)) return false;
  this->Delete(pos);
  return true;
}

template <class T>
int32_t TypeEnsembleValeurs<T>::Remove(std::span<const T> valeurs) {
  return Remove(DesValeurs(valeurs));
}

template <class T>
int32_t TypeEnsembleValeurs<T>::Remove(const TypeEnsembleValeurs& ensemble) {
  const int32_t avant = this->FCount;
  *this = Difference(*this, ensemble);
  return avant - this->FCount;
}

template <class T>
void TypeEnsembleValeurs<T>::Intersect(const TypeEnsembleValeurs& ensemble) {
  *this = Intersection(*this, ensemble);
}

template <class T>
void TypeEnsembleValeurs<T>::Intersect(std::span<const T> valeurs) {
  Intersect(DesValeurs(valeurs));
}

template <class T>
std::vector<T> TypeEnsembleValeurs<T>::GetItems(int32_t debut, int32_t apresFin,
                                                const TypeMethodeFiltre& filtre) const {
  debut = this->Normaliser(debut);
  apresFin = this->NormaliserFin(apresFin);
  std::vector<T> choisis;
  // An empty or reversed range answers an empty vector before the bounds are checked, so it does
  // not raise.
  if (debut >= apresFin) return choisis;
  if (debut < 0 || apresFin > this->FCount) LeverErreurEtendue();
  for (int32_t i = debut; i < apresFin; ++i)
    if (!filtre || filtre(this->Lire(i))) choisis.push_back(this->Lire(i));
  return choisis;
}

template <class T>
TypeEnsembleValeurs<T> TypeEnsembleValeurs<T>::Extract(int32_t debut, int32_t apresFin,
                                                       const TypeMethodeFiltre& filtre) const {
  // The chosen items come out in ascending order and without duplicates, so they can be adopted as
  // they are, with no sort.
  std::vector<T> choisis = GetItems(debut, apresFin, filtre);
  TypeEnsembleValeurs resultat;
  // Read before the move, after which the vector's size can no longer be relied on.
  const int32_t nombre = int32_t(choisis.size());
  resultat.Adopter(std::move(choisis), nombre);
  return resultat;
}

// Compares position by position, so the values must come in the set's own order: {1, 2} is not
// equal to the sequence 2, 1.
template <class T>
bool TypeEnsembleValeurs<T>::IsEqual(std::span<const T> valeurs) const {
  if (std::size_t(this->FCount) != valeurs.size()) return false;
  for (int32_t i = 0; i < this->FCount; ++i)
    if (ComparerNaturel(this->Lire(i), valeurs[std::size_t(i)]) != 0) return false;
  return true;
}

template <class T>
bool TypeEnsembleValeurs<T>::Intersects(const TypeEnsembleValeurs& ensemble) const {
  for (int32_t i = 0; i < ensemble.FCount; ++i)
    if (Contains(ensemble.Lire(i))) return true;
  return false;
}

template <class T>
bool TypeEnsembleValeurs<T>::Intersects(std::span<const T> valeurs) const {
  return std::any_of(valeurs.begin(), valeurs.end(), [this](const T& v) { return Contains(v); });
}

// Orders by count first and by content only when the counts match: {9} comes before {1, 2}. The
// items then decide at the first difference.
template <class T>
int32_t TypeEnsembleValeurs<T>::CompareTotal(const TypeEnsembleValeurs& a, const TypeEnsembleValeurs& b) {
  if (a.FCount != b.FCount) return a.FCount - b.FCount;
  for (int32_t i = 0; i < a.FCount; ++i)
    if (const int32_t c = ComparerNaturel(a.Lire(i), b.Lire(i)); c != 0) return c;
  return 0;
}

// The merges below give their result the storage length of the worst case.

template <class T>
TypeEnsembleValeurs<T> TypeEnsembleValeurs<T>::Union(const TypeEnsembleValeurs& a, const TypeEnsembleValeurs& b) {
  // Both inputs are walked in step and the smaller head is taken. On a tie a's item is kept and
  // b's is skipped, so {1, 3} and {3, 4} give {1, 3, 4}.
  TypeEnsembleValeurs r;
  r.Reallouer(a.FCount + b.FCount);
  int32_t i = 0;
  int32_t j = 0;
  while (i < a.FCount && j < b.FCount) {
    const int32_t c = ComparerNaturel(a.Lire(i), b.Lire(j));
    if (c <= 0) {
      r.AjouterSansRegle(a.Lire(i++));
      if (c == 0) ++j;
    } else {
      r.AjouterSansRegle(b.Lire(j++));
    }
  }
  while (i < a.FCount) r.AjouterSansRegle(a.Lire(i++));
  while (j < b.FCount) r.AjouterSansRegle(b.Lire(j++));
  return r;
}

template <class T>
TypeEnsembleValeurs<T> TypeEnsembleValeurs<T>::Intersection(const TypeEnsembleValeurs& a,
                                                            const TypeEnsembleValeurs& b) {
  TypeEnsembleValeurs r;
  r.Reallouer(std::max(a.FCount, b.FCount));
  int32_t i = 0;
  int32_t j = 0;
  // The smaller head cannot occur in the other set, so it is passed over. The walk stops as soon
  // as one set runs out, since nothing further can match.
  while (i < a.FCount && j < b.FCount) {
    const int32_t c = ComparerNaturel(a.Lire(i), b.Lire(j));
    if (c == 0) {
      r.AjouterSansRegle(a.Lire(i++));
      ++j;
    } else if (c < 0) {
      ++i;
    } else {
      ++j;
    }
  }
  return r;
}

template <class T>
TypeEnsembleValeurs<T> TypeEnsembleValeurs<T>::Difference(const TypeEnsembleValeurs& a, const TypeEnsembleValeurs& b) {
  TypeEnsembleValeurs r;
  r.Reallouer(a.FCount);
  // As a ascends, each search in b can start where the last one ended. With a = {1, 5, 9} and b =
  // {5}, borne goes 0, 0, 1 and the result is {1, 9}. Dichotomy takes borneInf by value, so
  // passing borne for both arguments is harmless.
  int32_t borne = 0;
  for (int32_t i = 0; i < a.FCount; ++i)
    if (!b.Dichotomy(a.Lire(i), borne, borne)) r.AjouterSansRegle(a.Lire(i));
  return r;
}

template <class T>
bool TypeEnsembleValeurs<T>::EstSousEnsemble(const TypeEnsembleValeurs& a, const TypeEnsembleValeurs& b) {
  // A set with more items cannot fit in a smaller one. An empty a passes both this test and the
  // loop, and gives true.
  if (b.FCount < a.FCount) return false;
  int32_t borne = 0;
  for (int32_t i = 0; i < a.FCount; ++i)
    if (!b.Dichotomy(a.Lire(i), borne, borne)) return false;
  return true;
}

template <class T>
TypeEnsembleValeurs<T> TypeEnsembleValeurs<T>::DifferenceSymetrique(const TypeEnsembleValeurs& a,
                                                                    const TypeEnsembleValeurs& b) {
  TypeEnsembleValeurs r;
  r.Reallouer(a.FCount + b.FCount);
  int32_t i = 0;
  int32_t j = 0;
  while (i < a.FCount && j < b.FCount) {
    const int32_t c = ComparerNaturel(a.Lire(i), b.Lire(j));
    if (c < 0) {
      r.AjouterSansRegle(a.Lire(i++));
    } else if (c > 0) {
      r.AjouterSansRegle(b.Lire(j++));
    } else {
      // A value present in both sets is dropped from both sides: {1, 3} and {3, 4} give {1, 4}.
      ++i;
      ++j;
    }
  }
  while (i < a.FCount) r.AjouterSansRegle(a.Lire(i++));
  while (j < b.FCount) r.AjouterSansRegle(b.Lire(j++));
  return r;
}
