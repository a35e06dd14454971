#pragma once
// The program's own scrambler, and the credential types built on it.
//
// An encrypted buffer of N bytes: bytes 0-3 a random 32-bit seed (in clear,
// the key of this value), then the payload scrambled with a keystream drawn
// from the seed and the scrambler's key material (four 16-bit words, a
// setting: see docs/formats/cryptage.md). The scrambling is its own inverse.
//
// TypeLoginCrypte (68 bytes, at most 32 characters) and TypeMotDePasseCrypte
// (28 bytes, at most 12) keep only that form: the text's UTF-16 LE units,
// zero-padded. A longer text is refused, never cut. Both compare by their
// decrypted texts, ignoring case. The clear text never leaves GetValeur.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

#include "foundation/reflexion/ServicesTypes.h"

// The four initial words of the two generators.
using TypeMateriauCleCryptage = std::array<uint16_t, 4>;
TypeMateriauCleCryptage MateriauCleCryptageParDefaut();
// The material in use: the setting "KVCONTROLEUR_CLE_CRYPTAGE" (16 hexadecimal
// digits) of the environment when present, else the default.
TypeMateriauCleCryptage MateriauCleCryptage();
void DefinirMateriauCleCryptage(const TypeMateriauCleCryptage& materiau);

// Scrambles `taille - longueurCle` bytes after the key in place. An odd payload
// raises ERangeError unless allowed (its last byte is then left as it is).
void AppliquerCryptage(uint8_t* tampon, int taille, int longueurCle, bool tailleImpaireAutorisee);
void CrypterTampon(const uint8_t* source, int longueurSource, uint8_t* destination, bool tailleImpaireAutorisee,
                   int tailleDestination);
void DecrypterTampon(const uint8_t* source, int longueurSource, uint8_t* destination, bool tailleImpaireAutorisee,
                     int tailleDestination);
void CrypterChaine(const QString& texte, uint8_t* destination, int taille);
QString DecrypterChaine(const uint8_t* tampon, int taille);
// The same characters into `texte` (room for (taille - 4) / 2 of them); answers their count.
qsizetype DecrypterChaineDans(const uint8_t* tampon, int taille, char16_t* texte);
QByteArray DecrypterChaineAnsi(const uint8_t* tampon, int taille);
int ComparerChainesCryptees(const uint8_t* a, const uint8_t* b, int taille);

QString OctetsEnHexa(const uint8_t* octets, int nombre);
[[nodiscard]] bool EssayerHexaEnOctets(const QString& texte, uint8_t* tampon, int taille);
// Raises EConvertError "Valeur héxadécimale incorrecte".
void HexaEnOctets(const QString& texte, uint8_t* tampon, int taille);

template <int N, int MaxCaracteres>
struct TypeCrediteCrypte {
  static constexpr int Taille = N;
  static constexpr int LongueurMax = MaxCaracteres;
  std::array<uint8_t, N> FValeurCryptee{};

  QString GetValeur() const { return DecrypterChaine(FValeurCryptee.data(), N); }
  QString GetValeurCrypteeHexa() const { return OctetsEnHexa(FValeurCryptee.data(), N); }
  void SetValeurCrypteeHexa(const QString& texte) { HexaEnOctets(texte, FValeurCryptee.data(), N); }
  int ComparerAvec(const TypeCrediteCrypte& autre) const {
    return ComparerChainesCryptees(FValeurCryptee.data(), autre.FValeurCryptee.data(), N);
  }
  bool MemeValeurQue(const TypeCrediteCrypte& autre) const { return ComparerAvec(autre) == 0; }
};

struct TypeLoginCrypte : TypeCrediteCrypte<68, 32> {
  // Trimmed of characters 0-32 at both ends, upper-cased; more than 32 characters raises.
  void SetValeur(const QString& texte);
  // Older single-byte form.
  void DepuisChaineCourte(const QByteArray& chaineCourte);
  void DepuisTableauOctets(const QByteArray& octets);
  // Record "TypeLoginCrypte" compared by ComparerLoginsCryptes.
  static const TTypeInfo* InfoType();
};
static_assert(sizeof(TypeLoginCrypte) == 68, "a login record is 68 bytes");

struct TypeMotDePasseCrypte : TypeCrediteCrypte<28, 12> {
  // Upper-cased; more than 12 characters raises.
  void SetValeur(const QString& texte);
  void SetValeurAvecCase(const QString& texte);
  int Longueur() const { return int(GetValeur().size()); }
  // Older single-byte form; the empty-password marker becomes the empty password.
  void DepuisChaineCourte(const QByteArray& chaineCourte);
  void DepuisTableauOctets(const QByteArray& octets, bool garderCasse);
  static QString MarqueurSansMotDePasse();
  // Record "TypeMotDePasseCrypte" compared by ComparerMotDePasseCryptes.
  static const TTypeInfo* InfoType();
};
static_assert(sizeof(TypeMotDePasseCrypte) == 28, "a password record is 28 bytes");

struct TComparerLoginCrypte : TComparerDecl {
  static TComparateur_ GetComparateur();
};
struct TComparerMotDePasseCrypte : TComparerDecl {
  static TComparateur_ GetComparateur();
};

int ComparerLoginsCryptes(const TypeLoginCrypte& a, const TypeLoginCrypte& b);
int ComparerMotDePasseCryptes(const TypeMotDePasseCrypte& a, const TypeMotDePasseCrypte& b);
