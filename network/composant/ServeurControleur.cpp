// The controller's own server component: its identifiers to each new
// connection, and the end of a connection that announces its disconnection.

#include "network/composant/BRServeur.h"

void TBRServeurControleur::SurDeconnexionApplicatif(int32_t identConnexion, TypeModeDeconnexionApplicatif cause,
                                                    TDateTime dateHeure) {
  TCommunicationTcpServeur* tcp = GetTransportTcp();
  uint32_t numero = 0;
  TypeClientIP client;
  if (tcp->LireConnexion(identConnexion, numero, client)) {
    if (client.IdentConnexionParent == client.IdentConnexion)
      tcp->DeconnecterClient(numero, TypeModeDeconnexionApplicatif::MDA_Aucun, 0);
    else
      tcp->RetirerConnexionIndirecte(identConnexion);
  }
  TBRServeur::SurDeconnexionApplicatif(identConnexion, cause, dateHeure);
}

void TBRServeurControleur::SurCommunicationPreteTcp(int32_t identDonne, int32_t identConnexion) {
  GetTransportTcp()->EnvoyerIdentConnexion(identConnexion, uint32_t(identDonne), uint32_t(identConnexion),
                                           uint32_t(identDonne), uint32_t(identConnexion));
  TBRServeur::SurCommunicationPreteTcp(identDonne, identConnexion);
}
