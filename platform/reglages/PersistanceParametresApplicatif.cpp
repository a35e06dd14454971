/*
 * Keeps an application's settings as one XML document, with one child element of ROOT per section,
 * and falls back on a copy kept by an older version. Charger fills FDocument from the main file;
 * if that is missing or unreadable it starts an empty document and asks the
 * IRecuperateurConfiguration for FSecondaire. LireNoeud looks in FDocument, then in FSecondaire,
 * while GetNoeud edits FDocument alone. Sauver writes FDocument to the main file, then passes it
 * on as the shared copy. TRecuperateurConfiguration names each copy after the running version and
 * reads back the highest older one.
 */
#include "platform/reglages/PersistanceParametresApplicatif.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include "foundation/application/InformationApplication.h"
#include "foundation/dates/Format.h"
#include "foundation/fichiers/FichierAtomique.h"
#include "foundation/fichiers/RepertoireProgramme.h"
#include "foundation/fichiers/Repertoires.h"
#include "foundation/journal/FichierDefectueux.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/texte/ConversionsTexte.h"

RESOURCESTRING(PersistanceParametres_RS_ErreurLecture, "Erreur Lecture Fichier XML");
RESOURCESTRING(PersistanceParametres_RS_RootInvalide, "root invalide");
RESOURCESTRING(PersistanceParametres_RS_SansInformation,
               "Copie partagée des paramètres impossible sans information d'application");
RESOURCESTRING(PersistanceParametres_RS_DossierImpossible, "Création du dossier impossible : %s");
RESOURCESTRING(PersistanceParametres_RS_SauvegardeImpossible, "Paramètres non enregistrés : %s");
RESOURCESTRING(PersistanceParametres_RS_CopieNonEcrite, "Copie partagée des paramètres non écrite");
RESOURCESTRING(PersistanceParametres_RS_CopieNonLue, "Copie partagée des paramètres non lue");
RESOURCESTRING(PersistanceParametres_RS_CopieIgnoree, "Copie partagée des paramètres illisible, ignorée : %s");

namespace {

const QString Racine = QStringLiteral("ROOT");
const QString AttributVersion = QStringLiteral("VERSION");
const QString ExtensionCopie = QStringLiteral(".mxcfg");
constexpr int DroitsFichiers = 0600;

const QString DeclarationUTF8 = QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"");

TDocumentXML NouveauDocument() {
  TDocumentXML doc = TDocumentXML::Nouveau();
  doc.Noeud().AjouterFils(doc.CreerInstructionTraitement(QStringLiteral("xml"), DeclarationUTF8));
  doc.Noeud().AjouterFils(doc.CreerElement(Racine));
  return doc;
}

// The settings are written in UTF-8 under a UTF-8 declaration, whatever the
// file read declared (an encoding the next start could not read back would
// lose them).
QByteArray OctetsParametres(const TDocumentXML& document) {
  // The nodes are handles on the document, so this edits the caller's document despite the const
  // reference. Old declarations go before the new one is put first, so saving twice in a row, as
  // Sauver does with the shared copy, still leaves a single one.
  TNoeudXML noeud = document.Noeud();
  for (const TNoeudXML& fils : noeud.Fils())
    if (fils.Type() == TypeNoeudXML::InstructionTraitement && fils.Nom() == QLatin1String("xml"))
      noeud.RetirerFils(fils);
  noeud.InsererAvant(document.CreerInstructionTraitement(QStringLiteral("xml"), DeclarationUTF8),
                     noeud.PremierFils());
  return document.VersOctets();
}

// Looks at the direct children of the root only, and the first of several elements of the same
// name wins. A null document, a missing root and an unknown section all give a null node, so
// callers need not test the document first.
TNoeudXML Section(const TDocumentXML& doc, const QString& nom) {
  if (doc.EstNul()) return {};
  const TNoeudXML racine = doc.ElementDocument();
  if (!racine) return {};
  for (const TNoeudXML& fils : racine.Fils())
    if (fils.Type() == TypeNoeudXML::Element && fils.Nom() == nom) return fils;
  return {};
}

