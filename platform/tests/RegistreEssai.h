#pragma once
// Fixture of the registry tests: a file store in a temporary folder,
// installed as the program's store for the test.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "foundation/registre/Registre.h"
#include "foundation/tests/ImpressionQt.h"
#include "platform/reglages/MagasinRegistreFichier.h"

class RegistreFichier : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    Installer(FDossier.filePath(QStringLiteral("machine")));
  }
  void TearDown() override {
    LibererRegistreApplication();
    DefinirMagasinRegistre(nullptr);
  }

  // A store whose machine hive lives in `dossierMachine`.
  void Installer(const QString& dossierMachine) {
    FMagasin =
        std::make_unique<TMagasinRegistreFichier>(FDossier.filePath(QStringLiteral("utilisateur")), dossierMachine);
    DefinirMagasinRegistre(FMagasin.get());
  }

  // A machine hive that cannot be written by anyone, root included: its folder is under a file.
  void MachineImpossible() {
    EcrireFichier(FDossier.filePath(QStringLiteral("fichier")), "pas un dossier");
    Installer(FDossier.filePath(QStringLiteral("fichier/machine")));
  }

  // A machine hive that reads but refuses every write (its lock cannot be taken).
  void MachineEnLectureSeule(const QByteArray& contenu) {
    const QString dossier = FDossier.filePath(QStringLiteral("lecture-seule"));
    QDir().mkpath(dossier + QStringLiteral("/Registre.xml.lock"));
    EcrireFichier(dossier + QStringLiteral("/Registre.xml"), contenu);
    Installer(dossier);
  }

  static void EcrireFichier(const QString& chemin, const QByteArray& octets) {
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(octets);
  }

  static QByteArray LireFichier(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QByteArray Ruche(TypeRuche ruche) const { return LireFichier(FMagasin->FichierRuche(ruche)); }

  QTemporaryDir FDossier;
  std::unique_ptr<TMagasinRegistreFichier> FMagasin;
};
