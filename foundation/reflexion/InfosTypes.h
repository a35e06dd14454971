#pragma once
// Type information of our own, in place of the original platform's run-time
// type information: one immutable TTypeInfo per type, made on first use and
// kept for the life of the process. Its address identifies the type.
//
// Sizes and offsets come in two sets:
// - Taille, Alignement and the fields' Offset are those of the original
//   32-bit layout; they travel on the wire and into files, and are computed
//   from the declaration (never read from memory);
// - TailleNative and OffsetNatif are those of the C++ object, used to reach
//   a value in memory.
// Original layout of a record: each field at the next multiple of
// min(its alignment, 8) (of 1 in a packed record); the record's alignment is
// the largest of its fields', its size a multiple of it. Alignments: the
// size for 1-, 2- and 4-byte types, 4 for strings, pointers, objects, class
// references, interfaces and dynamic arrays, 8 for the 8- and 10-byte
// floating types and 64-bit integers, 1 for short strings, the element's
// for a static array.
//
// Declarations:
//   const TTypeInfo* TypeAdresse::InfoType() {
//     static const TTypeInfo info = TDeclarationEnregistrement<TypeAdresse>("TypeAdresse")
//         .Champ("Rue", &TypeAdresse::Rue)
//         .Champ("Depuis", &TypeAdresse::Depuis, TypesBase::DateTime())
//         .ChampIndexe<TypeJour>("Horaires", &TypeAdresse::Horaires)
//         .Terminer();
//     return &info;
//   }
//   const TTypeInfo* InfoType(TypeJour*) {   // an enumeration, found by its argument type
//     static const TTypeInfo info = DeclarerEnumeration<TypeJour>("TypeJour", {"Lundi", "Mardi"});
//     return &info;
//   }
// TypeInfoDe<T>() finds the information of T: the base types below by their
// C++ type, T::InfoType() for a record or interface, InfoType(T*) for an
// enumeration, pointers to classes with a class reference, containers by
// their element; nullptr for a type without information.
// Thread: first uses go through function-local statics; reading is free.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "foundation/noyau/Guid.h"
#include "foundation/noyau/Interface.h"
#include "foundation/reflexion/MetaClasse.h"

struct IFormatterTypesSimples;
struct TTypeInfo;
struct TInfoInterface;

// The kinds of types, in the order and with the names of the original.
enum class TTypeKind : uint8_t {
  tkUnknown,
  tkInteger,
  tkChar,
  tkEnumeration,
  tkFloat,
  tkString,
  tkSet,
  tkClass,
  tkMethod,
  tkWChar,
  tkLString,
  tkWString,
  tkVariant,
  tkArray,
  tkRecord,
  tkInterface,
  tkInt64,
  tkDynArray,
  tkUString,
  tkClassRef,
  tkPointer,
  tkProcedure
};
// "tkInteger", "tkUString"...
QString NomTypeKind(TTypeKind kind);

