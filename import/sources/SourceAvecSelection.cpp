/*
 * Fills the catalogue of possible fields separately from the offered list, so a field added here
 * enters no mapping until SetListeChamps offers it.
 */
#include "import/sources/SourceAvecSelection.h"

void TSourceImportAvecSelection::ViderChamps() {
  FChampSource.clear();
  FTousChampsSource.clear();
}

void TSourceImportAvecSelection::AjouterChampSelection(const QString& table, const QString& champ) {
  FTousChampsSource.push_back(TypeChampSelection{table, champ});
}

void TSourceImportAvecSelection::InitialiserCorrespondance(std::unique_ptr<TCorrespondanceImport>& correspondance) {
  if (correspondance) correspondance->Vider();
  else correspondance = std::make_unique<TCorrespondanceImport>(true);
  // With nothing offered the mapping ends empty, never null.
  for (const QString& champ : FChampSource) correspondance->Associer(champ, nullptr);
}
