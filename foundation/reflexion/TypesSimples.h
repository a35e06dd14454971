#pragma once
// The simple value kinds: the one list of them. IFormatterTypesSimples, the
// operations of every formatter layout, the formatters' values by type
// information and the base serialisers of the type services are generated
// from KV_TYPES_SIMPLES, so that a kind is added by adding its row (and, for
// a C++ type no row had yet, its coding in CodageOctets and the text
// formatter).
//
// One row: X(Nom, T, Couche, ParInfo)
//   Nom      the kind: EcrireNom(TEntreeSimple<T>) and LireNom(T&)
//   T        the C++ type of the value
//   Couche   Layout: each layout codes it; Base: TCustomFormatter does,
//            through another kind (Integer = LongInt, Cardinal = LongWord,
//            Real = Double) or by class name (TClass)
//   ParInfo  1 on the one row of T as which a value that type information
//            describes as T is written and read (Write/Read)
// The rows stand in the order of the interface's operations.

#include <QString>
#include <cstdint>
#include <type_traits>

#include "foundation/dates/DateTime.h"
#include "foundation/noyau/Guid.h"
#include "foundation/reflexion/MetaClasse.h"

#define KV_TYPES_SIMPLES(X)                                        \
  X(Bool, bool, Layout, 0)                                         \
  X(Char, char16_t, Layout, 0) /* one UTF-16 code unit */          \
  X(ShortInt, int8_t, Layout, 1)                                   \
  X(SmallInt, int16_t, Layout, 1)                                  \
  X(LongInt, int32_t, Layout, 0)                                   \
  X(Int64, int64_t, Layout, 1)                                     \
  X(Integer, int32_t, Base, 1)                                     \
  X(Byte, uint8_t, Layout, 1)                                      \
  X(Word, uint16_t, Layout, 1)                                     \
  X(LongWord, uint32_t, Layout, 0)                                 \
  X(Cardinal, uint32_t, Base, 1)                                   \
  X(Single, float, Layout, 1)                                      \
  X(Double, double, Layout, 1)                                     \
  X(Extended, long double, Layout, 1) /* 80 bits in the layouts */ \
  X(Real, double, Base, 0)                                         \
  X(TDateTime, TDateTime, Layout, 0)                               \
  X(String, QString, Layout, 1)                                    \
  X(TClass, TClass, Base, 1)                                       \
  X(GUID, TGUID, Layout, 0)

// The kinds as values, for the code that chooses by kind (tsBool, tsChar...).
enum class TTypeSimple : uint8_t {
#define KV_ENUMERER_TYPE_SIMPLE(Nom, T, Couche, ParInfo) ts##Nom,
  KV_TYPES_SIMPLES(KV_ENUMERER_TYPE_SIMPLE)
#undef KV_ENUMERER_TYPE_SIMPLE
};

// The C++ type of each kind: TValeurSimple<TTypeSimple::tsWord> is uint16_t.
template <TTypeSimple K>
struct TTraitsTypeSimple;
#define KV_TRAITS_TYPE_SIMPLE(Nom, T, Couche, ParInfo) \
  template <>                                          \
  struct TTraitsTypeSimple<TTypeSimple::ts##Nom> {     \
    using Type = T;                                    \
  };
KV_TYPES_SIMPLES(KV_TRAITS_TYPE_SIMPLE)
#undef KV_TRAITS_TYPE_SIMPLE
template <TTypeSimple K>
using TValeurSimple = typename TTraitsTypeSimple<K>::Type;

// How a value is handed to a write: by value, or by reference for a class.
template <class T>
using TEntreeSimple = std::conditional_t<std::is_class_v<T>, const T&, T>;

// What a read by type information or a base serialiser does to the variable
// before reading into it: a string is emptied, any other value left as it is.
template <class T>
void ViderAvantLecture(T& valeur) {
  if constexpr (std::is_same_v<T, QString>) valeur.clear();
}

// The operations of one row, for the X of KV_TYPES_SIMPLES inside a class:
// KV_TYPES_SIMPLES(KV_DECLARER_TYPE_SIMPLE_ABSTRAIT) in the interface,
// KV_TYPES_SIMPLES(KV_DECLARER_TYPE_SIMPLE_LAYOUT) in a layout (its Layout rows).
#define KV_DECLARER_TYPE_SIMPLE_ABSTRAIT(Nom, T, Couche, ParInfo) \
  virtual int32_t Ecrire##Nom(TEntreeSimple<T> valeur) = 0;       \
  virtual int32_t Lire##Nom(T& valeur) = 0;
#define KV_DECLARER_TYPE_SIMPLE_Layout(Nom, T)           \
  int32_t Ecrire##Nom(TEntreeSimple<T> valeur) override; \
  int32_t Lire##Nom(T& valeur) override;
#define KV_DECLARER_TYPE_SIMPLE_Base(Nom, T)
#define KV_DECLARER_TYPE_SIMPLE_LAYOUT(Nom, T, Couche, ParInfo) KV_DECLARER_TYPE_SIMPLE_##Couche(Nom, T)

// The definitions of a layout's Layout rows, each handing its kind to the
// layout's templates EcrireSimple<K> and LireSimple<K>:
// KV_DEFINIR_TYPES_SIMPLES_LAYOUT(TBinaryFormatter) in its source file.
#define KV_DEFINIR_TYPE_SIMPLE_Layout(Classe, Nom, T)                                                         \
  int32_t Classe::Ecrire##Nom(TEntreeSimple<T> valeur) { return EcrireSimple<TTypeSimple::ts##Nom>(valeur); } \
  int32_t Classe::Lire##Nom(T& valeur) { return LireSimple<TTypeSimple::ts##Nom>(valeur); }
#define KV_DEFINIR_TYPE_SIMPLE_Base(Classe, Nom, T)