enum class TOrdType : uint8_t { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
enum class TFloatType : uint8_t { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

// The services a type may choose by attribute (ServicesTypes.h gives the defaults).
// A comparer takes the addresses of two values of its type and answers -1, 0 or 1.
using TComparateur_ = int (*)(const void* a, const void* b);
enum class TypeModeSerialisation : uint8_t { mSerialise, mDeserialise };
// Writes the value at `contenu` (mSerialise) or reads into it (mDeserialise).
using TSerialiseur_ = void (*)(TypeModeSerialisation mode, void* contenu, IFormatterTypesSimples* formatter);

// The text form of the values of a type. A class reference to it is a
// pointer to its one static instance (TClassStringReprDecl).
class TStringReprDecl {
 public:
  virtual ~TStringReprDecl() = default;
  virtual QString ToStringRepr(const void* contenu) const = 0;
  // The name is spelled without a g, as the original. The base leaves the value alone.
  virtual bool FromStrinRepr(void* contenu, const QString& repr) const;
};
using TClassStringReprDecl = const TStringReprDecl*;

struct TAttributType {
  enum class Genre : uint8_t { DefaultComparer, DefaultSerializer, DefaultStringRepr };
  Genre Sorte = Genre::DefaultComparer;
  TComparateur_ Comparateur = nullptr;
  TSerialiseur_ Serialisateur = nullptr;
  TClassStringReprDecl StringRepr = nullptr;
};

// The attributes of a type, as the original declared them on the type.
// Decl is a class with `static TComparateur_ GetComparateur()` (resp.
// `static TSerialiseur_ GetSerialiseur()`), called at once.
template <class Decl>
TAttributType DefaultComparer() {
  TAttributType a;
  a.Sorte = TAttributType::Genre::DefaultComparer;
  a.Comparateur = Decl::GetComparateur();
  return a;
}
template <class Decl>
TAttributType DefaultSerializer() {
  TAttributType a;
  a.Sorte = TAttributType::Genre::DefaultSerializer;
  a.Serialisateur = Decl::GetSerialiseur();
  return a;
}
TAttributType DefaultStringRepr(TClassStringReprDecl decl);

// One field of a record, in storage order.
struct TChampEnregistrement {
  QString Nom;
  QString NomType;  // the original type's name
  const TTypeInfo* Type = nullptr;
  int32_t Offset = 0;            // original layout
  int32_t Taille = -1;           // original layout
  int32_t Alignement = 1;        // original layout
  std::size_t OffsetNatif = 0;   // in the C++ record
  std::size_t TailleNative = 0;  // in the C++ record
};

// How a dynamic array (std::vector or QList) is reached generically.
struct TAccesTableauDynamique {
  qsizetype (*Longueur)(const void* tableau);
  void (*Redimensionner)(void* tableau, qsizetype longueur);
  void* (*Element)(void* tableau, qsizetype indice);
  // Empties the array and gives its storage back.
  void (*Liberer)(void* tableau);
};

struct TTypeInfo {
  QString Nom;
  TTypeKind Kind = TTypeKind::tkUnknown;
  int32_t Taille = -1;  // original size in bytes
  int32_t Alignement = 1;
  std::size_t TailleNative = 0;

  // Ordinal types (integers, characters, enumerations, subranges).
  TOrdType OrdType = TOrdType::otSLong;
  int64_t MinValue = 0;
  int64_t MaxValue = 0;
  QStringList NomsValeurs;  // enumeration: the names from MinValue to MaxValue

  TFloatType FloatType = TFloatType::ftDouble;

  // Sets (element type), static arrays (element, index type, count) and
  // dynamic arrays (element, accessors).
  const TTypeInfo* TypeElement = nullptr;
  const TTypeInfo* TypeIndex = nullptr;  // an enumeration, or nullptr for 0..N-1
  int32_t NombreElements = 0;
  std::size_t PasNatif = 0;  // bytes between two elements in memory
  const TAccesTableauDynamique* TableauDynamique = nullptr;

  QList<TChampEnregistrement> Champs;               // records, in storage order
  int32_t Capacite = 0;                             // short strings: the most characters
  TClass Classe = nullptr;                          // objects: the declared class
  std::shared_ptr<const TInfoInterface> Interface;  // interfaces
  QList<TAttributType> Attributs;                   // in declaration order

