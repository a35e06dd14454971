/*
 * Writes values to a stream as little-endian bytes and reads them back. Write and Read choose by
 * type information: enumerations, sets and dynamic arrays are coded here, and other kinds go to
 * the base class. Fixed-width values pass through EcrireOctets and LireOctets, while strings and
 * streams travel as a block whose byte count comes first. Counts, fixed-width values and strings
 * are taken straight from a memory stream when possible, otherwise through the device. A negative
 * result means failure, but once a block's count has passed, missing bytes raise instead.
 */
#include "serialisation/formatters/BinaryFormatter.h"

#include <QBuffer>
#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstring>

#include "foundation/dates/Format.h"
#include "foundation/noyau/CodageOctets.h"
#include "serialisation/formatters/TextesSerialisation.h"

namespace {
constexpr int64_t TailleMorceauCopie = 64 * 1024;
}

TBinaryFormatter::TBinaryFormatter(const TEncodage* encodage, bool leverExceptions, QIODevice* flux, bool possedeFlux,
                                   IInterface* controleur)
    : TCustomFormatterSur(encodage, leverExceptions, flux, possedeFlux, controleur) {}

QBuffer* TBinaryFormatter::MemoireLisible() {
  // The stream of the moment (a descendant may change it), a QBuffer itself only.
  QIODevice* flux = GetFlux();
  // The meta-object must match exactly: a subclass may override how bytes are read, and direct
  // access to the array would bypass that.
  if (!flux || flux->metaObject() != &QBuffer::staticMetaObject || !flux->isReadable()) return nullptr;
  return static_cast<QBuffer*>(flux);
}

const char* TBinaryFormatter::PrendreEnPlace(int64_t nombre) {
  QBuffer* memoire = MemoireLisible();
  if (!memoire) return nullptr;
  const qint64 position = memoire->pos();
  const QByteArray& octets = memoire->data();
  // Subtracting the position, rather than adding to it, keeps the test free of overflow. The
  // result points into the buffer's own array, so use it before the buffer is written to or
  // replaced.
  if (position < 0 || nombre > octets.size() - position || !memoire->seek(position + nombre)) return nullptr;
  return octets.constData() + position;
}

const char* TBinaryFormatter::PrendreBlocEnPlace(int64_t& nombre) {
  QBuffer* memoire = MemoireLisible();
  if (!memoire) return nullptr;
  const qint64 position = memoire->pos();
  const QByteArray& octets = memoire->data();
  if (position < 0 || octets.size() - position < 4) return nullptr;
  const int32_t n = CodageOctets::LireLE<int32_t>(reinterpret_cast<const uint8_t*>(octets.constData() + position));
  // A negative count stands for an empty block. With 10 bytes left, a count of 6 fits (10 - 4) and
  // the position moves by 10; a count of 7 gives null with the position still on the count.
  const int64_t compte = n > 0 ? n : 0;
  // The checks of VerifierLongueur, the bytes left being those of the buffer.
  if (compte > LimitesFlux::LongueurMaxFlux || compte > octets.size() - position - 4) return nullptr;
  if (!memoire->seek(position + 4 + compte)) return nullptr;
  nombre = compte;
  return octets.constData() + position + 4;
}

// --- Raw transfer --------------------------------------------------------------

int32_t TBinaryFormatter::EcrireBuffer(const void* donnees, int32_t nombre) {
  if (nombre <= 0) return 0;
  if (GetFlux()->write(static_cast<const char*>(donnees), nombre) != nombre) return EchecEcriture();
  return nombre;
}

int32_t TBinaryFormatter::LireBuffer(void* donnees, int32_t nombre) {
  if (nombre <= 0) return 0;
  // The in-place path moves the position only when all the bytes are there, so after a null the
  // device read below starts from the same place.
  if (const char* octets = PrendreEnPlace(nombre)) {
    std::memcpy(donnees, octets, std::size_t(nombre));
    return nombre;
  }
  if (GetFlux()->read(static_cast<char*>(donnees), nombre) != nombre) return EchecLecture();
  return nombre;
}

