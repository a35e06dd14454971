// Every test of the folder runs with the order check of the indexes on.
#include <gtest/gtest.h>

#include "serialisation/OptionsLibrairies.h"

namespace {

class TEnvironnementXi : public ::testing::Environment {
 public:
  void SetUp() override { OptionsLibrairies().xi.verifindexes = true; }
};

[[maybe_unused]] ::testing::Environment* const Environnement = ::testing::AddGlobalTestEnvironment(new TEnvironnementXi);

}  // namespace
