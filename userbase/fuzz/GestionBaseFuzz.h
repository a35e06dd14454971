#pragma once
// The user-base manager of a fuzz target, over `fichier` (not opened), the
// classes that user-base files and streams name declared first (once).

#include <QString>

#include "database/EnregistrementDatabase.h"
#include "database/exceptions/ExceptionsNetBase.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"

inline IPtr<IGestionNetBaseUtilisateurs> GestionBaseUtilisateursFuzz(const QString& fichier) {
  static const bool declarees = [] {
    EnregistrerClassesSerialisation();
    DeclarerExceptionsNetBase();
    EnregistrerClassesDatabase();
    return true;
  }();
  (void)declarees;
  IPtr<IGestionNetBaseUtilisateurs> gestion(
      ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr));
  gestion->SetNomFichier(fichier);
  return gestion;
}
