/*
 * Builds the type descriptions that TypeInfoDe and the declaration templates hand out, and
 * converts ordinal values to and from memory and names. Base types live in function-local statics,
 * while the builders return a TTypeInfo by value for their caller to keep. Composite types hold
 * bare pointers to the information of their elements or fields, which therefore has to outlive
 * them. Sizes of the 32-bit layout are worked out from those parts, with -1 meaning unknown and
 * spreading to static arrays and records, and native sizes are passed in beside them.
 */
#include "foundation/reflexion/InfosTypes.h"

#include <algorithm>
#include <cstring>

#include "foundation/noyau/Exceptions.h"

namespace {

constexpr int32_t AlignementMax = 8;

// Rounds a non-negative position up to the next multiple: 5 with 4 gives (5 + 3) / 4 * 4 = 8, and
// 8 stays 8.
int32_t Arrondir(int32_t valeur, int32_t multiple) {
  return multiple <= 1 ? valeur : (valeur + multiple - 1) / multiple * multiple;
}

// An ordinal is aligned on its own size, and the same size serves for the C++ object.
TTypeInfo Ordinal(const char* nom, TTypeKind kind, TOrdType ord, int64_t min, int64_t max, int32_t taille) {
  TTypeInfo t;
  t.Nom = QString::fromLatin1(nom);
  t.Kind = kind;
  t.OrdType = ord;
  t.MinValue = min;
  t.MaxValue = max;
  t.Taille = taille;
  t.Alignement = taille;
  t.TailleNative = std::size_t(taille);
  return t;
}

// Alignment is a parameter of its own because it can differ from the size: Extended takes 10 bytes
// aligned on 8.
TTypeInfo Flottant(const char* nom, TFloatType ft, int32_t taille, int32_t alignement, std::size_t native) {
  TTypeInfo t;
  t.Nom = QString::fromLatin1(nom);
  t.Kind = TTypeKind::tkFloat;
  t.FloatType = ft;
  t.Taille = taille;
  t.Alignement = alignement;
  t.TailleNative = native;
  return t;
}

// Whatever the C++ object takes, the 32-bit layout sees a 4-byte pointer; only the native size
// varies.
TTypeInfo Reference(const char* nom, TTypeKind kind, std::size_t native) {
  TTypeInfo t;
  t.Nom = QString::fromLatin1(nom);
  t.Kind = kind;
  t.Taille = 4;
  t.Alignement = 4;
  t.TailleNative = native;
  return t;
}

// The ordinal size and type the original gives a range of values.
TOrdType OrdTypePour(int64_t min, int64_t max, int32_t& taille) {
  // The order of the tests matters: the smallest size wins, and unsigned comes before signed. So
  // 0..9 gives otUByte, -1..100 gives otSByte, and -1..200 fails both byte tests and gives
  // otSWord.
  if (min >= 0 && max <= 255) return taille = 1, TOrdType::otUByte;
  if (min >= -128 && max <= 127) return taille = 1, TOrdType::otSByte;
  if (min >= 0 && max <= 65535) return taille = 2, TOrdType::otUWord;
  if (min >= -32768 && max <= 32767) return taille = 2, TOrdType::otSWord;
  if (min >= 0) return taille = 4, TOrdType::otULong;
  return taille = 4, TOrdType::otSLong;
}

}  // namespace

QString NomTypeKind(TTypeKind kind) {
  static const char* const noms[] = {"tkUnknown", "tkInteger",  "tkChar",    "tkEnumeration", "tkFloat",   "tkString",
                                     "tkSet",     "tkClass",    "tkMethod",  "tkWChar",       "tkLString", "tkWString",
                                     "tkVariant", "tkArray",    "tkRecord",  "tkInterface",   "tkInt64",   "tkDynArray",
                                     "tkUString", "tkClassRef", "tkPointer", "tkProcedure"};
  // The table is indexed by the enumeration's value, so its names have to stay in the order of
  // TTypeKind; a value past the end answers tkUnknown.
  const auto i = std::size_t(kind);
  return i < std::size(noms) ? QString::fromLatin1(noms[i]) : QStringLiteral("tkUnknown");
}

