#pragma once
// The controller's connection settings in the registry, under the main
// window's registry key + "\Connexion", both hives:
//   "Derniere Sauvegarde"  string, "dd/MM/yyyy hh:mm:ss", when last written
//                          (absent: "5/2/2007 00:00:00")
//   "Activation UDP"       integer 0/1
//   "Port UDP Serveur", "Port TCP Serveur"  strings, a number or a service name
//   "Verrouillage automatique actif"  integer 0/1
//   "Port UDP Ecoute", "Premier Port TCP Ecoute"  older integer ports, read,
//                          deleted at the next writing, with "Iconifier contrôleur".
// Reading takes the hive written last first (the user hive only when its
// date is later; equal dates: the machine hive); a date that does not read
// counts as the earliest. Every value is written to both hives; a hive that
// cannot be written fails softly (the registry's flag). Main thread only.

#include <QDateTime>
#include <QString>

class TBRServeurControleur;
class TRegistreComposant;

inline const QString SousCleConnexion = QStringLiteral("\\Connexion");
inline const QString DateSauvegardeParDefaut = QStringLiteral("5/2/2007 00:00:00");

// A date "d/M/yyyy h:mm[:ss]" (day first); invalid when it does not read.
QDateTime LireDateSauvegarde(const QString& texte);

void LireParametresConnexion(TBRServeurControleur& serveur, bool& verrouillageAutomatique, TRegistreComposant& registre);
// `maintenant` dates the writing (the clock's time when invalid).
void EcrireParametresConnexion(TBRServeurControleur& serveur, bool verrouillageAutomatique,
                               TRegistreComposant& registre, QDateTime maintenant = QDateTime());
