#pragma once
// What the sources of the TCP server (TCommunicationTcpServeur,
// CommunicationTcpServeur.h) share: the record of a socket it watches and
// the small helpers they all use. Included by those sources only.

#include <QSocketNotifier>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/dates/Horloge.h"
#include "network/chiffrement/ChiffreurClientServeur.h"
#include "network/connexions/ClientIP.h"
#include "network/tcp/EcritureConnexion.h"
#include "serialisation/chainescourtes/ChainesCourtes.h"

struct TSocketSurveilleeTcp {
  int Socket = -1;
  uint64_t Serie = 0;        // tells this watch from a later one of the same descriptor
  bool EnConnexion = false;  // a connection to a server to contact, not yet established
  bool Sortante = false;     // made by the server (a server to contact), not accepted
  // Since when it has been without login: its acceptance, or the last tick that saw it logged in.
  int64_t DebutSansLogin = 0;
  std::unique_ptr<QSocketNotifier> Lecture;
  std::unique_ptr<QSocketNotifier> Ecriture;
  // The frames sent to it since its buffer was last written, and their bytes at most.
  std::vector<TTrameDifferee> Differees;
  int64_t TailleDifferee = 0;
  // The ciphers those frames use, held for them (mostly one).
  std::vector<std::shared_ptr<TChiffreurClientServeur>> ChiffreursDifferes;
  // The bytes its buffer held after its last write.
  int64_t TailleBuffer = 0;
  bool EnEcriture = false;  // in the write the threads have
  // In the server's lists of sockets to write: at the end of the turn, with
  // the broadcasts, once its write (or its cipher's) is back, and in the
  // write being made. A list may name a descriptor no longer watched, or
  // watched again since: these say which entries count.
  bool AEcrire = false;
  bool ADiffuser = false;
  bool ApresEcritures = false;
  bool Choisie = false;
  // The emission cipher last found for it, and its key: a frame for many
  // connections finds each one's cipher without a look-up by text.
  TypeChaineCourte60 CleChiffreur;
  std::shared_ptr<TChiffreurClientServeur> Chiffreur;
};

namespace ServeurTcp {

inline int64_t TicksTcp() { return HorlogeCourante().TicksMs(); }

inline bool EstDirecte(const TypeClientIP& c) { return c.IdentConnexion == c.IdentConnexionParent; }

}  // namespace ServeurTcp
