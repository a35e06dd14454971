#pragma once
// The variables of the whole program run in the test process: its folders in
// `dossier`, free ports, no stop after the start, and the supervisor's first
// password in a file only its owner reads (as the README says). Put back as
// they were when it goes. TApplicationScenarioEssai is the program itself,
// running a scenario at its first idle turn.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <initializer_list>
#include <utility>

#include "controller/programme/ApplicationControleur.h"

class TEnvironnementProgrammeEssai {
 public:
  TEnvironnementProgrammeEssai(const QTemporaryDir& dossier, const QString& motDePasseSPR) {
    EXPECT_TRUE(QDir().mkpath(dossier.filePath("run")));
    QFile::setPermissions(dossier.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile spr(dossier.filePath("spr.txt"));
    EXPECT_TRUE(spr.open(QIODevice::WriteOnly));
    spr.write(motDePasseSPR.toUtf8() + "\n");
    spr.close();
    spr.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const auto& [nom, valeur] : std::initializer_list<std::pair<const char*, QString>>{
             {"XDG_DATA_HOME", dossier.filePath("donnees")},
             {"XDG_RUNTIME_DIR", dossier.filePath("run")},
             {"KV_DONNEES_COMMUNES", dossier.filePath("commun")},
             {"KV_REPERTOIRE_PROGRAMME", dossier.filePath("programme")},
             {"KVCONTROLEUR_PORT_TCP", "0"},
             {"KVCONTROLEUR_PORT_UDP", "0"},
             {"KVCONTROLEUR_ARRET_APRES_DEMARRAGE", ""},
             {"KVCONTROLEUR_MOT_DE_PASSE_SPR_FICHIER", dossier.filePath("spr.txt")}}) {
      FAnciennes.append({nom, qgetenv(nom)});
      if (valeur.isEmpty()) qunsetenv(nom);
      else qputenv(nom, valeur.toLocal8Bit());
    }
  }
  ~TEnvironnementProgrammeEssai() {
    for (const auto& [nom, valeur] : FAnciennes) {
      if (valeur.isNull()) qunsetenv(nom);
      else qputenv(nom, valeur);
    }
  }
  TEnvironnementProgrammeEssai(const TEnvironnementProgrammeEssai&) = delete;
  TEnvironnementProgrammeEssai& operator=(const TEnvironnementProgrammeEssai&) = delete;

 private:
  QList<std::pair<const char*, QByteArray>> FAnciennes;
};

// The program, with the scenario run at its first idle turn and its end asked after.
class TApplicationScenarioEssai : public TApplicationControleur {
 public:
  std::function<void()> Scenario;

 protected:
  void VerifierInstallation() override {}
  void Demarrer() override {
    TApplicationControleur::Demarrer();
    QTimer::singleShot(0, [this] {
      if (Scenario) Scenario();
      DemanderTerminaison();
    });
  }
};
