#pragma once
// The sorted sets: TypeEnsembleCardinal, TypeEnsembleInteger and
// TypeEnsembleString.
//
// A set keeps its elements strictly ascending in the natural order
// (OrdreNaturel.h), so membership is a binary search and union,
// intersection and the differences are single merges. It is a value (see
// TStockageValeurs): copies are constant-time and independent. Positions
// follow the lists' rules; one outside the set raises ERangeError.
// The operators: == equal, <= subset, < proper subset, >= and > the same the
// other way, + union, - difference, * intersection, ^ symmetric difference.
// One thread at a time.

#include <functional>
#include <initializer_list>
#include <span>

#include "foundation/conteneurs/StockageValeurs.h"

template <class T>
class TypeEnsembleValeurs : public TStockageValeurs<T> {
  using Base = TStockageValeurs<T>;

 public:
  // True keeps the element.
  using TypeMethodeFiltre = std::function<bool(const T& x)>;

  TypeEnsembleValeurs() = default;
  explicit TypeEnsembleValeurs(std::initializer_list<T> valeurs) { Assign(valeurs); }

  // The set of the values: storage of exactly their number, each value added.
  void Assign(std::span<const T> valeurs);
  void Assign(std::initializer_list<T> valeurs) { Assign(VueValeurs(valeurs)); }

  // Binary search from `borneInf`: true when found; `ouInserer` receives the
  // position found or where `x` would go.
  bool Dichotomy(const T& x, int32_t& ouInserer, int32_t borneInf = 0) const;
  bool Contains(const T& x) const;
  bool FindPos(const T& x, int32_t& pos) const { return Dichotomy(x, pos, 0); }

  // True when `x` was not in the set.
  bool Add(const T& x);
  void AddNotSorted(std::span<const T> valeurs);
  void AddNotSorted(std::initializer_list<T> valeurs) { AddNotSorted(VueValeurs(valeurs)); }
  // The union; these answer the number of elements gained.
  int32_t Add(std::span<const T> valeurs);
  int32_t Add(std::initializer_list<T> valeurs) { return Add(VueValeurs(valeurs)); }
  int32_t Add(const TypeEnsembleValeurs& ensemble);

  // True when `x` was in the set.
  bool Remove(const T& x);
  // The difference; these answer the number of elements lost.
  int32_t Remove(std::span<const T> valeurs);
  int32_t Remove(std::initializer_list<T> valeurs) { return Remove(VueValeurs(valeurs)); }
  int32_t Remove(const TypeEnsembleValeurs& ensemble);

  void Intersect(const TypeEnsembleValeurs& ensemble);
  void Intersect(std::span<const T> valeurs);
  void Intersect(std::initializer_list<T> valeurs) { Intersect(VueValeurs(valeurs)); }

  // The elements of [debut, apresFin) that the filter keeps (all without one).
  std::vector<T> GetItems(int32_t debut, int32_t apresFin, const TypeMethodeFiltre& filtre = {}) const;
  std::vector<T> GetItems(const TypeMethodeFiltre& filtre = {}) const { return GetItems(0, 0, filtre); }
  TypeEnsembleValeurs Extract(int32_t debut, int32_t apresFin, const TypeMethodeFiltre& filtre = {}) const;
  TypeEnsembleValeurs Extract(const TypeMethodeFiltre& filtre = {}) const { return Extract(0, 0, filtre); }

  // Same elements in the same order (the values given in set order).
  bool IsEqual(std::span<const T> valeurs) const;
  bool IsEqual(std::initializer_list<T> valeurs) const { return IsEqual(VueValeurs(valeurs)); }
  bool Intersects(const TypeEnsembleValeurs& ensemble) const;
  bool Intersects(std::span<const T> valeurs) const;
  bool Intersects(std::initializer_list<T> valeurs) const { return Intersects(VueValeurs(valeurs)); }

  // The difference of the counts when they differ, else -1, 0 or 1 from the
  // first elements that differ.
  static int32_t CompareTotal(const TypeEnsembleValeurs& a, const TypeEnsembleValeurs& b);

  static TypeEnsembleValeurs Union(const TypeEnsembleValeurs& a, const TypeEnsembleValeurs& b);
  static TypeEnsembleValeurs Intersection(const TypeEnsembleValeurs& a, const TypeEnsembleValeurs& b);
  static TypeEnsembleValeurs Difference(const TypeEnsembleValeurs& a, const TypeEnsembleValeurs& b);
  static TypeEnsembleValeurs DifferenceSymetrique(const TypeEnsembleValeurs& a, const TypeEnsembleValeurs& b);
  static bool EstSousEnsemble(const TypeEnsembleValeurs& a, const TypeEnsembleValeurs& b);

  friend bool operator==(const TypeEnsembleValeurs& a, const TypeEnsembleValeurs& b) { return CompareTotal(a, b) == 0; }
  friend bool operator<=(const TypeEnsembleValeurs& a, const TypeEnsembleValeurs& b) { return EstSousEnsemble(a, b); }
  friend bool operator<(const TypeEnsembleValeurs& a, const TypeEnsembleValeurs& b) {
    return a.Count() < b.Count() && EstSousEnsemble(a, b);
  }
  friend bool operator>=(const TypeEnsembleValeurs& a, const TypeEnsembleValeurs& b) { return EstSousEnsemble(b, a); }
  friend bool operator>(const TypeEnsembleValeurs& a, const TypeEnsembleValeurs& b) { return b < a; }
  friend TypeEnsembleValeurs operator+(const TypeEnsembleValeurs& a, const TypeEnsembleValeurs& b) {
    return Union(a, b);
  }
  friend TypeEnsembleValeurs operator-(const TypeEnsembleValeurs& a, const TypeEnsembleValeurs& b) {
    return Difference(a, b);
  }
  friend TypeEnsembleValeurs operator*(const TypeEnsembleValeurs& a, const TypeEnsembleValeurs& b) {
    return Intersection(a, b);
  }
  friend TypeEnsembleValeurs operator^(const TypeEnsembleValeurs& a, const TypeEnsembleValeurs& b) {
    return DifferenceSymetrique(a, b);
  }

 private:
  static TypeEnsembleValeurs DesValeurs(std::span<const T> valeurs);
};

using TypeEnsembleCardinal = TypeEnsembleValeurs<uint32_t>;
using TypeEnsembleInteger = TypeEnsembleValeurs<int32_t>;
using TypeEnsembleString = TypeEnsembleValeurs<QString>;

extern template class TypeEnsembleValeurs<uint32_t>;
extern template class TypeEnsembleValeurs<int32_t>;
extern template class TypeEnsembleValeurs<QString>;
