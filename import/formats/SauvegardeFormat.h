#pragma once
// Saved import and export formats: everything the administrator set up for
// an import (the source's and the preview's settings, the product's format
// options, each table's mapping) or an export (the target's settings, each
// table's fields and their order), kept in one XML file. Each view writes
// its own entries into one property tree, which is the body of the file
// under the root "IMPORT" or "EXPORT" (docs/formats/formats-import.md).
//
// The tree lives as long as the object: reading a file replaces it whole
// (a file that does not read leaves it as it was), writing updates it and
// writes all of it, so entries read earlier and not touched since (another
// table's mapping) are written back unchanged. Failures are shown to the
// administrator (the simple-message service), never raised; at the screens'
// first reading of their default format (`initialisation`) a file that does
// not read shows nothing. Views and mappings are borrowed; any may be null.
// One thread at a time (the main thread, for the messages).

#include <QString>
#include <memory>

#include "serialisation/options/Proprietes.h"

class TViewImportBase;
class TViewExportBase;
class TViewExportCible;
class TViewImportSimulation;
class TCorrespondanceImport;

class TImportExportSauvegardeFormat {
 public:
  static constexpr const char* RacineImport = "IMPORT";
  static constexpr const char* RacineExport = "EXPORT";

  TImportExportSauvegardeFormat();
  ~TImportExportSauvegardeFormat();
  TImportExportSauvegardeFormat(const TImportExportSauvegardeFormat&) = delete;
  TImportExportSauvegardeFormat& operator=(const TImportExportSauvegardeFormat&) = delete;

  TProprietes& Proprietes() { return FProprietes; }

  void LireLesParametresDImport(const QString& fichier, TViewImportBase* vueBase, TViewImportSimulation* vueSource,
                                TCorrespondanceImport* correspondance, bool initialisation);
  void EcrireLesParametresDImport(const QString& fichier, TViewImportBase* vueBase, TViewImportSimulation* vueSource,
                                  const TCorrespondanceImport* correspondance);
  // The current table's mapping again, from the tree in memory.
  void LireLaCorrespondance(TViewImportBase* vueBase, TViewImportSimulation* vueSource,
                            TCorrespondanceImport* correspondance);
  void LireLaCorrespondance(TViewImportBase* vueBase, TCorrespondanceImport* correspondance);

  void LireLesParametresDExport(const QString& fichier, TViewExportBase* vueBase, TViewExportCible* vueCible,
                                bool initialisation);
  void EcrireLesParametresDExport(const QString& fichier, TViewExportBase* vueBase, TViewExportCible* vueCible);

 private:
  // Replaces the tree by the file's when its root is `racine`.
  void LireFichier(const QString& fichier, const QString& racine, bool initialisation);
  void EcrireFichier(const QString& fichier, const QString& racine);
  // The "GENERAL" sub-tree, added empty when absent.
  std::shared_ptr<TProprietes> General();

  TProprietes FProprietes;
};
