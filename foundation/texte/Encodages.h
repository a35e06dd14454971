#pragma once
// Text encodings: UTF-8, UTF-16 little- and big-endian, the "ANSI" code page
// (Windows-1252, from a fixed table of our own) and 7-bit ASCII.
//
// An encoding is shared through PEncodage. The standard encodings are
// process-wide instances that live until exit (EstStandard() is true for
// them); GetEncoding() makes a new instance that its last holder frees.
// Encoders never fail: a character the encoding cannot represent becomes its
// replacement ("?" for the single-byte ones). Decoders never fail either:
// an invalid UTF-8 or UTF-16 sequence becomes U+FFFD. Windows-1252 decodes
// its five undefined bytes (81 8D 8F 90 9D) to U+0081... so that every byte
// string comes back byte for byte. Thread-safe: encodings are immutable.

#include <QByteArray>
#include <QString>
#include <memory>

class TEncodage;
using PEncodage = std::shared_ptr<const TEncodage>;

class TEncodage {
 public:
  // Code pages as the original names them.
  static constexpr int CP_ANSI = 1252;
  static constexpr int CP_ASCII = 20127;
  static constexpr int CP_UTF8 = 65001;
  static constexpr int CP_UTF16LE = 1200;
  static constexpr int CP_UTF16BE = 1201;

  virtual ~TEncodage() = default;

  virtual QByteArray GetBytes(const QString& texte) const = 0;
  virtual QString GetString(const QByteArray& octets) const = 0;
  // The byte-order mark written before a text; empty for the single-byte encodings.
  virtual QByteArray Preambule() const = 0;
  virtual int PageDeCode() const = 0;
  // True when every character can be represented (the Unicode encodings).
  virtual bool EstUnicode() const = 0;

  bool EstStandard() const;

  static const PEncodage& UTF8();
  static const PEncodage& Unicode();           // UTF-16 little-endian
  static const PEncodage& BigEndianUnicode();  // UTF-16 big-endian
  static const PEncodage& ANSI();              // Windows-1252
  static const PEncodage& ASCII();             // 7 bits
  // The encoding of texts without a byte-order mark: ANSI.
  static const PEncodage& Default();

  // A new, non-standard instance for one of the code pages above; null for any other.
  static PEncodage GetEncoding(int pageDeCode);
};

// Windows-1252 both ways (the "ANSI" texts of files and records).
QByteArray VersWindows1252(const QString& texte);
QString DepuisWindows1252(const QByteArray& octets);
QString DepuisWindows1252(const char* octets, qsizetype longueur);
// The byte of a character in Windows-1252, or -1 when it has none.
int OctetWindows1252(char32_t caractere);
