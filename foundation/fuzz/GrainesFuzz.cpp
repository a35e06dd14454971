// Linked into every fuzz target: with KV_FUZZ_ECRIRE_CORPUS set, the target
// writes its seeds into that folder and ends (GrainesFuzz.h).

#include "foundation/fuzz/GrainesFuzz.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>

// A target without seeds of its own starts from nothing.
__attribute__((weak)) void EcrireGrainesFuzz(const TEcrireGraineFuzz&) {}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const QString dossier = qEnvironmentVariable("KV_FUZZ_ECRIRE_CORPUS");
  if (dossier.isEmpty()) return 0;
  if (!QDir().mkpath(dossier)) {
    std::fprintf(stderr, "corpus: %s cannot be made\n", qPrintable(dossier));
    std::_Exit(1);
  }
  int nombre = 0;
  bool echec = false;
  EcrireGrainesFuzz([&](const QString& nom, const QByteArray& octets) {
    QFile f(QDir(dossier).filePath(nom));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(octets) != octets.size()) echec = true;
    ++nombre;
  });
  std::fprintf(stderr, "corpus: %d seeds in %s\n", nombre, qPrintable(dossier));
  // Singletons and Qt objects of the target are left as they are.
  std::_Exit(echec ? 1 : 0);
}
