#pragma once
// The users found by login, remembered by the encrypted bytes asked for.
// A peer asks again and again with the same bytes (its connection's login):
// a remembered answer is given without a search when the table's record of
// that number still holds the very login bytes seen when it was found (equal
// bytes are the same login; a renamed, deleted or reused record has other
// bytes). Direct-mapped and fixed in size: unknown logins are not kept, and
// what is kept cannot grow.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/crypto/Cryptage.h"

class TXi;

class TCacheRechercheLogins {
 public:
  // The user remembered for that login, 0 when none is or it no longer holds.
  uint32_t Trouver(const TXi& table, const TypeLoginCrypte& login) const;
  void Retenir(const TXi& table, const TypeLoginCrypte& login, uint32_t numero);

 private:
  using TypeOctets = std::array<uint8_t, TypeLoginCrypte::Taille>;
  struct TEntree {
    TypeOctets Demande{};
    TypeOctets Enregistre{};
    uint32_t Numero = 0;
  };
  static constexpr std::size_t NombreEntrees = 1024;
  static std::size_t Place(const TypeLoginCrypte& login);
  std::vector<TEntree> FEntrees;  // made on the first answer kept
};
