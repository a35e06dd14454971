#include "network/composant/BRClientServeur.h"

#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/ChainesRessource.h"
#include "network/ordres/CodesOrdres.h"

RESOURCESTRING(VclClientServeur_RS_MessageDuServeur, "Message du serveur");

TBRClientServeur::TBRClientServeur() = default;

TBRClientServeur::~TBRClientServeur() { LibererTransports(); }

void TBRClientServeur::LibererTransports() {
  DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, 0, false);
  FUdp.reset();
  FTcp.reset();
}

void TBRClientServeur::SetTransportUdp(std::unique_ptr<TCommunicationUdpServeur> transport) {
  FUdp = std::move(transport);
  if (FUdp) LierEvenementsUdp();
}

void TBRClientServeur::SetTransportTcp(std::unique_ptr<TCommunicationTcpServeur> transport) {
  FTcp = std::move(transport);
  if (FTcp) LierEvenementsTcp();
}

void TBRClientServeur::SetGenreProcess(TypeGenreProcess genre) {
  if (FUdp) FUdp->GenreProcess = genre;
  if (FTcp) FTcp->GenreProcess = genre;
}

void TBRClientServeur::SetGenreProduit(TypeProduitBrenmoor genre) {
  if (FUdp) FUdp->GenreProduit = genre;
  if (FTcp) FTcp->GenreProduit = genre;
}

void TBRClientServeur::SetCodeProduit(const QString& code) {
  const QString court = code.left(10);
  if (FUdp) FUdp->CodeProduit = court;
  if (FTcp) FTcp->CodeProduit = court;
}

void TBRClientServeur::InitialiserPorts() {
  for (TCommunicationIp* t : {static_cast<TCommunicationIp*>(FUdp.get()), static_cast<TCommunicationIp*>(FTcp.get())}) {
    if (!t) continue;
    t->Port = QStringLiteral("0");
    t->PortDistant = QStringLiteral("0");
  }
}

void TBRClientServeur::LierEvenementsUdp() {
  FUdp->SurDemandeActivation = [this](TCommunicationIp*) { return DemandeActivationUdp(); };
  FUdp->SurDemandeDesactivation = [this](TCommunicationIp*) { return DemandeDesactivationUdp(); };
}

void TBRClientServeur::LierEvenementsTcp() {
  FTcp->SurDemandeActivation = [this](TCommunicationIp*) { return DemandeActivationTcp(); };
  FTcp->SurDemandeDesactivation = [this](TCommunicationIp*) { return DemandeDesactivationTcp(); };
  FTcp->SurActivation = [this](TCommunicationIp*) {
    if (OnActivation) OnActivation(this);
  };
  FTcp->SurDesactivation = [this](TCommunicationIp*) { SurDesactivationTcp(); };
  FTcp->OnDeconnexionApplicatif = [this](TCommunicationTcpServeur*, int32_t ident, TypeModeDeconnexionApplicatif cause,
                                         TDateTime date) { SurDeconnexionApplicatif(ident, cause, date); };
  FTcp->SurNouvelleConnexion = [this](int32_t identDonne, int32_t ident) { SurCommunicationPreteTcp(identDonne, ident); };
  FTcp->DeclarerOrdre(CodesOrdres::CM_ENVOYER_MESSAGE, QStringLiteral("CM_ENVOYER_MESSAGE"), TypeMessageServeur::Taille,
                      TypeMessageServeur::Taille,
                      [this](const sockaddr_in& adresse, const TypeInfosEchange& canal, uint32_t, const void* p,
                             uint32_t n) { return TraiterEnvoiMessage(adresse, canal, p, n); });
}

void TBRClientServeur::SurDeconnexionApplicatif(int32_t identConnexion, TypeModeDeconnexionApplicatif cause,
                                                TDateTime dateHeure) {
  if (OnDeconnexionApplicatif) OnDeconnexionApplicatif(this, identConnexion, cause, dateHeure);
}

void TBRClientServeur::SurCommunicationPreteTcp(int32_t identDonne, int32_t identConnexion) {
  if (SurCommunicationPrete) SurCommunicationPrete(identDonne, identConnexion);
}

bool TBRClientServeur::TraiterEnvoiMessage(const sockaddr_in&, const TypeInfosEchange&, const void* p, uint32_t n) {
  TypeMessageServeur message;
  if (!TypeMessageServeur::Lire(p, n, message)) return true;
  if (!SurReceptionMessage || !SurReceptionMessage(message))
    AfficherInformation(message.Texte, ChargerChaine(VclClientServeur_RS_MessageDuServeur));
  return true;
}

void TBRClientServeur::SurDesactivationTcp() {
  if (OnDesactivation) OnDesactivation(this);
}

bool TBRClientServeur::DemandeActivationUdp() { return !SurRequeteActivationUdp || SurRequeteActivationUdp(this); }
bool TBRClientServeur::DemandeDesactivationUdp() {
  return !SurRequeteDesactivationUdp || SurRequeteDesactivationUdp(this);
}
bool TBRClientServeur::DemandeActivationTcp() { return !SurRequeteActivation || SurRequeteActivation(this); }
bool TBRClientServeur::DemandeDesactivationTcp() { return !SurRequeteDesactivation || SurRequeteDesactivation(this); }

bool TBRClientServeur::ActiverTransports(uint8_t drapeaux) {
  const bool udp = (drapeaux & DrapeauxTransports::Udp) && FUdp;
  const bool tcp = (drapeaux & DrapeauxTransports::Tcp) && FTcp;
  bool accord = true;
  if (udp) accord = DemandeActivationUdp();
  if (tcp && accord) accord = DemandeActivationTcp();
  if (!accord) return false;
  try {
    if (udp && !FUdp->Activer(true)) return false;
    if (tcp && !FTcp->Activer(true)) {
      if (udp) FUdp->Desactiver(TypeModeDeconnexionApplicatif::MDA_Aucun, true);
      return false;
    }
  } catch (...) {
    DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, 0, true);
    throw;
  }
  return true;
}

void TBRClientServeur::DesactiverTransports(TypeModeDeconnexionApplicatif mode, uint8_t drapeaux, bool force) {
  if (drapeaux == 0) drapeaux = DrapeauxTransports::Udp | DrapeauxTransports::Tcp;
  const bool udp = (drapeaux & DrapeauxTransports::Udp) && FUdp;
  const bool tcp = (drapeaux & DrapeauxTransports::Tcp) && FTcp;
  if (!force) {
    if (udp && !DemandeDesactivationUdp()) return;
    if (tcp && !DemandeDesactivationTcp()) return;
  }
  if (udp) FUdp->Desactiver(mode, true);
  if (tcp && (!udp || !FUdp->Actif())) FTcp->Desactiver(mode, true);
}
