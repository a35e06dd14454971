/*
 * Drives the preview grid of an import: source fields are the columns, and a working
 * correspondence links them to fields of the target table. Afficher or AfficherLDAP sets the view,
 * source and correspondence, then Rafraichir takes over the reference's links, rebuilds menu and
 * columns and runs the simulation. The header, cell and menu queries read that state. A header
 * click followed by a menu choice changes the working and reference correspondences and simulates
 * again. The view, table, reference and import are used by later calls too, so they must stay
 * valid as long as the preview is in use.
 */
#include "import/apercu/ApercuCorrespondance.h"

#include <algorithm>

#include "controls/patience/Patienter.h"
#include "foundation/dates/Format.h"
#include "import/sources/SourceAvecSelection.h"

namespace {

using enum TypeSolutionErreurImportation;

// Solutions without a case, SEI_OK among them, give an empty text; Cellule asks only for solutions
// other than SEI_OK.
QString TexteSolutionApercu(TypeSolutionErreurImportation solution) {
  switch (solution) {
    case SEI_Modification:
      return ChargerChaine(FrameImportSelectionChamps_RS_ImportErreurChampCorrige);
    case SEI_AIgnorer:
    case SEI_ValeurDefaut:
      return ChargerChaine(FrameImportSelectionChamps_RS_ImportErreurChampIgnore);
    case SEI_PasDeSolution:
      return ChargerChaine(FrameImportSelectionChamps_RS_ImportErreurLigneIgnoree);
    case SEI_ImportImpossible:
      return ChargerChaine(FrameImportSelectionChamps_RS_ImportErreurImportImpossible);
    default:
      return QString();
  }
}

}  // namespace

TApercuCorrespondance::TApercuCorrespondance() = default;
TApercuCorrespondance::~TApercuCorrespondance() = default;

void TApercuCorrespondance::Afficher(TViewImportSimulation* vue, TViewImportExportTable* table, bool reinitialiser,
                                     TCorrespondanceImport* reference, TImport* import) {
  FVue = vue;
  FTable = table;
  if (FVue) FVue->SetViewTable(table);
  FReference = reference;
  FImport = import;
  // FTravail points at the holder rather than the correspondence, so an object put into the holder
  // later is reached without setting FTravail again.
  FTravail = &FTravailPossede;
  if (reinitialiser) {
    // Cleared before the owned source is destroyed, so that FSource does not dangle while the view
    // creates the next one.
    FSource = nullptr;
    FSourcePossedee.reset();
    if (FVue) FSourcePossedee = FVue->InitSourceImport(true);
    FSource = FSourcePossedee.get();
    FTravailPossede.reset();
    if (FSource) FSource->InitialiserCorrespondance(FTravailPossede);
  }
  Rafraichir(reinitialiser);
}

// Here the caller provides the source and may provide the holder of the working correspondence;
// with a null `apercu` the preview's own holder serves.
void TApercuCorrespondance::AfficherLDAP(TViewImportSimulation* vue, TViewImportExportTable* table,
                                         TCorrespondanceImport* reference,
                                         std::unique_ptr<TCorrespondanceImport>* apercu, TImport* import,
                                         TSourceImportAvecSelection* source) {
  FVue = vue;
  FTable = table;
  if (FVue) FVue->SetViewTable(table);
  FReference = reference;
  FImport = import;
  FTravailPossede.reset();
  FSourcePossedee.reset();
  FTravail = apercu ? apercu : &FTravailPossede;
  FSource = source;
  // Takes effect in Rafraichir, which then leaves out the columns without an associated field.
  FMasquerIgnores = FVue &&
                    (FVue->FormatImport() == TypeSourceImport::tsiLDAP ||
                     FVue->FormatImport() == TypeSourceImport::tsiSQL) &&
                    FVue->ViewSource() && FVue->ViewSource()->MasquerChampsIgnores();
  if (source) {
    source->InitialiserCorrespondance(*FTravail);
    Rafraichir(true);
  }
}

// Empties only what is displayed. Source, correspondences and column widths stay, so Rafraichir
// can rebuild the grid.
void TApercuCorrespondance::Vider() {
  FVisible = false;
  FColonnes.clear();
  FNbLignes = 0;
  FMessageErreur.clear();
}

