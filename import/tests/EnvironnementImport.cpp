#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

#include "foundation/tests/OutilsEssais.h"

namespace {

// One offscreen Qt application for the program: the clipboard source and the dialogs need it.
class TApplicationImport : public testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A program folder of the program's own: the windows' default formats are written there.
    if (qEnvironmentVariableIsEmpty("KV_REPERTOIRE_PROGRAMME") && FProgramme.isValid())
      qputenv("KV_REPERTOIRE_PROGRAMME", FProgramme.path().toLocal8Bit());
    FQt = CreerApplicationQtEssai<QApplication>();
  }
  void TearDown() override { FQt.reset(); }

 private:
  std::unique_ptr<QApplication> FQt;
  QTemporaryDir FProgramme;
};

testing::Environment* const ApplicationImport = testing::AddGlobalTestEnvironment(new TApplicationImport);

}  // namespace
