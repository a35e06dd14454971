// Writes <nombre> integer values "<prefixe>-<i>" = i into the user hive and
// the machine hive, one write at a time, as fast as it can: two of these at
// once check that concurrent writers lose nothing.
//   aide_registre_ecrivain <prefixe> <nombre>
// The registry lives where KV_REGISTRE_RACINE says.

#include <QCoreApplication>
#include <cstdio>

#include "foundation/registre/BRRegistre.h"
#include "platform/reglages/MagasinRegistreFichier.h"

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() != 3) {
    std::fprintf(stderr, "usage: aide_registre_ecrivain prefixe nombre\n");
    return 2;
  }
  TInstallationMagasinRegistre magasin;
  TRegistre registre;
  registre.Chemin = QStringLiteral("Software\\Brenmoor\\Concurrence");
  const int nombre = arguments[2].toInt();
  for (int i = 0; i < nombre; ++i) {
    const QString nom = arguments[1] + u'-' + QString::number(i);
    if (!registre.EcrireUserClefInt(nom, i) || !registre.EcrireMachineClefInt(nom, i)) {
      std::fprintf(stderr, "%s\n", qPrintable(registre.MessageErreur()));
      return 1;
    }
  }
  return 0;
}
