#pragma once
// The server component on 127.0.0.1 (ports 0) that replicates the process's
// user base: the replication registered as IServeurBaseUtilisateurs, the ids
// of the connections it accepts recorded in `connectes`; and the reading of
// an order a test peer received.

#include <vector>

#include "foundation/noyau/DictionnaireExtensions.h"
#include "network/composant/BRServeur.h"
#include "network/ordres/CodesOrdres.h"
#include "network/replication/CommandesBaseUtilisateurs.h"
#include "network/replication/ReplicationBaseUtilisateurs.h"
#include "network/tests/PairEssai.h"
#include "network/trames/ChargesOrdres.h"

[[nodiscard]] inline bool ActiverReplicationEssai(TBRServeur& serveur, TObjetPossede<TReplicationBaseUtilisateurs>& r,
                                                  std::vector<int32_t>& connectes) {
  r = CreerPossede<TReplicationBaseUtilisateurs>(serveur);
  AjouterService<IServeurBaseUtilisateurs>(static_cast<IServeurBaseUtilisateurs*>(r.get()));
  serveur.GetTransportTcp()->AdresseLocale = QStringLiteral("127.0.0.1");
  serveur.GetTransportUdp()->AdresseLocale = QStringLiteral("127.0.0.1");
  serveur.SetPortUdpServeur(QStringLiteral("0"));
  serveur.SetPortTcpServeur(QStringLiteral("0"));
  serveur.GetTransportTcp()->SurConnexion = [&connectes](TCommunicationTcpServeur*, int32_t id) {
    connectes.push_back(id);
  };
  return serveur.ActiverServeur();
}

// Stops the transports and takes the replication out of the services (the caller frees it).
inline void ArreterReplicationEssai(TBRServeur& serveur) {
  serveur.DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, 0, true);
  TSingletonDictionnaireExtensions::SupprimerExtension(IServeurBaseUtilisateurs::IID);
}

// One order received by a peer (0x70003).
struct TOrdreRecuReplication {
  bool Valide = false;
  TypeInfosEchange Canal;
  uint32_t Drapeaux = 0;
  uint32_t Interlocuteur = 0;
  QString Nom;
  QByteArray Ordre;
};

inline TOrdreRecuReplication LireOrdreReplication(TPairEssai& pair, const QString& cle = QString()) {
  for (;;) {
    const TTrameLueEssai lue = LireTrameEssai(pair.LireTrame(), cle);
    if (!lue.Valide) return {};
    if (lue.Code != CodesOrdres::CM_ENVOYER_OrdreReseau) continue;
    TypeEnvoiOrdreReseau envoi;
    if (!TypeEnvoiOrdreReseau::Lire(lue.Parametre.constData(), uint32_t(lue.Parametre.size()), envoi)) return {};
    return {true, envoi.Canal, envoi.DrapeauxEnvoi, envoi.IdentInterlocuteur, envoi.NomClasse.Texte(), envoi.Ordre};
  }
}
