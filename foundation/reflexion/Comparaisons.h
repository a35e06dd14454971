#pragma once
// Elementary three-way comparisons: `resultat` is set to -1 (first smaller),
// 0 or 1, and the function answers whether the two values differ.
// Texts compare with the user's collation (French, through one comparer).

#include <QString>
#include <cstddef>
#include <cstdint>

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

// The user-locale text comparer: -1, 0 or 1.
int ComparerTexteUtilisateur(const QString& a, const QString& b, bool sansCasse);
