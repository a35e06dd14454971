#pragma once
// Vocabulary of the typed-parameter tests: the start-up declarations, and
// writing or reading one object in a given format over a memory formatter.

#include "ObjetsEssai.h"
#include "serialisation/parametres/EnregistrementParametres.h"
#include "serialisation/parametres/TypesParametres.h"

inline void EnregistrerParametresEssai() {
  EnregistrerClassesEssai();
  EnregistrerClassesParametres();
}

// The bytes `objet` writes through `format` (its content only, no class name).
template <class F = TBinaryFormatter>
QByteArray OctetsDe(IInterface* objet, TypeClasseFormatSerialisation format = TFSComplet::Classe()) {
  TFormatterMemoire<F> f;
  format->Serialiser(objet, f.Interface());
  return f.Ecrit();
}

// Reads `octets` into `objet` through `format`.
template <class F = TBinaryFormatter>
void LireDans(IInterface* objet, const QByteArray& octets,
              TypeClasseFormatSerialisation format = TFSComplet::Classe()) {
  TFormatterMemoire<F> f(true, octets);
  format->Deserialiser(objet, f.Interface());
}

template <class P>
IPtr<ICustomParametre> NouveauParametre(const QString& nom, typename P::TypeValeur valeur) {
  P* p = Creer<P>(nom, true);
  IPtr<ICustomParametre> i(p->CommeParametre());
  p->SetValeur(std::move(valeur));
  return i;
}
