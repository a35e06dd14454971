/*
 * Runs an import without its final transfer and records, line by line and cell by cell, the values
 * read and the problems met. LancerSimulation checks the mapping first, then drives a
 * TImportSimulation that reads the source columns as plain text and tries each value on the real
 * import's fields. Errors come back through two handlers of the view: one collects mapping errors,
 * the other writes a solution and a message into the row concerned. In a row, cell 0 speaks for
 * the whole line and source field i sits in cell i + 1. Mapping errors are spread over the rows at
 * the end of the run.
 */
#include "import/simulation/ImportSimulation.h"

#include "foundation/dates/DateTime.h"
#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "serialisation/options/Proprietes.h"

// Each filter piece ends with a bar so that GetFiltreSource can simply join them.
RESOURCESTRING(ImportExportSimulation_RS_FiltreFichierTXT, "Fichier texte (*.txt) |*.txt|");
RESOURCESTRING(ImportExportSimulation_RS_FiltreFichierCSV, "Fichier CSV (*.csv) |*.csv|");
RESOURCESTRING(ImportExportSimulation_RS_FiltreAutreTexte, "Autre format texte |*.*|");
RESOURCESTRING(ImportExportRes_RS_ChampObligatoireVide, "Le champ obligatoire \"%s\" est vide");
RESOURCESTRING(ImportExportRes_RS_ImportErreurChampComposite,
               "Champ(s) complémentaire(s) \"%s\" manquant(s) ou vide(s)");
RESOURCESTRING(ImportExportRes_RS_ImportErreurCorrespondance, "Problème de correspondance");
RESOURCESTRING(ImportExportRes_RS_ImportErreurInconnue, "Erreur non répertoriée. La ligne sera ignorée");
RESOURCESTRING(ImportExportRes_RS_ImportErreurUnChampObligatoire, "Le champ obligatoire %s n'est pas spécifié");
RESOURCESTRING(ImportExportRes_RS_ImportErreurPlusieursChampsObligatoires,
               "Les champs obligatoires %s ne sont pas spécifiés");
RESOURCESTRING(ImportExportRes_RS_ValeurTropLongue,
               "La valeur \"%s\" est trop longue (%d caractères pour %d caractères maximum)");
RESOURCESTRING(ImportExportRes_RS_ValeurTropCourte,
               "La valeur \"%s\" n'est pas assez longue (%d caractères pour %d caractères minimum)");
// Filled in this order: the value, a line break, the lower bound, the upper bound.
RESOURCESTRING(ImportExportRes_RS_HorsBorne,
               "La valeur \"%s\" est hors bornes.%sElle doit être supérieure ou égale à %s et inférieure ou égale "
               "à %s.");
RESOURCESTRING(ImportExportRes_RS_StringVide, "Le champ est vide et sera remplacé par la valeur par défaut");
RESOURCESTRING(ImportExportRes_RS_ChampEnumErreur, "La valeur doit appartenir à la liste de valeurs suivantes : %s %s");
// The third and fourth arguments are the hour character and the decimal separator, so both
// examples mean 75 minutes: 1 hour 15, and 1.25 * 60.
RESOURCESTRING(ImportExportRes_RS_ChampDureeErreur,
               "La valeur \"%s\" ne peut être convertie en durée.%sExemples corrects : 1%s15 pour 75 minutes ou "
               "1%s25 pour 75 minutes.");
RESOURCESTRING(ImportExportRes_RS_DureeMultiplesPasHoraire, "La durée doit être un multiple du pas horaire %s");
RESOURCESTRING(ImportExportRes_RS_FormatDateIncorrect, "Le format de date est incorrect.%sExemple correct : %s");
RESOURCESTRING(ImportExportRes_RS_FormatEntierIncorrect, "La valeur \"%s\" n'est pas un nombre entier valide.");
RESOURCESTRING(ImportExportRes_RS_FormatDoubleIncorrect, "La valeur \"%s\" n'est pas un nombre réel valide.");
RESOURCESTRING(ImportExportRes_RS_StringTrim,
               "Les espaces présents au début ou à la fin seront supprimés.%s\"%s\" devient \"%s\"");

