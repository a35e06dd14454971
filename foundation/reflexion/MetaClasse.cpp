/*
 * Answers ancestry and property questions by following parent links, and builds the three root
 * descriptors. ClasseTObjetInterfacable and ClasseException call ClasseTObject() while
 * initialising their own static, so the parent exists before a child points to it.
 */
#include "foundation/reflexion/MetaClasse.h"

// Only the pointer to the name is kept, so its characters must outlive the object, as the literals
// used below do.
TMetaClasse::TMetaClasse(const char* nom, const TMetaClasse* parent, TProprietesPropres proprietes)
    : FNom(nom), FParent(parent), FProprietes(proprietes) {}

TMetaClasse::~TMetaClasse() = default;

bool TMetaClasse::HeriteDe(const TMetaClasse* ancetre) const {
  if (!ancetre) return false;
  for (const TMetaClasse* c = this; c; c = c->FParent)
    if (c == ancetre) return true;
  return false;
}

QList<TInfoProprietePubliee> TMetaClasse::ProprietesPropres() const {
  return FProprietes ? FProprietes() : QList<TInfoProprietePubliee>();
}

QList<TInfoProprietePubliee> TMetaClasse::ProprietesPubliees() const {
  QList<TInfoProprietePubliee> liste = FParent ? FParent->ProprietesPubliees() : QList<TInfoProprietePubliee>();
  liste += ProprietesPropres();
  return liste;
}

TClass ClasseTObject() {
  static const TMetaClasse classe("TObject", nullptr);
  return &classe;
}

TClass ClasseTObjetInterfacable() {
  static const TMetaClasse classe("TObjetInterfacable", ClasseTObject());
  return &classe;
}

TClass ClasseException() {
  static const TMetaClasse classe("Exception", ClasseTObject());
  return &classe;
}
