/*
 * Turns values into a compact binary stream and back, with numbers stored least significant byte
 * first. Fixed-width values pass through EcrireFixe and LireFixe to EcrireOctets and LireOctets,
 * while strings and streams are blocks led by a four-byte count. Write and Read choose a layout
 * from the type information for enumerations, sets and dynamic arrays, and hand other kinds to the
 * base class. Array elements go back through them, so arrays can nest. The transfer methods return
 * the number of bytes moved, and a negative result means failure, which the readers test before
 * they store a value.
 */
#include "serialisation/BinaryFormatter.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "foundation/reflexion/CodageOctets.h"
#include "foundation/dates/Format.h"
#include "serialisation/TextesSerialisation.h"

namespace {
constexpr int64_t TailleMorceauCopie = 64 * 1024;
}

TBinaryFormatter::TBinaryFormatter(const TEncodage* encodage, bool leverExceptions, QIODevice* flux, bool possedeFlux,
                                   IInterface* controleur)
    : TCustomFormatterSur(encodage, leverExceptions, flux, possedeFlux, controleur) {}

// --- Raw transfer --------------------------------------------------------------

int32_t TBinaryFormatter::EcrireBuffer(const void* donnees, int32_t nombre) {
  // Zero or negative sizes move nothing and count as success, so callers need no test of their own
  // for empty data.
  if (nombre <= 0) return 0;
  if (GetFlux()->write(static_cast<const char*>(donnees), nombre) != nombre) return EchecEcriture();
  return nombre;
}

int32_t TBinaryFormatter::LireBuffer(void* donnees, int32_t nombre) {
  if (nombre <= 0) return 0;
  if (GetFlux()->read(static_cast<char*>(donnees), nombre) != nombre) return EchecLecture();
  return nombre;
}

// Rejects a length announced by the stream before anything is allocated for it. A sequential
// device cannot tell how much is left, so there only the sign and the fixed maximum are checked.
void TBinaryFormatter::VerifierLongueur(int64_t nombre) {
  QIODevice* flux = GetFlux();
  if (nombre < 0 || nombre > LimitesFlux::LongueurMaxFlux ||
      (!flux->isSequential() && nombre > LimitesFlux::OctetsRestants(flux)))
    throw EReadError(Format(ChargerChaine(Formatter_RS_LongueurIncorrecte_D), {nombre}));
}

int32_t TBinaryFormatter::EcrireBloc(const char* donnees, int64_t nombre) {
  // The count is stored as a signed 32-bit number, so a larger block could not be described to the
  // reader.
  if (nombre > INT32_MAX) throw CreerErreurEcriture();
  uint8_t compte[4];
  CodageOctets::EcrireLE(compte, int32_t(nombre));
  if (EcrireBuffer(compte, 4) < 0) return -1;
  if (nombre > 0 && GetFlux()->write(donnees, nombre) != nombre) throw CreerErreurEcriture();
  // The result includes the four bytes of the count: a block of 5 bytes returns 9, and an empty
  // one returns 4.
  return int32_t(4 + nombre);
}

int32_t TBinaryFormatter::LireCompte(int64_t& nombre) {
  uint8_t compte[4];
  if (LireBuffer(compte, 4) < 0) return -1;
  const int32_t n = CodageOctets::LireLE<int32_t>(compte);
  // A negative count is taken as an empty block, not as an error; only positive counts need the
  // length check.
  nombre = n > 0 ? n : 0;
  if (nombre > 0) VerifierLongueur(nombre);
  return 4;
}

int32_t TBinaryFormatter::EcrireFlux(QIODevice* flux) {
  // A seekable source is copied from its beginning wherever it stood; a sequential one gives only
  // what is still to be read.
  if (!flux->isSequential()) flux->seek(0);
  // The whole content is loaded first because its size has to be written ahead of it.
  const QByteArray contenu = flux->readAll();
  return EcrireBloc(contenu.constData(), contenu.size());
}

