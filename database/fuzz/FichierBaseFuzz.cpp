// libFuzzer target of the base-file reader: whatever the bytes, reading a
// base file gives its data or a clear error (an Exception), never a crash,
// a leak or a huge allocation.

#include <cstddef>
#include <cstdint>

#include "database/tests/BaseFichierEssai.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool enregistre = [] {
    EssaiFichierBase::EnregistrerEssaiFichierBase();
    return true;
  }();
  (void)enregistre;
  EssaiFichierBase::LireOctetsBaseEssai(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  return 0;
}
