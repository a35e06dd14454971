#pragma once
// The fixed French settings of Format, FormatDateTime and the number
// conversions. The process locale is never consulted.

#include <QChar>
#include <QString>
#include <array>

namespace ParametresRegionaux {

inline constexpr char16_t SeparateurDecimal = u',';
inline constexpr char16_t SeparateurMilliers = u'\u00A0';  // no-break space
inline constexpr char16_t SeparateurDate = u'/';
inline constexpr char16_t SeparateurHeure = u':';
inline constexpr int DecimalesMonetaires = 2;

QString SymboleMonetaire();  // "€", after the amount: "1 234,56 €", "-1 234,56 €"
QString FormatDateCourt();   // "dd/mm/yyyy"
QString FormatDateLong();    // "dddd d mmmm yyyy"
QString FormatHeureCourt();  // "hh:nn"
QString FormatHeureLong();   // "hh:nn:ss"
QString ChaineAM();
QString ChainePM();

// Index 1 to 12; index 0 unused.
const std::array<QString, 13>& NomsMoisLongs();
const std::array<QString, 13>& NomsMoisCourts();
// Index 1 (Sunday) to 7 (Saturday); index 0 unused.
const std::array<QString, 8>& NomsJoursLongs();
const std::array<QString, 8>& NomsJoursCourts();

}  // namespace ParametresRegionaux