// The order matters: links first, since they decide which columns are hidden; then the columns,
// which the simulation step measures; the row count last, since it is read from the view after the
// simulation.
void TApercuCorrespondance::Rafraichir(bool reinitialiser) {
  TCorrespondanceImport* travail = GetCorrespondance();
  if (reinitialiser) {
    // AjusterLargeurs skips fields that already have a width, so clearing them is what forces a
    // new measure.
    FLargeurs.clear();
    if (travail && FReference)
      for (int32_t i = 0; i < travail->NbChampsSources(); ++i) {
        const QString nom = travail->GetChampSource(i);
        // Only links that exist in the reference are copied; a field unknown to it keeps what the
        // source's initialisation gave.
        if (TChampImport* champ = FReference->GetAssocie(nom)) travail->Associer(nom, champ);
      }
  }
  ConstruireMenu();
  FColonnes.clear();
  if (FSource)
    for (int32_t i = 0; i < FSource->GetNbChampsSources(); ++i) {
      const QString nom = FSource->GetChampSource(i);
      if (FMasquerIgnores && (!travail || !travail->GetAssocie(nom))) continue;
      FColonnes << nom;
    }
  Simuler();
  FNbLignes = FColonnes.isEmpty() || !FVue ? 0 : FVue->GetNbLignes();
  // Fewer columns may remain than before: position 4 with three columns left becomes 2, and
  // without columns both positions are 0.
  FPremiereColonne = std::clamp(FPremiereColonne, 0, std::max(0, NbColonnes() - 1));
  FColonneCourante = std::clamp(FColonneCourante, 0, std::max(0, NbColonnes() - 1));
  FVisible = true;
}

void TApercuCorrespondance::Simuler() {
  if (!FVue) return;
  TCorrespondanceImport* travail = GetCorrespondance();
  if (travail && FSource && FImport) {
    ExecuterAvecPatience(QString(), [&] {
      FVue->LancerSimulation(*FImport, *travail, *FSource);
      // Must follow the simulation, because the measured cell texts come from its results.
      if (!FColonnes.isEmpty()) AjusterLargeurs();
    });
  } else {
    // If the correspondence, the source or the import is absent, the view gets a null simulation
    // instead; the missing-field count below is read in both cases.
    FVue->InitSimulation(nullptr);
  }
  const int32_t manquants = FVue->NombresChampsObligatoiresManquants();
  FMessageErreur = manquants > 0
                       ? Format(ChargerChaine(FrameImportSelectionChamps_RS_ImportErreurChampManquant), {manquants})
                       : QString();
}

QString TApercuCorrespondance::TexteEntete(int colonne, int rang) const {
  if (colonne < 0 || colonne >= NbColonnes()) return QString();
  const QString& nom = FColonnes[colonne];
  // The last fixed row shows the target field and the rows above it the source name: with two
  // fixed rows, rank 0 is the source and rank 1 the target.
  if (rang < NbLignesFixes() - 1) return nom;
  const TCorrespondanceImport* travail = GetCorrespondance();
  if (!travail) return QString();
  TChampImport* champ = travail->GetAssocie(nom);
  if (!champ) return ChargerChaine(FrameImportSelectionChamps_RS_ImportChampIgnore);
  // Without a table the field's own name replaces the label.
  const QString libelle = FTable ? FTable->GetLibelleChampParNom(champ->GetPath(), false) : champ->Nom();
  return (travail->RequiertChamp(champ) ? QStringLiteral("* ") : QString()) + libelle;
}

// Decided by the name of the associated target field, whatever the source column is called.
bool TApercuCorrespondance::EstMotDePasse(const QString& champSource) const {
  const TCorrespondanceImport* travail = GetCorrespondance();
  const TChampImport* champ = travail ? travail->GetAssocie(champSource) : nullptr;
  return champ && champ->Nom().compare(QStringLiteral("Pwd"), Qt::CaseInsensitive) == 0;
}

