#pragma once
// The process-wide cryptographic provider: AES-128 keys, MD5 and random bytes,
// with the defaults of the original provider (CBC, PKCS #7 padding on the
// final block, a zero initialisation vector until one is set).
//
// TSingletonCryptographieMS holds the provider context (acquired once,
// released by the finaliser list); TCleAES128 is one key with its mode and
// vector. Keys travel in the 28-byte plain-text key blob:
//   u8 type (8) | u8 version (2) | u16 reserved (0) | u32 algorithm (0x660E)
//   | u32 key length (16) | 16 key bytes            (little-endian)
// OpenSSL stays inside the implementation. Failures raise
// EExceptionCryptographie. A key is used by one thread at a time.

#include <QByteArray>
#include <cstdint>
#include <memory>

#include "foundation/noyau/ClassesFinalisables.h"
#include "foundation/noyau/Exceptions.h"

struct evp_md_st;

class EExceptionCryptographie : public TExceptionDerivee<EExceptionCryptographie, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EExceptionCryptographie";
};

namespace Crypto {
inline constexpr uint32_t CALG_MD5 = 0x8003;
inline constexpr uint32_t CALG_AES_128 = 0x660E;
inline constexpr uint8_t PLAINTEXTKEYBLOB = 8;
inline constexpr uint8_t CUR_BLOB_VERSION = 2;
inline constexpr int TailleBlobCleAES128 = 28;
// Key modes (the key parameter "mode").
inline constexpr uint32_t CRYPT_MODE_CBC = 1;
inline constexpr uint32_t CRYPT_MODE_ECB = 2;
}  // namespace Crypto

class TSingletonCryptographieMS : public TClasseFinalisable<TSingletonCryptographieMS> {
 public:
  // Acquires the context once; raises when the provider cannot be loaded.
  static void Initialiser();
  static bool EstInitialise();
  static void Finaliser();
  // `n` random bytes from the provider's generator.
  static QByteArray OctetsAleatoires(int n);
  // The MD5 implementation, fetched once (for the hash module).
  static const evp_md_st* MD5();
};

class TCleAES128 {
 public:
  // The key of a plain-text key blob; a malformed blob raises.
  static TCleAES128 Importer(const QByteArray& blob);
  static TCleAES128 DepuisOctets(const QByteArray& cle16);
  static TCleAES128 Generer();

  QByteArray Exporter() const;  // the 28-byte blob
  QByteArray Octets() const;    // the 16 key bytes

  uint32_t Mode() const { return FMode; }
  void DefinirMode(uint32_t mode);
  QByteArray VecteurInitialisation() const { return FVecteur; }
  void DefinirVecteurInitialisation(const QByteArray& vecteur16);

  // Encrypts with the chaining state of the key; a final block is padded and
  // resets the state to the vector. Without final, the size must be a multiple of 16.
  QByteArray Chiffrer(const QByteArray& clair, bool final = true);
  // False when the data cannot be decrypted (bad padding with a final block, bad size).
  [[nodiscard]] bool Dechiffrer(const QByteArray& chiffre, bool final, QByteArray& clair);

 private:
  TCleAES128() = default;
  QByteArray Traiter(const QByteArray& entree, bool chiffrer, bool final, bool& ok);

  // The cipher context, kept from call to call and set up again only when the
  // direction or the mode changes. A copy starts with no context of its own.
  struct TEtatEVP;
  class TContexteEVP {
   public:
    TContexteEVP() = default;
    TContexteEVP(const TContexteEVP&) {}
    TContexteEVP& operator=(const TContexteEVP&) {
      Oublier();
      return *this;
    }
    ~TContexteEVP();
    TEtatEVP& Etat();
    void Oublier();  // the next call sets the key up again

   private:
    TEtatEVP* FEtat = nullptr;
  };

  QByteArray FCle;
  QByteArray FVecteur = QByteArray(16, '\0');
  QByteArray FChainage;  // vector for the next call while a message is not finished
  uint32_t FMode = Crypto::CRYPT_MODE_CBC;
  TContexteEVP FContexte;
};
