/*
 * Drives a UDP and a TCP transport as one component and relays what happens to them. The
 * transports call back through lambdas set by LierEvenementsUdp and LierEvenementsTcp; these
 * consult or call the owner's handlers, and for some events the publisher's subscribers as well.
 * User-base changes arrive by notifier lists, joined in the constructor and left in the
 * destructor. Starting and stopping first ask for agreement, then act on the transports that are
 * both requested and present.
 */
#include "network/composant/BRClientServeur.h"

#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/dates/Format.h"
#include "network/ordres/CodesOrdres.h"
#include "userbase/notification/GlobalesNotificationBaseUtilisateurs.h"

RESOURCESTRING(VclClientServeur_RS_MessageDuServeur, "Message du serveur");
RESOURCESTRING(VclClientServeur_RS_ErreurGenerale, "Erreur générale");
RESOURCESTRING(VclClientServeur_RS_ErreurEnvoi, "Erreur d'envoi");
RESOURCESTRING(VclClientServeur_RS_ErreurLecture, "Erreur de lecture");
RESOURCESTRING(VclClientServeur_RS_ConnexionImpossible, "Connexion impossible");
RESOURCESTRING(VclClientServeur_RS_ErreurFermeture, "Erreur fermeture de connexion");
RESOURCESTRING(VclClientServeur_RS_ErreurAcceptation, "Problème acceptation connexion cliente");
RESOURCESTRING(VclClientServeur_RS_ErreurInconnue, "Erreur inconnue");
RESOURCESTRING(VclClientServeur_RS_ErreurReseau, "Une erreur réseau est survenue (\"%s\" sur le socket \"%s\").");
RESOURCESTRING(VclClientServeur_RS_VerifierParametres,
               "Vérifier les paramètres de communication et l'état des applications.");

namespace {

// The switch has no default, so the last return serves values outside the listed enumerators.
const TChaineRessource& TexteErreurSocket(TErrorEvent genre) {
  switch (genre) {
    case TErrorEvent::eeGeneral: return VclClientServeur_RS_ErreurGenerale;
    case TErrorEvent::eeSend: return VclClientServeur_RS_ErreurEnvoi;
    case TErrorEvent::eeReceive: return VclClientServeur_RS_ErreurLecture;
    case TErrorEvent::eeConnect: return VclClientServeur_RS_ConnexionImpossible;
    case TErrorEvent::eeDisconnect: return VclClientServeur_RS_ErreurFermeture;
    case TErrorEvent::eeAccept: return VclClientServeur_RS_ErreurAcceptation;
  }
  return VclClientServeur_RS_ErreurInconnue;
}

}  // namespace

// The publisher is created before the registrations, so a notification finds it ready. Each
// registration needs its matching removal in the destructor, with the same object and method.
TBRClientServeur::TBRClientServeur() : FPublisher(std::make_unique<TPublisherClientServeur>()) {
  AjouterNotifierChangementUtilisateurs(this, &TBRClientServeur::SurChangementUtilisateur);
  AjouterNotifierChangementGroupesUtilisateurs(this, &TBRClientServeur::SurChangementGroupeUtilisateurs);
  AjouterNotifierChangementAffectationsUtilisateurs(this, &TBRClientServeur::SurChangementAffectationUtilisateur);
  AjouterNotifierChangementProfilsServeurs(this, &TBRClientServeur::SurChangementProfilServeur);
}

TBRClientServeur::~TBRClientServeur() {
  // The transports go first, while the handlers and the publisher still exist, because stopping
  // TCP can call back into SurDesactivationTcp. Virtual calls made from here reach this class's
  // versions, not those of a derived class already destroyed.
  LibererTransports();
  RetirerNotifierChangementUtilisateurs(this, &TBRClientServeur::SurChangementUtilisateur);
  RetirerNotifierChangementGroupesUtilisateurs(this, &TBRClientServeur::SurChangementGroupeUtilisateurs);
  RetirerNotifierChangementAffectationsUtilisateurs(this, &TBRClientServeur::SurChangementAffectationUtilisateur);
  RetirerNotifierChangementProfilsServeurs(this, &TBRClientServeur::SurChangementProfilServeur);
  FPublisher.reset();
}

void TBRClientServeur::Publier(TypeEvenementClientServeur evenement, const QVariant& argument) {
  if (FPublisher) FPublisher->NotifierEvenementClientServeur(evenement, argument);
}

// The owner's handler runs before the subscribers. Subscribers receive the identity alone: neither
// the kind of change nor which of the four tables it concerns goes with it.
void TBRClientServeur::AnnoncerChangementBase(const TSurChangementBase& evenement, TypeGenreModif genre,
                                              uint32_t ident) {
  if (evenement) evenement(this, genre, ident);
  Publier(TypeEvenementClientServeur::ECS_OnChangementBaseUtilisateurs, ident);
}

