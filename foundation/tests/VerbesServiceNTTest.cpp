/*
 * Checks how the command line becomes a service verb, a list of extra parameters and argument
 * arrays, and what handling the verb does to the messages and the exit code. A test sets the line
 * through Definir, calls the function under test, then reads `messages` or the application. The
 * command line and the message service are shared by the whole process, so the fixture puts both
 * back after each test.
 */
#include <gtest/gtest.h>

#include "foundation/application/ApplicationBrenmoor.h"
#include "foundation/application/LigneDeCommande.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/application/ServiceNT.h"
#include "foundation/application/VerbesServiceNT.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/tests/OutilsEssais.h"

namespace {

class VerbesServiceNT : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler receives the address of `messages`, so the texts it is given can be compared
    // there.
    AjouterService<IPileGestionMessageSimple>(
        Creer<TPileGestionMessageSimple>(Creer<TGestionnaireMessagesEssai>(&messages)));
    application = Creer<TApplicationDBBrenmoor>();
  }
  void TearDown() override {
    application->Liberer();
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    TCmdLine::DefinirParametres({});
  }
  static void Definir(const QStringList& parametres) {
    // The program path takes the first place, as in argv, and the parameters under test come after
    // it.
    TCmdLine::DefinirParametres(QStringList{"/opt/kv/prog"} + parametres);
  }
  TApplicationDBBrenmoor* application = nullptr;
  QStringList messages;
};

TEST_F(VerbesServiceNT, TheVerbOfTheCommandLine) {
  struct Cas {
    QStringList parametres;
    TypeVerbeServiceNT verbe;
  };
  // Both "-" and "/" introduce a verb, the removal of all Brenmoor services wins over an
  // installation named before it, and a verb placed after "--" does not count.
  const Cas cas[] = {
      {{}, TypeVerbeServiceNT::Aucun},
      {{"-InstallerServiceNT"}, TypeVerbeServiceNT::Installer},
      {{"/DesinstallerServiceNT"}, TypeVerbeServiceNT::Desinstaller},
      {{"-InstallerServiceNT", "-DesinstallerServicesNTBrenmoor"}, TypeVerbeServiceNT::DesinstallerServicesBrenmoor},
      {{"--", "-InstallerServiceNT"}, TypeVerbeServiceNT::Aucun},
  };
  for (const Cas& c : cas) {
    Definir(c.parametres);
    EXPECT_EQ(VerbeServiceNTDeLaLigneDeCommande(), c.verbe) << c.parametres.join(' ').toStdString();
  }
}

TEST_F(VerbesServiceNT, OtherParametersAreCarriedOneArgumentEach) {
  Definir({"-InstallerServiceNT", "-Identifiant", "KV", "-port", "49 300", "-Titre", "T", "a\"b", "-Groupe", "G",
           "-NomApplication", "N", "-Descriptif", "D", "--", "dbg"});
  // The verb, the known options with their values, and everything from "--" on are left out. "49
  // 300" stays one argument despite its space, and the quote in the other is kept as it is.
  EXPECT_EQ(ParametresSupplementairesServiceNT(), (QStringList{"-port", "49 300", "a\"b"}));
}

TEST_F(VerbesServiceNT, AMissingValueIsShownAndTheRunFails) {
  Definir({"-InstallerServiceNT", "-Identifiant", "KV", "-Descriptif", "D", "-NomApplication", "N"});
  // True says that a verb was found, not that it succeeded: the failure shows in the exit code.
  // Groupe is absent too, but only Titre is reported.
  EXPECT_TRUE(TraiterVerbesServiceNT(*application));
  EXPECT_EQ(messages, QStringList{"Paramètre \"Titre\" manquant"});
  EXPECT_EQ(application->GetCodeSortie(), 1);
}

TEST_F(VerbesServiceNT, RemovingTheMakersServicesNeedsNoIdentifier) {
  Definir({"-DesinstallerServicesNTBrenmoor", "-Critere", "Ctrl"});
  EXPECT_TRUE(TraiterVerbesServiceNT(*application));
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(application->GetCodeSortie(), 0);
}

TEST_F(VerbesServiceNT, NoVerbNothingDone) {
  Definir({"-port", "1"});
  // False tells the caller that the line holds no verb, even though it has other parameters.
  EXPECT_FALSE(TraiterVerbesServiceNT(*application));
  EXPECT_TRUE(messages.isEmpty());
}

TEST(VerbesServiceNTArguments, ElevatedCommandLinesAreArgumentArrays) {
  // An empty group still gives "-Groupe" followed by an empty argument, so that the option does
  // not take "-port" as its value. The quotes of the title need no escaping, since each argument
  // is an element of its own.
  EXPECT_EQ(ArgumentsInstallationServiceNT("KV", "Ctrl \"KV\"", "Le contrôleur", "", {"-port", "1"}, "Contrôleur KV"),
            (QStringList{"-InstallerServiceNT", "-Identifiant", "KV", "-Titre", "Ctrl \"KV\"", "-Descriptif",
                         "Le contrôleur", "-Groupe", "", "-port", "1", "-NomApplication", "Contrôleur KV"}));
  EXPECT_EQ(ArgumentsDesinstallationServiceNT("KV", "N"),
            (QStringList{"-DesinstallerServiceNT", "-Identifiant", "KV", "-NomApplication", "N"}));
  EXPECT_EQ(ArgumentsDesinstallationServicesBrenmoor("C"),
            (QStringList{"-DesinstallerServicesNTBrenmoor", "-Critere", "C"}));
}

}  // namespace
