// Every test of the folder runs with the order check of the indexes on.
#include <gtest/gtest.h>

#include "serialisation/options/OptionsLibrairies.h"

namespace {

class TEnvironnementBaseUtilisateurs : public ::testing::Environment {
 public:
  void SetUp() override { OptionsLibrairies().xi.verifindexes = true; }
};

[[maybe_unused]] ::testing::Environment* const EnvironnementBaseUtilisateurs =
    ::testing::AddGlobalTestEnvironment(new TEnvironnementBaseUtilisateurs);

}  // namespace