// The folder and its missing parents; the last level for the user only.
void CreerDossierRestreint(const QString& dossier) {
  // Removes the trailing slash that GetRepertoire leaves: QFileInfo("/a/b/").path() is "/a/b"
  // itself, whereas for "/a/b" it is the parent "/a".
  const QString chemin = QDir::cleanPath(dossier);
  // A folder already there keeps the rights it has.
  if (QFileInfo(chemin).isDir()) return;
  const QString parent = QFileInfo(chemin).path();
  if (parent != chemin && !QFileInfo(parent).isDir() && !QDir().mkpath(parent))
    throw EInOutError(Format(ChargerChaine(PersistanceParametres_RS_DossierImpossible), {parent}));
  // The mode is given at creation, so the folder is at no moment open to others. If mkdir fails
  // because another process has just made the folder, the second isDir accepts it.
  if (::mkdir(QFile::encodeName(chemin).constData(), 0700) != 0 && !QFileInfo(chemin).isDir())
    throw EInOutError(Format(ChargerChaine(PersistanceParametres_RS_DossierImpossible), {chemin}));
}

}  // namespace

TDocumentXML LireDocumentParametres(const QString& fichier) {
  TDocumentXML doc;
  try {
    // Tested before parsing, so an oversized file is not loaded. Thrown inside the try, it gets
    // the same heading as a parse error.
    if (QFileInfo(fichier).size() > TPersistanceParametresApplicatif::TailleMaxFichier)
      throw EExceptionXML(QStringLiteral("> %1").arg(TPersistanceParametresApplicatif::TailleMaxFichier));
    doc = TDocumentXML::DepuisFichier(fichier);
  } catch (const Exception& e) {
    throw EExceptionXML(ChargerChaine(PersistanceParametres_RS_ErreurLecture) + QStringLiteral("\r\n") + e.Message());
  }
  const TNoeudXML racine = doc.ElementDocument();
  // Outside the try, so this message goes out without the read-error heading.
  if (!racine || racine.Nom() != Racine) throw EExceptionXML(ChargerChaine(PersistanceParametres_RS_RootInvalide));
  return doc;
}

// ---------------------------------------------------------------- TPersistanceParametresApplicatif

TPersistanceParametresApplicatif::TPersistanceParametresApplicatif(const QString& fichier,
                                                                   IRecuperateurConfiguration* recuperateur)
    : TImplemente(true), FRecuperateur(recuperateur), FNomFichier(fichier.isEmpty() ? FichierParDefaut() : fichier) {
  // Needs FNomFichier and FRecuperateur, both set by the initialiser list. An unreadable settings
  // file does not make construction fail: it ends in a new document.
  Charger();
}

QString TPersistanceParametresApplicatif::FichierParDefaut() {
  const QFileInfo executable(CheminExecutable());
  const QString nom = executable.fileName();
  // The last dot counts, and not one in first place: "outil.v2.bin" gives "outil.v2.xcfg", and
  // ".outil" gives ".outil.xcfg".
  const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
  return RepertoireExecutable() + (point > 0 ? nom.left(point) : nom) + QStringLiteral(".xcfg");
}

void TPersistanceParametresApplicatif::Charger() {
  FDocument = TDocumentXML();
  FSecondaire = TDocumentXML();
  RetirerTemporairesAbandonnes(FNomFichier);  // what a write killed half-way left
  if (QFileInfo::exists(FNomFichier)) {
    try {
      // With a readable main file FSecondaire stays null, so the older copy plays no part even for
      // sections the file lacks.
      FDocument = LireDocumentParametres(FNomFichier);
      return;
    } catch (const std::exception& e) {
      // From here on the case is the same as a missing file: a new document, then the shared copy.
      MettreFichierDefectueuxDeCote(FNomFichier, QString::fromUtf8(e.what()));
    }
  }
  // Made before the copy is asked for, so FDocument has its root whatever happens below.
  FDocument = NouveauDocument();
  if (!FRecuperateur) return;
  try {
    FSecondaire = FRecuperateur->Recuperer();
  } catch (const std::exception& e) {
    FSecondaire = TDocumentXML();
    JournaliserAvertissement(ChargerChaine(PersistanceParametres_RS_CopieNonLue), QString::fromUtf8(e.what()));
  }
}

