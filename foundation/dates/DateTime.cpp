/*
 * Converts between calendar fields and a day-count floating-point date, and renders such dates
 * through format strings. Encoding checks the fields, then combines a day number with a fraction
 * of a day. Decoding first passes through VersHorodatage, which validates and rounds to whole
 * milliseconds, so the date, time and weekday functions agree on the same instant. Before day 0
 * the fraction is a distance away from zero, not an offset forward, and encoding and decoding must
 * both respect that sign rule. The formatter decodes the value once and interprets the format
 * letter by letter, calling itself for regional formats.
 */
#include "foundation/dates/DateTime.h"

#include <cmath>

#include "foundation/dates/Format.h"
#include "foundation/dates/Horloge.h"
#include "foundation/dates/ParametresRegionaux.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"

RESOURCESTRING(DateTime_RS_EncodageDate, "Argument de codage de date incorrect");
RESOURCESTRING(DateTime_RS_EncodageHeure, "Argument de codage d'heure incorrect");
RESOURCESTRING(DateTime_RS_DateIncorrecte, "Valeur de date et d'heure incorrecte");

namespace {

// Days from 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t JoursDepuisCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day falls last.
  y -= m <= 2;
  // The adjustment turns truncating division into a floor for negative years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  // March is month 0 here; (153 * month + 2) / 5 gives the days before it, such as 31 for April
  // and 61 for May.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year cycle has 146097 days, and 719468 days separate 0000-03-01 from 1970-01-01.
  return era * 146097 + int64_t(doe) - 719468;
}

void CivilDepuisJours(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  // The corrections take out the leap days already passed, so the last day of a leap year does not
  // spill into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = int64_t(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Inverts the month formula: day 31 gives (5 * 31 + 2) / 153 = 1, which is April.
  const unsigned mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yy + (m <= 2));
}

constexpr int64_t JoursEpoqueDelphi = -25569;  // 1899-12-30 counted from 1970-01-01

struct THorodatage {
  int64_t Jour;   // Delphi day number
  int64_t Temps;  // milliseconds in the day
};

THorodatage VersHorodatage(TDateTime valeur) {
  if (!EstDateTimeValide(valeur)) throw EConvertError(ChargerChaine(DateTime_RS_DateIncorrecte));
  // Rounding the whole value before splitting lets a time just short of midnight carry into the
  // next day instead of showing 1000 milliseconds.
  const int64_t total = int64_t(std::nearbyint(valeur * MSecsParJour));
  const int64_t ms = int64_t(MSecsParJour);
  // Division truncates toward zero and the remainder uses the magnitude: -1.25 is day -1 at 06:00,
  // not day -2 at 18:00.
  return {total / ms, (total < 0 ? -total : total) % ms};
}

}  // namespace

bool EstAnneeBissextile(int annee) { return annee % 4 == 0 && (annee % 100 != 0 || annee % 400 == 0); }

int JoursDansMois(int annee, int mois) {
  static constexpr int jours[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mois < 1 || mois > 12) return 0;
  return mois == 2 && EstAnneeBissextile(annee) ? 29 : jours[mois - 1];
}

bool TryEncodeDate(int annee, int mois, int jour, TDateTime& resultat) {
  // On failure `resultat` is left unchanged.
  if (annee < 1 || annee > 9999 || mois < 1 || mois > 12 || jour < 1 || jour > JoursDansMois(annee, mois)) return false;
  // 1970-01-01 gives 0 + 25569, and 1899-12-30 gives 0.
  resultat = double(JoursDepuisCivil(annee, unsigned(mois), unsigned(jour)) - JoursEpoqueDelphi);
  return true;
}

bool TryEncodeTime(int heure, int minute, int seconde, int ms, TDateTime& resultat) {
  if (heure < 0 || heure > 23 || minute < 0 || minute > 59 || seconde < 0 || seconde > 59 || ms < 0 || ms > 999)
    return false;
  resultat = (double(heure) * 3600000.0 + minute * 60000.0 + seconde * 1000.0 + ms) / MSecsParJour;
  return true;
}

TDateTime EncodeDate(int annee, int mois, int jour) {
  TDateTime r = 0;
  if (!TryEncodeDate(annee, mois, jour, r)) throw EConvertError(ChargerChaine(DateTime_RS_EncodageDate));
  return r;
}

TDateTime EncodeTime(int heure, int minute, int seconde, int ms) {
  TDateTime r = 0;
  if (!TryEncodeTime(heure, minute, seconde, ms, r)) throw EConvertError(ChargerChaine(DateTime_RS_EncodageHeure));
  return r;
}

TDateTime EncodeDateTime(int annee, int mois, int jour, int heure, int minute, int seconde, int ms) {
  const TDateTime date = EncodeDate(annee, mois, jour);
  const TDateTime temps = EncodeTime(heure, minute, seconde, ms);
  // Before day 0 the time is subtracted, as VersHorodatage expects: day -1 at 06:00 is -1.25.
  return date >= 0 ? date + temps : date - temps;
}

