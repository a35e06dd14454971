/*
 * Chooses the Qt platform, creates the application and installs the platform objects behind the
 * foundation's interfaces. CreerApplicationQt works from the arguments and the environment;
 * EnregistrerPlateforme and RetirerPlateforme manage one shared set of layers, g_couches, and can
 * be repeated without effect.
 */
#include "platform/graphique/PlateformeLinux.h"

#include <QApplication>
#include <cstring>

#include "foundation/application/ApplicationQtProtegee.h"
#include "foundation/application/EnvironnementGraphique.h"
#include "foundation/application/GestionnaireServicesNT.h"
#include "foundation/application/ServiceNT.h"
#include "platform/graphique/EnvironnementGraphiqueQt.h"
#include "platform/reglages/MagasinRegistreFichier.h"
#include "platform/systemd/GestionnaireServicesSystemd.h"
#include "platform/systemd/PiloteServiceSystemd.h"

namespace {

bool EstCommutateurService(const char* argument) {
  if (!argument || (argument[0] != '-' && argument[0] != '/')) return false;
  // "-svc" and "/SVC" match; "svc", "--svc" and "-svcx" do not.
  return QByteArray(argument + 1).compare("svc", Qt::CaseInsensitive) == 0;
}

// Registre is built first and destroyed last, as members are destroyed in reverse order.
struct TCouchesPlateforme {
  TInstallationMagasinRegistre Registre;
  TPiloteServiceSystemd Pilote;
  TGestionnaireServicesSystemd Gestionnaire;
  TEnvironnementGraphiqueQt Fenetres;
};
std::unique_ptr<TCouchesPlateforme> g_couches;

}  // namespace

bool DoitEtreHorsEcran(bool modeService, const QString& plateformeChoisie, const QString& display,
                       const QString& waylandDisplay) {
  if (modeService) return true;
  // Service mode wins over a chosen platform. Otherwise "xcb" chosen without a display gives
  // false, and three empty strings give true.
  return plateformeChoisie.isEmpty() && display.isEmpty() && waylandDisplay.isEmpty();
}

std::unique_ptr<QApplication> CreerApplicationQt(int& argc, char** argv) {
  bool modeService = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) break;
    modeService = modeService || EstCommutateurService(argv[i]);
  }
  if (DoitEtreHorsEcran(modeService, qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
                        qEnvironmentVariable("WAYLAND_DISPLAY")))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  return std::make_unique<TApplicationQtProtegee<QApplication>>(argc, argv);
}

void EnregistrerPlateforme() {
  if (g_couches) return;
  g_couches = std::make_unique<TCouchesPlateforme>();
  DefinirPiloteServiceNT(&g_couches->Pilote);
  DefinirGestionnaireServicesSysteme(&g_couches->Gestionnaire);
  DefinirEnvironnementGraphique(&g_couches->Fenetres);
}

void RetirerPlateforme() {
  if (!g_couches) return;
  // The foundation holds bare pointers into g_couches, so they are cleared before the objects are
  // destroyed.
  DefinirPiloteServiceNT(nullptr);
  DefinirGestionnaireServicesSysteme(nullptr);
  DefinirEnvironnementGraphique(nullptr);
  g_couches.reset();
}
