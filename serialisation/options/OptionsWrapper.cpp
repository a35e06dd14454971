/*
 * Moves option values between program variables, two property trees and an XML file. A
 * descendant's single BindOptions list serves three passes, which fill the trees from the
 * variables, check the tree against the variables' types, or copy the tree back into the
 * variables. Loading decides from the build and service mode whether a file counts, parses it into
 * a separate tree, checks that tree and only then touches the variables. The listing and editing
 * methods work on the current tree alone, so an edit reaches the variables only through Valider
 * and the file only through ToFile.
 */
#include "serialisation/options/OptionsWrapper.h"

#include <QFile>
#include <QFileInfo>

#include "foundation/application/MessageSimple.h"
#include "foundation/application/ServiceNT.h"
#include "foundation/dates/DateTime.h"
#include "foundation/dates/Format.h"
#include "foundation/dates/ParametresRegionaux.h"
#include "foundation/fichiers/RepertoireExecutable.h"
#include "foundation/journal/FichierDefectueux.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/reflexion/Comparaisons.h"
#include "platform/xml/XMLUtils.h"
#include "serialisation/options/EncodageSetOf.h"
#include "serialisation/options/SauvegardeurXML.h"

RESOURCESTRING(OptionsWrapper_RS_Question,
               "Voulez-vous lire le fichier xml (%s) d'options alors que le logiciel a été compilé en mode "
               "release\r\net que le fichier xml ne contient pas forcément les options de production ?");
RESOURCESTRING(OptionsWrapper_RS_Modification, "Modification de %s (%s)");
RESOURCESTRING(OptionsWrapper_RS_IgnoreRelease,
               "Fichier d'options de développement ignoré (version de production) : %s");
RESOURCESTRING(OptionsWrapper_RS_IgnoreService, "Fichier d'options non lu en mode service : %s");
RESOURCESTRING(OptionsWrapper_RS_OptionsActives, "Options de développement actives : %s");
RESOURCESTRING(OptionsWrapper_RS_TropGrand, "Fichier d'options trop grand (plus de %d octets)");
RESOURCESTRING(OptionsWrapper_RS_SansRacine, "Fichier d'options sans élément racine");
RESOURCESTRING(OptionsWrapper_RS_OptionMalTypee, "Option \"%s\" : valeur de type %s dans le fichier\r\n%s");

