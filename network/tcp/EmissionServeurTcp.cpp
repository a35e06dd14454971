// The emission of the TCP server: each frame queued clear for the
// connections its channel selects, the queues written at the end of the
// turn (or within DelaiDiffusionMs for broadcasts only), here or on the
// threads for a large write, and what a write leaves behind.

#include <QTimer>
#include <unordered_map>

#include "foundation/conteneurs/BufferDynamique.h"
#include "foundation/noyau/TravauxParalleles.h"
#include "network/tcp/CommunicationTcpServeur.h"
#include "network/tcp/SocketSurveillee.h"
#include "network/tcp/SocketsTcp.h"

using ServeurTcp::EstDirecte;

int64_t TCommunicationTcpServeur::TailleEnAttenteEmission(int32_t identConnexion) const {
  uint32_t numero = 0;
  TypeClientIP client;
  if (!LireConnexion(identConnexion, numero, client) || !client.BuffersCommunication[FluxEmission]) return 0;
  AttendreEcritures(client.SocketClient);
  int64_t taille = client.BuffersCommunication[FluxEmission]->Taille();
  if (const auto it = FSockets.find(client.SocketClient); it != FSockets.end())
    for (const TTrameDifferee& d : it->second->Differees) taille += d.Taille();
  return taille;
}

void TCommunicationTcpServeur::SurEcriture(int socket) {
  const auto it = FSockets.find(socket);
  if (it == FSockets.end()) return;
  if (it->second->EnConnexion) {
    const uint32_t contact = FClientsAContacter->ChercherParWinSocket(socket);
    if (SocketsTcp::ErreurEnAttente(socket) != 0) EchecContact(contact);
    else ClientContacte(contact);
    return;
  }
  uint32_t numero = 0;
  TypeClientIP client;
  if (LireConnexionParSocket(socket, numero, client)) EcrireBuffer(numero, client);
  else it->second->Ecriture->setEnabled(false);
}

void TCommunicationTcpServeur::Differer(uint32_t numero, TSocketSurveillee& s, TTrameDifferee trame, bool diffusion) {
  const int socket = s.Socket;
  s.TailleDifferee += trame.TailleMax();
  // Its queue leaves whole with each write and comes back empty after it:
  // room for a turn's frames from the first.
  if (s.Differees.capacity() == 0) s.Differees.reserve(TramesDiffereesReservees);
  s.Differees.push_back(std::move(trame));
  if (s.TailleBuffer + s.TailleDifferee > TailleMaxEmission) {
    DeconnecterClient(numero, TypeModeDeconnexionApplicatif::MDA_Aucun, 0);
    return;
  }
  if (!diffusion) {
    FAEcrire.insert(socket);
    if (!FTimerEcriture->isActive()) FTimerEcriture->start();
  } else if (!FAEcrire.count(socket)) {
    FADiffuser.insert(socket);
    if (!FTimerDiffusion->isActive()) FTimerDiffusion->start();
  }
}

void TCommunicationTcpServeur::EcrireEnAttente() {
  FTimerEcriture->stop();  // written now: the turn's timer has nothing left to do
  FNotifiersRetires.clear();
  const std::set<int> sockets = std::exchange(FAEcrire, {});
  for (int socket : sockets) FADiffuser.erase(socket);  // its buffer leaves whole
  EcrireSockets(sockets);
}

void TCommunicationTcpServeur::EcrireDiffusions() { EcrireSockets(std::exchange(FADiffuser, {})); }

TEcritureConnexion TCommunicationTcpServeur::PrendreEcriture(TSocketSurveillee& s, const TypeClientIP& client) {
  TEcritureConnexion e;
  e.Socket = s.Socket;
  e.Serie = s.Serie;
  e.Emission = client.BuffersCommunication[FluxEmission];
  e.Trames = std::move(s.Differees);
  s.Differees.clear();
  s.TailleDifferee = 0;
  return e;
}

