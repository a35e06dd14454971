#pragma once
// The driver of the binary readers' fuzz targets. The first byte chooses the
// layout (bit 7: with sizes), whether the formatter raises (bit 6) and, with
// its rank, what each read does; up to `lectures` reads follow over the other
// bytes, stopping at the first clear error (an Exception).

#include <QBuffer>
#include <cstddef>
#include <cstdint>

#include "serialisation/formatters/BinaryFormatter.h"
#include "serialisation/formatters/BinaryFormatterWithSize.h"

template <class Lecture>
void LireAvecFormateurFuzz(const uint8_t* data, size_t size, int lectures, Lecture lire) {
  if (size < 1) return;
  QBuffer flux;
  flux.setData(reinterpret_cast<const char*>(data + 1), int(size - 1));
  flux.open(QIODevice::ReadOnly);
  const uint8_t choix = data[0];
  const bool avecTaille = (choix & 0x80) != 0;
  const bool leverExceptions = (choix & 0x40) != 0;
  TObjetPossede<TBinaryFormatter> f =
      avecTaille ? TObjetPossede<TBinaryFormatter>(
                       Creer<TBinaryFormatterWithSize>(TEncodage::UTF8().get(), leverExceptions, &flux, false))
                 : CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), leverExceptions, &flux, false);
  for (int i = 0; i < lectures && !flux.atEnd(); ++i) {
    try {
      lire(f.get(), uint8_t(choix + i));
    } catch (const Exception&) {
      break;
    }
  }
}
