#pragma once
// Short strings: a text kept in a record of fixed size, for the fields of
// known width of file headers, frames and connection tables
// (docs/formats/chaines-courtes.md).
//
//   wide, capacity N:        uint16 FLongueur, then N UTF-16 LE code units   2 + 2N bytes
//   single-byte, capacity N: uint8 FLongueur, then N Windows-1252 bytes      1 + N bytes
//
// The units past FLongueur are zero after every store made here, so two
// records are equal when all their bytes are. Storing never fails: a longer
// text is cut to the capacity. Converting a record whose FLongueur exceeds
// its capacity (a damaged header or frame) to text raises Exception with the
// size message; the comparers and the text forms of the type services cap
// the length at the capacity instead, and never read past the record.
//
// Each capacity is its own type (TypeChaineCourte30 ... TypeChaineCourte255Ansi
// at the end), declared to the type services (foundation/reflexion) with a
// comparer that ignores case in the user's collation, a serialiser (the text
// as a string of the formatter; what is read is cut to the capacity) and a
// text form. Comparing a record with a QString is exact (case-sensitive);
// compare with QString values, not with char literals (ambiguous).

#include <QByteArray>
#include <QString>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "foundation/reflexion/ServicesTypes.h"
#include "foundation/texte/Encodages.h"

static_assert(std::endian::native == std::endian::little, "the records are kept in memory as they travel");

// --- Routines over a record at an address, of capacity `capacite` --------------

// The text; raises Exception "Une chaîne courte de taille %0:d ne peut être
// traitée en tant que TypeChaineCourte%1:d" when the stored length exceeds the capacity.
QString ChaineCourteEnChaine(const void* chaine, int capacite);
void ChaineEnChaineCourte(void* chaine, const QString& texte, int capacite);
// The bytes; the ANSI size message ("... TypeChaineCourte%1:dAnsi") on a damaged length.
QByteArray ChaineCourteAnsiEnChaine(const void* chaine, int capacite);
void ChaineAnsiEnChaineCourte(void* chaine, const QByteArray& octets, int capacite);
// The text converted to Windows-1252 first (characters outside it become "?").
void ChaineAnsiEnChaineCourte(void* chaine, const QString& texte, int capacite);

// The texts with the stored length capped at the capacity (never raise).
QString TexteChaineCourteBorne(const void* chaine, int capacite);
QString TexteChaineCourteAnsiBorne(const void* chaine, int capacite);

// Writes the text with the formatter's string writer, or reads a string and
// stores it cut to the capacity (a short read leaves the record unchanged).
void SerialiserChaineCourte(int capacite, bool lecture, void* chaine, IFormatterTypesSimples* formatter);
void SerialiserChaineCourteAnsi(int capacite, bool lecture, void* chaine, IFormatterTypesSimples* formatter);

// A single-byte string with its length byte first (the older fixed form,
// at most 255 characters); a length byte beyond the bytes given is cut to them.
QString TexteChaineFixeAnsi(const QByteArray& chaineFixe);

// The type names: "TypeChaineCourte255", "TypeChaineCourte255Ansi".
QString NomTypeChaineCourte(int capacite, bool ansi);

// --- Type services -----------------------------------------------------------------

// Case ignored, user's collation; the lengths capped at N.
template <int N>
struct TComparerChaineCourte : TComparerDecl {
  static int ComparerChaineCourte(const void* a, const void* b);
  static TComparateur_ GetComparateur() { return &ComparerChaineCourte; }
};
template <int N>
struct TComparerChaineCourteAnsi : TComparerDecl {
  static int ComparerChaineCourteAnsi(const void* a, const void* b);
  static TComparateur_ GetComparateur() { return &ComparerChaineCourteAnsi; }
};
int ComparerTextesChainesCourtes(const QString& a, const QString& b);

template <int N>
struct TSerializerChaineCourte : TSerializerDecl {
  static void Serialiser(TypeModeSerialisation mode, void* contenu, IFormatterTypesSimples* f) {
    SerialiserChaineCourte(N, mode == TypeModeSerialisation::mDeserialise, contenu, f);
  }
  static TSerialiseur_ GetSerialiseur() { return &Serialiser; }
};
template <int N>
struct TSerializerChaineCourteAnsi : TSerializerDecl {
  static void Serialiser(TypeModeSerialisation mode, void* contenu, IFormatterTypesSimples* f) {
    SerialiserChaineCourteAnsi(N, mode == TypeModeSerialisation::mDeserialise, contenu, f);
  }
  static TSerialiseur_ GetSerialiseur() { return &Serialiser; }
};

