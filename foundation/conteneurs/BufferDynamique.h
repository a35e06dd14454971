#pragma once
// TBufferDynamique: the queue of bytes between a socket and a frame reader.
//
// What arrives is appended as one block; the reader takes bytes from the
// front. A saved read position lets the reader try a whole frame and step
// back when it is not all there:
//   Sauver(); if (!Get(entete) || !Get(corps)) Restaurer(); else ReInitSauvegarde();
// Blocks already read stay until ReInitSauvegarde (or Clear) releases them.
// Outgoing bytes are queued the same way and sent in chunks of 1024 bytes;
// what the socket does not take stays at the front for the next send.
//
// Sockets are POSIX descriptors. LireSocket and EcrireSocket answer false on
// a failure of the system call and keep its errno in DerniereErreur() (0
// otherwise); a socket that is merely full is not a failure.
//
// Holders share a buffer through AddRef/ReleaseRef (one reference at
// creation; the last ReleaseRef deletes it, so a shared buffer is created
// with new and released, never deleted). One thread: the count is not atomic.

#include <cstdint>
#include <deque>
#include <vector>

class TBufferDynamique {
 public:
  static constexpr int32_t TailleBlocMax = 134217727;
  static constexpr int32_t EspaceLibre = 134217726;  // what the transports are told is free
  static constexpr int32_t TailleMorceauEnvoi = 1024;

  TBufferDynamique() = default;
  TBufferDynamique(const TBufferDynamique&) = delete;
  TBufferDynamique& operator=(const TBufferDynamique&) = delete;

  void AddRef() { ++FCompteurReferences; }
  void ReleaseRef();
  int32_t CompteurReferences() const { return FCompteurReferences; }

  // Appends `nombre` bytes as one block; false (nothing appended) for a
  // negative count or one above TailleBlocMax.
  bool Put(const void* tampon, int32_t nombre);
  // Appends what the socket has received: false when nothing was waiting or
  // when the receive failed (nothing is appended then).
  [[nodiscard]] bool LireSocket(int socket);
  // Sends the unread bytes until the socket takes less than a chunk: false
  // when a send failed (the bytes not taken stay in the buffer).
  [[nodiscard]] bool EcrireSocket(int socket);
  int DerniereErreur() const { return FDerniereErreur; }

  // Copies `nombre` bytes out and advances; false (nothing consumed) when
  // fewer are present.
  bool Get(void* tampon, int32_t nombre);
  // The number of unread bytes.
  int64_t Taille() const { return FNonLus; }
  bool EstVide() const { return FBlocLecture == FBlocs.size(); }
  int32_t NombreBlocs() const { return int32_t(FBlocs.size()); }

  void Sauver();
  // Back to the saved position, which is forgotten; nothing when none is saved.
  void Restaurer();
  // Forgets the saved position and releases the blocks already read.
  void ReInitSauvegarde();
  void Clear();
  // The consistency test of the blocks and positions.
  bool Check() const;

 private:
  ~TBufferDynamique() = default;  // through ReleaseRef only

  std::deque<std::vector<uint8_t>> FBlocs;  // the oldest kept block first
  std::size_t FBlocLecture = 0;             // FBlocs.size(): no read block
  int32_t FOffsetLecture = 0;
  std::size_t FBlocSauve = 0;
  int32_t FOffsetSauve = -1;  // -1: no saved position
  int64_t FNonLus = 0;
  int64_t FLusDepuisSauvegarde = 0;
  int32_t FCompteurReferences = 1;
  int FDerniereErreur = 0;
};