namespace {

using Solution = TypeSolutionErreurImportation;
const QString SautSimulation = QStringLiteral("\r\n");

// LireOptions and EcrireOptions share these keys; changing one makes the settings already saved
// under it fall back to their defaults.
const QString CleAvecEntete = QStringLiteral("AVECENTETE");
const QString CleLignesEntete = QStringLiteral("LIGNESENTETE");
const QString CleSeparateur = QStringLiteral("SEPARATEUR");
const QString CleToutVoir = QStringLiteral("TOUTVOIR");
const QString CleMasquerIgnore = QStringLiteral("MASQUERIGNORE");

bool EstTypeTexte(TypeSourceImport type) {
  return type == TypeSourceImport::tsiTexteAvecSeparateur || type == TypeSourceImport::tsiClipboard;
}

// Cuts everything up to code 32 at both ends, so tabs and line breaks go as well as spaces: a tab,
// "Dupont" and a space give "Dupont". A value made only of such characters gives an empty string.
// The result serves to show the user what trimming yields.
QString SansBlancsSimulation(const QString& valeur) {
  qsizetype debut = 0, fin = valeur.size();
  while (debut < fin && valeur[debut].unicode() <= 32) ++debut;
  while (fin > debut && valeur[fin - 1].unicode() <= 32) --fin;
  return valeur.mid(debut, fin - debut);
}

const TOptionsFormatImportExport& OptionsSimulationParDefaut() {
  // Static, so the reference handed out stays valid after the call.
  static const TOptionsFormatImportExport options;
  return options;
}

// Clears the real import's flag when the run ends, however it ends.
struct TFinSimulation {
  TImport& Import;
  ~TFinSimulation() { Import.SetEnSimulation(false); }
};

}  // namespace

// --- TInfosVisualisationLigne

TInfosVisualisationLigne::TInfosVisualisationLigne(int32_t nbColonnes)
    : FTableau(std::size_t(std::max(nbColonnes, 0) + 1)) {}

// Valid positions run from 0, the whole line, to the number of columns. The table has at least
// cell 0, even for a negative column count, and a position outside it is ignored.
void TInfosVisualisationLigne::SetInfosAt(int32_t position, const TypeInfosVisualisationCellule& cellule) {
  if (position >= 0 && std::size_t(position) < FTableau.size()) FTableau[std::size_t(position)] = cellule;
}

void TInfosVisualisationLigne::UpdateInfosAt(int32_t position, TypeSolutionErreurImportation solution,
                                             const QString& message) {
  if (position < 0 || std::size_t(position) >= FTableau.size()) return;
  // The value read stays in place; a later problem on the same cell replaces the earlier solution
  // and message.
  FTableau[std::size_t(position)].Solution = solution;
  FTableau[std::size_t(position)].StrMessage = message;
}

TypeSolutionErreurImportation TInfosVisualisationLigne::GetSolutionAt(int32_t position) const {
  // A position outside the row reads as a cell without problem, so callers need no range check.
  if (position < 0 || std::size_t(position) >= FTableau.size()) return Solution::SEI_OK;
  return FTableau[std::size_t(position)].Solution;
}

QString TInfosVisualisationLigne::GetMessageAt(int32_t position) const {
  if (position < 0 || std::size_t(position) >= FTableau.size()) return QString();
  return FTableau[std::size_t(position)].StrMessage;
}

QString TInfosVisualisationLigne::GetValeurAt(int32_t position) const {
  if (position < 0 || std::size_t(position) >= FTableau.size()) return QString();
  return FTableau[std::size_t(position)].Valeur;
}

// --- TViewImportSimulation

TViewImportSimulation::TViewImportSimulation(TypeSourceImport typeSource) : FTypeSource(typeSource) {
  // For other kinds of source FViewSource stays null, which is why the options code tests it.
  if (EstTypeTexte(typeSource)) FViewSource = std::make_unique<TViewSourceImportTxt>();
}

TViewImportSimulation::~TViewImportSimulation() = default;

void TViewImportSimulation::SetFichier(QIODevice* flux, const QString& nomFichier) {
  // InitSourceImport builds the text source directly on this device, so it must remain valid while
  // that source is read. A null device gives no text source.
  FStream = flux;
  FNomFichier = nomFichier;
}

QString TViewImportSimulation::GetExtensionSource() const {
  return FTypeSource == TypeSourceImport::tsiTexteAvecSeparateur ? QStringLiteral("txt") : QString();
}

