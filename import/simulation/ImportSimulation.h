#pragma once
// The preview of an import: the real import's checks run in checking mode
// over the source, line by line, without writing. TViewImportSimulation
// holds the grid (one row per line simulated; cell 0 the status of the
// whole line, cell k the source field at position k - 1 of the mapping) and
// the settings of the source, and receives the reports of the run through
// its two handlers; TImportSimulation is the import that feeds the real
// import's fields and validation.
//
//   TViewImportSimulation vue(TypeSourceImport::tsiTexteAvecSeparateur);
//   vue.SetFichier(&fichier, nom);
//   auto source = vue.InitSourceImport(true);  // the caller owns it
//   source->InitialiserCorrespondance(correspondance);  // columns "1", "2"...
//   vue.LancerSimulation(importReel, *correspondance, *source);
//
// The real import is flagged EnSimulation for the run only, and must not
// write while it is. Mappings, imports and table views are borrowed.
// One thread at a time.

#include <QIODevice>
#include <QString>
#include <memory>
#include <vector>

#include "foundation/conteneurs/Associations.h"
#include "foundation/noyau/ObjetPossede.h"
#include "import/champsstd/ChampsStd.h"
#include "import/execution/ImportExport.h"
#include "import/sources/SourcesTexte.h"
#include "import/vues/VuesImportExport.h"

class TProprietes;

enum class TypeSourceImport : uint8_t {
  tsiTexteAvecSeparateur,
  tsiClipboard,
  tsiLDAP,
  tsiSQL,           // declared, not used
  tsiBaseBrenmoor,  // declared, not used
};

struct TypeInfosVisualisationCellule {
  QString Valeur;
  TypeSolutionErreurImportation Solution = TypeSolutionErreurImportation::SEI_OK;
  QString StrMessage;
};

// One row of the grid. Positions out of range read as an empty cell and
// are not written.
class TInfosVisualisationLigne {
 public:
  explicit TInfosVisualisationLigne(int32_t nbColonnes);

  void SetInfosAt(int32_t position, const TypeInfosVisualisationCellule& cellule);
  // Solution and message; the value stays.
  void UpdateInfosAt(int32_t position, TypeSolutionErreurImportation solution, const QString& message);
  TypeSolutionErreurImportation GetSolutionAt(int32_t position) const;
  QString GetMessageAt(int32_t position) const;
  QString GetValeurAt(int32_t position) const;
  // The cells less the line's.
  int32_t GetNbColonnes() const { return int32_t(FTableau.size()) - 1; }

 private:
  std::vector<TypeInfosVisualisationCellule> FTableau;
};

class TImportSimulation;

class TViewImportSimulation {
 public:
  explicit TViewImportSimulation(TypeSourceImport typeSource);
  virtual ~TViewImportSimulation();
  TViewImportSimulation(const TViewImportSimulation&) = delete;
  TViewImportSimulation& operator=(const TViewImportSimulation&) = delete;

  TypeSourceImport FormatImport() const { return FTypeSource; }
  void SetFormatImport(TypeSourceImport v) { FTypeSource = v; }
  TViewImportSource* ViewSource() const { return FViewSource.get(); }
  // Null for the kinds that are not text.
  TViewSourceImportTxt* ViewSourceTxt() const { return dynamic_cast<TViewSourceImportTxt*>(FViewSource.get()); }
  TOptionsFormatImportExport* OptionsFormat() const { return FOptionsFormat.get(); }
  void SetViewTable(TViewImportExportTable* vue) { FViewTable = vue; }

  // The text to import (borrowed) and its name.
  void SetFichier(QIODevice* flux, const QString& nomFichier);
  const QString& NomFichier() const { return FNomFichier; }
  QString GetExtensionSource() const;
  QString GetFiltreSource() const;

  // The source of the text kinds over the stream (null without one), with
  // the view's settings; it becomes the source view's source. In a
  // simulation its tuple limit is NombreLignesASimuler, else all lines.
  virtual std::unique_ptr<TSourceImport> InitSourceImport(bool enSimulation);
  // The entries of a saved format's "GENERAL" sub-tree.
  virtual void LireOptions(const TProprietes& proprietes);
  virtual void EcrireOptions(TProprietes& proprietes) const;
  // A table's own entries; nothing here.
  virtual void LireOptionsTable(const TProprietes& proprietes, const QString& nomTable) {}
  virtual void EcrireOptionsTable(TProprietes& proprietes, const QString& nomTable) const {}

  // A whole run: the real import flagged EnSimulation, the mapping tested,
  // the lines simulated; the flag is cleared whatever happens.
  void LancerSimulation(TImport& importReel, TCorrespondanceImport& correspondance, TSourceImport& source,
                        IPtr<IProgression> progression = nullptr);

