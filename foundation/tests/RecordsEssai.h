#pragma once
// Records of the type-information tests: a person with a nested address, a
// date, an array of schedules indexed by the days of an enumeration.
//
// Original layout of TypePersonne (48 bytes, aligned on 8):
//   0 Actif  4 Adresse (4 Rue, 8 Numero)  16 Naissance
//   24 Horaires[Lundi] (24 Debut, 26 Fin)  28 [Mardi]  32 [Mercredi]
//   36 Nom  40 Code

#include <QString>
#include <array>

#include "foundation/dates/DateTime.h"
#include "foundation/reflexion/InfosTypes.h"

enum class TypeJour : uint8_t { Lundi, Mardi, Mercredi };
inline const TTypeInfo* InfoType(TypeJour*) {
  static const TTypeInfo info = DeclarerEnumeration<TypeJour>("TypeJour", {"Lundi", "Mardi", "Mercredi"});
  return &info;
}

struct TypeAdresse {
  QString Rue;
  int32_t Numero = 0;
  static const TTypeInfo* InfoType() {
    static const TTypeInfo info = TDeclarationEnregistrement<TypeAdresse>("TypeAdresse")
                                      .Champ("Rue", &TypeAdresse::Rue)
                                      .Champ("Numero", &TypeAdresse::Numero)
                                      .Terminer();
    return &info;
  }
};

struct TypeHoraire {
  int16_t Debut = 0;
  int16_t Fin = 0;
  static const TTypeInfo* InfoType() {
    static const TTypeInfo info = TDeclarationEnregistrement<TypeHoraire>("TypeHoraire")
                                      .Champ("Debut", &TypeHoraire::Debut)
                                      .Champ("Fin", &TypeHoraire::Fin)
                                      .Terminer();
    return &info;
  }
};

struct TypePersonne {
  bool Actif = false;
  TypeAdresse Adresse;
  TDateTime Naissance = 0;
  std::array<TypeHoraire, 3> Horaires{};
  QString Nom;
  uint8_t Code = 0;
  static const TTypeInfo* InfoType() {
    static const TTypeInfo info = TDeclarationEnregistrement<TypePersonne>("TypePersonne")
                                      .Champ("Actif", &TypePersonne::Actif)
                                      .Champ("Adresse", &TypePersonne::Adresse)
                                      .Champ("Naissance", &TypePersonne::Naissance, TypesBase::DateTime())
                                      .ChampIndexe<TypeJour>("Horaires", &TypePersonne::Horaires)
                                      .Champ("Nom", &TypePersonne::Nom)
                                      .Champ("Code", &TypePersonne::Code)
                                      .Terminer();
    return &info;
  }
};
