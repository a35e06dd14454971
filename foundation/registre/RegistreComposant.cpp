/*
 * Offers one TRegistre, held by value, to callers that want a QObject: the methods forward to
 * FRegistre, whose key path SetRacine sets and whose error flag Erreur reports. The path therefore
 * has to be set before the first access. The Machine and Utilisateur methods name one hive and
 * take a registry view; the combined ones take no view.
 */
#include "foundation/registre/RegistreComposant.h"

QString TRegistreComposant::LireChaineMachine(const QString& nom, const QString& defaut, TypeRegistreAlternatif vue) {
  return FRegistre.LireMachineClefStr(nom, defaut, vue);
}
QString TRegistreComposant::LireChaineUtilisateur(const QString& nom, const QString& defaut,
                                                  TypeRegistreAlternatif vue) {
  return FRegistre.LireUserClefStr(nom, defaut, vue);
}
int32_t TRegistreComposant::LireEntierMachine(const QString& nom, int32_t defaut, TypeRegistreAlternatif vue) {
  return FRegistre.LireMachineClefInt(nom, defaut, vue);
}
int32_t TRegistreComposant::LireEntierUtilisateur(const QString& nom, int32_t defaut, TypeRegistreAlternatif vue) {
  return FRegistre.LireUserClefInt(nom, defaut, vue);
}
bool TRegistreComposant::EcrireChaineMachine(const QString& nom, const QString& valeur, TypeRegistreAlternatif vue) {
  return FRegistre.EcrireMachineClefStr(nom, valeur, vue);
}
bool TRegistreComposant::EcrireChaineUtilisateur(const QString& nom, const QString& valeur,
                                                 TypeRegistreAlternatif vue) {
  return FRegistre.EcrireUserClefStr(nom, valeur, vue);
}
bool TRegistreComposant::EcrireEntierMachine(const QString& nom, int32_t valeur, TypeRegistreAlternatif vue) {
  return FRegistre.EcrireMachineClefInt(nom, valeur, vue);
}
bool TRegistreComposant::EcrireEntierUtilisateur(const QString& nom, int32_t valeur, TypeRegistreAlternatif vue) {
  return FRegistre.EcrireUserClefInt(nom, valeur, vue);
}
bool TRegistreComposant::DetruireValeurMachine(const QString& nom, TypeRegistreAlternatif vue) {
  return FRegistre.DetruireMachineClef(nom, vue);
}
bool TRegistreComposant::DetruireValeurUtilisateur(const QString& nom, TypeRegistreAlternatif vue) {
  return FRegistre.DetruireUserClef(nom, vue);
}

QString TRegistreComposant::LireChaine(const QString& nom, const QString& defaut, int ordre) {
  // The order is checked before the cast, so TypeOrdreLectureClefs receives only the two known
  // values. Another number, such as 2, returns the default without reaching FRegistre, and the
  // error flag still tells of the previous call.
  if (ordre != OLC_MachineUser && ordre != OLC_UserMachine) return defaut;
  return FRegistre.LireClefsStr(nom, defaut, TypeOrdreLectureClefs(ordre));
}
int32_t TRegistreComposant::LireEntier(const QString& nom, int32_t defaut, int ordre) {
  // Same rule as LireChaine: an unknown order gives the default and leaves the flag and message as
  // they were.
  if (ordre != OLC_MachineUser && ordre != OLC_UserMachine) return defaut;
  return FRegistre.LireClefsInt(nom, defaut, TypeOrdreLectureClefs(ordre));
}
bool TRegistreComposant::EcrireChaine(const QString& nom, const QString& valeur) {
  // Takes neither hive nor order: the choice is left to EcrireClefsStr.
  return FRegistre.EcrireClefsStr(nom, valeur);
}
bool TRegistreComposant::EcrireEntier(const QString& nom, int32_t valeur) {
  return FRegistre.EcrireClefsInt(nom, valeur);
}
bool TRegistreComposant::DetruireValeur(const QString& nom) { return FRegistre.DetruireClefs(nom); }
