/*
 * Computes weeks, months and school-year limits relative to a starting date, and converts dates to
 * and from text. Dates are day counts whose fraction is the time, so most week arithmetic first
 * reduces them to whole days. Weeks are counted in sevens from premiereDate, and month ranks start
 * at 1 with the month of premiereDate, passing into the next year after December. The methods keep
 * nothing between calls, but the text conversions use the regional settings, and two-digit years
 * depend on the current date.
 */
#include "serialisation/valeurs/Calendrier.h"

#include <QStringList>
#include <cmath>

#include "foundation/dates/Format.h"
#include "foundation/dates/Horloge.h"
#include "foundation/dates/ParametresRegionaux.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"

RESOURCESTRING(Calendrier_RS_EntierInvalide, "'%s' n'est pas une valeur entière valide");

namespace {

// Drops the time by truncating towards zero, so -1.25 gives day -1, which matches how a TDateTime
// before day 0 stores its time.
int64_t JourEntier(TDateTime d) { return int64_t(std::trunc(d)); }

// Rounds down for negative values too, where the language's division rounds towards zero. With b =
// 7, -1 gives -1 and -8 gives -2. It needs b to be positive.
int64_t DivisionPlancher(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int MoisDe(TDateTime d) { return DecodeDateTime(d).Mois; }
int AnneeDe(TDateTime d) { return DecodeDateTime(d).Annee; }

}  // namespace

TypeNombreJours TMethodesCalendrier::NombreJours(int annee, TypeNombreMois mois) { return JoursDansMois(annee, mois); }

int TMethodesCalendrier::NumeroSemaine(TDateTime date, TDateTime premiereDate, bool calendaire) {
  // The calendar number is Qt's ISO week and does not depend on premiereDate.
  if (calendaire) return DateTimeToQDateTime(date).date().weekNumber();
  // Days 0 to 6 after the start are week 1, and the day before the start is in week 0.
  return int(DivisionPlancher(JourEntier(date) - JourEntier(premiereDate), 7) + 1);
}

void TMethodesCalendrier::DateEnSemaineEtJour(TDateTime date, TDateTime premiereDate, int& semaine, int& jour) {
  const int64_t d = JourEntier(date) - JourEntier(premiereDate);
  semaine = int(DivisionPlancher(d, 7) + 1);
  // The position in the week stays between 0 and 6 even before the start: a difference of -1 gives
  // week 0, day 6.
  jour = int(((d % 7) + 7) % 7);
}

// Expects day, month and year in that order, separated by the regional separator. Any failure
// returns -1.
TDateTime TMethodesCalendrier::ChaineEnDate(const QString& chaine) {
  const QStringList parties = chaine.trimmed().split(QChar(ParametresRegionaux::SeparateurDate));
  if (parties.size() != 3) return -1;
  bool ok1 = false, ok2 = false, ok3 = false;
  const int jour = parties[0].trimmed().toInt(&ok1);
  const int mois = parties[1].trimmed().toInt(&ok2);
  int annee = parties[2].trimmed().toInt(&ok3);
  if (!ok1 || !ok2 || !ok3) return -1;
  if (parties[2].trimmed().size() <= 2) {
    // Two-digit years fall in the fifty years around the current one.
    const int courante = AnneeDe(Now());
    const int seuil = courante - 50;
    // Starts from the century of the threshold, then moves up by one if the year falls before it.
    // If the current year is 2024 the threshold is 1974, so 74 becomes 1974 while 73 gives 1973,
    // then 2073.
    annee += seuil / 100 * 100;
    if (annee < seuil) annee += 100;
  }
  TDateTime r = 0;
  // Refuses days that do not exist, such as 31/02.
  return TryEncodeDate(annee, mois, jour, r) ? r : -1;
}

TDateTime TMethodesCalendrier::LundiLePlusProche(TDateTime date) {
  // DayOfWeek counts from Sunday = 1. Monday to Thursday go back 0 to 3 days, and Friday to Sunday
  // go forward 3 to 1. The time is lost.
  return double(JourEntier(date) + 3 - (DayOfWeek(date) + 1) % 7);
}

TDateTime TMethodesCalendrier::PremierJourSemaineLePlusProche(uint32_t premierJourSemaine, TDateTime date) {
  // The same rule for any first day, numbered like DayOfWeek. Adding 10 keeps the remainder from
  // going negative, and the shift stays between -3 and +3. With premierJourSemaine = 2, a Thursday
  // (5) gives 7 % 7 - 3 = -3, the Monday before.
  return double(JourEntier(date) + (int64_t(premierJourSemaine) + 10 - DayOfWeek(date)) % 7 - 3);
}

TDateTime TMethodesCalendrier::DernierJourSemaineLePlusProche(uint32_t premierJourSemaine, TDateTime date) {
  // One less than above, so the target is the day before the first day of the week: with 2, the
  // nearest Sunday.
  return double(JourEntier(date) + (int64_t(premierJourSemaine) + 9 - DayOfWeek(date)) % 7 - 3);
}

TDateTime TMethodesCalendrier::PremierJourAnneeScolaireParDefaut(TDateTime date) {
  const TDateDecomposee d = DecodeDateTime(date);
  // From August on, the date belongs to the school year about to start; earlier months belong to
  // the one that began the previous September.
  const TDateTime premierSeptembre = EncodeDate(d.Mois >= 8 ? d.Annee : d.Annee - 1, 9, 1);
  constexpr int Lundi = 2;
  const int pas = (DayOfWeek(premierSeptembre) - Lundi + 7) % 7;
  if (pas == 0) return premierSeptembre;
  const TDateTime lundiAvant = premierSeptembre - pas;
  // If 1 September is a Tuesday or Wednesday, the year starts on the Monday before; from Thursday
  // on, it starts on the Monday after. In 2026 it is a Tuesday, which gives 31 August; in 2022 a
  // Thursday, which gives 5 September.
  return pas <= 2 ? lundiAvant : lundiAvant + 7;
}

QString TMethodesCalendrier::StrAnneeScolaire(TDateTime date) {
  // The year of the date is taken as the first of the two, so a start on 2 September 2024 gives
  // 2024-2025.
  const int annee = AnneeDe(date);
  return QString::number(annee) + QLatin1Char('-') + QString::number(annee + 1);
}

QString TMethodesCalendrier::NumeroSemaineEnChaine(uint32_t numeroSemaine, TDateTime premiereDate, bool calendaire) {
  if (!calendaire) return QString::number(numeroSemaine);
  // The week number is converted to double before subtracting 1, so 0 gives the week before the
  // start instead of wrapping around. From Monday 2 September 2024, week 1 gives 36.
  return QString::number(NumeroSemaine(premiereDate + 7.0 * (double(numeroSemaine) - 1), premiereDate, true));
}

QString TMethodesCalendrier::PlusXSemainesEnChaine(TDateTime date, int nombreSemaines) {
  return FormatDateTime(ParametresRegionaux::FormatDateCourt(), date + 7.0 * nombreSemaines);
}

TypeNombreMois TMethodesCalendrier::NumeroDuMoisDeRang(TDateTime premiereDate, uint32_t rangMois) {
  int m = MoisDe(premiereDate) + int(rangMois) - 1;
  // A single subtraction is enough for ranks up to 13. From September, rank 5 gives 13, then 1 for
  // January.
  if (m > 12) m -= 12;
  return m;
}

TDateTime TMethodesCalendrier::PremierJourDuMois(TDateTime premiereDate, uint32_t rangMois, bool chercherLundi) {
  int annee = AnneeDe(premiereDate);
  int mois = MoisDe(premiereDate) + int(rangMois) - 1;
  if (mois > 12) {
    mois -= 12;
    ++annee;
  }
  const TDateTime premier = EncodeDate(annee, mois, 1);
  if (!chercherLundi) return premier;
  // Goes back to the Monday on or before the first of the month, so the result may lie in the
  // previous month: a Sunday goes back six days, a Monday none.
  return premier - (DayOfWeek(premier) + 5) % 7;
}

QString TMethodesCalendrier::NumeroJourToStr(uint32_t numeroJour, bool nomLong) {
  // The number is used directly as an index into the names, so it is checked first; anything
  // outside 1 to 7 gives an empty string.
  if (numeroJour < 1 || numeroJour > 7) return QString();
  return nomLong ? ParametresRegionaux::NomsJoursLongs()[numeroJour]
                 : ParametresRegionaux::NomsJoursCourts()[numeroJour];
}

QString TMethodesCalendrier::StrNumeroMoisEnFrancais(TypeNombreMois mois, bool avecMoisLong,
                                                     bool premiereLettreMajuscule) {
  if (mois < 1 || mois > 12) return QString();
  QString nom = avecMoisLong ? ParametresRegionaux::NomsMoisLongs()[size_t(mois)]
                             : ParametresRegionaux::NomsMoisCourts()[size_t(mois)];
  if (premiereLettreMajuscule && !nom.isEmpty()) nom[0] = nom.left(1).toUpper()[0];
  return nom;
}

void TMethodesCalendrier::ConvertirLeMoisEnFrancais(QString& chaineDate, bool avecMoisLong,
                                                    bool premiereLettreMajuscule) {
  // The month is expected as two digits right after the first space. A string without a space is
  // left unchanged.
  const qsizetype blanc = chaineDate.indexOf(QLatin1Char(' '));
  if (blanc < 0) return;
  const QString deux = chaineDate.mid(blanc + 1, 2);
  bool ok = false;
  const int mois = deux.toInt(&ok);
  // A single digit at the end of the string converts correctly but is refused by its length,
  // because exactly two characters are replaced below.
  if (!ok || deux.size() != 2) throw EConvertError(Format(ChargerChaine(Calendrier_RS_EntierInvalide), {deux}));
  chaineDate.remove(blanc + 1, 2);
  chaineDate.insert(blanc + 1, StrNumeroMoisEnFrancais(mois, avecMoisLong, premiereLettreMajuscule));
}

void TMethodesCalendrier::CalculerSemainesDuMoisNumero(TypeNombreMois mois, TDateTime premiereDate, int& debut,
                                                       int& fin, bool corrigerHorsAnnee) {
  int annee = AnneeDe(premiereDate);
  int numero = MoisDe(premiereDate) + mois - 1;
  if (numero > 12) {
    numero -= 12;
    ++annee;
  }
  const TDateTime premierJour = EncodeDate(annee, numero, 1);
  const TDateTime dernierJour = premierJour + JoursDansMois(annee, numero) - 1;
  const int64_t origine = JourEntier(premiereDate);
  // From Monday 2 September 2024, rank 1 gives weeks 1 to 5 and rank 2 gives 5 to 9. Week 5
  // contains 30 September and 1 October, so neighbouring months can share a week.
  debut = int((JourEntier(premierJour) - origine) / 7 + 1);
  // In the starting month, the first may come before premiereDate by more than a week; weeks
  // before the start are not counted.
  if (debut < 1) debut = 1;
  fin = int((JourEntier(dernierJour) - origine) / 7 + 1);
  if (corrigerHorsAnnee && fin > 52) fin = 52;
}

void TMethodesCalendrier::CalculerSemainesEtMoisPourLaSemaineNumero(uint32_t numeroSemaine, TDateTime premiereDate,
                                                                    int& debut, int& fin, TypeNombreMois& mois,
                                                                    TypeNombreMois& numeroMois) {
  const TDateTime premier = double(JourEntier(premiereDate)) + 7.0 * (double(numeroSemaine) - 1);
  const TDateTime dernier = premier + 6;
  const TDateDecomposee p = DecodeDateTime(premier);
  const TDateDecomposee d = DecodeDateTime(dernier);
  int m = p.Mois, a = p.Annee;
  // A week that spans two months goes to the second if it has at least four days there. From 2
  // September 2024, week 5 ends on 6 October and so counts as October.
  if ((p.Mois != d.Mois || p.Annee != d.Annee) && d.Jour >= 4) {
    m = d.Mois;
    a = d.Annee;
  }
  const int moisOrigine = MoisDe(premiereDate);
  const int anneeOrigine = AnneeDe(premiereDate);
  const int jourSemainePremier = DayOfWeek(EncodeDate(a, m, 1));
  // If the month begins on a Friday, Saturday or Sunday, its first week, counted from Monday, has
  // at most three of its days and belongs to the month before.
  const int k = (jourSemainePremier == 6 || jourSemainePremier == 7 || jourSemainePremier == 1) ? 1 : 0;
  int absolu = m;
  // Months reached a year later get 12 more, so that the rank keeps growing: from September,
  // January becomes 13 and has rank 5. Week 52 back in the starting month has rank 13, not 1.
  if ((numeroSemaine == 52 && m == moisOrigine) || a != anneeOrigine) absolu += 12;
  const TDateTime dernierDuMois = EncodeDate(a, m, JoursDansMois(a, m));
  const int jourSemaineDernier = DayOfWeek(dernierDuMois);
  // Likewise, if the month ends on a Monday, Tuesday or Wednesday, its last week belongs to the
  // next month.
  const int g = (jourSemaineDernier >= 2 && jourSemaineDernier <= 4) ? 1 : 0;
  const int rang = absolu + 1 - moisOrigine;
  // The limit of 52 is not applied here, because fin may still be reduced by one below.
  CalculerSemainesDuMoisNumero(rang, premiereDate, debut, fin, false);
  // Rank 1 has no earlier month to give its first week to, and rank 13 has no later one for its
  // last. For September 2024, which ends on a Monday, weeks 1 to 5 become 1 to 4.
  if (rang > 1) debut += k;
  if (rang <= 12) fin -= g;
  if (fin > 52) fin = 52;
  while (absolu > 12) absolu -= 12;
  mois = absolu;
  numeroMois = rang;
}

void TMethodesCalendrier::AnalyserMois(uint8_t moisRelatif, TDateTime premiereDate, int& annee, int& mois,
                                       int& premierJour, int& dernierJour) {
  const TDateDecomposee origine = DecodeDateTime(premiereDate);
  AnalyserMois(moisRelatif, premiereDate, annee, mois);
  premierJour = moisRelatif == 1 ? origine.Jour : 1;
  // Rank 13 is the starting month a year later and stops the day before the anniversary. A start
  // on 15 September gives days 15 to 30 for rank 1 and 1 to 14 for rank 13; a start on the 1st
  // gives a last day of 0, an empty month.
  dernierJour = moisRelatif == 13 ? origine.Jour - 1 : JoursDansMois(annee, mois);
}

void TMethodesCalendrier::AnalyserMois(uint8_t moisRelatif, TDateTime premiereDate, int& annee, int& mois) {
  const TDateDecomposee origine = DecodeDateTime(premiereDate);
  annee = origine.Annee;
  mois = origine.Mois + moisRelatif - 1;
  // Passes at most one year end, which covers ranks 1 to 13 from any starting month.
  if (mois > 12) {
    mois -= 12;
    ++annee;
  }
}

TypeNombreMois TMethodesCalendrier::GetNumeroMoisAbsolu(uint8_t moisRelatif, TDateTime premiereDate) {
  int annee = 0, mois = 0;
  AnalyserMois(moisRelatif, premiereDate, annee, mois);
  return mois;
}
