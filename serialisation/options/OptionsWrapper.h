#pragma once
// TOptionsWrapper: an option set. A descendant binds program variables to
// dotted names in BindOptions; the wrapper keeps their current and default
// values in two property trees, describes each option for display, and
// reads and writes the set's file, "<set name>.xml" in the program folder
// (root "Options", the property-tree XML of TSauvegardeurXML; see
// docs/formats/proprietes.md).
//
// Loading (FromFile) honours a file only where it is safe:
// - a developer set (EstOptionsDeveloppement, the default) is read in a debug
//   build only; a release build ignores the file and journals that it did;
// - another set is read in a debug build, and in a release build after the
//   user agreed to a question, which is never asked in service mode (the set
//   is then not read, and the journal says so);
// - a developer set that is read is journalled with the values it sets;
// - a file that cannot be read is renamed aside (".bad") and journalled, and
//   the variables keep their values.
// Saving (ToFile) replaces the file atomically; a failure leaves the old file.
// Main thread only.

#include <QString>
#include <optional>

#include "foundation/conteneurs/ListesValeurs.h"
#include "foundation/noyau/ObjetInterfacable.h"
#include "foundation/reflexion/InfosTypes.h"
#include "serialisation/options/Proprietes.h"

class QWidget;

// mlInitWrapper: the variables and the defaults go into the trees and the
// descriptions are recorded; mlValidWrapper: the current values of the tree
// go into the variables; mlVerifWrapper: the current values are checked
// against the variables' types (raising the type mismatch) and nothing
// changes, so that a file of the wrong kinds changes no variable at all.
// BindOptions passes the mode on to its Bind calls and never looks at it.
enum class TypeModeLiaison { mlInitWrapper, mlValidWrapper, mlVerifWrapper };

// The editor of a value that is not a Boolean: true when the user confirmed a new value.
struct IOptionSaisiesDiverses : IInterface {
  static constexpr TGUID IID = "{32DF87D5-B3FE-4235-A270-3162E2EDA608}"_guid;
  using Parent = IInterface;
  virtual bool Saisir(TypeValeurProp& valeur, const QString& titre, const TypeListeString& listeEnum,
                      QWidget* parent) = 0;

 protected:
  ~IOptionSaisiesDiverses() = default;
};

struct TAutreInfo {
  QString Description;
  QString StrDuType;          // the type's name for enumerations and sets
  TypeListeString ListeEnum;  // the names of the values, lowest first
};

// Where option files may be honoured: the build (NDEBUG makes a release
// build) and the service mode.
struct TypeContexteOptions {
  bool CompilationDebug = false;
  bool ModeService = false;
};
TypeContexteOptions ContexteOptions();
// Tests and start-up: replaces the context (none restores the real one).
// A release build stays a release build whatever is asked.
void DefinirContexteOptions(std::optional<TypeContexteOptions> contexte);

class TOptionsWrapper {
 public:
  static constexpr const char* NomClasse = "TOptionsWrapper";

  TOptionsWrapper();
  virtual ~TOptionsWrapper();
  TOptionsWrapper(const TOptionsWrapper&) = delete;
  TOptionsWrapper& operator=(const TOptionsWrapper&) = delete;

  virtual const char* ClassName() const { return NomClasse; }
  // Whether the set holds developer switches, read in debug builds only.
  virtual bool EstOptionsDeveloppement() const { return true; }

  const QString& NomOptions() const { return FNomOptions; }
  TProprietes& ValeurOptions() { return FValeurOptions; }
  TProprietes& ValeursParDefaut() { return FValeursParDefaut; }
  void SetOptionSaisiesDiverses(IPtr<IOptionSaisiesDiverses> editeur) { FOptionSaisiesDiverses = std::move(editeur); }

  // Empties the trees and the descriptions, then binds (mlInitWrapper).
  void Initialiser();
  // Copies the current values of the tree into the variables (mlValidWrapper).
  void Valider();
  void Vider();

  // The program folder, FNomOptions and ".xml".
  QString FichierSauvegarde() const;
  void FromFile();
  // False when nothing could be written.
  bool ToFile();
  void DeleteFile();

  // Creates a wrapper of class W, loads its file into its variables, frees it.
  template <class W>
  static void ChargerDepuisFichier() {
    W wrapper;
    wrapper.FromFile();
  }

  // The options are the leaf values of the current tree in enumeration order, from 0.
  int NbOptions() const;
  QString GetStrIdentifiant(int numero) const;
  QString GetStrDescription(int numero) const;
  QString GetStrType(int numero) const;
  QString GetStrValeur(int numero) const;
  bool GetEstValeurParDefaut(int numero) const;
  // Toggles a Boolean; hands any other value to the editor. False when there
  // is no editor for a value that is not a Boolean.
  bool EditerOptionNumero(int numero, QWidget* parent);
  bool AffecterValeurParDefautAOptionNumero(int numero);

 protected:
  virtual void BindOptions(TypeModeLiaison mode) = 0;

  void Bind(const QString& chemin, int32_t& valeur, TypeModeLiaison mode, const QString& descr, int32_t defaut);
  void Bind(const QString& chemin, uint32_t& valeur, TypeModeLiaison mode, const QString& descr, uint32_t defaut);
  void Bind(const QString& chemin, int64_t& valeur, TypeModeLiaison mode, const QString& descr, int64_t defaut);
  void Bind(const QString& chemin, long double& valeur, TypeModeLiaison mode, const QString& descr, long double defaut);
  void Bind(const QString& chemin, QString& valeur, TypeModeLiaison mode, const QString& descr, const QString& defaut);
  void Bind(const QString& chemin, bool& valeur, TypeModeLiaison mode, const QString& descr, bool defaut);
  void Bind(const QString& chemin, std::shared_ptr<TProprietes>& valeur, TypeModeLiaison mode, const QString& descr,
            std::shared_ptr<TProprietes> defaut);
  void BindDateTime(const QString& chemin, TDateTime& valeur, TypeModeLiaison mode, const QString& descr,
                    TDateTime defaut);
  // A byte-sized enumeration of type information `type`, stored as an integer.
  template <class E>
  void BindEnum(const QString& chemin, E& valeur, TypeModeLiaison mode, const TTypeInfo* type, const QString& descr,
                E defaut) {
    static_assert(std::is_enum_v<E> && sizeof(E) == 1, "a byte-sized enumeration is expected");
    uint8_t octet = uint8_t(valeur);
    BindOctet(chemin, octet, mode, type, descr, uint8_t(defaut));
    valeur = E(octet);
  }
  // A set of `taille` bytes, with or without its type information (a tkSet).
  void BindSet(const QString& chemin, void* valeur, TypeModeLiaison mode, const TTypeInfo* type, int taille,
               const QString& descr, const void* defaut);
  void AddSubTree(const QString& chemin);
  // The byte of a byte-sized enumeration, stored as an integer.
  void BindOctet(const QString& chemin, uint8_t& valeur, TypeModeLiaison mode, const TTypeInfo* type,
                 const QString& descr, uint8_t defaut);

  QString FNomOptions;

 private:
  // mlInitWrapper: records the option's description.
  void Decrire(const QString& chemin, const QString& descr, TAutreInfo info = {});
  const TAutreInfo* Info(const QString& chemin) const;
  void Lire(const QString& fichier);
  void JournaliserValeursLues(const QString& fichier);

  TProprietes FValeurOptions;
  TProprietes FValeursParDefaut;
  QList<std::pair<QString, TAutreInfo>> FAutresInfos;  // in binding order
  IPtr<IOptionSaisiesDiverses> FOptionSaisiesDiverses;
};
