/*
 * Reads, writes and deletes typed values under a key path in the installed registry store, and
 * reports failures through an error flag and a message instead of exceptions. The named operations
 * only choose the hive, the path (the Chemin field or an explicit one) and the value type. They
 * all end in LireStr, LireInt, LireMultiStr, Ecrire or Detruire, each of which clears the error
 * state, calls the store and turns a failing code into a message. The operations on both hives
 * chain two of these calls, so the error state left behind is that of the second one.
 */
#include "foundation/registre/BRRegistre.h"

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"

// The placeholders of these messages are filled by position, so their order and types must match
// the argument list at each Echec call below.
RESOURCESTRING(BRRegistre_RS_EchecOuverture, "Échec à l'ouverture de la clé de registre \"%s\". Erreur #%d");
RESOURCESTRING(BRRegistre_RS_EchecLectureChaine,
               "Impossible de lire la valeur chaîne de la clé \"%s\\%s\". Erreur #%d");
// This one takes the value name first and the path second, the reverse of the other messages, and
// it carries no error code.
RESOURCESTRING(BRRegistre_RS_EchecLectureEntier, "Key \"%s\" not found in path \"%s\"");
RESOURCESTRING(BRRegistre_RS_EchecLectureMultiChaine,
               "Erreur en lisant la valeur (multi-chaînes) de la clé \"%s/%s\". Erreur #%d : %s");
RESOURCESTRING(BRRegistre_RS_EchecCreation, "Échec de création de la clé de registre \"%s\". Erreur #%d");
RESOURCESTRING(BRRegistre_RS_EchecEcriture, "RegSetValueEx failed for path \"%s\" key \"%s\"");
RESOURCESTRING(BRRegistre_RS_EchecSuppression, "RegDeleteValue failed for path \"%s\" key \"%s\"");

uint32_t DrapeauAccesVue(TypeRegistreAlternatif vue) {
  switch (vue) {
    case RA_Registre32: return 0x200;
    case RA_Registre64: return 0x100;
    default: return 0;
  }
}

// Leaves the error state alone on success, so a caller must run Effacer first or an old error
// would survive. Opening the key apart from reading the value gives a missing or unreadable key
// its own message, with the path and the code.
bool TRegistre::OuvrirPourLire(TypeRuche ruche, const QString& chemin) {
  const int code = MagasinRegistreCourant().OuvrirCle(ruche, chemin);
  if (code == CodeRegistre::Succes) return true;
  Echec(Format(ChargerChaine(BRRegistre_RS_EchecOuverture), {chemin, code}));
  return false;
}

// Every failure, whether the key cannot be opened, the value cannot be read or it has another
// type, sets the error and answers the default. A caller that must tell a stored value equal to
// the default from a failure has to test Erreur().
QString TRegistre::LireStr(TypeRuche ruche, const QString& chemin, const QString& nom, const QString& defaut) {
  Effacer();
  if (!OuvrirPourLire(ruche, chemin)) return defaut;
  TValeurRegistre valeur;
  int code = MagasinRegistreCourant().LireValeur(ruche, chemin, nom, valeur);
  // The type is looked at only after a successful read. A value of another type is not converted:
  // an integer stored under this name gives code 1630 in the message and the default as the
  // result.
  if (code == CodeRegistre::Succes && valeur.Type != TypeValeurRegistre::Chaine) code = CodeRegistre::TypeNonGere;
  if (code != CodeRegistre::Succes) {
    Echec(Format(ChargerChaine(BRRegistre_RS_EchecLectureChaine), {chemin, nom, code}));
    return defaut;
  }
  return valeur.Chaine;
}