// A column out of range or an absent view gives a default cell. The row goes to the view
// unchecked; AjusterLargeurs numbers rows from 1.
TCelluleApercu TApercuCorrespondance::Cellule(int colonne, int ligne) const {
  TCelluleApercu cellule;
  if (colonne < 0 || colonne >= NbColonnes() || !FVue) return cellule;
  const QString& nom = FColonnes[colonne];
  QString valeur, message;
  FVue->GetInfosChamp(nom, ligne, valeur, cellule.Solution, &message);
  if (EstMotDePasse(nom) && !valeur.isEmpty()) {
    // A password never shows: one star per character, also in the message.
    const QString masque(valeur.size(), u'*');
    // The message must be masked first, while `valeur` still holds the clear text to look for.
    message.replace(valeur, masque);
    valeur = masque;
  }
  const TCorrespondanceImport* travail = GetCorrespondance();
  cellule.Associee = travail && travail->GetAssocie(nom);
  cellule.Texte = valeur.isEmpty() ? ChargerChaine(FrameImportSelectionChamps_RS_ImportChampVide) : valeur;
  if (cellule.Solution != SEI_OK) {
    cellule.Rouge = true;
    // A rejected line or an impossible import shows bold, the other problems italic; all of them
    // are red.
    cellule.Gras = cellule.Solution == SEI_PasDeSolution || cellule.Solution == SEI_ImportImpossible;
    cellule.Italique = !cellule.Gras;
    cellule.Hint = TexteSolutionApercu(cellule.Solution) + u'\n' + message;
  }
  return cellule;
}

int TApercuCorrespondance::Mesure(const QString& texte, bool gras) const {
  // Without a measuring function a character counts 7, so ten characters give 70.
  return FMesure ? FMesure(texte, gras) : int(texte.size()) * 7;
}

// Uses FVue without a test: Simuler, its caller here, has already returned when there is no view.
// Existing widths, including those set through SetLargeurColonne, are kept.
void TApercuCorrespondance::AjusterLargeurs() {
  const TCorrespondanceImport* travail = GetCorrespondance();
  if (!travail) return;
  const int32_t lignes = FVue->GetNbLignes();
  for (int32_t i = 0; i < travail->NbChampsSources(); ++i) {
    const QString nom = travail->GetChampSource(i);
    if (FLargeurs.contains(nom)) continue;
    const int colonne = int(FColonnes.indexOf(nom));
    // A hidden field has no column to measure.
    if (colonne < 0) continue;
    int entete = 0;
    for (int rang = 0; rang < NbLignesFixes(); ++rang) entete = std::max(entete, Mesure(TexteEntete(colonne, rang), true));
    int cellules = 0;
    for (int32_t ligne = 1; ligne <= lignes; ++ligne) {
      const TCelluleApercu cellule = Cellule(colonne, ligne);
      cellules = std::max(cellules, Mesure(cellule.Texte, cellule.Gras));
    }
    // Capped at the grid's width less 100 (a grid not laid out yet caps nothing).
    int largeur = std::max(entete + 50, cellules + 15);
    // A header of 80 and cells of 200 give max(130, 215) = 215, which a grid of 300 reduces to
    // 200.
    if (FLargeurGrille > 100) largeur = std::min(largeur, FLargeurGrille - 100);
    FLargeurs.insert(nom, largeur);
  }
}

int TApercuCorrespondance::LargeurColonne(int colonne) const {
  if (colonne < 0 || colonne >= NbColonnes()) return 0;
  return FLargeurs.value(FColonnes[colonne], 50);
}

void TApercuCorrespondance::SetLargeurColonne(int colonne, int largeur) {
  // Stored by field name, so the width follows its field when columns shift, until
  // Rafraichir(true) clears it.
  if (colonne >= 0 && colonne < NbColonnes()) FLargeurs.insert(FColonnes[colonne], largeur);
}

void TApercuCorrespondance::SetPremiereColonne(int colonne) {
  FPremiereColonne = std::clamp(colonne, 0, std::max(0, NbColonnes() - 1));
}

// An invalid column is ignored here, whereas SetPremiereColonne brings it back into range.
void TApercuCorrespondance::SetColonneCourante(int colonne) {
  if (colonne >= 0 && colonne < NbColonnes()) FColonneCourante = colonne;
}

