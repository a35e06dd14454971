#pragma once
// The standard text-to-value conversions (the family of StrToInt, StrToFloat
// and StrToBool), strict and locale-free, raising EConvertError with the
// standard messages; FloatToStrPoint writes the float text they read back.
//
//   integer : blanks* ["+"|"-"] (digit+ | ("$"|"x"|"X"|"0x"|"0X") hexdigit+)
//             in range; nothing may follow
//   float   : blanks* ["+"|"-"] digit* ["." digit*] [("e"|"E") ["+"|"-"] digit+] blanks*
//             with at least one digit before the exponent; "." is the separator
//   Boolean : a float (0 is false, any other value true), or "True" / "False"
//             in any case
// Thread-safe.

#include <QString>
#include <cstdint>

[[nodiscard]] bool TryStrToInt(const QString& texte, int32_t& valeur);
[[nodiscard]] bool TryStrToInt64(const QString& texte, int64_t& valeur);
int32_t StrToInt(const QString& texte);
int64_t StrToInt64(const QString& texte);

[[nodiscard]] bool TryStrToFloatPoint(const QString& texte, long double& valeur);
long double StrToFloatPoint(const QString& texte);

[[nodiscard]] bool TryStrToBool(const QString& texte, bool& valeur);
bool StrToBool(const QString& texte);

// The value of a hexadecimal digit (either case), or -1.
int ValeurChiffreHexa(QChar c);
// Fills `octets` from the hexadecimal pairs of `texte` until either runs
// out or a pair is not hexadecimal; the number of bytes filled.
qsizetype HexaVersOctets(const QString& texte, uint8_t* octets, qsizetype taille);

// At most 15 significant digits, "." as the separator, no thousands
// separator; scientific notation ("1E20", "1.5E-7") for very large
// or very small magnitudes.
QString FloatToStrPoint(long double valeur);
