#pragma once
// The tests' own writer of frames, made from the format tables alone
// (docs/formats/trames-reseau.md) and zlib's compress2, so that a mistake
// shared by the transport's encoder and decoder shows against these bytes.

#include <zlib.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <bit>
#include <cstdint>

#include "foundation/noyau/CodageOctets.h"
#include "network/chiffrement/ChiffreurAES128.h"

struct TEcrivain : CodageOctets::TEcrivainOctetsDe<TEcrivain> {
  // A 16-bit short string of capacity n.
  TEcrivain& ChaineLarge(const QString& s, int n) {
    U16(uint16_t(s.size()));
    for (QChar c : s) U16(c.unicode());
    return Zeros(2 * (n - int(s.size())));
  }
  TEcrivain& ChaineAnsi(const QByteArray& s, int n) {
    U8(uint8_t(s.size()));
    Octets.append(s);
    return Zeros(n - int(s.size()));
  }
};

inline QByteArray Compress2(const QByteArray& donnees) {
  uLongf taille = compressBound(uLong(donnees.size()));
  QByteArray sortie(qsizetype(taille), '\0');
  compress2(reinterpret_cast<Bytef*>(sortie.data()), &taille, reinterpret_cast<const Bytef*>(donnees.constData()),
            uLong(donnees.size()), Z_DEFAULT_COMPRESSION);
  sortie.truncate(qsizetype(taille));
  return sortie;
}

inline QByteArray TrameInterne(uint32_t code, int32_t ident, uint8_t genre, const QByteArray& parametre,
                               uint8_t version = 1) {
  return TEcrivain()
      .U8(version)
      .U8(0)
      .U32(code)
      .I32(ident)
      .U8(genre)
      .I32(int32_t(parametre.size()))
      .Bloc(parametre)
      .Octets;
}

inline QByteArray TrameExterne(uint8_t format, const QByteArray& donnees, uint8_t version = 1) {
  return TEcrivain().U8(version).U8(format).I32(int32_t(donnees.size())).Bloc(donnees).Octets;
}

inline QByteArray TrameClaire(uint32_t code, int32_t ident, uint8_t genre, const QByteArray& parametre) {
  return TrameExterne(1, Compress2(TrameInterne(code, ident, genre, parametre)));
}

// The encrypted block of `clair` with the key text `cle` and the vector `iv`.
inline QByteArray BlocChiffre(const QByteArray& clair, const QString& cle, const QByteArray& iv) {
  const QByteArray md5Cle = QCryptographicHash::hash(cle.toUtf8(), QCryptographicHash::Md5);
  TChiffreurAES128 aes(md5Cle, Crypto::CRYPT_MODE_CBC);
  aes.SetVecteurInitialisation(iv);
  const QByteArray chiffre = aes.Chiffrer(clair);
  return TEcrivain()
      .Bloc(iv)
      .Bloc(QCryptographicHash::hash(clair, QCryptographicHash::Md5))
      .I32(int32_t(40 + chiffre.size()))
      .I32(int32_t(clair.size()))
      .Bloc(chiffre)
      .Octets;
}

inline QByteArray TrameChiffree(const QByteArray& trameClaire, const QString& cle) {
  return TrameExterne(2, BlocChiffre(trameClaire, cle, QByteArray(16, '\x5A')));
}
