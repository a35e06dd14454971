#pragma once
// TRegistreSimple: string values only, the key path given on each call, in
// the machine hive or the user hive. Nothing raises: each call clears, then
// on failure sets, the error flag and message. Reads answer an empty text on
// failure and read values whole; writes create the key path when missing.
// Main thread only.

#include <QString>

#include "foundation/registre/MagasinRegistre.h"

class TRegistreSimple : public TErreurRegistre {
 public:
  QString LireClef(const QString& Path, const QString& Key);      // machine
  QString LireUserClef(const QString& Path, const QString& Key);  // user
  bool EcrireClef(const QString& Path, const QString& Key, const QString& Value);
  bool EcrireUserClef(const QString& Path, const QString& Key, const QString& Value);

 private:
  QString Lire(TypeRuche ruche, const QString& chemin, const QString& nom);
  bool Ecrire(TypeRuche ruche, const QString& chemin, const QString& nom, const QString& valeur);
};
