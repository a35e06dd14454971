/*
 * Chooses, for a given object and format, the interface method that writes or reads it. Each
 * format queries the object for its own interface through Appliquer and, when there is none, calls
 * its parent's version, down to TFSComplet, which does nothing if IFSComplet is missing too. The
 * format passed to the object is `this` at every step, so a fallback does not change the format
 * that nested objects receive. The instances and class entries are function-local statics, built
 * on first use.
 */
#include "serialisation/formatters/FormatsSerialisation.h"

#include "foundation/noyau/Exceptions.h"
#include "serialisation/formatters/TextesSerialisation.h"
#include "serialisation/metainfo/MetaInfo.h"

namespace {

template <class I>
IPtr<I> Demander(IInterface* objet) {
  // A null object gives an empty pointer, so Appliquer answers false for it just as for a missing
  // interface.
  return objet ? QueryInterfacePtr<I>(objet) : IPtr<I>();
}

// Calls `methode` of the object's interface I; false when the object has none.
template <class I>
bool Appliquer(IInterface* objet, void (I::*methode)(IFormatter*, TypeClasseFormatSerialisation), IFormatter* formatter,
               TypeClasseFormatSerialisation format) {
  // The IPtr stays in scope until the method has returned, keeping the interface pointer held
  // during the call.
  IPtr<I> i = Demander<I>(objet);
  if (!i) return false;
  (i.get()->*methode)(formatter, format);
  return true;
}

// Each F instantiates its own function and so has its own static entry. `parent` is used only by
// the first call; later calls return the same address.
template <class F>
TClass ClasseFormat(TClass parent) {
  static const TMetaClasse classe(F::NomClasse, parent);
  return &classe;
}

// Shared by the formats that can only be read; marked noreturn because it ends in a throw.
[[noreturn]] void AncienFormat() {
  throw Exception(ChargerChaine(FSFichierCommandes_RS_PasDeCompatibiliteDescendante));
}

}  // namespace

// Built by hand, since this root class has no NomClasse for ClasseFormat to use.
TClass TCustomFormatSerialisation::ClasseStatique() {
  static const TMetaClasse classe("TCustomFormatSerialisation", ClasseTObjetInterfacable());
  return &classe;
}

// TFSComplet
TClass TFSComplet::ClasseStatique() { return ClasseFormat<TFSComplet>(TCustomFormatSerialisation::ClasseStatique()); }
// The same address comes back on each call, so a format can be recognised by comparing pointers.
// The local static is initialised once, even when several threads arrive together.
TypeClasseFormatSerialisation TFSComplet::Classe() {
  static const TFSComplet format;
  return &format;
}
// The result of Appliquer is dropped: a null object, or one without IFSComplet, writes nothing and
// raises nothing.
void TFSComplet::Serialiser(IInterface* objet, IFormatter* formatter) const {
  Appliquer(objet, &IFSComplet::Serialiser, formatter, this);
}
void TFSComplet::Deserialiser(IInterface* objet, IFormatter* formatter) const {
  Appliquer(objet, &IFSComplet::Deserialiser, formatter, this);
}

// TFSModeRequete
TClass TFSModeRequete::ClasseStatique() { return ClasseFormat<TFSModeRequete>(TFSComplet::ClasseStatique()); }
TypeClasseFormatSerialisation TFSModeRequete::Classe() {
  static const TFSModeRequete format;
  return &format;
}
// The qualified call to TFSComplet is not virtual, so it does not come back here. `this` is still
// the request format inside it: an object that has only IFSComplet is written in full, but can
// hand the request format on to its members.
void TFSModeRequete::Serialiser(IInterface* objet, IFormatter* formatter) const {
  if (!Appliquer(objet, &IFSModeRequete::SerialiserRequete, formatter, this)) TFSComplet::Serialiser(objet, formatter);
}
// Tests the same interface as Serialiser, so an object is read in the form in which it was
// written.
void TFSModeRequete::Deserialiser(IInterface* objet, IFormatter* formatter) const {
  if (!Appliquer(objet, &IFSModeRequete::DeserialiserRequete, formatter, this))
    TFSComplet::Deserialiser(objet, formatter);
}

