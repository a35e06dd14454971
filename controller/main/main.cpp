// The controller's entry point.

#include <QApplication>
#include <memory>

#include "controller/programme/ApplicationControleur.h"
#include "controller/demarrage/ClassesControleur.h"
#include "controller/demarrage/DossierPrive.h"
#include "desktop/OptionsCommunProduits.h"
#include "foundation/application/ErreurRegroupee.h"
#include "foundation/noyau/ClassesFinalisables.h"
#include "platform/graphique/PlateformeLinux.h"
#include "platform/journaux/Journaux.h"
#include "platform/traduction/DictionnaireTraductions.h"
#include "platform/traduction/RedirectionChargeurs.h"
#include "serialisation/objets/Resultat.h"
#include "serialisation/options/OptionsLibrairies.h"
#include "serialisation/options/OptionsProduitKV.h"
#include "userbase/gestion/MotDePasseSuperviseur.h"

namespace {

// The error that gathers others (the verifiables'): a TErreur with them as details.
TErreurService CreerErreurRegroupeeResultat(const QString& message, const QList<TErreurService>& details) {
  auto* erreur = Creer<TErreur>(message);
  const IPtr<IErreur> garde(erreur->CommeErreur());
  for (const TErreurService& detail : details)
    if (const IPtr<IResultat> resultat = QueryInterfacePtr<IResultat>(detail)) erreur->AjouterResultat(resultat.get());
  return QueryInterfacePtr<IInterface>(garde);
}

// The data folder (the base file and the journal are in it); the folders
// its first look-up makes are the program's user's alone.
QString RepertoireDonneesPrive(const TApplicationBrenmoor& application) {
  const TUmaskPrive prive;
  return application.GetRepertoireDonneesApplication();
}

}  // namespace

int main(int argc, char* argv[]) {
  std::unique_ptr<QApplication> qt = CreerApplicationQt(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("kvcontroleur"));
  QCoreApplication::setApplicationVersion(QStringLiteral("10.0.5.3"));
  TApplicationControleur* application = CreerApplicationControleur();
  // The journals first, in window and service mode: what the start-up puts
  // aside or refuses is written there.
  EnregistrerJournauxEvenements(RepertoireDonneesPrive(*application));
  // The language module of Config.lng, brought up to date first; the texts are its own from here on.
  ChargerModuleLangueAuDemarrage();
  EnregistrerClassesControleur();
  DefinirCreateurErreurRegroupee(&CreerErreurRegroupeeResultat);
  EnregistrerPlateforme();
  // The developer switches, honoured in debug builds only.
  ChargerOptionsLibrairies();
  InitialiserOptionsDebugKV();
  InitialiserOptionsCommunProduits();
  DefinirSourceMotDePasseSPRVide([] { return OptionsCommunProduits().autoriser_mdpSPR_vide; });

  const int statut = application->Executer();

  LibererApplicationBrenmoor();
  RetirerPlateforme();
  RetirerJournauxEvenements();
  ListeFinaliseurs::ExecuterFinaliseurs();
  return statut;
}
