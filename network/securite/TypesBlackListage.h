#pragma once
// Records and enumerations of the address and machine blacklist.

#include <QString>
#include <array>
#include <cstdint>

#include "foundation/dates/Horloge.h"
#include "foundation/reflexion/InfosTypes.h"

enum class TypeGenreEntiteABlacklister : uint8_t { EntiteIP = 0, EntiteMachine = 1 };

// The kind of an address rule. Values 2 to 9 name address roles; 1 means
// none, 0 is what an unknown kind name reads as in the parameter text.
enum class TypeParametreSecuriteClientServeur : uint32_t {
  ParametreSecuriteClientServeur_Erreur = 0,
  ParametreSecuriteClientServeur_Aucune = 1,
  ParametreSecuriteClientServeur_AdresseControlee = 2,
  ParametreSecuriteClientServeur_AdressePrivilegiee = 3,
  ParametreSecuriteClientServeur_AdresseInderdite = 4,
  ParametreSecuriteClientServeur_AdresseServeur = 5,
  ParametreSecuriteClientServeur_AdresseServeurHttp = 6,
  ParametreSecuriteClientServeur_AdresseRelais = 7,
  ParametreSecuriteClientServeur_AdresseServiceWeb = 8,
  ParametreSecuriteClientServeur_AdresseClient = 9,
};
inline constexpr int NombreGenresRegle = 10;

// The value's name ("ParametreSecuriteClientServeur_AdresseClient").
QString NomParametreSecurite(TypeParametreSecuriteClientServeur genre);
// The value of a name, ParametreSecuriteClientServeur_Erreur for any other text.
TypeParametreSecuriteClientServeur ParametreSecuriteDepuisNom(const QString& nom);

using TypeAdresseIP = std::array<uint32_t, 4>;  // IP_1 first

// An address rule: a single address, one end of a range, or an application rule (address 0.0.0.0).
struct TypeBlackListageCSPrivilegeIP {
  TypeAdresseIP IP{};
  bool Debut = false;
  bool Fin = false;
  uint32_t NumeroFinIntervalle = 0;
  uint32_t Privilege = 0;
  uint32_t Interdiction = 0;
  static const TTypeInfo* InfoType();
};

// A penalty record: of an address (empty identifier) or of a machine.
struct TypeBlackListageCSIP {
  TypeAdresseIP IP{};
  QString IdentifiantMachine;
  bool EnBlacklist = false;
  uint32_t PointBlackList = 0;
  uint32_t NombreEntreeEnBlackList = 0;
  TDateTime DateDeDernierEvenement = 0;  // local time, shown
  int64_t TicksDernierEvenement = 0;     // the monotonic clock, for every duration and the date order
  static const TTypeInfo* InfoType();
};

struct TypeBlackListageCSEvenement {
  QString NomEvenement;
  bool Machine = false;
  bool Ip = false;
  uint32_t Malus = 0;
  uint32_t Bonus = 0;
  static const TTypeInfo* InfoType();
};
