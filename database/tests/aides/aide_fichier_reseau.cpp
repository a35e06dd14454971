// Holds a file from a second process, as another program of the network would:
//   aide_fichier_reseau <mode> <fichier> [texte]
// Opens the file in the mode (LectureSeule, LectureEcriture,
// LectureEcritureExclusive, LectureSeuleExclusive, Aucun), appends the text
// when one is given, then prints "ouvert" and holds the file until a line
// (or the end) comes on its input, prints "libere" and ends with 0. A refused
// opening prints "refuse <class>: <message>" and ends with 1.

#include <QCoreApplication>
#include <QHash>
#include <cstdio>
#include <iostream>
#include <string>

#include "database/fichiers/FichierReseau.h"
#include "database/tests/aides/SortieAide.h"

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  const QHash<QString, TypeModeOuvertureFichier> modes = {
      {QStringLiteral("Aucun"), TypeModeOuvertureFichier::GOF_Aucun},
      {QStringLiteral("LectureSeule"), TypeModeOuvertureFichier::GOF_LectureSeule},
      {QStringLiteral("LectureEcriture"), TypeModeOuvertureFichier::GOF_LectureEcriture},
      {QStringLiteral("LectureEcritureExclusive"), TypeModeOuvertureFichier::GOF_LectureEcritureExclusive},
      {QStringLiteral("LectureSeuleExclusive"), TypeModeOuvertureFichier::GOF_LectureSeuleExclusive}};
  if (arguments.size() < 3 || !modes.contains(arguments[1])) {
    std::fprintf(stderr, "usage: aide_fichier_reseau mode fichier [texte]\n");
    return 2;
  }
  try {
    TObjetPossede<TFichierReseau> fichier = CreerPossede<TFichierReseau>(
        arguments[2], modes.value(arguments[1]), ClasseFormatterBinaire<TBinaryFormatter>(), false, false, false);
    if (arguments.size() > 3) {
      QIODevice* flux = fichier->Flux();
      const QByteArray texte = arguments[3].toUtf8();
      if (!flux->seek(flux->size()) || flux->write(texte) != texte.size()) throw CreerErreurEcriture();
      fichier->Valider();
    }
    EcrireLigneAide(QStringLiteral("ouvert"));
    std::string ligne;
    std::getline(std::cin, ligne);
  } catch (const Exception& e) {
    EcrireLigneAide(QStringLiteral("refuse %1: %2").arg(QString::fromLatin1(e.ClassName()), e.Message()));
    return 1;
  }
  EcrireLigneAide(QStringLiteral("libere"));
  return 0;
}