void TApercuCorrespondance::ColonnePrecedente() {
  if (FColonneCourante <= 0) return;
  --FColonneCourante;
  int debut = 0;
  // `debut` is the left edge of the current column, counted from the first visible one; -1 marks a
  // column left of the view.
  if (FColonneCourante < FPremiereColonne) debut = -1;
  else
    for (int c = FPremiereColonne; c < FColonneCourante; ++c) debut += LargeurColonne(c);
  // Scrolls one column per call. With first column 2, going from 3 to 2 gives an edge of 0, so
  // column 1 comes into view as well.
  if (debut < 50 && FPremiereColonne > 0) --FPremiereColonne;
}

void TApercuCorrespondance::ColonneSuivante() {
  if (FColonneCourante >= NbColonnes() - 1) return;
  ++FColonneCourante;
  int fin = 0;
  for (int c = FPremiereColonne; c <= FColonneCourante; ++c) fin += LargeurColonne(c);
  // With three columns of 150 in a grid of 400, moving from column 1 to 2 gives a right edge of
  // 450, above 350, so the first column becomes 1.
  if (fin > FLargeurGrille - 50 && FPremiereColonne < NbColonnes() - 1) ++FPremiereColonne;
}

// Works only in LDAP mode on a source with a field selection. The source's list is changed first,
// then the correspondence is rebuilt from it and refreshed; false means nothing was changed.
bool TApercuCorrespondance::RetirerChamp(int colonne, bool garderCouranteDansLaListe) {
  auto* source = dynamic_cast<TSourceImportAvecSelection*>(FSource);
  if (!FModeLDAP || !source || colonne < 0 || colonne >= NbColonnes()) return false;
  QStringList liste = source->GetListeChamps();
  liste.removeOne(FColonnes[colonne]);
  source->SetListeChamps(liste);
  // Removing the last of three fields while it is current moves the position from 2 to 1.
  // Rafraichir clamps again to the columns really shown.
  if (garderCouranteDansLaListe && FColonneCourante >= int(liste.size()))
    FColonneCourante = std::max(0, int(liste.size()) - 1);
  source->InitialiserCorrespondance(*FTravail);
  // The rebuilt correspondence gets its links back from the reference here.
  Rafraichir(true);
  Changement();
  return true;
}

bool TApercuCorrespondance::SupprimerColonne(int colonne) { return RetirerChamp(colonne, false); }

bool TApercuCorrespondance::SupprimerColonneCourante() { return RetirerChamp(FColonneCourante, true); }

// Expects the new selection to be in the source already. Another kind of source keeps its
// correspondence and is only refreshed.
void TApercuCorrespondance::ApresSelectionChamps() {
  if (auto* source = dynamic_cast<TSourceImportAvecSelection*>(FSource)) source->InitialiserCorrespondance(*FTravail);
  Rafraichir(true);
  Changement();
}

// Callers run this last, so the listener sees the refreshed state.
void TApercuCorrespondance::Changement() const {
  if (FSurChangement) FSurChangement();
}

// Goes from the menu's position to the table's field name, then to the import's field by path;
// null when a link of that chain is absent.
TChampImport* TApercuCorrespondance::ChampDePosition(int32_t position) const {
  if (!FTable || !FImport || position < 0) return nullptr;
  return FImport->GetChampParPath(FTable->GetNomChampParPosition(position));
}

void TApercuCorrespondance::ConstruireMenu() {
  // Clearing the menu invalidates references to its elements; the number changes with each
  // rebuild, so a holder can tell.
  ++FGenerationMenu;
  FMenu.clear();
  FMenu.push_back({QStringLiteral("  ") + ChargerChaine(FrameImportSelectionChamps_RS_ImportChampIgnore),
                   TElementMenuApercu::TagIgnore,
                   {}});
  FMenu.push_back({QStringLiteral("-"), TElementMenuApercu::TagSeparateur, {}});
  if (!FTable) return;
  for (int32_t position = 0; position < FTable->GetNombreChamps(); ++position) {
    // Each field starts at the root and goes down one level per category: categories A and B place
    // it under A, then B, creating the levels not found.
    std::vector<TElementMenuApercu>* niveau = &FMenu;
    const TypeListeString categories = FTable->GetCategoriesChampParPosition(position);
    for (int32_t i = 0; i < categories.Count(); ++i) {
      const QString categorie = categories[i].trimmed();
      // Both sides are trimmed because stored captions begin with two blanks.
      auto trouve = std::find_if(niveau->begin(), niveau->end(), [&](const TElementMenuApercu& e) {
        return e.Caption.trimmed().compare(categorie, Qt::CaseInsensitive) == 0;
      });
      if (trouve == niveau->end()) {
        niveau->push_back({QStringLiteral("  ") + categories[i], TElementMenuApercu::TagCategorie, {}});
        // push_back may move the elements, so the iterator is taken again from the end.
        trouve = niveau->end() - 1;
      }
      // This pointer stays valid because, for the rest of this field, only deeper levels grow.
      niveau = &trouve->SousElements;
    }
    niveau->push_back({QStringLiteral("  ") + FTable->GetLibelleChampParPosition(position, false), position, {}});
  }
}

