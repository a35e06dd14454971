#pragma once
// The preview view of the text-file user import: a delimited-text source
// whose format options are the product's (TOptionsFormatImportKV), read and
// written with the preview's own in a saved format's "GENERAL" sub-tree.

#include "import/simulation/ImportSimulation.h"
#include "import/utilisateurs/OptionsFormatKV.h"

class TViewImportSimulationUtilisateurs : public TViewImportSimulation {
 public:
  TViewImportSimulationUtilisateurs();

  TOptionsFormatImportKV* OptionsFormatKV() const { return static_cast<TOptionsFormatImportKV*>(OptionsFormat()); }

  void LireOptions(const TProprietes& proprietes) override;
  void EcrireOptions(TProprietes& proprietes) const override;
};
