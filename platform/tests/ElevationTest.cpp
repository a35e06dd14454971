/*
 * Checks how a command is prepared and run with administrator rights, with and without root.
 * Arguments must arrive whole, with spaces, quotes and shell characters untouched.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <QFile>
#include <QTemporaryDir>

#include "platform/systeme/Elevation.h"

namespace {

TEST(Elevation, RootRunsTheProgramItselfWithItsArguments) {
  if (!EstAdministrateur()) {
    // Without root the list may be empty; otherwise its first item must be pkexec.
    const QStringList commande = CommandeElevee("/opt/kv/kvcontroleur", {"-a b"});
    if (!commande.isEmpty()) {
      EXPECT_TRUE(commande.first().endsWith("pkexec"));
    }
    return;
  }
  EXPECT_EQ(CommandeElevee("/opt/kv/kvcontroleur", {"-Titre", "a \"b\"; c"}),
            (QStringList{"/opt/kv/kvcontroleur", "-Titre", "a \"b\"; c"}));
}

TEST(Elevation, StartsAndWaitsWithoutAShell) {
  if (!EstAdministrateur()) GTEST_SKIP() << "needs root (pkexec would ask for a password)";
  QTemporaryDir dossier;
  // Reaches the program as one argument, untouched.
  const QString cible = dossier.filePath("un fichier; \"cité\" $(echo x) `id`");
  EXPECT_TRUE(LancerEnAdministrateur("touch", {cible}, 30000));
  EXPECT_TRUE(QFile::exists(cible));
  // A program that cannot be started gives false, not an exception.
  EXPECT_FALSE(LancerEnAdministrateur(dossier.filePath("absent"), {}, 1000));
}

}  // namespace