// Tags from 0 up are table positions. Other elements answer for their descendants, so a category
// is required as soon as one nested field is; without sub-elements the answer is false.
bool TApercuCorrespondance::ElementRequis(const TElementMenuApercu& element) const {
  if (element.Tag >= 0) {
    const TCorrespondanceImport* travail = GetCorrespondance();
    const TChampImport* champ = ChampDePosition(element.Tag);
    return travail && champ && travail->RequiertChamp(champ);
  }
  return std::any_of(element.SousElements.begin(), element.SousElements.end(),
                     [&](const TElementMenuApercu& e) { return ElementRequis(e); });
}

// A category counts as missing when any field below it is, which lets Aspect mark the path to that
// field in red.
bool TApercuCorrespondance::ElementManquant(const TElementMenuApercu& element) const {
  if (element.Tag >= 0) {
    const TCorrespondanceImport* travail = GetCorrespondance();
    const TChampImport* champ = ChampDePosition(element.Tag);
    return travail && champ && travail->ChampEstManquant(champ);
  }
  return std::any_of(element.SousElements.begin(), element.SousElements.end(),
                     [&](const TElementMenuApercu& e) { return ElementManquant(e); });
}

bool TApercuCorrespondance::ElementAssocie(const TElementMenuApercu& element) const {
  if (element.Tag >= 0) {
    const TCorrespondanceImport* travail = GetCorrespondance();
    const TChampImport* champ = ChampDePosition(element.Tag);
    return travail && champ && travail->ConcerneChamp(champ);
  }
  return std::any_of(element.SousElements.begin(), element.SousElements.end(),
                     [&](const TElementMenuApercu& e) { return ElementAssocie(e); });
}

TAspectElementMenu TApercuCorrespondance::Aspect(const TElementMenuApercu& element) const {
  TAspectElementMenu aspect;
  const bool requis = ElementRequis(element);
  // The star replaces the two blanks that ConstruireMenu put in front, so "  Code" becomes "*
  // Code" and the labels stay aligned. A category keeps its blanks and gets the star before them.
  if (element.Tag >= 0) aspect.Texte = (requis ? QStringLiteral("* ") : QStringLiteral("  ")) + element.Caption.mid(2);
  else aspect.Texte = (requis ? QStringLiteral("* ") : QString()) + element.Caption;
  aspect.Rouge = ElementManquant(element);
  aspect.Selectionne = ElementAssocie(element);
  return aspect;
}

bool TApercuCorrespondance::CliquerEntete(int colonne) {
  if (colonne < 0 || colonne >= NbColonnes()) return false;
  // The field is remembered by name, so ChoisirElement still reaches it if the columns move in
  // between.
  FChampClique = FColonnes[colonne];
  return !FChampClique.isEmpty();
}

// Needs an earlier successful CliquerEntete; without a clicked field it does nothing.
void TApercuCorrespondance::ChoisirElement(int32_t tag) {
  TCorrespondanceImport* travail = GetCorrespondance();
  if (FChampClique.isEmpty() || !travail || tag == TElementMenuApercu::TagCategorie) return;
  // The ignore entry passes a null field to Associer, as does a position that has no field in the
  // import.
  TChampImport* champ = tag >= 0 ? ChampDePosition(tag) : nullptr;
  travail->Associer(FChampClique, champ);
  // Rafraichir(true) copies links from the reference, so a chosen field must be recorded there to
  // outlast the next rebuild.
  if (FReference) FReference->Associer(FChampClique, champ);
  // Only the simulation runs again; the column list stays, so a field ignored just now keeps its
  // column until the next Rafraichir.
  Simuler();
  Changement();
}