namespace {

// Empty means that nothing is imposed and the real context applies. Being a function-local static,
// it is constructed before its first use, even during static initialisation.
std::optional<TypeContexteOptions>& ContexteImpose() {
  static std::optional<TypeContexteOptions> contexte;
  return contexte;
}

// 16,777,216 bytes; a file of exactly this size is still accepted, as the test in Lire is strict.
constexpr qint64 TailleMaxFichierOptions = 16 * 1024 * 1024;

const QString RacineOptions = QStringLiteral("Options");

// The names are indexed by the enumerator's value, so a new or moved TypeTypeProp value needs the
// same change here; there is no bounds check.
QString TexteGenre(TypeTypeProp type) {
  static const char* const Textes[] = {"Integer", "Cardinal",   "Int64", "Extended", "STRING",
                                       "Boolean", "Proprietes", "Set",   "Blob",     "TDateTime"};
  return QString::fromLatin1(Textes[size_t(type)]);
}

// The value as the listing shows it, without names of enumerations.
QString TexteValeur(const TypeValeurProp& v) {
  switch (v.TypeProp()) {
    case TypeTypeProp::tvInteger: return QString::number(v.AsInteger());
    case TypeTypeProp::tvCardinal: return QString::number(v.AsCardinal());
    case TypeTypeProp::tvInt64: return QString::number(v.AsInt64());
    case TypeTypeProp::tvExtended: return FloatToStr(double(v.AsExtended()));
    case TypeTypeProp::tvString: return v.AsString();
    case TypeTypeProp::tvBoolean: return v.AsBoolean() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case TypeTypeProp::tvProprietes: return QStringLiteral("...");
    case TypeTypeProp::tvSet: {
      QString texte;
      TEncodageSetOf::EncoderSetOfEnCHaine(texte, v.AsSet());
      return texte;
    }
    case TypeTypeProp::tvBlob: return QStringLiteral("Blob");
    case TypeTypeProp::tvTDateTime: return FormatDateTime(ParametresRegionaux::FormatDateCourt(), v.AsDateTime());
  }
  return QString();
}

// The type's name and the names of its values (of its elements for a set).
TAutreInfo InfoDuType(const TTypeInfo* type) {
  // A set has no value names of its own, so they come from its element type. Without type
  // information the result stays empty, and the listing falls back to the storage kind and plain
  // numbers.
  TAutreInfo info;
  if (!type) return info;
  info.StrDuType = type->Nom;
  const TTypeInfo* valeurs = type->Kind == TTypeKind::tkSet ? type->TypeElement : type;
  if (valeurs)
    for (const QString& nom : valeurs->NomsValeurs) info.ListeEnum.Append(nom);
  return info;
}

// Reads a stored value in its variable's type; a mismatch names the option.
template <class Lecture>
void VerifierGenre(const QString& chemin, const TypeValeurProp& v, Lecture lire) {
  // The value read is thrown away: only the exception of a failed conversion matters. It is raised
  // again with the same class, adding the option's path and the kind found in the file, since the
  // original is caught where the path is not known. Other exceptions pass through unchanged.
  try {
    lire(v);
  } catch (const EExceptionProprieteTypeMismatch& e) {
    throw EExceptionProprieteTypeMismatch(
        Format(ChargerChaine(OptionsWrapper_RS_OptionMalTypee), {chemin, TexteGenre(v.TypeProp()), e.Message()}));
  }
}

// One binding in each mode: `lier` (tree, path, variable, direction) binds a
// variable, `lire` reads a stored value in the variable's type. True when the
// option is to be described (mlInitWrapper).
template <class T, class Lier, class Lecture>
bool LierSelonMode(TProprietes& valeurs, TProprietes& defauts, const QString& chemin, T& valeur, TypeModeLiaison mode,
                   T defaut, Lier lier, Lecture lire) {
  switch (mode) {
    case TypeModeLiaison::mlInitWrapper:
      // The current tree takes the variable's present value, not the default, so a variable
      // changed before initialisation shows up as differing from its default.
      lier(valeurs, chemin, valeur, TypeSensLiaison::sEcrire);
      lier(defauts, chemin, defaut, TypeSensLiaison::sEcrire);
      return true;
    case TypeModeLiaison::mlValidWrapper: lier(valeurs, chemin, valeur, TypeSensLiaison::sLire); return false;
    case TypeModeLiaison::mlVerifWrapper: {
      TypeValeurProp v;
      // An option absent from the tree passes the check, so a file may hold only some of the
      // options.
      if (valeurs.ChercherValeur(chemin, v)) VerifierGenre(chemin, v, lire);
      return false;
    }
  }
  return false;
}

// Being generic, this lambda lets the variable's type choose the Lier overload; dates and bytes
// need lambdas of their own because they go through differently named methods.
const auto LierVariable = [](TProprietes& p, const QString& c, auto& v, TypeSensLiaison s) { p.Lier(c, v, s); };

}  // namespace

TypeContexteOptions ContexteOptions() {
  TypeContexteOptions contexte;
#ifdef NDEBUG
  contexte.CompilationDebug = false;
#else
  contexte.CompilationDebug = true;
#endif
  contexte.ModeService = ServiceNTBrenmoor().EstLance();
  // An imposed context replaces both fields at once, so it also overrides the detected service
  // mode.
  if (ContexteImpose()) contexte = *ContexteImpose();
#ifdef NDEBUG
  // This must follow the replacement above: it keeps an imposed CompilationDebug = true from
  // opening developer files in a release build, while an imposed ModeService still holds.
  contexte.CompilationDebug = false;
#endif
  return contexte;
}

void DefinirContexteOptions(std::optional<TypeContexteOptions> contexte) { ContexteImpose() = contexte; }

// ---------------------------------------------------------------- TOptionsWrapper

