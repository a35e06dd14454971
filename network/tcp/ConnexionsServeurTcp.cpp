// The connection table of the TCP server: its records, read and written by
// connection, address or socket, the walk up to a direct connection, and
// the connections still waiting for their login.

#include "network/tcp/CommunicationTcpServeur.h"
#include "network/tcp/SocketSurveillee.h"

using ServeurTcp::EstDirecte;

void TCommunicationTcpServeur::RecreerTableConnexions() {
  SupprimerTableConnexions();
  FConnexions = std::make_unique<TXiClientConnecte>();
}

// A call without a table returns before the announcement, so repeated calls stay silent. The
// pointer is reset first, so a handler told of the finalisation already finds no table.
void TCommunicationTcpServeur::SupprimerTableConnexions() {
  if (!FConnexions) return;
  FConnexions.reset();
  AnnoncerChangement(0, TypeGenreChangementClientsConnectes::GCCC_Finalisation, 0);
}

void TCommunicationTcpServeur::AnnoncerChangement(uint32_t profil, TypeGenreChangementClientsConnectes changement,
                                                  int32_t identConnexion) {
  RecalculerTraitementLongGlobal();
  if (SurChangementClientsConnectes) SurChangementClientsConnectes(profil, changement, identConnexion);
}

// Fills the caller's record; a change made there reaches the table only through Modifier. Number 0
// means not found, and a missing table gives 0 too, so the second line never dereferences a null
// FConnexions.
bool TCommunicationTcpServeur::LireConnexion(int32_t identConnexion, uint32_t& numero, TypeClientIP& client) const {
  numero = FConnexions ? FConnexions->ChercherParIdentConnexion(identConnexion) : 0;
  return numero && FConnexions->LireSiExiste(numero, client);
}

bool TCommunicationTcpServeur::LireConnexionParAdresse(const sockaddr_in& adresse, uint32_t& numero,
                                                       TypeClientIP& client) const {
  return FConnexions && FConnexions->ChercherParAdresse(adresse, numero, client);
}

bool TCommunicationTcpServeur::LireConnexionParSocket(int socket, uint32_t& numero, TypeClientIP& client) const {
  // A negative descriptor is refused before the search, so -1 cannot match a record that has no
  // socket.
  return FConnexions && socket >= 0 && FConnexions->ChercherParSocket(socket, numero, client);
}

// Follows IdentConnexionParent until a direct record is read, so numero and client describe that
// ancestor, not the connection asked for. After a failure they may still hold the last record
// read. With 3 records at most 4 reads are made, one more than a chain without a loop can need.
bool TCommunicationTcpServeur::ChercherConnexionDirecte(int32_t identConnexion, uint32_t& numero,
                                                        TypeClientIP& client) const {
  // A chain longer than the table has a loop.
  for (uint32_t pas = 0; FConnexions && pas <= FConnexions->NombreArticles(); ++pas) {
    if (!LireConnexion(identConnexion, numero, client)) return false;
    if (EstDirecte(client)) return true;
    identConnexion = client.IdentConnexionParent;
  }
  return false;
}

void TCommunicationTcpServeur::EcrireConnexion(uint32_t numero, const TypeClientIP& client) {
  // Nothing is announced when the record could not be modified.
  if (!FConnexions || !FConnexions->Modifier(numero, client)) return;
  AnnoncerChangement(client.IdentProfilServeur, TypeGenreChangementClientsConnectes::GCCC_Modification,
                     client.IdentConnexion);
}

// Rewrites the whole record through Modifier rather than EcrireConnexion, so handlers are not told
// of this change. An unknown connection is ignored.
void TCommunicationTcpServeur::SetBaseDemandee(int32_t identConnexion, TypeGenreBaseDemandee genre,
                                               const QString& base) {
  uint32_t numero = 0;
  TypeClientIP client;
  if (!LireConnexion(identConnexion, numero, client)) return;
  client.GenreBaseDemandee = genre;
  client.StrBaseDemandee = base;
  FConnexions->Modifier(numero, client);
}

