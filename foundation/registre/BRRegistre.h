#pragma once
// TRegistre: typed values (string, 32-bit integer, list of strings) under a
// key path held by the object, in the machine hive or in the user hive, and
// reads that combine both hives by priority.
//
// Nothing here raises: every operation clears, then on failure sets, the
// error flag and message, which the caller tests. Reads answer the default
// (or leave the list as it was) on failure. Writes create the key path when
// it is missing. Deleting a value that is not there is not a failure.
// Values are read whole, whatever their length. The registry views (32- or
// 64-bit) are accepted for the callers' sake: the store has only one view.
// Uses the installed registry store (foundation/registre/MagasinRegistre.h).
// Main thread only.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "foundation/registre/MagasinRegistre.h"

enum TypeRegistreAlternatif : int { RA_Defaut, RA_Registre32, RA_Registre64 };
// Machine then user (the user's value wins when present), or the reverse.
enum TypeOrdreLectureClefs : int { OLC_MachineUser, OLC_UserMachine };

// The access flag that the original adds for a view: 0, 0x200 or 0x100.
uint32_t DrapeauAccesVue(TypeRegistreAlternatif vue);

class TRegistre : public TErreurRegistre {
 public:
  QString Chemin;  // the key path of the operations without an explicit path

  QString LireMachineClefStr(const QString& NomCle, const QString& Valeur,
                             TypeRegistreAlternatif aAlternate = RA_Defaut);
  QString LireUserClefStr(const QString& NomCle, const QString& Valeur, TypeRegistreAlternatif aAlternate = RA_Defaut);
  int32_t LireMachineClefInt(const QString& NomCle, int32_t Valeur, TypeRegistreAlternatif aAlternate = RA_Defaut);
  int32_t LireUserClefInt(const QString& NomCle, int32_t Valeur, TypeRegistreAlternatif aAlternate = RA_Defaut);
  // Fills `Valeur` in place (left as it was on failure) and answers it.
  QStringList& LireMachineClefMultiStr(const QString& NomCle, QStringList& Valeur,
                                       TypeRegistreAlternatif aAlternate = RA_Defaut);
  QStringList& LireUserClefMultiStr(const QString& NomCle, QStringList& Valeur,
                                    TypeRegistreAlternatif aAlternate = RA_Defaut);
  // Explicit path; empty on failure.
  QString LireMachineClef(const QString& Path, const QString& NomCle, TypeRegistreAlternatif aAlternate = RA_Defaut);
  QString LireUserClef(const QString& Path, const QString& NomCle, TypeRegistreAlternatif aAlternate = RA_Defaut);

  // Each answers !Erreur().
  bool EcrireMachineClefStr(const QString& NomCle, const QString& Valeur,
                            TypeRegistreAlternatif aAlternate = RA_Defaut);
  bool EcrireUserClefStr(const QString& NomCle, const QString& Valeur, TypeRegistreAlternatif aAlternate = RA_Defaut);
  bool EcrireMachineClefInt(const QString& NomCle, int32_t Valeur, TypeRegistreAlternatif aAlternate = RA_Defaut);
  bool EcrireUserClefInt(const QString& NomCle, int32_t Valeur, TypeRegistreAlternatif aAlternate = RA_Defaut);
  bool EcrireMachineClefMultiStr(const QString& NomCle, const QStringList& Valeur,
                                 TypeRegistreAlternatif aAlternate = RA_Defaut);
  bool EcrireUserClefMultiStr(const QString& NomCle, const QStringList& Valeur,
                              TypeRegistreAlternatif aAlternate = RA_Defaut);
  bool EcrireMachineClef(const QString& Path, const QString& NomCle, const QString& Valeur,
                         TypeRegistreAlternatif aAlternate = RA_Defaut);
  bool EcrireUserClef(const QString& Path, const QString& NomCle, const QString& Valeur,
                      TypeRegistreAlternatif aAlternate = RA_Defaut);

  bool DetruireMachineClef(const QString& NomCle, TypeRegistreAlternatif aAlternate = RA_Defaut);
  bool DetruireUserClef(const QString& NomCle, TypeRegistreAlternatif aAlternate = RA_Defaut);
  bool DetruireMachineClef(const QString& Path, const QString& NomCle, TypeRegistreAlternatif aAlternate = RA_Defaut);
  bool DetruireUserClef(const QString& Path, const QString& NomCle, TypeRegistreAlternatif aAlternate = RA_Defaut);

  // Both hives in the order given, the first read's result being the second's
  // default; any other order answers `Valeur`. The flag is that of the last read.
  QString LireClefsStr(const QString& NomCle, const QString& Valeur, TypeOrdreLectureClefs Ordre);
  int32_t LireClefsInt(const QString& NomCle, int32_t Valeur, TypeOrdreLectureClefs Ordre);
  QStringList& LireClefsMultiStr(const QString& NomCle, QStringList& Valeur, TypeOrdreLectureClefs Ordre);
  // The user hive, then the machine hive; the flag is that of the last.
  bool EcrireClefsStr(const QString& NomCle, const QString& Valeur);
  bool EcrireClefsInt(const QString& NomCle, int32_t Valeur);
  bool EcrireClefsMultiStr(const QString& NomCle, const QStringList& Valeur);
  bool DetruireClefs(const QString& NomCle);

  // The single-hive operations on an explicit path, for the classes built on this one.
  QString LireStr(TypeRuche ruche, const QString& chemin, const QString& nom, const QString& defaut);
  int32_t LireInt(TypeRuche ruche, const QString& chemin, const QString& nom, int32_t defaut);
  QStringList& LireMultiStr(TypeRuche ruche, const QString& chemin, const QString& nom, QStringList& valeur);
  bool Ecrire(TypeRuche ruche, const QString& chemin, const QString& nom, const TValeurRegistre& valeur);
  bool Detruire(TypeRuche ruche, const QString& chemin, const QString& nom);

 private:
  // Opens the key of a read; false (with the message) when it cannot.
  bool OuvrirPourLire(TypeRuche ruche, const QString& chemin);
};
