/*
 * Queues bytes as blocks and reads them through a position made of a block number and an offset.
 * Put and LireSocket append at the back, Get advances the position, and EcrireSocket is itself a
 * reader that sends what it gets. There is one saved position, so EcrireSocket replaces one set
 * earlier by a caller.
 */
#include "foundation/conteneurs/BufferDynamique.h"

#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

void TBufferDynamique::ReleaseRef() {
  if (--FCompteurReferences <= 0) delete this;
}

bool TBufferDynamique::Put(const void* tampon, int32_t nombre) {
  if (nombre < 0 || nombre > TailleBlocMax) return false;
  // No empty block is ever queued: Check rejects one.
  if (nombre == 0) return true;
  const auto* octets = static_cast<const uint8_t*>(tampon);
  FBlocs.emplace_back(octets, octets + nombre);
  FNonLus += nombre;
  return true;
}

bool TBufferDynamique::LireSocket(int socket) {
  FDerniereErreur = 0;
  int enAttente = 0;
  if (::ioctl(socket, FIONREAD, &enAttente) < 0) {
    FDerniereErreur = errno;
    return false;
  }
  // Stopping here avoids a recv that could block; DerniereErreur stays 0, which tells this case
  // from a failure.
  if (enAttente <= 0) return false;
  std::vector<uint8_t> bloc(std::size_t(std::min(enAttente, TailleBlocMax)));
  ssize_t recus = 0;
  do {
    recus = ::recv(socket, bloc.data(), bloc.size(), 0);
  } while (recus < 0 && errno == EINTR);
  if (recus < 0) {
    FDerniereErreur = errno;
    return false;
  }
  if (recus == 0) return false;
  // recv may give less than announced, and Get takes the block's size as its count of real bytes.
  bloc.resize(std::size_t(recus));
  FBlocs.push_back(std::move(bloc));
  FNonLus += recus;
  return true;
}

bool TBufferDynamique::EcrireSocket(int socket) {
  FDerniereErreur = 0;
  uint8_t morceau[TailleMorceauEnvoi];
  for (;;) {
    const int32_t n = int32_t(std::min<int64_t>(FNonLus, TailleMorceauEnvoi));
    if (n == 0) return true;
    Sauver();
    Get(morceau, n);
    ssize_t envoyes = 0;
    do {
      // MSG_NOSIGNAL turns a closed peer into an error result instead of a SIGPIPE signal.
      envoyes = ::send(socket, morceau, std::size_t(n), MSG_NOSIGNAL);
    } while (envoyes < 0 && errno == EINTR);
    // On a short send, the whole chunk is put back and only the part taken is read again. With
    // 3000 bytes queued, a full first chunk and then 500 bytes taken, 1476 stay for the next call.
    if (envoyes < n) {
      const int erreur = errno;
      Restaurer();
      if (envoyes <= 0) {
        if (envoyes == 0 || erreur == EAGAIN || erreur == EWOULDBLOCK) return true;
        FDerniereErreur = erreur;
        return false;
      }
      Sauver();
      Get(morceau, int32_t(envoyes));
    }
    ReInitSauvegarde();
    if (envoyes < n) return true;
  }
}

bool TBufferDynamique::Get(void* tampon, int32_t nombre) {
  // Checked before any copy, so the loop cannot run past the last block. With blocks of 3 and 5
  // bytes, Get of 4 takes 3, moves to the second block, takes 1 and leaves the offset at 1.
  if (nombre < 0 || nombre > FNonLus) return false;
  auto* sortie = static_cast<uint8_t*>(tampon);
  int32_t reste = nombre;
  while (reste > 0) {
    const std::vector<uint8_t>& bloc = FBlocs[FBlocLecture];
    const int32_t disponibles = int32_t(bloc.size()) - FOffsetLecture;
    const int32_t pris = std::min(disponibles, reste);
    std::memcpy(sortie, bloc.data() + FOffsetLecture, std::size_t(pris));
    sortie += pris;
    reste -= pris;
    if (pris < disponibles) {
      FOffsetLecture += pris;
    } else {
      ++FBlocLecture;
      FOffsetLecture = 0;
    }
  }
  FNonLus -= nombre;
  FLusDepuisSauvegarde += nombre;
  return true;
}

void TBufferDynamique::Sauver() {
  FBlocSauve = FBlocLecture;
  FOffsetSauve = FOffsetLecture;
  FLusDepuisSauvegarde = 0;
}

void TBufferDynamique::Restaurer() {
  if (FOffsetSauve < 0) return;
  FBlocLecture = FBlocSauve;
  FOffsetLecture = FOffsetSauve;
  FNonLus += FLusDepuisSauvegarde;
  FLusDepuisSauvegarde = 0;
  FOffsetSauve = -1;
}

void TBufferDynamique::ReInitSauvegarde() {
  // Only blocks wholly read go; one partly read becomes block 0, and its offset remains right.
  FBlocs.erase(FBlocs.begin(), FBlocs.begin() + std::ptrdiff_t(FBlocLecture));
  FBlocLecture = 0;
  FBlocSauve = 0;
  FOffsetSauve = -1;
  FLusDepuisSauvegarde = 0;
  if (FBlocs.empty()) FOffsetLecture = 0;
}

void TBufferDynamique::Clear() {
  FBlocs.clear();
  FBlocLecture = 0;
  FOffsetLecture = 0;
  FBlocSauve = 0;
  FOffsetSauve = -1;
  FNonLus = 0;
  FLusDepuisSauvegarde = 0;
}

bool TBufferDynamique::Check() const {
  int64_t nonLus = 0;
  for (std::size_t i = 0; i < FBlocs.size(); ++i) {
    if (FBlocs[i].empty()) return false;
    if (i >= FBlocLecture) nonLus += int64_t(FBlocs[i].size());
  }
  if (FBlocLecture > FBlocs.size()) return false;
  // At the end of the queue the offset must be 0; elsewhere it must fall inside the block, since
  // Get moves on as soon as a block is used up.
  if (FBlocLecture == FBlocs.size() ? FOffsetLecture != 0
                                    : FOffsetLecture < 0 || FOffsetLecture >= int32_t(FBlocs[FBlocLecture].size()))
    return false;
  if (nonLus - FOffsetLecture != FNonLus) return false;
  if (FOffsetSauve >= 0) {
    if (FBlocSauve > FBlocLecture) return false;
    if (FBlocSauve < FBlocs.size() && FOffsetSauve >= int32_t(FBlocs[FBlocSauve].size())) return false;
    if (FBlocSauve == FBlocLecture && FOffsetLecture < FOffsetSauve) return false;
  }
  return true;
}
