#pragma once
// TDateTime: a double counting days since 1899-12-30; the fraction is the time
// of day. For dates before that day the integer part is the day and the
// magnitude of the fraction the time (-1.25 is 1899-12-29 06:00).
// Valid days run from 0001-01-01 to 9999-12-31; conversions outside raise
// EConvertError. Times are rounded to the millisecond, half to even.

#include <QDateTime>
#include <QString>
#include <cstdint>

using TDateTime = double;

inline constexpr double MSecsParJour = 86400000.0;
inline constexpr TDateTime DateTimeMin = -693593.0;         // 0001-01-01
inline constexpr TDateTime DateTimeMax = 2958465.99999999;  // 9999-12-31 23:59:59.999

struct TDateDecomposee {
  int Annee = 0, Mois = 0, Jour = 0;
  int Heure = 0, Minute = 0, Seconde = 0, Milliseconde = 0;
};

bool EstAnneeBissextile(int annee);
int JoursDansMois(int annee, int mois);

[[nodiscard]] bool TryEncodeDate(int annee, int mois, int jour, TDateTime& resultat);
[[nodiscard]] bool TryEncodeTime(int heure, int minute, int seconde, int ms, TDateTime& resultat);
TDateTime EncodeDate(int annee, int mois, int jour);
TDateTime EncodeTime(int heure, int minute, int seconde, int ms);
TDateTime EncodeDateTime(int annee, int mois, int jour, int heure, int minute, int seconde, int ms);

bool EstDateTimeValide(TDateTime valeur);
TDateDecomposee DecodeDateTime(TDateTime valeur);
void DecodeDate(TDateTime valeur, int& annee, int& mois, int& jour);
void DecodeTime(TDateTime valeur, int& heure, int& minute, int& seconde, int& ms);
// 1 for Sunday to 7 for Saturday.
int DayOfWeek(TDateTime valeur);
TDateTime DateOf(TDateTime valeur);
TDateTime TimeOf(TDateTime valeur);

// Local wall-clock time both ways (no time zone arithmetic).
QDateTime DateTimeToQDateTime(TDateTime valeur);
TDateTime QDateTimeToDateTime(const QDateTime& valeur);

// The current date and time, from the injectable clock.
TDateTime Now();
TDateTime Date();

// Delphi-compatible FormatDateTime with the fixed French settings:
// d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes after h), yy yyyy,
// h hh n nn s ss z zzz, t tt, c, am/pm a/p ampm, / :, 'text' "text".
// An empty format is "c". A value that is not a valid date raises EConvertError.
QString FormatDateTime(const QString& format, TDateTime valeur);
