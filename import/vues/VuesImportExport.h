#pragma once
// The views between the engine and the screens: the tables a view declares
// (each with its import or export class and the columns offered), the view
// of the current table (its import or export object, the fields offered
// with their labels and categories, and for export the fields chosen and
// their order), the settings of a source and of an export target, and their
// parts of a saved format.
//
// Ownership. A base view owns the view of its current table, which owns its
// import or export object; sources are borrowed. Names and paths of a table
// view compare exactly (case counts). One thread at a time.

#include <QChar>
#include <QString>
#include <memory>
#include <vector>

#include "foundation/conteneurs/ListesValeurs.h"
#include "foundation/noyau/ChainesRessource.h"
#include "import/execution/ImportExport.h"

class QIODevice;
class TProprietes;

// A column as a concrete view declares it: the label is a resource string.
struct TypeViewImportExportPRS {
  QString NomRef;
  const TChaineRessource* NomAffichage = nullptr;
  int32_t TailleFixe = 0;
};

struct TypeViewImportExportChamp {
  QString NomRef;
  QString NomAffichage;
  int32_t TailleFixe = 0;
};

struct TypeViewImportExportChampCategorie {
  QString NomRef;
  const TChaineRessource* Categorie = nullptr;
};

// A field offered: NomRef is its path.
struct TypeViewImportExportChampComplet {
  QString NomRef;
  TypeListeString Categories;
  QString NomAffichage;
  int32_t TailleFixe = 0;
};
using TListeViewImportExportChampsComplet = std::vector<TypeViewImportExportChampComplet>;

struct TypeDescriptionTable {
  QString NomRef;  // also the name of the table's sub-tree in saved formats
  QString Libelle;
  TImportExportClass IETable = nullptr;
  std::vector<TypeViewImportExportChamp> Champs;
  std::vector<TypeViewImportExportChampCategorie> Categories;
  QString NomFic;
};

enum class TypeCibleExport : uint8_t {
  tceTexteLongueurFixe,
  tceTexteAvecSeparateur,
  tceDBASE,
  tceXML,
  tceClipboard,
  tceSimulation,
};

enum class TypeEncodageFichier : uint8_t { TEF_Utf8, TEF_Unicode, TEF_ANSI };

// The settings of a source for the simulation.
class TViewImportSource {
 public:
  virtual ~TViewImportSource() = default;

  // -1 for all lines.
  int32_t NombreLignesASimuler() const { return FNombreLignesASimuler; }
  void SetNombreLignesASimuler(int32_t v) { FNombreLignesASimuler = v; }
  bool MasquerChampsIgnores() const { return FMasquerChampsIgnores; }
  void SetMasquerChampsIgnores(bool v) { FMasquerChampsIgnores = v; }
  TSourceImport* Source() const { return FSource; }
  void SetSource(TSourceImport* source) { FSource = source; }

  virtual int32_t GetNbChampsSources() const;
  virtual QString GetChampSource(int32_t position) const;
  // -1 when absent; without regard to case.
  virtual int32_t IndexDuChamp(const QString& champSource) const;

 private:
  int32_t FNombreLignesASimuler = 10;
  bool FMasquerChampsIgnores = false;
  TSourceImport* FSource = nullptr;
};

class TViewImportExportTable {
 public:
  TViewImportExportTable(QString libelle, TImportExportClass classeTable,
                         const std::vector<TypeViewImportExportChamp>& champs,
                         const std::vector<TypeViewImportExportChampCategorie>& categories);
  virtual ~TViewImportExportTable();

  const QString& NomFichier() const { return FNomFichier; }
  void SetNomFichier(QString v) { FNomFichier = std::move(v); }
  TImportExport* Table() const { return FTable.get(); }
  const QString& Libelle() const { return FLibelle; }
  void SetLibelle(QString v) { FLibelle = std::move(v); }
  const TListeViewImportExportChampsComplet& ListeViewChamps() const { return FListeViewChamps; }
  const TypeListeString& ListeChamps() const { return FChampsDisponibles; }

  // Offers each column with a label, a fixed size above 0 and a field, once.
  void AjouterChamps(const std::vector<TypeViewImportExportChamp>& champs);
  // The same with labels from resource strings; the size is not tested.
  void AjouterChamps(const std::vector<TypeViewImportExportPRS>& champs);
  // Removes the last fields offered (and their paths, offered or chosen).
  void SupprimerLesDerniersChamps(int32_t nombre);

  int32_t GetNombreChamps() const { return FChampsDisponibles.Count(); }
  QString GetNomChampParPosition(int32_t position) const;
  int32_t GetPositionChampParNom(const QString& nomChamp) const;
  // With categories: the categories, then the label, joined by " - ".
  QString GetLibelleChampParPosition(int32_t position, bool avecCategorie) const;
  QString GetLibelleChampParNom(const QString& nomChamp, bool avecCategorie) const;
  TypeListeString GetCategoriesChampParPosition(int32_t position) const;

  void SetChoixTous(bool estAExporter);
  void SetChoixTousSauf(const TypeListeString& sauf);
  // Chooses the field so that the choice keeps the offered order.
  void SetExportChampParPosition(int32_t position);
  void SetExportChampParNom(const QString& nom);
  void SetNotExportChampParPositionExport(int32_t position);
  int32_t GetNombreChampsAExporter() const { return FChampsAExporter.Count(); }
  int32_t GetPositionExportParNom(const QString& nom) const;
  QString GetNomChampParPositionExport(int32_t position) const;