// The answer concerns the main file only. If that write fails the shared copy is not attempted; if
// the copy fails, a warning is logged and the answer is still true.
bool TPersistanceParametresApplicatif::Sauver() {
  try {
    TNoeudXML racine = GetNoeudRacine();
    if (const IPtr<IInformationApplication> info = GetInformationApplication())
      racine.DefinirAttribut(AttributVersion, info->GetVersion().EnChaine(QStringLiteral(".")));
    const QString dossier = QFileInfo(FNomFichier).absolutePath();
    if (!QDir().mkpath(dossier))
      throw EInOutError(Format(ChargerChaine(PersistanceParametres_RS_DossierImpossible), {dossier}));
    EcrireFichierAtomique(FNomFichier, OctetsParametres(FDocument), DroitsFichiers);
  } catch (const std::exception& e) {
    JournaliserAvertissement(Format(ChargerChaine(PersistanceParametres_RS_SauvegardeImpossible), {FNomFichier}),
                             QString::fromUtf8(e.what()));
    return false;
  }
  // Without the application information there is no shared copy to write.
  if (FRecuperateur && GetInformationApplication()) {
    try {
      FRecuperateur->Sauvegarder(FDocument);
    } catch (const std::exception& e) {
      JournaliserAvertissement(ChargerChaine(PersistanceParametres_RS_CopieNonEcrite), QString::fromUtf8(e.what()));
    }
  }
  return true;
}

// On false, noeud is null and version keeps the caller's value. When depuisCopie is true the node
// belongs to FSecondaire, so changes made to it are not part of what Sauver writes.
bool TPersistanceParametresApplicatif::LireNoeud(const QString& section, TNoeudXML& noeud, int& version,
                                                 bool& depuisCopie) {
  depuisCopie = false;
  noeud = Section(FDocument, section);
  if (!noeud) {
    noeud = Section(FSecondaire, section);
    depuisCopie = bool(noeud);
  }
  if (!noeud) return false;
  int32_t v = 1;
  // Resets v, so a refused conversion counts as version 1 whatever it left there.
  if (!TryStrToInt(noeud.Attribut(AttributVersion).value_or(QString()), v)) v = 1;
  version = v;
  return true;
}

// The node returned belongs to FDocument, so what the caller puts in it goes out with the next
// Sauver. A section present only in FSecondaire is not copied: a new empty one is created, and it
// hides the older one from later LireNoeud calls.
TNoeudXML TPersistanceParametresApplicatif::GetNoeud(const QString& section, int version, bool remplacer) {
  TNoeudXML racine = GetNoeudRacine();
  TNoeudXML noeud = Section(FDocument, section);
  if (noeud && remplacer) {
    racine.RetirerFils(noeud);
    // Makes the next test create a fresh element, which goes after the other sections instead of
    // taking the old place.
    noeud = TNoeudXML();
  }
  if (!noeud) noeud = racine.AjouterFils(FDocument.CreerElement(section));
  // Zero means leave the attribute alone: an existing section keeps its version and a new one gets
  // none.
  if (version != 0) noeud.DefinirAttribut(AttributVersion, QString::number(version));
  return noeud;
}

// ---------------------------------------------------------------- TRecuperateurConfiguration

TRecuperateurConfiguration::TRecuperateurConfiguration() : TImplemente(true) {}