bool TStringReprDecl::FromStrinRepr(void*, const QString&) const { return false; }

TAttributType DefaultStringRepr(TClassStringReprDecl decl) {
  TAttributType a;
  a.Sorte = TAttributType::Genre::DefaultStringRepr;
  a.StringRepr = decl;
  return a;
}

// tkInt64 is left out: TailleOrdinale, LireOrdinal and EcrireOrdinal handle at most four bytes.
bool TTypeInfo::EstOrdinal() const {
  return Kind == TTypeKind::tkInteger || Kind == TTypeKind::tkChar || Kind == TTypeKind::tkWChar ||
         Kind == TTypeKind::tkEnumeration;
}

int TTypeInfo::TailleOrdinale() const {
  switch (OrdType) {
    case TOrdType::otSByte:
    case TOrdType::otUByte: return 1;
    case TOrdType::otSWord:
    case TOrdType::otUWord: return 2;
    default: return 4;
  }
}

QString TTypeInfo::NomValeur(int64_t valeur) const {
  if (valeur < MinValue || valeur > MaxValue) return QString();
  // Names are counted from MinValue, not from zero. A type with no names, such as an integer,
  // passes the range test but still gets an empty text.
  const int64_t i = valeur - MinValue;
  return i < NomsValeurs.size() ? NomsValeurs.at(qsizetype(i)) : QString();
}

// The first matching name wins, and valeur is left untouched when none matches.
bool TTypeInfo::ValeurDuNom(const QString& nom, int64_t& valeur) const {
  for (qsizetype i = 0; i < NomsValeurs.size(); ++i)
    if (NomsValeurs.at(i).compare(nom, Qt::CaseInsensitive) == 0) {
      valeur = MinValue + i;
      return true;
    }
  return false;
}

// Widening follows the sign of the type: the byte 0xFF reads as -1 for otSByte and as 255 for
// otUByte. The address must hold a value of that width.
int64_t TTypeInfo::LireOrdinal(const void* contenu) const {
  switch (OrdType) {
    case TOrdType::otSByte: return *static_cast<const int8_t*>(contenu);
    case TOrdType::otUByte: return *static_cast<const uint8_t*>(contenu);
    case TOrdType::otSWord: return *static_cast<const int16_t*>(contenu);
    case TOrdType::otUWord: return *static_cast<const uint16_t*>(contenu);
    case TOrdType::otSLong: return *static_cast<const int32_t*>(contenu);
    case TOrdType::otULong: return *static_cast<const uint32_t*>(contenu);
  }
  return 0;
}

// The value is narrowed without a look at MinValue or MaxValue, so 300 written as otUByte stores
// 44. Callers that need the range kept must test it first.
void TTypeInfo::EcrireOrdinal(void* contenu, int64_t valeur) const {
  switch (OrdType) {
    case TOrdType::otSByte: *static_cast<int8_t*>(contenu) = int8_t(valeur); break;
    case TOrdType::otUByte: *static_cast<uint8_t*>(contenu) = uint8_t(valeur); break;
    case TOrdType::otSWord: *static_cast<int16_t*>(contenu) = int16_t(valeur); break;
    case TOrdType::otUWord: *static_cast<uint16_t*>(contenu) = uint16_t(valeur); break;
    case TOrdType::otSLong: *static_cast<int32_t*>(contenu) = int32_t(valeur); break;
    case TOrdType::otULong: *static_cast<uint32_t*>(contenu) = uint32_t(valeur); break;
  }
}