// Works as LireStr does, but a failed read and a value of another type share one message without a
// code, so the message does not tell them apart.
int32_t TRegistre::LireInt(TypeRuche ruche, const QString& chemin, const QString& nom, int32_t defaut) {
  Effacer();
  if (!OuvrirPourLire(ruche, chemin)) return defaut;
  TValeurRegistre valeur;
  const int code = MagasinRegistreCourant().LireValeur(ruche, chemin, nom, valeur);
  if (code != CodeRegistre::Succes || valeur.Type != TypeValeurRegistre::Entier32) {
    Echec(Format(ChargerChaine(BRRegistre_RS_EchecLectureEntier), {nom, chemin}));
    return defaut;
  }
  // The store keeps the 32 bits unsigned, and the cast gives the sign back: a stored 4294967295 is
  // read as -1.
  return int32_t(valeur.Entier);
}

// The answer is the caller's own list, so the reference lives as long as that list. The list is
// not touched until every check has passed, which is what lets LireClefsMultiStr keep the first
// hive's strings when the second read fails.
QStringList& TRegistre::LireMultiStr(TypeRuche ruche, const QString& chemin, const QString& nom, QStringList& liste) {
  Effacer();
  if (!OuvrirPourLire(ruche, chemin)) return liste;
  TValeurRegistre valeur;
  int code = MagasinRegistreCourant().LireValeur(ruche, chemin, nom, valeur);
  if (code == CodeRegistre::Succes && valeur.Type != TypeValeurRegistre::MultiChaine) code = CodeRegistre::TypeNonGere;
  if (code != CodeRegistre::Succes) {
    Echec(Format(ChargerChaine(BRRegistre_RS_EchecLectureMultiChaine),
                 {chemin, nom, code, TexteErreurRegistre(code).left(256)}));
    return liste;
  }
  // The stored form cuts at every zero character and keeps the non-empty pieces.
  liste.clear();
  // A stored string with an embedded zero becomes several entries, and empty strings disappear:
  // "a", "" and "b\0c" are read as "a", "b", "c". A list written with empty strings therefore
  // comes back shorter.
  for (const QString& chaine : valeur.Chaines)
    for (const QString& morceau : chaine.split(QChar(0), Qt::SkipEmptyParts)) liste.append(morceau);
  return liste;
}

// Both steps use the same store reference, so the key is created and the value written in one
// store even if another is installed meanwhile. The value is attempted only once the key exists,
// and each step has its own message; only the one for the key carries the code.
bool TRegistre::Ecrire(TypeRuche ruche, const QString& chemin, const QString& nom, const TValeurRegistre& valeur) {
  Effacer();
  IMagasinRegistre& magasin = MagasinRegistreCourant();
  const int code = magasin.CreerCle(ruche, chemin);
  if (code != CodeRegistre::Succes) {
    Echec(Format(ChargerChaine(BRRegistre_RS_EchecCreation), {chemin, code}));
  } else if (magasin.EcrireValeur(ruche, chemin, nom, valeur) != CodeRegistre::Succes) {
    Echec(Format(ChargerChaine(BRRegistre_RS_EchecEcriture), {chemin, nom}));
  }
  return !Erreur();
}

// A missing key means the value is absent too, so that case answers true at once with the error
// state still clear. A value missing from an existing key is accepted in the same way further
// down.
bool TRegistre::Detruire(TypeRuche ruche, const QString& chemin, const QString& nom) {
  Effacer();
  IMagasinRegistre& magasin = MagasinRegistreCourant();
  int code = magasin.OuvrirCle(ruche, chemin);
  if (code == CodeRegistre::Introuvable) return true;
  if (code != CodeRegistre::Succes) {
    Echec(Format(ChargerChaine(BRRegistre_RS_EchecCreation), {chemin, code}));
    return false;
  }
  code = magasin.SupprimerValeur(ruche, chemin, nom);
  if (code != CodeRegistre::Succes && code != CodeRegistre::Introuvable)
    Echec(Format(ChargerChaine(BRRegistre_RS_EchecSuppression), {chemin, nom}));
  return !Erreur();
}

