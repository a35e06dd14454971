// libFuzzer target of the XML store: any tree built from the bytes is
// written, read back and compared (serialisation/fuzz/AllerRetourXML.h); a
// broken promise aborts with the difference.

#include <cstdio>
#include <cstdlib>

#include "serialisation/fuzz/AllerRetourXML.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  const auto props = aller_retour_xml::ArbreDepuisOctets(donnees, taille);
  const QString difference = aller_retour_xml::AllerRetour(*props);
  if (!difference.isEmpty()) {
    std::fprintf(stderr, "%s\n", difference.toUtf8().constData());
    std::abort();
  }
  return 0;
}