  // Empties the grid and what the mapping test found; `correspondance` is
  // the mapping under simulation (borrowed).
  void InitSimulation(TCorrespondanceImport* correspondance);
  int32_t GetNbLignes() const { return int32_t(FListInfosVisualisation.size()); }
  // The cells less one of the first row; 0 without rows.
  int32_t GetNbColonnes() const;
  const std::vector<std::unique_ptr<TInfosVisualisationLigne>>& ListInfosVisualisation() const {
    return FListInfosVisualisation;
  }
  // Null before a run.
  const TAssociationStringCardinal* OrdreInfos() const { return FOrdreInfos.get(); }

  // The cell of a source field in row `ligne` counted from 1; a line status
  // other than SEI_OK prevails over the cell's. Before any run SEI_OK and "".
  void GetInfosChamp(const QString& champSource, int32_t ligne, QString& valeur,
                     TypeSolutionErreurImportation& solution, QString* message) const;
  // In row `ligne` counted from 0; an empty source field is the line's cell.
  void SetInfosChamp(const QString& champSource, int32_t ligne, TypeSolutionErreurImportation solution,
                     const QString& message);

  int32_t NombresChampsObligatoiresManquants() const { return FNbChampsObligatoiresManquants; }
  bool ErreursCorrespondance() const { return FErreursCorrespondance; }
  const QString& MsgErreurCorrespondance() const { return FMsgErreurCorrespondance; }

  // The handlers given to the run and to the mapping test.
  virtual void HandlerErreurImportSimulation(TypeCodeValidationImportExport code, TObjetImportExport* emetteur,
                                             EExceptionImportExport* exception, int32_t numeroTuple,
                                             const TStringDynArray& listeChamps);
  virtual void HandlerErreurImportCorrespondance(TypeCodeValidationImportExport code, TObjetImportExport* emetteur,
                                                 EExceptionImportExport* exception, int32_t numeroTuple,
                                                 const TStringDynArray& listeChamps);
  TypeHandlerImportExport HandlerSimulation();
  TypeHandlerImportExport HandlerCorrespondance();

 protected:
  void SetViewSource(std::unique_ptr<TViewImportSource> vue) { FViewSource = std::move(vue); }
  void SetOptionsFormat(std::unique_ptr<TOptionsFormatImportExport> options) { FOptionsFormat = std::move(options); }

 private:
  friend class TImportSimulation;
  // The position map from the mapping's source fields, made on first need.
  void PreparerOrdreInfos();
  TInfosVisualisationLigne& AjouterLigne(int32_t nbColonnes);
  TInfosVisualisationLigne* Ligne(int32_t ligne) const;
  int32_t CelluleDe(const QString& champSource) const;
  // The cell of the source field mapped to the sender; empty for the line.
  QString ChampSourceEmetteur(TObjetImportExport* emetteur) const;
  // The label of a field for the messages (a one-of group: its members' labels joined by " ou ").
  QString LibelleChamp(const TChampImportExport* champ) const;
  QString LibelleChemin(const QString& chemin) const;
  void SignalerValeurRefusee(TObjetImportExport* emetteur, EExceptionImportExport* exception, int32_t ligne);

  TypeSourceImport FTypeSource;
  std::unique_ptr<TViewImportSource> FViewSource;
  std::unique_ptr<TOptionsFormatImportExport> FOptionsFormat;
  QIODevice* FStream = nullptr;
  QString FNomFichier;
  TCorrespondanceImport* FCorrespondance = nullptr;
  TViewImportExportTable* FViewTable = nullptr;
  std::vector<std::unique_ptr<TInfosVisualisationLigne>> FListInfosVisualisation;
  TObjetPossede<TAssociationStringCardinal> FOrdreInfos;
  int32_t FNbChampsObligatoiresManquants = 0;
  bool FErreursCorrespondance = false;
  QString FMsgErreurCorrespondance;
};

// Made through TImportExport::Creer<TImportSimulation>(importReel, correspondance).
class TImportSimulation : public TImport {
 public:
  TImportSimulation(TImport& importASimuler, TCorrespondanceImport& correspondance);

  // The run over the simulation's own mapping; the number of lines simulated.
  int32_t LancerImportSimulation(TSourceImport& source, TViewImportSimulation& vue,
                                 const TypeHandlerImportExport& handler);
  TCorrespondanceImport& CorrespondanceSimulation() { return FCorrespondanceSimu; }

 protected:
  // A string field, optional, per source field of the real mapping.
  void DeclarerChamps() override;
  void ValiderEtTransfererImport(TCorrespondanceImport& correspondance, const TypeHandlerImportExport& handler) override;
  void InitialiserImport(TCorrespondanceImport& correspondance) override;
  bool ValiderTuple(int32_t numeroLigne, TCorrespondanceImport& correspondance,
                    const TypeHandlerImportExport& handler) override;

 private:
  const TOptionsFormatImportExport& Options() const;

  TImport& FImportASimuler;
  TCorrespondanceImport& FCorrespondance;
  TCorrespondanceImport FCorrespondanceSimu{true};
  TViewImportSimulation* FViewSimulation = nullptr;
  TOptionsFormatImportExport* FOptions = nullptr;
};
