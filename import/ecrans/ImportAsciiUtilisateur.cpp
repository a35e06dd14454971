/*
 * Carries a text-file import from the chosen file to the final report, and keeps track of the
 * format file that describes it. The base view supplies the table and its fields, the simulation
 * view the reading options, and the format object moves both to and from disk. OuvrirFichier must
 * have succeeded before Importer does anything; the mapping edited in the frame is passed in at
 * that moment and is not kept here. TEtatFormatImport and RapportImport hold no text-file detail,
 * and the LDAP import uses them as well.
 */
#include "import/ecrans/ImportAsciiUtilisateur.h"

#include <QFileInfo>

#include "foundation/application/MessageSimple.h"
#include "foundation/fichiers/RepertoireProgramme.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/registre/Registre.h"

QString TEtatFormatImport::FichierInitial(const QString& parDefaut) const {
  const QString memorise = LireValeurSession(FNomValeur);
  return memorise.isEmpty() ? parDefaut : memorise;
}

// With `memoriser` false the path is current for this window only. The initial read uses that, so
// falling back on the default file does not write it into the session value.
void TEtatFormatImport::SetFichier(const QString& chemin, bool memoriser) {
  FFichier = chemin;
  if (memoriser) EcrireValeurSession(FNomValeur, chemin);
}

// Only the last extension goes: "mon.format.xml" gives "mon.format".
QString TEtatFormatImport::Nom() const { return QFileInfo(FFichier).completeBaseName(); }

// Names are compared without case or extension. With "Paris.xml" current, saving to "PARIS.xml"
// asks nothing, while "Lyon.xml" asks if it exists. The answer depends on the current file, so ask
// before SetFichier changes it.
bool TEtatFormatImport::DemanderRemplacement(const QString& chemin) const {
  return QFileInfo(chemin).completeBaseName().toUpper() != Nom().toUpper() && QFileInfo::exists(chemin);
}

QString RapportImport(const TImportUtilisateurs& import, const QString& erreur) {
  QString rapport = import.RecupererRapportFinal();
  if (!erreur.isEmpty()) rapport += QStringLiteral("\r\n\r\n") + erreur;
  return rapport;
}

TImportAsciiUtilisateur::TImportAsciiUtilisateur()
    : FVueBase(TViewImportExportBase::Creer<TViewImportBaseUtilisateurs>()),
      FVueSimulation(std::make_unique<TViewImportSimulationUtilisateurs>()) {
  SelectionnerTable(0);
}

TImportAsciiUtilisateur::~TImportAsciiUtilisateur() = default;

// The mapping is read again even for -1, so that call refreshes FCorrespondanceFormat for the
// table already active.
void TImportAsciiUtilisateur::SelectionnerTable(int index) {
  if (index != -1) FVueBase->SetTableActive(index);
  FFormat.LireLaCorrespondance(FVueBase.get(), &FCorrespondanceFormat);
}

bool TImportAsciiUtilisateur::OuvrirFichier(const QString& chemin, QString& erreur) {
  // Opened in a local object first: a failure returns before FFichier is touched. On success the
  // move below destroys the previous QFile, which closes it, so pointers taken earlier from
  // Fichier() or FluxApercu() are no longer valid.
  auto fichier = std::make_unique<QFile>(chemin);
  if (!fichier->open(QIODevice::ReadOnly)) {
    erreur = fichier->errorString();
    return false;
  }
  // Compared before FNomFichier is replaced; opening the same path again leaves the flag as it
  // was.
  if (chemin != FNomFichier) FEtat.SetModifie(true);
  FFichier = std::move(fichier);
  FNomFichier = chemin;
  if (FVueBase->ViewTable()) FVueBase->ViewTable()->SetNomFichier(chemin);
  return true;
}

QString TImportAsciiUtilisateur::FichierFormatParDefaut() {
  return AvecSeparateurFinal(RepertoireExecutable()) + QStringLiteral("DefautImport.xml");
}

void TImportAsciiUtilisateur::LireFormatInitial() {
  FEtat.SetFichier(FEtat.FichierInitial(FichierFormatParDefaut()), false);
  FFormat.LireLesParametresDImport(FEtat.Fichier(), FVueBase.get(), FVueSimulation.get(), &FCorrespondanceFormat,
                                   true);
  // Comes after the read, so that filling the views from the file does not count as a change by
  // the user.
  FEtat.SetModifie(false);
}