  bool EstOrdinal() const;
  // 1, 2 or 4: the bytes of an ordinal value.
  int TailleOrdinale() const;
  bool EstSigne() const {
    return OrdType == TOrdType::otSByte || OrdType == TOrdType::otSWord || OrdType == TOrdType::otSLong;
  }
  // The value's name, or an empty text outside the enumeration.
  QString NomValeur(int64_t valeur) const;
  // The value of a name (case ignored, as the original), or false.
  bool ValeurDuNom(const QString& nom, int64_t& valeur) const;
  // Reads and writes an ordinal value of this type's ordinal size.
  int64_t LireOrdinal(const void* contenu) const;
  void EcrireOrdinal(void* contenu, int64_t valeur) const;
};

// The base types of the original, with its names.
namespace TypesBase {
const TTypeInfo* Boolean();   // an enumeration (False, True) of one byte
const TTypeInfo* AnsiChar();  // tkChar, one byte
const TTypeInfo* Char();      // tkWChar, one UTF-16 code unit
const TTypeInfo* ShortInt();
const TTypeInfo* SmallInt();
const TTypeInfo* Integer();  // LongInt is the same type
const TTypeInfo* Int64();
const TTypeInfo* Byte();
const TTypeInfo* Word();
const TTypeInfo* Cardinal();  // LongWord is the same type
const TTypeInfo* UInt64();
const TTypeInfo* Single();
const TTypeInfo* Double();    // Real is the same type
const TTypeInfo* Extended();  // 10 bytes in the original; long double here
const TTypeInfo* Comp();
const TTypeInfo* Currency();
const TTypeInfo* DateTime();     // TDateTime: a Double of its own type
const TTypeInfo* String();       // UnicodeString: QString here
const TTypeInfo* ShortString();  // capacity 255: a length byte and 255 bytes
const TTypeInfo* Guid();         // TGUID: a record of 16 bytes
const TTypeInfo* ClassRef();     // TClass: a class reference
const TTypeInfo* Pointer();
const TTypeInfo* IInterface();
const TTypeInfo* TObject();
}  // namespace TypesBase

// Builders of type information (the result is kept in a static by the caller).
TTypeInfo DeclarerEnumerationBrute(const QString& nom, std::size_t taille, const QStringList& noms);
template <class E>
TTypeInfo DeclarerEnumeration(const QString& nom, const QStringList& noms) {
  static_assert(std::is_enum_v<E>, "an enumeration is expected");
  static_assert(sizeof(E) == 1 || sizeof(E) == 2 || sizeof(E) == 4, "enumerations take 1, 2 or 4 bytes");
  return DeclarerEnumerationBrute(nom, sizeof(E), noms);
}
// A subrange of integers (such as 0..9), in the ordinal size the original gives it.
TTypeInfo DeclarerIntervalle(const QString& nom, int64_t min, int64_t max);
// A set of an ordinal type of at most 256 values, stored as TEnsembleOctets.
TTypeInfo DeclarerEnsemble(const QString& nom, const TTypeInfo* typeElement);
// A short string of `capacite` characters (1 to 255): a length byte, then the bytes.
TTypeInfo DeclarerChaineCourte(const QString& nom, int capacite);

// The bytes of a set of Min..Max as the original lays them out: bit i of the
// set is bit i mod 8 of byte i div 8 - Min div 8 (three bytes take four).
template <int Min, int Max>
struct TEnsembleOctets {
  static_assert(Min >= 0 && Max <= 255 && Min <= Max, "sets hold values 0 to 255");
  static constexpr int NombreOctets = (Max / 8 - Min / 8 + 1) == 3 ? 4 : (Max / 8 - Min / 8 + 1);
  std::array<uint8_t, NombreOctets> Octets{};
  bool Contient(int i) const { return i >= Min && i <= Max && (Octets[i / 8 - Min / 8] >> (i % 8)) & 1; }
  void Inclure(int i) {
    if (i >= Min && i <= Max) Octets[i / 8 - Min / 8] |= uint8_t(1 << (i % 8));
  }
  void Exclure(int i) {
    if (i >= Min && i <= Max) Octets[i / 8 - Min / 8] &= uint8_t(~(1 << (i % 8)));
  }
  friend bool operator==(const TEnsembleOctets&, const TEnsembleOctets&) = default;
};

// ---------------------------------------------------------------------------
// TypeInfoDe<T>()

template <class T>
const TTypeInfo* TypeInfoDe();

namespace detail_infos {

TTypeInfo ConstruireEnregistrement(const QString& nom, std::size_t tailleNative,
                                   const QList<TChampEnregistrement>& champs, bool compacte,
                                   const QList<TAttributType>& attributs);
TTypeInfo ConstruireTableau(const TTypeInfo* element, const TTypeInfo* index, int32_t nombre, std::size_t pasNatif,
                            std::size_t tailleNative);
TTypeInfo ConstruireTableauDynamique(const TTypeInfo* element, const TAccesTableauDynamique* acces,
                                     std::size_t tailleNative);
TTypeInfo ConstruireClasse(TClass classe);

template <class C>
struct TAccesConteneur {
  static qsizetype Longueur(const void* t) { return qsizetype(static_cast<const C*>(t)->size()); }
  static void Redimensionner(void* t, qsizetype n) { static_cast<C*>(t)->resize(n); }
  static void* Element(void* t, qsizetype i) { return &(*static_cast<C*>(t))[i]; }
  static void Liberer(void* t) { *static_cast<C*>(t) = C(); }
  static constexpr TAccesTableauDynamique Acces{&Longueur, &Redimensionner, &Element, &Liberer};
};

template <class T>
struct TTableau : std::false_type {};
template <class E, std::size_t N>
struct TTableau<std::array<E, N>> : std::true_type {
  using Element = E;
  static constexpr std::size_t Nombre = N;
};
template <class E, std::size_t N>
struct TTableau<E[N]> : std::true_type {
  using Element = E;
  static constexpr std::size_t Nombre = N;
};

template <class T>
struct TConteneurDynamique : std::false_type {};
template <class E, class A>
struct TConteneurDynamique<std::vector<E, A>> : std::true_type {
  using Element = E;
};
template <class E>
struct TConteneurDynamique<QList<E>> : std::true_type {
  using Element = E;
};

template <class T>
struct TPtrInterface : std::false_type {};
template <class I>
struct TPtrInterface<IPtr<I>> : std::true_type {
  using Interface = I;
};

const TTypeInfo* EntierDeTaille(std::size_t taille, bool signe);

}  // namespace detail_infos

// A static array, indexed by Index (an enumeration with as many values as
// the array has elements) or, with Index = void, by 0..N-1.
template <class A, class Index = void>
const TTypeInfo* TypeInfoTableau() {
  using Traits = detail_infos::TTableau<A>;
  static_assert(Traits::value, "a static array is expected");
  static const TTypeInfo info = detail_infos::ConstruireTableau(
      TypeInfoDe<typename Traits::Element>(),
      std::is_void_v<Index> ? nullptr : TypeInfoDe<std::conditional_t<std::is_void_v<Index>, int, Index>>(),
      int32_t(Traits::Nombre), sizeof(typename Traits::Element), sizeof(A));
  return &info;
}

template <class T>
const TTypeInfo* TypeInfoClasse() {
  static const TTypeInfo info = detail_infos::ConstruireClasse(ClasseDe<T>());
  return &info;
}

template <class T>
const TTypeInfo* TypeInfoDe() {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, bool>) {
    return TypesBase::Boolean();
  } else if constexpr (std::is_same_v<U, char>) {
    return TypesBase::AnsiChar();
  } else if constexpr (std::is_same_v<U, char16_t> || std::is_same_v<U, QChar>) {
    return TypesBase::Char();
  } else if constexpr (std::is_integral_v<U>) {
    return detail_infos::EntierDeTaille(sizeof(U), std::is_signed_v<U>);
  } else if constexpr (std::is_same_v<U, float>) {
    return TypesBase::Single();
  } else if constexpr (std::is_same_v<U, double>) {
    return TypesBase::Double();
  } else if constexpr (std::is_same_v<U, long double>) {
    return TypesBase::Extended();
  } else if constexpr (std::is_same_v<U, QString>) {
    return TypesBase::String();
  } else if constexpr (std::is_same_v<U, TGUID>) {
    return TypesBase::Guid();
  } else if constexpr (std::is_same_v<U, TClass>) {
    return TypesBase::ClassRef();
  } else if constexpr (std::is_enum_v<U>) {
    if constexpr (requires { InfoType(static_cast<U*>(nullptr)); }) return InfoType(static_cast<U*>(nullptr));
    else return nullptr;
  } else if constexpr (detail_infos::TTableau<U>::value) {
    return TypeInfoTableau<U>();
  } else if constexpr (detail_infos::TConteneurDynamique<U>::value) {
    static const TTypeInfo info =
        detail_infos::ConstruireTableauDynamique(TypeInfoDe<typename detail_infos::TConteneurDynamique<U>::Element>(),
                                                 &detail_infos::TAccesConteneur<U>::Acces, sizeof(U));
    return &info;
  } else if constexpr (detail_infos::TPtrInterface<U>::value) {
    using I = typename detail_infos::TPtrInterface<U>::Interface;
    if constexpr (requires { I::InfoType(); }) return I::InfoType();
    else return TypesBase::IInterface();
  } else if constexpr (std::is_pointer_v<U>) {
    using P = std::remove_cv_t<std::remove_pointer_t<U>>;
    if constexpr (std::is_class_v<P> && requires { P::ClasseStatique(); }) return TypeInfoClasse<P>();
    else return TypesBase::Pointer();
  } else if constexpr (requires { U::InfoType(); }) {
    return U::InfoType();
  } else {
    return nullptr;
  }
}

// The information of a record type T, declared field by field in storage order.
template <class T>
class TDeclarationEnregistrement {
 public:
  explicit TDeclarationEnregistrement(QString nom) : FNom(std::move(nom)), FModele(std::make_unique<T>()) {}

