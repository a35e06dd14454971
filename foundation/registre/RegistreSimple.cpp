/*
 * Reads and writes string values through the current store; the public methods only choose the
 * hive. Lire and Ecrire follow one pattern: clear the error, reach the key, then the value, and
 * stop at the first failure. The flag and message thus tell of the latest call only.
 */
#include "foundation/registre/RegistreSimple.h"

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(RegistreSimple_RS_EchecOuverture, "OpenKey failed for path \"%s\"");
RESOURCESTRING(RegistreSimple_RS_ValeurAbsente, "Key \"%s\" not found in path \"%s\"");
RESOURCESTRING(RegistreSimple_RS_EchecCreation, "CreateKey failed for path \"%s\"");
// The path comes first here and the name second, the reverse of the absent-value message; the
// argument lists below must follow each order.
RESOURCESTRING(RegistreSimple_RS_EchecEcriture, "RegSetValueEx failed for path \"%s\" key \"%s\"");

QString TRegistreSimple::Lire(TypeRuche ruche, const QString& chemin, const QString& nom) {
  Effacer();
  IMagasinRegistre& magasin = MagasinRegistreCourant();
  // Opening the key first tells a missing path from a missing value, as each has its own message.
  if (magasin.OuvrirCle(ruche, chemin) != CodeRegistre::Succes) {
    Echec(Format(ChargerChaine(RegistreSimple_RS_EchecOuverture), {chemin}));
    return {};
  }
  TValeurRegistre valeur;
  // A value that is not a string counts as absent, so the caller gets an empty text and the error
  // flag.
  if (magasin.LireValeur(ruche, chemin, nom, valeur) != CodeRegistre::Succes ||
      valeur.Type != TypeValeurRegistre::Chaine) {
    Echec(Format(ChargerChaine(RegistreSimple_RS_ValeurAbsente), {nom, chemin}));
    return {};
  }
  return valeur.Chaine;
}

bool TRegistreSimple::Ecrire(TypeRuche ruche, const QString& chemin, const QString& nom, const QString& valeur) {
  Effacer();
  IMagasinRegistre& magasin = MagasinRegistreCourant();
  if (magasin.CreerCle(ruche, chemin) != CodeRegistre::Succes)
    Echec(Format(ChargerChaine(RegistreSimple_RS_EchecCreation), {chemin}));
  else if (magasin.EcrireValeur(ruche, chemin, nom, TValeurRegistre::DeChaine(valeur)) != CodeRegistre::Succes)
    Echec(Format(ChargerChaine(RegistreSimple_RS_EchecEcriture), {chemin, nom}));
  return !Erreur();
}

QString TRegistreSimple::LireClef(const QString& Path, const QString& Key) {
  return Lire(TypeRuche::Machine, Path, Key);
}
QString TRegistreSimple::LireUserClef(const QString& Path, const QString& Key) {
  return Lire(TypeRuche::Utilisateur, Path, Key);
}
bool TRegistreSimple::EcrireClef(const QString& Path, const QString& Key, const QString& Value) {
  return Ecrire(TypeRuche::Machine, Path, Key, Value);
}
bool TRegistreSimple::EcrireUserClef(const QString& Path, const QString& Key, const QString& Value) {
  return Ecrire(TypeRuche::Utilisateur, Path, Key, Value);
}