// In the reads that take no path, Valeur is the default handed back on failure, not a value to
// store.
QString TRegistre::LireMachineClefStr(const QString& NomCle, const QString& Valeur, TypeRegistreAlternatif) {
  return LireStr(TypeRuche::Machine, Chemin, NomCle, Valeur);
}
QString TRegistre::LireUserClefStr(const QString& NomCle, const QString& Valeur, TypeRegistreAlternatif) {
  return LireStr(TypeRuche::Utilisateur, Chemin, NomCle, Valeur);
}
int32_t TRegistre::LireMachineClefInt(const QString& NomCle, int32_t Valeur, TypeRegistreAlternatif) {
  return LireInt(TypeRuche::Machine, Chemin, NomCle, Valeur);
}
int32_t TRegistre::LireUserClefInt(const QString& NomCle, int32_t Valeur, TypeRegistreAlternatif) {
  return LireInt(TypeRuche::Utilisateur, Chemin, NomCle, Valeur);
}
QStringList& TRegistre::LireMachineClefMultiStr(const QString& NomCle, QStringList& Valeur, TypeRegistreAlternatif) {
  return LireMultiStr(TypeRuche::Machine, Chemin, NomCle, Valeur);
}
QStringList& TRegistre::LireUserClefMultiStr(const QString& NomCle, QStringList& Valeur, TypeRegistreAlternatif) {
  return LireMultiStr(TypeRuche::Utilisateur, Chemin, NomCle, Valeur);
}
// No default can be given here, so an empty answer may be a stored empty string or a failure;
// Erreur() tells which.
QString TRegistre::LireMachineClef(const QString& Path, const QString& NomCle, TypeRegistreAlternatif) {
  return LireStr(TypeRuche::Machine, Path, NomCle, QString());
}
QString TRegistre::LireUserClef(const QString& Path, const QString& NomCle, TypeRegistreAlternatif) {
  return LireStr(TypeRuche::Utilisateur, Path, NomCle, QString());
}

bool TRegistre::EcrireMachineClefStr(const QString& NomCle, const QString& Valeur, TypeRegistreAlternatif) {
  return Ecrire(TypeRuche::Machine, Chemin, NomCle, TValeurRegistre::DeChaine(Valeur));
}
bool TRegistre::EcrireUserClefStr(const QString& NomCle, const QString& Valeur, TypeRegistreAlternatif) {
  return Ecrire(TypeRuche::Utilisateur, Chemin, NomCle, TValeurRegistre::DeChaine(Valeur));
}
// The cast to unsigned keeps the bit pattern, so -1 is stored as 4294967295 and LireInt turns it
// back into -1.
bool TRegistre::EcrireMachineClefInt(const QString& NomCle, int32_t Valeur, TypeRegistreAlternatif) {
  return Ecrire(TypeRuche::Machine, Chemin, NomCle, TValeurRegistre::DeEntier(uint32_t(Valeur)));
}
bool TRegistre::EcrireUserClefInt(const QString& NomCle, int32_t Valeur, TypeRegistreAlternatif) {
  return Ecrire(TypeRuche::Utilisateur, Chemin, NomCle, TValeurRegistre::DeEntier(uint32_t(Valeur)));
}
bool TRegistre::EcrireMachineClefMultiStr(const QString& NomCle, const QStringList& Valeur, TypeRegistreAlternatif) {
  return Ecrire(TypeRuche::Machine, Chemin, NomCle, TValeurRegistre::DeMultiChaine(Valeur));
}
bool TRegistre::EcrireUserClefMultiStr(const QString& NomCle, const QStringList& Valeur, TypeRegistreAlternatif) {
  return Ecrire(TypeRuche::Utilisateur, Chemin, NomCle, TValeurRegistre::DeMultiChaine(Valeur));
}
bool TRegistre::EcrireMachineClef(const QString& Path, const QString& NomCle, const QString& Valeur,
                                  TypeRegistreAlternatif) {
  return Ecrire(TypeRuche::Machine, Path, NomCle, TValeurRegistre::DeChaine(Valeur));
}
bool TRegistre::EcrireUserClef(const QString& Path, const QString& NomCle, const QString& Valeur,
                               TypeRegistreAlternatif) {
  return Ecrire(TypeRuche::Utilisateur, Path, NomCle, TValeurRegistre::DeChaine(Valeur));
}

