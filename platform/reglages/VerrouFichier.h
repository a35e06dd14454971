#pragma once
// An exclusive flock() on a lock file, held for the object's life: the way
// processes that rewrite a shared file take turns. The lock file is created
// when missing and never removed (removing it would let two writers lock two
// different files). Blocks until the lock is granted.

#include <QString>

class TVerrouFichier {
 public:
  TVerrouFichier(const QString& chemin, int permissions);
  ~TVerrouFichier();
  TVerrouFichier(const TVerrouFichier&) = delete;
  TVerrouFichier& operator=(const TVerrouFichier&) = delete;

  bool Acquis() const { return FDescripteur >= 0; }
  // The errno of the failure when not acquired.
  int Erreur() const { return FErreur; }

 private:
  int FDescripteur = -1;
  int FErreur = 0;
};