// The result ends in a separator, which Sauvegarder relies on when it appends the file name
// directly.
QString TRecuperateurConfiguration::GetRepertoire() {
  QString base = TDirectory::SpecialFolder(DossierSpecial::DonneesCommunes);
  if (base.isEmpty()) base = QStringLiteral("/");
  QString dossier = AvecSeparateurFinal(base) + QStringLiteral("Brenmoor/");
  if (const IPtr<IInformationApplication> info = GetInformationApplication())
    dossier += info->GetNomProduit() + u'/' + info->GetNomRepertoireApplication() + u'/';
  return dossier;
}

QString TRecuperateurConfiguration::GetNomFichier() {
  const IPtr<IInformationApplication> info = GetInformationApplication();
  const TypeVersion version = info ? TypeVersion(info->GetVersion(), 2) : TypeVersion({0, 0});
  // The minor number is padded to two places with a blank: 3.7 gives "3- 7.mxcfg" and 3.12 gives
  // "3-12.mxcfg". ChercherFichierPrecedent parses these names, so the two must change together.
  return Format(QStringLiteral("%d-%2d%s"), {int(version.Numeros[0]), int(version.Numeros[1]), ExtensionCopie});
}

// Picks the highest version strictly below the running one, whatever order the folder lists them
// in. Running 4.2 with copies 3-12, 4- 1, 4- 2 and 5- 0, it takes 4- 1. When none fits, fichier is
// left unchanged.
bool TRecuperateurConfiguration::ChercherFichierPrecedent(QString& fichier) {
  const IPtr<IInformationApplication> info = GetInformationApplication();
  if (!info) return false;
  const TypeVersion courante(info->GetVersion(), 2);
  TypeVersion meilleure({0, 0});
  bool trouve = false;
  const QDir dossier(GetRepertoire());
  for (const QFileInfo& f : dossier.entryInfoList({QStringLiteral("*") + ExtensionCopie}, QDir::Files)) {
    // A copy that another user could have put there is never read.
    if (f.ownerId() != uint(::geteuid())) continue;
    const QString nom = f.fileName().chopped(ExtensionCopie.size());
    const qsizetype tiret = nom.indexOf(QLatin1Char('-'));
    if (tiret < 0) continue;
    int32_t majeure = 0, mineure = 0;
    if (!TryStrToInt(nom.left(tiret), majeure) || !TryStrToInt(nom.mid(tiret + 1), mineure)) continue;
    const TypeVersion version({uint8_t(majeure), uint8_t(mineure)});
    // Refuses 0.0, which GetNomFichier uses when there is no application information, then the
    // running version and later ones, then those not above the best so far.
    if (version <= TypeVersion({0, 0}) || version >= courante || (trouve && version <= meilleure)) continue;
    meilleure = version;
    fichier = f.absoluteFilePath();
    trouve = true;
  }
  return trouve;
}

// Failures leave as exceptions, which Sauver catches. A copy of the same version is replaced,
// while those of other versions stay under their own names.
void TRecuperateurConfiguration::Sauvegarder(const TDocumentXML& document) {
  if (!GetInformationApplication()) throw EInOutError(ChargerChaine(PersistanceParametres_RS_SansInformation));
  const QString dossier = GetRepertoire();
  CreerDossierRestreint(dossier);
  EcrireFichierAtomique(dossier + GetNomFichier(), OctetsParametres(document), DroitsFichiers);
}

// Gives a null document when there is no older copy or it cannot be read, and Section treats that
// as having no sections. Only the best candidate is tried; an unreadable one does not lead to the
// next older.
TDocumentXML TRecuperateurConfiguration::Recuperer() {
  QString fichier;
  if (!ChercherFichierPrecedent(fichier)) return {};
  try {
    return LireDocumentParametres(fichier);
  } catch (const std::exception& e) {
    // Another version's copy: left in place, for that version.
    JournaliserAvertissement(Format(ChargerChaine(PersistanceParametres_RS_CopieIgnoree), {fichier}),
                             QString::fromUtf8(e.what()));
    return {};
  }
}
