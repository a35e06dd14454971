// Packs a skin folder into a skin file (docs/formats/skin.md).
//
//   EmpaqueterSkin <folder of skin.json> <folder of the pictures> <output.skn>

#include <QCoreApplication>
#include <cstdio>

#include "controls/skin/FichierSkin.h"
#include "foundation/fichiers/FichierAtomique.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: EmpaqueterSkin <folder of skin.json> <folder of the pictures> <output.skn>\n");
    return 2;
  }
  try {
    const TContenuSkin contenu = LireDossierSkin(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    const QByteArray fichier = EcrireFichierSkin(contenu);
    LireFichierSkin(fichier);  // what the program will read
    EcrireFichierAtomique(QString::fromLocal8Bit(argv[3]), fichier);
  } catch (const Exception& e) {
    std::fprintf(stderr, "EmpaqueterSkin: %s\n", qPrintable(e.Message()));
    return 1;
  }
  return 0;
}
