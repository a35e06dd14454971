#pragma once
// The order codes of the controller's protocol (docs/formats/trames-reseau.md).
// Values that travel: frozen.

#include <cstdint>

namespace CodesOrdres {
// Every transport.
inline constexpr uint32_t CM_DEMANDER_HOST = 0x00000003;
inline constexpr uint32_t CM_ENVOYER_HOST = 0x00000006;
inline constexpr uint32_t CM_DECONNEXION = 0x000A0001;
// TCP and UDP transports.
inline constexpr uint32_t CM_ENVOYER_OrdreReseau = 0x00070003;
inline constexpr uint32_t CM_REPONDRE_OrdreReseau = 0x00070004;
// TCP server.
inline constexpr uint32_t CM_DEMANDER_IDENT_CONNEXION = 0x00110001;
inline constexpr uint32_t CM_REPONDRE_IDENT_CONNEXION = 0x00110002;
inline constexpr uint32_t CM_ENVOYER_TRAITEMENT_LONG = 0x000C0001;
inline constexpr uint32_t CM_REPONDRE_TRAITEMENT_LONG = 0x000C0002;
inline constexpr uint32_t CM_ETAT_TRAITEMENT_LONG = 0x000C0003;
// UDP server.
inline constexpr uint32_t CM_DEMANDER_PRESENCE = 0x00000001;
inline constexpr uint32_t CM_SIGNALER_PRESENCE = 0x00000002;
// Client/server component.
inline constexpr uint32_t CM_ENVOYER_MESSAGE = 0x00000012;
// Server component: the login sequence.
inline constexpr uint32_t CM_DEMANDER_IDENTIFICATION = 0x00040101;
inline constexpr uint32_t CM_REPONDRE_IDENTIFICATION = 0x00040102;
inline constexpr uint32_t CM_DEMANDER_AUTHENTIFICATION = 0x00040103;
inline constexpr uint32_t CM_REPONDRE_AUTHENTIFICATION = 0x00040104;
inline constexpr uint32_t CM_DEMANDER_LOGIN = 0x00040001;
inline constexpr uint32_t CM_ANNULER_LOGIN = 0x00040002;
inline constexpr uint32_t CM_REPONDRE_LOGIN = 0x00040003;

// No payload bound of any order goes above this.
inline constexpr uint32_t TailleMaxOrdre = 0x0C800000;
}  // namespace CodesOrdres
