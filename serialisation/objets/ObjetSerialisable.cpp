/*
 * Gives serialisable objects their root metaclass and the instanciators that rebuild them from it.
 * DeclarerMetaInfo hangs an instanciator on the class's entry under each of two interface
 * identifiers. CreerInstance goes through Instancier, which checks the class and then calls the
 * construction function held by its metaclass.
 */
#include "serialisation/objets/ObjetSerialisable.h"

TClass TObjetSerialisable::ClasseStatique() {
  // Static because its address is the class's identity: each call must return the same pointer,
  // valid after the return.
  static const TMetaClasseSerialisable classe(NomClasse, ClasseTObjetInterfacable(), nullptr,
                                              &TObjetSerialisable::DeclarerMetaInfo,
                                              &detail_serialisable::ConstruireObjet<TObjetSerialisable>);
  return &classe;
}

TObjetSerialisable::TObjetSerialisable(TLiberationAuto liberation) : TImplemente(liberation.Active) {}

void TObjetSerialisable::Serialiser(IFormatter*, TypeClasseFormatSerialisation) {}
void TObjetSerialisable::Deserialiser(IFormatter*, TypeClasseFormatSerialisation) {}

void TObjetSerialisable::DeclarerMetaInfo(IMetaInfoClasse* metaInfo) {
  if (!metaInfo) return;
  const TClass classe = metaInfo->GetClasse();
  AttacherExtension(metaInfo, IInstanciateur::IID, Creer<TInstanciateurObjetSerialisable>(classe));
  AttacherExtension(metaInfo, IInstanciateurObjetSerialisable::IID, Creer<TInstanciateurObjetSerialisable>(classe));
}

void TObjetSerialisable::EcrireEntete(IFormatter* formatter) { formatter->EcrireBool(false); }

void TObjetSerialisable::LireEntete(IFormatter* formatter) {
  // The flag is read although unused, so that the stream stands just after the header.
  bool ignore = false;
  formatter->LireBool(ignore);
}

IInterface* TInstanciateurObjetSerialisable::CreerInstance() {
  TObjetSerialisable* objet = Instancier(false);
  return objet ? objet->AsInterface() : nullptr;
}

TObjetSerialisable* TInstanciateurObjetSerialisable::Instancier(bool libererAuto) {
  const auto* classe = dynamic_cast<const TMetaClasseSerialisable*>(Classe());
  // A class that is not a TMetaClasseSerialisable has no construction function to call, so the
  // cast filters it out first.
  if (!classe || !classe->HeriteDe(TObjetSerialisable::ClasseStatique())) return nullptr;
  IInterface* cree = classe->Construire(libererAuto);
  return cree ? dynamic_cast<TObjetSerialisable*>(cree) : nullptr;
}