void TBinaryFormatter::VerifierLongueur(int64_t nombre) {
  // A sequential stream cannot tell how many bytes are left, so only the fixed maximum bounds it.
  QIODevice* flux = GetFlux();
  if (nombre < 0 || nombre > LimitesFlux::LongueurMaxFlux ||
      (!flux->isSequential() && nombre > LimitesFlux::OctetsRestants(flux)))
    throw EReadError(Format(ChargerChaine(Formatter_RS_LongueurIncorrecte_D), {nombre}));
}

int32_t TBinaryFormatter::EcrireBloc(const char* donnees, int64_t nombre) {
  // The count is stored as an int32, so a larger block has no valid header.
  if (nombre > INT32_MAX) throw CreerErreurEcriture();
  // A short block leaves with its count in one write.
  constexpr int64_t Court = 252;
  uint8_t bloc[4 + Court];
  CodageOctets::EcrireLE(bloc, int32_t(nombre));
  // An empty block skips this branch and leaves as its four count bytes alone.
  if (nombre > 0 && nombre <= Court) {
    std::memcpy(bloc + 4, donnees, std::size_t(nombre));
    const qint64 ecrits = GetFlux()->write(reinterpret_cast<const char*>(bloc), 4 + nombre);
    // For 5 bytes the write asks for 9. If 6 are accepted the count is already out and the failure
    // raises; if 2 are, it goes to EchecEcriture.
    if (ecrits == 4 + nombre) return int32_t(4 + nombre);
    // As two writes: a refused count is the formatter's failure, refused bytes after it raise.
    if (ecrits >= 4) throw CreerErreurEcriture();
    return EchecEcriture();
  }
  if (EcrireBuffer(bloc, 4) < 0) return -1;
  if (nombre > 0 && GetFlux()->write(donnees, nombre) != nombre) throw CreerErreurEcriture();
  return int32_t(4 + nombre);
}

int32_t TBinaryFormatter::LireCompte(int64_t& nombre) {
  uint8_t compte[4];
  if (LireBuffer(compte, 4) < 0) return -1;
  const int32_t n = CodageOctets::LireLE<int32_t>(compte);
  // A count of zero or less needs no bytes after it, so it skips the length check and the result
  // is still 4.
  nombre = n > 0 ? n : 0;
  if (nombre > 0) VerifierLongueur(nombre);
  return 4;
}

int32_t TBinaryFormatter::EcrireFlux(QIODevice* flux) {
  // A random-access source is written whole, whatever its position; a sequential one gives only
  // what it has left to read. The content is held in memory because its size must be written
  // first.
  if (!flux->isSequential()) flux->seek(0);
  const QByteArray contenu = flux->readAll();
  return EcrireBloc(contenu.constData(), contenu.size());
}

int32_t TBinaryFormatter::LireFlux(QIODevice* flux) {
  int64_t nombre = 0;
  if (LireCompte(nombre) < 0) return -1;
  QByteArray morceau;
  // Copying in pieces keeps memory use small for long streams: 150000 bytes go as 65536, 65536 and
  // 18928. The destination is filled from its current position and is not rewound afterwards.
  for (int64_t reste = nombre; reste > 0;) {
    const int64_t taille = std::min(reste, TailleMorceauCopie);
    morceau = GetFlux()->read(taille);
    if (morceau.size() != taille) throw CreerErreurLecture();
    if (flux->write(morceau) != taille) throw CreerErreurEcriture();
    reste -= taille;
  }
  return int32_t(4 + nombre);
}

int32_t TBinaryFormatter::EcrireOctets(const void* donnees, int32_t nombre) { return EcrireBuffer(donnees, nombre); }
int32_t TBinaryFormatter::LireOctets(void* donnees, int32_t nombre) { return LireBuffer(donnees, nombre); }

// --- Simple values ----------------------------------------------------------------