TOptionsWrapper::TOptionsWrapper() = default;
TOptionsWrapper::~TOptionsWrapper() = default;

// Emptying first matters because Decrire appends: a second call would otherwise record each
// description twice. The bound variables are only read.
void TOptionsWrapper::Initialiser() {
  Vider();
  BindOptions(TypeModeLiaison::mlInitWrapper);
}

void TOptionsWrapper::Valider() { BindOptions(TypeModeLiaison::mlValidWrapper); }

void TOptionsWrapper::Vider() {
  FValeurOptions.Vider();
  FValeursParDefaut.Vider();
  FAutresInfos.clear();
}

// Only the description is overwritten; the type name and value names already in info are kept for
// the listing.
void TOptionsWrapper::Decrire(const QString& chemin, const QString& descr, TAutreInfo info) {
  info.Description = descr;
  FAutresInfos.append({chemin, std::move(info)});
}

// The Bind overloads share one pattern: LierSelonMode does the work for the mode, the small lambda
// names the conversion used for checking, and the description is recorded only when the result is
// true, that is, during initialisation. A new variable type needs the same three parts.
void TOptionsWrapper::Bind(const QString& chemin, int32_t& valeur, TypeModeLiaison mode, const QString& descr,
                           int32_t defaut) {
  if (LierSelonMode(FValeurOptions, FValeursParDefaut, chemin, valeur, mode, defaut, LierVariable,
                    [](const TypeValeurProp& v) { v.AsInteger(); }))
    Decrire(chemin, descr);
}

void TOptionsWrapper::Bind(const QString& chemin, uint32_t& valeur, TypeModeLiaison mode, const QString& descr,
                           uint32_t defaut) {
  if (LierSelonMode(FValeurOptions, FValeursParDefaut, chemin, valeur, mode, defaut, LierVariable,
                    [](const TypeValeurProp& v) { v.AsCardinal(); }))
    Decrire(chemin, descr);
}

void TOptionsWrapper::Bind(const QString& chemin, int64_t& valeur, TypeModeLiaison mode, const QString& descr,
                           int64_t defaut) {
  if (LierSelonMode(FValeurOptions, FValeursParDefaut, chemin, valeur, mode, defaut, LierVariable,
                    [](const TypeValeurProp& v) { v.AsInt64(); }))
    Decrire(chemin, descr);
}

void TOptionsWrapper::Bind(const QString& chemin, long double& valeur, TypeModeLiaison mode, const QString& descr,
                           long double defaut) {
  if (LierSelonMode(FValeurOptions, FValeursParDefaut, chemin, valeur, mode, defaut, LierVariable,
                    [](const TypeValeurProp& v) { v.AsExtended(); }))
    Decrire(chemin, descr);
}

void TOptionsWrapper::Bind(const QString& chemin, QString& valeur, TypeModeLiaison mode, const QString& descr,
                           const QString& defaut) {
  QString d = defaut;
  if (LierSelonMode(FValeurOptions, FValeursParDefaut, chemin, valeur, mode, d, LierVariable,
                    [](const TypeValeurProp& v) { v.AsString(); }))
    Decrire(chemin, descr);
}

void TOptionsWrapper::Bind(const QString& chemin, bool& valeur, TypeModeLiaison mode, const QString& descr,
                           bool defaut) {
  if (LierSelonMode(FValeurOptions, FValeursParDefaut, chemin, valeur, mode, defaut, LierVariable,
                    [](const TypeValeurProp& v) { v.AsBoolean(); }))
    Decrire(chemin, descr);
}

void TOptionsWrapper::Bind(const QString& chemin, std::shared_ptr<TProprietes>& valeur, TypeModeLiaison mode,
                           const QString& descr, std::shared_ptr<TProprietes> defaut) {
  if (LierSelonMode(FValeurOptions, FValeursParDefaut, chemin, valeur, mode, defaut, LierVariable,
                    [](const TypeValeurProp& v) { v.AsProprietes(); }))
    Decrire(chemin, descr);
}

