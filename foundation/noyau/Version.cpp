/*
 * Builds, resizes, prints and orders version numbers; only the numbers take part in the
 * comparison, not the application name.
 */
#include "foundation/noyau/Version.h"

#include <QStringList>

TypeVersion::TypeVersion(std::initializer_list<uint8_t> numeros, QString nom)
    : Numeros(numeros), NomApplication(std::move(nom)) {}

TypeVersion::TypeVersion(QList<uint8_t> numeros, QString nom)
    : Numeros(std::move(numeros)), NomApplication(std::move(nom)) {}

TypeVersion::TypeVersion(const TypeVersion& version, int nombre) : NomApplication(version.NomApplication) {
  // 10.2.5 cut to 2 numbers gives 10.2, and extended to 4 gives 10.2.5.0.
  for (int i = 0; i < nombre; ++i) Numeros.append(i < version.Numeros.size() ? version.Numeros[i] : uint8_t(0));
}

QString TypeVersion::EnChaine(const QString& separateur, int depuis) const {
  // A negative start counts as 0; 10.0.5 from 1 gives "0.5".
  QStringList parties;
  for (qsizetype i = qMax(depuis, 0); i < Numeros.size(); ++i) parties.append(QString::number(Numeros[i]));
  return parties.join(separateur);
}

int TypeVersion::ComparerNumeros(const QList<uint8_t>& a, const QList<uint8_t>& b) {
  for (qsizetype i = 0;; ++i) {
    const bool finA = i >= a.size();
    const bool finB = i >= b.size();
    if (finA && finB) return 0;
    if (finA) return -1;
    if (finB) return 1;
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
}
