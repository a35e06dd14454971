/*
 * Implements the unsorted value lists, whose storage may be shared between copies until one of
 * them is changed. Operations that write in place first make the storage private; others build a
 * new list or vector and install it at the end. Arguments that could refer to the list's own items
 * are copied before the storage moves. Searches are linear and use ==, while sorting and AddNoDup
 * use an order, the natural one unless the caller gives a comparison.
 */
#include "foundation/conteneurs/ListesValeurs.h"

#include <algorithm>

#include "foundation/conteneurs/TriRapide.h"
#include "foundation/noyau/ErreursCalcul.h"
#include "foundation/noyau/OrdreNaturel.h"

namespace {
// An empty function selects the natural order. The lambda holds comparer by reference, so it must
// not outlive the function object passed in.
template <class T>
auto ComparateurOuNaturel(const std::function<int32_t(const T&, const T&)>& comparer) {
  return [&comparer](const T& x, const T& y) { return comparer ? comparer(x, y) : ComparerNaturel(x, y); };
}
}  // namespace

template <class T>
void TypeListeValeurs<T>::Assign(std::span<const T> valeurs) {
  const std::vector<T> copie(valeurs.begin(), valeurs.end());
  this->Init();
  for (const T& v : copie) Append(v);
}

template <class T>
void TypeListeValeurs<T>::Assign(const TypeListeValeurs& liste) {
  // The copy is complete before any member changes, so assigning a list to itself keeps its items.
  // A list without storage gives null.
  auto copie = liste.FItems ? std::make_shared<std::vector<T>>(*liste.FItems) : nullptr;
  this->FCount = liste.FCount;
  this->FItems = std::move(copie);
}

template <class T>
void TypeListeValeurs<T>::SetItems(const std::vector<T>& source) {
  this->Adopter(source, int32_t(source.size()));
}

template <class T>
void TypeListeValeurs<T>::SetElement(int32_t n, const T& valeur) requires std::same_as<T, QString> {
  n = this->Normaliser(n);
  this->VerifierPosition(n);
  // The value may be a reference to an item of this list, so it is copied before the storage is
  // replaced or written.
  const T copie = valeur;
  this->RendrePrive();
  this->Ecrire(n) = copie;
}

template <class T>
void TypeListeValeurs<T>::Append(const T& x) {
  const T copie = x;
  this->PreparerAjoutUnique();
  this->AjouterSansRegle(copie);
}

template <class T>
void TypeListeValeurs<T>::Append(std::span<const T> valeurs) {
  const std::vector<T> copie(valeurs.begin(), valeurs.end());
  for (const T& v : copie) Append(v);
}

template <class T>
void TypeListeValeurs<T>::Append(const TypeListeValeurs& liste) {
  const auto source = liste.FItems;  // holds the items should `liste` be this list
  // Read once, because Append raises the count when `liste` is this list and a loop on the live
  // count would not end. [1, 2] appended to itself gives [1, 2, 1, 2].
  const int32_t nombre = liste.FCount;
  this->RendrePrive();
  for (int32_t i = 0; i < nombre; ++i) Append((*source)[std::size_t(i)]);
}

template <class T>
void TypeListeValeurs<T>::Insert(int32_t pos, const T& x) {
  pos = this->Normaliser(pos);
  // A position equal to FCount is allowed and appends.
  if (pos < 0 || pos > this->FCount) LeverErreurEtendue();
  const T copie = x;
  this->PreparerAjoutUnique();
  this->OuvrirTrou(pos, 1);
  this->Ecrire(pos) = copie;
}

template <class T>
void TypeListeValeurs<T>::Insert(int32_t pos, std::span<const T> valeurs) {
  pos = this->Normaliser(pos);
  if (pos < 0 || pos > this->FCount) LeverErreurEtendue();
  const std::vector<T> copie(valeurs.begin(), valeurs.end());
  const int32_t n = int32_t(copie.size());
  // The position has already been checked, so a bad one raises even when there is nothing to
  // insert.
  if (n == 0) return;
  if (int64_t(this->FCount) + n >= this->Capacite()) this->Reallouer(this->FCount + n);
  else this->RendrePrive();
  this->OuvrirTrou(pos, n);
  std::copy(copie.begin(), copie.end(), this->FItems->begin() + pos);
}