// The text forms of one capacity: the text (length capped), and FromStrinRepr
// storing the text cut to the capacity (always true).
class TAuxStringReprChaineCourte : public TStringReprDecl {
 public:
  explicit TAuxStringReprChaineCourte(int capacite) : FCapacite(capacite) {}
  QString ToStringRepr(const void* contenu) const override;
  bool FromStrinRepr(void* contenu, const QString& repr) const override;

 private:
  int FCapacite;
};
class TAuxStringReprChaineCourteAnsi : public TStringReprDecl {
 public:
  explicit TAuxStringReprChaineCourteAnsi(int capacite) : FCapacite(capacite) {}
  QString ToStringRepr(const void* contenu) const override;
  bool FromStrinRepr(void* contenu, const QString& repr) const override;

 private:
  int FCapacite;
};
template <int N>
struct TStringReprChaineCourte {
  static TClassStringReprDecl Instance() {
    static const TAuxStringReprChaineCourte instance(N);
    return &instance;
  }
};
template <int N>
struct TStringReprChaineCourteAnsi {
  static TClassStringReprDecl Instance() {
    static const TAuxStringReprChaineCourteAnsi instance(N);
    return &instance;
  }
};

// --- The record types ----------------------------------------------------------------

template <int N>
struct TypeChaineCourteLarge {
  static_assert(N > 0 && N <= 65535, "a wide short string holds 1 to 65535 characters");
  static constexpr int Capacite = N;

  uint16_t FLongueur = 0;
  std::array<char16_t, N> FCaracteres{};

  TypeChaineCourteLarge() = default;
  TypeChaineCourteLarge(const QString& texte) { ChaineEnChaineCourte(this, texte, N); }
  TypeChaineCourteLarge& operator=(const QString& texte) {
    ChaineEnChaineCourte(this, texte, N);
    return *this;
  }
  operator QString() const { return Texte(); }
  QString Texte() const { return ChaineCourteEnChaine(this, N); }
  // Stores the text of a single-byte string given with its length byte.
  void DepuisChaineFixeAnsi(const QByteArray& chaineFixe) { *this = TexteChaineFixeAnsi(chaineFixe); }

  friend bool operator==(const TypeChaineCourteLarge& a, const TypeChaineCourteLarge& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }
  friend bool operator==(const TypeChaineCourteLarge& a, const QString& b) { return a.Texte() == b; }
  friend QString operator+(const TypeChaineCourteLarge& a, const QString& b) { return a.Texte() + b; }
  friend QString operator+(const QString& a, const TypeChaineCourteLarge& b) { return a + b.Texte(); }

  static const TTypeInfo* InfoType() {
    static const TTypeInfo info = TDeclarationEnregistrement<TypeChaineCourteLarge>(NomTypeChaineCourte(N, false))
                                      .Champ(QStringLiteral("FLongueur"), &TypeChaineCourteLarge::FLongueur)
                                      .Champ(QStringLiteral("FCaracteres"), &TypeChaineCourteLarge::FCaracteres)
                                      .Attribut(DefaultComparer<TComparerChaineCourte<N>>())
                                      .Attribut(DefaultSerializer<TSerializerChaineCourte<N>>())
                                      .Attribut(DefaultStringRepr(TStringReprChaineCourte<N>::Instance()))
                                      .Terminer();
    return &info;
  }
};

template <int N>
struct TypeChaineCourteAnsi {
  static_assert(N > 0 && N <= 255, "a single-byte short string holds 1 to 255 characters");
  static constexpr int Capacite = N;

  uint8_t FLongueur = 0;
  std::array<char, N> FCaracteres{};

  TypeChaineCourteAnsi() = default;
  TypeChaineCourteAnsi(const QString& texte) { ChaineAnsiEnChaineCourte(this, texte, N); }
  TypeChaineCourteAnsi& operator=(const QString& texte) {
    ChaineAnsiEnChaineCourte(this, texte, N);
    return *this;
  }
  static TypeChaineCourteAnsi DepuisOctets(const QByteArray& octets) {
    TypeChaineCourteAnsi c;
    ChaineAnsiEnChaineCourte(&c, octets, N);
    return c;
  }
  operator QString() const { return Texte(); }
  operator TypeChaineCourteLarge<N>() const { return TypeChaineCourteLarge<N>(Texte()); }
  // The bytes (Windows-1252).
  explicit operator QByteArray() const { return Octets(); }
  QByteArray Octets() const { return ChaineCourteAnsiEnChaine(this, N); }
  QString Texte() const { return DepuisWindows1252(Octets()); }
  void DepuisChaineFixeAnsi(const QByteArray& chaineFixe) { *this = TexteChaineFixeAnsi(chaineFixe); }

