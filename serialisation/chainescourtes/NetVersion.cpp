/*
 * Converts a program version to and from its fixed record and describes that record's fields to
 * code that works by type information.
 */
#include "serialisation/chainescourtes/NetVersion.h"

TypeNetVersion::TypeNetVersion(const TypeVersion& version) {
  // The copy holds exactly four numbers, so indexes 0 to 3 are valid however many the argument
  // has.
  const TypeVersion quatre(version, 4);
  NomApplication = quatre.NomApplication;
  NoVersion = quatre.Numeros[0];
  NoSousVersion = quatre.Numeros[1];
  NoRelease = quatre.Numeros[2];
  NoSousRelease = quatre.Numeros[3];
}

TypeNetVersion::operator TypeVersion() const {
  // Each cast keeps the value modulo 256: a stored 258 comes back as 2.
  return TypeVersion({uint8_t(NoVersion), uint8_t(NoSousVersion), uint8_t(NoRelease), uint8_t(NoSousRelease)},
                     NomApplication.Texte());
}

const TTypeInfo* TypeNetVersion::InfoType() {
  // Built on the first call and kept, so the returned pointer stays valid.
  static const TTypeInfo info = TDeclarationEnregistrement<TypeNetVersion>(QStringLiteral("TypeNetVersion"))
                                    .Champ(QStringLiteral("NomApplication"), &TypeNetVersion::NomApplication)
                                    .Champ(QStringLiteral("NoVersion"), &TypeNetVersion::NoVersion)
                                    .Champ(QStringLiteral("NoSousVersion"), &TypeNetVersion::NoSousVersion)
                                    .Champ(QStringLiteral("NoRelease"), &TypeNetVersion::NoRelease)
                                    .Champ(QStringLiteral("NoSousRelease"), &TypeNetVersion::NoSousRelease)
                                    .Terminer();
  return &info;
}
