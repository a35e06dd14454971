// The emission of the TCP server: each frame queued clear for the
// connections its channel selects, the queues written at the end of the
// turn (or within DelaiDiffusionMs for broadcasts only), here or on the
// threads for a large write, and what a write leaves behind.

#include <QTimer>
#include <algorithm>

#include "foundation/conteneurs/BufferDynamique.h"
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
    if (!s.AEcrire) {
      s.AEcrire = true;
      FAEcrire.push_back(socket);
    }
    if (!FTimerEcriture->isActive()) FTimerEcriture->start();
  } else if (!s.AEcrire && !s.ADiffuser) {
    s.ADiffuser = true;
    FADiffuser.push_back(socket);
    if (!FTimerDiffusion->isActive()) FTimerDiffusion->start();
  }
}

void TCommunicationTcpServeur::Choisir(std::vector<int>& liste, bool TSocketSurveillee::*drapeau) {
  // Its own list: what follows a write may add to `liste`.
  std::vector<int> sockets;
  sockets.swap(liste);
  for (int socket : sockets) {
    const auto it = FSockets.find(socket);
    if (it == FSockets.end() || !(it->second.get()->*drapeau)) continue;
    it->second.get()->*drapeau = false;
    if (drapeau == &TSocketSurveillee::AEcrire) it->second->ADiffuser = false;  // its buffer leaves whole
    if (!it->second->Choisie) {
      it->second->Choisie = true;
      FChoisies.push_back(socket);
    }
  }
  sockets.clear();
  if (liste.empty()) liste.swap(sockets);  // its room
}

void TCommunicationTcpServeur::EcrireEnAttente() {
  FTimerEcriture->stop();  // written now: the turn's timer has nothing left to do
  FNotifiersRetires.clear();
  Choisir(FAEcrire, &TSocketSurveillee::AEcrire);
  EcrireChoisies();
}

void TCommunicationTcpServeur::EcrireDiffusions() {
  Choisir(FADiffuser, &TSocketSurveillee::ADiffuser);
  EcrireChoisies();
}

void TCommunicationTcpServeur::ReporterEcriture(TSocketSurveillee& s) {
  if (!s.ApresEcritures) {
    s.ApresEcritures = true;
    FApresEcritures.push_back(s.Socket);
  }
}

TEcritureConnexion TCommunicationTcpServeur::PrendreEcriture(TSocketSurveillee& s, const TypeClientIP& client) {
  TEcritureConnexion e;
  e.Socket = s.Socket;
  e.Serie = s.Serie;
  e.Emission = client.BuffersCommunication[FluxEmission];
  e.Trames = std::move(s.Differees);
  s.Differees.clear();
  e.ChiffreursTenus.swap(s.ChiffreursDifferes);
  s.TailleDifferee = 0;
  return e;
}

void TCommunicationTcpServeur::EcrireChoisies() {
  // A socket in the threads' write, or whose cipher is, waits for its end
  // (its new frames go behind).
  std::vector<int> sockets;
  sockets.swap(FChoisies);
  std::vector<std::unique_ptr<TEcritureConnexion>> confiees;
  confiees.swap(FEcrituresConfiees);  // its room
  for (int socket : sockets) {
    const auto it = FSockets.find(socket);
    if (it == FSockets.end()) continue;
    TSocketSurveillee& s = *it->second;
    s.Choisie = false;
    if (s.EnEcriture) {
      ReporterEcriture(s);
      continue;
    }
    uint32_t numero = 0;
    TypeClientIP client;
    if (!LireConnexionParSocket(socket, numero, client)) continue;
    // Its ciphers, mostly one for all its frames.
    FChiffreursSocket.clear();
    bool occupe = false;
    for (const TTrameDifferee& d : s.Differees) {
      const void* c = d.Chiffreur;
      if (!c || (!FChiffreursSocket.empty() && FChiffreursSocket.back() == c)) continue;
      if (FChiffreursEnEcriture.count(c)) occupe = true;
      if (std::find(FChiffreursSocket.begin(), FChiffreursSocket.end(), c) == FChiffreursSocket.end())
        FChiffreursSocket.push_back(c);
    }
    if (occupe) {
      ReporterEcriture(s);
      continue;
    }
    if (FChiffreursSocket.empty() || FilsEcriture == 0) {
      // Nothing to encrypt (a connection in clear): written here.
      TEcritureConnexion e = PrendreEcriture(s, client);
      e.Executer();
      ApresEcriture(e);
      continue;
    }
    // Encrypted and sent on the threads while the loop goes on; the
    // results come back through PrendreEcrituresFaites.
    std::unique_ptr<TEcritureConnexion> e;
    if (FEcrituresLibres.empty()) e = std::make_unique<TEcritureConnexion>();
    else {
      e = std::move(FEcrituresLibres.back());
      FEcrituresLibres.pop_back();
    }
    *e = PrendreEcriture(s, client);
    e->Chiffreurs = FChiffreursSocket;
    for (const void* c : e->Chiffreurs) ++FChiffreursEnEcriture[c];
    s.EnEcriture = true;
    // Its readiness to write is asked again once the write is back.
    if (s.Ecriture->isEnabled()) s.Ecriture->setEnabled(false);
    confiees.push_back(std::move(e));
  }
  sockets.clear();
  if (FChoisies.empty()) FChoisies.swap(sockets);  // its room
  // What followed a write here may have closed one of them: its write goes with it.
  std::size_t gardees = 0;
  for (std::size_t i = 0; i < confiees.size(); ++i) {
    const auto it = FSockets.find(confiees[i]->Socket);
    if (it == FSockets.end() || it->second->Serie != confiees[i]->Serie) Rendre(std::move(confiees[i]));
    else if (gardees++ != i) confiees[gardees - 1] = std::move(confiees[i]);
  }
  confiees.resize(gardees);
  if (confiees.size() == 1 && confiees[0]->Trames.size() <= TramesEcritureSeule) {
    // One connection and a few frames (an answer): the hand-over would
    // cost more than the work, and its peer waits for it.
    confiees[0]->Executer();
    Rendre(std::move(confiees[0]));
    confiees.clear();
  }
  if (!confiees.empty()) Confier(confiees);
  if (FEcrituresConfiees.empty()) FEcrituresConfiees.swap(confiees);
}

