/*
 * Forwards the IServeur calls to the server component, or to the TCP or UDP transport that it
 * holds. Settings are read and written there directly, so no copy is kept here that could go
 * stale. Calls about one connection take its identifier, and the TCP transport finds the record.
 * Changing a connection's requested base is the exception: it goes to the function received at
 * construction.
 */
#include "network/composant/ServeurPublie.h"

#include "network/composant/BRServeur.h"

TServeurPublie::TServeurPublie(TBRServeur& serveur, TChangerBaseDemandee changerBase)
    : TImplemente(true), FServeur(serveur), FChangerBase(std::move(changerBase)) {}

// One running transport is enough: with TCP stopped and UDP active the server still counts as
// active.
bool TServeurPublie::EstActif() { return FServeur.EstTcpActif() || FServeur.EstActifUdp(); }
void TServeurPublie::SetCodeProduit(const QString& code) { FServeur.SetCodeProduit(code); }
TPublisherClientServeur* TServeurPublie::GetPublisher() { return FServeur.GetPublisher(); }
uint32_t TServeurPublie::GetIdentProfilServeur() { return FServeur.GetIdentProfilServeur(); }
void TServeurPublie::SetIdentProfilServeur(uint32_t ident) { FServeur.SetIdentProfilServeur(ident); }

// The setting is a field of the TCP transport, so the getter and the setter both need that
// transport to exist.
bool TServeurPublie::GetDeconnexionClientsInactifs() { return FServeur.GetTransportTcp()->DeconnecterClientsInactifs; }
void TServeurPublie::SetDeconnexionClientsInactifs(bool deconnecter) {
  FServeur.GetTransportTcp()->DeconnecterClientsInactifs = deconnecter;
}

bool TServeurPublie::GetActivationUdp() { return FServeur.ActivationUdp; }
void TServeurPublie::SetActivationUdp(bool activation) { FServeur.ActivationUdp = activation; }
bool TServeurPublie::GetActivationTcp() { return FServeur.ActivationTcp; }
void TServeurPublie::SetActivationTcp(bool activation) { FServeur.ActivationTcp = activation; }

// The Port pairs act on each transport's own field, while the PortUdpServeur and PortTcpServeur
// pairs go through the component's accessors; the two sets are not interchangeable.
QString TServeurPublie::GetPortUdp() { return FServeur.GetTransportUdp()->Port; }
void TServeurPublie::SetPortUdp(const QString& port) { FServeur.GetTransportUdp()->Port = port; }
QString TServeurPublie::GetPortTcp() { return FServeur.GetTransportTcp()->Port; }
void TServeurPublie::SetPortTcp(const QString& port) { FServeur.GetTransportTcp()->Port = port; }
QString TServeurPublie::GetPortUdpServeur() { return FServeur.GetPortUdpServeur(); }
void TServeurPublie::SetPortUdpServeur(const QString& port) { FServeur.SetPortUdpServeur(port); }
QString TServeurPublie::GetPortTcpServeur() { return FServeur.GetPortTcpServeur(); }
void TServeurPublie::SetPortTcpServeur(const QString& port) { FServeur.SetPortTcpServeur(port); }

// The table stays the transport's, and the pointer may be null: the code that looks up the
// connections of a login tests it before use.
const TXiClientConnecte* TServeurPublie::GetClientsConnectes() { return FServeur.GetTransportTcp()->GetConnexions(); }
const TXiClientPresent* TServeurPublie::GetClientsPresents() { return FServeur.GetTransportUdp()->GetClientsPresents(); }
// Takes the address of the transport's own object, so this result is never null, and it must not
// be kept longer than the transport.
const TXiClientAContacter* TServeurPublie::GetClientsAContacter() {
  return &FServeur.GetTransportTcp()->GetClientsAContacter();
}
void TServeurPublie::AjouterClientAContacter(const TypeClientAContacter& client) {
  FServeur.GetTransportTcp()->AjouterClientAContacter(client);
}

void TServeurPublie::EffacerBlacklist() { FServeur.BlackListage().EffacerBlacklist(); }
bool TServeurPublie::ActiverServeur() { return FServeur.ActiverServeur(); }
void TServeurPublie::DesactiverTransports(TypeModeDeconnexionApplicatif mode, uint8_t drapeaux, bool force) {
  FServeur.DesactiverTransports(mode, drapeaux, force);
}
void TServeurPublie::InitialiserPorts() { FServeur.InitialiserPorts(); }

void TServeurPublie::DeconnecterClient(int32_t identConnexion, TypeModeDeconnexionApplicatif cause) {
  FServeur.GetTransportTcp()->DeconnecterConnexion(identConnexion, cause, 0);
}

// LireConnexion fills a local copy, so the new profile takes effect only once EcrireConnexion
// writes it back under the same number. An unknown connection is ignored.
void TServeurPublie::SetIdentProfilServeurConnexion(int32_t identConnexion, uint32_t identProfil) {
  TCommunicationTcpServeur* tcp = FServeur.GetTransportTcp();
  uint32_t numero = 0;
  TypeClientIP client;
  if (!tcp->LireConnexion(identConnexion, numero, client)) return;
  client.IdentProfilServeur = identProfil;
  tcp->EcrireConnexion(numero, client);
}

// The table number found along with the record is dropped; the caller gets only a copy, and
// changing it does not change the connection.
bool TServeurPublie::LireClientConnecte(int32_t identConnexion, TypeClientIP& client) {
  uint32_t numero = 0;
  return FServeur.GetTransportTcp()->LireConnexion(identConnexion, numero, client);
}

bool TServeurPublie::EstUtilisateurConnecte(uint32_t identUtilisateur) {
  // One bit for each accepted status, at the position of its enum value: a status of value 2 would
  // add 4. The 16-bit mask has room for values 0 to 15 only.
  const uint16_t statuts = uint16_t((1u << uint8_t(TypeStatutConnection::AutoriseModif)) |
                                    (1u << uint8_t(TypeStatutConnection::AutoriseModifRestreinte)) |
                                    (1u << uint8_t(TypeStatutConnection::AutoriseConsult)));
  return FServeur.GetTransportTcp()->EstUtilisateurConnecte(0, identUtilisateur, statuts);
}

// Tested because calling an empty std::function throws std::bad_function_call.
void TServeurPublie::ChangerBaseDemandee(int32_t identConnexion, TypeGenreBaseDemandee genre, const QString& base) {
  if (FChangerBase) FChangerBase(identConnexion, genre, base);
}