  // A packed record: fields at no alignment.
  TDeclarationEnregistrement& Compacte() {
    FCompacte = true;
    return *this;
  }

  // A field of the type of its member, or of `type` (TypesBase::DateTime() for a TDateTime).
  template <class M>
  TDeclarationEnregistrement& Champ(const QString& nom, M T::*membre, const TTypeInfo* type = TypeInfoDe<M>()) {
    TChampEnregistrement c;
    c.Nom = nom;
    c.Type = type;
    c.NomType = type ? type->Nom : QString();
    c.Taille = type ? type->Taille : -1;
    c.Alignement = type ? type->Alignement : 1;
    c.OffsetNatif = Decalage(membre);
    c.TailleNative = sizeof(M);
    FChamps.append(c);
    return *this;
  }

  // A static array member indexed by the enumeration Index.
  template <class Index, class M>
  TDeclarationEnregistrement& ChampIndexe(const QString& nom, M T::*membre) {
    return Champ(nom, membre, TypeInfoTableau<M, Index>());
  }

  // A field whose type has no information: its original type name, size and alignment.
  template <class M>
  TDeclarationEnregistrement& ChampSansInfo(const QString& nom, M T::*membre, const QString& nomType, int32_t taille,
                                            int32_t alignement) {
    TChampEnregistrement c;
    c.Nom = nom;
    c.NomType = nomType;
    c.Taille = taille;
    c.Alignement = alignement;
    c.OffsetNatif = Decalage(membre);
    c.TailleNative = sizeof(M);
    FChamps.append(c);
    return *this;
  }

  TDeclarationEnregistrement& Attribut(const TAttributType& attribut) {
    FAttributs.append(attribut);
    return *this;
  }

  TTypeInfo Terminer() const {
    return detail_infos::ConstruireEnregistrement(FNom, sizeof(T), FChamps, FCompacte, FAttributs);
  }

 private:
  template <class M>
  std::size_t Decalage(M T::*membre) const {
    const T& modele = *FModele;
    return std::size_t(reinterpret_cast<const char*>(&(modele.*membre)) - reinterpret_cast<const char*>(&modele));
  }

  QString FNom;
  std::unique_ptr<T> FModele;  // a default record, to measure the members' places
  QList<TChampEnregistrement> FChamps;
  QList<TAttributType> FAttributs;
  bool FCompacte = false;
};