namespace TypesBase {

// The static is built on first use and its address then identifies the type. The macro is variadic
// because the lambdas passed to it may hold commas outside parentheses, which would otherwise
// split the argument.
#define KV_TYPE_BASE(fonction, ...)            \
  const TTypeInfo* fonction() {                \
    static const TTypeInfo info = __VA_ARGS__; \
    return &info;                              \
  }

KV_TYPE_BASE(Boolean, [] {
  TTypeInfo t = Ordinal("Boolean", TTypeKind::tkEnumeration, TOrdType::otUByte, 0, 1, 1);
  t.NomsValeurs = {QStringLiteral("False"), QStringLiteral("True")};
  return t;
}())
KV_TYPE_BASE(AnsiChar, Ordinal("AnsiChar", TTypeKind::tkChar, TOrdType::otUByte, 0, 255, 1))
KV_TYPE_BASE(Char, Ordinal("Char", TTypeKind::tkWChar, TOrdType::otUWord, 0, 65535, 2))
KV_TYPE_BASE(ShortInt, Ordinal("ShortInt", TTypeKind::tkInteger, TOrdType::otSByte, -128, 127, 1))
KV_TYPE_BASE(SmallInt, Ordinal("SmallInt", TTypeKind::tkInteger, TOrdType::otSWord, -32768, 32767, 2))
KV_TYPE_BASE(Integer, Ordinal("Integer", TTypeKind::tkInteger, TOrdType::otSLong, INT32_MIN, INT32_MAX, 4))
KV_TYPE_BASE(Byte, Ordinal("Byte", TTypeKind::tkInteger, TOrdType::otUByte, 0, 255, 1))
KV_TYPE_BASE(Word, Ordinal("Word", TTypeKind::tkInteger, TOrdType::otUWord, 0, 65535, 2))
KV_TYPE_BASE(Cardinal, Ordinal("Cardinal", TTypeKind::tkInteger, TOrdType::otULong, 0, UINT32_MAX, 4))
KV_TYPE_BASE(Int64, [] {
  TTypeInfo t = Ordinal("Int64", TTypeKind::tkInt64, TOrdType::otSLong, INT64_MIN, INT64_MAX, 8);
  return t;
}())
KV_TYPE_BASE(UInt64, [] {
  TTypeInfo t = Ordinal("UInt64", TTypeKind::tkInt64, TOrdType::otULong, 0, INT64_MAX, 8);
  return t;
}())
KV_TYPE_BASE(Single, Flottant("Single", TFloatType::ftSingle, 4, 4, sizeof(float)))
KV_TYPE_BASE(Double, Flottant("Double", TFloatType::ftDouble, 8, 8, sizeof(double)))
KV_TYPE_BASE(Extended, Flottant("Extended", TFloatType::ftExtended, 10, 8, sizeof(long double)))
KV_TYPE_BASE(Comp, Flottant("Comp", TFloatType::ftComp, 8, 8, sizeof(int64_t)))
KV_TYPE_BASE(Currency, Flottant("Currency", TFloatType::ftCurr, 8, 8, sizeof(int64_t)))
KV_TYPE_BASE(DateTime, Flottant("TDateTime", TFloatType::ftDouble, 8, 8, sizeof(double)))
KV_TYPE_BASE(String, Reference("string", TTypeKind::tkUString, sizeof(QString)))
KV_TYPE_BASE(ShortString, DeclarerChaineCourte(QStringLiteral("ShortString"), 255))
KV_TYPE_BASE(ClassRef, Reference("TClass", TTypeKind::tkClassRef, sizeof(TClass)))
KV_TYPE_BASE(Pointer, Reference("Pointer", TTypeKind::tkPointer, sizeof(void*)))
KV_TYPE_BASE(IInterface, Reference("IInterface", TTypeKind::tkInterface, sizeof(void*)))
KV_TYPE_BASE(TObject, [] {
  TTypeInfo t = Reference("TObject", TTypeKind::tkClass, sizeof(void*));
  t.Classe = ClasseTObject();
  return t;
}())

#undef KV_TYPE_BASE

const TTypeInfo* Guid() {
  // This local structure stands in for TGUID so that its fields can be declared by member pointer.
  // The offsets come out as 0, 4, 6 and 8, for a size of 16 and an alignment of 4.
  struct TGuidEnDeclaration {
    uint32_t D1;
    uint16_t D2;
    uint16_t D3;
    std::array<uint8_t, 8> D4;
  };
  static_assert(sizeof(TGuidEnDeclaration) == sizeof(TGUID));
  static const TTypeInfo info = [] {
    TTypeInfo t = TDeclarationEnregistrement<TGuidEnDeclaration>(QStringLiteral("TGUID"))
                      .Champ("D1", &TGuidEnDeclaration::D1)
                      .Champ("D2", &TGuidEnDeclaration::D2)
                      .Champ("D3", &TGuidEnDeclaration::D3)
                      .Champ("D4", &TGuidEnDeclaration::D4)
                      .Terminer();
    t.TailleNative = sizeof(TGUID);
    return t;
  }();
  return &info;
}

}  // namespace TypesBase