QString TViewImportSimulation::GetFiltreSource() const {
  if (FTypeSource != TypeSourceImport::tsiTexteAvecSeparateur) return QString();
  return ChargerChaine(ImportExportSimulation_RS_FiltreFichierTXT) +
         ChargerChaine(ImportExportSimulation_RS_FiltreFichierCSV) +
         ChargerChaine(ImportExportSimulation_RS_FiltreAutreTexte);
}

// Builds the source that matches the view's settings, or returns null when the kind is not text or
// clipboard, or when a text file has no device. The caller owns the result, but the view keeps a
// plain pointer to it and the source receives a plain pointer to FOptionsFormat.
std::unique_ptr<TSourceImport> TViewImportSimulation::InitSourceImport(bool enSimulation) {
  TViewSourceImportTxt* vue = ViewSourceTxt();
  std::unique_ptr<TSourceImportTxt> source;
  if (vue && FTypeSource == TypeSourceImport::tsiTexteAvecSeparateur && FStream)
    source = std::make_unique<TSourceImportTxt>(*FStream, vue->Separateur(), vue->NombreLignesEntete(),
                                                FOptionsFormat.get());
  else if (vue && FTypeSource == TypeSourceImport::tsiClipboard)
    source = std::make_unique<TSourceImportClipboard>(vue->Separateur(), vue->NombreLignesEntete(),
                                                      FOptionsFormat.get());
  if (!source) return nullptr;
  // Outside a simulation the count is -1, the value LireOptions also uses for seeing everything;
  // the preview's limit must not shorten the real import.
  source->SetNombreTuplesAImporter(enSimulation ? vue->NombreLignesASimuler() : -1);
  vue->SetSource(source.get());
  return source;
}

void TViewImportSimulation::LireOptions(const TProprietes& proprietes) {
  if (TViewSourceImportTxt* vue = ViewSourceTxt(); vue && EstTypeTexte(FTypeSource)) {
    vue->SetAvecEntete(proprietes.Get(CleAvecEntete, true));
    vue->SetNePasImporterXPremieresLignes(proprietes.Get(CleLignesEntete, int32_t(1)));
    // The separator is stored as its character code: 9, the default, is the tab, and a semicolon
    // would be saved as 59.
    vue->SetSeparateur(QChar(char16_t(proprietes.Get(CleSeparateur, int32_t(9)))));
  }
  if (FViewSource) {
    // The limit itself is not stored, only whether everything is shown: any limit other than -1
    // comes back as 10.
    FViewSource->SetNombreLignesASimuler(proprietes.Get(CleToutVoir, false) ? -1 : 10);
    FViewSource->SetMasquerChampsIgnores(proprietes.Get(CleMasquerIgnore, false));
  }
}

void TViewImportSimulation::EcrireOptions(TProprietes& proprietes) const {
  if (const TViewSourceImportTxt* vue = ViewSourceTxt(); vue && EstTypeTexte(FTypeSource)) {
    proprietes.Affecter(CleAvecEntete, vue->AvecEntete());
    proprietes.Affecter(CleLignesEntete, vue->NePasImporterXPremieresLignes());
    proprietes.Affecter(CleSeparateur, int32_t(vue->Separateur().unicode()));
  }
  if (FViewSource) {
    proprietes.Affecter(CleToutVoir, FViewSource->NombreLignesASimuler() == -1);
    proprietes.Affecter(CleMasquerIgnore, FViewSource->MasquerChampsIgnores());
  }
}

// Runs the whole simulation on the real import and its mapping. The order matters: InitSimulation
// empties the previous results, ValiderCorrespondance then fills the mapping errors, and the run
// reads them at its end. Resetting after the check would lose those errors.
void TViewImportSimulation::LancerSimulation(TImport& importReel, TCorrespondanceImport& correspondance,
                                             TSourceImport& source, IPtr<IProgression> progression) {
  importReel.SetEnSimulation(true);
  // Declared before the simulation object, so it is destroyed after it: the flag is still set
  // while the simulation is torn down, and is cleared even when an exception leaves this method.
  const TFinSimulation fin{importReel};
  auto simulation = TImportExport::Creer<TImportSimulation>(importReel, correspondance);
  if (progression) source.SetProgression(progression);
  InitSimulation(&correspondance);
  importReel.ValiderCorrespondance(correspondance, HandlerCorrespondance());
  simulation->LancerImportSimulation(source, *this, HandlerSimulation());
}

