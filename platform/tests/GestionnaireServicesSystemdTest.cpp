/*
 * Runs the service manager and its command-line verbs against the systemd backend without touching
 * the real systemd. A shell script named systemctl, found first in PATH, logs its calls to a file
 * and answers from state files, while units and registry hives live below one temporary folder.
 * The tests act through TServiceControlManager or the verbs, then compare the logged calls, the
 * unit text, the group list in the registry or the messages shown. The manager, the registry
 * store, the message stack and the environment variables are process-wide, so SetUp must install
 * them before a test acts and TearDown takes them away again.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "foundation/application/ApplicationBrenmoor.h"
#include "foundation/application/GestionnaireServicesNT.h"
#include "foundation/application/LigneDeCommande.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/application/ServiceNT.h"
#include "foundation/application/VerbesServiceNT.h"
#include "foundation/fichiers/RepertoireProgramme.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/registre/MagasinRegistre.h"
#include "foundation/tests/OutilsEssais.h"
#include "platform/reglages/MagasinRegistreFichier.h"
#include "platform/systemd/GestionnaireServicesSystemd.h"
#include "platform/systemd/UniteSystemd.h"

namespace {

// A systemctl that records its calls ("arg|arg|...") and answers "show" from
// a state file per unit (none: the unit is unknown); "enable" fails when the
// file "echec-enable" exists.
const char* const FauxSystemctl = R"(#!/bin/sh
ligne=""
for a in "$@"; do ligne="$ligne|$a"; done
echo "${ligne#|}" >> "$KV_ESSAI_JOURNAL"
case "$1" in
  show)
    for a in "$@"; do unite="$a"; done
    if [ -f "$KV_ESSAI_ETATS/$unite" ]; then cat "$KV_ESSAI_ETATS/$unite"
    else printf 'LoadState=not-found\nActiveState=inactive\n'; fi ;;
  enable)
    if [ -f "$KV_ESSAI_ETATS/echec-enable" ]; then echo "Failed to enable unit: Access denied" >&2; exit 1; fi ;;
esac
exit 0
)";

// Owns the manager and the registry store that the process-wide services point to. Tests that
// reuse the log call Appels() after their preparation, so that later checks see only the calls of
// the step under test.
class ServicesSystemd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir(racine.path()).mkpath("bin"));
    ASSERT_TRUE(QDir(racine.path()).mkpath("etats"));
    const QString script = racine.filePath("bin/systemctl");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(FauxSystemctl);
    f.close();
    // QFile creates files without the execute bit, and the script could not be started as a
    // program without it. The file is closed first because Linux refuses to run a file that is
    // still open for writing.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Kept for TearDown, and for the test that points PATH at a folder without systemctl.
    ancienPath = qgetenv("PATH");
    // The fake's folder comes first so that it wins over an installed systemctl. The old PATH
    // stays behind it because the script itself calls cat.
    qputenv("PATH", racine.filePath("bin").toUtf8() + ":" + ancienPath);
    // The script takes both paths from its environment, which the child process inherits from this
    // one.
    qputenv("KV_ESSAI_JOURNAL", racine.filePath("appels").toUtf8());
    qputenv("KV_ESSAI_ETATS", racine.filePath("etats").toUtf8());
    gestionnaire = std::make_unique<TGestionnaireServicesSystemd>(racine.filePath("unites"));
    registre = std::make_unique<TMagasinRegistreFichier>(racine.filePath("utilisateur"), racine.filePath("machine"));
    // Only raw pointers are passed here and on the next line; the fixture keeps ownership through
    // its unique_ptr members.
    DefinirGestionnaireServicesSysteme(gestionnaire.get());
    DefinirMagasinRegistre(registre.get());
    // Texts shown through the message stack end up in the messages list, where the tests read
    // them.
    AjouterService<IPileGestionMessageSimple>(
        Creer<TPileGestionMessageSimple>(Creer<TGestionnaireMessagesEssai>(&messages)));
    service.SetIdentifiant("CTRLKV100Service");
    service.SetTitre("Ctrl KV100");
    service.SetDescription("Contrôleur KORVANE");
    service.SetGroupe("KORVANE");
    // These come back in the unit's command after the executable and before "-svc".
    service.SetParametresLigneDeCommande({"-port", "49300"});
  }
  // The global pointers are cleared here, while the objects still exist; the members are destroyed
  // only after TearDown has returned.
  void TearDown() override {
    DefinirGestionnaireServicesSysteme(nullptr);
    DefinirMagasinRegistre(nullptr);
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    TCmdLine::DefinirParametres({});
    qputenv("PATH", ancienPath);
    qunsetenv("KV_ESSAI_JOURNAL");
    qunsetenv("KV_ESSAI_ETATS");
  }

  // Returns the systemctl calls since the last read, one string per call, such as
  // "enable|A1.service". Reading deletes the log, so a second call in a row gives an empty list,
  // and a missing log means that systemctl was not run.
  QStringList Appels() {
    QFile f(racine.filePath("appels"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList appels = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    f.close();
    f.remove();
    return appels;
  }
  // A unit that does not exist reads as an empty string, which the tests use as proof that nothing
  // was written or that it was removed.
  QString Unite(const QString& nom) {
    QFile f(racine.filePath("unites/" + nom + ".service"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // Sets what the fake prints for "show" on this unit. The script uses its last argument as the
  // file name, so the name needs the ".service" suffix. The state stays fixed until rewritten:
  // stop or disable do not change it.
  void Etat(const QString& nom, const char* chargement, const char* activite) {
    QFile f(racine.filePath("etats/" + nom + ".service"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("LoadState=") + chargement + "\nActiveState=" + activite + "\n");
  }
  // Installs a service with just an identifier and a title. ASSERT_TRUE needs a function returning
  // void, and a failure leaves only this helper: the calling test goes on.
  void Installer(const QString& identifiant, const QString& titre) {
    TServiceNTBrenmoor s;
    s.SetIdentifiant(identifiant);
    s.SetTitre(titre);
    ASSERT_TRUE(TServiceControlManager::InstallerServiceNT(s));
  }
  // Reads the load order list back from the machine hive. It uses EXPECT because the ASSERT macros
  // cannot be used in a function that returns a value.
  QStringList Groupes() {
    TValeurRegistre valeur;
    EXPECT_EQ(registre->LireValeur(TypeRuche::Machine, CleOrdreGroupesServices, "List", valeur), CodeRegistre::Succes);
    EXPECT_EQ(valeur.Type, TypeValeurRegistre::MultiChaine);
    return valeur.Chaines;
  }
  // Seeds the load order before an install. The key is spelled out here while Groupes() goes
  // through CleOrdreGroupesServices, so a seeded list is read back only if that constant names the
  // same key.
  void EcrireGroupes(const QStringList& groupes) {
    ASSERT_EQ(registre->EcrireValeur(TypeRuche::Machine, "\\SYSTEM\\CurrentControlSet\\Control\\ServiceGroupOrder",
                                     "List", TValeurRegistre::DeMultiChaine(groupes)),
              CodeRegistre::Succes);
  }

  // Declared first and so destroyed last: the folder outlives the manager and the store that work
  // inside it.
  QTemporaryDir racine;
  QByteArray ancienPath;
  std::unique_ptr<TGestionnaireServicesSystemd> gestionnaire;
  std::unique_ptr<TMagasinRegistreFichier> registre;
  TServiceNTBrenmoor service;
  QStringList messages;
};

TEST_F(ServicesSystemd, InstallationWritesAndEnablesTheUnit) {
  // The service's group is "KORVANE" and the list holds "korvane". The comparison ignores case, so
  // the install must add no second entry.
  EcrireGroupes({"Base", "korvane"});
  EXPECT_TRUE(TServiceControlManager::InstallerServiceNT(service));
  // The comparison is exact in content and order: systemd rereads its units after the new file is
  // written, and then the unit is enabled.
  EXPECT_EQ(Appels(), (QStringList{"daemon-reload", "enable|CTRLKV100Service.service"}));
  TypeUniteService unite;
  // Parsing the unit back undoes the quoting, so the checks below compare plain values rather than
  // the file's spelling.
  ASSERT_TRUE(LireUniteService(Unite("CTRLKV100Service"), unite));
  // The title "Ctrl KV100" is stored with the prefix "Brenmoor - ", which the searches by maker
  // rely on.
  EXPECT_EQ(unite.NomAffiche, "Brenmoor - Ctrl KV100");
  EXPECT_EQ(unite.Description, "Contrôleur KORVANE");
  // The install adds "-svc" at the end, after the service's own parameters.
  EXPECT_EQ(unite.Commande, (QStringList{CheminExecutable(), "-port", "49300", "-svc"}));
  EXPECT_TRUE(Unite("CTRLKV100Service").contains("Restart=on-failure\n"));
  EXPECT_TRUE(Unite("CTRLKV100Service").contains("WantedBy=multi-user.target\n"));
  EXPECT_EQ(Groupes(), (QStringList{"Base", "korvane"}));  // present in another case
}

// The group is recorded before the existing unit makes the install fail, so a refused install
// still changes the registry: {"KORVANE"} becomes {"KORVANE", "SECOND"}, with the new group at the
// end.
TEST_F(ServicesSystemd, TheGroupIsAppendedEvenWhenTheServiceExists) {
  EXPECT_TRUE(TServiceControlManager::InstallerServiceNT(service));
  EXPECT_EQ(Groupes(), QStringList{"KORVANE"});
  // Drops the calls of the first install, so the empty log below speaks of the second one alone.
  Appels();
  service.SetGroupe("SECOND");
  EXPECT_FALSE(TServiceControlManager::InstallerServiceNT(service));
  EXPECT_TRUE(Appels().isEmpty());
  EXPECT_EQ(Groupes(), (QStringList{"KORVANE", "SECOND"}));
}

TEST_F(ServicesSystemd, AnUnreadableOrderIsLeftAsItIsAndTheInstallFails) {
  EcrireGroupes({"Base"});
  // The hive is overwritten behind the store's back with text that does not parse, so the next
  // read of the group list has to fail.
  QFile ruche(registre->FichierRuche(TypeRuche::Machine));
  ASSERT_TRUE(ruche.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ruche.write("<pas du XML");
  ruche.close();
  // A service whose group cannot be recorded is not installed: the unit goes again.
  EXPECT_FALSE(TServiceControlManager::InstallerServiceNT(service));
  // The error text has to carry the name of the group that could not be recorded.
  EXPECT_TRUE(TServiceControlManager::DerniereErreur().contains("KORVANE"))
      << qPrintable(TServiceControlManager::DerniereErreur());
  EXPECT_FALSE(QFile::exists(gestionnaire->CheminUnite("CTRLKV100Service")));
  // Called directly, the append must also refuse. Treating an unreadable list as an empty one
  // would replace the hive and lose its other content.
  EXPECT_FALSE(TServiceControlManager::AjouterGroupeAOrdreDeChargement("KORVANE"));
  ASSERT_TRUE(ruche.open(QIODevice::ReadOnly));
  EXPECT_EQ(ruche.readAll(), "<pas du XML");
}

// A process that already runs as the service refuses at once: no systemctl call is made and no
// unit is written.
TEST_F(ServicesSystemd, AServiceProcessDoesNotInstall) {
  service.DefinirEstLance(true);
  EXPECT_FALSE(TServiceControlManager::InstallerServiceNT(service));
  EXPECT_TRUE(Appels().isEmpty());
  EXPECT_TRUE(Unite("CTRLKV100Service").isEmpty());
}

TEST_F(ServicesSystemd, AFailedEnableLeavesNoUnit) {
  // The temporary QFile creates an empty file and closes it at the end of the statement. The
  // script tests only that the file exists.
  QFile(racine.filePath("etats/echec-enable")).open(QIODevice::WriteOnly);
  EXPECT_FALSE(TServiceControlManager::InstallerServiceNT(service));
  // The second reload follows the removal of the unit, so that systemd forgets the file it had
  // just read.
  EXPECT_EQ(Appels(), (QStringList{"daemon-reload", "enable|CTRLKV100Service.service", "daemon-reload"}));
  EXPECT_FALSE(QFile::exists(gestionnaire->CheminUnite("CTRLKV100Service")));
}

TEST_F(ServicesSystemd, RemovalStopsDisablesAndDeletes) {
  ASSERT_TRUE(TServiceControlManager::InstallerServiceNT(service));
  Appels();
  EXPECT_TRUE(TServiceControlManager::DesinstallerServiceNT(service));
  // With --now, one disable call also stops the service. The reload comes last, once the file is
  // gone.
  EXPECT_EQ(Appels(), (QStringList{"disable|--now|CTRLKV100Service.service", "daemon-reload"}));
  EXPECT_FALSE(QFile::exists(gestionnaire->CheminUnite("CTRLKV100Service")));
  // The unit no longer exists, so a repeated removal reports failure instead of passing silently.
  EXPECT_FALSE(TServiceControlManager::DesinstallerServiceNT(service));
  // The unit's path is built from the identifier, so one that contains slashes is refused.
  EXPECT_FALSE(TServiceControlManager::DesinstallerServiceNT("../etc/passwd"));
}

TEST_F(ServicesSystemd, StateAndStop) {
  // No state file exists yet, so the fake answers "not-found", which reads as an unknown state and
  // as not installed.
  EXPECT_EQ(TServiceControlManager::EtatDuServiceNT(service), EtatServiceNT::Inconnu);
  EXPECT_FALSE(TServiceControlManager::ServiceNTEstInstalle(service));
  Etat("CTRLKV100Service", "loaded", "active");
  EXPECT_EQ(TServiceControlManager::EtatDuServiceNT("CTRLKV100Service"), EtatServiceNT::Lance);
  EXPECT_TRUE(TServiceControlManager::StopperServiceNT("CTRLKV100Service"));
  // Only the last entry is compared because the state queries above are logged too. With
  // --no-block systemctl does not wait for the stop to finish, so success means that the request
  // was accepted, not that the service has stopped.
  EXPECT_EQ(Appels().last(), "stop|--no-block|CTRLKV100Service.service");
}

// Parses text only, so it needs neither the fixture nor the fake. A failed unit counts as stopped,
// and empty output counts as unknown. The "activating" row gives its two lines in reverse order,
// so the parser must go by key and not by position.
TEST(EtatSystemd, StatesFromSystemctlShow) {
  struct Cas {
    const char* sortie;
    int etat;
  };
  const Cas cas[] = {
      {"LoadState=not-found\nActiveState=inactive\n", EtatServiceNT::Inconnu},
      {"LoadState=loaded\nActiveState=inactive\n", EtatServiceNT::Arrete},
      {"LoadState=loaded\nActiveState=failed\n", EtatServiceNT::Arrete},
      {"ActiveState=activating\nLoadState=loaded\n", EtatServiceNT::DemarrageEnCours},
      {"LoadState=loaded\nActiveState=deactivating\n", EtatServiceNT::ArretEnCours},
      {"LoadState=loaded\nActiveState=active\n", EtatServiceNT::Lance},
      {"LoadState=loaded\nActiveState=reloading\n", EtatServiceNT::ReprisEnCours},
      {"", EtatServiceNT::Inconnu},
  };
  for (const Cas& c : cas) EXPECT_EQ(EtatDepuisSystemctlShow(c.sortie), c.etat) << c.sortie;
}

// Removes six services whose reported states differ and checks the sentence chosen for each. The
// fake keeps giving the state set here even after the disable, which is how a service can still
// appear to be running once its removal was asked for.
TEST_F(ServicesSystemd, EachRemovalStateGetsItsReport) {
  struct Cas {
    // A null chargement means that no state file is written, so the fake answers "not-found" and
    // the report says the service is gone.
    const char* nom;
    const char* chargement;
    const char* activite;
  };
  const Cas cas[] = {
      {"A1", nullptr, nullptr},         {"A2", "loaded", "inactive"}, {"A3", "loaded", "activating"},
      {"A4", "loaded", "deactivating"}, {"A5", "loaded", "active"},   {"A6", "loaded", "reloading"},
  };
  for (const Cas& c : cas) {
    Installer(c.nom, QStringLiteral("Ctrl ") + c.nom);
    if (c.chargement) Etat(c.nom, c.chargement, c.activite);
  }
  // Its title lacks "Ctrl", so the removal below must leave it alone.
  Installer("Autre", "Autre produit");
  Appels();
  QString rapport;
  EXPECT_TRUE(TServiceControlManager::DesinstallerServicesBrenmoor("Ctrl", rapport));
  // The report has one line per matching service in the order A1 to A6, with no separator at the
  // end: a trailing one would give a seventh, empty string.
  EXPECT_EQ(rapport.split("\r\n"),
            (QStringList{
                "Le service Brenmoor - Ctrl A1 a été supprimé, il n'est plus enregistré comme service ...",
                "Le service Brenmoor - Ctrl A2 est arrêté, vous devez fermer le gestionnaire des services et "
                "recommencer l'opération ou redémarrer l'ordinateur.",
                "Le service Brenmoor - Ctrl A3 est en cours de démarrage ...",
                "Le service Brenmoor - Ctrl A4 est en cours d'arrêt ...",
                "Le service Brenmoor - Ctrl A5 est lancé ...",
                "Le service Brenmoor - Ctrl A6 est en cours de redémarrage ...",
            }));
  // Read once into a variable because Appels() empties the log, and both checks need the same
  // calls.
  const QStringList appels = Appels();
  EXPECT_TRUE(appels.contains("disable|--now|A1.service"));
  EXPECT_FALSE(appels.contains("disable|--now|Autre.service"));
  EXPECT_TRUE(QFile::exists(gestionnaire->CheminUnite("Autre")));
}

TEST_F(ServicesSystemd, ACriterionThatNamesEveryServiceIsRefused) {
  Installer("A1", "Ctrl A1");
  Appels();
  // "Brenmoor" and " - " are both part of the prefix "Brenmoor - " put before the titles, so they
  // would match each installed service just as a blank criterion would.
  for (const char* critere : {"", "  ", "Brenmoor", " - "}) {
    QString rapport;
    EXPECT_FALSE(TServiceControlManager::DesinstallerServicesBrenmoor(critere, rapport)) << critere;
    EXPECT_TRUE(rapport.startsWith("Aucun critère précis")) << critere;
  }
  // The refusal comes before any systemctl call, and the unit file stays.
  EXPECT_TRUE(Appels().isEmpty());
  EXPECT_TRUE(QFile::exists(gestionnaire->CheminUnite("A1")));
}

TEST_F(ServicesSystemd, FindingTheMakersServices) {
  Installer("A1", "Ctrl A1");
  Installer("B2", "Serveur B2");
  QDir().mkpath(racine.filePath("unites"));
  // A unit from elsewhere in the same folder. Its description has no "Brenmoor - " prefix, so the
  // search must pass over it.
  QFile etranger(racine.filePath("unites/etranger.service"));
  ASSERT_TRUE(etranger.open(QIODevice::WriteOnly));
  etranger.write("[Unit]\nDescription=Autre chose\n[Service]\nExecStart=/usr/bin/x\n");
  etranger.close();
  QStringList noms, titres;
  // Empty title and path criteria filter nothing, so both installed services come back, with names
  // and titles at matching positions.
  EXPECT_TRUE(TServiceControlManager::ChercherServicesBrenmoor(noms, titres, QString(), QString()));
  EXPECT_EQ(noms, (QStringList{"A1", "B2"}));
  EXPECT_EQ(titres, (QStringList{"Brenmoor - Ctrl A1", "Brenmoor - Serveur B2"}));
  // The path is given in lower case and must still match: paths are compared without regard to
  // case, while the title criterion is not.
  EXPECT_TRUE(TServiceControlManager::IlExisteUnServiceBrenmoor("Serveur", CheminExecutable().toLower()));
  EXPECT_FALSE(TServiceControlManager::IlExisteUnServiceBrenmoor("Serveur", "/opt/autre"));
  EXPECT_FALSE(TServiceControlManager::IlExisteUnServiceBrenmoor("serveur", QString()));  // case counts
  EXPECT_TRUE(TServiceControlManager::IlExisteUnServiceBrenmoor());
}

// Adds the application object that the verbs report to. Lancer() plays one command line and gives
// its exit status.
class VerbesSystemd : public ServicesSystemd {
 protected:
  void SetUp() override {
    ServicesSystemd::SetUp();
    application = Creer<TApplicationDBBrenmoor>();
  }
  void TearDown() override {
    // The application is held by a plain pointer, so it is released by hand, before the base class
    // removes the services.
    application->Liberer();
    // ServiceNTBrenmoor() outlives the test, so parameters left by an install would otherwise
    // reach the next one.
    ServiceNTBrenmoor().SetParametresLigneDeCommande({});
    ServicesSystemd::TearDown();
  }
  // The first element stands for the program's own path, as in argv. The verb must be recognised
  // even when it then fails; success or failure shows only in the returned status.
  int Lancer(const QStringList& parametres) {
    TCmdLine::DefinirParametres(QStringList{"/opt/kv/kvcontroleur"} + parametres);
    EXPECT_TRUE(TraiterVerbesServiceNT(*application));
    return application->GetCodeSortie();
  }
  TApplicationDBBrenmoor* application = nullptr;
};

TEST_F(VerbesSystemd, InstallThenRemoveFromTheCommandLine) {
  // Arguments that are not options of the verb itself are carried into the service's command. The
  // last two hold a space, a quote and a dollar sign to test the quoting.
  EXPECT_EQ(Lancer({"-InstallerServiceNT", "-Identifiant", "KVESSAI", "-Titre", "Essai", "-Descriptif", "Un essai",
                    "-NomApplication", "Contrôleur KV", "-base", "/srv/kv/base 1.profils", "a\"b$c"}),
            0);
  EXPECT_EQ(messages,
            QStringList{"Au prochain démarrage de l'ordinateur Contrôleur KV sera exécuté comme un service."});
  // The quote gets a backslash and the dollar is doubled, since systemd would expand a single one:
  // a"b$c becomes "a\"b$$c". The quotes around the path keep its space inside one argument.
  EXPECT_TRUE(Unite("KVESSAI").contains("ExecStart=\"" + CheminExecutable() +
                                        "\" \"-base\" \"/srv/kv/base 1.profils\" \"a\\\"b$$c\" \"-svc\"\n"));
  messages.clear();
  EXPECT_EQ(Lancer({"-DesinstallerServiceNT", "-Identifiant", "KVESSAI", "-NomApplication", "Contrôleur KV"}), 0);
  EXPECT_EQ(messages, QStringList{"Au prochain démarrage de l'ordinateur Contrôleur KV ne sera plus exécuté comme un "
                                  "service."});
  EXPECT_TRUE(Unite("KVESSAI").isEmpty());
}

// "/install" suppresses the success message and is dropped from the carried arguments, so the
// command keeps only "-port 49300" and the added "-svc".
TEST_F(VerbesSystemd, TheSilenceSwitchIsNotCarriedIntoTheService) {
  EXPECT_EQ(Lancer({"-InstallerServiceNT", "-Identifiant", "KVESSAI", "-Titre", "Essai", "-Descriptif", "Un essai",
                    "/install", "-NomApplication", "KV", "-port", "49300"}),
            0);
  EXPECT_TRUE(messages.isEmpty());
  TypeUniteService unite;
  ASSERT_TRUE(LireUniteService(Unite("KVESSAI"), unite));
  EXPECT_EQ(unite.Commande, (QStringList{CheminExecutable(), "-port", "49300", "-svc"}));
}

// Each failure says why; the system's text stays as the last line.
TEST_F(VerbesSystemd, FailuresEndWithANonZeroStatusAndNameTheirCause) {
  const QStringList installer{
      "-InstallerServiceNT", "-Identifiant", "KVESSAI", "-Titre", "T", "-Descriptif", "D", "-NomApplication", "N"};
  const QStringList desinstaller{"-DesinstallerServiceNT", "-Identifiant", "KVESSAI", "-NomApplication", "N"};
  // Preparer sets up the failure just before the verb runs, and Cause is text that the first line
  // of the message must contain.
  struct Cas {
    const char* Nom;
    std::function<void()> Preparer;
    QStringList Parametres;
    const char* Cause;
  };
  const Cas cas[] = {
      {"nom invalide",
       [] {},
       {"-InstallerServiceNT", "-Identifiant", "../evil", "-Titre", "T", "-Descriptif", "D", "-NomApplication", "N"},
       "Nom de service invalide : \"../evil\""},
      {"non installé", [] {}, desinstaller, "Le service KVESSAI n'est pas installé"},
      {"déjà présent", [this] { Installer("KVESSAI", "Essai"); }, installer, "Le service KVESSAI est déjà installé"},
      {"systemctl en échec", [this] { QFile(racine.filePath("etats/echec-enable")).open(QIODevice::WriteOnly); },
       installer, "« systemctl enable KVESSAI.service » a échoué (code 1) : Failed to enable unit: Access denied"},
      {"systemctl absent", [] { qputenv("PATH", "/nulle-part"); }, installer, "La commande systemctl est introuvable"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Units and the failure marker of the previous case are cleared. A leftover KVESSAI unit would
    // turn the next install into "déjà installé" and hide the cause being tested.
    QDir(racine.filePath("unites")).removeRecursively();
    QFile::remove(racine.filePath("etats/echec-enable"));
    c.Preparer();
    messages.clear();
    EXPECT_EQ(Lancer(c.Parametres), 1);
    // Undone before the assertions and for all cases, as one of them replaces PATH; the next case
    // would otherwise not find the fake.
    qputenv("PATH", racine.filePath("bin").toUtf8() + ":" + ancienPath);
    ASSERT_EQ(messages.size(), 1);
    const QStringList lignes = messages.first().split("\r\n");
    // Exactly two lines are expected: the cause, then the fixed request to try again later.
    ASSERT_EQ(lignes.size(), 2) << qPrintable(messages.first());
    EXPECT_TRUE(lignes.first().contains(QString::fromUtf8(c.Cause))) << qPrintable(lignes.first());
    EXPECT_EQ(lignes.last(), "Veuillez renouveler l'opération plus tard.");
  }
  EXPECT_FALSE(QFile::exists(racine.filePath("unites/KVESSAI.service"))) << "the failed enable removed its unit";
  messages.clear();
  // A blank criterion is refused from the command line too, with status 1 and a single message.
  EXPECT_EQ(Lancer({"-DesinstallerServicesNTBrenmoor", "-Critere", ""}), 1);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages.first().startsWith("Aucun critère précis"));
}

}  // namespace
