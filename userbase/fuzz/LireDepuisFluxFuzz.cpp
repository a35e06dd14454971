// libFuzzer target of the user-base stream copy (LireDepuisFlux, replacing
// and merging): whatever the bytes, the base is read or a clear error
// (an Exception) is raised, never a crash, a leak or a huge allocation.

#include <QBuffer>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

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
