#pragma once
// The failure of an encryption or decryption: a provider failure (with its
// code and text) or an inconsistent size.

#include "foundation/noyau/Exceptions.h"

class EExceptionChiffrement : public TExceptionDerivee<EExceptionChiffrement, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EExceptionChiffrement";
  // "Échec de l'opération de chiffrement".
  static EExceptionChiffrement Incoherence();
  // "Échec de l'opération de chiffrement (0x%0:.8x) : %1:s".
  static EExceptionChiffrement Fournisseur(uint32_t code, const QString& texte);
};