bool TRegistre::DetruireMachineClef(const QString& NomCle, TypeRegistreAlternatif) {
  return Detruire(TypeRuche::Machine, Chemin, NomCle);
}
bool TRegistre::DetruireUserClef(const QString& NomCle, TypeRegistreAlternatif) {
  return Detruire(TypeRuche::Utilisateur, Chemin, NomCle);
}
bool TRegistre::DetruireMachineClef(const QString& Path, const QString& NomCle, TypeRegistreAlternatif) {
  return Detruire(TypeRuche::Machine, Path, NomCle);
}
bool TRegistre::DetruireUserClef(const QString& Path, const QString& NomCle, TypeRegistreAlternatif) {
  return Detruire(TypeRuche::Utilisateur, Path, NomCle);
}

namespace {
// The two hives in the order of a combined read.
bool Ruches(TypeOrdreLectureClefs ordre, TypeRuche& premiere, TypeRuche& seconde) {
  // The hive put in seconde is read last, and its value wins when it is present.
  if (ordre == OLC_MachineUser) {
    premiere = TypeRuche::Machine;
    seconde = TypeRuche::Utilisateur;
    return true;
  }
  if (ordre == OLC_UserMachine) {
    premiere = TypeRuche::Utilisateur;
    seconde = TypeRuche::Machine;
    return true;
  }
  // The two hives are left unset here, so a caller must not use them after a false answer.
  return false;
}
}  // namespace

QString TRegistre::LireClefsStr(const QString& NomCle, const QString& Valeur, TypeOrdreLectureClefs Ordre) {
  TypeRuche a, b;
  if (!Ruches(Ordre, a, b)) return Valeur;
  // The inner read runs first and its result serves as the default of the outer one. With
  // OLC_MachineUser, machine "A" and user "B" give "B"; without a user value the answer is "A",
  // yet Erreur() is true because the last read failed.
  return LireStr(b, Chemin, NomCle, LireStr(a, Chemin, NomCle, Valeur));
}

int32_t TRegistre::LireClefsInt(const QString& NomCle, int32_t Valeur, TypeOrdreLectureClefs Ordre) {
  TypeRuche a, b;
  if (!Ruches(Ordre, a, b)) return Valeur;
  return LireInt(b, Chemin, NomCle, LireInt(a, Chemin, NomCle, Valeur));
}

QStringList& TRegistre::LireClefsMultiStr(const QString& NomCle, QStringList& Valeur, TypeOrdreLectureClefs Ordre) {
  TypeRuche a, b;
  if (!Ruches(Ordre, a, b)) return Valeur;
  // The second read replaces the list as a whole when it succeeds; the strings of the two hives
  // are never merged.
  LireMultiStr(a, Chemin, NomCle, Valeur);
  return LireMultiStr(b, Chemin, NomCle, Valeur);
}

// The machine write is attempted even when the user write fails. It clears the error state first,
// so the answer speaks for the machine hive alone; a caller that needs both results has to call
// the two single-hive writes itself.
bool TRegistre::EcrireClefsStr(const QString& NomCle, const QString& Valeur) {
  EcrireUserClefStr(NomCle, Valeur);
  return EcrireMachineClefStr(NomCle, Valeur);
}

bool TRegistre::EcrireClefsInt(const QString& NomCle, int32_t Valeur) {
  EcrireUserClefInt(NomCle, Valeur);
  return EcrireMachineClefInt(NomCle, Valeur);
}

bool TRegistre::EcrireClefsMultiStr(const QString& NomCle, const QStringList& Valeur) {
  EcrireUserClefMultiStr(NomCle, Valeur);
  return EcrireMachineClefMultiStr(NomCle, Valeur);
}

// Both hives are attempted whatever the first answers, and a value absent from either one does not
// count as a failure.
bool TRegistre::DetruireClefs(const QString& NomCle) {
  DetruireUserClef(NomCle);
  return DetruireMachineClef(NomCle);
}
