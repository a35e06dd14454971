/*
 * Runs a whole application object inside the test process and checks the order of its steps, its
 * exit codes, idle services, message loop, service mode, forms and folders. TApplicationEssai
 * writes its steps to a journal and runs the functions a test gives it. A test sets those
 * functions, calls Executer, which blocks while the message loop runs, then compares the journal
 * and the collected messages. The fixture resets the process-wide singletons after each test. A
 * test whose loop starts must ask for termination, or Executer does not return.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <stdexcept>
#include <thread>

#include "foundation/application/ApplicationBrenmoor.h"
#include "foundation/application/ApplicationQtProtegee.h"
#include "foundation/application/EnvironnementGraphique.h"
#include "foundation/application/InformationApplication.h"
#include "foundation/application/LigneDeCommande.h"
#include "foundation/application/MessageQuitter.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/application/ServiceNT.h"
#include "foundation/application/ServicesApplication.h"
#include "foundation/application/Verifiables.h"
#include "foundation/fichiers/RepertoireProgramme.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/tests/OutilsEssais.h"

namespace {

using SA = TServicesApplication;

// An application whose steps write to a journal; each test says what the
// steps do.
class TApplicationEssai : public TApplicationDBBrenmoor {
 public:
  static constexpr const char* NomClasse = "TApplicationEssai";
  // The folder tests at the end expect paths that close with this text, so both must change
  // together.
  const char* ClassName() const override { return NomClasse; }

  explicit TApplicationEssai(QStringList* journal) : FJournal(journal) {}

  bool LigneDeCommandeTraitee = false;
  // These functions are read during Executer, so a test must set them before calling it.
  std::function<void()> AuDemarrage;
  std::function<void()> AuPremierMessage;
  std::function<void()> AFinalisation;
  QList<TErreurService> ErreursVerification;

  bool TraiterLigneDeCommande() override {
    FJournal->append("ligne");
    return LigneDeCommandeTraitee;
  }
  void Initialiser() override {
    TApplicationDBBrenmoor::Initialiser();
    FJournal->append("initialiser");
  }
  void Demarrer() override {
    TApplicationDBBrenmoor::Demarrer();
    FJournal->append("demarrer");
    if (AuPremierMessage) ApresPremierMessage().Add(this, &TApplicationEssai::SurPremierMessage);
    // Runs last, so a function that throws does so after "demarrer" is in the journal.
    if (AuDemarrage) AuDemarrage();
  }
  void Finaliser() override {
    FJournal->append("finaliser");
    TApplicationDBBrenmoor::Finaliser();
    if (AFinalisation) AFinalisation();
  }
  void SurErreurVerification(IInterface* erreur) override { ErreursVerification.append(TErreurService(erreur)); }

 private:
  void SurPremierMessage(TObjetInterfacable* emetteur) {
    EXPECT_EQ(emetteur, this);
    // Written before the action runs, because the action may throw.
    FJournal->append("premier");
    AuPremierMessage();
  }
  QStringList* FJournal;
};

// An idle service that runs an action.
class TServiceAction : public TServiceBrenmoor {
 public:
  TServiceAction(QString nom, std::function<void()> action)
      : TServiceBrenmoor(std::move(nom), nullptr), FAction(std::move(action)) {}

 protected:
  void Executer(TErreurService&) override { FAction(); }

 private:
  std::function<void()> FAction;
};

class TPiloteEnregistreur : public IPiloteServiceNT {
 public:
  std::vector<uint32_t> Etats;
  std::function<void(int)> Controle;
  bool Demarrer(const QString&, std::function<void(int)> controle) override {
    // Kept so that a test can play the service manager and send a control while the loop runs.
    Controle = std::move(controle);
    return true;
  }
  void SignalerStatut(const TypeStatutServiceNT& statut) override { Etats.push_back(statut.Etat); }
  void Arreter() override {}
};

struct TCompteur {
  int Nombre = 0;
  void Compter() { ++Nombre; }
};

class TEnvironnementEnregistreur : public IEnvironnementGraphique {
 public:
  QList<QObject*> Affichees;
  int Fermetures = 0;
  void AfficherFichePrincipale(QObject* fiche) override { Affichees.append(fiche); }
  void PreparerFermeture() override { ++Fermetures; }
  void AfficherBoiteMessage(const QString&, const QString&) override {}
};

class Application : public ::testing::Test {
 protected:
  void SetUp() override {
    // The Qt application comes first because the loop and the timers need it; TearDown frees it
    // last for the same reason.
    qt = CreerApplicationQtEssai<TApplicationQtProtegee<QCoreApplication>>();
    PrendreMessageQuitter();
    AjouterService<IPileGestionMessageSimple>(
        Creer<TPileGestionMessageSimple>(Creer<TGestionnaireMessagesEssai>(&messages)));
    application = Creer<TApplicationEssai>(&journal);
    application->EnregistrerInstance();
  }
  void TearDown() override {
    LibererApplicationBrenmoor();
    TSingletonDictionnaireExtensions::ViderExtensions();
    // Each service is taken out of SA before it is freed, so that SA::Finaliser does not meet a
    // pointer to a freed one.
    for (TServiceBrenmoor* s : services) {
      SA::Enlever(s);
      s->Liberer();
    }
    SA::Finaliser();
    TSingletonVerifiables::Finaliser();
    ServiceNTBrenmoor().DefinirEstLance(false);
    DefinirPiloteServiceNT(nullptr);
    DefinirEnvironnementGraphique(nullptr);
    TCmdLine::DefinirParametres({});
    PrendreMessageQuitter();
    qt.reset();
  }
  TServiceAction* Service(const QString& nom, SA::TypeGenreService genre, std::function<void()> action) {
    auto* s = Creer<TServiceAction>(nom, std::move(action));
    // TearDown uses this list to remove and free the service. The action often captures locals of
    // the test by reference, so it must not run once the test body has returned.
    services.append(s);
    SA::Ajouter(s, genre, SA::PS_1, true);
    return s;
  }
  void TerminerAuPremierMessage() {
    application->AuPremierMessage = [this] { application->DemanderTerminaison(); };
  }

  std::unique_ptr<QCoreApplication> qt;
  TApplicationEssai* application = nullptr;
  QStringList journal;
  QStringList messages;
  QList<TServiceBrenmoor*> services;
};

// The exit code set beforehand comes back unchanged, and the journal stops at "ligne": a handled
// command line ends Executer before Initialiser.
TEST_F(Application, AHandledCommandLineNeitherInitialisesNorFinalises) {
  application->LigneDeCommandeTraitee = true;
  application->SetCodeSortie(3);
  EXPECT_EQ(application->Executer(), 3);
  EXPECT_EQ(journal, QStringList{"ligne"});
}

TEST_F(Application, RunsTheFiveStepsInOrder) {
  TerminerAuPremierMessage();
  TCompteur fermetures;
  application->GetEvenementFermeture().Add(&fermetures, &TCompteur::Compter);
  EXPECT_EQ(application->Executer(), 0);
  EXPECT_EQ(journal, (QStringList{"ligne", "initialiser", "demarrer", "premier", "finaliser"}));
  EXPECT_EQ(fermetures.Nombre, 1);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_FALSE(application->EnCoursExecution());
  EXPECT_EQ(application->NiveauInitialisation(), 0);
}

TEST_F(Application, AFailedStartShowsItsMessageFinalisesAndFails) {
  struct Cas {
    const char* nom;
    std::function<void()> lever;
    QStringList messages;
    int statut;
  };
  // Each row gives what the start throws, the messages expected and the exit code. An empty
  // message shows nothing yet still fails with 1; Abort shows nothing and gives 0.
  const Cas cas[] = {
      {"exception", [] { throw Exception("Base absente"); }, {"Base absente"}, 1},
      {"message vide", [] { throw Exception(""); }, {}, 1},
      {"standard", [] { throw std::runtime_error("panne"); }, {"panne"}, 1},
      {"abandon", [] { Abort(); }, {}, 0},
  };
  for (const Cas& c : cas) {
    // The runs share one application and its lists, so these are emptied to keep a row from seeing
    // the entries of the previous one.
    journal.clear();
    messages.clear();
    application->AuDemarrage = c.lever;
    EXPECT_EQ(application->Executer(), c.statut) << c.nom;
    EXPECT_EQ(messages, c.messages) << c.nom;
    EXPECT_EQ(journal, (QStringList{"ligne", "initialiser", "demarrer", "finaliser"})) << c.nom;
    EXPECT_EQ(application->NiveauInitialisation(), 0) << c.nom;
  }
}

TEST_F(Application, NestedInitialisationsOnlyCount) {
  // Executer has already raised the level to 1, so the inner pair takes it to 2 and back to 1. The
  // closing event must not fire for that pair, hence the single count at the end.
  application->AuDemarrage = [this] {
    application->Initialiser();
    EXPECT_EQ(application->NiveauInitialisation(), 2);
    application->Finaliser();
    EXPECT_EQ(application->NiveauInitialisation(), 1);
  };
  TCompteur fermetures;
  application->GetEvenementFermeture().Add(&fermetures, &TCompteur::Compter);
  TerminerAuPremierMessage();
  EXPECT_EQ(application->Executer(), 0);
  EXPECT_EQ(fermetures.Nombre, 1);
}

TEST_F(Application, IdleServicesRunWhenTheLoopIsAboutToBlock) {
  QStringList idle;
  int tours = 0;
  application->SetOnIdle([&](bool&) { idle.append("precedent"); });
  Service("defaut", SA::S_Defaut, [&] { idle.append("defaut"); });
  Service("inactivite", SA::S_OnIdle, [&] {
    idle.append("inactivite");
    // The third turn asks for the end. The two before it post an empty timer, without which
    // nothing would wake the loop and the test would hang.
    if (++tours == 3) application->DemanderTerminaison();
    else QTimer::singleShot(0, [] {});  // one more turn of the loop
  });
  EXPECT_EQ(application->Executer(), 0);
  const QStringList tour{"defaut", "precedent", "inactivite"};
  // Three turns of three entries, then one more run of the default service: ten entries in all.
  EXPECT_EQ(idle, tour + tour + tour + QStringList{"defaut"});  // once more after the loop
  for (TServiceBrenmoor* s : services) EXPECT_FALSE(s->GetServiceActif());
}

TEST_F(Application, NestedLoopsRunOnlyTheIdleKind) {
  // The counts only grow, so -1 cannot come from a difference: if the first message never arrives,
  // the checks fail.
  int defaut = 0, inactivite = 0, defautDansBoucle = -1, inactiviteDansBoucle = -1;
  Service("defaut", SA::S_Defaut, [&] { ++defaut; });
  Service("inactivite", SA::S_OnIdle, [&] { ++inactivite; });
  application->AuPremierMessage = [&] {
    const int d = defaut, i = inactivite;
    QEventLoop boucle;
    // The second timer is created only when the first fires, so the nested loop has to turn again,
    // with a chance to go idle, before it quits.
    QTimer::singleShot(0, &boucle, [&] { QTimer::singleShot(0, &boucle, &QEventLoop::quit); });
    boucle.exec();
    defautDansBoucle = defaut - d;
    inactiviteDansBoucle = inactivite - i;
    application->DemanderTerminaison();
  };
  EXPECT_EQ(application->Executer(), 0);
  EXPECT_EQ(defautDansBoucle, 0);
  EXPECT_GT(inactiviteDansBoucle, 0);
}

TEST_F(Application, InactiveIdleProcessingSkipsTheHook) {
  int inactivite = 0;
  application->SetTraitementInactiviteActif(false);
  Service("inactivite", SA::S_OnIdle, [&] { ++inactivite; });
  TerminerAuPremierMessage();
  application->Executer();
  EXPECT_EQ(inactivite, 0);
}

TEST_F(Application, ExceptionsInTheLoopGoToTheHandlerAndTheLoopGoesOn) {
  int premiers = 0;
  application->AuPremierMessage = [&] {
    ++premiers;
    // Both timers are set before the throw, which ends this function. The failing one is posted
    // first, so the loop must outlive its exception for the second to end the run.
    QTimer::singleShot(0, [] { throw Exception("minuterie en échec"); });
    QTimer::singleShot(0, [this] { application->DemanderTerminaison(); });
    throw EListError("premier message en échec");
  };
  Service("service", SA::S_Defaut, [] { throw Exception("service en échec"); })->SetInvoquerUneSeuleFois(true);
  EXPECT_EQ(application->Executer(), 0);
  EXPECT_EQ(premiers, 1);
  EXPECT_TRUE(messages.contains("premier message en échec"));
  EXPECT_TRUE(messages.contains("minuterie en échec"));
  EXPECT_TRUE(messages.contains("service en échec"));
  EXPECT_EQ(journal.last(), "finaliser");
}

TEST_F(Application, TheQuitMessageEndsTheLoopFromAnyThread) {
  // The thread is joined before the function returns, so the request is already posted when the
  // loop takes over again.
  application->AuPremierMessage = [] { std::thread(PosterMessageQuitter).join(); };
  EXPECT_EQ(application->Executer(), 0);
  EXPECT_EQ(journal.last(), "finaliser");

  // Second run of the same application: Qt's own quit must lead through Finaliser too.
  journal.clear();
  application->AuPremierMessage = [] { QCoreApplication::quit(); };
  EXPECT_EQ(application->Executer(), 0);
  EXPECT_EQ(journal.last(), "finaliser");
}

TEST_F(Application, ServiceModeStopsThroughTheManagersControl) {
  TPiloteEnregistreur pilote;
  DefinirPiloteServiceNT(&pilote);
  ServiceNTBrenmoor().DefinirEstLance(true);
  // Controle was stored by the pilot's Demarrer, so this call arrives the way a stop from the
  // service manager would.
  application->AuPremierMessage = [&] { pilote.Controle(ControleServiceNT::ArretSysteme); };
  EXPECT_EQ(application->Executer(), 0);
  EXPECT_EQ(journal.last(), "finaliser");
  EXPECT_EQ(pilote.Etats,
            (std::vector<uint32_t>{EtatServiceNT::Lance, EtatServiceNT::ArretEnCours, EtatServiceNT::Arrete}));
}

TEST_F(Application, AFailingFinalisationStillReportsTheServiceStopped) {
  TPiloteEnregistreur pilote;
  DefinirPiloteServiceNT(&pilote);
  ServiceNTBrenmoor().DefinirEstLance(true);
  TerminerAuPremierMessage();
  // Thrown after the base class has finalised; the run answers 1, yet the last state reported must
  // still be Arrete.
  application->AFinalisation = [] { throw Exception("fermeture en échec"); };
  EXPECT_EQ(application->Executer(), 1);
  EXPECT_FALSE(application->EnCoursExecution());
  // Calling back() on an empty vector is undefined, so the test stops here if nothing was
  // reported.
  ASSERT_FALSE(pilote.Etats.empty());
  EXPECT_EQ(pilote.Etats.back(), uint32_t(EtatServiceNT::Arrete));
  EXPECT_FALSE(ServiceNTBrenmoor().EstDemarre());
}

TEST_F(Application, FormsAreShownThenDestroyedLastFirst) {
  TEnvironnementEnregistreur fenetres;
  DefinirEnvironnementGraphique(&fenetres);
  QStringList detruites;
  application->AuDemarrage = [&] {
    for (const char* nom : {"principale", "seconde"}) {
      QObject* fiche = application->CreerFiche<QObject>();
      fiche->setObjectName(nom);
      // The pointer is captured by value; it points to a string literal, which outlives the loop
      // variable.
      QObject::connect(fiche, &QObject::destroyed, [&detruites, nom] { detruites.append(nom); });
    }
  };
  application->AuPremierMessage = [&] {
    ASSERT_EQ(fenetres.Affichees.size(), 1);
    EXPECT_EQ(fenetres.Affichees.first()->objectName(), "principale");
    application->DemanderTerminaison();
  };
  application->Executer();
  EXPECT_EQ(detruites, (QStringList{"seconde", "principale"}));
  EXPECT_EQ(fenetres.Fermetures, 1);
}

TEST_F(Application, VerificationErrorsReachTheApplication) {
  struct TVerifiable : TImplemente<TObjetInterfacable, IVerifiable> {
    TVerifiable() : TImplemente(true) {}
    TErreurService Verifier(IOptionsVerification*) override { return CreerErreurRegroupee("incohérent", {}); }
  };
  IPtr<IVerifiable> verifiable(Creer<TVerifiable>());
  TSingletonVerifiables::Ajouter(verifiable.get());
  TSingletonVerifiables::SetServiceActif(true);
  TerminerAuPremierMessage();
  application->Executer();
  ASSERT_FALSE(application->ErreursVerification.isEmpty());
  // The error that arrives is a group named after the verifying service; "incohérent" is the
  // message TVerifiable gave to its own error, not that of this one.
  EXPECT_EQ(QueryInterfacePtr<IErreurRegroupee>(application->ErreursVerification.first())->GetMessage(),
            "TServiceVerifiables.Verifier");
}

TEST_F(Application, TheFirstRecordedInstanceWins) {
  EXPECT_EQ(&ApplicationBrenmoor(), application);
  auto* autre = Creer<TApplicationEssai>(&journal);
  // Has no effect because an instance is already recorded, so the test still owns this second one
  // and frees it itself.
  autre->EnregistrerInstance();
  EXPECT_EQ(&ApplicationBrenmoor(), application);
  autre->Liberer();
  // TearDown makes the same call again, so it must accept that no instance is left.
  LibererApplicationBrenmoor();
  EXPECT_FALSE(ApplicationBrenmoorEnregistree());
  try {
    ApplicationBrenmoor();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Brenmoor : Application non initialisée");
  }
}

TEST_F(Application, InstallingWithoutServiceManagerAsksToTryLater) {
  EXPECT_FALSE(application->InstallerServiceNT(QStringLiteral("Contrôleur")));
  EXPECT_EQ(messages, QStringList{"Aucun gestionnaire de services n'est disponible.\r\n"
                                  "Veuillez renouveler l'opération plus tard."});
  messages.clear();
  // With "/install" on the command line the installation still answers false, but shows no
  // message.
  TCmdLine::DefinirParametres({"prog", "/install"});
  EXPECT_FALSE(application->InstallerServiceNT(QStringLiteral("Contrôleur")));
  EXPECT_TRUE(messages.isEmpty());
}

// Sets environment variables for the time of a test.
class TEnvironnement {
 public:
  ~TEnvironnement() {
    for (auto it = FAnciennes.cbegin(); it != FAnciennes.cend(); ++it) {
      // Null marks a variable that was not set, as opposed to one set to an empty text: it is
      // removed again rather than written back empty.
      if (it.value().isNull()) qunsetenv(it.key().constData());
      else qputenv(it.key().constData(), it.value());
    }
  }
  void Definir(const char* nom, const QString& valeur) {
    Garder(nom);
    if (valeur.isNull()) qunsetenv(nom);
    else qputenv(nom, valeur.toUtf8());
  }

 private:
  void Garder(const char* nom) {
    // Only the first value met is kept. The data folder test sets XDG_DATA_HOME twice, and the
    // second call must not record the temporary path as the one to restore.
    if (!FAnciennes.contains(nom)) FAnciennes.insert(nom, qEnvironmentVariableIsSet(nom) ? qgetenv(nom) : QByteArray());
  }
  QHash<QByteArray, QByteArray> FAnciennes;
};

TEST_F(Application, DataFolderFollowsXdgOrTheProgramFolder) {
  QTemporaryDir donnees;
  // Declared after the temporary folder, so it is destroyed first: the variables are restored
  // before the folder is deleted.
  TEnvironnement environnement;
  AjouterService<IInformationApplication>(
      Creer<TInformationApplication>(TypeVersion{10, 0, 5, 3}, "Korvane", "Ctrl", "Ctrl"));
  environnement.Definir("XDG_DATA_HOME", donnees.path());
  const QString attendu = donnees.path() + "/Brenmoor/" + application->GetNom() + "-10-TApplicationEssai/";
  EXPECT_EQ(application->GetRepertoireDonneesApplication(), attendu);
  EXPECT_TRUE(QDir(attendu).exists());

  environnement.Definir("XDG_DATA_HOME", QString());
  environnement.Definir("HOME", QString());
  EXPECT_EQ(application->GetRepertoireDonneesApplication(), RepertoireExecutable());
}

TEST_F(Application, TemporaryFolderWithoutTmpdirIsTheSystemOne) {
  TEnvironnement environnement;
  environnement.Definir("TMPDIR", QString());
  // The folder name takes its number from this version: "7.1" gives "-7-". The setting is static
  // and shared by the process, so the last line clears it for the tests that follow.
  QCoreApplication::setApplicationVersion("7.1");
  const QString dossier = application->GetRepertoireTemporaireApplication();
  EXPECT_EQ(dossier, QDir::tempPath() + "/Brenmoor/" + application->GetNom() + "-7-TApplicationEssai/");
  EXPECT_TRUE(QDir(dossier).exists());
  QCoreApplication::setApplicationVersion(QString());
}

}  // namespace
