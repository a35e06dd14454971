/*
 * Checks school-calendar arithmetic in which weeks and months are counted from a given first date
 * instead of 1 January. The methods are called statically and get that origin as an argument, so
 * the tests share nothing but the constant Rentree. As Rentree is a Wednesday, its school weeks
 * run from Wednesday to Tuesday, while ISO weeks and the nearest-day methods work from Monday.
 * Month ranks start at 1 for the month of the first date and reach 13 when the same month comes
 * round again.
 */
#include <gtest/gtest.h>

#include "foundation/noyau/Exceptions.h"
#include "serialisation/valeurs/Calendrier.h"

namespace {

using C = TMethodesCalendrier;

// Wednesday 2 September 2026.
const TDateTime Rentree = EncodeDate(2026, 9, 2);

// The week is the day offset divided by 7, rounded down, plus 1. Rounding down matters before the
// origin: offset -1 gives week 0 and offset -8 gives week -1, where truncation would put the day
// before the start in week 1. The 0.75 adds a time of day, which must not change the week.
TEST(Calendrier, SchoolWeeksStartOnTheFirstDate) {
  EXPECT_EQ(C::NumeroSemaine(Rentree, Rentree, false), 1);
  EXPECT_EQ(C::NumeroSemaine(EncodeDate(2026, 9, 8), Rentree, false), 1);  // the Tuesday after
  EXPECT_EQ(C::NumeroSemaine(EncodeDate(2026, 9, 9) + 0.75, Rentree, false), 2);
  EXPECT_EQ(C::NumeroSemaine(Rentree - 1, Rentree, false), 0);
  EXPECT_EQ(C::NumeroSemaine(Rentree - 8, Rentree, false), -1);
  EXPECT_EQ(C::NumeroSemaine(EncodeDate(2027, 1, 1), Rentree, true), 53);  // ISO week
  int semaine = 0, jour = 0;
  // Days are numbered 0 to 6 from the weekday of the first date, so offset -1 is day 6 of week 0.
  C::DateEnSemaineEtJour(Rentree - 1, Rentree, semaine, jour);
  EXPECT_EQ(semaine, 0);
  EXPECT_EQ(jour, 6);
}

TEST(Calendrier, NearestDays) {
  const TDateTime jeudi = EncodeDate(2026, 12, 17), vendredi = EncodeDate(2026, 12, 18);
  // Thursday noon lies 3.5 days from both Mondays; the earlier one is expected, at midnight.
  EXPECT_EQ(C::LundiLePlusProche(jeudi + 0.5), jeudi - 3);
  EXPECT_EQ(C::LundiLePlusProche(vendredi), vendredi + 3);
  EXPECT_EQ(C::LundiLePlusProche(EncodeDate(2026, 12, 14)), EncodeDate(2026, 12, 14));
  // Weekday numbers start at 1 for Sunday, so 2 asks for weeks that begin on Monday.
  EXPECT_EQ(C::PremierJourSemaineLePlusProche(2, jeudi), jeudi - 3);
  EXPECT_EQ(C::DernierJourSemaineLePlusProche(2, jeudi), jeudi + 3);  // the Sunday ending that week
}

TEST(Calendrier, DefaultFirstDayOfTheSchoolYear) {
  // July still belongs to the school year begun the autumn before.
  EXPECT_EQ(C::PremierJourAnneeScolaireParDefaut(EncodeDate(2013, 7, 15)),
            C::PremierJourAnneeScolaireParDefaut(EncodeDate(2012, 10, 15)));
  // A Thursday 1 September moves forward to Monday 5, although LundiLePlusProche sends a Thursday
  // back 3 days. The two rules can't be swapped for each other.
  EXPECT_EQ(C::PremierJourAnneeScolaireParDefaut(EncodeDate(2022, 10, 1)), EncodeDate(2022, 9, 5));   // Thu 1st
  EXPECT_EQ(C::PremierJourAnneeScolaireParDefaut(EncodeDate(2021, 9, 20)), EncodeDate(2021, 8, 30));  // Wed 1st
  EXPECT_EQ(C::PremierJourAnneeScolaireParDefaut(EncodeDate(2025, 12, 1)), EncodeDate(2025, 9, 1));   // Mon 1st
}

TEST(Calendrier, Texts) {
  // The text is built from the calendar year of the argument and the next one, whatever the month.
  EXPECT_EQ(C::StrAnneeScolaire(EncodeDate(2013, 3, 10)), "2013-2014");
  EXPECT_EQ(C::NumeroSemaineEnChaine(5, Rentree, false), "5");
  EXPECT_EQ(C::NumeroSemaineEnChaine(1, Rentree, true), "36");
  EXPECT_EQ(C::PlusXSemainesEnChaine(Rentree, 2), "16/09/2026");
  EXPECT_EQ(C::NumeroJourToStr(1, true), "dimanche");
  EXPECT_EQ(C::NumeroJourToStr(2, false), "lun.");
  EXPECT_EQ(C::StrNumeroMoisEnFrancais(2, true, true), QStringLiteral("Février"));
  EXPECT_EQ(C::StrNumeroMoisEnFrancais(8, false, false), QStringLiteral("août"));
  QString date = "Le 03 2026";
  // The text is changed in place: the month number "03" gives way to its name, and the rest stays.
  C::ConvertirLeMoisEnFrancais(date, true, false);
  EXPECT_EQ(date, "Le mars 2026");
  QString mauvaise = "Le xx 2026";
  EXPECT_THROW(C::ConvertirLeMoisEnFrancais(mauvaise, true, false), EConvertError);
}

TEST(Calendrier, ChaineEnDate) {
  EXPECT_EQ(C::ChaineEnDate("02/09/2026"), Rentree);
  // -1 stands both for a well-formed but impossible date and for text that is no date.
  EXPECT_EQ(C::ChaineEnDate("31/02/2026"), -1);
  EXPECT_EQ(C::ChaineEnDate("pas une date"), -1);
}

TEST(Calendrier, MonthsByRank) {
  EXPECT_EQ(C::NumeroDuMoisDeRang(Rentree, 1), 9);
  EXPECT_EQ(C::NumeroDuMoisDeRang(Rentree, 5), 1);
  EXPECT_EQ(C::PremierJourDuMois(Rentree, 1, false), EncodeDate(2026, 9, 1));
  EXPECT_EQ(C::PremierJourDuMois(Rentree, 5, false), EncodeDate(2027, 1, 1));
  EXPECT_EQ(C::PremierJourDuMois(Rentree, 5, true), EncodeDate(2026, 12, 28));  // the Monday before
  EXPECT_THROW(C::PremierJourDuMois(Rentree, 30, false), EConvertError);

  const TDateTime rentreeLe3 = EncodeDate(2026, 9, 3);
  int annee = 0, mois = 0, premier = 0, dernier = 0;
  // The year began on 3 September, so rank 13 keeps just the 1st and 2nd of the following
  // September, and rank 1 runs from the 3rd to the 30th.
  C::AnalyserMois(13, rentreeLe3, annee, mois, premier, dernier);
  EXPECT_EQ((std::array{annee, mois, premier, dernier}), (std::array{2027, 9, 1, 2}));
  C::AnalyserMois(1, rentreeLe3, annee, mois, premier, dernier);
  EXPECT_EQ((std::array{annee, mois, premier, dernier}), (std::array{2026, 9, 3, 30}));
  EXPECT_EQ(C::GetNumeroMoisAbsolu(4, rentreeLe3), 12);
}

TEST(Calendrier, WeeksOfAMonth) {
  int debut = 0, fin = 0;
  C::CalculerSemainesDuMoisNumero(1, Rentree, debut, fin, true);
  EXPECT_EQ(debut, 1);
  EXPECT_EQ(fin, 5);  // 30 September is in week 5
  // Week 5 is counted in both months, because 30 September and 1 October fall in it. 31 October is
  // 59 days after the start: 59 / 7 = 8, so week 9.
  C::CalculerSemainesDuMoisNumero(2, Rentree, debut, fin, true);
  EXPECT_EQ(debut, 5);
  EXPECT_EQ(fin, 9);
  // 1 September 2027 is 364 days after the start, which is week 53. The last argument decides
  // whether the end is held at 52.
  C::CalculerSemainesDuMoisNumero(13, Rentree, debut, fin, true);
  EXPECT_EQ(fin, 52);
  C::CalculerSemainesDuMoisNumero(13, Rentree, debut, fin, false);
  EXPECT_GT(fin, 52);
}

// Here a week that straddles two months goes to one of them only, unlike in
// CalculerSemainesDuMoisNumero: September stops at week 4 and October starts at week 5.
TEST(Calendrier, MonthOfAWeek) {
  int debut = 0, fin = 0;
  TypeNombreMois mois = 0, rang = 0;
  // Week 5 runs from Wednesday 30 September to Tuesday 6 October: October holds most of it.
  C::CalculerSemainesEtMoisPourLaSemaineNumero(5, Rentree, debut, fin, mois, rang);
  EXPECT_EQ(mois, 10);
  EXPECT_EQ(rang, 2);
  EXPECT_EQ(debut, 5);  // 1 October 2026 is a Thursday: its first week stays with October
  // Week 1: September.
  C::CalculerSemainesEtMoisPourLaSemaineNumero(1, Rentree, debut, fin, mois, rang);
  EXPECT_EQ(mois, 9);
  EXPECT_EQ(rang, 1);
  EXPECT_EQ(debut, 1);
  EXPECT_EQ(fin, 4);  // 30 September is a Wednesday: that short week goes to October
}

}  // namespace
