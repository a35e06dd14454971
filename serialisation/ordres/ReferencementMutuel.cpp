/*
 * Keeps a table of links by GUID in which the links own the table, not the reverse: a link
 * registers itself on construction and withdraws on destruction, and the last one to go deletes
 * the table. Asking for a GUID without a link makes one. A link reaches its neighbours through the
 * table, which its own registration keeps alive during the call.
 */
#include "serialisation/ordres/ReferencementMutuel.h"

#include "foundation/noyau/Exceptions.h"

namespace {
int InstancesVivantes = 0;
}

TReferencementMutuelDInterfaces::TReferencementMutuelDInterfaces() { ++InstancesVivantes; }
TReferencementMutuelDInterfaces::~TReferencementMutuelDInterfaces() { --InstancesVivantes; }
int TReferencementMutuelDInterfaces::NombreInstances() { return InstancesVivantes; }

IPtr<ILienInterfaces> TReferencementMutuelDInterfaces::GetLienInterfaces(const TGUID& guid) {
  if (TLienInterfaces* lien = FAssociations.value(guid)) return IPtr<ILienInterfaces>(lien);
  // The constructor enters the new link in the table; inserting it here as well would raise the
  // duplicate error.
  return IPtr<ILienInterfaces>(Creer<TLienInterfaces>(this, guid));
}

void TReferencementMutuelDInterfaces::SetLienInterfaces(const TGUID& guid, TLienInterfaces* lien) {
  if (!lien) {
    FAssociations.remove(guid);
    return;
  }
  if (FAssociations.contains(guid)) throw EListError(QStringLiteral("Doublon : %1").arg(guid.ToString()));
  FAssociations.insert(guid, lien);
}

TLienInterfaces::TLienInterfaces(TReferencementMutuelDInterfaces* referencement, const TGUID& guid)
    : TImplemente(true), FReferencement(referencement), FGuid(guid) {
  FReferencement->SetLienInterfaces(FGuid, this);
}

TLienInterfaces::~TLienInterfaces() {
  // The removal comes first, because the count tested next is read from the table.
  FReferencement->SetLienInterfaces(FGuid, nullptr);
  if (FReferencement->GetNombreLiens() == 0) delete FReferencement;
}

IPtr<IInterface> TLienInterfaces::GetInterfaceLiee(const TGUID& guid) {
  return FReferencement->GetLienInterfaces(guid)->GetInterface();
}

void TLienInterfaces::SetInterfaceLiee(const TGUID& guid, IInterface* valeur) {
  FReferencement->GetLienInterfaces(guid)->SetInterface(valeur);
}