void TOptionsWrapper::BindDateTime(const QString& chemin, TDateTime& valeur, TypeModeLiaison mode, const QString& descr,
                                   TDateTime defaut) {
  const auto lier = [](TProprietes& p, const QString& c, TDateTime& v, TypeSensLiaison s) { p.LierDateTime(c, v, s); };
  if (LierSelonMode(FValeurOptions, FValeursParDefaut, chemin, valeur, mode, defaut, lier,
                    [](const TypeValeurProp& v) { v.AsDateTime(); }))
    Decrire(chemin, descr);
}

void TOptionsWrapper::BindOctet(const QString& chemin, uint8_t& valeur, TypeModeLiaison mode, const TTypeInfo* type,
                                const QString& descr, uint8_t defaut) {
  const auto lier = [](TProprietes& p, const QString& c, uint8_t& v, TypeSensLiaison s) { p.LierOctet(c, v, s); };
  // The byte is checked as an integer because that is how it is stored; the type information
  // serves only the display.
  if (LierSelonMode(FValeurOptions, FValeursParDefaut, chemin, valeur, mode, defaut, lier,
                    [](const TypeValeurProp& v) { v.AsInteger(); }))
    Decrire(chemin, descr, InfoDuType(type));
}

// Sets do not go through LierSelonMode, as the variable is an untyped address with a size. The
// caller must make valeur and defaut both point to at least taille bytes.
void TOptionsWrapper::BindSet(const QString& chemin, void* valeur, TypeModeLiaison mode, const TTypeInfo* type,
                              int taille, const QString& descr, const void* defaut) {
  switch (mode) {
    case TypeModeLiaison::mlInitWrapper: {
      FValeurOptions.AjouterSet(chemin, valeur, taille);
      FValeursParDefaut.AjouterSet(chemin, defaut, taille);
      Decrire(chemin, descr, InfoDuType(type));
      break;
    }
    case TypeModeLiaison::mlValidWrapper: FValeurOptions.GetSet(chemin, valeur, taille); break;
    case TypeModeLiaison::mlVerifWrapper: {
      TypeValeurProp v;
      if (FValeurOptions.ChercherValeur(chemin, v))
        VerifierGenre(chemin, v, [](const TypeValeurProp& x) { x.AsSet(); });
      break;
    }
  }
}

void TOptionsWrapper::AddSubTree(const QString& chemin) {
  // Each tree gets its own new node, so a value set under one does not appear under the other. A
  // node that already exists is kept with its contents.
  for (TProprietes* arbre : {&FValeurOptions, &FValeursParDefaut})
    if (!arbre->ProprieteExiste(chemin)) arbre->Ajouter(chemin, std::make_shared<TProprietes>());
}

// ---------------------------------------------------------------- files

QString TOptionsWrapper::FichierSauvegarde() const {
  return RepertoireExecutable() + FNomOptions + QStringLiteral(".xml");
}

void TOptionsWrapper::FromFile() {
  const QString fichier = FichierSauvegarde();
  // A missing file is the normal case and leaves the variables as they are, with nothing
  // journalled.
  if (!QFileInfo(fichier).isFile()) return;
  const TypeContexteOptions contexte = ContexteOptions();
  // A debug build skips all the tests below and reads the file without asking, even in service
  // mode.
  if (!contexte.CompilationDebug) {
    // This test precedes the service and question tests, so a release build never asks about a
    // developer set.
    if (EstOptionsDeveloppement()) {
      JournaliserAvertissement(Format(ChargerChaine(OptionsWrapper_RS_IgnoreRelease), {fichier}), QString());
      return;
    }
    if (contexte.ModeService) {
      JournaliserAvertissement(Format(ChargerChaine(OptionsWrapper_RS_IgnoreService), {fichier}), QString());
      return;
    }
    const QString question = Format(ChargerChaine(OptionsWrapper_RS_Question), {ClassName()});
    // Any answer other than Yes, including closing the box if that gives another result, leaves
    // the variables unchanged.
    if (AfficherMessageSimple(true, question, QString(), GenreMessage::Erreur, BoutonsMessage::OuiNon) !=
        ResultatModal::Oui)
      return;
  }
  Lire(fichier);
}

