/*
 * Holds the French texts behind number and date formatting: the currency symbol, the date and time
 * patterns, and the month and day names. The patterns and symbols are returned by value, the name
 * tables by reference to arrays built on the first call and kept until the program ends. Nothing
 * here changes after that, so the results do not depend on any order of calls.
 */
#include "foundation/dates/ParametresRegionaux.h"

namespace ParametresRegionaux {

// The euro sign and the accented names below need the compiler to read this source as UTF-8.
QString SymboleMonetaire() { return QStringLiteral("€"); }
// Here "mm" is the month; the time patterns write minutes as "nn", which cannot be confused with
// it.
QString FormatDateCourt() { return QStringLiteral("dd/mm/yyyy"); }
QString FormatDateLong() { return QStringLiteral("dddd d mmmm yyyy"); }
QString FormatHeureCourt() { return QStringLiteral("hh:nn"); }
QString FormatHeureLong() { return QStringLiteral("hh:nn:ss"); }
QString ChaineAM() { return QStringLiteral("AM"); }
QString ChainePM() { return QStringLiteral("PM"); }

// The empty first entry lets a month number index the table directly: 2 gives "février". The
// array's [] does no bounds check, so the number must be known to be 1 to 12.
const std::array<QString, 13>& NomsMoisLongs() {
  static const std::array<QString, 13> noms{QString(),
                                            QStringLiteral("janvier"),
                                            QStringLiteral("février"),
                                            QStringLiteral("mars"),
                                            QStringLiteral("avril"),
                                            QStringLiteral("mai"),
                                            QStringLiteral("juin"),
                                            QStringLiteral("juillet"),
                                            QStringLiteral("août"),
                                            QStringLiteral("septembre"),
                                            QStringLiteral("octobre"),
                                            QStringLiteral("novembre"),
                                            QStringLiteral("décembre")};
  return noms;
}

// Has to stay in step with NomsMoisLongs, index for index. The short names "mars", "mai", "juin"
// and "août" are the full words and have no final point, so neither a fixed length nor a point can
// be assumed.
const std::array<QString, 13>& NomsMoisCourts() {
  static const std::array<QString, 13> noms{QString(),
                                            QStringLiteral("janv."),
                                            QStringLiteral("févr."),
                                            QStringLiteral("mars"),
                                            QStringLiteral("avr."),
                                            QStringLiteral("mai"),
                                            QStringLiteral("juin"),
                                            QStringLiteral("juil."),
                                            QStringLiteral("août"),
                                            QStringLiteral("sept."),
                                            QStringLiteral("oct."),
                                            QStringLiteral("nov."),
                                            QStringLiteral("déc.")};
  return noms;
}

// The order starts on Sunday to match the result of DayOfWeek, which can be used as the index
// unchanged: 1 gives "dimanche", 7 "samedi". Starting the week on Monday here would shift each
// name by a day.
const std::array<QString, 8>& NomsJoursLongs() {
  static const std::array<QString, 8> noms{QString(),
                                           QStringLiteral("dimanche"),
                                           QStringLiteral("lundi"),
                                           QStringLiteral("mardi"),
                                           QStringLiteral("mercredi"),
                                           QStringLiteral("jeudi"),
                                           QStringLiteral("vendredi"),
                                           QStringLiteral("samedi")};
  return noms;
}

// Same order as NomsJoursLongs. The point matters for "mar.", Tuesday, which differs from the
// month "mars" by its last character alone.
const std::array<QString, 8>& NomsJoursCourts() {
  static const std::array<QString, 8> noms{QString(),
                                           QStringLiteral("dim."),
                                           QStringLiteral("lun."),
                                           QStringLiteral("mar."),
                                           QStringLiteral("mer."),
                                           QStringLiteral("jeu."),
                                           QStringLiteral("ven."),
                                           QStringLiteral("sam.")};
  return noms;
}

}  // namespace ParametresRegionaux
