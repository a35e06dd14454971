// libFuzzer target of the controller's own order classes as its server
// receives them: the request is checked against the allow-list of the
// peer's kind and login state that the controller's start-up fills (the
// service invocations, the replication commands), rebuilt, run on the
// published services of interlocutor 8 over a new user base and answered.
// Whatever the bytes: an answer, a refusal or an error, never a crash, a
// leak or a huge allocation. The first byte chooses the peer's kind (low
// three bits) and whether it is logged in (bit 3); the rest is the request.

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "controller/demarrage/ClassesControleur.h"
#include "controller/demarrage/ControleurEnService.h"
#include "foundation/fuzz/GrainesFuzz.h"
#include "network/composant/ServicesServeurControleur.h"
#include "network/replication/CommandesBaseUtilisateurs.h"
#include "network/trames/EnvoiHost.h"
#include "serialisation/invocation/OrdresInvocation.h"
#include "serialisation/ordres/EchangeOrdres.h"
#include "userbase/services/ServiceUtilisateur.h"

namespace {

struct TControleurFuzz {
  TControleurFuzz() {
    static int argc = 1;
    static char nom[] = "fuzz";
    static char* argv[] = {nom, nullptr};
    static QCoreApplication application(argc, argv);
    EnregistrerClassesControleur();
    Controleur = std::make_unique<TControleurEnService>(Dossier.path(), nullptr);
    TReglagesEcouteControleur reglages;
    reglages.PortTcp = QStringLiteral("0");
    reglages.PortUdp = QStringLiteral("0");
    Controleur->Demarrer(reglages, nullptr);
  }
  TBRServeurControleur& Serveur() const { return *Controleur->Serveur(); }
  IPtr<IInterlocuteur> Interlocuteur() const {
    return Serveur().InterlocuteurRecepteur(0, uint32_t(TInterlocuteurServicesServeur::Identifiant));
  }

  QTemporaryDir Dossier;
  std::unique_ptr<TControleurEnService> Controleur;
};

TControleurFuzz& ControleurFuzz() {
  static TControleurFuzz controleur;
  return controleur;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  TControleurFuzz& c = ControleurFuzz();
  const uint8_t genre = data[0] & 7;
  const bool connecte = data[0] & 8;
  const QByteArray requete(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  IPtr<IInterlocuteur> interlocuteur = c.Interlocuteur();
  const TReceptionOrdre reception = TraiterRequeteOrdre(requete, interlocuteur.get(), 1,
                                                        c.Serveur().OrdresAutorises().Classes(genre, connecte));
  (void)reception;
  return 0;
}

// The requests of the allowed classes as their writers make them, for a
// logged-in data server and a logged-in client program.
void EcrireGrainesFuzz(const TEcrireGraineFuzz& ecrire) {
  TControleurFuzz& c = ControleurFuzz();
  IPtr<IInterlocuteur> interlocuteur = c.Interlocuteur();
  const auto graine = [&](const QString& nom, TypeGenreProcess genre, TOrdreReseau* ordre) {
    ecrire(nom, QByteArray(1, char(uint8_t(genre) | 8)) + EcrireRequeteOrdre(ordre, nullptr));
  };
  TObjetPossede<TCommandeRecupererBaseUtilisateurs> recuperer =
      CreerPossede<TCommandeRecupererBaseUtilisateurs>(nullptr, true);
  graine(QStringLiteral("recuperer-base"), TypeGenreProcess::GP_Serveur, recuperer.get());
  TObjetPossede<TCommandeFichierProfils> fichier = CreerPossede<TCommandeFichierProfils>();
  graine(QStringLiteral("fichier-profils"), TypeGenreProcess::GP_Serveur, fichier.get());
  TObjetPossede<TCommandeSignalerDechargementBase> dechargement = CreerPossede<TCommandeSignalerDechargementBase>();
  graine(QStringLiteral("dechargement"), TypeGenreProcess::GP_Client, dechargement.get());
  TObjetPossede<TOrdreInvocationService> invocation = CreerPossede<TOrdreInvocationService>();
  invocation->GUIDService = IServiceUtilisateur::IID;
  invocation->Methode = 1;
  invocation->DonneesEntree = QByteArray(8, '\0');
  graine(QStringLiteral("invocation"), TypeGenreProcess::GP_Serveur, invocation.get());
  invocation->DonneesAnnexes = QByteArray("SIMULATION");
  graine(QStringLiteral("simulation"), TypeGenreProcess::GP_Client, invocation.get());
}