// Works in two stages so that a bad file changes nothing: parsing fills a local tree, and the type
// check runs before any variable is written. A failure in either stage sets the file aside and
// ends the load without raising to the caller.
void TOptionsWrapper::Lire(const QString& fichier) {
  TProprietes lues;
  try {
    const qint64 taille = QFileInfo(fichier).size();
    // Checked before parsing, so an oversized file is not loaded into memory; the exception takes
    // the same path as a malformed document.
    if (taille > TailleMaxFichierOptions)
      throw EInOutError(Format(ChargerChaine(OptionsWrapper_RS_TropGrand), {TailleMaxFichierOptions}));
    const TDocumentXML doc = TDocumentXML::DepuisFichier(fichier);
    const TNoeudXML racine = doc.ElementDocument();
    if (!racine) throw EExceptionXML(ChargerChaine(OptionsWrapper_RS_SansRacine));
    TSauvegardeurXML::LireXML(lues, racine);
  } catch (const std::exception& e) {
    MettreFichierDefectueuxDeCote(fichier, QString::fromUtf8(e.what()));
    return;
  }
  FValeurOptions.Echanger(lues);  // `lues` keeps the values before
  try {
    // BindOptions reads FValeurOptions, which is why the file's tree had to be swapped in before
    // it could be checked.
    BindOptions(TypeModeLiaison::mlVerifWrapper);
  } catch (const std::exception& e) {
    // Swapping again brings back the earlier tree, so it still agrees with the variables, which
    // have not been touched.
    FValeurOptions.Echanger(lues);
    MettreFichierDefectueuxDeCote(fichier, QString::fromUtf8(e.what()));
    return;
  }
  // Every stored value has the type of its variable: this cannot fail half-way.
  Valider();
  // Runs after the swap, so the tree holds what came from the file rather than the full list of
  // options.
  if (EstOptionsDeveloppement()) JournaliserValeursLues(fichier);
}

void TOptionsWrapper::JournaliserValeursLues(const QString& fichier) {
  QStringList lignes;
  TEnumerateurProprietes e = FValeurOptions.GetEnumerator();
  while (e.MoveNext()) {
    const TypeCoupleEnumere c = e.GetCurrent();
    // Values are written in raw form: an enumeration appears as its number, since TexteValeur does
    // not consult the recorded names.
    lignes.append(c.PathProp + QStringLiteral(" = ") + TexteValeur(c.ValeurProp));
  }
  JournaliserAvertissement(Format(ChargerChaine(OptionsWrapper_RS_OptionsActives), {fichier}),
                           lignes.join(QStringLiteral("\r\n")));
}