void TViewImportSimulation::InitSimulation(TCorrespondanceImport* correspondance) {
  // The mapping is kept by pointer after the run ends, so it must outlive later lookups made
  // through the view.
  FCorrespondance = correspondance;
  // Dropping the index makes PreparerOrdreInfos rebuild it for the new mapping.
  FOrdreInfos.reset();
  FListInfosVisualisation.clear();
  FNbChampsObligatoiresManquants = 0;
  FErreursCorrespondance = false;
  FMsgErreurCorrespondance.clear();
}

int32_t TViewImportSimulation::GetNbColonnes() const {
  // The first row stands for all of them; before any row exists the count is 0.
  return FListInfosVisualisation.empty() ? 0 : FListInfosVisualisation.front()->GetNbColonnes();
}

void TViewImportSimulation::PreparerOrdreInfos() {
  // Called for each line, but the index is built once per run.
  if (FOrdreInfos) return;
  FOrdreInfos = CreerPossede<TAssociationStringCardinal>(0u, false);
  if (!FCorrespondance) return;
  for (int32_t i = 0; i < FCorrespondance->NbChampsSources(); ++i)
    FOrdreInfos->SetValeur(FCorrespondance->GetChampSource(i), uint32_t(i));
}

TInfosVisualisationLigne& TViewImportSimulation::AjouterLigne(int32_t nbColonnes) {
  // Rows are held by pointer, so the reference returned stays valid when the vector grows while
  // the line is still being checked.
  FListInfosVisualisation.push_back(std::make_unique<TInfosVisualisationLigne>(nbColonnes));
  return *FListInfosVisualisation.back();
}

TInfosVisualisationLigne* TViewImportSimulation::Ligne(int32_t ligne) const {
  // Counts from 0 and returns null outside the rows, which lets the callers skip a line that has
  // no row.
  if (ligne < 0 || ligne >= GetNbLignes()) return nullptr;
  return FListInfosVisualisation[std::size_t(ligne)].get();
}

int32_t TViewImportSimulation::CelluleDe(const QString& champSource) const {
  // An empty name means the whole line, hence cell 0. A field name gives its order plus one: the
  // third source field has order 2 and sits in cell 3.
  if (champSource.isEmpty()) return 0;
  return int32_t(FOrdreInfos ? FOrdreInfos->GetValeur(champSource) : 0) + 1;
}

// Reads what the preview shows for one field. Here lines count from 1, whereas SetInfosChamp
// counts them from 0. The outputs are reset first, so a missing row or index leaves an empty value
// and SEI_OK.
void TViewImportSimulation::GetInfosChamp(const QString& champSource, int32_t ligne, QString& valeur,
                                          TypeSolutionErreurImportation& solution, QString* message) const {
  valeur.clear();
  solution = Solution::SEI_OK;
  if (message) message->clear();
  if (!FOrdreInfos) return;
  const TInfosVisualisationLigne* rang = Ligne(ligne - 1);
  if (!rang) return;
  const int32_t cellule = CelluleDe(champSource);
  valeur = rang->GetValeurAt(cellule);
  // A problem on the whole line hides the cell's own: if cell 0 holds SEI_PasDeSolution and cell 3
  // is fine, asking for cell 3 returns its value with the solution and message of cell 0.
  const int32_t source = rang->GetSolutionAt(0) != Solution::SEI_OK ? 0 : cellule;
  solution = rang->GetSolutionAt(source);
  if (message) *message = rang->GetMessageAt(source);
}

void TViewImportSimulation::SetInfosChamp(const QString& champSource, int32_t ligne,
                                          TypeSolutionErreurImportation solution, const QString& message) {
  // The line counts from 0 here; without such a row the message is dropped.
  if (TInfosVisualisationLigne* rang = Ligne(ligne)) rang->UpdateInfosAt(CelluleDe(champSource), solution, message);
}

QString TViewImportSimulation::ChampSourceEmetteur(TObjetImportExport* emetteur) const {
  const auto* champ = dynamic_cast<const TChampImportExport*>(emetteur);
  // An emitter that is null or not a field gives an empty name, which CelluleDe then turns into
  // the whole-line cell.
  if (!champ || !FCorrespondance) return QString();
  return FCorrespondance->ChampSourceOf(champ);
}

QString TViewImportSimulation::LibelleChemin(const QString& chemin) const {
  const QString libelle = FViewTable ? FViewTable->GetLibelleChampParNom(chemin, true) : QString();
  if (!libelle.isEmpty()) return libelle;
  // Without a label the last part of the path is used: "A~B" gives "B", and a path without a tilde
  // is shown whole.
  const qsizetype fin = chemin.lastIndexOf(u'~');
  return fin < 0 ? chemin : chemin.mid(fin + 1);
}

