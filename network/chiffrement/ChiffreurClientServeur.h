#pragma once
// TChiffreurClientServeur: the encrypted block of the client/server protocol
// (docs/formats/trames-reseau.md, "Encrypted block").
//
//   offset 0   16 bytes  initialisation vector, drawn for each block
//   offset 16  16 bytes  MD5 digest of the clear data
//   offset 32  int32 LE  total size T of the block, header included
//   offset 36  int32 LE  clear size C
//   offset 40  T - 40    the clear data, AES-128-CBC with PKCS #7 padding
//   T = 40 + ((C | 15) + 1)
//
// The block carries no MAC and the digest of the clear data is in clear;
// the key is the MD5 of a text (a session key, or one built from
// credentials): all of this is what the peers speak. TryDechiffrer answers
// false for a wrong key, damaged data or a digest mismatch, and raises
// EExceptionChiffrement only for inconsistent sizes.
//
// Threads: an object is used by one thread at a time. A connection's
// emission cipher goes with its TEcritureConnexion to a write thread for
// the turn's write (network/tcp/EcritureConnexion.h) and is not used by
// the loop until that write was waited for; its reception cipher stays on
// the loop. The static functions may be called from any thread.

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "network/chiffrement/ChiffreurAES128.h"
#include "platform/crypto/Cryptage.h"

class TChiffreurClientServeur {
 public:
  static constexpr int TailleEntete = 40;

  explicit TChiffreurClientServeur(const QString& cle);
  TChiffreurClientServeur(const TypeLoginCrypte& login, const TypeLoginCrypte& loginEtendu);
  TChiffreurClientServeur(const TypeLoginCrypte& login, const TypeMotDePasseCrypte& motDePasse,
                          const TypeLoginCrypte& loginEtendu, const TypeMotDePasseCrypte& motDePasseEtendu);

  // The key texts built from clear credentials: each text between
  // separators, a marker at both ends (MarqueurCle, SeparateurCle).
  static QString TexteCle(const QStringList& textes);
  static constexpr char16_t MarqueurCle = u'\x02';
  static constexpr char16_t SeparateurCle = u'\x1F';

  static int64_t TailleApresChiffrement(int64_t tailleDonneesEnClair);
  // C, after checking T >= 40, T equal to the header's total and to
  // TailleApresChiffrement(C); raises otherwise.
  static int64_t TailleApresDechiffrement(const void* donneesChiffrees, int64_t tailleDonneesChiffrees);

  // `tailleChiffre` must be TailleApresChiffrement(tailleAChiffrer), else raises.
  void Chiffrer(const void* aChiffrer, int64_t tailleAChiffrer, void* chiffre, int64_t tailleChiffre);
  // The same with the MD5 digest of the clear data given (16 bytes, EmpreinteMD5): the
  // data sent to several keys is digested once.
  void Chiffrer(const void* aChiffrer, int64_t tailleAChiffrer, const uint8_t* empreinteMd5, void* chiffre,
                int64_t tailleChiffre);
  static void EmpreinteMD5(const void* donnees, int64_t taille, uint8_t* empreinte16);
  QByteArray Chiffrer(const QByteArray& clair);
  // Raises when `tailleDechiffre` is not the block's clear size.
  [[nodiscard]] bool TryDechiffrer(const void* aDechiffrer, int64_t tailleADechiffrer, void* dechiffre,
                                   int64_t tailleDechiffre);
  [[nodiscard]] bool TryDechiffrer(const QByteArray& bloc, QByteArray& clair);
  // Raises where TryDechiffrer answers false.
  QByteArray Dechiffrer(const QByteArray& bloc);

 private:
  TChiffreurAES128 FChiffreur;
};
