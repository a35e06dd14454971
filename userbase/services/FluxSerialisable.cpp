/*
 * Writes a memory stream through a binary formatter as content then position, and rebuilds it in
 * the same order. Both directions first demand the binary interface and throw EInvalidCast without
 * it; the result of each read or write goes through ExigerLu or ExigerEcrit.
 */
#include "userbase/services/FluxSerialisable.h"

#include "foundation/noyau/ExceptionsFlux.h"
#include "foundation/noyau/ExceptionsTranstypage.h"

namespace {

// A stream value needs the binary layout.
IPtr<IBinaryFormatter> FormatterBinaireFluxSerialisable(IFormatter* formatter) {
  IPtr<IBinaryFormatter> binaire = QueryInterfacePtr<IBinaryFormatter>(formatter);
  if (!binaire) throw EInvalidCast(QStringLiteral("TFluxSerialisable"));
  return binaire;
}

}  // namespace

TFluxSerialisable::TFluxSerialisable(TLiberationAuto liberation) : TSerialisableDerive(liberation) {
  FFlux.open(QIODevice::ReadWrite);
}

TFluxSerialisable::TFluxSerialisable(const QByteArray& contenu) : TSerialisableDerive(TLiberationAuto{}) {
  FFlux.setData(contenu);
  FFlux.open(QIODevice::ReadWrite);
}

void TFluxSerialisable::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation) {
  IPtr<IBinaryFormatter> binaire = FormatterBinaireFluxSerialisable(formatter);
  const qint64 position = FFlux.pos();
  // The content is written from a second buffer opened at 0, so the whole of it goes out and FFlux
  // keeps its position.
  QBuffer copie;
  copie.setData(FFlux.data());
  copie.open(QIODevice::ReadOnly);
  ExigerEcrit(binaire->EcrireFlux(&copie));
  ExigerEcrit(formatter->EcrireInt64(position));
}

void TFluxSerialisable::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation) {
  IPtr<IBinaryFormatter> binaire = FormatterBinaireFluxSerialisable(formatter);
  QBuffer lu;
  lu.open(QIODevice::ReadWrite);
  ExigerLu(binaire->LireFlux(&lu));
  int64_t position = 0;
  ExigerLu(formatter->LireInt64(position));
  // With 10 bytes read, positions 0 to 10 pass (10 is the end) and -1 or 11 throws, while FFlux
  // still has its former content.
  if (position < 0 || position > lu.size()) throw CreerErreurLecture();
  // QBuffer must be closed before setData; reopening puts it at 0, hence the seek last.
  FFlux.close();
  FFlux.setData(lu.data());
  FFlux.open(QIODevice::ReadWrite);
  FFlux.seek(position);
}
