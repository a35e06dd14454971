/*
 * Finds and runs the comparer, serialiser and text form of a value known by its address and type
 * information. Each lookup goes through a registry built on first use: a type already in its hash
 * is answered at once, and another is worked out from its attributes, then, for comparers and
 * serialisers, from its kind and size. Comparers and serialisers take untyped addresses, so the
 * caller must pass values of the matching layout. Short strings are turned into text by
 * TexteChaineCourte wherever they are compared, written or displayed.
 */
#include "foundation/reflexion/ServicesTypes.h"

#include <QHash>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "foundation/dates/DateTime.h"
#include "foundation/dates/Format.h"
#include "foundation/reflexion/Comparaisons.h"
#include "foundation/reflexion/FormatterTypesSimples.h"
#include "foundation/texte/Encodages.h"

namespace {

// Works on copies, so the addresses need no particular alignment for T. It relies on < rather than
// on a subtraction, which could overflow: with int32_t, the minimum value against 1 still gives
// -1.
template <class T>
int Trois(const void* a, const void* b) {
  T x, y;
  std::memcpy(&x, a, sizeof(T));
  std::memcpy(&y, b, sizeof(T));
  return x < y ? -1 : (y < x ? 1 : 0);
}

double Reel(const void* p) {
  double v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Puts year and month on one continuous scale so that they compare as a single integer: December
// 2023 gives 2023 * 12 + 12 = 24288 and January 2024 gives 24289. The 0 returned for an invalid
// date is not a month, so valide must be tested before the result is used.
int MoisDe(double d, bool& valide) {
  valide = EstDateTimeValide(d);
  if (!valide) return 0;
  int annee = 0, mois = 0, jour = 0;
  DecodeDate(d, annee, mois, jour);
  return annee * 12 + mois;
}

// Single-byte texts are Windows-1252.
QString DepuisOctetsCourts(const uint8_t* octets, int longueur) {
  return DepuisWindows1252(reinterpret_cast<const char*>(octets), longueur);
}

// --- Short strings by capacity ----------------------------------------------

template <int N>
void SerialiserChaineCourte(TypeModeSerialisation mode, void* contenu, IFormatterTypesSimples* f) {
  // The storage must hold N + 1 bytes: the length byte, then up to N characters.
  auto* octets = static_cast<uint8_t*>(contenu);
  if (mode == TypeModeSerialisation::mSerialise) {
    f->EcrireString(TexteChaineCourte(contenu));
    return;
  }
  QString texte;
  // Nothing has been written to contenu at this point, so a negative result leaves the previous
  // string as it was.
  if (f->LireString(texte) < 0) return;
  const QByteArray brut = VersWindows1252(texte);
  // The cut applies to the encoded bytes, not to the QString. With N = 20, a text of 300 bytes
  // gives min(300, 20) = 20; as N is at most 255 in the table below, the length also fits in its
  // single byte. Bytes beyond the new length keep their old content.
  const int longueur = int(std::min<qsizetype>(brut.size(), N));
  octets[0] = uint8_t(longueur);
  std::memcpy(octets + 1, brut.constData(), std::size_t(longueur));
}

template <std::size_t... I>
constexpr std::array<TSerialiseur_, sizeof...(I)> TableChainesCourtes(std::index_sequence<I...>) {
  return {&SerialiserChaineCourte<int(I) + 1>...};
}
// Indices 0 to 254 instantiate capacities 1 to 255. The table turns a capacity known only at run
// time into a function whose N is fixed at compile time, since the serialiser signature has no
// parameter for it.
constexpr auto SerialiseursChainesCourtes = TableChainesCourtes(std::make_index_sequence<255>());

// --- Registries ------------------------------------------------------------------

template <class T>
T PremierAttribut(const TTypeInfo* type, TAttributType::Genre genre, T TAttributType::*champ) {
  // The first attribute of the requested kind decides, even if its field is null; later ones are
  // not looked at. For comparers and serialisers a null result leads on to the rule by kind.
  for (const TAttributType& a : type->Attributs)
    if (a.Sorte == genre) return a.*champ;
  return nullptr;
}

// A width without a case gives nullptr instead of a comparer that would read the wrong number of
// bytes: a two-byte enumeration, for example, has none.
TComparateur_ ComparateurParGenre(const TTypeInfo* type, int32_t taille) {
  switch (type->Kind) {
    case TTypeKind::tkInteger:
      if (taille == 1) return &TBaseComparer::ComparerByte;
      if (taille == 2) return &TBaseComparer::ComparerWord;
      if (taille == 4) return &TBaseComparer::ComparerInteger;
      return nullptr;
    case TTypeKind::tkEnumeration:
    // A one-byte set is ordered by the number its bits form, not by inclusion: {0, 1} is 3 and
    // comes before {2}, which is 4.
    case TTypeKind::tkSet: return taille == 1 ? &TBaseComparer::ComparerByte : nullptr;
    case TTypeKind::tkFloat: return taille == 8 ? &TBaseComparer::ComparerReal : nullptr;
    case TTypeKind::tkString: return &TBaseComparer::ComparerShortTexte;
    case TTypeKind::tkUString: return &TBaseComparer::ComparerTexte;
    case TTypeKind::tkClass: return &TBaseComparer::ComparerTObject;
    default: return nullptr;
  }
}

// Enumerations, sets and classes have no rule here, unlike in ComparateurParGenre. Such a type can
// therefore have a comparer and still no serialiser, unless the base table or an attribute
// supplies one.
TSerialiseur_ SerialiseurParGenre(const TTypeInfo* type, int32_t taille) {
  switch (type->Kind) {
    case TTypeKind::tkInteger:
      if (taille == 4) return &TBaseSerialiseur::SerialiserInteger;
      // Narrower integers: the serialiser of their width.
      if (taille == 1)
        return type->EstSigne() ? &TBaseSerialiseur::SerialiserShortInt : &TBaseSerialiseur::SerialiserByte;
      if (taille == 2)
        return type->EstSigne() ? &TBaseSerialiseur::SerialiserSmallInt : &TBaseSerialiseur::SerialiserWord;
      return nullptr;
    case TTypeKind::tkFloat: return taille == 8 ? &TBaseSerialiseur::SerialiserReal : nullptr;
    case TTypeKind::tkString: return TBaseSerialiseur::SerialiserShortStringDeCapacite(type->Capacite);
    case TTypeKind::tkUString: return &TBaseSerialiseur::SerialiserString;
    default: return nullptr;
  }
}

// A cache from type to service. T must be a pointer type, because nullptr stands for "no service".
template <class T>
class TInfosGlobales {
 public:
  using TCalcul = T (*)(const TTypeInfo*, int32_t);
  TInfosGlobales(QHash<const TTypeInfo*, T> base, TCalcul calcul) : FInfos(std::move(base)), FCalcul(calcul) {}
  // A type seeded through the constructor is found at the first test, so FCalcul never runs for it
  // and neither its attributes nor taille is consulted. The key is the address of the type
  // information, without the size.
  T GetInfo(const TTypeInfo* type, int32_t taille) {
    if (const auto it = FInfos.constFind(type); it != FInfos.cend()) return *it;
    // FCalcul reads the type's fields, so a null type must not reach it. Its nullptr answer is
    // then stored under the null key like any other.
    const T info = type ? FCalcul(type, taille) : nullptr;
    FInfos.insert(type, info);
    return info;
  }

 private:
  QHash<const TTypeInfo*, T> FInfos;
  TCalcul FCalcul;
};

// DateTime is seeded with the exact ComparerDate; the rule by kind would give an eight-byte float
// the tolerant ComparerReal.
TInfosGlobales<TComparateur_>& InfosGlobalesComparateurs() {
  static TInfosGlobales<TComparateur_> infos(
      {{TypesBase::Cardinal(), &TBaseComparer::ComparerCardinal},
       {TypesBase::DateTime(), &TBaseComparer::ComparerDate},
       {TypesBase::Boolean(), &TBaseComparer::ComparerBoolean},
       {TypesBase::Integer(), &TBaseComparer::ComparerInteger},
       {TypesBase::Double(), &TBaseComparer::ComparerReal},
       {TypesBase::Word(), &TBaseComparer::ComparerWord},
       {TypesBase::Char(), &TBaseComparer::ComparerChar},
       {TypesBase::AnsiChar(), &TBaseComparer::ComparerAnsiChar},
       {TypesBase::Int64(), &TBaseComparer::ComparerInt64},
       {TypesBase::Guid(), &TBaseComparer::ComparerTGUID}},
      [](const TTypeInfo* type, int32_t taille) -> TComparateur_ {
        if (TComparateur_ c = PremierAttribut(type, TAttributType::Genre::DefaultComparer, &TAttributType::Comparateur))
          return c;
        return ComparateurParGenre(type, taille);
      });
  return infos;
}

// Char has to be seeded because SerialiseurParGenre has no case for character kinds. Int64,
// AnsiChar and Guid are in the comparers' table but not in this one, so their serialiser can come
// only from an attribute or from the rule by kind.
TInfosGlobales<TSerialiseur_>& InfosGlobalesSerialiseurs() {
  static TInfosGlobales<TSerialiseur_> infos(
      {{TypesBase::Cardinal(), &TBaseSerialiseur::SerialiserCardinal},
       {TypesBase::DateTime(), &TBaseSerialiseur::SerialiserTDateTime},
       {TypesBase::Boolean(), &TBaseSerialiseur::SerialiserBool},
       {TypesBase::Integer(), &TBaseSerialiseur::SerialiserInteger},
       {TypesBase::Double(), &TBaseSerialiseur::SerialiserReal},
       {TypesBase::Word(), &TBaseSerialiseur::SerialiserWord},
       {TypesBase::Char(), &TBaseSerialiseur::SerialiserChar},
       {TypesBase::String(), &TBaseSerialiseur::SerialiserString}},
      [](const TTypeInfo* type, int32_t taille) -> TSerialiseur_ {
        if (TSerialiseur_ s =
                PremierAttribut(type, TAttributType::Genre::DefaultSerializer, &TAttributType::Serialisateur))
          return s;
        return SerialiseurParGenre(type, taille);
      });
  return infos;
}

// There is no seed and no rule by kind: without a DefaultStringRepr attribute the answer is
// nullptr. The size plays no part.
TInfosGlobales<TClassStringReprDecl>& InfosGlobalesStringRepr() {
  static TInfosGlobales<TClassStringReprDecl> infos({}, [](const TTypeInfo* type, int32_t) -> TClassStringReprDecl {
    return PremierAttribut(type, TAttributType::Genre::DefaultStringRepr, &TAttributType::StringRepr);
  });
  return infos;
}

}  // namespace

// --- Base comparers ----------------------------------------------------------------

int TBaseComparer::ComparerAnsiChar(const void* a, const void* b) { return Trois<uint8_t>(a, b); }
int TBaseComparer::ComparerBoolean(const void* a, const void* b) { return Trois<uint8_t>(a, b); }
int TBaseComparer::ComparerByte(const void* a, const void* b) { return Trois<uint8_t>(a, b); }
int TBaseComparer::ComparerWord(const void* a, const void* b) { return Trois<uint16_t>(a, b); }
int TBaseComparer::ComparerChar(const void* a, const void* b) { return Trois<uint16_t>(a, b); }
int TBaseComparer::ComparerCardinal(const void* a, const void* b) { return Trois<uint32_t>(a, b); }
int TBaseComparer::ComparerInteger(const void* a, const void* b) { return Trois<int32_t>(a, b); }
int TBaseComparer::ComparerLongInt(const void* a, const void* b) { return Trois<int32_t>(a, b); }
int TBaseComparer::ComparerInt64(const void* a, const void* b) { return Trois<int64_t>(a, b); }
int TBaseComparer::ComparerDouble(const void* a, const void* b) { return Trois<double>(a, b); }
int TBaseComparer::ComparerDate(const void* a, const void* b) { return Trois<double>(a, b); }

// The tolerance follows the smaller magnitude, with a floor for values near zero. Between 1000000
// and 1000000.0000005 it is about 1e6 * 1e-12 = 1e-6, so they are equal; between 0 and 5e-13 the
// floor of 1e-12 applies and they are equal too.
int TBaseComparer::ComparerReal(const void* a, const void* b) {
  if (std::memcmp(a, b, sizeof(double)) == 0) return 0;
  const double x = Reel(a), y = Reel(b);
  const double tolerance = std::max(std::min(std::fabs(x), std::fabs(y)) * 1e-12, 1e-12);
  if (std::fabs(x - y) <= tolerance) return 0;
  return x < y ? -1 : (y < x ? 1 : 0);
}

int TBaseComparer::ComparerMois(const void* a, const void* b) {
  bool va = false, vb = false;
  const int ma = MoisDe(Reel(a), va), mb = MoisDe(Reel(b), vb);
  if (!va || !vb) return ComparerDouble(a, b);  // not dates: by value
  return ma < mb ? -1 : (mb < ma ? 1 : 0);
}

int TBaseComparer::ComparerShortString(const void* a, const void* b) {
  return ComparerTexteUtilisateur(TexteChaineCourte(a), TexteChaineCourte(b), false);
}

int TBaseComparer::ComparerShortTexte(const void* a, const void* b) {
  return ComparerTexteUtilisateur(TexteChaineCourte(a), TexteChaineCourte(b), true);
}

int TBaseComparer::ComparerString(const void* a, const void* b) {
  return ComparerTexteUtilisateur(*static_cast<const QString*>(a), *static_cast<const QString*>(b), false);
}

int TBaseComparer::ComparerTexte(const void* a, const void* b) {
  return ComparerTexteUtilisateur(*static_cast<const QString*>(a), *static_cast<const QString*>(b), true);
}

// Each argument is the address of a reference, not of the object itself: the pointer stored there
// is compared as an unsigned integer. The resulting order can change from one run to the next.
int TBaseComparer::ComparerTObject(const void* a, const void* b) { return Trois<uintptr_t>(a, b); }

int TBaseComparer::ComparerTGUID(const void* a, const void* b) {
  const auto x = static_cast<const TGUID*>(a)->VersOctets();
  const auto y = static_cast<const TGUID*>(b)->VersOctets();
  const int r = std::memcmp(x.data(), y.data(), x.size());
  // memcmp promises only the sign of its result, which is reduced here to the -1, 0 or 1 every
  // comparer must return.
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// --- Base serialisers ----------------------------------------------------------------

#define KV_SERIALISEUR(Nom, T, Couche, ParInfo)                                                         \
  void TBaseSerialiseur::Serialiser##Nom(TypeModeSerialisation m, void* c, IFormatterTypesSimples* f) { \
    T& valeur = *static_cast<T*>(c);                                                                    \
    if (m == TypeModeSerialisation::mSerialise) {                                                       \
      f->Ecrire##Nom(valeur);                                                                           \
    } else {                                                                                            \
      ViderAvantLecture(valeur);                                                                        \
      f->Lire##Nom(valeur);                                                                             \
    }                                                                                                   \
  }
// The header expands the same list for the declarations, so a new row gets both its declaration
// and its definition. When reading, the value is passed to ViderAvantLecture first, and the result
// of the formatter's read is not passed on.
KV_TYPES_SIMPLES(KV_SERIALISEUR)
#undef KV_SERIALISEUR

void TBaseSerialiseur::SerialiserShortString(TypeModeSerialisation m, void* c, IFormatterTypesSimples* f) {
  SerialiserChaineCourte<255>(m, c, f);
}

TSerialiseur_ TBaseSerialiseur::SerialiserShortStringDeCapacite(int capacite) {
  // This test must precede the table access: a capacity of 0 would turn into index -1, a huge
  // std::size_t.
  if (capacite < 1 || capacite > 255) return nullptr;
  // Capacity 255 answers with the public function, so a caller comparing pointers finds
  // SerialiserShortString itself and not the equivalent last entry of the table.
  if (capacite == 255) return &SerialiserShortString;
  return SerialiseursChainesCourtes[std::size_t(capacite - 1)];
}

// --- Registries ------------------------------------------------------------------

TComparateur_ ComparateurDuType(const TTypeInfo* type, int32_t taille) {
  return InfosGlobalesComparateurs().GetInfo(type, taille);
}
TSerialiseur_ SerialiseurDuType(const TTypeInfo* type, int32_t taille) {
  return InfosGlobalesSerialiseurs().GetInfo(type, taille);
}
TClassStringReprDecl StringReprDuType(const TTypeInfo* type, int32_t taille) {
  return InfosGlobalesStringRepr().GetInfo(type, taille);
}

// --- Texts -------------------------------------------------------------------------

QString TexteChaineCourte(const void* contenu) {
  const auto* octets = static_cast<const uint8_t*>(contenu);
  return DepuisOctetsCourts(octets + 1, octets[0]);
}

QString TexteValeur(const void* contenu, const TTypeInfo* type) {
  static const QString vide = QStringLiteral("(empty)");
  // The cases below dereference contenu without testing it again.
  if (!type || !contenu) return vide;
  switch (type->Kind) {
    case TTypeKind::tkInteger: return QString::number(type->LireOrdinal(contenu));
    case TTypeKind::tkInt64:
      // Read as signed, a value above 2^63 - 1 would be shown as negative.
      if (type->OrdType == TOrdType::otULong) return QString::number(*static_cast<const uint64_t*>(contenu));
      return QString::number(*static_cast<const int64_t*>(contenu));
    case TTypeKind::tkChar: return DepuisWindows1252(static_cast<const char*>(contenu), 1);
    case TTypeKind::tkWChar: return QString(QChar(*static_cast<const char16_t*>(contenu)));
    case TTypeKind::tkEnumeration: return type->NomValeur(type->LireOrdinal(contenu));
    case TTypeKind::tkFloat:
      switch (type->FloatType) {
        case TFloatType::ftSingle: return FloatToStr(*static_cast<const float*>(contenu));
        case TFloatType::ftDouble: return FloatToStr(*static_cast<const double*>(contenu));
        case TFloatType::ftExtended: return FloatToStr(double(*static_cast<const long double*>(contenu)));
        case TFloatType::ftComp: return QString::number(*static_cast<const int64_t*>(contenu));
        // The stored integer counts ten-thousandths: 123456 is shown as the number 12.3456.
        case TFloatType::ftCurr: return FloatToStr(double(*static_cast<const int64_t*>(contenu)) / 10000.0);
      }
      return vide;
    case TTypeKind::tkSet: {
      const TTypeInfo* element = type->TypeElement;
      if (!element) return QStringLiteral("[]");
      const auto* octets = static_cast<const uint8_t*>(contenu);
      // The set's storage starts at the byte that holds its lowest element, not at element 0. For
      // elements 10 to 20, premier is 10 / 8 = 1, so element 17 is bit 1 of octets[17 / 8 - 1],
      // that is octets[1].
      const int premier = int(element->MinValue) / 8;
      QStringList membres;
      for (int64_t i = std::max<int64_t>(element->MinValue, 0); i <= std::min<int64_t>(element->MaxValue, 31); ++i)
        if ((octets[i / 8 - premier] >> (i % 8)) & 1)
          membres << (element->Kind == TTypeKind::tkEnumeration ? element->NomValeur(i) : QString::number(i));
      return QStringLiteral("[") + membres.join(QLatin1Char(',')) + QStringLiteral("]");
    }
    case TTypeKind::tkString: return TexteChaineCourte(contenu);
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
    case TTypeKind::tkUString: return *static_cast<const QString*>(contenu);
    case TTypeKind::tkRecord: return QStringLiteral("(record)");
    case TTypeKind::tkClass: {
      const void* objet = *static_cast<const void* const*>(contenu);
      if (!objet) return vide;
      // The name comes from the type information and the object is not read, so an instance of a
      // descendant appears under the declared class.
      return Format(QStringLiteral("(%s @ %p)"), {type->Classe ? type->Classe->ClassName() : type->Nom, objet});
    }
    case TTypeKind::tkClassRef: {
      const TClass classe = *static_cast<const TClass*>(contenu);
      return classe ? classe->ClassName() : vide;
    }
    case TTypeKind::tkInterface:
    case TTypeKind::tkPointer: {
      const void* p = *static_cast<const void* const*>(contenu);
      return p ? Format(QStringLiteral("(%s @ %p)"), {type->Nom, p}) : vide;
    }
    case TTypeKind::tkArray: return QStringLiteral("(array)");
    case TTypeKind::tkDynArray:
      // Only the element count is given, not the contents; it needs the array's own access
      // description, without which the text stays general.
      if (type->TableauDynamique) return QStringLiteral("(array of %1)").arg(type->TableauDynamique->Longueur(contenu));
      return QStringLiteral("(array)");
    default: return vide;
  }
}
