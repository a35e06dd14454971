#pragma once
// School-year calendar operations. A school year is described by its first
// date: school week 1 is the seven days from that date's day, whatever its
// weekday; month rank 1 is the month of the first date, rank 13 the same month
// a year later. Day counts between dates are taken on whole days. Days of the
// week run from 1 (Sunday) to 7 (Saturday). Texts use the fixed French settings.

#include <QString>
#include <cstdint>

#include "foundation/dates/DateTime.h"
#include "foundation/noyau/ClassesFinalisables.h"

using TypeNombreJours = int;  // 1..31
using TypeNombreMois = int;   // 1..13

class TMethodesCalendrier : public TClasseNonInstanciable {
 public:
  static TypeNombreJours NombreJours(int annee, TypeNombreMois mois);
  // School week of a date (0 for the seven days before the first date), or its ISO week.
  static int NumeroSemaine(TDateTime date, TDateTime premiereDate, bool calendaire);
  static void DateEnSemaineEtJour(TDateTime date, TDateTime premiereDate, int& semaine, int& jour);
  // A date in the short date format (dd/mm/yyyy); -1 when it is not a valid date.
  static TDateTime ChaineEnDate(const QString& chaine);
  static TDateTime LundiLePlusProche(TDateTime date);
  static TDateTime PremierJourSemaineLePlusProche(uint32_t premierJourSemaine, TDateTime date);
  static TDateTime DernierJourSemaineLePlusProche(uint32_t premierJourSemaine, TDateTime date);
  static TDateTime PremierJourAnneeScolaireParDefaut(TDateTime date);
  static QString StrAnneeScolaire(TDateTime date);
  static QString NumeroSemaineEnChaine(uint32_t numeroSemaine, TDateTime premiereDate, bool calendaire);
  static QString PlusXSemainesEnChaine(TDateTime date, int nombreSemaines);
  static TypeNombreMois NumeroDuMoisDeRang(TDateTime premiereDate, uint32_t rangMois);
  // Raises EConvertError when the rank goes past December of the next year.
  static TDateTime PremierJourDuMois(TDateTime premiereDate, uint32_t rangMois, bool chercherLundi);
  static QString NumeroJourToStr(uint32_t numeroJour, bool nomLong);
  static QString StrNumeroMoisEnFrancais(TypeNombreMois mois, bool avecMoisLong, bool premiereLettreMajuscule);
  // Replaces the two-digit month after the first blank by its name; EConvertError when not a number.
  static void ConvertirLeMoisEnFrancais(QString& chaineDate, bool avecMoisLong, bool premiereLettreMajuscule);
  static void CalculerSemainesDuMoisNumero(TypeNombreMois mois, TDateTime premiereDate, int& debut, int& fin,
                                           bool corrigerHorsAnnee);
  static void CalculerSemainesEtMoisPourLaSemaineNumero(uint32_t numeroSemaine, TDateTime premiereDate, int& debut,
                                                        int& fin, TypeNombreMois& mois, TypeNombreMois& numeroMois);
  static void AnalyserMois(uint8_t moisRelatif, TDateTime premiereDate, int& annee, int& mois, int& premierJour,
                           int& dernierJour);
  static void AnalyserMois(uint8_t moisRelatif, TDateTime premiereDate, int& annee, int& mois);
  static TypeNombreMois GetNumeroMoisAbsolu(uint8_t moisRelatif, TDateTime premiereDate);
};
