#pragma once
// The class reference of a class rebuilt by name: a TMetaClasse that also
// carries the class's two class operations, DeclarerMetaInfo (attaches its
// instanciators to its entry) and its virtual constructor (null for a class
// that cannot be made, such as an abstract one).
//
// DeclarerMetaInfoClasse(classe) gives the class's entry and, the first time
// (while the entry has no instanciator), runs the class's DeclarerMetaInfo.
// It takes the meta-information lock.

#include "foundation/noyau/Interface.h"
#include "foundation/reflexion/MetaClasse.h"
#include "serialisation/metainfo/MetaInfo.h"

class TMetaClasseSerialisable : public TMetaClasse {
 public:
  using TDeclarer = void (*)(IMetaInfoClasse* metaInfo);
  // A new instance as its IInterface, not counted; auto-free when asked.
  using TConstruire = IInterface* (*)(bool libererAuto);

  TMetaClasseSerialisable(const char* nom, TClass parent, TProprietesPropres proprietes, TDeclarer declarer,
                          TConstruire construire)
      : TMetaClasse(nom, parent, proprietes), FDeclarer(declarer), FConstruire(construire) {}

  void DeclarerMetaInfo(IMetaInfoClasse* metaInfo) const {
    if (FDeclarer) FDeclarer(metaInfo);
  }
  IInterface* Construire(bool libererAuto) const { return FConstruire ? FConstruire(libererAuto) : nullptr; }
  bool EstConstructible() const { return FConstruire != nullptr; }

 private:
  TDeclarer FDeclarer;
  TConstruire FConstruire;
};

IPtr<IMetaInfoClasse> DeclarerMetaInfoClasse(TClass classe);

// The class reference of Derived (a descendant of Base), made on first use.
template <class Derived, class Base>
TClass ClasseSerialisableDe(TMetaClasseSerialisable::TConstruire construire) {
  static const TMetaClasseSerialisable classe(Derived::NomClasse, Base::ClasseStatique(),
                                              ProprietesPropresDe<Derived, Base>(), &Derived::DeclarerMetaInfo,
                                              construire);
  return &classe;
}
