#pragma once
// TEncoding: a text encoding as formatters and text files use it, converting
// strings to bytes and back, without byte-order mark (a text that begins with
// U+FEFF keeps it as bytes). UTF8() and Unicode() (UTF-16 little-endian) are
// process-wide instances, never freed; bytes that are not valid in the
// encoding decode to U+FFFD. Immutable: safe from any thread.

#include <QByteArray>
#include <QString>
#include <QStringView>

class TEncoding {
 public:
  virtual ~TEncoding() = default;
  virtual QString Nom() const = 0;
  virtual QByteArray GetBytes(QStringView texte) const = 0;
  virtual QString GetString(const char* octets, qsizetype taille) const = 0;
  QString GetString(const QByteArray& octets) const { return GetString(octets.constData(), octets.size()); }

  static const TEncoding* UTF8();
  static const TEncoding* Unicode();
};