TTypeInfo DeclarerEnumerationBrute(const QString& nom, std::size_t taille, const QStringList& noms) {
  if (noms.isEmpty()) throw EArgumentException(QStringLiteral("Énumération %1 sans valeur").arg(nom));
  TTypeInfo t;
  t.Nom = nom;
  t.Kind = TTypeKind::tkEnumeration;
  // Any size other than 1 or 2 is taken as four bytes; DeclarerEnumeration restricts it to 1, 2 or
  // 4 at compile time.
  t.OrdType = taille == 1 ? TOrdType::otUByte : (taille == 2 ? TOrdType::otUWord : TOrdType::otULong);
  t.MinValue = 0;
  // Value i bears the name noms[i], so the names must follow an enumeration that counts from 0
  // without gaps.
  t.MaxValue = noms.size() - 1;
  t.NomsValeurs = noms;
  t.Taille = int32_t(taille);
  t.Alignement = int32_t(taille);
  t.TailleNative = taille;
  return t;
}

TTypeInfo DeclarerIntervalle(const QString& nom, int64_t min, int64_t max) {
  int32_t taille = 4;
  const TOrdType ord = OrdTypePour(min, max, taille);
  TTypeInfo t = Ordinal("", TTypeKind::tkInteger, ord, min, max, taille);
  // Ordinal takes its name as Latin-1 text, so the QString is set afterwards and keeps all its
  // characters.
  t.Nom = nom;
  return t;
}

TTypeInfo DeclarerEnsemble(const QString& nom, const TTypeInfo* typeElement) {
  // Bounds are tested on the element type, so a set of Integer is refused while a set of Byte
  // passes.
  if (!typeElement || !typeElement->EstOrdinal() || typeElement->MinValue < 0 || typeElement->MaxValue > 255)
    throw EArgumentException(QStringLiteral("Ensemble %1 : type d'élément incorrect").arg(nom));
  TTypeInfo t;
  t.Nom = nom;
  t.Kind = TTypeKind::tkSet;
  t.TypeElement = typeElement;
  // Counts the bytes touched, as TEnsembleOctets does: 8..15 gives 1 - 1 + 1 = 1 byte, and 5..20
  // gives 2 - 0 + 1 = 3, raised to 4. The two formulas must stay in step.
  int32_t octets = int32_t(typeElement->MaxValue / 8 - typeElement->MinValue / 8 + 1);
  if (octets == 3) octets = 4;
  t.Taille = octets;
  t.Alignement = (octets == 1 || octets == 2 || octets == 4) ? octets : 1;
  t.TailleNative = std::size_t(octets);
  return t;
}

TTypeInfo DeclarerChaineCourte(const QString& nom, int capacite) {
  if (capacite < 1 || capacite > 255)
    throw EArgumentException(QStringLiteral("Chaîne courte %1 : capacité incorrecte").arg(nom));
  TTypeInfo t;
  t.Nom = nom;
  t.Kind = TTypeKind::tkString;
  t.Capacite = capacite;
  // The extra byte holds the length, so a capacity of 255 takes 256 bytes.
  t.Taille = capacite + 1;
  t.Alignement = 1;
  t.TailleNative = std::size_t(capacite + 1);
  return t;
}

