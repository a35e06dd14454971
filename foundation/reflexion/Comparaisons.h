#pragma once
// Elementary three-way comparisons: `resultat` is set to -1 (first smaller),
// 0 or 1, and the function answers whether the two values differ.
// Texts compare with the user's collation (French, through one comparer).

#include <QString>
#include <cstddef>
#include <cstdint>

class QCollator;

bool ComparerBooleens(bool a, bool b, int& resultat);
bool ComparerCardinaux(uint32_t a, uint32_t b, int& resultat);
bool ComparerOctets(uint8_t a, uint8_t b, int& resultat);
bool ComparerTampons(const void* a, const void* b, std::size_t longueur, int& resultat);
bool ComparerChainesSansCasse(const QString& a, const QString& b, int& resultat);
bool ComparerChaines(const QString& a, const QString& b, int& resultat);
bool ComparerReels(double a, double b, int& resultat);

// Floating order with a tolerance: equal within max(min(|a|, |b|) x tolerance,
// tolerance), else the smaller first; 1 when either is a NaN.
inline constexpr double ToleranceReels = 1e-12;
inline constexpr double ToleranceReelsSimples = 1e-4;
int ComparerReelsAvecTolerance(double a, double b, double tolerance = ToleranceReels);

// The user-locale text comparer: -1, 0 or 1, the sign of a French QCollator's
// answer (one per thread and mode). Two texts of printable ASCII only
// (U+0020..U+007E) compare by the thread's table of that collator's ranks for
// the 95 characters, built and checked against it at the first comparison of
// the mode; any other text goes to the collator.
int ComparerTexteUtilisateur(const QString& a, const QString& b, bool sansCasse);

// Whether this thread compares printable ASCII by ranks in that mode (builds
// the table if need be): false when the table disagreed with the collator on
// one of the pairs checked, and every comparison goes to the collator.
bool ComparaisonAsciiParRangs(bool sansCasse);

// Builds the rank table of a collator as ComparerTexteUtilisateur does and
// answers whether it gives the collator's sign on every pair checked.
bool VerifierRangsAscii(const QCollator& collateur);
