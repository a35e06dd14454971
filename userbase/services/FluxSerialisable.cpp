#include "userbase/services/FluxSerialisable.h"

#include "foundation/noyau/ExceptionsTranstypage.h"

namespace {

IPtr<IBinaryFormatter> FormatterBinaireFluxSerialisable(IFormatter* formatter) {
  IPtr<IBinaryFormatter> binaire = QueryInterfacePtr<IBinaryFormatter>(formatter);
  if (!binaire) throw EInvalidCast(QStringLiteral("TFluxSerialisable"));
  return binaire;
}

}  // namespace

TFluxSerialisable::TFluxSerialisable(TLiberationAuto liberation) : TSerialisableDerive(liberation) {
  FFlux.open(QIODevice::ReadWrite);
}

void TFluxSerialisable::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation) {
  IPtr<IBinaryFormatter> binaire = FormatterBinaireFluxSerialisable(formatter);
  const int64_t position = FFlux.pos();
  try {
    ExigerEcrit(binaire->EcrireFlux(&FFlux));
  } catch (...) {
    FFlux.seek(position);
    throw;
  }
  FFlux.seek(position);
  ExigerEcrit(formatter->EcrireInt64(position));
}

void TFluxSerialisable::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation) {
  IPtr<IBinaryFormatter> binaire = FormatterBinaireFluxSerialisable(formatter);
  FFlux.close();
  FFlux.setData(QByteArray());
  FFlux.open(QIODevice::ReadWrite);
  ExigerLu(binaire->LireFlux(&FFlux));
  int64_t position = 0;
  ExigerLu(formatter->LireInt64(position));
  if (position < 0 || position > FFlux.size()) throw CreerErreurLecture();
  FFlux.seek(position);
}
