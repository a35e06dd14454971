#pragma once
// The three services of every type, found from its type information: a
// comparer (to order records in indexes), a serialiser (one value through
// IFormatterTypesSimples) and a text form (traces and debugging).
//
// A type chooses its services with the attributes DefaultComparer,
// DefaultSerializer and DefaultStringRepr (InfosTypes.h). Without them a
// fixed table of base types applies, then a rule by kind and size. Each
// answer is worked out once per type and kept for the process (the size
// given with the first request decides); nullptr answers are kept too.
//
// Every comparer answers exactly -1, 0 or 1. Texts compare with the user's
// collation (French). Registries: main thread only, no lock.

#include <QString>

#include "foundation/noyau/ClassesFinalisables.h"
#include "foundation/reflexion/InfosTypes.h"
#include "foundation/reflexion/TypesSimples.h"

// The base comparers: two addresses of values of the type.
class TBaseComparer : public TClasseNonInstanciable {
 public:
  static int ComparerAnsiChar(const void* a, const void* b);  // one byte, unsigned
  static int ComparerBoolean(const void* a, const void* b);   // one byte, unsigned
  static int ComparerByte(const void* a, const void* b);
  static int ComparerWord(const void* a, const void* b);      // 16 bits, unsigned
  static int ComparerChar(const void* a, const void* b);      // 16 bits, unsigned
  static int ComparerCardinal(const void* a, const void* b);  // 32 bits, unsigned
  static int ComparerInteger(const void* a, const void* b);   // 32 bits, signed
  static int ComparerLongInt(const void* a, const void* b);
  static int ComparerInt64(const void* a, const void* b);
  static int ComparerDouble(const void* a, const void* b);  // exactly
  static int ComparerDate(const void* a, const void* b);    // exactly
  // Equal when the bits are, or within max(min(|a|, |b|) x 1e-12, 1e-12).
  static int ComparerReal(const void* a, const void* b);
  // Date-times by year and month only.
  static int ComparerMois(const void* a, const void* b);
  // Single-byte short strings (a length byte, then the bytes).
  static int ComparerShortString(const void* a, const void* b);  // case-sensitive
  static int ComparerShortTexte(const void* a, const void* b);   // case ignored
  static int ComparerString(const void* a, const void* b);       // QString, case-sensitive
  static int ComparerTexte(const void* a, const void* b);        // QString, case ignored
  static int ComparerTObject(const void* a, const void* b);      // object references by address
  static int ComparerTGUID(const void* a, const void* b);        // the 16 bytes in order
};

// The base of a class named by a DefaultComparer attribute: it offers
// `static TComparateur_ GetComparateur()`.
class TComparerDecl : public TBaseComparer {};

// The base serialisers: write (mSerialise) or read (mDeserialise) one value.
class TBaseSerialiseur : public TClasseNonInstanciable {
 public:
  // SerialiserBool ... SerialiserGUID: one per row of KV_TYPES_SIMPLES, through
  // its formatter operations (SerialiserString empties the string before reading).
#define KV_DECLARER_SERIALISEUR(Nom, T, Couche, ParInfo) \
  static void Serialiser##Nom(TypeModeSerialisation m, void* c, IFormatterTypesSimples* f);
  KV_TYPES_SIMPLES(KV_DECLARER_SERIALISEUR)
#undef KV_DECLARER_SERIALISEUR
  // A short string of capacity 255, written as a string; a longer text read
  // is cut to the capacity.
  static void SerialiserShortString(TypeModeSerialisation m, void* c, IFormatterTypesSimples* f);

  // The serialiser of short strings of `capacite` characters (1 to 255),
  // which never writes past the capacity when reading.
  static TSerialiseur_ SerialiserShortStringDeCapacite(int capacite);
};

// The base of a class named by a DefaultSerializer attribute: it offers
// `static TSerialiseur_ GetSerialiseur()`.
class TSerializerDecl : public TBaseSerialiseur {};

// The services of a type (nullptr when there is none).
TComparateur_ ComparateurDuType(const TTypeInfo* type, int32_t taille);
TSerialiseur_ SerialiseurDuType(const TTypeInfo* type, int32_t taille);
TClassStringReprDecl StringReprDuType(const TTypeInfo* type, int32_t taille);

// The generic text of a value of `type` at `contenu` (no text form chosen):
// decimal integers, the character, the enumeration's name, the number with
// the French settings, "[a,b]" for sets, the text of strings, "(record)",
// "(empty)" for no object or no value, "(Classe @ adresse)" for an object.
QString TexteValeur(const void* contenu, const TTypeInfo* type);

// The text of a single-byte short string (a length byte, then the bytes).
QString TexteChaineCourte(const void* contenu);
