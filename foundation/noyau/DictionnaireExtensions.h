#pragma once
// The process-wide registry of services by GUID.
//
// A GUID maps to at most one interface; one object may be registered under
// several GUIDs. Entries hold counted references: a service lives at least as
// long as its registration. SupprimerExtension removes the GUID and every
// other GUID that holds the very same interface pointer (as registered).
// Registering a GUID twice raises EListError and keeps the first entry.
// Main thread only.

#include <QHash>
#include <initializer_list>

#include "foundation/noyau/ClassesFinalisables.h"
#include "foundation/noyau/Interface.h"

class TDictionnaireExtensions {
 public:
  TDictionnaireExtensions() = default;
  // Releases the services outside the map: a service's destructor may use the registry.
  ~TDictionnaireExtensions() { ViderExtensions(); }
  TDictionnaireExtensions(const TDictionnaireExtensions&) = delete;
  TDictionnaireExtensions& operator=(const TDictionnaireExtensions&) = delete;
  void AjouterExtension(const TGUID& guid, IInterface* service);
  void AjouterExtension(std::initializer_list<TGUID> guids, IInterface* service);
  IPtr<IInterface> GetExtension(const TGUID& guid) const;
  void SupprimerExtension(const TGUID& guid);
  void ViderExtensions();
  int Nombre() const { return int(FExtensions.size()); }

 private:
  QHash<TGUID, IPtr<IInterface>> FExtensions;
};

class TSingletonDictionnaireExtensions
    : public TSingletonDe<TSingletonDictionnaireExtensions, TDictionnaireExtensions> {
 public:
  static void AjouterExtension(const TGUID& guid, IInterface* service) { Instance().AjouterExtension(guid, service); }
  static void AjouterExtension(std::initializer_list<TGUID> guids, IInterface* service) {
    Instance().AjouterExtension(guids, service);
  }
  static IPtr<IInterface> GetExtension(const TGUID& guid) { return Instance().GetExtension(guid); }
  static void SupprimerExtension(const TGUID& guid) { Instance().SupprimerExtension(guid); }
  static void ViderExtensions() { Instance().ViderExtensions(); }
};

// The registered service under I::IID converted to I, or null.
template <class I>
IPtr<I> GetService() {
  return QueryInterfacePtr<I>(TSingletonDictionnaireExtensions::GetExtension(I::IID));
}

template <class I, class J>
void AjouterService(J* service) {
  TSingletonDictionnaireExtensions::AjouterExtension(I::IID, VersIInterface(static_cast<I*>(service)));
}
