#pragma once
// What the TCP server writes to one connection: the frames queued for it
// since its last write, turned into bytes of its emission buffer when they
// leave (the inner frame deflated once for all its connections, then
// encrypted for each), then the buffer sent. The frames of a turn wait in
// the connections' queues so that this work runs on the write threads
// (TEcrivainsConnexions) while the loop goes on: a TEcritureConnexion
// touches only its own buffer, socket and emission ciphers, and frames
// shared with others through their one-time preparation.
//
// Threads: the loop fills a TEcritureConnexion and hands it to the write
// threads, one of which runs Executer(); the loop reads its results and
// touches its buffer, socket and ciphers again only once it is handed back
// done. A TTrameEmise may be shared by the write threads of several
// connections: Claire(), Md5() and Taille() from any thread (the first
// caller prepares it under FPreparation); its factories and
// TailleMaxClaire() on the loop before it is handed over.

#include <QByteArray>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <thread>
#include <unordered_set>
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
  // An emission cipher (null: it leaves clear), held by its connection's
  // queue and then by the write that takes it (TEcritureConnexion): one
  // count a write on the loop rather than one a frame shared with a thread.
  TChiffreurClientServeur* Chiffreur = nullptr;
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
  // The ciphers of its frames, held until it is back on the loop.
  std::vector<std::shared_ptr<TChiffreurClientServeur>> ChiffreursTenus;
  // After Executer: the send failed (its error), or bytes wait for the socket to drain.
  bool Echec = false;
  int Erreur = 0;
  int64_t Reste = 0;
  // The emission ciphers its frames use (set by the loop, for its own
  // bookkeeping: no other write may use them meanwhile).
  std::vector<const void*> Chiffreurs;

  void Executer();
};

// The write threads of a TCP server: the loop hands writes over and goes
// on; a thread runs each (one connection's frames encrypted and sent, in
// their order) and puts it among the done ones, and the first write done
// since the loop last took them calls `signal` (from that thread) so that
// the loop comes to take them. The loop hands over at most one write per
// socket and per cipher at a time.
//
// Threads: Confier, Prendre, Attendre, EnCours and the destructor from the
// loop; `signal` and Executer() on the write threads. A write passes
// between them by its pointer only: what it holds (the buffer's count is
// the loop's) is made, copied and freed on the loop.
class TEcrivainsConnexions {
 public:
  TEcrivainsConnexions(int fils, std::function<void()> signal);
  // Waits for every write handed over (their results are dropped).
  ~TEcrivainsConnexions();
  TEcrivainsConnexions(const TEcrivainsConnexions&) = delete;
  TEcrivainsConnexions& operator=(const TEcrivainsConnexions&) = delete;

  // Hands these writes over, in order, and empties `ecritures`.
  void Confier(std::vector<std::unique_ptr<TEcritureConnexion>>& ecritures) KV_EXCLUDES(FVerrou);
  // Appends the writes done since the last call to `faites`.
  void Prendre(std::vector<std::unique_ptr<TEcritureConnexion>>& faites) KV_EXCLUDES(FVerrou);
  // Returns once the write of that socket (of every socket with -1) is done.
  void Attendre(int socket = -1) KV_EXCLUDES(FVerrou);
  // Writes handed over and not yet taken back.
  bool EnCours() const { return FConfiees != 0; }

 private:
  void Boucle() KV_EXCLUDES(FVerrou);

  std::function<void()> FSignal;
  std::vector<std::thread> FThreads;
  std::size_t FConfiees = 0;  // the loop's own count: handed over, not yet taken
  TMutex FVerrou;
  std::condition_variable FReveil;  // work, or the end
  std::condition_variable FFaite;   // a write done, for the loop waiting in Attendre
  std::deque<std::unique_ptr<TEcritureConnexion>> FAFaire KV_GUARDED_BY(FVerrou);
  std::vector<std::unique_ptr<TEcritureConnexion>> FFaites KV_GUARDED_BY(FVerrou);
  std::unordered_set<int> FSocketsEnCours KV_GUARDED_BY(FVerrou);
  int FEnCours KV_GUARDED_BY(FVerrou) = 0;  // handed over, its signal not yet given
  bool FSignalee KV_GUARDED_BY(FVerrou) = false;  // done writes the loop was told of
  bool FAttente KV_GUARDED_BY(FVerrou) = false;   // the loop waits in Attendre
  bool FArret KV_GUARDED_BY(FVerrou) = false;
};
