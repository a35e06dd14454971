#pragma once
// The data-flow settings of one connection: index 0 emission, 1 reception;
// clear (1) or encrypted (2) with the session key text. In memory only.

#include <array>
#include <cstdint>

#include "serialisation/chainescourtes/ChainesCourtes.h"

enum class TypeModeFlux : uint8_t { Clair = 1, Chiffre = 2 };

struct TypeInfosFlux {
  TypeModeFlux Mode = TypeModeFlux::Clair;
  TypeChaineCourte60 Cle;
  std::array<uint8_t, 5> Reserve{};
};

inline constexpr int FluxEmission = 0;
inline constexpr int FluxReception = 1;
using TypeInfosFluxDonnees = std::array<TypeInfosFlux, 2>;