void TCommunicationTcpServeur::EcrireSockets(const std::set<int>& demandes) {
  // A socket in the threads' write waits for its end (its new frames go
  // behind); those that waited go with these once it is over.
  std::set<int> sockets;
  const bool enCours = FTravaux && FTravaux->EnCours();
  if (!enCours) sockets.swap(FApresEcritures);
  for (int socket : demandes) {
    const auto it = FSockets.find(socket);
    if (enCours && it != FSockets.end() && it->second->EnEcriture) FApresEcritures.insert(socket);
    else sockets.insert(socket);
  }
  if (sockets.empty()) return;
  std::vector<TEcritureConnexion> ecritures;
  ecritures.reserve(sockets.size());
  std::size_t trames = 0;
  // The connections written side by side must not share a cipher.
  std::unordered_map<const void*, std::size_t> chiffreurs;  // each cipher and its write
  bool partage = false;
  for (int socket : sockets) {
    const auto it = FSockets.find(socket);
    uint32_t numero = 0;
    TypeClientIP client;
    if (it == FSockets.end() || !LireConnexionParSocket(socket, numero, client)) continue;
    TEcritureConnexion e = PrendreEcriture(*it->second, client);
    trames += e.Trames.size();
    const void* dernier = nullptr;  // a connection's frames mostly share one cipher
    for (const TTrameDifferee& d : e.Trames) {
      const void* c = d.Chiffreur.get();
      if (!c || c == dernier) continue;
      dernier = c;
      const auto vu = chiffreurs.emplace(c, ecritures.size()).first;
      partage = partage || vu->second != ecritures.size();
    }
    ecritures.push_back(std::move(e));
  }
  if (partage || ecritures.size() < 2 || trames < SeuilEcrituresParalleles) {
    // Written here while the threads' write goes on: no cipher of theirs.
    for (const auto& [chiffreur, indice] : chiffreurs)
      if (FChiffreursEnEcriture.count(chiffreur)) {
        TerminerEcritures();
        break;
      }
    for (TEcritureConnexion& e : ecritures) {
      e.Executer();
      ApresEcriture(e);
    }
    return;
  }
  // Many frames: encrypted and sent on the threads while the loop goes on;
  // the results are taken once they are done (or before anything else
  // touches a buffer or a socket).
  TerminerEcritures();
  // Up to six: at 32 peers the answers of a group wait for its write, which
  // the machine's idle cores shorten.
  if (!FTravaux) FTravaux = std::make_unique<TTravauxParalleles>(TTravauxParalleles::FilsPourCetteMachine(6));
  FEcritures = std::move(ecritures);
  for (const TEcritureConnexion& e : FEcritures) FSockets[e.Socket]->EnEcriture = true;
  for (const auto& [chiffreur, indice] : chiffreurs) FChiffreursEnEcriture.insert(chiffreur);
  QObject* contexte = FContexteEcritures.get();
  const uint64_t passe = ++FPasseEcritures;
  FTravaux->Lancer(
      FEcritures.size(), [this](std::size_t i) { FEcritures[i].Executer(); },
      [this, contexte, passe] {
        // Its results, unless they were taken already (and another write launched).
        QMetaObject::invokeMethod(
            contexte,
            [this, passe] {
              if (passe != FPasseEcritures) return;
              TerminerEcritures();
              EcrireSockets({});
            },
            Qt::QueuedConnection);
      });
}

void TCommunicationTcpServeur::AttendreEcritures(int socket) const {
  if (!FTravaux || !FTravaux->EnCours()) return;
  if (socket >= 0) {
    const auto it = FSockets.find(socket);
    if (it == FSockets.end() || !it->second->EnEcriture) return;
  }
  FTravaux->Attendre();
}

void TCommunicationTcpServeur::TerminerEcritures() {
  AttendreEcritures();
  std::vector<TEcritureConnexion> ecritures = std::exchange(FEcritures, {});
  FChiffreursEnEcriture.clear();
  for (const TEcritureConnexion& e : ecritures)
    if (const auto it = FSockets.find(e.Socket); it != FSockets.end() && it->second->Serie == e.Serie)
      it->second->EnEcriture = false;
  for (TEcritureConnexion& e : ecritures) ApresEcriture(e);
}

void TCommunicationTcpServeur::ApresEcriture(TEcritureConnexion& e) {
  const auto it = FSockets.find(e.Socket);
  if (it == FSockets.end() || it->second->Serie != e.Serie) return;
  it->second->TailleBuffer = e.Reste;
  if (it->second->Differees.empty()) {
    e.Trames.clear();
    it->second->Differees.swap(e.Trames);
  }
  if (e.Echec) {
    // A socket that refused bytes for good cannot be written again.
    SignalerErreurSocket(e.Socket, e.Erreur, TErrorEvent::eeSend);
    FermerSocket(e.Socket, false);
    return;
  }
  it->second->Ecriture->setEnabled(e.Reste > 0);
  if (e.Reste == 0 && FSocketsAFermer.count(e.Socket)) FermerSocket(e.Socket, true);
}

bool TCommunicationTcpServeur::EcrireBuffer(uint32_t, TypeClientIP& client) {
  auto it = FSockets.find(client.SocketClient);
  if (it == FSockets.end()) return false;
  if (it->second->EnEcriture) {
    TerminerEcritures();
    it = FSockets.find(client.SocketClient);
    if (it == FSockets.end()) return false;
  }
  TEcritureConnexion e = PrendreEcriture(*it->second, client);
  e.Executer();
  ApresEcriture(e);
  return !e.Echec;
}