// Saves the current tree, not the variables, so an edit is written even if Valider has not been
// called, while a variable changed directly since initialisation is not. An exception at any step
// becomes false, without a journal entry.
bool TOptionsWrapper::ToFile() {
  try {
    TDocumentXML doc = TDocumentXML::Nouveau();
    // The XML declaration has to be added before the root element, as XML allows nothing ahead of
    // it.
    doc.Noeud().AjouterFils(
        doc.CreerInstructionTraitement(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    TNoeudXML racine = doc.CreerElement(RacineOptions);
    doc.Noeud().AjouterFils(racine);
    TSauvegardeurXML::EcrireXML(FValeurOptions, racine);
    TXMLFormateur::Indenter(racine);
    doc.Enregistrer(FichierSauvegarde());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TOptionsWrapper::DeleteFile() { QFile::remove(FichierSauvegarde()); }

// ---------------------------------------------------------------- listing and editing

const TAutreInfo* TOptionsWrapper::Info(const QString& chemin) const {
  // A linear search in binding order; if a path was described twice, the first description wins.
  // Null means that the path was not described, as can happen for an entry that only the file
  // contains, so callers test for it. The pointer is valid only until FAutresInfos changes.
  for (const auto& [c, info] : FAutresInfos)
    if (ComparerTexteUtilisateur(c, chemin, true) == 0) return &info;
  return nullptr;
}

int TOptionsWrapper::NbOptions() const { return int(FValeurOptions.CheminsFeuilles().size()); }

// A number is a position among the leaves of the current tree, so it may denote another option
// once leaves are added or removed; the path is the lasting key.
QString TOptionsWrapper::GetStrIdentifiant(int numero) const {
  return FValeurOptions.GetFeuilleNumero(numero).PathProp;
}

QString TOptionsWrapper::GetStrDescription(int numero) const {
  const TAutreInfo* info = Info(GetStrIdentifiant(numero));
  return info ? info->Description : QString();
}

QString TOptionsWrapper::GetStrType(int numero) const {
  const TypeCoupleEnumere c = FValeurOptions.GetFeuilleNumero(numero);
  const TAutreInfo* info = Info(c.PathProp);
  // For an enumeration the recorded type name is preferred, since its storage kind would only read
  // "Integer".
  if (info && !info->StrDuType.isEmpty()) return info->StrDuType;
  return TexteGenre(c.ValeurProp.TypeProp());
}

QString TOptionsWrapper::GetStrValeur(int numero) const {
  const TypeCoupleEnumere c = FValeurOptions.GetFeuilleNumero(numero);
  const TAutreInfo* info = Info(c.PathProp);
  const TypeListeString noms = info ? info->ListeEnum : TypeListeString();
  const TypeValeurProp& v = c.ValeurProp;
  // An integer outside the names is shown as a number instead of indexing past the list: with
  // three names, 2 gives the last name and 3 gives "3".
  if (v.TypeProp() == TypeTypeProp::tvInteger && noms.Count() > 0 && v.AsInteger() >= 0 && v.AsInteger() < noms.Count())
    return noms[v.AsInteger()];
  if (v.TypeProp() == TypeTypeProp::tvSet && noms.Count() > 0) {
    const TypeByteSet s = v.AsSet();
    QStringList membres;
    // All 256 possible elements are tried in ascending order, and one without a name is shown by
    // its number: with three names A, B and C, the set {1, 5} reads "[B, 5]".
    for (int e = 0; e < 256; ++e)
      if (s.Contient(uint8_t(e))) membres.append(e < noms.Count() ? noms[e] : QString::number(e));
    return QLatin1Char('[') + membres.join(QStringLiteral(", ")) + QLatin1Char(']');
  }
  return TexteValeur(v);
}

bool TOptionsWrapper::GetEstValeurParDefaut(int numero) const {
  const TypeCoupleEnumere c = FValeurOptions.GetFeuilleNumero(numero);
  // The comparison is by path, since the same number could denote another leaf in the tree of
  // defaults.
  return c.ValeurProp == FValeursParDefaut.GetAvecException(c.PathProp);
}

bool TOptionsWrapper::EditerOptionNumero(int numero, QWidget* parent) {
  const TypeCoupleEnumere c = FValeurOptions.GetFeuilleNumero(numero);
  if (c.ValeurProp.TypeProp() == TypeTypeProp::tvBoolean) {
    // Only the tree changes; the bound variable keeps its value until Valider runs.
    FValeurOptions.Affecter(c.PathProp, !c.ValeurProp.AsBoolean());
    return true;
  }
  if (!FOptionSaisiesDiverses) return false;
  // The editor works on a copy, so a cancelled entry leaves the tree as it was.
  TypeValeurProp copie = c.ValeurProp;
  const TAutreInfo* info = Info(c.PathProp);
  const QString titre = Format(ChargerChaine(OptionsWrapper_RS_Modification), {c.PathProp, GetStrType(numero)});
  if (FOptionSaisiesDiverses->Saisir(copie, titre, info ? info->ListeEnum : TypeListeString(), parent))
    FValeurOptions.Affecter(c.PathProp, copie);
  // True means that an editor was available, not that the value changed: a cancelled entry also
  // returns true.
  return true;
}

// Like an edit, this changes the tree alone and needs Valider to reach the variable. The result is
// true whether or not the value was already the default.
bool TOptionsWrapper::AffecterValeurParDefautAOptionNumero(int numero) {
  const QString chemin = GetStrIdentifiant(numero);
  FValeurOptions.Affecter(chemin, FValeursParDefaut.GetAvecException(chemin));
  return true;
}