void TBRClientServeur::SurChangementUtilisateur(TypeGenreModif genre, uint32_t ident, TXiUtilisateur*) {
  AnnoncerChangementBase(SurChangementUtilisateurs, genre, ident);
}

void TBRClientServeur::SurChangementGroupeUtilisateurs(TypeGenreModif genre, uint32_t ident, TXiGroupeUtilisateurs*) {
  AnnoncerChangementBase(SurChangementGroupesUtilisateurs, genre, ident);
}

void TBRClientServeur::SurChangementAffectationUtilisateur(TypeGenreModif genre, uint32_t ident,
                                                          TXiAffectationUtilisateur*) {
  AnnoncerChangementBase(SurChangementAffectationsUtilisateurs, genre, ident);
}

void TBRClientServeur::SurChangementProfilServeur(TypeGenreModif genre, uint32_t ident, TXiProfilServeur*) {
  AnnoncerChangementBase(SurChangementProfilsServeurs, genre, ident);
}

void TBRClientServeur::SurErreurSocketTcp(int socket, int& codeErreur, TErrorEvent genre) {
  // The peer's address (the transport closes a failed connection itself, after this).
  QString hote;
  uint32_t numero = 0;
  TypeClientIP client;
  // Without a TCP transport or a known connection for this socket, hote stays empty and is shown
  // and published that way.
  if (FTcp && FTcp->LireConnexionParSocket(socket, numero, client)) hote = AdresseEnTexte(client.Adresse);
  if (SurErreurSocket) {
    SurErreurSocket(this, socket, codeErreur, genre);
  } else {
    // codeErreur is passed by reference back to the caller: with no handler it becomes 0,
    // otherwise the handler decides what it holds. An eeDisconnect error opens no message, but is
    // still published below.
    codeErreur = 0;
    if (genre != TErrorEvent::eeDisconnect)
      AfficherMessageSimpleAvecDelai(Format(ChargerChaine(VclClientServeur_RS_ErreurReseau),
                                            {ChargerChaine(TexteErreurSocket(genre)), hote}) +
                                         QLatin1Char('\n') + ChargerChaine(VclClientServeur_RS_VerifierParametres),
                                     QString(), 5000, GenreMessage::Erreur, BoutonsMessage::Fermer);
  }
  TypeMsgErreurSocketTCP message;
  message.ErrorEvent = int(genre);
  message.Adresse = hote;
  Publier(TypeEvenementClientServeur::ECS_OnErreurSocketTCP, QVariant::fromValue(message));
}

void TBRClientServeur::LibererTransports() {
  // Flags of 0 select both transports. The deactivation handlers are consulted, but their answer
  // does not keep the transports: both are freed below in any case.
  DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, 0, false);
  FUdp.reset();
  FTcp.reset();
}

// The assignment destroys the transport held before, and a null pointer just removes it. Events
// are bound anew because the lambdas belong to the transport object, not to the component.
void TBRClientServeur::SetTransportUdp(std::unique_ptr<TCommunicationUdpServeur> transport) {
  FUdp = std::move(transport);
  if (FUdp) LierEvenementsUdp();
}

void TBRClientServeur::SetTransportTcp(std::unique_ptr<TCommunicationTcpServeur> transport) {
  FTcp = std::move(transport);
  if (FTcp) LierEvenementsTcp();
}

// Only the transports present at the time of the call receive the value, and the component keeps
// no copy. A transport installed later must be given it again; the same holds for SetGenreProduit
// and SetCodeProduit.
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
  // The casts to the common base let one loop serve both types; a missing transport is a null
  // entry and is skipped.
  for (TCommunicationIp* t : {static_cast<TCommunicationIp*>(FUdp.get()), static_cast<TCommunicationIp*>(FTcp.get())}) {
    if (!t) continue;
    t->Port = QStringLiteral("0");
    t->PortDistant = QStringLiteral("0");
  }
}

void TBRClientServeur::LierEvenementsUdp() {
  // The lambdas capture this, which holds because the component owns the transports and frees them
  // in its destructor.
  FUdp->SurDemandeActivation = [this](TCommunicationIp*) { return DemandeActivationUdp(); };
  FUdp->SurDemandeDesactivation = [this](TCommunicationIp*) { return DemandeDesactivationUdp(); };
}

