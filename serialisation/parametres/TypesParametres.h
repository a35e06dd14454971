#pragma once
// The parameter classes of the twelve kinds (one per value type), each the
// parameter template over its methods class, under the name that travels.

#include "serialisation/parametres/MethodesParametres.h"
#include "serialisation/parametres/Parametre.h"

#define KV_PARAMETRE(Classe, Methodes)                   \
  class Classe : public TParametreDe<Classe, Methodes> { \
   public:                                               \
    static constexpr const char* NomClasse = #Classe;    \
    using TParametreDe::TParametreDe;                    \
  }

KV_PARAMETRE(TParametreBooleen, TMethodesBooleen);
KV_PARAMETRE(TParametreCardinal, TMethodesCardinal);
KV_PARAMETRE(TParametreDateTime, TMethodesDateTime);
KV_PARAMETRE(TParametreInt64, TMethodesInt64);
KV_PARAMETRE(TParametreDomaine, TMethodesParametreDomaine);
KV_PARAMETRE(TParametreInteger, TMethodesInteger);
KV_PARAMETRE(TParametreReal, TMethodesReal);
KV_PARAMETRE(TParametreString, TMethodesString);
KV_PARAMETRE(TParametreDuree, TMethodesDuree);
KV_PARAMETRE(TParametreInterface, TMethodesInterface);
KV_PARAMETRE(TParametreObject, TMethodesObject);
KV_PARAMETRE(TParametreSingle, TMethodesSingle);

#undef KV_PARAMETRE

// Declares the twelve parameter classes (their entries, instanciators and
// value-type links), in the order of the serialisable objects' declaration,
// then the week-domain kind. The caller need not hold the lock.
void DeclarerClassesParametres();

// The parameter of `parametre`'s object as P, or EInvalidCast.
template <class P>
P& ParametreDe(ICustomParametre* parametre) {
  P* p = parametre ? dynamic_cast<P*>(parametre->GetObjet()) : nullptr;
  if (!p) throw EInvalidCast(TexteTranstypageIncorrect());
  return *p;
}
