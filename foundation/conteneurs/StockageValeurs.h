#pragma once
// TStockageValeurs<T>: the shared storage under the value-type lists and the
// sorted sets.
//
// A count and a counted array whose length is the capacity (the slots past
// the count hold the empty value). Copying a store shares the array; the
// first change made through either copy gives that copy an array of its own,
// so every copy behaves as an independent value. Iterators hold the array
// too: a change made while one runs leaves it on the items as they were.
// Positions are 0-based; where an operation normalises, a negative position
// counts from the end. A position outside the store raises ERangeError.
//
// A store and its copies are used by one thread at a time.

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

using TStringDynArray = std::vector<QString>;
using TObjectDynArray = std::vector<void*>;
using TCardinalDynArray = std::vector<uint32_t>;
using TIntegerDynArray = std::vector<int32_t>;

// An open array of values given in braces, seen as a span.
template <class E>
std::span<const E> VueValeurs(std::initializer_list<E> valeurs) {
  return {valeurs.begin(), valeurs.size()};
}

template <class T>
class TStockageValeurs {
 protected:
  using TTableau = std::vector<T>;
  using TPartage = std::shared_ptr<TTableau>;

 public:
  // Forward iteration: MoveNext tells whether an item is left, GetCurrent
  // reads it and advances. Also usable as the iterator of a range-for.
  class TIterateurFwd {
   public:
    TIterateurFwd(std::shared_ptr<const TTableau> items, int32_t lim) : FItems(std::move(items)), FLimIndex(lim) {}
    bool MoveNext() const { return FIndexCourant != FLimIndex; }
    T GetCurrent() { return (*FItems)[std::size_t(FIndexCourant++)]; }

    const T& operator*() const { return (*FItems)[std::size_t(FIndexCourant)]; }
    TIterateurFwd& operator++() {
      ++FIndexCourant;
      return *this;
    }
    bool operator==(std::default_sentinel_t) const { return FIndexCourant == FLimIndex; }

   private:
    std::shared_ptr<const TTableau> FItems;
    int32_t FLimIndex;
    int32_t FIndexCourant = 0;
  };

  // Reverse iteration, from the last item to the first: MoveNext steps back
  // and tells whether it could; GetCurrent reads the item reached.
  class TIterateurRev {
   public:
    TIterateurRev(std::shared_ptr<const TTableau> items, int32_t count)
        : FItems(std::move(items)), FIndexCourant(count) {}
    TIterateurRev GetEnumerator() const { return *this; }
    bool MoveNext() {
      if (FIndexCourant == 0) return false;
      --FIndexCourant;
      return true;
    }
    T GetCurrent() const { return (*FItems)[std::size_t(FIndexCourant)]; }

    class TCurseur {
     public:
      TCurseur(const TTableau* items, int32_t index) : FItems(items), FIndex(index) {}
      const T& operator*() const { return (*FItems)[std::size_t(FIndex - 1)]; }
      TCurseur& operator++() {
        --FIndex;
        return *this;
      }
      bool operator==(std::default_sentinel_t) const { return FIndex == 0; }

     private:
      const TTableau* FItems;
      int32_t FIndex;
    };
    TCurseur begin() const { return TCurseur(FItems.get(), FIndexCourant); }
    std::default_sentinel_t end() const { return {}; }

   private:
    std::shared_ptr<const TTableau> FItems;
    int32_t FIndexCourant;
  };

  int32_t Count() const { return FCount; }
  // The storage length (the capacity).
  int32_t Capacite() const { return FItems ? int32_t(FItems->size()) : 0; }
  bool PartageStockage(const TStockageValeurs& autre) const { return FItems && FItems == autre.FItems; }

  // Count 0, storage released.
  void Init();
  // Count 0, storage kept (its slots emptied).
  void Clear();
  // Storage length set to exactly `longueur`; the count is cut to it.
  void Grow(int32_t longueur);

  // A new array of exactly the Count items.
  std::vector<T> Items() const;
  // The storage itself, trimmed to Count; valid until the store changes.
  std::vector<T>& _ItemsByRef();

  // Item `n`, not normalised.
  T GetVal(int32_t n) const;
  // Item `n`, normalised.
  T GetElement(int32_t n) const;
  T operator[](int32_t n) const { return GetElement(n); }

  // Removes and returns item `pos`, normalised.
  T Delete(int32_t pos);
  // Removes the items of [debut, apresFin), both normalised; nothing when empty.
  void Delete(int32_t debut, int32_t apresFin);

  TIterateurFwd GetEnumerator() const { return TIterateurFwd(FItems, FCount); }
  TIterateurRev Rev() const { return TIterateurRev(FItems, FCount); }
  TIterateurFwd begin() const { return GetEnumerator(); }
  std::default_sentinel_t end() const { return {}; }

 protected:
  // A negative position counts from the end.
  int32_t Normaliser(int32_t pos) const { return pos < 0 ? pos + FCount : pos; }
  // An end bound: 0 stands for Count, a negative one counts from the end.
  int32_t NormaliserFin(int32_t apresFin) const { return apresFin <= 0 ? apresFin + FCount : apresFin; }
  // Raises ERangeError unless 0 <= pos < Count.
  void VerifierPosition(int32_t pos) const;

  const T& Lire(int32_t n) const { return (*FItems)[std::size_t(n)]; }
  // Writable item: the storage must already be private.
  T& Ecrire(int32_t n) { return (*FItems)[std::size_t(n)]; }
  // Replaces shared storage by a copy of its whole length.
  void RendrePrive();
  // Gives the storage the length `longueur` (private afterwards), keeping the first items.
  void Reallouer(int32_t longueur);
  // Makes room for one more item: 8 slots, then Count + Count / 2.
  void PreparerAjoutUnique();
  // Opens `n` empty slots at `pos` (the storage must be private and long enough).
  void OuvrirTrou(int32_t pos, int32_t n);
  // Closes `n` slots at `pos`, emptying the slots freed at the end.
  void FermerTrou(int32_t pos, int32_t n);
  void AjouterSansRegle(const T& x) { Ecrire(FCount++) = x; }
  // A store of `count` items and a storage of `longueur`, built by the caller.
  void Adopter(TTableau tableau, int32_t count);

  int32_t FCount = 0;
  TPartage FItems;
};

extern template class TStockageValeurs<QString>;
extern template class TStockageValeurs<void*>;
extern template class TStockageValeurs<uint32_t>;
extern template class TStockageValeurs<int32_t>;
