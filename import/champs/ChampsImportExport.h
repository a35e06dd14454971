#pragma once
// The field tree of the import/export engine: leaves and groups, their rules
// of obligation, the paths that name them ("group~sub~leaf"), the format
// options handed to every field, the error handler and its codes, and the
// exceptions that stand for the failure of one tuple, record or field.
//
// Ownership. A group owns its sub-fields (std::unique_ptr) and frees them
// with itself; the top fields belong to their import or export. Mappings,
// iterators and handlers only point to fields: they must not outlive the
// tree. Kinds of group: one with a mandatory direct sub-field is an all-of
// group (each mandatory member must be satisfied), one without is a one-of
// group (one member is enough); the group's own flag says whether it is
// required as a whole. One thread at a time.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/conteneurs/ListesValeurs.h"
#include "foundation/noyau/Exceptions.h"

class TProprietes;

// The objects that report to an error handler (fields, mappings, sources,
// imports and exports); a handler finds out which one with dynamic_cast.
class TObjetImportExport {
 public:
  virtual ~TObjetImportExport() = default;
};

enum class TypeFormatImportExport : uint8_t {
  ieFormatString,     // values travel as strings: the only form of this system's fields
  ieFormatTypeNatif,  // values in the program's own typed form
  ieFormatXML,
};

// How an export writes a field that holds several values.
enum class TypeFormatExportListe : uint8_t { tfelValeurUnique, tfelUneParColonne, tfelUneParLigne, tfelEnListe };

// The options that an import or export passes to every field.
class TOptionsFormatImportExport {
 public:
  virtual ~TOptionsFormatImportExport() = default;

  TypeFormatImportExport TypeFormat() const { return FTypeFormat; }
  void SetTypeFormat(TypeFormatImportExport v) { FTypeFormat = v; }
  bool DureeEnDecimal() const { return FDureeEnDecimal; }
  void SetDureeEnDecimal(bool v) { FDureeEnDecimal = v; }
  TypeFormatExportListe OptionListe() const { return FOptionListe; }
  void SetOptionListe(TypeFormatExportListe v) { FOptionListe = v; }
  QChar SeparateurListe() const { return FSeparateurListe; }
  void SetSeparateurListe(QChar v) { FSeparateurListe = v; }
  bool FermerApresAction() const { return FFermerApresAction; }
  void SetFermerApresAction(bool v) { FFermerApresAction = v; }

  // The keys of a saved format that a product's options keep; nothing here.
  virtual void LireOptions(const TProprietes& props) {}
  virtual void EcrireOptions(TProprietes& props) {}

 private:
  TypeFormatImportExport FTypeFormat = TypeFormatImportExport::ieFormatString;
  bool FDureeEnDecimal = false;
  TypeFormatExportListe FOptionListe = TypeFormatExportListe::tfelValeurUnique;
  QChar FSeparateurListe{char16_t(0)};
  bool FFermerApresAction = false;
};

// The base of every exception that the engine takes for the failure of one
// tuple, record or field rather than of the run.
class EExceptionImportExport : public TExceptionDerivee<EExceptionImportExport, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EExceptionImportExport";
};

// Raised in place of a foreign exception of a field taking (or giving) a
// value: the wrapped exception's message, and the source field's name (for
// export the field's name).
class EWrappeurExceptionChampImportExport
    : public TExceptionDerivee<EWrappeurExceptionChampImportExport, EExceptionImportExport> {
 public:
  static constexpr const char* NomClasse = "EWrappeurExceptionChampImportExport";
  EWrappeurExceptionChampImportExport(QString message, QString champSource)
      : TExceptionDerivee(std::move(message)), FChampSource(std::move(champSource)) {}
  const QString& ChampSource() const { return FChampSource; }

 private:
  QString FChampSource;
};

// The export traversal met an entry without field.
class EChampExportVide : public TExceptionDerivee<EChampExportVide, EExceptionImportExport> {
 public:
  static constexpr const char* NomClasse = "EChampExportVide";
  explicit EChampExportVide(QString champSource);
  const QString& ChampSource() const { return FChampSource; }

 private:
  QString FChampSource;
};

// The codes of the error handler; see TypeHandlerImportExport.
using TypeCodeValidationImportExport = int32_t;
namespace CodeValidationImportExport {
inline constexpr TypeCodeValidationImportExport ObligationNonSatisfaite = 1;  // sender: the field or group
inline constexpr TypeCodeValidationImportExport DependancesManquantes = 2;    // the field; the paths missing
inline constexpr TypeCodeValidationImportExport MembreObligatoireVide = 3;    // the field
inline constexpr TypeCodeValidationImportExport ValeurRefusee = 4;            // the target field or none
inline constexpr TypeCodeValidationImportExport CorrespondanceIncomplete = 11;  // the mapping
inline constexpr TypeCodeValidationImportExport LectureTupleImpossible = 21;    // the import; the exception
inline constexpr TypeCodeValidationImportExport EcritureEnregistrementImpossible = 22;  // the export
inline constexpr TypeCodeValidationImportExport ValeursObligatoiresManquantes = 31;     // the source
inline constexpr TypeCodeValidationImportExport TupleRefuse = 32;                       // the source
}  // namespace CodeValidationImportExport

// The error handler: a code, the object that reports, the exception (or
// none), the tuple or record number and the paths of the fields concerned.
// Every operation that takes one may be given an empty handler: it then
// reports nothing.
using TypeHandlerImportExport =
    std::function<void(TypeCodeValidationImportExport code, TObjetImportExport* emetteur,
                       EExceptionImportExport* exception, int32_t numeroTuple, const TStringDynArray& listeChamps)>;

class TChampImportExport;
class TIterateurSousChamps;
using TListeChampsImportExport = std::vector<TChampImportExport*>;

