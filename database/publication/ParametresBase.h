#pragma once
// A set of named base parameters (ICustomParametre) kept with a base of tables.

#include <QString>

#include "foundation/noyau/ObjetInterfacable.h"
#include "serialisation/parametres/DictionnaireParametres.h"

class TParametresBase : public TObjetInterfacable {
 public:
  static constexpr const char* NomClasse = "TParametresBase";
  using TObjetInterfacable::TObjetInterfacable;
  virtual const char* ClassName() const { return NomClasse; }

  // Registers the parameter kinds base parameters use, so that they can be
  // rebuilt when read (Boolean, Integer, Cardinal, String, Real, DateTime,
  // Int64, Domain).
  static void DeclarerTypesParametres();

  TDictionnaireParametres& Parametres() { return FParametres; }
  const TDictionnaireParametres& Parametres() const { return FParametres; }

 private:
  TDictionnaireParametres FParametres;
};