QString TViewImportSimulation::LibelleChamp(const TChampImportExport* champ) const {
  if (!champ) return QString();
  const TImportExport* table = FViewTable ? FViewTable->Table() : nullptr;
  // The view's table is searched for the field of the same name first, and the field received
  // serves when there is none.
  const TChampImportExport* trouve = table ? table->GetChampParNomRef(champ->Nom()) : nullptr;
  if (!trouve) trouve = champ;
  // A composite field with no directly required child has no single member to ask for, so the
  // message lists the members as alternatives, such as "Nom ou Code".
  if (trouve->EstComposite() && !trouve->AUnFilsDirectObligatoire()) {
    QStringList libelles;
    for (const TChampImportExport* membre : trouve->GetListeSousChamps()) libelles << LibelleChemin(membre->GetPath());
    return libelles.join(QStringLiteral(" ou "));
  }
  return LibelleChemin(trouve->GetPath());
}

void TViewImportSimulation::HandlerErreurImportCorrespondance(TypeCodeValidationImportExport code,
                                                              TObjetImportExport* emetteur, EExceptionImportExport*,
                                                              int32_t, const TStringDynArray&) {
  // Any code marks the mapping as faulty, but only a missing required field is counted and named
  // below.
  FErreursCorrespondance = true;
  if (code != CodeValidationImportExport::ObligationNonSatisfaite) return;
  const auto* champ = dynamic_cast<const TChampImportExport*>(emetteur);
  if (!champ) return;
  // The count and the text grow together: two missing fields give 2 and a text such as "Nom",
  // "Date" with the quotes. ValiderEtTransfererImport later uses the count to choose between the
  // singular and plural sentences.
  ++FNbChampsObligatoiresManquants;
  if (!FMsgErreurCorrespondance.isEmpty()) FMsgErreurCorrespondance += QStringLiteral(", ");
  FMsgErreurCorrespondance += u'"' + LibelleChamp(champ) + u'"';
}

