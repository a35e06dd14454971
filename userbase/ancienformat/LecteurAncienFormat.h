#pragma once
// The reader of the older user-base file: four tables of fixed-size records
// one after the other from the first byte (server profiles, users, groups,
// assignments), little-endian (docs/formats/base-utilisateurs-ancienne.md).
// The Palvex table does not exist in it and stays empty.
//
// Each table: record version V (uint32), count N (int32), identity counter
// (uint32), N records of the size V gives, an end mark (555 after profiles
// and assignments, 666 after users and groups). N is checked (N >= 0, N
// records and the end mark within the bytes left) before anything is read:
// "Fichier invalide" (EReadError). An unknown V and a wrong end mark raise
// Exception with the table's message; a short string whose stored length
// exceeds its capacity raises the short-string size message.
//
// The base is expected empty; on an exception it holds what was read so far
// and should be discarded. Main thread only.

#include <cstdint>
#include <span>

#include "foundation/noyau/Version.h"

class TBaseXiUtilisateurs;
struct IInterventionsBaseUtilisateurs;

namespace AncienFormatUtilisateurs {
// The first 16-bit word of a file of the current format.
inline constexpr uint16_t SignatureFormatCourant = 341;
inline constexpr uint32_t MarqueFinProfils = 555;
inline constexpr uint32_t MarqueFinUtilisateurs = 666;
inline constexpr uint32_t MarqueFinGroupes = 666;
inline constexpr uint32_t MarqueFinAffectations = 555;
// The version the probe gives a file of this format.
TypeVersion VersionFichier();
// True when the file's first word is not the current format's.
bool EstAncienFormat(std::span<const uint8_t> debutFichier);
}  // namespace AncienFormatUtilisateurs

struct TypeResultatLectureAncienne {
  // 1.0.0.V "Lumaro", V the group table's record version.
  TypeVersion VersionInitiale;
  uint32_t VersionProfils = 0;
  uint32_t VersionUtilisateurs = 0;
  uint32_t VersionGroupes = 0;
};

// Reads the file's bytes into the base. `interventions` (may be null) sees
// every profile read (with 1.0.0.V) and, when 1.0.0.V is older than
// `versionReference`, every group before it is inserted.
TypeResultatLectureAncienne LireBaseUtilisateursAncienne(std::span<const uint8_t> octets, TBaseXiUtilisateurs& base,
                                                         IInterventionsBaseUtilisateurs* interventions,
                                                         const TypeVersion& versionReference);
