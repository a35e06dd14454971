/*
 * Passes file writes, syncs and renames to the system through a replaceable object, and builds
 * complete writes on top of it. EcrireTout and EcrireToutA fetch the current set once, then share
 * one loop that repeats until the last byte is accepted.
 */
#include "foundation/fichiers/AppelsFichier.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

ssize_t TAppelsFichier::Ecrire(int descripteur, const void* donnees, std::size_t taille) {
  return ::write(descripteur, donnees, taille);
}

ssize_t TAppelsFichier::EcrireA(int descripteur, const void* donnees, std::size_t taille, off_t position) {
  return ::pwrite(descripteur, donnees, taille, position);
}

int TAppelsFichier::SynchroniserDonnees(int descripteur) { return ::fdatasync(descripteur); }

int TAppelsFichier::Synchroniser(int descripteur) { return ::fsync(descripteur); }

int TAppelsFichier::Renommer(const char* ancien, const char* nouveau) { return std::rename(ancien, nouveau); }

namespace {

TAppelsFichier& AppelsSysteme() {
  static TAppelsFichier appels;
  return appels;
}

std::atomic<TAppelsFichier*>& AppelsInstalles() {
  static std::atomic<TAppelsFichier*> installes{nullptr};
  return installes;
}

// `ecrire` must leave errno as the call set it, since the loop reads it next. A size of 0 succeeds
// without a call; after a failure, part of the data may already be written.
template <class F>
bool EcrireMorceaux(const void* donnees, std::size_t taille, F ecrire) {
  const auto* p = static_cast<const char*>(donnees);
  while (taille > 0) {
    const ssize_t n = ecrire(p, taille);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    p += n;
    taille -= std::size_t(n);
  }
  return true;
}

}  // namespace

TAppelsFichier& AppelsFichier() {
  TAppelsFichier* installes = AppelsInstalles().load(std::memory_order_acquire);
  return installes ? *installes : AppelsSysteme();
}

void InstallerAppelsFichier(TAppelsFichier* appels) { AppelsInstalles().store(appels, std::memory_order_release); }

bool EcrireTout(int descripteur, const void* donnees, std::size_t taille) {
  TAppelsFichier& appels = AppelsFichier();
  return EcrireMorceaux(donnees, taille,
                        [&](const char* p, std::size_t reste) { return appels.Ecrire(descripteur, p, reste); });
}

bool EcrireToutA(int descripteur, const void* donnees, std::size_t taille, off_t position) {
  TAppelsFichier& appels = AppelsFichier();
  return EcrireMorceaux(donnees, taille, [&](const char* p, std::size_t reste) {
    const ssize_t n = appels.EcrireA(descripteur, p, reste, position);
    // `position` moves with the data: if 60 of 100 bytes go in at 4096, the other 40 go to 4156. A
    // failed call returns -1 and must not move it.
    if (n > 0) position += n;
    return n;
  });
}
