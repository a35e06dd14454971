#pragma once
// Mappings between the fields of a source (columns, attributes) and the
// fields of an import, and the list of fields an export writes.
//
// A mapping points to fields without owning them: the fields' import or
// export must outlive it. TCorrespondanceImport keeps its source-field names
// sorted and unique, compared without regard to case (user's locale); an
// entry without field is a source field known and not used.
// TCorrespondanceExport keeps the order of insertion. One thread at a time.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

#include "import/champs/ChampsImportExport.h"

class TProprietes;

class TCorrespondanceImportExport : public TObjetImportExport {
 public:
  TCorrespondanceImportExport() = default;
  // A copy, and what is moved or assigned, take a version of their own.
  TCorrespondanceImportExport(const TCorrespondanceImportExport& autre) : FListe(autre.FListe) {}
  TCorrespondanceImportExport(TCorrespondanceImportExport&& autre) noexcept : FListe(std::move(autre.FListe)) {
    autre.Changer();
  }
  TCorrespondanceImportExport& operator=(const TCorrespondanceImportExport& autre) {
    FListe = autre.FListe;
    Changer();
    return *this;
  }
  TCorrespondanceImportExport& operator=(TCorrespondanceImportExport&& autre) noexcept {
    FListe = std::move(autre.FListe);
    Changer();
    autre.Changer();
    return *this;
  }

  void Vider() {
    FListe.clear();
    Changer();
  }
  // Tells the state of the entries: a new value at each change, never the
  // same for two mappings of the process or two states of one.
  uint64_t Version() const { return FVersion; }
  // Whether an entry holds the field itself.
  bool EstAssocie(const TChampImportExport* champ) const;
  // Whether the field, or a field beneath it, is held by an entry.
  bool ConcerneChamp(const TChampImportExport* champ) const;
  // Whether the mapping must cover the field.
  bool RequiertChamp(const TChampImportExport* champ) const;
  // Required and not concerned; a member of a required one-of group is
  // missing only when no other member of the group is mapped.
  bool ChampEstManquant(const TChampImportExport* champ) const;
  // One string entry per entry, in list order: the name of the field held
  // (not its path), "" for none. The tree must not hold those names yet.
  void Sauvegarder(TProprietes& proprietes) const;

 protected:
  struct TEntree {
    QString Nom;
    TChampImportExport* Champ;
  };
  // Every change of FListe calls it.
  void Changer();

  std::vector<TEntree> FListe;

 private:
  uint64_t FVersion = NouvelleVersion();
  static uint64_t NouvelleVersion();
};

class TCorrespondanceImport : public TCorrespondanceImportExport {
 public:
  explicit TCorrespondanceImport(bool autoCorrection) : FAutoCorrection(autoCorrection) {}

  bool AutoCorrection() const { return FAutoCorrection; }
  void SetAutoCorrection(bool v) { FAutoCorrection = v; }

  // The entry named `champSource` receives `champ` (null: known, not used),
  // added in sorted place when absent. A field that refuses multiple mapping
  // is first taken from the entry that held it, which keeps its name.
  void Associer(const QString& champSource, TChampImport* champ);
  TChampImport* GetAssocie(const QString& champSource) const;
  // Null out of range.
  TChampImport* GetAssocie(int32_t position) const;
  // Empty out of range.
  QString GetChampSource(int32_t position) const;
  int32_t NbChampsSources() const { return int32_t(FListe.size()); }
  int32_t NbChampsAssocies() const;
  // The first name whose entry holds the field; empty when none.
  QString ChampSourceOf(const TChampImportExport* champ) const;
  // Moves the field of `ancien` to a new entry `nouveau`; a name already
  // present raises EListError and changes nothing.
  void ChangerChampSource(const QString& ancien, const QString& nouveau);
  // The field of `champSource` takes the value; false when there is no such
  // entry or it has no field. An EExceptionImportExport, or anything raised
  // that is no Exception, passes unchanged; another Exception becomes an
  // EWrappeurExceptionChampImportExport naming `champSource`.
  bool NotifierDonneeImport(const QString& champSource, const TOptionsFormatImportExport& format,
                            const QVariant& donnee);
  // The entry of `champSource` as NotifierDonneeImport finds it, -1 when none.
  int32_t EntreeDe(const QString& champSource) const;
  // NotifierDonneeImport on the entry found by EntreeDe(champSource) while
  // Version() has not moved (a source finds its columns' entries once).
  bool NotifierDonneeEntree(int32_t entree, const QString& champSource, const TOptionsFormatImportExport& format,
                            const QVariant& donnee);

 private:
  bool Chercher(const QString& nom, std::size_t& index) const;

  bool FAutoCorrection;
  // Where the entry after the last one found is: a source that hands its
  // columns in order finds each without a search.
  mutable std::size_t FSuivante = 0;
};

class TCorrespondanceExport : public TCorrespondanceImportExport {
 public:
  explicit TCorrespondanceExport(QString nomRacine) : FNomRacine(std::move(nomRacine)) {}

  // The label of the exported table.
  const QString& NomRacine() const { return FNomRacine; }

  // Null is ignored; the field's entry, if any, is moved to the end.
  void AjouterChampAExporter(TChampExport* champ);
  void SupprimerChampAExporter(const TChampExport* champ);
  int32_t NbChampsExport() const { return int32_t(FListe.size()); }
  // Initialises each field; with tfelUneParColonne the last replaceable
  // group is replaced, at its place, by its direct sub-fields (named by
  // their paths), each initialised.
  void InitialiserArbre(TOptionsFormatImportExport& format);

  void InitialiserParcoursArbre() { FIdxSousChamp = 0; }
  // The next entry's field and column name; false past the end.
  bool GetNextNomColonne(TChampExport*& champ, QString& nomColonne);
  // The next entry's field and value; false past the end. An entry without
  // field raises EChampExportVide; a field's failure passes as in
  // NotifierDonneeImport, and the position then stays.
  bool GetNextDonneeExport(const TOptionsFormatImportExport& format, TChampExport*& champ, QVariant& donnee);
  void FinaliserParcoursArbre() {}

 private:
  QString FNomRacine;
  int32_t FIdxSousChamp = 0;
};
