#pragma once
// Test vocabulary of the translation machinery: a program folder of the
// test process's own (KV_REPERTOIRE_PROGRAMME, set before any test runs),
// Config.lng and language modules written into it, and a reset of the
// process-wide translation state between tests.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "foundation/fichiers/RepertoireExecutable.h"
#include "foundation/noyau/ChainesRessource.h"
#include "platform/traduction/ChangementDeLangue.h"
#include "platform/traduction/DictionnaireTraductions.h"
#include "platform/traduction/ModulesCharges.h"

namespace test_traduction {

class TRepertoireProgramme : public testing::Environment {
 public:
  void SetUp() override {
    FDossier = std::make_unique<QTemporaryDir>();
    qputenv("KV_REPERTOIRE_PROGRAMME", FDossier->path().toLocal8Bit());
  }
  void TearDown() override { FDossier.reset(); }

 private:
  std::unique_ptr<QTemporaryDir> FDossier;
};
inline testing::Environment* const RepertoireProgramme = testing::AddGlobalTestEnvironment(new TRepertoireProgramme);

inline QString CheminProgramme(const QString& nom) { return RepertoireExecutable() + nom; }

inline void EcrireFichierProgramme(const QString& nom, const QByteArray& octets) {
  QFile f(CheminProgramme(nom));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(octets);
}

inline QByteArray LireFichierProgramme(const QString& nom) {
  QFile f(CheminProgramme(nom));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void EcrireConfig(const QByteArray& texte) {
  EcrireFichierProgramme(QStringLiteral("Config.lng"), texte);
  TChangementDeLangue::OublierConfiguration();
}

// A module translating `chaines` (name, text), with its locale entry unless `locale` is empty.
inline QByteArray Module(const QList<std::pair<QString, QString>>& chaines,
                         const QString& locale = QStringLiteral("en-GB")) {
  QByteArray module = EcrireModuleLangue(chaines, locale);
  if (locale.isEmpty()) module.replace("<chaine cle=\"ChangementDeLangue_RS_LocaleModuleDeRessources\"></chaine>", "");
  return module;
}

// Back to the program's own texts, no module, no dictionary, Config.lng forgotten.
inline void ReinitialiserTraduction() {
  TSingletonDictionnaireTraductions::Reinitialiser();
  const TypeModule attache = ModuleRessourcesDe(ModuleExecutable());
  if (attache != ModuleExecutable()) LibererModule(attache);
  DefinirModuleRessources(ModuleExecutable(), 0);
  TTableChainesRessource::Instance().RetirerTraductions();
  TChangementDeLangue::OublierConfiguration();
  QDir dossier(RepertoireExecutable());
  for (const QString& nom : dossier.entryList(QDir::Files)) dossier.remove(nom);
}

}  // namespace test_traduction
