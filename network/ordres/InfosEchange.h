#pragma once
// The channel of an order: which connections of a transport it goes to.
// On the wire (docs/formats/trames-reseau.md) it takes 5 bytes:
// IdentConnexion (int32 LE) then Genre (one byte).

#include <cstdint>

enum class TypeGenreEchange : uint8_t {
  GE_TousConnectes = 0,
  GE_TousLogues = 1,
  GE_Unique = 2,
  GE_TousConnectesSauf = 3,
  GE_TousLoguesSauf = 4,
  GE_Diffusion = 5,
  GE_TousLoguesAvecBasePublieeDemandee = 6,
};

struct TypeInfosEchange {
  int32_t IdentConnexion = 0;  // 0 when none
  TypeGenreEchange Genre = TypeGenreEchange::GE_TousConnectes;

  friend bool operator==(const TypeInfosEchange&, const TypeInfosEchange&) = default;
};
