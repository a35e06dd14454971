/*
 * Turns queued frames into socket bytes, on the calling thread or on a pool of write threads. A
 * shared frame is deflated and digested once on first use, then encrypted separately for each
 * connection and appended to that connection's emission buffer, which is sent as far as the socket
 * allows. The pool takes writes from a queue, runs them outside its lock and keeps them in a done
 * list until the loop collects them. One mutex guards the queues, the sockets in progress and the
 * flags, while FConfiees belongs to the loop alone.
 */
#include "network/tcp/EcritureConnexion.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

#include "foundation/conteneurs/BufferDynamique.h"
#include "foundation/noyau/Exceptions.h"
#include "network/chiffrement/ChiffreurClientServeur.h"
#include "network/trames/CommunicationIp.h"
#include "network/trames/Trames.h"
#include "platform/compression/CompressionZlib.h"

std::shared_ptr<TTrameEmise> TTrameEmise::DepuisInterne(QByteArray interne) {
  auto t = std::make_shared<TTrameEmise>();
  // FClaire stays empty, which is how Preparer knows that a deflate is still to be done.
  t->FInterne = std::move(interne);
  return t;
}

std::shared_ptr<TTrameEmise> TTrameEmise::DepuisClaire(QByteArray claire) {
  auto t = std::make_shared<TTrameEmise>();
  t->FClaire = std::move(claire);
  return t;
}

void TTrameEmise::Preparer() {
  if (FClaire.isEmpty()) {
    thread_local TCompresseurZlib compresseur;
    try {
      FClaire = ConstruireTrameExterne(Trames::FormatClair, compresseur.Compresser(FInterne));
    } catch (const Exception&) {
      // FClaire stays empty, and Claire() still marks the frame prepared, so the deflate is not
      // tried again and every connection leaves this frame out.
      return;
    }
    // Frees the inner bytes now, since other queues may hold the frame for longer.
    FInterne = QByteArray();
  }
  TChiffreurClientServeur::EmpreinteMD5(FClaire.constData(), FClaire.size(), FMd5);
}

const QByteArray& TTrameEmise::Claire() {
  // The acquire load pairs with the release store below: a thread that reads true also sees the
  // finished FClaire and FMd5 without locking. The second test, under the lock, stops a thread
  // that waited there from preparing again.
  if (!FPreparee.load(std::memory_order_acquire)) {
    TVerrouMutex verrou(FPreparation);
    if (!FPreparee.load(std::memory_order_relaxed)) {
      Preparer();
      FPreparee.store(true, std::memory_order_release);
    }
  }
  return FClaire;
}

int64_t TTrameEmise::TailleMaxClaire() const {
  // What deflate may add to data it cannot shrink, and the headers.
  const int64_t n = FInterne.size();
  // For 10000 inner bytes this gives the header size + 10000 + 10 + 64.
  return FClaire.isEmpty() ? Trames::TailleEnteteExterne + n + n / 1000 + 64 : FClaire.size();
}

int64_t TTrameDifferee::Taille() const {
  const int64_t claire = Trame->Claire().size();
  if (claire == 0) return 0;
  return Chiffreur ? TailleTrameChiffree(claire) : claire;
}

int64_t TTrameDifferee::TailleMax() const {
  const int64_t claire = Trame->TailleMaxClaire();
  return Chiffreur ? TailleTrameChiffree(claire) : claire;
}

void AjouterTramesDifferees(std::vector<TTrameDifferee>& trames, TBufferDynamique& emission) {
  thread_local QByteArray chiffree;
  for (const TTrameDifferee& d : trames) {
    const QByteArray& claire = d.Trame->Claire();
    if (claire.isEmpty()) continue;
    if (!d.Chiffreur) {
      emission.Put(claire.constData(), int32_t(claire.size()));
      continue;
    }
    try {
      ChiffrerTrame(claire, d.Trame->Md5(), *d.Chiffreur, chiffree);
    } catch (const Exception&) {
      // Only this frame is dropped; those after it are still appended.
      continue;
    }
    emission.Put(chiffree.constData(), int32_t(chiffree.size()));
  }
  trames.clear();
}