bool EstDateTimeValide(TDateTime valeur) {
  // Also rejects NaN and infinities, which must not reach the integer conversion in
  // VersHorodatage.
  return std::isfinite(valeur) && valeur > DateTimeMin - 1.0 && valeur < DateTimeMax + 1.0;
}

TDateDecomposee DecodeDateTime(TDateTime valeur) {
  const THorodatage h = VersHorodatage(valeur);
  TDateDecomposee r;
  CivilDepuisJours(h.Jour + JoursEpoqueDelphi, r.Annee, r.Mois, r.Jour);
  int64_t t = h.Temps;
  r.Heure = int(t / 3600000);
  t %= 3600000;
  r.Minute = int(t / 60000);
  t %= 60000;
  r.Seconde = int(t / 1000);
  r.Milliseconde = int(t % 1000);
  return r;
}

void DecodeDate(TDateTime valeur, int& annee, int& mois, int& jour) {
  const TDateDecomposee d = DecodeDateTime(valeur);
  annee = d.Annee;
  mois = d.Mois;
  jour = d.Jour;
}

void DecodeTime(TDateTime valeur, int& heure, int& minute, int& seconde, int& ms) {
  const TDateDecomposee d = DecodeDateTime(valeur);
  heure = d.Heure;
  minute = d.Minute;
  seconde = d.Seconde;
  ms = d.Milliseconde;
}

// Answers 1 for Sunday to 7 for Saturday. The second modulo keeps negative days in range: day -8
// gives -2, then 5, so 6 (Friday).
int DayOfWeek(TDateTime valeur) {
  const int64_t jour = VersHorodatage(valeur).Jour;
  // 1899-12-30 was a Saturday (7).
  const int64_t r = ((jour + 6) % 7 + 7) % 7;
  return int(r) + 1;
}

TDateTime DateOf(TDateTime valeur) { return double(VersHorodatage(valeur).Jour); }

// Never negative, even before day 0: -1.25 gives 0.25.
TDateTime TimeOf(TDateTime valeur) { return double(VersHorodatage(valeur).Temps) / MSecsParJour; }

QDateTime DateTimeToQDateTime(TDateTime valeur) {
  const TDateDecomposee d = DecodeDateTime(valeur);
  return QDateTime(QDate(d.Annee, d.Mois, d.Jour), QTime(d.Heure, d.Minute, d.Seconde, d.Milliseconde));
}

// Takes the date and time fields as they stand, without time zone conversion; an invalid date has
// year 0 and so raises EConvertError.
TDateTime QDateTimeToDateTime(const QDateTime& valeur) {
  const QDate date = valeur.date();
  const QTime temps = valeur.time();
  return EncodeDateTime(date.year(), date.month(), date.day(), temps.hour(), temps.minute(), temps.second(),
                        temps.msec());
}

TDateTime Now() { return HorlogeCourante().Maintenant(); }

TDateTime Date() { return DateOf(Now()); }

namespace {

class TFormateurDate {
 public:
  // Raises EConvertError for a value out of range, before any formatting starts.
  TFormateurDate(TDateTime valeur) : FValeur(valeur), FD(DecodeDateTime(valeur)) {}

