#pragma once
// TContexteSerialisation: named objects and named interfaces handed by a
// formatter's owner to the objects it reads. Objects are not owned (each must
// outlive its registration); interfaces are counted. An absent name raises
// EListError. Created auto-free. Main thread only.

#include <QHash>

#include "serialisation/ordres/ContexteSerialisationObjets.h"

class TContexteSerialisation : public TImplemente<TObjetInterfacable, IContexteSerialisationObjets> {
 public:
  static constexpr const char* NomClasse = "TContexteSerialisation";
  TContexteSerialisation() : TImplemente(true) {}

  TObjetInterfacable* GetObjet(const QString& nom) override;
  void SetObjet(const QString& nom, TObjetInterfacable* objet) override;
  IPtr<IInterface> GetInterface(const QString& nom) override;
  void SetInterface(const QString& nom, IInterface* valeur) override;

 private:
  QHash<QString, TObjetInterfacable*> FObjets;  // not owned
  QHash<QString, IPtr<IInterface>> FInterfaces;
};
