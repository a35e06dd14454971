#pragma once
// The serialisation context of a network base: a name is first looked up
// among the base's data, then among the objects registered by name.
// Created auto-free. Main thread only.

#include "database/format/InterfacesFichierBase.h"
#include "database/instanciation/ContexteSerialisation.h"

class TContexteSerialisationNetBase : public TContexteSerialisation {
 public:
  static constexpr const char* NomClasse = "TContexteSerialisationNetBase";
  // The base is not counted: it owns the context's users.
  explicit TContexteSerialisationNetBase(INetBaseFichier* base) : FBase(base) {}
  TObjetInterfacable* GetObjet(const QString& nom) override {
    if (FBase) {
      if (TCustomNetDonnee* donnee = FBase->GetNetDonneeParNom(nom)) return donnee;
    }
    return TContexteSerialisation::GetObjet(nom);
  }

 private:
  INetBaseFichier* FBase;
};
