/*
 * Gives GoogleTest printable forms of Qt strings, byte arrays and lists for its failure messages.
 * It finds these overloads through the argument's namespace, so they must stay in the global one,
 * beside the Qt types.
 */
#pragma once
// Readable GoogleTest output for Qt values.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(const QByteArray& b, std::ostream* os) {
  *os << '"';
  for (char c : b) {
    // char may be signed; without the cast a byte such as 0xEF could be negative and index outside
    // hex.
    const auto u = static_cast<unsigned char>(c);
    // The backslash is also written in hexadecimal, so a printed \x always marks an escaped byte.
    if (u >= 0x20 && u < 0x7F && c != '\\') *os << c;
    else {
      static const char* hex = "0123456789ABCDEF";
      *os << "\\x" << hex[u >> 4] << hex[u & 15];
    }
  }
  *os << '"';
}

inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '{';
  for (qsizetype i = 0; i < l.size(); ++i) {
    if (i) *os << ", ";
    PrintTo(l[i], os);
  }
  *os << '}';
}
