#pragma once
// The value-type lists: TypeListeString, TypeListeObjet (object references,
// not owned: removing never frees), TypeListeCardinal and TypeListeInteger.
//
// A list is a value (see TStockageValeurs): a copy is constant-time and
// independent. Appending grows the storage to 8 slots, then by half.
// Positions are 0-based; operations that normalise let a negative position
// count from the end and an end bound of 0 stand for Count. A failed search
// answers -(Count + 1). Positions outside the list raise ERangeError.
// Without a comparison method the natural order applies (OrdreNaturel.h).
// One thread at a time.

#include <concepts>
#include <functional>
#include <initializer_list>
#include <span>

#include "foundation/conteneurs/StockageValeurs.h"

template <class T>
class TypeListeValeurs : public TStockageValeurs<T> {
  using Base = TStockageValeurs<T>;

 public:
  // Negative when x sorts before y, 0 when equal, positive after.
  using TypeMethodeComparaisonListe = std::function<int32_t(const T& x, const T& y)>;

  TypeListeValeurs() = default;
  explicit TypeListeValeurs(std::initializer_list<T> valeurs) { Assign(valeurs); }

  // Count 0, storage released, then every value appended.
  void Assign(std::span<const T> valeurs);
  void Assign(std::initializer_list<T> valeurs) { Assign(VueValeurs(valeurs)); }
  // A private copy of the other list's whole storage.
  void Assign(const TypeListeValeurs& liste);
  void SetItems(const std::vector<T>& source);

  void SetElement(int32_t n, const T& valeur) requires std::same_as<T, QString>;

  void Append(const T& x);
  void Append(std::span<const T> valeurs);
  void Append(std::initializer_list<T> valeurs) { Append(VueValeurs(valeurs)); }
  void Append(const TypeListeValeurs& liste);
  void Insert(int32_t pos, const T& x);
  void Insert(int32_t pos, std::span<const T> valeurs);
  void Insert(int32_t pos, std::initializer_list<T> valeurs) { Insert(pos, VueValeurs(valeurs)); }
  void Insert(int32_t pos, const TypeListeValeurs& liste);
  // Appends the values not in the list (as it was), in ascending natural order.
  void AddNoDup(std::span<const T> valeurs);
  void AddNoDup(std::initializer_list<T> valeurs) { AddNoDup(VueValeurs(valeurs)); }

  using Base::Delete;
  // Removes the items at strictly ascending positions; matching stops at the
  // first position that is not greater than the one before it.
  void Delete(std::span<const int32_t> positions);
  void Delete(std::initializer_list<int32_t> positions) { Delete(VueValeurs(positions)); }
  int32_t RemoveOnce(const T& x, bool depuisFin = false);
  void RemoveEvery(std::span<const T> valeurs, bool depuisFin = false);
  void RemoveEvery(std::initializer_list<T> valeurs, bool depuisFin = false) {
    RemoveEvery(VueValeurs(valeurs), depuisFin);
  }
  // Removes every occurrence; answers how many went.
  int32_t RemoveAll(const T& x);

  int32_t IndexOf(const T& x, int32_t debut = 0) const;
  int32_t LastIndexOf(const T& x, int32_t apresFin = 0) const;
  bool Contains(const T& x) const { return IndexOf(x, 0) >= 0; }
  bool Find(const T& x, int32_t& index) const {
    index = IndexOf(x, 0);
    return index >= 0;
  }
  bool IsEqual(std::span<const T> valeurs) const;
  bool IsEqual(std::initializer_list<T> valeurs) const { return IsEqual(VueValeurs(valeurs)); }

  void MovePos(int32_t pos1, int32_t pos2);
  // Quicksort, not stable.
  void SortInPlace(const TypeMethodeComparaisonListe& comparer = {});
  // The positions of the items in sorted order; the list is unchanged.
  std::vector<int32_t> GetSort(const TypeMethodeComparaisonListe& comparer = {}) const;
  // The list becomes the items at the given positions, in that order.
  void ApplyIndex(std::span<const int32_t> positions);
  void ApplyIndex(std::initializer_list<int32_t> positions) { ApplyIndex(VueValeurs(positions)); }

  friend bool operator==(const TypeListeValeurs& a, const TypeListeValeurs& b) { return a.EgaleA(b); }
  // A new list of a's items then b's (storage of exactly both counts).
  friend TypeListeValeurs operator+(const TypeListeValeurs& a, const TypeListeValeurs& b) { return a.Concatener(b); }

 private:
  bool EgaleA(const TypeListeValeurs& b) const;
  TypeListeValeurs Concatener(const TypeListeValeurs& b) const;
};

using TypeListeString = TypeListeValeurs<QString>;
using TypeListeObjet = TypeListeValeurs<void*>;
using TypeListeCardinal = TypeListeValeurs<uint32_t>;
using TypeListeInteger = TypeListeValeurs<int32_t>;

extern template class TypeListeValeurs<QString>;
extern template class TypeListeValeurs<void*>;
extern template class TypeListeValeurs<uint32_t>;
extern template class TypeListeValeurs<int32_t>;
