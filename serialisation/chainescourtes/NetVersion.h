#pragma once
// TypeNetVersion: a program version in 272 bytes, as base-file headers and
// the network's host and connection records keep it
// (docs/formats/chaines-courtes.md).
//
//   offset 0    NomApplication  TypeChaineCourte255Ansi (length byte + 255 bytes, tail zero)
//   offset 256  NoVersion       uint32 LE
//   offset 260  NoSousVersion   uint32 LE
//   offset 264  NoRelease       uint32 LE
//   offset 268  NoSousRelease   uint32 LE
//
// A version becomes exactly four numbers (missing ones 0, extra ones
// dropped) and its name Windows-1252 cut to 255 characters; back, each
// number is the low byte of its field.

#include <cstddef>
#include <cstdint>

#include "foundation/noyau/Version.h"
#include "serialisation/chainescourtes/ChainesCourtes.h"

struct TypeNetVersion {
  TypeChaineCourte255Ansi NomApplication;
  uint32_t NoVersion = 0;
  uint32_t NoSousVersion = 0;
  uint32_t NoRelease = 0;
  uint32_t NoSousRelease = 0;

  TypeNetVersion() = default;
  explicit TypeNetVersion(const TypeVersion& version);
  // The name raises the short-string size message when its length byte is damaged.
  explicit operator TypeVersion() const;

  friend bool operator==(const TypeNetVersion& a, const TypeNetVersion& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }

  static const TTypeInfo* InfoType();
};
static_assert(sizeof(TypeNetVersion) == 272, "a version record is 272 bytes");
static_assert(offsetof(TypeNetVersion, NoVersion) == 256 && offsetof(TypeNetVersion, NoSousVersion) == 260 &&
              offsetof(TypeNetVersion, NoRelease) == 264 && offsetof(TypeNetVersion, NoSousRelease) == 268);
