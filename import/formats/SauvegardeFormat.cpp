/*
 * Moves the settings of the import and export screens between their views and an XML file, with
 * the property tree FProprietes in the middle. Reading goes from file to tree to views, and
 * writing from views to tree to file. A read that fails leaves the tree alone, yet the views are
 * still loaded from it, so they show what it last held. The source or target view works on the
 * GENERAL sub-tree, while the base views get the whole tree.
 */
#include "import/formats/SauvegardeFormat.h"

#include "foundation/application/MessageSimple.h"
#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "import/simulation/ImportSimulation.h"
#include "import/vues/VuesImportExport.h"
#include "import/xml/UtilitaireXML.h"
#include "platform/xml/XMLUtils.h"
#include "serialisation/options/SauvegardeurXML.h"

RESOURCESTRING(ImportExportSauvegardeFormat_RS_FormatIllisible, "Le format \"%s\" n'a pas pu être lu :");

namespace {

const QString CleGeneral = QStringLiteral("GENERAL");

void MontrerMessageFormat(const QString& message) {
  AfficherMessageSimple(true, message, QString(), 0, 8, nullptr, false, true);
}

// The first line names the file and the second gives the cause: for "a.xml" the text is Le format
// "a.xml" n'a pas pu être lu :, then a line break and the cause.
QString MessageFormatIllisible(const QString& fichier, const QString& cause) {
  return Format(ChargerChaine(ImportExportSauvegardeFormat_RS_FormatIllisible), {fichier}) + QStringLiteral("\r\n") +
         cause;
}

}  // namespace

TImportExportSauvegardeFormat::TImportExportSauvegardeFormat() = default;
TImportExportSauvegardeFormat::~TImportExportSauvegardeFormat() = default;

// Looks the node up again after adding it, so the caller gets the one the tree holds. The callers
// can therefore dereference the result straight away.
std::shared_ptr<TProprietes> TImportExportSauvegardeFormat::General() {
  if (auto general = FProprietes.GetProprietes(CleGeneral)) return general;
  FProprietes.Ajouter(CleGeneral, std::make_shared<TProprietes>());
  return FProprietes.GetProprietes(CleGeneral);
}

void TImportExportSauvegardeFormat::LireFichier(const QString& fichier, const QString& racine, bool initialisation) {
  TDocumentXML document;
  if (const PErreurStatut erreur = TUtilitaireXML::ChargerXML(fichier, document, nullptr)) {
    // ChargerXML answers a status that is null on success. At the first reading a failure ends
    // here, silently and with the tree untouched.
    if (initialisation) return;
    // The missing file's message names it already.
    const bool absent = bool(TUtilitaireXML::VerifierExistanceFichier(fichier));
    MontrerMessageFormat(absent ? erreur->GetMessage() : MessageFormatIllisible(fichier, erreur->GetMessage()));
    return;
  }
  const TNoeudXML element = document.ElementDocument();
  // A file with another root is ignored without a message, even outside initialisation: an EXPORT
  // file read as an import changes nothing.
  if (!element || element.Nom() != racine) return;
  // Read aside: a file that holds a fault changes nothing.
  TProprietes lu;
  try {
    TSauvegardeurXML::LireXML(lu, element);
  } catch (const Exception& e) {
    if (!initialisation) MontrerMessageFormat(MessageFormatIllisible(fichier, e.Message()));
    return;
  }
  // Reached only once the whole body has been read. The former content moves into the local tree
  // and is freed with it on return.
  FProprietes.Echanger(lu);
}

// Building, filling and saving the document share one try block, so a failure at any of these
// steps is shown and the caller carries on. The tree in memory keeps the updates the views made.
void TImportExportSauvegardeFormat::EcrireFichier(const QString& fichier, const QString& racine) {
  try {
    TDocumentXML document = TUtilitaireXML::NouveauDocument(QStringLiteral("1.0"), true);
    const TNoeudXML element =
        TUtilitaireXML::InitialiserEnteteFichierExport(document, racine, QStringLiteral("1.0"), QStringLiteral("UTF-8"));
    TSauvegardeurXML::EcrireXML(FProprietes, element);
    // Comes after EcrireXML, so that the nodes just written are there to be indented.
    TXMLFormateur::Indenter(element);
    document.Enregistrer(fichier);
  } catch (const Exception& e) {
    MontrerMessageFormat(e.Message());
  }
}

void TImportExportSauvegardeFormat::LireLesParametresDImport(const QString& fichier, TViewImportBase* vueBase,
                                                             TViewImportSimulation* vueSource,
                                                             TCorrespondanceImport* correspondance,
                                                             bool initialisation) {
  LireFichier(fichier, QString::fromLatin1(RacineImport), initialisation);
  // General() must be asked after LireFichier, because that call can swap the tree's content; a
  // node fetched earlier could belong to the old one.
  if (vueSource) vueSource->LireOptions(*General());
  LireLaCorrespondance(vueBase, vueSource, correspondance);
}

void TImportExportSauvegardeFormat::LireLaCorrespondance(TViewImportBase* vueBase, TViewImportSimulation* vueSource,
                                                         TCorrespondanceImport* correspondance) {
  if (vueBase) vueBase->LireOptions(FProprietes, correspondance);
  // The table name is asked after vueBase has read its options, so a change of table made by that
  // reading counts. Without vueBase the name passed is empty.
  if (vueSource) vueSource->LireOptionsTable(FProprietes, vueBase ? vueBase->GetNomRefTableCourante() : QString());
}

void TImportExportSauvegardeFormat::LireLaCorrespondance(TViewImportBase* vueBase,
                                                         TCorrespondanceImport* correspondance) {
  LireLaCorrespondance(vueBase, nullptr, correspondance);
}

void TImportExportSauvegardeFormat::EcrireLesParametresDImport(const QString& fichier, TViewImportBase* vueBase,
                                                               TViewImportSimulation* vueSource,
                                                               const TCorrespondanceImport* correspondance) {
  const auto general = General();
  // Emptied first so that a setting the view no longer writes does not survive from an earlier
  // read. Entries outside GENERAL stay.
  general->Vider();
  if (vueSource) vueSource->EcrireOptions(*general);
  if (vueBase) vueBase->EcrireOptions(FProprietes, correspondance);
  // Needs both views: one supplies the table name, the other the options filed with it.
  if (vueBase && vueSource) vueSource->EcrireOptionsTable(FProprietes, vueBase->GetNomRefTableCourante());
  EcrireFichier(fichier, QString::fromLatin1(RacineImport));
}

void TImportExportSauvegardeFormat::LireLesParametresDExport(const QString& fichier, TViewExportBase* vueBase,
                                                             TViewExportCible* vueCible, bool initialisation) {
  LireFichier(fichier, QString::fromLatin1(RacineExport), initialisation);
  if (vueCible) vueCible->LireOptions(*General());
  if (vueBase) vueBase->LireOptions(FProprietes);
}

void TImportExportSauvegardeFormat::EcrireLesParametresDExport(const QString& fichier, TViewExportBase* vueBase,
                                                               TViewExportCible* vueCible) {
  const auto general = General();
  general->Vider();
  if (vueCible) vueCible->EcrireOptions(*general);
  if (vueBase) vueBase->EcrireOptions(FProprietes);
  EcrireFichier(fichier, QString::fromLatin1(RacineExport));
}
