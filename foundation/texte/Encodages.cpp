/*
 * Converts text between QString and bytes in UTF-8, UTF-16 of either byte order, Windows-1252 and
 * ASCII. CreerEncodage picks the class for a code page, both for the shared instances held by
 * TEncodagesStandard and for the new ones that GetEncoding hands out. The ANSI class only
 * delegates to the free Windows-1252 functions at the end, which use one table for both
 * directions. The two single-byte encoders walk the text by code point, so a surrogate pair they
 * cannot represent gives one "?" and not two.
 */
#include "foundation/texte/Encodages.h"

#include <array>

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five undefined bytes map to the C1 controls.
constexpr std::array<char16_t, 32> Table80a9F = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Calls `f` with each code point of `texte`; a lone surrogate is passed as is.
template <class F>
void PourChaqueCodePoint(const QString& texte, F f) {
  const qsizetype n = texte.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = texte[i].unicode();
    // The bound is tested before the next unit is read, so a high surrogate at the very end of the
    // text falls to the other branch and is passed alone.
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(texte[i + 1].unicode())) {
      f(QChar::surrogateToUcs4(c, texte[i + 1].unicode()));
      // U+1F600 is stored as D83D DE00: `f` gets 0x1F600 once, and this extra step skips DE00,
      // which would otherwise be passed again as a lone surrogate.
      ++i;
    } else {
      f(char32_t(c));
    }
  }
}

class TEncodageUtf8 final : public TEncodage {
 public:
  QByteArray GetBytes(const QString& texte) const override { return texte.toUtf8(); }
  QString GetString(const QByteArray& octets) const override { return QString::fromUtf8(octets); }
  QByteArray Preambule() const override { return QByteArray("\xEF\xBB\xBF", 3); }
  int PageDeCode() const override { return CP_UTF8; }
  bool EstUnicode() const override { return true; }
};

class TEncodageUtf16 final : public TEncodage {
 public:
  explicit TEncodageUtf16(bool grandBoutiste) : FGrandBoutiste(grandBoutiste) {}

  // Works unit by unit: U+00E9 gives E9 00 in little-endian and 00 E9 in big-endian, and a
  // surrogate pair gives four bytes. The array starts uninitialised, so the loop must fill both
  // bytes of each unit. The mark is not added here; a caller that wants it prepends Preambule().
  QByteArray GetBytes(const QString& texte) const override {
    QByteArray out(texte.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < texte.size(); ++i) {
      const char16_t c = texte[i].unicode();
      const char fort = char(c >> 8), faible = char(c & 0xFF);
      out[2 * i] = FGrandBoutiste ? fort : faible;
      out[2 * i + 1] = FGrandBoutiste ? faible : fort;
    }
    return out;
  }

  // A mark at the head is not removed: FF FE read as little-endian would give the character
  // U+FEFF, so callers cut the mark off first.
  QString GetString(const QByteArray& octets) const override {
    QString out(octets.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < out.size(); ++i) {
      // Plain char may be signed; without the casts a byte such as E9 would become negative and
      // spoil the other half of the unit when the two are combined.
      const uint8_t a = uint8_t(octets[2 * i]), b = uint8_t(octets[2 * i + 1]);
      out[i] = QChar(FGrandBoutiste ? char16_t(a << 8 | b) : char16_t(b << 8 | a));
    }
    // An odd last byte has no partner: five bytes give two units, then U+FFFD.
    if (octets.size() % 2) out += QChar(QChar::ReplacementCharacter);
    return out;
  }

  QByteArray Preambule() const override {
    return FGrandBoutiste ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
  }
  int PageDeCode() const override { return FGrandBoutiste ? CP_UTF16BE : CP_UTF16LE; }
  bool EstUnicode() const override { return true; }

 private:
  bool FGrandBoutiste;
};

class TEncodageAnsi final : public TEncodage {
 public:
  QByteArray GetBytes(const QString& texte) const override { return VersWindows1252(texte); }
  QString GetString(const QByteArray& octets) const override { return DepuisWindows1252(octets); }
  QByteArray Preambule() const override { return {}; }
  int PageDeCode() const override { return CP_ANSI; }
  bool EstUnicode() const override { return false; }
};