bool EcrireEmissionSocket(TBufferDynamique& emission, int socket, int& erreur) {
  constexpr int64_t TailleBloc = 256 * 1024;
  thread_local std::vector<uint8_t> bloc;
  while (emission.Taille() > 0) {
    const int32_t n = int32_t(std::min<int64_t>(emission.Taille(), TailleBloc));
    // The block only grows, up to 256 KB, and is reused by later sends of the same thread.
    if (bloc.size() < size_t(n)) bloc.resize(size_t(n));
    // Get consumes the bytes, so the position is saved first and can be restored if the socket
    // takes less.
    emission.Sauver();
    emission.Get(bloc.data(), n);
    ssize_t envoyes = 0;
    do {
      // MSG_NOSIGNAL makes a closed peer come back as an EPIPE error instead of a SIGPIPE that
      // would end the process.
      envoyes = ::send(socket, bloc.data(), size_t(n), MSG_NOSIGNAL);
    } while (envoyes < 0 && errno == EINTR);
    if (envoyes == n) {
      emission.ReInitSauvegarde();
      continue;
    }
    // Kept before the buffer calls can change errno; it has a meaning only when the send returned
    // a negative value.
    erreur = errno;
    emission.Restaurer();
    // A full socket is not a failure: everything is back in the buffer for a later write.
    if (envoyes < 0) return erreur == EAGAIN || erreur == EWOULDBLOCK;
    // Short send: if 400 of 1000 bytes left, Restaurer brought back all 1000 and this second Get
    // removes the 400, leaving 600 at the front.
    emission.Sauver();
    emission.Get(bloc.data(), int32_t(envoyes));
    emission.ReInitSauvegarde();
    return true;
  }
  return true;
}

void TEcritureConnexion::Executer() {
  TBufferDynamique& emission = *Emission.get();
  AjouterTramesDifferees(Trames, emission);
  Erreur = 0;
  Echec = !EcrireEmissionSocket(emission, Socket, Erreur);
  Reste = emission.Taille();
}

TEcrivainsConnexions::TEcrivainsConnexions(int fils, std::function<void()> signal) : FSignal(std::move(signal)) {
  // Started in the constructor body, when the mutex, conditions and queues that Boucle uses are
  // already built.
  for (int i = 0; i < fils; ++i) FThreads.emplace_back([this] { Boucle(); });
}

TEcrivainsConnexions::~TEcrivainsConnexions() {
  Attendre();
  {
    TVerrouMutex verrou(FVerrou);
    // Set under the lock, so a thread between its test and its wait cannot miss the wake-up.
    FArret = true;
  }
  FReveil.notify_all();
  for (std::thread& t : FThreads) t.join();
}

void TEcrivainsConnexions::Confier(std::vector<std::unique_ptr<TEcritureConnexion>>& ecritures) {
  if (ecritures.empty()) return;
  FConfiees += ecritures.size();
  {
    TVerrouMutex verrou(FVerrou);
    for (std::unique_ptr<TEcritureConnexion>& e : ecritures) {
      FSocketsEnCours.insert(e->Socket);
      FAFaire.push_back(std::move(e));
    }
    FEnCours += int(ecritures.size());
  }
  ecritures.clear();
  // One wake-up: each thread that takes a write wakes the next while some are left.
  FReveil.notify_one();
}

void TEcrivainsConnexions::Prendre(std::vector<std::unique_ptr<TEcritureConnexion>>& faites) {
  if (FConfiees == 0) return;
  const std::size_t avant = faites.size();
  {
    TVerrouMutex verrou(FVerrou);
    // Cleared in the same locked section that takes the done writes, so one finishing just
    // afterwards signals again.
    FSignalee = false;
    if (faites.empty()) faites.swap(FFaites);
    else {
      for (std::unique_ptr<TEcritureConnexion>& e : FFaites) faites.push_back(std::move(e));
      FFaites.clear();
    }
  }
  // Counts only what was added: 2 writes before and 5 after take 3 off.
  FConfiees -= faites.size() - avant;
}

void TEcrivainsConnexions::Attendre(int socket) {
  TVerrouMutex verrou(FVerrou);
  FAttente = true;
  if (socket < 0)
    while (FEnCours != 0) FFaite.wait(verrou.PourAttendre());
  else
    while (FSocketsEnCours.count(socket)) FFaite.wait(verrou.PourAttendre());
  FAttente = false;
}

void TEcrivainsConnexions::Boucle() {
  TVerrouMutex verrou(FVerrou);
  for (;;) {
    while (!FArret && FAFaire.empty()) FReveil.wait(verrou.PourAttendre());
    // Reached with an empty queue only on stop, so queued writes are run before a thread ends.
    if (FAFaire.empty()) return;
    std::unique_ptr<TEcritureConnexion> e = std::move(FAFaire.front());
    FAFaire.pop_front();
    const bool reste = !FAFaire.empty();
    verrou.Relacher();
    if (reste) FReveil.notify_one();
    e->Executer();
    verrou.Reprendre();
    FSocketsEnCours.erase(e->Socket);
    FFaites.push_back(std::move(e));
    const bool signaler = !FSignalee;
    FSignalee = true;
    if (signaler) {
      // The callback runs without the lock, so it cannot block the other threads or deadlock by
      // calling back into this class.
      verrou.Relacher();
      FSignal();
      verrou.Reprendre();
    }
    // Counted done once its signal is given: the loop may then go.
    --FEnCours;
    if (FAttente) FFaite.notify_all();
  }
}
