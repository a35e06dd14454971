#pragma once
// Format: the Delphi-compatible text formatter, with the fixed French settings.
//
//   "%" [index ":"] ["-"] [width] ["." precision] type
//   type: d (signed), u (unsigned), x (hexadecimal, upper case), e, f, g, n, m
//   (floating values), s (text or character), p (pointer); "*" takes a width
//   or precision from the arguments; "%%" is a percent sign.
//
// Format strings are often translated texts, so outside input: a specifier
// that does not match its argument, or an argument that is missing, raises
// EConvertError with a message naming the format. Never undefined behaviour.

#include <QMap>
#include <QString>
#include <concepts>
#include <cstdint>
#include <initializer_list>

class TArgFormat {
 public:
  enum class Genre { Entier32, Entier64, NonSigne64, Reel, Chaine, Caractere, Booleen, Pointeur };

  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char16_t>) TArgFormat(T v) {
    if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
      FGenre = Genre::Entier32;
      FEntier = v;
    } else if constexpr (std::is_signed_v<T> || sizeof(T) < 8) {
      FGenre = Genre::Entier64;
      FEntier = int64_t(v);
    } else {
      FGenre = Genre::NonSigne64;
      FEntier = int64_t(v);
    }
  }
  TArgFormat(bool v) : FGenre(Genre::Booleen), FEntier(v) {}
  TArgFormat(double v) : FGenre(Genre::Reel), FReel(v) {}
  TArgFormat(float v) : FGenre(Genre::Reel), FReel(v) {}
  TArgFormat(long double v) : FGenre(Genre::Reel), FReel(double(v)) {}
  TArgFormat(const QString& v) : FGenre(Genre::Chaine), FChaine(v) {}
  TArgFormat(const char* v) : FGenre(Genre::Chaine), FChaine(QString::fromUtf8(v)) {}
  TArgFormat(QChar v) : FGenre(Genre::Caractere), FChaine(v) {}
  TArgFormat(char16_t v) : FGenre(Genre::Caractere), FChaine(QChar(v)) {}
  TArgFormat(char v) : FGenre(Genre::Caractere), FChaine(QChar::fromLatin1(v)) {}
  TArgFormat(const void* v) : FGenre(Genre::Pointeur), FEntier(int64_t(reinterpret_cast<uintptr_t>(v))) {}

  Genre GetGenre() const { return FGenre; }
  int64_t Entier() const { return FEntier; }
  double Reel() const { return FReel; }
  const QString& Chaine() const { return FChaine; }

 private:
  Genre FGenre;
  int64_t FEntier = 0;
  double FReel = 0;
  QString FChaine;
};

QString Format(const QString& format, std::initializer_list<TArgFormat> args);

// The arguments that a format takes, by position: 'd' an integer (d, u, x),
// 'f' a floating value (e, f, g, n, m), 's' a text, 'p' a pointer, '*' a
// width or precision. False when the format is invalid (a bad specifier, a
// position asked as two kinds); `arguments` is then incomplete.
bool ArgumentsDuFormat(const QString& format, QMap<int, QChar>& arguments);
// Whether `traduction` can stand for `original`: when the original takes
// arguments, the translation must be a valid format that takes none but
// those, each of the same kind (it may leave some out). An original that
// takes none, or is not a format, accepts any text.
bool FormatCompatible(const QString& original, const QString& traduction);

// Number conversions of the same family (French decimal separator).
// FormatFloat-like fixed text with `decimales` digits after the separator.
QString FloatToStrF_Fixe(double valeur, int decimales);
// FloatToStr: the shortest text of 15 significant digits, as %g.
QString FloatToStr(double valeur);
QString IntToStr(int64_t valeur);
QString IntToHex(uint64_t valeur, int chiffres);