// Unlike Windows-1252, decoding here loses information: bytes from 0x80 up become "?", so such
// input does not come back byte for byte.
class TEncodageAscii final : public TEncodage {
 public:
  QByteArray GetBytes(const QString& texte) const override {
    QByteArray out;
    out.reserve(texte.size());
    PourChaqueCodePoint(texte, [&](char32_t c) { out.append(c < 0x80 ? char(c) : '?'); });
    return out;
  }
  QString GetString(const QByteArray& octets) const override {
    QString out(octets.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < octets.size(); ++i) {
      const uint8_t b = uint8_t(octets[i]);
      out[i] = QChar(b < 0x80 ? char16_t(b) : char16_t(u'?'));
    }
    return out;
  }
  QByteArray Preambule() const override { return {}; }
  int PageDeCode() const override { return CP_ASCII; }
  bool EstUnicode() const override { return false; }
};

// Makes a new object at each call and answers null for an unknown code page, so the result of
// GetEncoding must be tested before use.
PEncodage CreerEncodage(int pageDeCode) {
  switch (pageDeCode) {
    case TEncodage::CP_UTF8: return std::make_shared<TEncodageUtf8>();
    case TEncodage::CP_UTF16LE: return std::make_shared<TEncodageUtf16>(false);
    case TEncodage::CP_UTF16BE: return std::make_shared<TEncodageUtf16>(true);
    case TEncodage::CP_ANSI: return std::make_shared<TEncodageAnsi>();
    case TEncodage::CP_ASCII: return std::make_shared<TEncodageAscii>();
    default: return nullptr;
  }
}

// The standard instances, created together on first use and never freed.
struct TEncodagesStandard {
  PEncodage Utf8 = CreerEncodage(TEncodage::CP_UTF8);
  PEncodage Utf16LE = CreerEncodage(TEncodage::CP_UTF16LE);
  PEncodage Utf16BE = CreerEncodage(TEncodage::CP_UTF16BE);
  PEncodage Ansi = CreerEncodage(TEncodage::CP_ANSI);
  PEncodage Ascii = CreerEncodage(TEncodage::CP_ASCII);
};

const TEncodagesStandard& Standard() {
  static const auto* standard = new TEncodagesStandard;  // lives until exit, past every static user
  return *standard;
}

}  // namespace

bool TEncodage::EstStandard() const {
  // Compares addresses, not code pages: an instance from GetEncoding(CP_UTF8) answers false
  // although its PageDeCode() equals that of UTF8().
  const TEncodagesStandard& s = Standard();
  return this == s.Utf8.get() || this == s.Utf16LE.get() || this == s.Utf16BE.get() || this == s.Ansi.get() ||
         this == s.Ascii.get();
}

const PEncodage& TEncodage::UTF8() { return Standard().Utf8; }
const PEncodage& TEncodage::Unicode() { return Standard().Utf16LE; }
const PEncodage& TEncodage::BigEndianUnicode() { return Standard().Utf16BE; }
const PEncodage& TEncodage::ANSI() { return Standard().Ansi; }
const PEncodage& TEncodage::ASCII() { return Standard().Ascii; }
// The same object as ANSI(), so EstStandard() holds for it too.
const PEncodage& TEncodage::Default() { return Standard().Ansi; }

PEncodage TEncodage::GetEncoding(int pageDeCode) { return CreerEncodage(pageDeCode); }

int OctetWindows1252(char32_t c) {
  // In these two ranges the Windows-1252 byte equals the code point, so no search is needed; 0x80
  // to 0x9F must go through the table.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
  // The table is read backwards: U+20AC is found at index 0 and gives 0x80. U+0081 is in the table
  // and gives 0x81, while U+0080 is not and gives -1.
  for (std::size_t i = 0; i < Table80a9F.size(); ++i)
    if (Table80a9F[i] == c) return int(0x80 + i);
  return -1;
}

QByteArray VersWindows1252(const QString& texte) {
  QByteArray out;
  out.reserve(texte.size());
  PourChaqueCodePoint(texte, [&](char32_t c) {
    const int b = OctetWindows1252(c);
    // A character without a byte becomes "?", so the output can be shorter than the reserved size
    // but never longer.
    out.append(b < 0 ? '?' : char(b));
  });
  return out;
}

// `octets` must hold at least `longueur` bytes; no terminator is looked for, so zero bytes are
// decoded like the others.
QString DepuisWindows1252(const char* octets, qsizetype longueur) {
  QString out(longueur, Qt::Uninitialized);
  for (qsizetype i = 0; i < longueur; ++i) {
    const uint8_t b = uint8_t(octets[i]);
    // Byte 0x80 takes entry 0, U+20AC; byte 0xE9 lies outside the table and becomes U+00E9
    // directly.
    out[i] = QChar(b >= 0x80 && b <= 0x9F ? Table80a9F[b - 0x80] : char16_t(b));
  }
  return out;
}

QString DepuisWindows1252(const QByteArray& octets) { return DepuisWindows1252(octets.constData(), octets.size()); }
