// Holds a user-base file from a second process:
//   aide_base_utilisateurs tenir <fichier>
//     opens the file as the controller does, prints "pret", then waits for a
//     line (or the end) on its input and frees the base.
// A failure prints "erreur <message>" and ends with 1; usage errors with 2.

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

#include "database/EnregistrementDatabase.h"
#include "database/net/ExceptionsNetBase.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"

namespace {
void EcrireLigneAideUTI(const QString& ligne) {
  std::fputs(ligne.toUtf8().constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() < 3 || arguments[1] != QLatin1String("tenir")) {
    std::fprintf(stderr, "usage: aide_base_utilisateurs tenir fichier\n");
    return 2;
  }
  EnregistrerClassesSerialisation();
  DeclarerExceptionsNetBase();
  EnregistrerClassesDatabase();
  IPtr<IGestionNetBaseUtilisateurs> gestion(
      ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr));
  gestion->SetNomFichier(arguments[2]);
  gestion->CreerBase();
  if (!gestion->OuvrirBase(false)) {
    EcrireLigneAideUTI(QStringLiteral("erreur ") +
                       static_cast<TGestionBaseUtilisateurs*>(gestion.get())->DernierMessage());
    return 1;
  }
  EcrireLigneAideUTI(QStringLiteral("pret"));
  std::string ligne;
  std::getline(std::cin, ligne);
  gestion->LibererBase();
  return 0;
}
