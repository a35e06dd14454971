/*
 * Chooses which interface of an object does the reading or writing for a given serialisation
 * format. A format is a stateless object that asks the target for the interface of its own mode
 * and passes itself along; when the target lacks it, the call falls back to the parent format,
 * ending at TFSComplet. The two older command-file formats can only be read: their writing methods
 * raise. The metaclasses built by the ClasseStatique methods follow the same parentage as the
 * fallbacks, so both must be changed together.
 */
#include "serialisation/FormatsSerialisation.h"

#include "foundation/Exceptions.h"
#include "serialisation/MetaInfo.h"
#include "serialisation/TextesSerialisation.h"

namespace {

// A null object gives an empty pointer, so callers handle it exactly like an object that does not
// offer the interface.
template <class I>
IPtr<I> Demander(IInterface* objet) {
  return objet ? QueryInterfacePtr<I>(objet) : IPtr<I>();
}

// The static is separate for each F, which gives every format its own metaclass. The parent counts
// only at the first call for a given F; later calls return the same address and ignore the
// argument.
template <class F>
TClass ClasseFormat(TClass parent) {
  static const TMetaClasse classe(F::NomClasse, parent);
  return &classe;
}

// Being noreturn, it can be the whole body of a writing method: control leaves by the exception
// and the formatter is not touched.
[[noreturn]] void AncienFormat() { throw Exception(ChargerChaine(FSFichierCommandes_RS_PasDeCompatibiliteDescendante)); }

}  // namespace

TClass TCustomFormatSerialisation::ClasseStatique() {
  static const TMetaClasse classe("TCustomFormatSerialisation", ClasseTObjetInterfacable());
  return &classe;
}

// TFSComplet
TClass TFSComplet::ClasseStatique() { return ClasseFormat<TFSComplet>(TCustomFormatSerialisation::ClasseStatique()); }
TypeClasseFormatSerialisation TFSComplet::Classe() {
  // Built at the first call and kept until the program ends, so callers hold a plain pointer that
  // they must not delete.
  static const TFSComplet format;
  return &format;
}
void TFSComplet::Serialiser(IInterface* objet, IFormatter* formatter) const {
  // Last step of the fallback chain: an object without IFSComplet, or a null one, is skipped
  // without an error and nothing is written for it.
  if (IPtr<IFSComplet> i = Demander<IFSComplet>(objet)) i->Serialiser(formatter, this);
}
void TFSComplet::Deserialiser(IInterface* objet, IFormatter* formatter) const {
  if (IPtr<IFSComplet> i = Demander<IFSComplet>(objet)) i->Deserialiser(formatter, this);
}

// TFSModeRequete
TClass TFSModeRequete::ClasseStatique() { return ClasseFormat<TFSModeRequete>(TFSComplet::ClasseStatique()); }
TypeClasseFormatSerialisation TFSModeRequete::Classe() {
  static const TFSModeRequete format;
  return &format;
}
void TFSModeRequete::Serialiser(IInterface* objet, IFormatter* formatter) const {
  // The qualified call runs the parent's body on this same format. An object that only has
  // IFSComplet therefore still receives the TFSModeRequete instance as its format, not the
  // TFSComplet one.
  if (IPtr<IFSModeRequete> i = Demander<IFSModeRequete>(objet)) i->SerialiserRequete(formatter, this);
  else TFSComplet::Serialiser(objet, formatter);
}
void TFSModeRequete::Deserialiser(IInterface* objet, IFormatter* formatter) const {
  if (IPtr<IFSModeRequete> i = Demander<IFSModeRequete>(objet)) i->DeserialiserRequete(formatter, this);
  else TFSComplet::Deserialiser(objet, formatter);
}

