#pragma once
// TDebugStream: a byte stream of strings for the debug listings of records.
//
//   entry := int32 N (little-endian), then N bytes of UTF-8, no terminator
//
// Decoder() reads entries from the start and stops, without reading past the
// end, at a negative count or at an entry cut short.

#include <QByteArray>
#include <QString>
#include <QStringList>

class TDebugStream {
 public:
  void AjouterChaine(const QString& chaine);
  const QByteArray& Octets() const { return FOctets; }
  static QStringList Decoder(const char* octets, qsizetype taille);
  static QStringList Decoder(const QByteArray& octets) { return Decoder(octets.constData(), octets.size()); }

 private:
  QByteArray FOctets;
};
