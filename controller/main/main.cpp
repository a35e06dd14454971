// The controller's entry point.

#include <QCoreApplication>
#include <cstdio>

#include "foundation/ClassesFinalisables.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/MessageSimple.h"
#include "serialisation/EnregistrementSerialisation.h"

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("kvcontroleur"));
  QCoreApplication::setApplicationVersion(QStringLiteral("10.0.5.3"));

  // The classes that streams name, declared lowest library first.
  EnregistrerClassesSerialisation();

  // Process-wide services, registered by GUID.
  auto* pile = Creer<TPileGestionMessageSimple>();
  AjouterService<IPileGestionMessageSimple>(pile);
  std::printf("kvcontroleur %s: %d service(s) de processus enregistré(s)\n",
              qPrintable(QCoreApplication::applicationVersion()),
              TSingletonDictionnaireExtensions::Instance().Nombre());

  TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  ListeFinaliseurs::ExecuterFinaliseurs();
  return 0;
}