  friend bool operator==(const TypeChaineCourteAnsi& a, const TypeChaineCourteAnsi& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }
  friend bool operator==(const TypeChaineCourteAnsi& a, const QString& b) { return a.Texte() == b; }
  friend QString operator+(const TypeChaineCourteAnsi& a, const QString& b) { return a.Texte() + b; }
  friend QString operator+(const QString& a, const TypeChaineCourteAnsi& b) { return a + b.Texte(); }

  static const TTypeInfo* InfoType() {
    static const TTypeInfo info = TDeclarationEnregistrement<TypeChaineCourteAnsi>(NomTypeChaineCourte(N, true))
                                      .Champ(QStringLiteral("FLongueur"), &TypeChaineCourteAnsi::FLongueur)
                                      .Champ(QStringLiteral("FCaracteres"), &TypeChaineCourteAnsi::FCaracteres)
                                      .Attribut(DefaultComparer<TComparerChaineCourteAnsi<N>>())
                                      .Attribut(DefaultSerializer<TSerializerChaineCourteAnsi<N>>())
                                      .Attribut(DefaultStringRepr(TStringReprChaineCourteAnsi<N>::Instance()))
                                      .Terminer();
    return &info;
  }
};

template <int N>
int TComparerChaineCourte<N>::ComparerChaineCourte(const void* a, const void* b) {
  return ComparerTextesChainesCourtes(TexteChaineCourteBorne(a, N), TexteChaineCourteBorne(b, N));
}
template <int N>
int TComparerChaineCourteAnsi<N>::ComparerChaineCourteAnsi(const void* a, const void* b) {
  return ComparerTextesChainesCourtes(TexteChaineCourteAnsiBorne(a, N), TexteChaineCourteAnsiBorne(b, N));
}

using TypeChaineCourte30 = TypeChaineCourteLarge<30>;
using TypeChaineCourte30Ansi = TypeChaineCourteAnsi<30>;
using TypeChaineCourte31 = TypeChaineCourteLarge<31>;
using TypeChaineCourte31Ansi = TypeChaineCourteAnsi<31>;
using TypeChaineCourte32 = TypeChaineCourteLarge<32>;
using TypeChaineCourte32Ansi = TypeChaineCourteAnsi<32>;
using TypeChaineCourte40 = TypeChaineCourteLarge<40>;
using TypeChaineCourte40Ansi = TypeChaineCourteAnsi<40>;
using TypeChaineCourte48 = TypeChaineCourteLarge<48>;
using TypeChaineCourte50 = TypeChaineCourteLarge<50>;
using TypeChaineCourte50Ansi = TypeChaineCourteAnsi<50>;
using TypeChaineCourte60 = TypeChaineCourteLarge<60>;
using TypeChaineCourte128 = TypeChaineCourteLarge<128>;
using TypeChaineCourte200 = TypeChaineCourteLarge<200>;
using TypeChaineCourte255 = TypeChaineCourteLarge<255>;
using TypeChaineCourte255Ansi = TypeChaineCourteAnsi<255>;

// These sizes go into files and frames.
static_assert(sizeof(TypeChaineCourte30) == 62 && sizeof(TypeChaineCourte31) == 64 &&
              sizeof(TypeChaineCourte32) == 66 && sizeof(TypeChaineCourte40) == 82 &&
              sizeof(TypeChaineCourte48) == 98 && sizeof(TypeChaineCourte50) == 102 &&
              sizeof(TypeChaineCourte60) == 122 && sizeof(TypeChaineCourte128) == 258 &&
              sizeof(TypeChaineCourte200) == 402 && sizeof(TypeChaineCourte255) == 512);
static_assert(sizeof(TypeChaineCourte30Ansi) == 31 && sizeof(TypeChaineCourte31Ansi) == 32 &&
              sizeof(TypeChaineCourte32Ansi) == 33 && sizeof(TypeChaineCourte40Ansi) == 41 &&
              sizeof(TypeChaineCourte50Ansi) == 51 && sizeof(TypeChaineCourte255Ansi) == 256);
