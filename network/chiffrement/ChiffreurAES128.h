#pragma once
// TChiffreurAES128: one AES-128 key with its mode (CBC or ECB) and its
// initialisation vector, over the process-wide provider
// (platform/crypto/CryptographieMS.h). Every failure raises EExceptionChiffrement.
// A key is used by one thread at a time.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

#include "platform/crypto/CryptographieMS.h"

class TChiffreurAES128 {
 public:
  TChiffreurAES128(const QByteArray& cle16, uint32_t mode);
  // The key is the MD5 digest of the text's UTF-8 bytes.
  TChiffreurAES128(const QString& cle, uint32_t mode);
  // A random key.
  explicit TChiffreurAES128(uint32_t mode);
  ~TChiffreurAES128();
  TChiffreurAES128(const TChiffreurAES128&) = delete;
  TChiffreurAES128& operator=(const TChiffreurAES128&) = delete;

  QByteArray GetCle() const;
  uint32_t GetMode() const;
  QByteArray GetVecteurInitialisation() const;
  void SetVecteurInitialisation(const QByteArray& vecteur16);
  static QByteArray GenererVecteurInitialisation();

  // The padded size (a multiple of 16 strictly above n) and n rounded up to 16.
  static int64_t TailleAvecPadding(int64_t n) { return (n | 15) + 1; }
  static int64_t TailleAvecPaddingMaison(int64_t n) { return (n + 15) & ~int64_t(15); }

  // `tailleChiffre` must be TailleAvecPadding(tailleAChiffrer).
  void Chiffrer(const void* aChiffrer, int64_t tailleAChiffrer, void* chiffre, int64_t tailleChiffre);
  QByteArray Chiffrer(const QByteArray& clair);
  QByteArray ChiffrerChaine(const QString& texte);  // its UTF-8 bytes
  // False for a size that is no multiple of 16 or a bad padding; `tailleDechiffre` the clear size.
  [[nodiscard]] bool TryDechiffrer(const void* aDechiffrer, void* dechiffre, int64_t tailleBuffers,
                                   int64_t& tailleDechiffre);
  QByteArray Dechiffrer(const QByteArray& chiffre);
  // In place, no padding: the size must be a multiple of 16.
  void ChiffrerPaddingMaison(void* donnees, int64_t taille);
  void DechiffrerPaddingMaison(void* donnees, int64_t taille);

 private:
  std::unique_ptr<TCleAES128> FCle;
};

// The MD5 digest of the text's UTF-8 bytes (16 bytes).
QByteArray CleDepuisTexte(const QString& texte);