// TFSModeReponse
TClass TFSModeReponse::ClasseStatique() { return ClasseFormat<TFSModeReponse>(TFSComplet::ClasseStatique()); }
TypeClasseFormatSerialisation TFSModeReponse::Classe() {
  static const TFSModeReponse format;
  return &format;
}
void TFSModeReponse::Serialiser(IInterface* objet, IFormatter* formatter) const {
  if (!Appliquer(objet, &IFSModeReponse::SerialiserReponse, formatter, this)) TFSComplet::Serialiser(objet, formatter);
}
void TFSModeReponse::Deserialiser(IInterface* objet, IFormatter* formatter) const {
  if (!Appliquer(objet, &IFSModeReponse::DeserialiserReponse, formatter, this))
    TFSComplet::Deserialiser(objet, formatter);
}

// TFSFichierCommandes
TClass TFSFichierCommandes::ClasseStatique() { return ClasseFormat<TFSFichierCommandes>(TFSComplet::ClasseStatique()); }
TypeClasseFormatSerialisation TFSFichierCommandes::Classe() {
  static const TFSFichierCommandes format;
  return &format;
}
// The command-file form comes first, then the complete one; the two read-only formats below also
// arrive here by inheritance, but only for reading.
void TFSFichierCommandes::Serialiser(IInterface* objet, IFormatter* formatter) const {
  if (!Appliquer(objet, &IFSFichierCommandes::SerialiserFichierCommandes, formatter, this))
    TFSComplet::Serialiser(objet, formatter);
}
void TFSFichierCommandes::Deserialiser(IInterface* objet, IFormatter* formatter) const {
  if (!Appliquer(objet, &IFSFichierCommandes::DeserialiserFichierCommandes, formatter, this))
    TFSComplet::Deserialiser(objet, formatter);
}

// TFSFichierCommandesPlusFormat
TClass TFSFichierCommandesPlusFormat::ClasseStatique() {
  return ClasseFormat<TFSFichierCommandesPlusFormat>(TFSFichierCommandes::ClasseStatique());
}
TypeClasseFormatSerialisation TFSFichierCommandesPlusFormat::Classe() {
  static const TFSFichierCommandesPlusFormat format;
  return &format;
}
// Raises before looking at its arguments, so even a null object is refused.
void TFSFichierCommandesPlusFormat::Serialiser(IInterface*, IFormatter*) const { AncienFormat(); }
// Up to three interfaces are tried: this format's own, then IFSFichierCommandes, then IFSComplet.
// Each method receives this format, which lets an object tell an older file apart even in the
// shared methods.
void TFSFichierCommandesPlusFormat::Deserialiser(IInterface* objet, IFormatter* formatter) const {
  if (!Appliquer(objet, &IFSFichierCommandesPlusFormat::DeserialiserFichierCommandesPlusFormat, formatter, this))
    TFSFichierCommandes::Deserialiser(objet, formatter);
}

// TFSFichierCommandesAvantArticleNetXiSerialise
TClass TFSFichierCommandesAvantArticleNetXiSerialise::ClasseStatique() {
  return ClasseFormat<TFSFichierCommandesAvantArticleNetXiSerialise>(TFSFichierCommandes::ClasseStatique());
}
TypeClasseFormatSerialisation TFSFichierCommandesAvantArticleNetXiSerialise::Classe() {
  static const TFSFichierCommandesAvantArticleNetXiSerialise format;
  return &format;
}
void TFSFichierCommandesAvantArticleNetXiSerialise::Serialiser(IInterface*, IFormatter*) const { AncienFormat(); }
// Same chain as the other older format, from its own interface; neither of the two tries the
// other's.
void TFSFichierCommandesAvantArticleNetXiSerialise::Deserialiser(IInterface* objet, IFormatter* formatter) const {
  if (!Appliquer(objet,
                 &IFSFichierCommandesAvantArticleNetXiSerialise::DeserialiserFichierCommandesAvantArticleNetXiSerialise,
                 formatter, this))
    TFSFichierCommandes::Deserialiser(objet, formatter);
}

void DeclarerFormatsSerialisation() {
  // Held to the end of the function, so the whole set is declared under one lock.
  TVerrouMetaInfo verrou;
  for (TClass c : {TFSComplet::ClasseStatique(), TFSModeRequete::ClasseStatique(), TFSModeReponse::ClasseStatique(),
                   TFSFichierCommandes::ClasseStatique(), TFSFichierCommandesPlusFormat::ClasseStatique(),
                   TFSFichierCommandesAvantArticleNetXiSerialise::ClasseStatique()})
    TSingletonMetaInfo::GetMetaInfoClasse(c);
}
