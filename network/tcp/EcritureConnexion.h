#pragma once
// What the TCP server writes to one connection: the frames queued for it
// since its last write, turned into bytes of its emission buffer when they
// leave (the inner frame deflated once for all its connections, then
// encrypted for each), then the buffer sent. The frames of a turn wait in
// the connections' queues so that this work, for many connections, can run
// on other threads while the loop goes on: a TEcritureConnexion touches
// only its own buffer, socket and emission ciphers, and frames shared with
// others through their one-time preparation.
//
// Threads: the loop fills a TEcritureConnexion and hands it to one write
// thread (TTravauxParalleles), which runs Executer(); the loop reads its
// results and touches its buffer, socket and ciphers again only after the
// work was waited for. A TTrameEmise may be shared by the write threads of
// several connections: Claire(), Md5() and Taille() from any thread (the
// first caller prepares it under FPreparation); its factories and
// TailleMaxClaire() on the loop before it is handed over.

#include <QByteArray>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/noyau/AnnotationsFils.h"
#include "network/connexions/ClientIP.h"

class TBufferDynamique;
class TChiffreurClientServeur;

// One frame for one or more connections: the inner frame, and the clear
// external frame with its MD5 digest once prepared.
class TTrameEmise {
 public:
  // From the inner frame (deflated when first needed) or from a clear external frame.
  static std::shared_ptr<TTrameEmise> DepuisInterne(QByteArray interne);
  static std::shared_ptr<TTrameEmise> DepuisClaire(QByteArray claire);

  // The clear external frame (and its digest), made once whatever the
  // thread; empty when the deflate failed.
  const QByteArray& Claire();
  const uint8_t* Md5() { return Claire(), FMd5; }
  // Its size at most, before it is prepared.
  int64_t TailleMaxClaire() const;

 private:
  void Preparer() KV_REQUIRES(FPreparation);
  QByteArray FInterne;
  QByteArray FClaire;
  uint8_t FMd5[16] = {};
  // Made once under the lock; std::call_once would wake its futex every time.
  std::atomic<bool> FPreparee{false};
  TMutex FPreparation;
};

struct TTrameDifferee {
  std::shared_ptr<TTrameEmise> Trame;
  std::shared_ptr<TChiffreurClientServeur> Chiffreur;  // an emission cipher; null: it leaves clear
  // Its bytes in the emission buffer (prepares the frame), and at most before.
  int64_t Taille() const;
  int64_t TailleMax() const;
};

// Appends the frames, in order, to the emission buffer (a frame that cannot
// be deflated or encrypted is left out) and empties `trames`.
void AjouterTramesDifferees(std::vector<TTrameDifferee>& trames, TBufferDynamique& emission);

// Sends what `emission` holds, as much as the socket takes, in sends of up
// to 256 KB (the bytes of one turn of many frames leave in one call); what
// the socket does not take stays at the front. False when the socket
// failed (its error in `erreur`).
bool EcrireEmissionSocket(TBufferDynamique& emission, int socket, int& erreur);

struct TEcritureConnexion {
  int Socket = -1;
  uint64_t Serie = 0;  // which watch of that socket descriptor
  TRefBuffer Emission;
  std::vector<TTrameDifferee> Trames;
  // After Executer: the send failed (its error), or bytes wait for the socket to drain.
  bool Echec = false;
  int Erreur = 0;
  int64_t Reste = 0;

  void Executer();
};