template <class T>
void TypeListeValeurs<T>::Insert(int32_t pos, const TypeListeValeurs& liste) {
  const std::vector<T> items = liste.Items();
  Insert(pos, std::span<const T>(items));
}

// Sorts copies of both sides and walks them with one cursor, leaving the existing items in their
// order. For [4, 1] and {3, 1}, the 1 is found, then the cursor stops at 4, so 3 is appended: [4,
// 1, 3]. The comparison is with the list as it was, so a new value given twice is appended twice.
template <class T>
void TypeListeValeurs<T>::AddNoDup(std::span<const T> valeurs) {
  TypeListeValeurs existants = *this;
  existants.SortInPlace();
  TypeListeValeurs nouvelles;
  nouvelles.SetItems(std::vector<T>(valeurs.begin(), valeurs.end()));
  nouvelles.SortInPlace();
  int32_t curseur = 0;
  for (int32_t k = 0; k < nouvelles.FCount; ++k) {
    const T& v = nouvelles.Lire(k);
    while (curseur < existants.FCount && ComparerNaturel(existants.Lire(curseur), v) < 0) ++curseur;
    if (curseur == existants.FCount || !(existants.Lire(curseur) == v)) Append(v);
  }
}

// One pass rebuilds the list, and the cursor advances only when its position is met. Of four
// items, {1, 3} leaves those at 0 and 2, whereas {2, 1} removes only the one at 2, since 1 has
// already gone by.
template <class T>
void TypeListeValeurs<T>::Delete(std::span<const int32_t> positions) {
  if (positions.empty()) return;
  TypeListeValeurs reste;
  std::size_t curseur = 0;
  for (int32_t i = 0; i < this->FCount; ++i) {
    if (curseur < positions.size() && positions[curseur] == i) ++curseur;
    else reste.Append(this->Lire(i));
  }
  *this = std::move(reste);
}

// Answers the position the item had, or the negative result of the failed search, in which case
// the list is unchanged.
template <class T>
int32_t TypeListeValeurs<T>::RemoveOnce(const T& x, bool depuisFin) {
  const int32_t pos = depuisFin ? LastIndexOf(x, 0) : IndexOf(x, 0);
  if (pos >= 0) Delete(pos);
  return pos;
}

// Removes one occurrence for each value given, unlike RemoveAll: [1, 1, 2] with {1} becomes [1,
// 2]. The values are copied first because the span may view this list as it shrinks.
template <class T>
void TypeListeValeurs<T>::RemoveEvery(std::span<const T> valeurs, bool depuisFin) {
  const std::vector<T> copie(valeurs.begin(), valeurs.end());
  for (const T& v : copie) RemoveOnce(v, depuisFin);
}

template <class T>
int32_t TypeListeValeurs<T>::RemoveAll(const T& x) {
  const T cherche = x;
  TypeListeValeurs reste;
  for (int32_t i = 0; i < this->FCount; ++i)
    if (!(this->Lire(i) == cherche)) reste.Append(this->Lire(i));
  // Computed before the move, which replaces FCount.
  const int32_t retires = this->FCount - reste.FCount;
  *this = std::move(reste);
  return retires;
}

template <class T>
int32_t TypeListeValeurs<T>::IndexOf(const T& x, int32_t debut) const {
  debut = this->Normaliser(debut);
  if (debut < 0) LeverErreurEtendue();
  for (int32_t i = debut; i < this->FCount; ++i)
    if (this->Lire(i) == x) return i;
  // Negative even for an empty list, where it is -1; with three items it is -4. A start beyond the
  // end is no error and lands here too.
  return -(this->FCount + 1);
}

template <class T>
int32_t TypeListeValeurs<T>::LastIndexOf(const T& x, int32_t apresFin) const {
  apresFin = this->NormaliserFin(apresFin);
  if (apresFin < 0 || apresFin > this->FCount) LeverErreurEtendue();
  // apresFin is exclusive, so the search begins one position below it.
  for (int32_t i = apresFin - 1; i >= 0; --i)
    if (this->Lire(i) == x) return i;
  return -(this->FCount + 1);
}