// TFSModeReponse
TClass TFSModeReponse::ClasseStatique() { return ClasseFormat<TFSModeReponse>(TFSComplet::ClasseStatique()); }
TypeClasseFormatSerialisation TFSModeReponse::Classe() {
  static const TFSModeReponse format;
  return &format;
}
void TFSModeReponse::Serialiser(IInterface* objet, IFormatter* formatter) const {
  if (IPtr<IFSModeReponse> i = Demander<IFSModeReponse>(objet)) i->SerialiserReponse(formatter, this);
  else TFSComplet::Serialiser(objet, formatter);
}
void TFSModeReponse::Deserialiser(IInterface* objet, IFormatter* formatter) const {
  if (IPtr<IFSModeReponse> i = Demander<IFSModeReponse>(objet)) i->DeserialiserReponse(formatter, this);
  else TFSComplet::Deserialiser(objet, formatter);
}

// TFSFichierCommandes
TClass TFSFichierCommandes::ClasseStatique() { return ClasseFormat<TFSFichierCommandes>(TFSComplet::ClasseStatique()); }
TypeClasseFormatSerialisation TFSFichierCommandes::Classe() {
  static const TFSFichierCommandes format;
  return &format;
}
void TFSFichierCommandes::Serialiser(IInterface* objet, IFormatter* formatter) const {
  if (IPtr<IFSFichierCommandes> i = Demander<IFSFichierCommandes>(objet)) i->SerialiserFichierCommandes(formatter, this);
  else TFSComplet::Serialiser(objet, formatter);
}
void TFSFichierCommandes::Deserialiser(IInterface* objet, IFormatter* formatter) const {
  if (IPtr<IFSFichierCommandes> i = Demander<IFSFichierCommandes>(objet)) i->DeserialiserFichierCommandes(formatter, this);
  else TFSComplet::Deserialiser(objet, formatter);
}

// TFSFichierCommandesPlusFormat
TClass TFSFichierCommandesPlusFormat::ClasseStatique() {
  // The parent here is TFSFichierCommandes, so reading tries three interfaces in turn:
  // IFSFichierCommandesPlusFormat, IFSFichierCommandes, then IFSComplet.
  return ClasseFormat<TFSFichierCommandesPlusFormat>(TFSFichierCommandes::ClasseStatique());
}
TypeClasseFormatSerialisation TFSFichierCommandesPlusFormat::Classe() {
  static const TFSFichierCommandesPlusFormat format;
  return &format;
}
// Raises whatever the arguments are, even for a null object.
void TFSFichierCommandesPlusFormat::Serialiser(IInterface*, IFormatter*) const { AncienFormat(); }
void TFSFichierCommandesPlusFormat::Deserialiser(IInterface* objet, IFormatter* formatter) const {
  if (IPtr<IFSFichierCommandesPlusFormat> i = Demander<IFSFichierCommandesPlusFormat>(objet))
    i->DeserialiserFichierCommandesPlusFormat(formatter, this);
  else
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
void TFSFichierCommandesAvantArticleNetXiSerialise::Deserialiser(IInterface* objet, IFormatter* formatter) const {
  // This format is a sibling of TFSFichierCommandesPlusFormat, not its child: an object is never
  // asked for that format's interface here, and the fallback goes straight to IFSFichierCommandes.
  if (IPtr<IFSFichierCommandesAvantArticleNetXiSerialise> i = Demander<IFSFichierCommandesAvantArticleNetXiSerialise>(objet))
    i->DeserialiserFichierCommandesAvantArticleNetXiSerialise(formatter, this);
  else
    TFSFichierCommandes::Deserialiser(objet, formatter);
}

void DeclarerFormatsSerialisation() {
  // Stays in scope until the function returns, so it covers the whole loop.
  TVerrouMetaInfo verrou;
  // A new format has to be added to this list by hand. Parents come before their children, and the
  // results are dropped because the calls are made only for their effect.
  for (TClass c : {TFSComplet::ClasseStatique(), TFSModeRequete::ClasseStatique(), TFSModeReponse::ClasseStatique(),
                   TFSFichierCommandes::ClasseStatique(), TFSFichierCommandesPlusFormat::ClasseStatique(),
                   TFSFichierCommandesAvantArticleNetXiSerialise::ClasseStatique()})
    TSingletonMetaInfo::GetMetaInfoClasse(c);
}
