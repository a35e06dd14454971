/*
 * Writes an exception as its message and rebuilds it by class. DeclarerMetaInfo attaches the
 * instanciator to the class's entry; the instanciator makes an exception with an empty message,
 * which Deserialiser then fills. As these objects are not counted, ownership is explicit:
 * LireException passes it to its caller and LibererObjetLu ends it.
 */
#include "serialisation/objets/ExceptionSerialisable.h"

TClass EExceptionSerialisable::ClasseStatique() {
  static const TMetaClasseSerialisable classe(NomClasse, ClasseException(), nullptr,
                                              &EExceptionSerialisable::DeclarerMetaInfo,
                                              &detail_serialisable::ConstruireException<EExceptionSerialisable>);
  return &classe;
}

EExceptionSerialisable::EExceptionSerialisable(QString message) : TExceptionDerivee(std::move(message)) {}

HRESULT EExceptionSerialisable::QueryInterface(const TGUID& iid, void** obj) {
  *obj = nullptr;
  return ChercherInterface(iid, obj) ? S_OK : E_NOINTERFACE;
}

bool EExceptionSerialisable::ChercherInterface(const TGUID& iid, void** out) {
  // Both GUIDs give the same pointer: the class has two IInterface bases, and one object must show
  // one identity.
  if (iid == IInterface::IID || iid == IFSComplet::IID) {
    *out = static_cast<IFSComplet*>(this);
    return true;
  }
  if (iid == IAvecMetaInfoClasse::IID) {
    *out = static_cast<IAvecMetaInfoClasse*>(this);
    return true;
  }
  return false;
}

void EExceptionSerialisable::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation) {
  formatter->EcrireString(Message());
}

void EExceptionSerialisable::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation) {
  QString message;
  // A negative result leaves the message as it was.
  if (formatter->LireString(message) >= 0) SetMessage(message);
}

void EExceptionSerialisable::DeclarerMetaInfo(IMetaInfoClasse* metaInfo) {
  if (!metaInfo) return;
  AttacherExtension(metaInfo, IInstanciateur::IID, Creer<TInstanciateurExceptionSerialisable>(metaInfo->GetClasse()));
}

IInterface* TInstanciateurExceptionSerialisable::CreerInstance() {
  const auto* classe = dynamic_cast<const TMetaClasseSerialisable*>(Classe());
  // Refuses a class outside the exception family, so what is built here can be cast back to
  // EExceptionSerialisable.
  if (!classe || !classe->HeriteDe(EExceptionSerialisable::ClasseStatique())) return nullptr;
  return classe->Construire(false);
}

std::unique_ptr<EExceptionSerialisable> LireException(IFormatter* formatter, TypeClasseFormatSerialisation format) {
  IInterface* objet = formatter->LireObjetClasse(format, EExceptionSerialisable::ClasseStatique());
  // The two IInterface bases make a static_cast down ambiguous, hence the dynamic one.
  return std::unique_ptr<EExceptionSerialisable>(dynamic_cast<EExceptionSerialisable*>(objet));
}

// Declared with the formatter; defined here, beside the exceptions it deletes.
void LibererObjetLu(IPtr<IInterface>& instance) {
  IInterface* brut = instance.get();
  if (auto* e = dynamic_cast<EExceptionSerialisable*>(brut)) {
    // Emptied before the delete, since releasing the pointer afterwards would call _Release on a
    // destroyed exception.
    instance.reset();
    delete e;
    return;
  }
  if (auto* o = dynamic_cast<TObjetInterfacable*>(brut)) {
    if (!o->AutoLiberation()) o->Liberer();
  }
  instance.reset();
}