void TImportAsciiUtilisateur::ChargerFormat(const QString& chemin) {
  FFormat.LireLesParametresDImport(chemin, FVueBase.get(), FVueSimulation.get(), &FCorrespondanceFormat, false);
  // Remembered this time: LireFormatInitial will start from this file when the session value is
  // next read.
  FEtat.SetFichier(chemin, true);
  FEtat.SetModifie(false);
}

bool TImportAsciiUtilisateur::EnregistrerFormat(const QString& chemin,
                                                const TCorrespondanceImport* correspondanceFrame) {
  // The question is put only when DemanderRemplacement says so; a refusal leaves the file, the
  // mapping and the modified flag untouched.
  if (FEtat.DemanderRemplacement(chemin) && !PoserQuestion(ChargerChaine(ImportExportRes_RS_ConfirmerFormatImport)))
    return false;
  FFormat.EcrireLesParametresDImport(chemin, FVueBase.get(), FVueSimulation.get(), correspondanceFrame);
  // The frame's mapping has just been written, so the copy kept here is read again from the format
  // to match it.
  FFormat.LireLaCorrespondance(FVueBase.get(), &FCorrespondanceFormat);
  FEtat.SetFichier(chemin, true);
  FEtat.SetModifie(false);
  return true;
}

// The character decides the button: code 9 is the tab, 0 means no separator is set, and one
// without its own button, such as '|', gives Autre.
TBoutonSeparateur TImportAsciiUtilisateur::BoutonSeparateur() const {
  const QChar separateur = FVueSimulation->ViewSourceTxt()->Separateur();
  switch (separateur.unicode()) {
    case 9:
      return TBoutonSeparateur::Tabulation;
    case u',':
      return TBoutonSeparateur::Virgule;
    case u';':
      return TBoutonSeparateur::PointVirgule;
    case u' ':
      return TBoutonSeparateur::Espace;
    case 0:
      return TBoutonSeparateur::Aucun;
    default:
      return TBoutonSeparateur::Autre;
  }
}

int TImportAsciiUtilisateur::IndexLignesIgnorees() const {
  const int32_t n = FVueSimulation->ViewSourceTxt()->NePasImporterXPremieresLignes();
  // The list starts at "1", hence the minus one: 3 heading lines give index 2. Both 0 and 8 are
  // out of range and give index 1, the item "2".
  return n >= 1 && n <= 5 ? n - 1 : 1;
}

QFile* TImportAsciiUtilisateur::FluxApercu() {
  // An earlier preview or import may have left the position further on, and reading would then
  // start in the middle of the file.
  if (FFichier) FFichier->seek(0);
  return FFichier.get();
}

QString TImportAsciiUtilisateur::Importer(const TCorrespondanceImport& correspondanceFrame,
                                          IPtr<IProgression> progression) {
  if (!FFichier) return QString();
  QString erreur;
  try {
    FFichier->seek(0);
    // Given again for each import, because OuvrirFichier replaces the QFile object and the view
    // must read the current one.
    FVueSimulation->SetFichier(FFichier.get(), QFileInfo(FNomFichier).fileName());
    Import().PreparerImport(*FVueSimulation->OptionsFormat());
    std::unique_ptr<TSourceImport> source = FVueSimulation->InitSourceImport(false);
    if (!source) return QString();
    std::unique_ptr<TCorrespondanceImport> correspondance;
    source->InitialiserCorrespondance(correspondance);
    // InitialiserCorrespondance may leave the pointer null; an empty mapping then keeps the loop
    // and LancerImport valid.
    if (!correspondance) correspondance = std::make_unique<TCorrespondanceImport>(true);
    // The source's own columns lead. Each takes the field that the frame associates with the same
    // column name; a column the frame does not associate keeps what the source gave it, and a
    // frame column absent from the file is ignored.
    for (int32_t i = 0; i < correspondance->NbChampsSources(); ++i) {
      const QString colonne = correspondance->GetChampSource(i);
      if (TChampImport* champ = correspondanceFrame.GetAssocie(colonne)) correspondance->Associer(colonne, champ);
    }
    if (progression) source->SetProgression(progression);
    // The counting handler: refused lines and lines in error reach the report.
    Import().LancerImport(*source, *correspondance, Import().HandlerComptage({}));
  } catch (const Exception& e) {
    erreur = e.Message();
  } catch (const std::exception& e) {
    erreur = QString::fromLocal8Bit(e.what());
  }
  // Reached after success and after a caught failure alike, so the counts gathered before the
  // error are still shown.
  return RapportImport(Import(), erreur);
}
