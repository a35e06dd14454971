#pragma once
// TFluxSerialisable: a memory stream that can be a parameter of a service
// call. Its complete form is its whole content (the binary formatter's
// stream writing: int32 size, then the bytes) then its current position
// (int64); reading restores the content, then the position (a position
// outside the content is refused). Not freed by reference counting: its
// owner, or the reader that rebuilt it, frees it. Main thread only.

#include <QBuffer>
#include <QByteArray>

#include "serialisation/objets/ObjetSerialisable.h"

class TFluxSerialisable : public TSerialisableDerive<TFluxSerialisable, TObjetSerialisable> {
 public:
  static constexpr const char* NomClasse = "TFluxSerialisable";
  explicit TFluxSerialisable(TLiberationAuto liberation = {});
  explicit TFluxSerialisable(const QByteArray& contenu);

  // Open for reading and writing.
  QBuffer& Flux() { return FFlux; }
  QByteArray Contenu() const { return FFlux.data(); }

  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;

 private:
  QBuffer FFlux;
};