// Turns a refused value into a message and picks its cell. The exception's class selects the text
// and its Solution gives the status; most messages go to the cell of the emitter's source field,
// while those that condemn the line go to cell 0.
void TViewImportSimulation::SignalerValeurRefusee(TObjetImportExport* emetteur, EExceptionImportExport* exception,
                                                  int32_t ligne) {
  const QString cellule = ChampSourceEmetteur(emetteur);
  auto* statut = dynamic_cast<EExceptionImportStatut*>(exception);
  // Without a status there is no solution to read, so the whole line is marked as having none,
  // with the exception's own message if there is one.
  if (!statut) {
    const QString message = exception ? exception->Message()
                                      : ChargerChaine(ImportExportRes_RS_ImportErreurInconnue);
    SetInfosChamp(QString(), ligne, Solution::SEI_PasDeSolution, message);
    return;
  }
  const Solution solution = statut->Solution();
  const QString& valeur = statut->Valeur();
  // Counts UTF-16 units, as QString does; this is the length quoted in the too long and too short
  // messages.
  const int32_t longueur = int32_t(valeur.size());
  const auto poser = [&](const QString& champSource, const QString& message) {
    SetInfosChamp(champSource, ligne, solution, message);
  };
  if (auto* longue = dynamic_cast<EExceptionImportExportChaineTropLongue*>(statut))
    poser(cellule, Format(ChargerChaine(ImportExportRes_RS_ValeurTropLongue), {valeur, longueur, longue->LongueurMax()}));
  else if (auto* courte = dynamic_cast<EExceptionImportExportChaineTropCourte*>(statut))
    poser(cellule, Format(ChargerChaine(ImportExportRes_RS_ValeurTropCourte), {valeur, longueur, courte->LongueurMin()}));
  else if (auto* bornes = dynamic_cast<EExceptionImportExportHorsBornes*>(statut))
    poser(cellule, Format(ChargerChaine(ImportExportRes_RS_HorsBorne), {valeur, SautSimulation, bornes->ValMin(), bornes->ValMax()}));
  else if (dynamic_cast<EExceptionImportExportChaineObligatoireVide*>(statut)) {
    // ValiderTuple reports refusals by the real import itself with a null emitter; the name shown
    // then comes from the exception's value.
    const QString libelle = emetteur ? LibelleChamp(dynamic_cast<const TChampImportExport*>(emetteur)) : valeur;
    // An empty required field is placed on the whole line, unlike an optional empty one, which
    // stays on its own cell.
    poser(QString(), Format(ChargerChaine(ImportExportRes_RS_ChampObligatoireVide), {libelle}));
  } else if (dynamic_cast<EExceptionImportExportChaineVide*>(statut))
    poser(cellule, ChargerChaine(ImportExportRes_RS_StringVide));
  else if (dynamic_cast<EExceptionImportExportEnumere*>(statut))
    poser(cellule, Format(ChargerChaine(ImportExportRes_RS_ChampEnumErreur), {SautSimulation, valeur}));
  else if (dynamic_cast<EExceptionImportExportDureeIncorrecte*>(statut)) {
    const QString heure{QChar(TimesCaractereHeure)};
    const QString decimal{TimesSeparateurDecimal()};
    poser(cellule, Format(ChargerChaine(ImportExportRes_RS_ChampDureeErreur), {valeur, SautSimulation, heure, decimal}));
  } else if (auto* pas = dynamic_cast<EExceptionImportExportDureeMultiplePasHoraire*>(statut))
    poser(cellule, Format(ChargerChaine(ImportExportRes_RS_DureeMultiplesPasHoraire), {pas->PasHoraire()}));
  else if (dynamic_cast<EExceptionImportExportFormatDate*>(statut))
    poser(cellule, Format(ChargerChaine(ImportExportRes_RS_FormatDateIncorrect),
                          {SautSimulation, FormatDateTime(QStringLiteral("ddddd"), Date())}));
  else if (dynamic_cast<EExceptionImportExportFormatEntier*>(statut))
    poser(cellule, Format(ChargerChaine(ImportExportRes_RS_FormatEntierIncorrect), {valeur}));
  else if (dynamic_cast<EExceptionImportExportFormatDouble*>(statut))
    poser(cellule, Format(ChargerChaine(ImportExportRes_RS_FormatDoubleIncorrect), {valeur}));
  else if (dynamic_cast<EExceptionImportExportTrim*>(statut))
    poser(cellule, Format(ChargerChaine(ImportExportRes_RS_StringTrim), {SautSimulation, valeur, SansBlancsSimulation(valeur)}));
  else {
    // For classes without a text of their own the solution decides: one that blocks the line goes
    // to cell 0, any other stays on the field's cell.
    const bool ligneEntiere = solution == Solution::SEI_PasDeSolution || solution == Solution::SEI_ImportImpossible;
    poser(ligneEntiere ? QString() : cellule, statut->Message());
  }
}