void TCommunicationTcpServeur::Confier(std::vector<std::unique_ptr<TEcritureConnexion>>& confiees) {
  if (!FEcrivains) {
    QObject* contexte = FContexteEcritures.get();
    FEcrivains = std::make_unique<TEcrivainsConnexions>(FilsEcriture, [this, contexte] {
      QMetaObject::invokeMethod(contexte, [this] { PrendreEcrituresFaites(); }, Qt::QueuedConnection);
    });
  }
  FEcrivains->Confier(confiees);
}

void TCommunicationTcpServeur::AttendreEcritures(int socket) const {
  if (!FEcrivains || !FEcrivains->EnCours()) return;
  if (socket >= 0) {
    const auto it = FSockets.find(socket);
    if (it == FSockets.end() || !it->second->EnEcriture) return;
  }
  FEcrivains->Attendre(socket);
}

void TCommunicationTcpServeur::RendreEcritures() {
  if (!FEcrivains) return;
  // Its own list: what follows a write may close sockets and come back here.
  std::vector<std::unique_ptr<TEcritureConnexion>> faites = std::move(FEcrituresFaites);
  faites.clear();
  FEcrivains->Prendre(faites);
  // Every socket and cipher of these is free again before any of them is followed up.
  for (const std::unique_ptr<TEcritureConnexion>& e : faites) Liberer(*e);
  for (std::unique_ptr<TEcritureConnexion>& e : faites) Rendre(std::move(e), false);
  faites.clear();
  if (FEcrituresFaites.capacity() < faites.capacity()) FEcrituresFaites = std::move(faites);
}

void TCommunicationTcpServeur::Liberer(TEcritureConnexion& e) {
  for (const void* c : e.Chiffreurs)
    if (const auto vu = FChiffreursEnEcriture.find(c); vu != FChiffreursEnEcriture.end() && --vu->second == 0)
      FChiffreursEnEcriture.erase(vu);
  e.Chiffreurs.clear();
  if (const auto it = FSockets.find(e.Socket); it != FSockets.end() && it->second->Serie == e.Serie)
    it->second->EnEcriture = false;
}

void TCommunicationTcpServeur::Rendre(std::unique_ptr<TEcritureConnexion> e, bool liberer) {
  if (liberer) Liberer(*e);
  ApresEcriture(*e);
  // Kept for the next write, holding nothing (its room kept).
  e->Emission = TRefBuffer();
  e->Trames.clear();
  e->ChiffreursTenus.clear();
  FEcrituresLibres.push_back(std::move(e));
}

void TCommunicationTcpServeur::TerminerEcritures() {
  AttendreEcritures();
  RendreEcritures();
}

void TCommunicationTcpServeur::PrendreEcrituresFaites() {
  RendreEcritures();
  if (FApresEcritures.empty()) return;
  Choisir(FApresEcritures, &TSocketSurveillee::ApresEcritures);
  EcrireChoisies();
}

void TCommunicationTcpServeur::ApresEcriture(TEcritureConnexion& e) {
  const auto it = FSockets.find(e.Socket);
  if (it == FSockets.end() || it->second->Serie != e.Serie) return;
  it->second->TailleBuffer = e.Reste;
  if (it->second->Differees.empty()) {
    e.Trames.clear();
    it->second->Differees.swap(e.Trames);
  }
  if (it->second->ChiffreursDifferes.empty()) {
    e.ChiffreursTenus.clear();
    it->second->ChiffreursDifferes.swap(e.ChiffreursTenus);
  }
  if (e.Echec) {
    // A socket that refused bytes for good cannot be written again.
    SignalerErreurSocket(e.Socket, e.Erreur, TErrorEvent::eeSend);
    FermerSocket(e.Socket, false);
    return;
  }
  if (it->second->Ecriture->isEnabled() != (e.Reste > 0)) it->second->Ecriture->setEnabled(e.Reste > 0);
  if (e.Reste == 0 && FSocketsAFermer.count(e.Socket)) FermerSocket(e.Socket, true);
}

bool TCommunicationTcpServeur::EcrireBuffer(uint32_t, TypeClientIP& client) {
  auto it = FSockets.find(client.SocketClient);
  if (it == FSockets.end()) return false;
  // In the threads' write, it goes once that write is back.
  ReporterEcriture(*it->second);
  if (it->second->EnEcriture) return true;
  Choisir(FApresEcritures, &TSocketSurveillee::ApresEcritures);
  EcrireChoisies();
  return true;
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
        const std::shared_ptr<TChiffreurClientServeur>& chiffreur = ChiffreurDe(s, flux);
        d.Chiffreur = chiffreur.get();
        if (s.ChiffreursDifferes.empty() || s.ChiffreursDifferes.back() != chiffreur)
          s.ChiffreursDifferes.push_back(chiffreur);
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