class TChampImportExport : public TObjetImportExport {
 public:
  using TPredicatChamp = std::function<bool(const TChampImportExport& champ)>;

  // A leaf (or a group to be filled with AddSousChamp).
  TChampImportExport(QString nom, bool obligatoire);
  // A group: the fields become its sub-fields in this order.
  TChampImportExport(QString nom, std::vector<std::unique_ptr<TChampImportExport>> sousChamps, bool obligatoire);
  ~TChampImportExport() override;
  TChampImportExport(const TChampImportExport&) = delete;
  TChampImportExport& operator=(const TChampImportExport&) = delete;

  // Names hold no blank, no "~" and no double quote: paths are split on them.
  const QString& Nom() const { return FNom; }
  TChampImportExport* PereComposite() const { return FPereComposite; }
  bool EstObligatoire() const { return FEstObligatoire; }
  void SetEstObligatoire(bool v) { FEstObligatoire = v; }

  virtual bool ValeurEstRenseignee() const { return true; }
  // Each direct sub-field in turn.
  virtual void Initialiser(TOptionsFormatImportExport& format);
  // Each direct sub-field in turn; a leaf class resets its value here.
  virtual void InitialiserValeur();
  virtual bool AutoriseAssociationMultiple() const { return false; }
  virtual bool EstCompositeRemplacable() const { return false; }

  // The locale whose formats (separators, dates) the fields would use: the
  // user's default locale (0) from start-up, set again by the text sources
  // at each run. No field of this system reads them.
  static void SetLocaleMode(int32_t lcid);
  static int32_t LocaleMode();

  // The names from the top field down to this one, joined by "~".
  QString GetPath() const;
  // 1 for a leaf; for a group the number of leaves beneath.
  int32_t GetNbChamps() const;
  bool EstComposite() const { return !FSousChamps.empty(); }
  bool AUnFilsDirectObligatoire() const;
  // The field at a relative path: "" is this field; each part of the path
  // names a level (without regard to case; the last match of a level wins).
  TChampImportExport* GetSousChamp(const QString& sousNoms) const;

  // Appends a field that has no parent and takes it over.
  void AddSousChamp(std::unique_ptr<TChampImportExport> sousChamp);
  // A field that already belongs to a group is not added itself: its groups
  // are climbed and the top-most one, which `racine` holds, is moved out of
  // `racine` and attached; nothing is added when a group met on the way
  // bears the name of a direct sub-field of this field (case counts), or when
  // `racine` is not the top of `sousChamp`'s tree or holds this field.
  // Answers whether something was attached.
  bool AddSousChamp(TChampImportExport& sousChamp, std::unique_ptr<TChampImportExport>& racine);
  void DeleteTousLesSousChamps();
  // Empties the group without freeing: the sub-fields, parentless, go to the caller.
  std::vector<std::unique_ptr<TChampImportExport>> DetacherSousChamp();
  TListeChampsImportExport GetListeSousChamps() const;
  // The leaves beneath, depth first.
  std::unique_ptr<TIterateurSousChamps> GetIterateur() const;

  // Whether the field's obligations hold under a test of one field; each
  // failure reports code 1.
  bool ObligationsSatisfaites(const TPredicatChamp& predicat, const TypeHandlerImportExport& handler) const;
  // The same with ValeurEstRenseignee.
  bool ObligationsValeursValidees(const TypeHandlerImportExport& handler) const;
  // Whether the mandatory values under the field are given; the paths of the
  // leaves missing are appended to `liste`.
  bool ObligationsRenseignees(TypeListeString& liste) const;
  // For a leaf of a group: whether the group's needs hold given this leaf's
  // value (codes 1, 2, 3 with `numeroTuple`).
  bool VerificationDependances(const TypeHandlerImportExport& handler, int32_t numeroTuple) const;

 private:
  QString FNom;
  TChampImportExport* FPereComposite = nullptr;
  bool FEstObligatoire;
  std::vector<std::unique_ptr<TChampImportExport>> FSousChamps;
};

class TChampImport : public TChampImportExport {
 public:
  using TChampImportExport::TChampImportExport;

  // Takes a source value (a string with ieFormatString); `autoCorrection`
  // repairs a value instead of raising its status exception.
  virtual void SetFrom(const QVariant& valeur, const TOptionsFormatImportExport& format, bool autoCorrection) = 0;
  virtual QString StrValeur() const = 0;
};

class TChampExport : public TChampImportExport {
 public:
  TChampExport(QString nom, QString nomColonne, bool obligatoire)
      : TChampImportExport(std::move(nom), obligatoire), FNomColonne(std::move(nomColonne)) {}

  // Gives the field's value; nothing here.
  virtual void GetAs(QVariant& valeur, const TOptionsFormatImportExport& format) {}
  virtual QString GetNomColonne() const { return FNomColonne; }

 private:
  QString FNomColonne;
};

// Walks the leaves beneath a group, depth first in array order.
class TIterateurSousChamps {
 public:
  explicit TIterateurSousChamps(TListeChampsImportExport sousChamps) : FSousChamps(std::move(sousChamps)) {}
  bool MoveNext();
  // The current leaf; null before the first MoveNext and past the end.
  TChampImportExport* Current() const;

 private:
  TListeChampsImportExport FSousChamps;
  std::unique_ptr<TIterateurSousChamps> FIterComposite;
  int32_t FIdxCourant = -1;
};

// A path split into its parts as a delimited list on `separateur` (a blank
// also separates, a double quote groups); "" gives no part.
QStringList DecouperCheminImportExport(const QString& chemin, QChar separateur = u'~');
// The one comparison of names of the engine: without regard to case, user's locale.
bool MemeNomImportExport(const QString& a, const QString& b);