// Fixed-width values: their little-endian coding through EcrireOctets (floating
// values as the bits of their IEEE 754 form, Extended in 10 bytes, a GUID in
// its memory layout). Strings: an int32 byte count, then the bytes.
template <TTypeSimple K>
int32_t TBinaryFormatter::EcrireSimple(TEntreeSimple<TValeurSimple<K>> valeur) {
  using T = TValeurSimple<K>;
  if constexpr (K == TTypeSimple::tsString) {
    // Encoding comes first because the count is in bytes, not characters: in UTF-8 a lone é has a
    // count of 2 and the result is 6.
    const QByteArray octets = EncodageExige()->GetBytes(valeur);
    return EcrireBloc(octets.constData(), octets.size());
  } else if constexpr (K == TTypeSimple::tsGUID) {
    const auto octets = valeur.VersOctets();
    return EcrireOctets(octets.data(), int32_t(octets.size()));
  } else {
    uint8_t octets[CodageOctets::TailleValeurLE<T>];
    CodageOctets::EcrireValeurLE(octets, valeur);
    return EcrireOctets(octets, int32_t(sizeof octets));
  }
}

template <TTypeSimple K>
int32_t TBinaryFormatter::LireSimple(TValeurSimple<K>& valeur) {
  using T = TValeurSimple<K>;
  if constexpr (K == TTypeSimple::tsString) {
    // Cleared before anything can fail, so a failed read never leaves the old text.
    valeur.clear();
    const TEncodage* encodage = EncodageExige();
    int64_t nombre = 0;
    if (const char* bloc = PrendreBlocEnPlace(nombre)) {
      // fromRawData borrows the buffer's bytes without copying them, so the decoding must happen
      // here, while the buffer is unchanged.
      if (nombre > 0) valeur = encodage->GetString(QByteArray::fromRawData(bloc, qsizetype(nombre)));
      return int32_t(4 + nombre);
    }
    // Reached when the stream is not a plain memory buffer or its count was short or refused. The
    // position has not moved, so LireCompte reads the same count and reports the failure.
    if (LireCompte(nombre) < 0) return -1;
    if (nombre == 0) return 4;
    if (const char* enPlace = PrendreEnPlace(nombre)) {
      valeur = encodage->GetString(QByteArray::fromRawData(enPlace, qsizetype(nombre)));
      return int32_t(4 + nombre);
    }
    const QByteArray octets = GetFlux()->read(nombre);
    if (octets.size() != nombre) throw CreerErreurLecture();
    valeur = encodage->GetString(octets);
    return int32_t(4 + nombre);
  } else if constexpr (K == TTypeSimple::tsGUID) {
    std::array<uint8_t, 16> octets{};
    const int32_t lu = LireOctets(octets.data(), int32_t(octets.size()));
    if (lu >= 0) valeur = TGUID::DepuisOctets(octets.data());
    return lu;
  } else {
    uint8_t octets[CodageOctets::TailleValeurLE<T>];
    const int32_t lu = LireOctets(octets, int32_t(sizeof octets));
    // The value is assigned only after a successful read; on failure the caller's variable keeps
    // what it held.
    if (lu >= 0) valeur = CodageOctets::LireValeurLE<T>(octets);
    return lu;
  }
}

// Token pasting on Couche picks, for each entry of the list, the macro that receives the class,
// the name and the type; ParInfo is not used here.
#define KV_DEFINIR_TYPE_SIMPLE(Nom, T, Couche, ParInfo) KV_DEFINIR_TYPE_SIMPLE_##Couche(TBinaryFormatter, Nom, T)
KV_TYPES_SIMPLES(KV_DEFINIR_TYPE_SIMPLE)
#undef KV_DEFINIR_TYPE_SIMPLE

// --- Values by type information ----------------------------------------------------