  // Swaps two offered fields (and their choices when both are chosen).
  void Exchange(int32_t origine, int32_t destination);
  // Moves a chosen field to another place of the choice, and in the offered
  // list to the place of the field chosen there.
  void ExchangeExport(int32_t origine, int32_t destination);

  // The chosen export fields, in the chosen order; the table must be an export.
  virtual std::unique_ptr<TCorrespondanceExport> CreerCorrespondanceExport() const;
  bool MemoriserOrdreDesChamps() const;

 private:
  TypeViewImportExportChampComplet* ChampVue(const QString& chemin);
  const TypeViewImportExportChampComplet* ChampVue(const QString& chemin) const;
  void OffrirChamp(const QString& chemin, const QString& libelle, int32_t tailleFixe);
  void AjouterCategoriesGroupe(const TChampImportExport& groupe, TypeListeString& categories,
                               const std::vector<TypeViewImportExportChamp>& champs);

  QString FNomFichier;
  std::unique_ptr<TImportExport> FTable;
  QString FLibelle;
  TListeViewImportExportChampsComplet FListeViewChamps;
  TypeListeString FChampsDisponibles;
  TypeListeString FChampsAExporter;
};

// Made through Creer<V>(), which calls DeclarerTables once the view is built.
class TViewImportExportBase {
 public:
  virtual ~TViewImportExportBase();

  template <class V, class... A>
  static std::unique_ptr<V> Creer(A&&... arguments) {
    auto vue = std::make_unique<V>(std::forward<A>(arguments)...);
    static_cast<TViewImportExportBase*>(vue.get())->DeclarerTables();
    return vue;
  }

  int32_t PositionCourante() const { return FPositionCourante; }
  TViewImportExportTable* ViewTable() const { return FViewTable.get(); }
  TImportExport* Table() const { return FViewTable ? FViewTable->Table() : nullptr; }

  // Out of range does nothing; otherwise the current table view is rebuilt.
  virtual void SetTableActive(int32_t position);
  int32_t GetNombreTables() const { return int32_t(FListeDescTable.size()); }
  QString GetLibelleTableParPosition(int32_t position) const;
  // The first table of that reference name; 0 when none.
  int32_t GetPositionParNomRefTable(const QString& nomRef) const;
  QString GetNomFichierTableCourante() const;
  QString GetNomRefTableCourante() const;

 protected:
  TViewImportExportBase() = default;
  virtual void DeclarerTables() = 0;
  void DeclarerTable(QString nomRef, QString libelle, QString nomFic, TImportExportClass classe,
                     const std::vector<TypeViewImportExportPRS>& champs);
  // The sub-tree of the current table in a saved format; null when absent.
  std::shared_ptr<TProprietes> SousArbreTable(const TProprietes& proprietes) const;
  // The same, added empty when absent.
  std::shared_ptr<TProprietes> SousArbreTableAjoute(TProprietes& proprietes) const;

 private:
  int32_t FPositionCourante = -1;
  std::vector<TypeDescriptionTable> FListeDescTable;
  std::unique_ptr<TViewImportExportTable> FViewTable;
};

class TViewExportBase : public TViewImportExportBase {
 public:
  bool FormatTableVide() const { return FFormatTableVide; }
  void SetFormatTableVide(bool v) { FFormatTableVide = v; }

  // The current export gets NombreTuple -1 when `toutes`, else 10.
  virtual void SetNombreDeLignes(bool toutes);
  // Null without current table.
  virtual std::unique_ptr<TCorrespondanceExport> CreerCorrespondanceExport() const;
  // The file name, the order and the choice of the current table; a format
  // that chooses nothing chooses every field but those the export excludes.
  virtual void LireOptions(const TProprietes& proprietes);
  virtual void EcrireOptions(TProprietes& proprietes) const;

 private:
  bool FFormatTableVide = false;
};

class TViewImportBase : public TViewImportExportBase {
 public:
  // The file name and the mapping of the current table (the mapping is
  // emptied when the format has no sub-tree of the table). The file name's
  // entry is no source field: it is left out of the mapping.
  virtual void LireOptions(const TProprietes& proprietes, TCorrespondanceImport* correspondance);
  virtual void EcrireOptions(TProprietes& proprietes, const TCorrespondanceImport* correspondance) const;
};

// The settings of an export target.
class TViewExportCible {
 public:
  virtual ~TViewExportCible() = default;

  QChar Separateur() const { return FSeparateur; }
  void SetSeparateur(QChar v) { FSeparateur = v; }
  bool AvecEntete() const { return FAvecEntete; }
  void SetAvecEntete(bool v) { FAvecEntete = v; }
  TypeCibleExport FormatExport() const { return FTypeCible; }
  void SetFormatExport(TypeCibleExport v) { FTypeCible = v; }
  TypeEncodageFichier Encodage() const { return FEncodage; }
  void SetEncodage(TypeEncodageFichier v) { FEncodage = v; }

  // The target that writes to the stream.
  virtual std::unique_ptr<TCibleExport> InitCibleExport(QIODevice& flux, TViewImportExportTable& vueTable,
                                                        bool apercu) = 0;
  virtual QString GetExtensionCible() const { return QString(); }
  virtual QString GetFiltreCible() const { return QString(); }
  virtual void LireOptions(const TProprietes& proprietes);
  virtual void EcrireOptions(TProprietes& proprietes) const;

 private:
  QChar FSeparateur{u';'};
  bool FAvecEntete = true;
  TypeCibleExport FTypeCible = TypeCibleExport::tceTexteAvecSeparateur;
  TypeEncodageFichier FEncodage = TypeEncodageFichier::TEF_Unicode;
};
