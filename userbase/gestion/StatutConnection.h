#pragma once
// The connection status of a connected user (one byte, in this order).

#include <cstdint>

enum class TypeStatutConnection : uint8_t {
  AutoriseModif = 0,
  AutoriseModifRestreinte,
  AutoriseConsult,
  DemandeModif,
  DemandeModifRestreinte,
  DemandeConsult,
  NonAutorise,
  DemandeInvite,
  DemandeAdmin,
  DemandeAutomatique
};
