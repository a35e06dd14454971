/*
 * Previews the user import from delimited text. The constructor installs the
 * TOptionsFormatImportKV that OptionsFormatKV() casts to without a check, and reading and writing
 * handle the preview's own options before those.
 */
#include "import/utilisateurs/SimulationUtilisateurs.h"

TViewImportSimulationUtilisateurs::TViewImportSimulationUtilisateurs()
    : TViewImportSimulation(TypeSourceImport::tsiTexteAvecSeparateur) {
  SetOptionsFormat(std::make_unique<TOptionsFormatImportKV>());
}

void TViewImportSimulationUtilisateurs::LireOptions(const TProprietes& proprietes) {
  TViewImportSimulation::LireOptions(proprietes);
  OptionsFormatKV()->LireOptions(proprietes);
}

void TViewImportSimulationUtilisateurs::EcrireOptions(TProprietes& proprietes) const {
  TViewImportSimulation::EcrireOptions(proprietes);
  OptionsFormatKV()->EcrireOptions(proprietes);
}
