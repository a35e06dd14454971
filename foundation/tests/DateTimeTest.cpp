/*
 * Checks dates held as a floating-point count of days, with the time of day as the fraction:
 * encoding, decoding, validation, weekday, conversion to and from QDateTime, and formatting with
 * French names. The last test replaces the global clock by a manual one to drive Date, then
 * restores the default.
 */
#include <gtest/gtest.h>

#include "foundation/dates/DateTime.h"
#include "foundation/dates/Horloge.h"
#include "foundation/noyau/Exceptions.h"

namespace {

TEST(DateTime, EncodesDaysSince18991230) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
  EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
  EXPECT_EQ(EncodeDate(2000, 1, 1), 36526.0);
  EXPECT_EQ(EncodeDate(1, 1, 1), DateTimeMin);
  EXPECT_EQ(EncodeDate(9999, 12, 31), 2958465.0);
  // Before day zero the fraction still runs forward within the day: 29 December is -1, and 6:00, a
  // quarter of a day, makes it -1.25, not -0.75.
  EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
}

TEST(DateTime, DecodesBothSidesOfTheEpoch) {
  struct Cas {
    TDateTime valeur;
    int a, m, j, h, n, s, ms;
  };
  // The sign applies to the day number and not to the time, so -0.25 decodes as 6:00 on 30
  // December 1899, the same moment as 0.25. The value ending in .999999999 is under 0.1 ms short
  // of midnight, so rounding to the millisecond must carry into the date.
  const Cas cas[] = {
      {36526.5, 2000, 1, 1, 12, 0, 0, 0},
      {45000.0, 2023, 3, 15, 0, 0, 0, 0},
      {-1.25, 1899, 12, 29, 6, 0, 0, 0},
      {-0.25, 1899, 12, 30, 6, 0, 0, 0},
      {45000.0 + 0.999999999, 2023, 3, 16, 0, 0, 0, 0},  // rounds up to the next day
      {EncodeDateTime(2024, 2, 29, 23, 59, 59, 999), 2024, 2, 29, 23, 59, 59, 999},
  };
  for (const Cas& c : cas) {
    const TDateDecomposee d = DecodeDateTime(c.valeur);
    EXPECT_EQ((std::array{d.Annee, d.Mois, d.Jour, d.Heure, d.Minute, d.Seconde, d.Milliseconde}),
              (std::array{c.a, c.m, c.j, c.h, c.n, c.s, c.ms}))
        << c.valeur;
  }
}

TEST(DateTime, RefusesInvalidValues) {
  TDateTime r = 0;
  EXPECT_FALSE(TryEncodeDate(2023, 2, 29, r));
  EXPECT_TRUE(TryEncodeDate(2024, 2, 29, r));
  // A century year is a leap year only when divisible by 400, so 1900 has no 29 February.
  EXPECT_FALSE(TryEncodeDate(1900, 2, 29, r));
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, r));
  EXPECT_THROW(EncodeDate(2023, 13, 1), EConvertError);
  EXPECT_THROW(DecodeDateTime(std::nan("")), EConvertError);
  EXPECT_THROW(DecodeDateTime(1e12), EConvertError);
  EXPECT_THROW(FormatDateTime("dd", std::numeric_limits<double>::infinity()), EConvertError);
}

TEST(DateTime, DayOfWeekStartsOnSunday) {
  EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);  // Saturday
  EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 16)), 4);  // Wednesday
  // This date is day -6, which checks that the weekday calculation also holds for negative day
  // numbers.
  EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 24)), 1);  // Sunday
}

TEST(DateTime, QDateTimeRoundTrip) {
  const TDateTime v = EncodeDateTime(2026, 12, 16, 17, 8, 20, 123);
  const QDateTime q = DateTimeToQDateTime(v);
  EXPECT_EQ(q.date(), QDate(2026, 12, 16));
  EXPECT_EQ(q.time(), QTime(17, 8, 20, 123));
  EXPECT_DOUBLE_EQ(QDateTimeToDateTime(q), v);
}

TEST(FormatDateTime, FrenchSpecifiers) {
  // Single-digit fields show whether zeros are added, and the month (2) differs from the minute
  // (4), so the table can tell which of the two mm produced. It means minutes after an hour, even
  // with quoted text between them.
  const TDateTime v = EncodeDateTime(2026, 2, 5, 7, 4, 9, 45);
  struct Cas {
    const char* format;
    const char* attendu;
  };
  const Cas cas[] = {
      {"dd/mm/yyyy", "05/02/2026"},
      {"d/m/yy", "5/2/26"},
      {"dddd d mmmm yyyy", "jeudi 5 février 2026"},
      {"ddd mmm", "jeu. févr."},
      {"hh:nn:ss.zzz", "07:04:09.045"},
      {"h:n:s.z", "7:4:9.45"},
      {"hh:mm", "07:04"},  // minutes after hours
      {"hh 'h' mm", "07 h 04"},
      {"ddddd", "05/02/2026"},
      {"dddddd", "jeudi 5 février 2026"},
      {"t", "07:04"},
      {"tt", "07:04:09"},
      {"c", "05/02/2026 07:04:09"},
      {"dd_mm_yy__hh_nn_ss_zzz", "05_02_26__07_04_09_045"},
      {"yyyy-mm-dd", "2026-02-05"},
      {"h am/pm", "7 am"},
      {"\"le\" d", "le 5"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.format), v), QString::fromUtf8(c.attendu)) << c.format;
  // An empty format gives the date alone for a value at midnight; the c format above shows date
  // and time for a value that has a time.
  EXPECT_EQ(FormatDateTime("", EncodeDate(2026, 2, 5)), "05/02/2026");
  EXPECT_EQ(FormatDateTime("h:nn AM/PM", EncodeTime(15, 30, 0, 0)), "3:30 PM");
}

TEST(Horloge, InjectedClockDrivesNow) {
  THorlogeManuelle horloge(EncodeDate(2026, 1, 1));
  DefinirHorloge(&horloge);
  EXPECT_EQ(Date(), EncodeDate(2026, 1, 1));
  // Moves 36 hours, a day and a half, so the clock stands at noon on 2 January and Date must drop
  // the half day.
  horloge.Avancer(36 * 3600 * 1000);
  EXPECT_EQ(Date(), EncodeDate(2026, 1, 2));
  EXPECT_EQ(HorlogeCourante().TicksMs(), 36 * 3600 * 1000);
  // The installed clock is a local variable, so it must be uninstalled before the test returns, or
  // later calls would use a destroyed object.
  DefinirHorloge(nullptr);
  EXPECT_GT(Now(), EncodeDate(2020, 1, 1));
}

}  // namespace