int32_t TBinaryFormatter::LireFlux(QIODevice* flux) {
  int64_t nombre = 0;
  if (LireCompte(nombre) < 0) return -1;
  QByteArray morceau;
  // Copies in pieces so that memory use does not grow with the block. With 64 KiB pieces, 150000
  // bytes are moved as 65536, 65536 and 18928. A short piece raises, but the pieces before it have
  // already been written to the destination.
  for (int64_t reste = nombre; reste > 0;) {
    const int64_t taille = std::min(reste, TailleMorceauCopie);
    morceau = GetFlux()->read(taille);
    if (morceau.size() != taille) throw CreerErreurLecture();
    if (flux->write(morceau) != taille) throw CreerErreurEcriture();
    reste -= taille;
  }
  return int32_t(4 + nombre);
}

// Fixed-width values and sets go through this pair, whereas the counts of blocks call EcrireBuffer
// and LireBuffer directly.
int32_t TBinaryFormatter::EcrireOctets(const void* donnees, int32_t nombre) { return EcrireBuffer(donnees, nombre); }
int32_t TBinaryFormatter::LireOctets(void* donnees, int32_t nombre) { return LireBuffer(donnees, nombre); }

// --- Fixed-width values ----------------------------------------------------------

template <class T>
int32_t TBinaryFormatter::EcrireFixe(T valeur) {
  uint8_t octets[sizeof(T)];
  CodageOctets::EcrireLE(octets, valeur);
  return EcrireOctets(octets, int32_t(sizeof(T)));
}

template <class T>
int32_t TBinaryFormatter::LireFixe(T& valeur) {
  uint8_t octets[sizeof(T)];
  const int32_t lu = LireOctets(octets, int32_t(sizeof(T)));
  // On failure the caller's variable keeps its former value, since the local bytes may be only
  // partly filled.
  if (lu >= 0) valeur = CodageOctets::LireLE<T>(octets);
  return lu;
}

// Reads the bits as an unsigned integer of the same width, then reinterprets them without numeric
// conversion: four bytes for a float, eight for a double.
template <class T>
int32_t TBinaryFormatter::LireBits(T& valeur) {
  using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
  Bits bits = 0;
  const int32_t lu = LireFixe(bits);
  if (lu >= 0) valeur = std::bit_cast<T>(bits);
  return lu;
}

int32_t TBinaryFormatter::EcrireBool(bool v) { return EcrireFixe<uint8_t>(v ? 1 : 0); }
int32_t TBinaryFormatter::LireBool(bool& v) {
  uint8_t b = 0;
  const int32_t lu = LireFixe(b);
  // Writing gives 0 or 1, but reading accepts every non-zero byte as true.
  if (lu >= 0) v = b != 0;
  return lu;
}
int32_t TBinaryFormatter::EcrireChar(char16_t v) { return EcrireFixe<uint16_t>(v); }
int32_t TBinaryFormatter::LireChar(char16_t& v) {
  uint16_t c = 0;
  const int32_t lu = LireFixe(c);
  if (lu >= 0) v = char16_t(c);
  return lu;
}
int32_t TBinaryFormatter::EcrireShortInt(int8_t v) { return EcrireFixe(v); }
int32_t TBinaryFormatter::LireShortInt(int8_t& v) { return LireFixe(v); }
int32_t TBinaryFormatter::EcrireSmallInt(int16_t v) { return EcrireFixe(v); }
int32_t TBinaryFormatter::LireSmallInt(int16_t& v) { return LireFixe(v); }
int32_t TBinaryFormatter::EcrireLongInt(int32_t v) { return EcrireFixe(v); }
int32_t TBinaryFormatter::LireLongInt(int32_t& v) { return LireFixe(v); }
int32_t TBinaryFormatter::EcrireInt64(int64_t v) { return EcrireFixe(v); }
int32_t TBinaryFormatter::LireInt64(int64_t& v) { return LireFixe(v); }
int32_t TBinaryFormatter::EcrireByte(uint8_t v) { return EcrireFixe(v); }
int32_t TBinaryFormatter::LireByte(uint8_t& v) { return LireFixe(v); }
int32_t TBinaryFormatter::EcrireWord(uint16_t v) { return EcrireFixe(v); }
int32_t TBinaryFormatter::LireWord(uint16_t& v) { return LireFixe(v); }
int32_t TBinaryFormatter::EcrireLongWord(uint32_t v) { return EcrireFixe(v); }
int32_t TBinaryFormatter::LireLongWord(uint32_t& v) { return LireFixe(v); }

