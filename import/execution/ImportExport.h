#pragma once
// The driving half of the engine: the source of tuples of an import, the
// target of an export, the base that owns the top fields, and the two runs.
//
// An import or export is made through Creer<T>(), which calls DeclarerChamps
// once the object is built; it owns its top fields (std::unique_ptr). A run
// reports the failures of one tuple or record to the handler by code and
// goes on; any other exception leaves the run after its end hooks
// (TerminerSource then TerminerImport, TerminerCible then TerminerExport).
// Sources and targets are borrowed for the run. One thread at a time.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "foundation/noyau/Interface.h"
#include "foundation/noyau/Progression.h"
#include "import/champs/ChampsImportExport.h"
#include "import/correspondances/Correspondances.h"

class TProprietes;

class TSourceImport : public TObjetImportExport {
 public:
  IProgression* Progression() const { return FProgression.get(); }
  void SetProgression(IPtr<IProgression> progression) { FProgression = std::move(progression); }
  // Not owned; the source's format options, given to every field.
  void SetOptionsFormat(TOptionsFormatImportExport* options) { FOptionsFormat = options; }
  const QStringList& ChampsSource() const { return FChampSource; }

  // Rewinds the source before a run.
  virtual void InitialiserSource() = 0;
  virtual bool ProchainTupleImport() = 0;
  // Reads the next tuple and hands each value to the mapping.
  virtual void ImporterTuple(TCorrespondanceImport& correspondance) = 0;
  // Called when a run ends, also on failure.
  virtual void TerminerSource() {}
  // Fills the mapping with the source's field names, creating it when null.
  virtual void InitialiserCorrespondance(std::unique_ptr<TCorrespondanceImport>& correspondance) = 0;
  virtual TOptionsFormatImportExport* GetOptionsFormat() const { return FOptionsFormat; }
  // Empty out of range.
  virtual QString GetChampSource(int32_t position) const;
  virtual int32_t GetNbChampsSources() const { return int32_t(FChampSource.size()); }
  // The values of the current tuple.
  virtual QStringList GetEntreeCourante() = 0;
  virtual int32_t GetNumeroEntreeCourante() = 0;

 protected:
  QStringList FChampSource;  // the source's field names, in source order

 private:
  IPtr<IProgression> FProgression;
  TOptionsFormatImportExport* FOptionsFormat = nullptr;
};

class TCibleExport : public TObjetImportExport {
 public:
  virtual void InitialiserCible(TCorrespondanceExport& correspondance) = 0;
  virtual void ExporterTuple(TCorrespondanceExport& correspondance) = 0;
  virtual void TerminerCible() {}
  virtual TOptionsFormatImportExport* GetOptionsFormat() = 0;
};

class TImportExport;
// The class of an import or export, as the table views make them.
using TImportExportClass = std::unique_ptr<TImportExport> (*)();

class TImportExport : public TObjetImportExport {
 public:
  ~TImportExport() override;

  // The object with its fields declared.
  template <class T, class... A>
  static std::unique_ptr<T> Creer(A&&... arguments) {
    auto objet = std::make_unique<T>(std::forward<A>(arguments)...);
    static_cast<TImportExport*>(objet.get())->DeclarerChamps();
    return objet;
  }
  // The TImportExportClass of T.
  template <class T>
  static TImportExportClass Classe() {
    return [] { return std::unique_ptr<TImportExport>(Creer<T>()); };
  }

  bool AvecOrdreDesChampsIndifferent() const { return FAvecOrdreDesChampsIndifferent; }

  // Appends a top field and answers its position (that of the field when it is held already).
  int32_t AjouterChamp(std::unique_ptr<TChampImportExport> champ);
  // Every leaf back to its default value.
  void InitialiserChamps();
  int32_t GetNbChamps() const { return int32_t(FChamps.size()); }
  // Null out of range.
  TChampImportExport* GetChamp(int32_t n) const {
    return n < 0 || n >= GetNbChamps() ? nullptr : FChamps[std::size_t(n)].get();
  }
  // The number of leaves.
  int32_t GetNbChampsEtSousChamps() const;
  // The first field of that name, depth first (without regard to case).
  TChampImportExport* GetChampParNomRef(const QString& nom) const;
  // Empty for an empty name or when no field bears it.
  QString GetPathChampParNomRef(const QString& nom) const;
  // The head of the path names a top field (the first match, without regard to case).
  TChampImportExport* GetChampParPath(const QString& chemin) const;

