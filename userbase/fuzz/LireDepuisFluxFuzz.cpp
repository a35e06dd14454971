// libFuzzer target of the user-base stream copy (LireDepuisFlux, replacing
// and merging): whatever the bytes, the base is read or a clear error
// (an Exception) is raised, never a crash, a leak or a huge allocation.

#include <QBuffer>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "database/EnregistrementDatabase.h"
#include "database/exceptions/ExceptionsNetBase.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dossier;
  static IPtr<IGestionNetBaseUtilisateurs> gestion = [] {
    EnregistrerClassesSerialisation();
    DeclarerExceptionsNetBase();
    EnregistrerClassesDatabase();
    IPtr<IGestionNetBaseUtilisateurs> g(
        ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr));
    g->SetNomFichier(dossier.filePath(QStringLiteral("DudEruRA2012.profils")));
    return g;
  }();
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
