#pragma once
// TypeMessageServeur: the 424 bytes of CM_ENVOYER_MESSAGE (0x12), little-endian,
// the bytes not listed zero:
//   0  kind (0: a text)           8  target connection (0: every connection of the login)
//   80 login (TypeLoginCrypte)    152 time sent (TDateTime)
//   160 text (length byte, 255 Windows-1252 characters)   416 integer value

#include <QByteArray>
#include <QString>

#include "platform/crypto/Cryptage.h"

struct TypeMessageServeur {
  static constexpr int Taille = 424;
  uint8_t Genre = 0;
  int32_t Cible = 0;
  TypeLoginCrypte Login;
  double DateHeure = 0;
  QString Texte;  // at most 255 characters kept
  int32_t Valeur = 0;

  QByteArray Ecrire() const;
  // False unless exactly Taille bytes.
  static bool Lire(const void* p, uint32_t n, TypeMessageServeur& message);
};