  // Whether the mapping covers every mandatory field; with a handler every
  // top field is tested, each failure reports code 1, then one code 11.
  virtual bool ValiderCorrespondance(TCorrespondanceImportExport& correspondance,
                                     const TypeHandlerImportExport& handler);
  // Empties the mapping, then maps each string entry of the tree to the
  // field of that name (any depth; none when no field bears it).
  void ChargerCorrespondance(TCorrespondanceImport& correspondance, const TProprietes& proprietes) const;

 protected:
  TImportExport() = default;
  // Creates the fields.
  virtual void DeclarerChamps() = 0;

 private:
  std::vector<std::unique_ptr<TChampImportExport>> FChamps;
  bool FAvecOrdreDesChampsIndifferent = true;
};

class TImport : public TImportExport {
  // The preview drives another import's steps.
  friend class TImportSimulation;

 public:
  bool EnSimulation() const { return FEnSimulation; }
  void SetEnSimulation(bool v) { FEnSimulation = v; }
  int32_t NbLigneIgnoree() const { return FNbLigneIgnoree; }
  void SetNbLigneIgnoree(int32_t v) { FNbLigneIgnoree = v; }

  // Runs the import; answers the number of tuples that ValiderTuple accepted.
  int32_t LancerImport(TSourceImport& source, TCorrespondanceImport& correspondance,
                       const TypeHandlerImportExport& handler);
  // The obligations of each top field; their codes 1 carry tuple 0.
  bool ValiderChampsObligatoires(const TypeHandlerImportExport& handler, int32_t numeroTuple) const;
  // Null when none, or when the field there is no import field.
  TChampImport* GetChampParPath(const QString& chemin) const;

 protected:
  virtual void DebuterTuple(int32_t numeroTuple, TSourceImport& source, TCorrespondanceImport& correspondance) {}
  // Called when a run ends, also on failure.
  virtual void TerminerImport() {}
  // Called once after the last tuple.
  virtual void ValiderEtTransfererImport(TCorrespondanceImport& correspondance,
                                         const TypeHandlerImportExport& handler) = 0;
  // Called first in each run.
  virtual void InitialiserImport(TCorrespondanceImport& correspondance) = 0;
  // The work for one tuple.
  virtual bool ValiderTuple(int32_t numeroLigne, TCorrespondanceImport& correspondance,
                            const TypeHandlerImportExport& handler) {
    return true;
  }

 public:
  // The format options before a run; nothing here.
  virtual void PreparerImport(TOptionsFormatImportExport& options) {}

 private:
  bool FEnSimulation = false;
  int32_t FNbLigneIgnoree = 0;
};

class TExport : public TImportExport {
 public:
  // The number of records to export, -1 for all; 0 writes nothing.
  int32_t NombreTuple() const { return FNombreTuple; }
  void SetNombreTuple(int32_t v) { FNombreTuple = v; }

  // Runs the export; answers the number of records written.
  int32_t LancerExport(TCibleExport& cible, TCorrespondanceExport& correspondance,
                       const TypeHandlerImportExport& handler, IPtr<IProgression> progression);

  // The lookups, whose result must be an export field (else null).
  TChampExport* GetChamp(int32_t n) const;
  TChampExport* GetChampParPath(const QString& chemin) const;
  TChampExport* GetChampParNomRef(const QString& nom) const;

  // The names of the fields that an empty export format must not choose by default.
  virtual TypeListeString ChampsANePasSelectionnerAutomatiquement() const { return {}; }

 protected:
  virtual void PreparerExport(TCibleExport& cible) = 0;
  virtual void TerminerExport() {}
  // Moves to the next record; false at the end.
  virtual bool ProchainTupleExport(TCibleExport& cible, TCorrespondanceExport& correspondance) = 0;

  int32_t FCptData = 0;  // shown as the progress value
  IPtr<IProgression> FProgression;

 private:
  int32_t FNombreTuple = 0;
};