// Writes each error of the run into the preview. The meaning of numeroTuple depends on the code:
// TImportSimulation::ValiderTuple passes the row's index from 0, used as it is, while the codes
// for an unreadable, incomplete or refused tuple count from 1 and are reduced by one. A new code
// has to be put on the right side of this difference, or its message lands on a neighbouring line.
void TViewImportSimulation::HandlerErreurImportSimulation(TypeCodeValidationImportExport code,
                                                          TObjetImportExport* emetteur,
                                                          EExceptionImportExport* exception, int32_t numeroTuple,
                                                          const TStringDynArray& listeChamps) {
  using namespace CodeValidationImportExport;
  const auto* champ = dynamic_cast<const TChampImportExport*>(emetteur);
  switch (code) {
    case ObligationNonSatisfaite:
      SetInfosChamp(QString(), numeroTuple, Solution::SEI_PasDeSolution,
                    Format(ChargerChaine(ImportExportRes_RS_ChampObligatoireVide), {LibelleChamp(champ)}));
      return;
    case DependancesManquantes: {
      // The missing members arrive as paths; their labels are joined by commas into one message.
      QStringList libelles;
      for (const QString& chemin : listeChamps) libelles << LibelleChemin(chemin);
      // The composite field alone is to be ignored, so the message goes to its cell and not to the
      // whole line.
      SetInfosChamp(ChampSourceEmetteur(emetteur), numeroTuple, Solution::SEI_AIgnorer,
                    Format(ChargerChaine(ImportExportRes_RS_ImportErreurChampComposite),
                           {libelles.join(QStringLiteral(", "))}));
      return;
    }
    case MembreObligatoireVide:
      SetInfosChamp(ChampSourceEmetteur(emetteur), numeroTuple, Solution::SEI_AIgnorer,
                    Format(ChargerChaine(ImportExportRes_RS_ChampObligatoireVide), {LibelleChamp(champ)}));
      return;
    case ValeurRefusee:
      SignalerValeurRefusee(emetteur, exception, numeroTuple);
      return;
    case CorrespondanceIncomplete:
      SetInfosChamp(QString(), numeroTuple, Solution::SEI_PasDeSolution,
                    ChargerChaine(ImportExportRes_RS_ImportErreurCorrespondance));
      return;
    case LectureTupleImpossible:
    case ValeursObligatoiresManquantes: {
      // Reported before the tuple's row exists (the tuple counts from 1):
      // the row is made for it, so that the rows keep following the lines.
      PreparerOrdreInfos();
      // With 2 rows present and tuple 4 failing, the loop adds two rows and the message goes to
      // index 3. A row that already exists is reused.
      const int32_t colonnes = FCorrespondance ? FCorrespondance->NbChampsSources() : GetNbColonnes();
      while (GetNbLignes() < numeroTuple) AjouterLigne(colonnes);
      // Only a failed read carries its exception's message; otherwise the general text is used.
      const QString message = code == LectureTupleImpossible && exception
                                  ? exception->Message()
                                  : ChargerChaine(ImportExportRes_RS_ImportErreurInconnue);
      SetInfosChamp(QString(), numeroTuple - 1, Solution::SEI_PasDeSolution, message);
      return;
    }
    case TupleRefuse:
      // No row is created here: if the tuple has none, the message is dropped.
      SetInfosChamp(QString(), numeroTuple - 1, Solution::SEI_PasDeSolution,
                    ChargerChaine(ImportExportRes_RS_ImportErreurInconnue));
      return;
    default:
      SetInfosChamp(QString(), numeroTuple, Solution::SEI_PasDeSolution,
                    ChargerChaine(ImportExportRes_RS_ImportErreurInconnue));
  }
}

TypeHandlerImportExport TViewImportSimulation::HandlerSimulation() {
  // The handler captures the view itself, so it must not be called once the view is gone.
  return [this](TypeCodeValidationImportExport code, TObjetImportExport* emetteur, EExceptionImportExport* e,
                int32_t numero, const TStringDynArray& champs) {
    HandlerErreurImportSimulation(code, emetteur, e, numero, champs);
  };
}

TypeHandlerImportExport TViewImportSimulation::HandlerCorrespondance() {
  return [this](TypeCodeValidationImportExport code, TObjetImportExport* emetteur, EExceptionImportExport* e,
                int32_t numero, const TStringDynArray& champs) {
    HandlerErreurImportCorrespondance(code, emetteur, e, numero, champs);
  };
}

// --- TImportSimulation

TImportSimulation::TImportSimulation(TImport& importASimuler, TCorrespondanceImport& correspondance)
    : FImportASimuler(importASimuler), FCorrespondance(correspondance) {}

// Declares one text field per source column and maps it to itself by name. Columns without a
// target are therefore read too and appear in the preview. The order follows GetChampSource, as in
// PreparerOrdreInfos, so that field i and cell i + 1 speak of the same column.
void TImportSimulation::DeclarerChamps() {
  for (int32_t i = 0; i < FCorrespondance.NbChampsSources(); ++i) {
    const QString nom = FCorrespondance.GetChampSource(i);
    auto champ = std::make_unique<TChampImportString>(nom, false);
    // Taken before the move, which leaves champ empty.
    TChampImportString* simule = champ.get();
    AjouterChamp(std::move(champ));
    FCorrespondanceSimu.Associer(nom, simule);
  }
}

int32_t TImportSimulation::LancerImportSimulation(TSourceImport& source, TViewImportSimulation& vue,
                                                  const TypeHandlerImportExport& handler) {
  // The options and the view are set before LancerImport because ValiderTuple reads both for every
  // line.
  FOptions = source.GetOptionsFormat();
  FViewSimulation = &vue;
  // The run uses the text mapping; the real one is consulted separately in ValiderTuple.
  return LancerImport(source, FCorrespondanceSimu, handler);
}

const TOptionsFormatImportExport& TImportSimulation::Options() const {
  // A source without format options falls back to the default ones.
  return FOptions ? *FOptions : OptionsSimulationParDefaut();
}

