#pragma once
// The decision of a login request (CM_DEMANDER_LOGIN: server profile P,
// asked status S) over the connection's record and the user base. It
// changes the record (Statut, base asked, Login emptied on refusal) and
// gives the answer: the status (below 3 granted) and the result code.
//
// A login needs the connection's last authentication to have succeeded
// (encrypted flows). With P = 0 the supervisor and the users who may
// administer get modification, any other user consultation. A web service
// gets what its group gives. The verification events are consulted for the
// guest login (empty: accepted with code 0) and for restricted modification
// (empty: refused).

#include <functional>

#include "network/connexions/ClientIP.h"

class TBaseXiUtilisateurs;

namespace CodesLogin {
inline constexpr uint8_t LoginOk = 0;
inline constexpr uint8_t UtilisateurDejaLogue = 1;
inline constexpr uint8_t MotDePasseIncorrect = 3;
inline constexpr uint8_t LoginInconnu = 4;
inline constexpr uint8_t GroupeInconnu = 5;
inline constexpr uint8_t ConnexionRefusee = 8;
}  // namespace CodesLogin

struct TVerificationsLogin {
  // Guest login of a data server, an HTTP server or web service, a relay.
  std::function<bool(uint32_t identEtendu, uint8_t&code)> AccesServeur, AccesServeurHttp, AccesRelais;
  // Guest login of a client program; restricted modification.
  std::function<bool(TypeProduitBrenmoor produit, uint32_t identEtendu, const TypeLoginCrypte&loginEtendu,
                     uint8_t&code)>
      AccesEtendu, AccesRestreint;
  // The last word on a granted login.
  std::function<void(TypeGenreProcess genreClient, uint8_t genreUtilisateur, uint8_t& code,
                     TypeStatutConnection& statut)>
      InterventionAutoriseLogin;
};

struct TDecisionLogin {
  TypeStatutConnection Statut = TypeStatutConnection::NonAutorise;
  uint8_t Code = CodesLogin::LoginOk;
  // The guest login asked modification: an "Identification" failure for the address.
  bool LoginInviteRefuse = false;
};

TDecisionLogin DeciderLogin(TypeClientIP& client, uint32_t identProfil, uint8_t statutDemande,
                            TBaseXiUtilisateurs& base, const TVerificationsLogin& verifications);

// A cancelled login: credentials emptied, NonAutorise, flows back in clear.
void AnnulerLogin(TypeClientIP& client);
