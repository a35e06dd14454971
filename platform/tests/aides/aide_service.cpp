// A program on the application classes, for the tests of the run sequence
// and of service mode. It writes one line per step on its standard output:
//   initialise, demarre, boucle, finalise, fin <status>
// Parameters: "-svc" (service mode), "-echec <message>" (Demarrer raises),
// "-quitter" (ends by itself once the loop runs), "-dossier" (writes the
// program folder and ends).

#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "foundation/application/ApplicationBrenmoor.h"
#include "foundation/application/LigneDeCommande.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/fichiers/RepertoireExecutable.h"
#include "foundation/noyau/ClassesFinalisables.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/noyau/Exceptions.h"
#include "platform/graphique/PlateformeLinux.h"

namespace {

void Ecrire(const char* texte) {
  std::printf("%s\n", texte);
  std::fflush(stdout);
}

// Shows every simple message on the standard output.
class TGestionnaireSortie : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  TGestionnaireSortie() : TImplemente(true) {}
  int AfficherMessage(bool, const QString& message, const QString&, int8_t, uint8_t boutons, QWidget*, bool,
                      bool) override {
    std::printf("message %s\n", qUtf8Printable(message));
    std::fflush(stdout);
    return ReponseSansInterlocuteur(boutons);
  }
  void AfficherMessageAvecDelai(const QString&, const QString&, int, int8_t, uint8_t, bool) override {}
  bool GetOption() override { return false; }
};

class TApplicationAide : public TApplicationDBBrenmoor {
 public:
  void ParametrerServiceNT() override { SetIdentifiantServiceNT(QStringLiteral("aide-service")); }
  bool TraiterLigneDeCommande() override {
    if (!TCmdLine::ContientCommutateur(QStringLiteral("dossier"))) return false;
    std::printf("dossier %s\n", qUtf8Printable(RepertoireExecutable()));
    return true;
  }
  void Initialiser() override {
    TApplicationDBBrenmoor::Initialiser();
    AjouterService<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(Creer<TGestionnaireSortie>()));
    Ecrire("initialise");
  }
  void Demarrer() override {
    TApplicationDBBrenmoor::Demarrer();
    QString message;
    if (TCmdLine::ValeurParam(QStringLiteral("echec"), message)) throw Exception(message);
    ApresPremierMessage().Add(this, &TApplicationAide::SurPremierMessage);
    if (TCmdLine::ContientCommutateur(QStringLiteral("quitter")))
      QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    Ecrire("demarre");
  }
  void Finaliser() override {
    if (NiveauInitialisation() == 1) {
      Ecrire("finalise");
      TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    }
    TApplicationDBBrenmoor::Finaliser();
  }

 private:
  void SurPremierMessage(TObjetInterfacable*) { Ecrire("boucle"); }
};

}  // namespace

int main(int argc, char* argv[]) {
  std::unique_ptr<QApplication> qt = CreerApplicationQt(argc, argv);
  EnregistrerPlateforme();
  auto* application = Creer<TApplicationAide>();
  application->EnregistrerInstance();
  const int statut = application->Executer();
  std::printf("fin %d\n", statut);
  std::fflush(stdout);
  LibererApplicationBrenmoor();
  RetirerPlateforme();
  ListeFinaliseurs::ExecuterFinaliseurs();
  return statut;
}
