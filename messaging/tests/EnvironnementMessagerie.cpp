#include <QApplication>
#include <memory>

#include <gtest/gtest.h>

#include "foundation/tests/OutilsEssais.h"

namespace {

// One offscreen Qt application for the program: the dialogs need it, the
// wait steps of the mail client run its event loop.
class TApplicationMessagerie : public testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    FQt = CreerApplicationQtEssai<QApplication>();
  }
  void TearDown() override { FQt.reset(); }

 private:
  std::unique_ptr<QApplication> FQt;
};

testing::Environment* const ApplicationMessagerie = testing::AddGlobalTestEnvironment(new TApplicationMessagerie);

}  // namespace