std::vector<uint32_t> TCommunicationTcpServeur::Cibles(const TypeInfosEchange& canal) const {
  std::vector<uint32_t> cibles;
  if (!FConnexions) return cibles;
  if (canal.Genre == TypeGenreEchange::GE_Unique) {
    uint32_t numero = 0;
    TypeClientIP client;
    if (ChercherConnexionDirecte(canal.IdentConnexion, numero, client)) cibles.push_back(numero);
  } else if (canal.Genre != TypeGenreEchange::GE_Diffusion) {
    const uint32_t dernier = FConnexions->NumeroMaximum();
    for (uint32_t numero = 1; numero <= dernier; ++numero)
      if (const TypeClientIP* c = ConnexionDe(numero); c && EstCible(*c, canal)) cibles.push_back(numero);
  }
  return cibles;
}

bool TCommunicationTcpServeur::EstCible(const TypeClientIP& c, const TypeInfosEchange& canal) const {
  if (!EstDirecte(c) || c.IdentConnexion == canal.IdentConnexion) return false;
  bool choisie = false;
  switch (canal.Genre) {
    case TypeGenreEchange::GE_TousConnectes:
    case TypeGenreEchange::GE_TousConnectesSauf: choisie = true; break;
    case TypeGenreEchange::GE_TousLogues:
    case TypeGenreEchange::GE_TousLoguesSauf: choisie = c.EstLogue(); break;
    case TypeGenreEchange::GE_TousLoguesAvecBasePublieeDemandee:
      choisie = c.EstLogue() && c.GenreBaseDemandee == TypeGenreBaseDemandee::GBD_BasePubliee;
      break;
    default: break;
  }
  return choisie && (!FiltreDiffusion || FiltreDiffusion(c));
}

bool TCommunicationTcpServeur::AUnDestinataire(const TypeInfosEchange& canal) const {
  // A frame for one connection is built: its connection is found once, when it is sent.
  if (canal.Genre == TypeGenreEchange::GE_Unique) return true;
  if (!FConnexions || canal.Genre == TypeGenreEchange::GE_Diffusion) return false;
  // The first connection chosen is enough.
  const uint32_t dernier = FConnexions->NumeroMaximum();
  for (uint32_t numero = 1; numero <= dernier; ++numero)
    if (const TypeClientIP* c = ConnexionDe(numero); c && EstCible(*c, canal)) return true;
  return false;
}

void TCommunicationTcpServeur::EmettreTrame(const TypeInfosEchange& canal, const QByteArray& trame) {
  Differer(canal, TTrameEmise::DepuisClaire(trame));
}

bool TCommunicationTcpServeur::EmettreTrameInterne(const TypeInfosEchange& canal, QByteArray interne) {
  Differer(canal, TTrameEmise::DepuisInterne(std::move(interne)));
  return true;
}

void TCommunicationTcpServeur::Differer(const TypeInfosEchange& canal, const std::shared_ptr<TTrameEmise>& trame) {
  // One frame for every connection, deflated once; each connection's
  // encryption waits in its queue until its buffer is written.
  const bool diffusion = canal.Genre != TypeGenreEchange::GE_Unique;
  for (uint32_t numero : Cibles(canal)) {
    const TypeClientIP* connexion = ConnexionDe(numero);
    if (!connexion || connexion->SocketClient < 0) continue;
    const TypeClientIP& client = *connexion;
    const auto it = FSockets.find(client.SocketClient);
    if (it == FSockets.end()) continue;
    TSocketSurveillee& s = *it->second;
    TTrameDifferee d;
    d.Trame = trame;
    const TypeInfosFlux& flux = client.InfosFluxDonnees[FluxEmission];
    if (flux.Mode == TypeModeFlux::Chiffre) {
      try {
        d.Chiffreur = ChiffreurDe(s, flux);
      } catch (const Exception&) {
        continue;
      }
    }
    Differer(numero, s, std::move(d), diffusion);
  }
}

const std::shared_ptr<TChiffreurClientServeur>& TCommunicationTcpServeur::ChiffreurDe(TSocketSurveillee& s,
                                                                                      const TypeInfosFlux& flux) {
  if (!s.Chiffreur || !(s.CleChiffreur == flux.Cle)) {
    s.Chiffreur = ChiffreurEmission(flux);
    s.CleChiffreur = flux.Cle;
  }
  return s.Chiffreur;
}
