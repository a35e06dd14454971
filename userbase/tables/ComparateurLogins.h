#pragma once
// The order of the unique login index of the user table. Two logins are
// equal when their decrypted texts are, case folded; the order between
// different logins is that of a 64-bit digest of the folded text, then of
// the folded texts themselves, so that a search decrypts a login only the
// first time it meets it: the digests are kept by encrypted bytes (each
// encryption of a text has its own bytes, and always the same digest).
// The digests are not the logins: no clear text is kept. The store is
// emptied whenever it outgrows twice the table plus a margin, so that
// searches for unknown logins cannot make it grow without end.

#include <QString>
#include <array>
#include <cstdint>
#include <unordered_map>

#include "platform/Cryptage.h"

class TXi;

class TComparateurLogins {
 public:
  explicit TComparateurLogins(const TXi& table) : FTable(table) {}
  // A TFonctionComparaisonXi over two user records (`data` is the comparer).
  static int Comparer(void* data, const void* a, const void* b, int niveau);
  int ComparerLogins(const TypeLoginCrypte& a, const TypeLoginCrypte& b);
  std::size_t TailleMemoire() const { return FEmpreintes.size(); }

 private:
  using TypeOctetsLogin = std::array<uint8_t, TypeLoginCrypte::Taille>;
  struct THachageOctets {
    std::size_t operator()(const TypeOctetsLogin& octets) const;
  };
  uint64_t Empreinte(const TypeLoginCrypte& login);

  const TXi& FTable;
  std::unordered_map<TypeOctetsLogin, uint64_t, THachageOctets> FEmpreintes;
};
