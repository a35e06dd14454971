// Every test of the folder runs with the order check of the indexes on and
// the classes of the serialisation and database libraries declared.
#include <gtest/gtest.h>

#include "database/EnregistrementDatabase.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "serialisation/options/OptionsLibrairies.h"

namespace {

class TEnvironnementXi : public ::testing::Environment {
 public:
  void SetUp() override {
    OptionsLibrairies().xi.verifindexes = true;
    EnregistrerClassesSerialisation();
    EnregistrerClassesDatabase();
  }
};

[[maybe_unused]] ::testing::Environment* const Environnement =
    ::testing::AddGlobalTestEnvironment(new TEnvironnementXi);

}  // namespace
