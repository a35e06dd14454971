/*
 * Declares the parameter classes one after the other, then asks for the meta-information of
 * TFSElements, all under one lock.
 */
#include "serialisation/parametres/TypesParametres.h"

void DeclarerClassesParametres() {
  // Lives until the function returns, so the whole sequence runs under a single hold of the lock.
  TVerrouMetaInfo verrou;
  TParametreCardinal::DeclarerMetaInfoClasse();
  TParametreInteger::DeclarerMetaInfoClasse();
  TParametreInt64::DeclarerMetaInfoClasse();
  TParametreBooleen::DeclarerMetaInfoClasse();
  TParametreSingle::DeclarerMetaInfoClasse();
  TParametreReal::DeclarerMetaInfoClasse();
  TParametreDuree::DeclarerMetaInfoClasse();
  TParametreString::DeclarerMetaInfoClasse();
  TParametreDateTime::DeclarerMetaInfoClasse();
  TParametreObject::DeclarerMetaInfoClasse();
  TParametreInterface::DeclarerMetaInfoClasse();
  TParametreDomaine::DeclarerMetaInfoClasse();
  TSingletonMetaInfo::GetMetaInfoClasse(TFSElements::ClasseStatique());
}
