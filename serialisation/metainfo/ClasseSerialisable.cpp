/*
 * Gets a class's registry entry and completes it while it lacks an instanciator, both steps under
 * one hold of the lock.
 */
#include "serialisation/metainfo/ClasseSerialisable.h"

IPtr<IMetaInfoClasse> DeclarerMetaInfoClasse(TClass classe) {
  TVerrouMetaInfo verrou;
  IPtr<IMetaInfoClasse> entree = TSingletonMetaInfo::GetMetaInfoClasse(classe);
  if (entree && !Supports<IInstanciateur>(entree.get()))
    if (const auto* c = dynamic_cast<const TMetaClasseSerialisable*>(classe)) c->DeclarerMetaInfo(entree.get());
  return entree;
}
