#pragma once
// The five association maps, each with unique keys (see AssociationBase.h):
//   TAssociationClasseClasse      class -> class, default the root class
//   TAssociationObjetClasse       object (by address) -> class, default the root class
//   TAssociationCardinalCardinal  unsigned -> unsigned, default and reverse look-up given
//   TAssociationStringCardinal    string -> unsigned, default and reverse look-up given
//   TAssociationStringObject      string -> object, default none; optionally the
//                                 owner of its objects (freed with Liberer())
// Strings order by their UTF-16 code units, case-sensitive; references by address.

#include "foundation/conteneurs/AssociationBase.h"

class TAssociationClasseClasse : public TAssociationClasseClasse_BASE {
 public:
  TAssociationClasseClasse();
};

class TAssociationObjetClasse : public TAssociationObjetClasse_BASE {
 public:
  TAssociationObjetClasse();
};

class TAssociationCardinalCardinal : public TAssociationCardinalCardinal_BASE {
 public:
  TAssociationCardinalCardinal(uint32_t valeurParDefaut, bool avecLookupInverse);
};

class TAssociationStringCardinal : public TAssociationStringCardinal_BASE {
 public:
  TAssociationStringCardinal(uint32_t valeurParDefaut, bool avecLookupInverse);
};

class TAssociationStringObject : public TAssociationStringObject_BASE {
 public:
  TAssociationStringObject(bool proprietaire, bool avecLookupInverse);
  ~TAssociationStringObject() override;

 protected:
  void LibererValeur(TObjetInterfacable*& valeur) override;
};
