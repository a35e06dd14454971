#pragma once
// TypeVersion: the numbers of a version (most significant first, each 0-255)
// and the name of the application it belongs to. Versions order by their
// numbers only, shorter first on a common prefix: 10.0 < 10.0.5 < 10.1.

#include <QList>
#include <QString>
#include <cstdint>
#include <initializer_list>

struct TypeVersion {
  QList<uint8_t> Numeros;
  QString NomApplication;

  TypeVersion() = default;
  TypeVersion(std::initializer_list<uint8_t> numeros, QString nom = QString());
  TypeVersion(QList<uint8_t> numeros, QString nom);
  // A copy cut to `nombre` numbers, or extended with zeros.
  TypeVersion(const TypeVersion& version, int nombre);
  TypeVersion(const TypeVersion&) = default;
  TypeVersion& operator=(const TypeVersion&) = default;

  // The numbers from `depuis` joined by `separateur`; empty at or past the end.
  QString EnChaine(const QString& separateur = QStringLiteral("."), int depuis = 0) const;
  int VersionMajeure() const { return Numeros.isEmpty() ? 0 : Numeros.first(); }

  static int ComparerNumeros(const QList<uint8_t>& a, const QList<uint8_t>& b);
  static int Comparer(const TypeVersion& a, const TypeVersion& b) { return ComparerNumeros(a.Numeros, b.Numeros); }

  friend bool operator==(const TypeVersion& a, const TypeVersion& b) { return Comparer(a, b) == 0; }
  friend bool operator!=(const TypeVersion& a, const TypeVersion& b) { return Comparer(a, b) != 0; }
  friend bool operator<(const TypeVersion& a, const TypeVersion& b) { return Comparer(a, b) < 0; }
  friend bool operator<=(const TypeVersion& a, const TypeVersion& b) { return Comparer(a, b) < 1; }
  friend bool operator>(const TypeVersion& a, const TypeVersion& b) { return Comparer(a, b) > 0; }
  friend bool operator>=(const TypeVersion& a, const TypeVersion& b) { return Comparer(a, b) >= 0; }
};