template <class T>
bool TypeListeValeurs<T>::IsEqual(std::span<const T> valeurs) const {
  if (std::size_t(this->FCount) != valeurs.size()) return false;
  for (int32_t i = 0; i < this->FCount; ++i)
    if (!(this->Lire(i) == valeurs[std::size_t(i)])) return false;
  return true;
}

template <class T>
bool TypeListeValeurs<T>::EgaleA(const TypeListeValeurs& b) const {
  if (this->FCount != b.FCount) return false;
  for (int32_t i = 0; i < this->FCount; ++i)
    if (!(this->Lire(i) == b.Lire(i))) return false;
  return true;
}

template <class T>
TypeListeValeurs<T> TypeListeValeurs<T>::Concatener(const TypeListeValeurs& b) const {
  std::vector<T> tout;
  tout.reserve(std::size_t(this->FCount) + std::size_t(b.FCount));
  for (int32_t i = 0; i < this->FCount; ++i) tout.push_back(this->Lire(i));
  for (int32_t i = 0; i < b.FCount; ++i) tout.push_back(b.Lire(i));
  TypeListeValeurs resultat;
  resultat.SetItems(tout);
  return resultat;
}

// Rotates the stretch between the two positions, so the moved item ends exactly at pos2. In [A, B,
// C, D], moving 1 to 3 gives [A, C, D, B], and moving 3 to 1 gives [A, D, B, C]. Negative
// positions are not normalised here.
template <class T>
void TypeListeValeurs<T>::MovePos(int32_t pos1, int32_t pos2) {
  this->VerifierPosition(pos1);
  this->VerifierPosition(pos2);
  if (pos1 == pos2) return;
  this->RendrePrive();
  // Taken after RendrePrive, which may put other storage in place and leave an earlier iterator
  // pointing at the old one.
  auto debut = this->FItems->begin();
  if (pos1 < pos2) std::rotate(debut + pos1, debut + pos1 + 1, debut + pos2 + 1);
  else std::rotate(debut + pos2, debut + pos1, debut + pos1 + 1);
}

template <class T>
void TypeListeValeurs<T>::SortInPlace(const TypeMethodeComparaisonListe& comparer) {
  if (this->FCount <= 1) return;
  this->RendrePrive();
  // The bounds come from FCount, not from the vector's size, because the storage can hold spare
  // slots past the last item.
  TriRapide(this->FItems->data(), 0, this->FCount - 1, ComparateurOuNaturel<T>(comparer));
}

template <class T>
std::vector<int32_t> TypeListeValeurs<T>::GetSort(const TypeMethodeComparaisonListe& comparer) const {
  std::vector<int32_t> positions(std::size_t(this->FCount));
  for (int32_t i = 0; i < this->FCount; ++i) positions[std::size_t(i)] = i;
  if (this->FCount > 1) {
    const auto comparerItems = ComparateurOuNaturel<T>(comparer);
    // Sorts the indexes while comparing the items they point to: [30, 10, 20] gives [1, 2, 0].
    // Passing that result to ApplyIndex puts the list in order.
    TriRapide(positions.data(), 0, this->FCount - 1,
              [&](int32_t a, int32_t b) { return comparerItems(this->Lire(a), this->Lire(b)); });
  }
  return positions;
}

// The positions need not be a permutation: those left out drop their item and repeated ones
// duplicate it, so [a, b, c] with {2, 0, 2} becomes [c, a, c]. The new content is installed last,
// so a bad position raises with the list unchanged.
template <class T>
void TypeListeValeurs<T>::ApplyIndex(std::span<const int32_t> positions) {
  std::vector<T> choisis;
  choisis.reserve(positions.size());
  for (const int32_t p : positions) {
    this->VerifierPosition(p);
    choisis.push_back(this->Lire(p));
  }
  this->Adopter(std::move(choisis), int32_t(positions.size()));
}

// The header declares these instantiations extern and the definitions are only here, so a list of
// another type needs a line in both places.
template class TypeListeValeurs<QString>;
template class TypeListeValeurs<void*>;
template class TypeListeValeurs<uint32_t>;
template class TypeListeValeurs<int32_t>;