void TBRClientServeur::LierEvenementsTcp() {
  FTcp->SurDemandeActivation = [this](TCommunicationIp*) { return DemandeActivationTcp(); };
  FTcp->SurDemandeDesactivation = [this](TCommunicationIp*) { return DemandeDesactivationTcp(); };
  FTcp->SurActivation = [this](TCommunicationIp*) {
    if (OnActivation) OnActivation(this);
    // The same event is published for a start and for a stop, with no argument, so a subscriber
    // has to ask EstTcpActif to tell them apart.
    Publier(TypeEvenementClientServeur::ECS_OnChangementActivationTcp);
  };
  FTcp->SurDesactivation = [this](TCommunicationIp*) { SurDesactivationTcp(); };
  FTcp->SurErreurSocket = [this](TCommunicationTcpServeur*, int socket, int& code, TErrorEvent genre) {
    SurErreurSocketTcp(socket, code, genre);
  };
  FTcp->OnDeconnexionApplicatif = [this](TCommunicationTcpServeur*, int32_t ident, TypeModeDeconnexionApplicatif cause,
                                         TDateTime date) { SurDeconnexionApplicatif(ident, cause, date); };
  FTcp->SurNouvelleConnexion = [this](int32_t identDonne, int32_t ident) { SurCommunicationPreteTcp(identDonne, ident); };
  // The handler goes through the virtual TraiterEnvoiMessage, so a derived class can change the
  // treatment without declaring the order again.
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
  // An unreadable message is dropped without display and gets the same true answer as one that was
  // handled.
  if (!TypeMessageServeur::Lire(p, n, message)) return true;
  if (!SurReceptionMessage || !SurReceptionMessage(message))
    AfficherInformation(message.Texte, ChargerChaine(VclClientServeur_RS_MessageDuServeur));
  return true;
}

void TBRClientServeur::SurDesactivationTcp() {
  if (OnDesactivation) OnDesactivation(this);
  Publier(TypeEvenementClientServeur::ECS_OnChangementActivationTcp);
}

bool TBRClientServeur::DemandeActivationUdp() { return !SurRequeteActivationUdp || SurRequeteActivationUdp(this); }
bool TBRClientServeur::DemandeDesactivationUdp() {
  return !SurRequeteDesactivationUdp || SurRequeteDesactivationUdp(this);
}
// A refused TCP activation is published, whereas DemandeActivationUdp only returns its answer.
bool TBRClientServeur::DemandeActivationTcp() {
  const bool accord = !SurRequeteActivation || SurRequeteActivation(this);
  if (!accord) Publier(TypeEvenementClientServeur::ECS_OnRefusActivation);
  return accord;
}

// A subscriber may still refuse: it gets the answer as a variable (a pointer to it).
bool TBRClientServeur::DemandeDesactivationTcp() {
  bool accord = !SurRequeteDesactivation || SurRequeteDesactivation(this);
  // Subscribers get the address of a local variable: they must write their answer during the call
  // and must not keep the pointer. If the owner's handler has already refused, they are not asked.
  if (accord) Publier(TypeEvenementClientServeur::ECS_QueryDesactivation, QVariant::fromValue(&accord));
  return accord;
}

bool TBRClientServeur::ActiverTransports(uint8_t drapeaux) {
  // A requested transport that is not installed is ignored rather than counted as a failure: flags
  // of 3 with no TCP transport start UDP alone and can still answer true.
  const bool udp = (drapeaux & DrapeauxTransports::Udp) && FUdp;
  const bool tcp = (drapeaux & DrapeauxTransports::Tcp) && FTcp;
  bool accord = true;
  // Both agreements are obtained before either transport starts, so a refusal leaves nothing to
  // undo. When UDP refuses, TCP is not asked.
  if (udp) accord = DemandeActivationUdp();
  if (tcp && accord) accord = DemandeActivationTcp();
  if (!accord) return false;
  try {
    if (udp && !FUdp->Activer(true)) return false;
    if (tcp && !FTcp->Activer(true)) {
      // UDP was started just above, so it is stopped again to avoid leaving half of the request
      // running.
      if (udp) FUdp->Desactiver(TypeModeDeconnexionApplicatif::MDA_Aucun, true);
      return false;
    }
  } catch (...) {
    // Flags of 0 with force stop both transports without asking, including one that drapeaux did
    // not name; the exception then goes on to the caller.
    DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, 0, true);
    throw;
  }
  return true;
}

void TBRClientServeur::DesactiverTransports(TypeModeDeconnexionApplicatif mode, uint8_t drapeaux, bool force) {
  if (drapeaux == 0) drapeaux = DrapeauxTransports::Udp | DrapeauxTransports::Tcp;
  const bool udp = (drapeaux & DrapeauxTransports::Udp) && FUdp;
  const bool tcp = (drapeaux & DrapeauxTransports::Tcp) && FTcp;
  // One refusal leaves both transports as they are, even the one that agreed. UDP is asked first,
  // so its refusal also spares the TCP handler and subscribers the question.
  if (!force) {
    if (udp && !DemandeDesactivationUdp()) return;
    if (tcp && !DemandeDesactivationTcp()) return;
  }
  if (udp) FUdp->Desactiver(mode, true);
  // When UDP is part of the request, TCP stops only if UDP is really inactive after its own stop.
  // With flags of 2, the state of UDP plays no part.
  if (tcp && (!udp || !FUdp->Actif())) FTcp->Desactiver(mode, true);
}