// Floating values travel as the bits of their IEEE 754 form.
int32_t TBinaryFormatter::EcrireSingle(float v) { return EcrireFixe(std::bit_cast<uint32_t>(v)); }
int32_t TBinaryFormatter::LireSingle(float& v) { return LireBits(v); }
int32_t TBinaryFormatter::EcrireDouble(double v) { return EcrireFixe(std::bit_cast<uint64_t>(v)); }
int32_t TBinaryFormatter::LireDouble(double& v) { return LireBits(v); }
int32_t TBinaryFormatter::EcrireExtended(long double v) {
  // The stored size is fixed by TailleExtended and not by sizeof(long double), which differs
  // between platforms.
  uint8_t octets[CodageOctets::TailleExtended];
  CodageOctets::EcrireExtendedLE(octets, v);
  return EcrireOctets(octets, CodageOctets::TailleExtended);
}
int32_t TBinaryFormatter::LireExtended(long double& v) {
  uint8_t octets[CodageOctets::TailleExtended];
  const int32_t lu = LireOctets(octets, CodageOctets::TailleExtended);
  if (lu >= 0) v = CodageOctets::LireExtendedLE(octets);
  return lu;
}
int32_t TBinaryFormatter::EcrireTDateTime(TDateTime v) { return EcrireDouble(v); }
int32_t TBinaryFormatter::LireTDateTime(TDateTime& v) { return LireDouble(v); }

int32_t TBinaryFormatter::EcrireGUID(const TGUID& v) {
  const auto octets = v.VersOctets();
  return EcrireOctets(octets.data(), int32_t(octets.size()));
}
int32_t TBinaryFormatter::LireGUID(TGUID& v) {
  std::array<uint8_t, 16> octets{};
  const int32_t lu = LireOctets(octets.data(), int32_t(octets.size()));
  if (lu >= 0) v = TGUID::DepuisOctets(octets.data());
  return lu;
}

// --- Strings ---------------------------------------------------------------------

int32_t TBinaryFormatter::EcrireString(const QString& v) {
  // The count written is in encoded bytes, not characters: with UTF-8, "é" is announced as 2 and
  // takes 6 bytes in all.
  const QByteArray octets = EncodageExige()->GetBytes(v);
  return EcrireBloc(octets.constData(), octets.size());
}

int32_t TBinaryFormatter::LireString(QString& v) {
  // Cleared first, so the caller holds an empty string, not its old text, when the count is zero
  // or the read fails.
  v.clear();
  const TEncodage* encodage = EncodageExige();
  int64_t nombre = 0;
  if (LireCompte(nombre) < 0) return -1;
  if (nombre == 0) return 4;
  const QByteArray octets = GetFlux()->read(nombre);
  if (octets.size() != nombre) throw CreerErreurLecture();
  v = encodage->GetString(octets);
  return int32_t(4 + nombre);
}

// --- Values by type information ----------------------------------------------------

int32_t TBinaryFormatter::Write(const void* valeur, const TTypeInfo* type) {
  // Only these three kinds have a layout of their own here; other kinds, and a null type, are left
  // to the base class.
  if (type) {
    switch (type->Kind) {
      case TTypeKind::tkEnumeration: return EcrireEnumeration(valeur, type);
      case TTypeKind::tkSet: return EcrireEnsemble(valeur, type);
      case TTypeKind::tkDynArray: return EcrireTableauDynamique(valeur, type);
      default: break;
    }
  }
  return TCustomFormatterSur::Write(valeur, type);
}