  // `niveau` is the nesting depth. Regional formats are expanded at depths 0 and 1 only, so one
  // that refers to itself ends instead of recursing forever.
  QString Formater(const QString& format, int niveau) {
    QString out;
    const QString f = format.isEmpty() ? QStringLiteral("c") : format;
    const int n = int(f.size());
    int i = 0;
    // The last format letter met; separators and quoted text leave it alone.
    QChar dernier;
    auto compter = [&](QChar lettre) {
      // Starts at 1 because the main loop has already consumed the first letter.
      int c = 1;
      while (i < n && f[i].toUpper() == lettre) {
        ++i;
        ++c;
      }
      return c;
    };
    auto nombre = [](int v, int chiffres) { return QString::number(v).rightJustified(chiffres, QLatin1Char('0')); };
    while (i < n) {
      const QChar brut = f[i++];
      QChar jeton = brut.toUpper();
      if (jeton.isLetter() && jeton.unicode() < 128) {
        // In "hh:mm" the M follows an H and means minutes. It is then recorded as N, so a further
        // M means the month again.
        if (jeton == QLatin1Char('M') && dernier == QLatin1Char('H')) jeton = QLatin1Char('N');
        dernier = jeton;
      }
      switch (jeton.unicode()) {
        case 'Y': {
          const int c = compter(QLatin1Char('Y'));
          // For 2024, "y" and "yy" give 24, and longer runs give 2024.
          out += c <= 2 ? nombre(FD.Annee % 100, 2) : nombre(FD.Annee, 4);
          break;
        }
        case 'M': {
          const int c = compter(QLatin1Char('M'));
          if (c == 1) out += QString::number(FD.Mois);
          else if (c == 2) out += nombre(FD.Mois, 2);
          else if (c == 3) out += ParametresRegionaux::NomsMoisCourts()[size_t(FD.Mois)];
          else out += ParametresRegionaux::NomsMoisLongs()[size_t(FD.Mois)];
          break;
        }
        case 'D': {
          const int c = compter(QLatin1Char('D'));
          const int jourSemaine = DayOfWeek(FValeur);
          // One or two letters give the day number, three or four the weekday name, five the short
          // regional date, six or more the long one.
          if (c == 1) out += QString::number(FD.Jour);
          else if (c == 2) out += nombre(FD.Jour, 2);
          else if (c == 3) out += ParametresRegionaux::NomsJoursCourts()[size_t(jourSemaine)];
          else if (c == 4) out += ParametresRegionaux::NomsJoursLongs()[size_t(jourSemaine)];
          else if (niveau < 2)
            out += Formater(c == 5 ? ParametresRegionaux::FormatDateCourt() : ParametresRegionaux::FormatDateLong(),
                            niveau + 1);
          break;
        }
        case 'H': {
          const int c = compter(QLatin1Char('H'));
          int heure = FD.Heure;
          // Only the rest of the current format is searched, so a marker placed before the hour
          // has no effect. Hour 0 then shows as 12 and 13 as 1.
          if (Douze(f, i)) {
            heure %= 12;
            if (heure == 0) heure = 12;
          }
          out += c == 1 ? QString::number(heure) : nombre(heure, 2);
          break;
        }
        case 'N': {
          // Minutes may have been typed as M or N, so the run is counted with the letter actually
          // written.
          const int c = compter(brut.toUpper() == QLatin1Char('M') ? QLatin1Char('M') : QLatin1Char('N'));
          out += c == 1 ? QString::number(FD.Minute) : nombre(FD.Minute, 2);
          break;
        }
        case 'S': {
          const int c = compter(QLatin1Char('S'));
          out += c == 1 ? QString::number(FD.Seconde) : nombre(FD.Seconde, 2);
          break;
        }
        case 'Z': {
          const int c = compter(QLatin1Char('Z'));
          // 7 milliseconds print as "7" for up to two letters and "007" from three.
          out += c <= 2 ? QString::number(FD.Milliseconde) : nombre(FD.Milliseconde, 3);
          break;
        }
        case 'T': {
          const int c = compter(QLatin1Char('T'));
          if (niveau < 2)
            out += Formater(c == 1 ? ParametresRegionaux::FormatHeureCourt() : ParametresRegionaux::FormatHeureLong(),
                            niveau + 1);
          break;
        }
        case 'C': {
          compter(QLatin1Char('C'));
          if (niveau < 2) {
            out += Formater(ParametresRegionaux::FormatDateCourt(), niveau + 1);
            // At exactly midnight only the date is written.
            if (FD.Heure || FD.Minute || FD.Seconde || FD.Milliseconde)
              out += QLatin1Char(' ') + Formater(ParametresRegionaux::FormatHeureLong(), niveau + 1);
          }
          break;
        }
        case 'A': {
          // Steps back over the A already consumed, so the whole marker can be matched; the later
          // advances are therefore one less than its length.
          const QString reste = f.mid(i - 1);
          const bool pm = FD.Heure >= 12;
          if (reste.startsWith(QLatin1String("am/pm"), Qt::CaseInsensitive)) {
            // Takes the half from the format itself, which keeps its case: "AM/PM" gives "PM".
            const QString mot = reste.left(5).split(QLatin1Char('/'))[pm ? 1 : 0];
            out += mot;
            i += 4;
          } else if (reste.startsWith(QLatin1String("a/p"), Qt::CaseInsensitive)) {
            out += reste[pm ? 2 : 0];
            i += 2;
          } else if (reste.startsWith(QLatin1String("ampm"), Qt::CaseInsensitive)) {
            out += pm ? ParametresRegionaux::ChainePM() : ParametresRegionaux::ChaineAM();
            i += 3;
          } else {
            out += brut;
          }
          break;
        }
        case '/': out += QChar(ParametresRegionaux::SeparateurDate); break;
        case ':': out += QChar(ParametresRegionaux::SeparateurHeure); break;
        case '\'':
        // Only the same quote character closes the text, so the other kind can appear inside it.
        case '"': {
          while (i < n && f[i] != brut) out += f[i++];
          // Skips the closing quote; an unclosed one runs to the end of the format, with nothing
          // left to skip.
          if (i < n) ++i;
          break;
        }
        // Copies the original character, not its upper-case form.
        default: out += brut;
      }
    }
    return out;
  }

 private:
  // A 12-hour clock when an am/pm marker follows.
  static bool Douze(const QString& f, int depuis) {
    const QString reste = f.mid(depuis);
    return reste.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
           reste.contains(QLatin1String("a/p"), Qt::CaseInsensitive) ||
           reste.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
  }

  // Kept beside the decoded fields because they hold no weekday, which DayOfWeek derives from the
  // value.
  TDateTime FValeur;
  TDateDecomposee FD;
};

}  // namespace

QString FormatDateTime(const QString& format, TDateTime valeur) {
  TFormateurDate formateur(valeur);
  return formateur.Formater(format, 0);
}
