// libFuzzer target of the user-base stream copy (LireDepuisFlux, replacing
// and merging): whatever the bytes, the base is read or a clear error
// (an Exception) is raised, never a crash, a leak or a huge allocation.

#include <QBuffer>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "foundation/fuzz/GrainesFuzz.h"
#include "userbase/fuzz/GestionBaseFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dossier;
  static IPtr<IGestionNetBaseUtilisateurs> gestion =
      GestionBaseUtilisateursFuzz(dossier.filePath(QStringLiteral("DudEruRA2012.profils")));
  for (const bool remplacer : {true, false}) {
    gestion->CreerBase();
    if (!gestion->OuvrirBase(false)) return 0;
    QBuffer flux;
    flux.setData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    flux.open(QIODevice::ReadOnly);
    try {
      gestion->LireDepuisFlux(&flux, remplacer);
    } catch (const Exception&) {}
  }
  gestion->LibererBase();
  return 0;
}

// The streams a base writes for its peers: whole and partial, of a new base.
void EcrireGrainesFuzz(const TEcrireGraineFuzz& ecrire) {
  QTemporaryDir dossier;
  IPtr<IGestionNetBaseUtilisateurs> gestion =
      GestionBaseUtilisateursFuzz(dossier.filePath(QStringLiteral("DudEruRA2012.profils")));
  gestion->CreerBase();
  if (!gestion->OuvrirBase(true)) return;
  for (const bool partiel : {false, true}) {
    QBuffer flux;
    flux.open(QIODevice::WriteOnly);
    gestion->EcrireDansFlux(&flux, partiel);
    ecrire(partiel ? QStringLiteral("partiel") : QStringLiteral("entier"), flux.data());
  }
  gestion->LibererBase();
}