int32_t TBinaryFormatter::Read(void* valeur, const TTypeInfo* type) {
  if (type) {
    switch (type->Kind) {
      case TTypeKind::tkEnumeration: return LireEnumeration(valeur, type);
      case TTypeKind::tkSet: return LireEnsemble(valeur, type);
      case TTypeKind::tkDynArray: return LireTableauDynamique(valeur, type);
      default: break;
    }
  }
  return TCustomFormatterSur::Read(valeur, type);
}

int32_t TBinaryFormatter::EcrireEnumeration(const void* valeur, const TTypeInfo* type) {
  const int64_t v = type->LireOrdinal(valeur);
  // Writing checks the range only when exceptions are enabled, while reading checks it in both
  // cases.
  if (GetLeverExceptions() && (v < type->MinValue || v > type->MaxValue))
    throw ERangeError(ChargerChaine(Formatter_RS_ErreurEcriture));
  return EcrireCardinal(uint32_t(v));
}

int32_t TBinaryFormatter::LireEnumeration(void* valeur, const TTypeInfo* type) {
  uint32_t v = 0;
  const int32_t lu = LireCardinal(v);
  if (lu > 0) {
    // The check comes before the store, so a number outside the enumeration never reaches the
    // variable.
    if (int64_t(v) < type->MinValue || int64_t(v) > type->MaxValue) throw ERangeError(ChargerChaine(Formatter_RS_ErreurLecture));
    type->EcrireOrdinal(valeur, v);
  }
  return lu;
}

namespace {
struct TBornesEnsemble {
  int Octets;
  uint8_t MasquePremier;  // bits allowed in the first byte
  uint8_t MasqueDernier;  // bits allowed in the last byte
};

// A set is stored from the byte holding its lowest element to the byte holding its highest. For
// elements 3 to 12 that is 12/8 - 3/8 + 1 = 2 bytes, with masks F8 for the first and 1F for the
// last. Without an element type the range is 0 to 255, hence 32 bytes.
TBornesEnsemble Bornes(const TTypeInfo* type) {
  const TTypeInfo* element = type->TypeElement;
  const int min = int(element ? element->MinValue : 0);
  const int max = int(element ? element->MaxValue : 255);
  return {max / 8 - min / 8 + 1, uint8_t(0xFF << (min % 8)), uint8_t(0xFF >> (7 - max % 8))};
}

// Only the end bytes can hold bits outside the range. When the set fits in one byte both masks
// apply to it: for elements 2 to 5, FC and 3F leave bits 2 to 5.
bool HorsBornes(const uint8_t* octets, const TBornesEnsemble& b) {
  if (octets[0] & ~b.MasquePremier) return true;
  return (octets[b.Octets - 1] & ~b.MasqueDernier) != 0;
}
}  // namespace

int32_t TBinaryFormatter::EcrireEnsemble(const void* valeur, const TTypeInfo* type) {
  const TBornesEnsemble b = Bornes(type);
  const auto* octets = static_cast<const uint8_t*>(valeur);
  if (GetLeverExceptions() && HorsBornes(octets, b)) throw ERangeError(ChargerChaine(Formatter_RS_ErreurEcriture));
  return EcrireOctets(octets, b.Octets);
}

int32_t TBinaryFormatter::LireEnsemble(void* valeur, const TTypeInfo* type) {
  const TBornesEnsemble b = Bornes(type);
  // Thirty-two bytes hold the largest set, 256 elements. Reading into this local array keeps the
  // caller's set unchanged if the bytes are short or out of range.
  std::array<uint8_t, 32> octets{};
  const int32_t lu = LireOctets(octets.data(), b.Octets);
  if (lu > 0) {
    if (HorsBornes(octets.data(), b)) throw ERangeError(ChargerChaine(Formatter_RS_ErreurLecture));
    std::memcpy(valeur, octets.data(), std::size_t(b.Octets));
  }
  return lu;
}

