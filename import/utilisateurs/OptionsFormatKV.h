#pragma once
// The product's format options of an import, saved with every import
// format in its "GENERAL" sub-tree (docs/formats/formats-import.md).

#include <cstdint>

#include "import/champs/ChampsImportExport.h"

enum class TypeModeCreationImport : uint8_t { mciAjout, mciRemplacementPartiel, mciRemplacementTotal };

class TOptionsFormatImportKV : public TOptionsFormatImportExport {
 public:
  TOptionsFormatImportKV();

  // Carried through the saved formats only: nothing in the user import acts on them.
  TypeModeCreationImport ModeCreationImport() const { return FModeCreationImport; }
  void SetModeCreationImport(TypeModeCreationImport v) { FModeCreationImport = v; }
  bool DetruireAffectationEtudiant() const { return FDetruireAffectationEtudiant; }
  void SetDetruireAffectationEtudiant(bool v) { FDetruireAffectationEtudiant = v; }

  // A number outside its kind's values reads as the first value.
  void LireOptions(const TProprietes& props) override;
  void EcrireOptions(TProprietes& props) override;

 private:
  TypeModeCreationImport FModeCreationImport = TypeModeCreationImport::mciAjout;
  bool FDetruireAffectationEtudiant = false;
};
