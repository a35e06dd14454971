// libFuzzer target of the older user-base file reader: whatever the bytes,
// reading gives the base or a clear error (an Exception), never a crash, a
// leak or a huge allocation.

#include <cstddef>
#include <cstdint>

#include "foundation/noyau/Exceptions.h"
#include "userbase/ancienformat/LecteurAncienFormat.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto base = TBaseXiUtilisateurs::CreerBase();
  try {
    LireBaseUtilisateursAncienne(std::span(data, size), *base, nullptr, TypeVersion({3, 0, 2, 0}));
  } catch (const Exception&) {}
  return 0;
}