namespace detail_infos {

const TTypeInfo* EntierDeTaille(std::size_t taille, bool signe) {
  switch (taille) {
    case 1: return signe ? TypesBase::ShortInt() : TypesBase::Byte();
    case 2: return signe ? TypesBase::SmallInt() : TypesBase::Word();
    case 4: return signe ? TypesBase::Integer() : TypesBase::Cardinal();
    case 8: return signe ? TypesBase::Int64() : TypesBase::UInt64();
    // A null answer makes TypeInfoDe report the type as having no information.
    default: return nullptr;
  }
}

TTypeInfo ConstruireEnregistrement(const QString& nom, std::size_t tailleNative,
                                   const QList<TChampEnregistrement>& champs, bool compacte,
                                   const QList<TAttributType>& attributs) {
  TTypeInfo t;
  t.Nom = nom;
  t.Kind = TTypeKind::tkRecord;
  t.TailleNative = tailleNative;
  t.Attributs = attributs;
  int32_t position = 0;
  int32_t alignementRecord = 1;
  bool tailleConnue = true;
  for (TChampEnregistrement c : champs) {
    // With a Byte, an Integer and a Word, the offsets are 0, 4 and 8, and the end at 10 rounds up
    // to a size of 12. Packed, they are 0, 1 and 5 for a size of 7.
    const int32_t alignement = compacte ? 1 : std::clamp(c.Alignement, 1, AlignementMax);
    position = Arrondir(position, alignement);
    c.Offset = position;
    // A field of unknown size adds nothing to the position, so the offsets after it are computed
    // as if it were empty, and the whole record's size becomes -1.
    if (c.Taille < 0) tailleConnue = false;
    position += std::max(c.Taille, 0);
    alignementRecord = std::max(alignementRecord, alignement);
    t.Champs.append(c);
  }
  t.Alignement = alignementRecord;
  t.Taille = tailleConnue ? Arrondir(position, alignementRecord) : -1;
  return t;
}

TTypeInfo ConstruireTableau(const TTypeInfo* element, const TTypeInfo* index, int32_t nombre, std::size_t pasNatif,
                            std::size_t tailleNative) {
  // The index type must have exactly one value per element: bounds 0 and 1 fit an array of 2. With
  // no index type, the elements are numbered from 0 and nothing is checked.
  if (index && (!index->EstOrdinal() || index->MaxValue - index->MinValue + 1 != nombre))
    throw EArgumentException(
        QStringLiteral("Tableau indexé par %1 : le nombre d'éléments ne correspond pas").arg(index->Nom));
  TTypeInfo t;
  t.Kind = TTypeKind::tkArray;
  t.TypeElement = element;
  t.TypeIndex = index;
  t.NombreElements = nombre;
  t.PasNatif = pasNatif;
  t.TailleNative = tailleNative;
  const QString nomElement = element ? element->Nom : QStringLiteral("?");
  t.Nom = index ? QStringLiteral("array[%1] of %2").arg(index->Nom, nomElement)
                : QStringLiteral("array[0..%1] of %2").arg(nombre - 1).arg(nomElement);
  t.Taille = element && element->Taille >= 0 ? element->Taille * nombre : -1;
  t.Alignement = element ? element->Alignement : 1;
  return t;
}

TTypeInfo ConstruireTableauDynamique(const TTypeInfo* element, const TAccesTableauDynamique* acces,
                                     std::size_t tailleNative) {
  // The size is that of the reference, not of the contents; elements are reached through acces,
  // which is kept as a pointer and must outlive the result.
  TTypeInfo t = Reference("", TTypeKind::tkDynArray, tailleNative);
  t.Nom = QStringLiteral("TArray<%1>").arg(element ? element->Nom : QStringLiteral("?"));
  t.TypeElement = element;
  t.TableauDynamique = acces;
  return t;
}

TTypeInfo ConstruireClasse(TClass classe) {
  TTypeInfo t = Reference("", TTypeKind::tkClass, sizeof(void*));
  // A null class still gets the name TObject, but Classe stays null.
  t.Nom = classe ? classe->ClassName() : QStringLiteral("TObject");
  t.Classe = classe;
  return t;
}

}  // namespace detail_infos