bool TCommunicationTcpServeur::EstUtilisateurConnecte(uint8_t genreUtilisateur, uint32_t identUtilisateur,
                                                      uint16_t masqueStatuts) const {
  if (!FConnexions) return false;
  for (uint32_t numero : FConnexions->ListerConnexionsUtilisateur(genreUtilisateur, identUtilisateur)) {
    const uint8_t statut = uint8_t(FConnexions->Ref(numero).Statut);
    // Bit n of the mask accepts status n: mask 0x0006 accepts 1 and 2, while status 3 shifts it to
    // 0. Statuses from 16 up have no bit, and testing them first also avoids a shift wider than
    // the integer, which is undefined.
    if (statut < 16 && (masqueStatuts >> statut) & 1) return true;
  }
  return false;
}

TypeGenreProcess TCommunicationTcpServeur::GetGenreClient(int32_t identConnexion) const {
  uint32_t numero = 0;
  TypeClientIP client;
  return LireConnexion(identConnexion, numero, client) ? client.GenreClient : TypeGenreProcess::GP_Inconnu;
}

// On false, infos keeps what the caller had put in it.
bool TCommunicationTcpServeur::GetInfosFluxDonnees(int32_t identConnexion, TypeInfosFluxDonnees& infos) const {
  uint32_t numero = 0;
  TypeClientIP client;
  if (!LireConnexion(identConnexion, numero, client)) return false;
  infos = client.InfosFluxDonnees;
  return true;
}

void TCommunicationTcpServeur::SetInfosFluxDonnees(int32_t identConnexion, const TypeInfosFluxDonnees& infos) {
  uint32_t numero = 0;
  TypeClientIP client;
  if (!LireConnexion(identConnexion, numero, client)) return;
  client.InfosFluxDonnees = infos;
  // Like SetBaseDemandee, this modifies the record without an announcement.
  FConnexions->Modifier(numero, client);
}

// All conditions must hold together: a logged-in relay with only one direction encrypted does not
// count as an intermediary.
bool TCommunicationTcpServeur::EstIntermediaire(const TypeClientIP& client) const {
  return client.EstLogue() &&
         (client.GenreClient == TypeGenreProcess::GP_Relais || client.GenreClient == TypeGenreProcess::GP_Serveur) &&
         client.InfosFluxDonnees[FluxReception].Mode == TypeModeFlux::Chiffre &&
         client.InfosFluxDonnees[FluxEmission].Mode == TypeModeFlux::Chiffre;
}

// A direct connection counts as waiting only while its socket is still watched in FSockets and was
// not opened from this side.
bool TCommunicationTcpServeur::EstEnAttenteDeLogin(const TypeClientIP& client) const {
  if (client.EstLogue() || !EstDirecte(client) || client.SocketClient < 0) return false;
  const auto it = FSockets.find(client.SocketClient);
  return it != FSockets.end() && !it->second->Sortante;
}

bool TCommunicationTcpServeur::PlaceAvantLogin(const sockaddr_in& distant) const {
  if (!FConnexions) return true;
  int total = 0;
  int deLAdresse = 0;
  for (uint32_t numero : FConnexions->ListeNumerosArticles()) {
    const TypeClientIP& c = FConnexions->Ref(numero);
    if (!EstEnAttenteDeLogin(c)) continue;
    ++total;
    // Only the IP address is compared, not the port, so several connections from one host share
    // the same allowance.
    if (c.Adresse.sin_addr.s_addr == distant.sin_addr.s_addr) ++deLAdresse;
  }
  // Strict comparisons: once either count has reached its limit there is no place left.
  return total < MaxAvantLogin && deLAdresse < MaxAvantLoginParAdresse;
}

// Gives a pointer to the record instead of filling a caller's one, which suits the loops over all
// numbers in the emission code. Null when there is no table, so the result has to be tested.
const TypeClientIP* TCommunicationTcpServeur::ConnexionDe(uint32_t numero) const {
  return FConnexions ? static_cast<const TypeClientIP*>(FConnexions->EnregistrementDe(numero)) : nullptr;
}