// Gives a lower bound for the encoded size of one value, which LireTableauDynamique uses to judge
// an element count. Strings, class references and nested arrays count only their smallest form,
// because their real length is not yet known.
int64_t TBinaryFormatter::TailleEncodeeMinimale(const TTypeInfo* type) {
  const int64_t entete = GetTailleEnteteValeur();
  int64_t taille = 0;
  switch (type->Kind) {
    case TTypeKind::tkInteger: taille = entete + type->TailleOrdinale(); break;
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkDynArray: taille = entete + 4; break;
    case TTypeKind::tkSet: taille = entete + Bornes(type).Octets; break;
    case TTypeKind::tkInt64: taille = entete + 8; break;
    case TTypeKind::tkUString:
    case TTypeKind::tkClassRef: taille = 4; break;
    case TTypeKind::tkFloat:
      switch (type->FloatType) {
        case TFloatType::ftSingle: taille = entete + 4; break;
        case TFloatType::ftDouble: taille = entete + 8; break;
        case TFloatType::ftExtended: taille = entete + CodageOctets::TailleExtended; break;
        default: taille = 0; break;
      }
      break;
    default: TypeNonPrisEnCharge(false, type);
  }
  // At least one byte per element, so that multiplying by the element count can never give zero
  // and let a huge count through.
  return std::max<int64_t>(1, taille);
}

int32_t TBinaryFormatter::EcrireTableauDynamique(const void* valeur, const TTypeInfo* type) {
  const TTypeInfo* element = type->TypeElement;
  if (!element || !type->TableauDynamique)
    throw Exception(Format(ChargerChaine(BinaryFormatter_RS_TypeElementsInconnu_S), {type->Nom}));
  const TAccesTableauDynamique& acces = *type->TableauDynamique;
  void* tableau = const_cast<void*>(valeur);  // the elements are only read
  const qsizetype nombre = acces.Longueur(tableau);
  if (nombre > INT32_MAX) throw CreerErreurEcriture();
  // The element count comes first, then each element through Write, which recurses when the
  // elements are themselves arrays.
  int32_t total = EcrireInteger(int32_t(nombre));
  for (qsizetype i = 0; i < nombre; ++i) total = Cumuler(total, Write(acces.Element(tableau, i), element));
  return total;
}

int32_t TBinaryFormatter::LireTableauDynamique(void* valeur, const TTypeInfo* type) {
  const TTypeInfo* element = type->TypeElement;
  if (!element || !type->TableauDynamique)
    throw Exception(Format(ChargerChaine(BinaryFormatter_RS_TypeElementsInconnu_S), {type->Nom}));
  const int64_t tailleElement = TailleEncodeeMinimale(element);
  int32_t nombre = 0;
  int32_t total = LireInteger(nombre);
  if (total < 0) return total;
  // Unlike the count of a block, a negative element count is an error here and not an empty array.
  if (nombre < 0) throw EReadError(Format(ChargerChaine(Formatter_RS_LongueurIncorrecte_D), {nombre}));
  // Must precede the resize, which would otherwise reserve memory for any count found in the
  // stream. A count of 1000000 with elements of at least 4 bytes needs 4000000 bytes left in a
  // seekable stream. The product is computed in 64 bits so that it cannot wrap.
  VerifierLongueur(int64_t(nombre) * tailleElement);
  const TAccesTableauDynamique& acces = *type->TableauDynamique;
  acces.Redimensionner(valeur, nombre);
  for (int32_t i = 0; i < nombre; ++i) total = Cumuler(total, Read(acces.Element(valeur, i), element));
  return total;
}
