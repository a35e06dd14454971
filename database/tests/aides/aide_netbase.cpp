// Holds a network base from a second process:
//   aide_netbase tenir <fichier> <mode>
//     opens the base in that open mode (the number of TypeModeOuvertureFichier),
//     prints "pret <values, comma-separated>", then waits for a line (or the
//     end) on its input and closes the base.
// A failure prints "erreur <class>: <message>" and ends with 1; usage errors with 2.

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

#include "database/tests/NetBaseEssai.h"
#include "database/tests/aides/SortieAide.h"

using namespace EssaiNetBase;

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() < 4 || arguments[1] != QLatin1String("tenir")) {
    std::fprintf(stderr, "usage: aide_netbase tenir fichier mode\n");
    return 2;
  }
  EnregistrerEssaiNetBase();
  const auto mode = static_cast<TypeModeOuvertureFichier>(arguments[3].toInt());
  TStockEssai stock;
  IPtr<IPersonnalisationNetBase> personnalisation(::Creer<TPersonnalisationEssai>());
  TObjetPossede<TNetBaseEssai> base = CreerPossede<TNetBaseEssai>(&stock, personnalisation.get());
  try {
    IPtr<IResultat> erreur;
    base->Ouvrir(arguments[2], {mode}, nullptr, 0, 0, nullptr, erreur);
    QStringList valeurs;
    for (int32_t v : stock.Valeurs) valeurs.append(QString::number(v));
    EcrireLigneAide(QStringLiteral("pret ") + valeurs.join(u','));
  } catch (const Exception& e) {
    EcrireLigneAide(QStringLiteral("erreur %1: %2").arg(QString::fromLatin1(e.ClassName()), e.Message()));
    return 1;
  }
  std::string ligne;
  std::getline(std::cin, ligne);
  base->FermerAvecParametres(false, 0, 0, nullptr);
  return 0;
}
