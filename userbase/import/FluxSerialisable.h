#pragma once
// TFluxSerialisable: a memory stream that can be a parameter of a service
// call. Written as its whole content (a stream value of the binary
// formatter: Integer size, then the bytes), then its position (Int64); read
// back in the same order, the position bounded by the content. Not counted
// by reference: its owner frees it. Main thread only.

#include <QBuffer>
#include <QByteArray>

#include "serialisation/ObjetSerialisable.h"

class TFluxSerialisable : public TSerialisableDerive<TFluxSerialisable, TObjetSerialisable> {
 public:
  static constexpr const char* NomClasse = "TFluxSerialisable";
  explicit TFluxSerialisable(TLiberationAuto liberation = {});
  explicit TFluxSerialisable(const QByteArray& contenu);

  // The stream, open for reading and writing.
  QBuffer& Flux() { return FFlux; }
  QByteArray Contenu() const { return FFlux.data(); }

  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;

 private:
  QBuffer FFlux;
};
