#pragma once
// A source with field selection that gives no tuple: the fields are what the
// tests and the gallery look at.

#include "import/sources/SourceAvecSelection.h"

class TSourceSelectionEssai : public TSourceImportAvecSelection {
 public:
  void InitialiserSource() override {}
  bool ProchainTupleImport() override { return false; }
  void ImporterTuple(TCorrespondanceImport&) override {}
  QStringList GetEntreeCourante() override { return {}; }
  int32_t GetNumeroEntreeCourante() override { return 0; }
};