int32_t TBinaryFormatter::Write(const void* valeur, const TTypeInfo* type) {
  if (type) {
    // Array elements come back through this method, so arrays of arrays, sets or enumerations are
    // handled by recursion.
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
  // The range is checked before any byte leaves, and only when exceptions are enabled; otherwise
  // the ordinal is written as its low 32 bits.
  if (GetLeverExceptions() && (v < type->MinValue || v > type->MaxValue))
    throw ERangeError(ChargerChaine(Formatter_RS_ErreurEcriture));
  return EcrireCardinal(uint32_t(v));
}

int32_t TBinaryFormatter::LireEnumeration(void* valeur, const TTypeInfo* type) {
  uint32_t v = 0;
  const int32_t lu = LireCardinal(v);
  if (lu > 0) {
    // Unlike writing, reading checks the range whatever the exception setting. Widening to int64
    // makes a stored FFFFFFFF compare as 4294967295, not as -1.
    if (int64_t(v) < type->MinValue || int64_t(v) > type->MaxValue)
      throw ERangeError(ChargerChaine(Formatter_RS_ErreurLecture));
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

// Bit n % 8 of byte n / 8 stands for element n, and storage starts at the byte holding the
// minimum. For 3 to 12 that gives 2 bytes, a first mask of F8 (bits 3 to 7) and a last mask of 1F
// (bits 0 to 4). Without an element type the range is 0 to 255, so 32 bytes with both masks FF.
TBornesEnsemble Bornes(const TTypeInfo* type) {
  const TTypeInfo* element = type->TypeElement;
  const int min = int(element ? element->MinValue : 0);
  const int max = int(element ? element->MaxValue : 255);
  return {max / 8 - min / 8 + 1, uint8_t(0xFF << (min % 8)), uint8_t(0xFF >> (7 - max % 8))};
}

// Bytes between the first and last may hold any bits. When the set fits in one byte both masks
// apply to it: for 2 to 5, FC and 3F together allow bits 2 to 5.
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
  // 32 bytes hold the widest set, 0 to 255. Reading into a local array first leaves the caller's
  // set untouched when the bits are refused.
  std::array<uint8_t, 32> octets{};
  const int32_t lu = LireOctets(octets.data(), b.Octets);
  if (lu > 0) {
    if (HorsBornes(octets.data(), b)) throw ERangeError(ChargerChaine(Formatter_RS_ErreurLecture));
    std::memcpy(valeur, octets.data(), std::size_t(b.Octets));
  }
  return lu;
}

// Gives LireTableauDynamique a lower bound for checking a count before allocating. It must never
// exceed the real encoded size, or valid arrays would be refused; strings and arrays therefore
// count as empty, with just their 4-byte count.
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
  // A result of 0 would make the product zero and let any count through the length check.
  return std::max<int64_t>(1, taille);
}

int32_t TBinaryFormatter::EcrireTableauDynamique(const void* valeur, const TTypeInfo* type) {
  const TTypeInfo* element = type->TypeElement;
  // Checked before the count is written, so an unusable type leaves nothing in the stream.
  if (!element || !type->TableauDynamique)
    throw Exception(Format(ChargerChaine(BinaryFormatter_RS_TypeElementsInconnu_S), {type->Nom}));
  const TAccesTableauDynamique& acces = *type->TableauDynamique;
  void* tableau = const_cast<void*>(valeur);  // the elements are only read
  const qsizetype nombre = acces.Longueur(tableau);
  if (nombre > INT32_MAX) throw CreerErreurEcriture();
  int32_t total = EcrireInteger(int32_t(nombre));
  for (qsizetype i = 0; i < nombre; ++i) total = Cumuler(total, Write(acces.Element(tableau, i), element));
  return total;
}

int32_t TBinaryFormatter::LireTableauDynamique(void* valeur, const TTypeInfo* type) {
  const TTypeInfo* element = type->TypeElement;
  if (!element || !type->TableauDynamique)
    throw Exception(Format(ChargerChaine(BinaryFormatter_RS_TypeElementsInconnu_S), {type->Nom}));
  // Worked out before the count is read, so the bound is ready when the count arrives.
  const int64_t tailleElement = TailleEncodeeMinimale(element);
  int32_t nombre = 0;
  int32_t total = LireInteger(nombre);
  if (total < 0) return total;
  // A negative count is an error here, whereas a string or stream takes it as empty.
  if (nombre < 0) throw EReadError(Format(ChargerChaine(Formatter_RS_LongueurIncorrecte_D), {nombre}));
  // This must come before the resize, so that a damaged count cannot cause a huge allocation. With
  // 4-byte elements and 100 bytes left, a count of 25 passes and 26 raises. The product is
  // computed in 64 bits to avoid overflow.
  VerifierLongueur(int64_t(nombre) * tailleElement);
  const TAccesTableauDynamique& acces = *type->TableauDynamique;
  // The array takes its new length before its elements are read, so an exception in the loop
  // leaves it resized and partly filled.
  acces.Redimensionner(valeur, nombre);
  for (int32_t i = 0; i < nombre; ++i) total = Cumuler(total, Read(acces.Element(valeur, i), element));
  return total;
}
