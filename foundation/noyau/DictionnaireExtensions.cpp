/*
 * Keeps counted references to services in a hash keyed by GUID, and settles the hash before the
 * references it gives up are released.
 */
#include "foundation/noyau/DictionnaireExtensions.h"

#include <QList>
#include <memory>

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"

RESOURCESTRING(DictionnaireExtensions_RS_Doublon, "Doublons non autorisés");

void TDictionnaireExtensions::AjouterExtension(const TGUID& guid, IInterface* service) {
  if (FExtensions.contains(guid)) throw EListError(ChargerChaine(DictionnaireExtensions_RS_Doublon));
  FExtensions.insert(guid, IPtr<IInterface>(service));
}

void TDictionnaireExtensions::AjouterExtension(std::initializer_list<TGUID> guids, IInterface* service) {
  // Not all or nothing: if the second of three GUIDs is a duplicate, the first stays registered
  // and the third is never reached.
  for (const TGUID& guid : guids) AjouterExtension(guid, service);
}

IPtr<IInterface> TDictionnaireExtensions::GetExtension(const TGUID& guid) const { return FExtensions.value(guid); }

void TDictionnaireExtensions::SupprimerExtension(const TGUID& guid) {
  // This reference keeps the object alive until return, after its other entries are gone. An
  // unknown GUID gives null and changes nothing more.
  const IPtr<IInterface> service = FExtensions.take(guid);
  if (!service) return;
  // Keys are gathered first because removing during the walk would invalidate the iterator.
  QList<TGUID> memeService;
  for (auto it = FExtensions.cbegin(); it != FExtensions.cend(); ++it)
    if (it.value().get() == service.get()) memeService.append(it.key());
  for (const TGUID& g : memeService) FExtensions.remove(g);
}

void TDictionnaireExtensions::ViderExtensions() {
  // Released outside the map: a service's destructor may use the registry.
  QHash<TGUID, IPtr<IInterface>> anciennes;
  anciennes.swap(FExtensions);
}