void TImportSimulation::InitialiserImport(TCorrespondanceImport& correspondance) {
  // The real import is prepared as well, since its fields and its own ValiderTuple are used for
  // the lines that follow.
  FImportASimuler.InitialiserImport(correspondance);
}

// Tries one line on the real import. The raw texts are stored, each mapped field converts its
// value, dependencies between fields are checked, and the real import validates the whole. A
// problem at one stage does not stop the next, so a line can show several at once.
bool TImportSimulation::ValiderTuple(int32_t numeroLigne, TCorrespondanceImport&,
                                     const TypeHandlerImportExport& handler) {
  if (!FViewSimulation) return true;
  TViewImportSimulation& vue = *FViewSimulation;
  vue.PreparerOrdreInfos();
  // Has to come before the SetFrom calls, which put this line's values into the same fields.
  FImportASimuler.InitialiserChamps();
  // Taken before the row is added, so it is the new row's index: with 3 rows present it is 3. The
  // handlers receive it as the line number.
  const int32_t rang = vue.GetNbLignes();
  TInfosVisualisationLigne& ligne = vue.AjouterLigne(GetNbChamps());
  // Keeps the target field of each column for the dependency pass, null where the column is not
  // mapped.
  std::vector<TChampImport*> reels(std::size_t(GetNbChamps()), nullptr);
  for (int32_t i = 0; i < GetNbChamps(); ++i) {
    const auto* simule = static_cast<const TChampImportString*>(GetChamp(i));
    TChampImport* reel = FCorrespondance.GetAssocie(simule->Nom());
    reels[std::size_t(i)] = reel;
    // Stored before the conversion because SetInfosAt replaces the entire cell and would erase a
    // message left by SetFrom. The text is thus shown even when it is refused.
    ligne.SetInfosAt(i + 1, TypeInfosVisualisationCellule{simule->Val(), Solution::SEI_OK, QString()});
    if (!reel) continue;
    // Caught field by field, so one bad value does not hide problems in the columns after it.
    try {
      reel->SetFrom(simule->Val(), Options(), false);
    } catch (EExceptionImportStatut& e) {
      if (handler) handler(CodeValidationImportExport::ValeurRefusee, reel, &e, rang, {});
    } catch (const Exception& e) {
      ligne.UpdateInfosAt(0, Solution::SEI_PasDeSolution, e.Message());
    }
  }
  // A separate loop, since a field's dependencies may lie in columns that the first one has not
  // filled yet.
  for (TChampImport* reel : reels)
    if (reel) reel->VerificationDependances(handler, rang);
  try {
    // The real import runs its own check while LancerSimulation holds its simulation flag set. It
    // gets an empty handler; what it throws is caught here and, with a null emitter, has no cell
    // of its own.
    FImportASimuler.ValiderTuple(numeroLigne, FCorrespondance, {});
  } catch (EExceptionImportStatut& e) {
    if (handler) handler(CodeValidationImportExport::ValeurRefusee, nullptr, &e, rang, {});
  } catch (const Exception& e) {
    ligne.UpdateInfosAt(0, Solution::SEI_PasDeSolution, e.Message());
  }
  // Returned even for a line with errors: they are recorded in the row, not signalled by the
  // result.
  return true;
}

// Replaces the transfer that ends an import: the real import's own transfer is not called. What
// remains is to show the mapping errors gathered before the first line was read.
void TImportSimulation::ValiderEtTransfererImport(TCorrespondanceImport&, const TypeHandlerImportExport&) {
  if (!FViewSimulation) return;
  TViewImportSimulation& vue = *FViewSimulation;
  if (!vue.ErreursCorrespondance() && vue.NombresChampsObligatoiresManquants() == 0) return;
  const QString message =
      Format(ChargerChaine(vue.NombresChampsObligatoiresManquants() == 1
                               ? ImportExportRes_RS_ImportErreurUnChampObligatoire
                               : ImportExportRes_RS_ImportErreurPlusieursChampsObligatoires),
             {vue.MsgErreurCorrespondance()});
  // Mapping errors affect the lines alike, so the message is written in cell 0 of each row,
  // replacing any whole-line message already there. The index starts at 0, as SetInfosChamp
  // expects.
  for (int32_t r = 0; r < vue.GetNbLignes(); ++r)
    vue.SetInfosChamp(QString(), r, Solution::SEI_ImportImpossible, message);
}
