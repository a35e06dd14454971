#pragma once
// TAppelsFichier: the system calls through which the files that must reach
// the disk are written: the whole-file replacements (EcrireFichierAtomique,
// TFichierReseau), the appends of a base's commands and the group commit's
// syncs. The process uses one set, the system's unless a test installed
// its own in its place (a double that fails a write, a sync or a rename:
// database/tests/AppelsFichierDefaillants.h).
//
// Threads: AppelsFichier() may be called from any thread (the group
// commit syncs on its own); an installed set must answer from any thread
// and outlive its installation. InstallerAppelsFichier() is for tests, on
// the main thread, while no write is under way.

#include <sys/types.h>

#include <cstddef>

class TAppelsFichier {
 public:
  virtual ~TAppelsFichier() = default;
  // As write(2) and pwrite(2): the bytes written (perhaps fewer than asked),
  // or -1 with errno set.
  virtual ssize_t Ecrire(int descripteur, const void* donnees, std::size_t taille);
  virtual ssize_t EcrireA(int descripteur, const void* donnees, std::size_t taille, off_t position);
  // As fdatasync(2) and fsync(2): 0, or -1 with errno set.
  virtual int SynchroniserDonnees(int descripteur);
  virtual int Synchroniser(int descripteur);
  // As rename(2).
  virtual int Renommer(const char* ancien, const char* nouveau);
};

TAppelsFichier& AppelsFichier();
// `appels` (not owned) in place of the system's; null puts the system's back.
void InstallerAppelsFichier(TAppelsFichier* appels);

// Writes all of `taille` bytes at the descriptor's position, going on after
// a short write and EINTR; false with errno set (ENOSPC when the system
// wrote nothing without saying why).
bool EcrireTout(int descripteur, const void* donnees, std::size_t taille);
// The same at `position` (pwrite).
bool EcrireToutA(int descripteur, const void* donnees, std::size_t taille, off_t position);
