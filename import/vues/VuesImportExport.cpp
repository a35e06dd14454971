/*
 * Links declared tables to their import or export objects and carries the user's choices to and
 * from saved formats. SetTableActive builds a table view from its description; that view keeps the
 * field records, the offered paths and the chosen paths in separate lists, tied together by path.
 * The export and import views read and write the sub-tree named after the current table and do
 * nothing while no table is active. The export target's settings are read and written directly in
 * the properties it is given.
 */
#include "import/vues/VuesImportExport.h"

#include "foundation/noyau/Exceptions.h"
#include "serialisation/options/Proprietes.h"

namespace {

const QString CleDernierFichier = QStringLiteral("DernierFichier");
const QString PrefixeExporter = QStringLiteral("Exporter_");

QString TexteRessource(const TChaineRessource* chaine) { return chaine ? ChargerChaine(*chaine) : QString(); }

// The result points into `champs`, so it is valid only while that vector lives unchanged.
const TypeViewImportExportChamp* ColonneDeNom(const std::vector<TypeViewImportExportChamp>& champs,
                                              const QString& nom) {
  for (const auto& champ : champs)
    if (champ.NomRef == nom) return &champ;
  return nullptr;
}

}  // namespace

int32_t TViewImportSource::GetNbChampsSources() const { return FSource ? FSource->GetNbChampsSources() : 0; }

QString TViewImportSource::GetChampSource(int32_t position) const {
  return FSource ? FSource->GetChampSource(position) : QString();
}

int32_t TViewImportSource::IndexDuChamp(const QString& champSource) const {
  // Goes through the virtual getters, so a derived source is searched by the fields it reports.
  // The first match wins, and without a source the count is 0 and the result -1.
  for (int32_t i = 0; i < GetNbChampsSources(); ++i)
    if (MemeNomImportExport(GetChampSource(i), champSource)) return i;
  return -1;
}

TViewImportExportTable::TViewImportExportTable(QString libelle, TImportExportClass classeTable,
                                               const std::vector<TypeViewImportExportChamp>& champs,
                                               const std::vector<TypeViewImportExportChampCategorie>& categories)
    : FTable(classeTable ? classeTable() : nullptr), FLibelle(std::move(libelle)) {
  // Fields come before categories, because ChampVue finds only paths already offered. A category
  // whose field is not offered is dropped.
  AjouterChamps(champs);
  if (!FTable) return;
  for (const auto& categorie : categories) {
    TypeViewImportExportChampComplet* vue = ChampVue(FTable->GetPathChampParNomRef(categorie.NomRef));
    if (vue) vue->Categories.Append(TexteRessource(categorie.Categorie));
  }
  // The groups' labels, outermost first, after the explicit categories.
  for (int32_t i = 0; i < FTable->GetNbChamps(); ++i) {
    const TChampImportExport* champ = FTable->GetChamp(i);
    if (!champ->EstComposite()) continue;
    // A group is matched to its column by path here, but by plain name in the recursion. A group
    // with no column is skipped together with everything below it.
    const TypeViewImportExportChamp* colonne = ColonneDeNom(champs, champ->GetPath());
    if (!colonne) continue;
    TypeListeString liste;
    // A group declared with an empty label adds no level, yet its sub-fields are still visited.
    if (!colonne->NomAffichage.isEmpty()) liste.Append(colonne->NomAffichage);
    AjouterCategoriesGroupe(*champ, liste, champs);
  }
}

TViewImportExportTable::~TViewImportExportTable() = default;

// Walks the group depth first, using `categories` as one stack of enclosing labels shared by all
// levels; each push must be undone before the next sibling. If group A holds group B and then a
// leaf, the leaves of B get A and B, while the leaf after B gets only A.
void TViewImportExportTable::AjouterCategoriesGroupe(const TChampImportExport& groupe, TypeListeString& categories,
                                                     const std::vector<TypeViewImportExportChamp>& champs) {
  for (const TChampImportExport* sousChamp : groupe.GetListeSousChamps()) {
    TypeViewImportExportChampComplet* vue = ChampVue(sousChamp->GetPath());
    if (!sousChamp->EstComposite()) {
      if (categories.Count() > 0 && vue) vue->Categories.Append(categories);
      continue;
    }
    // The group's own label is not on the stack yet, so an offered group gets only the labels
    // above it.
    if (categories.Count() > 0 && vue && vue->TailleFixe >= 1) vue->Categories.Append(categories);
    const TypeViewImportExportChamp* colonne = ColonneDeNom(champs, sousChamp->Nom());
    if (!colonne) continue;
    const bool empile = !colonne->NomAffichage.isEmpty();
    if (empile) categories.Append(colonne->NomAffichage);
    AjouterCategoriesGroupe(*sousChamp, categories, champs);
    if (empile) categories.Delete(categories.Count() - 1);
  }
}

// The result points into FListeViewChamps and can become invalid as soon as a field is offered or
// removed.
TypeViewImportExportChampComplet* TViewImportExportTable::ChampVue(const QString& chemin) {
  if (chemin.isEmpty()) return nullptr;
  for (auto& vue : FListeViewChamps)
    if (vue.NomRef == chemin) return &vue;
  return nullptr;
}

const TypeViewImportExportChampComplet* TViewImportExportTable::ChampVue(const QString& chemin) const {
  // The cast lets both overloads share one search, which modifies nothing.
  return const_cast<TViewImportExportTable*>(this)->ChampVue(chemin);
}

// The only place that adds an offered field, which keeps one record for each offered path. Both
// lists grow together here, but Exchange and ExchangeExport later reorder only the paths. When a
// path is offered again, the first label and size stay.
void TViewImportExportTable::OffrirChamp(const QString& chemin, const QString& libelle, int32_t tailleFixe) {
  if (chemin.isEmpty() || libelle.isEmpty() || FChampsDisponibles.Contains(chemin)) return;
  FListeViewChamps.push_back(TypeViewImportExportChampComplet{chemin, {}, libelle, tailleFixe});
  FChampsDisponibles.Append(chemin);
}

void TViewImportExportTable::AjouterChamps(const std::vector<TypeViewImportExportChamp>& champs) {
  if (!FTable) return;
  for (const auto& champ : champs)
    if (champ.TailleFixe > 0)
      OffrirChamp(FTable->GetPathChampParNomRef(champ.NomRef), champ.NomAffichage, champ.TailleFixe);
}

void TViewImportExportTable::AjouterChamps(const std::vector<TypeViewImportExportPRS>& champs) {
  if (!FTable) return;
  for (const auto& champ : champs)
    OffrirChamp(FTable->GetPathChampParNomRef(champ.NomRef), TexteRessource(champ.NomAffichage), champ.TailleFixe);
}

void TViewImportExportTable::SupprimerLesDerniersChamps(int32_t nombre) {
  for (; nombre > 0 && !FListeViewChamps.empty(); --nombre) {
    // "Last" means last added, whatever order the offered paths now have, so the paths are removed
    // by value and not by position. A `nombre` above the number of records empties the view.
    const QString chemin = FListeViewChamps.back().NomRef;
    FListeViewChamps.pop_back();
    FChampsDisponibles.RemoveOnce(chemin);
    FChampsAExporter.RemoveOnce(chemin);
  }
}

QString TViewImportExportTable::GetNomChampParPosition(int32_t position) const {
  if (position < 0 || position >= FChampsDisponibles.Count()) return QString();
  return FChampsDisponibles[position];
}

int32_t TViewImportExportTable::GetPositionChampParNom(const QString& nomChamp) const {
  const int32_t position = FChampsDisponibles.IndexOf(nomChamp);
  return position < 0 ? -1 : position;
}

QString TViewImportExportTable::GetLibelleChampParPosition(int32_t position, bool avecCategorie) const {
  return GetLibelleChampParNom(GetNomChampParPosition(position), avecCategorie);
}

QString TViewImportExportTable::GetLibelleChampParNom(const QString& nomChamp, bool avecCategorie) const {
  const TypeViewImportExportChampComplet* vue = ChampVue(nomChamp);
  if (!vue) return QString();
  if (!avecCategorie || vue->Categories.Count() == 0) return vue->NomAffichage;
  QString libelle;
  // Categories A and B with label C give "A - B - C".
  for (const QString& categorie : vue->Categories) libelle += categorie + QStringLiteral(" - ");
  return libelle + vue->NomAffichage;
}

TypeListeString TViewImportExportTable::GetCategoriesChampParPosition(int32_t position) const {
  // An out-of-range position gives an empty path, for which ChampVue returns null, hence the empty
  // list.
  const TypeViewImportExportChampComplet* vue = ChampVue(GetNomChampParPosition(position));
  return vue ? vue->Categories : TypeListeString();
}

void TViewImportExportTable::SetChoixTous(bool estAExporter) {
  FChampsAExporter.Clear();
  if (estAExporter) FChampsAExporter.Append(FChampsDisponibles);
}

void TViewImportExportTable::SetChoixTousSauf(const TypeListeString& sauf) {
  FChampsAExporter.Clear();
  // The choice follows the offered order; a path in `sauf` that is not offered has no effect.
  for (const QString& chemin : FChampsDisponibles)
    if (!sauf.Contains(chemin)) FChampsAExporter.Append(chemin);
}

void TViewImportExportTable::SetExportChampParPosition(int32_t position) {
  if (position < 0 || position >= FChampsDisponibles.Count()) return;
  const QString chemin = FChampsDisponibles[position];
  if (FChampsAExporter.Contains(chemin)) return;
  int32_t place = 0;
  // The place is just after the last chosen field that is offered before `position`. With A B C D
  // offered and A D chosen, choosing C (position 2) stops at place 1, after A, and gives A C D.
  for (int32_t i = 0; i < FChampsAExporter.Count(); ++i)
    if (GetPositionChampParNom(FChampsAExporter[i]) < position) place = i + 1;
  FChampsAExporter.Insert(place, chemin);
}

void TViewImportExportTable::SetExportChampParNom(const QString& nom) {
  const int32_t position = GetPositionChampParNom(nom);
  if (position >= 0) SetExportChampParPosition(position);
}

void TViewImportExportTable::SetNotExportChampParPositionExport(int32_t position) {
  if (position >= 0 && position < FChampsAExporter.Count()) FChampsAExporter.Delete(position);
}

int32_t TViewImportExportTable::GetPositionExportParNom(const QString& nom) const {
  const int32_t position = FChampsAExporter.IndexOf(nom);
  return position < 0 ? -1 : position;
}

QString TViewImportExportTable::GetNomChampParPositionExport(int32_t position) const {
  if (position < 0 || position >= FChampsAExporter.Count()) return QString();
  return FChampsAExporter[position];
}

void TViewImportExportTable::Exchange(int32_t origine, int32_t destination) {
  const int32_t nombre = FChampsDisponibles.Count();
  if (origine < 0 || origine >= nombre || destination < 0 || destination >= nombre || origine == destination) return;
  const QString a = FChampsDisponibles[origine];
  const QString b = FChampsDisponibles[destination];
  FChampsDisponibles.SetElement(origine, b);
  FChampsDisponibles.SetElement(destination, a);
  const int32_t choixA = FChampsAExporter.IndexOf(a);
  const int32_t choixB = FChampsAExporter.IndexOf(b);
  // When only one of the two is chosen, it keeps its place in the choice, whose order may then
  // differ from the offered one.
  if (choixA >= 0 && choixB >= 0) {
    FChampsAExporter.SetElement(choixA, b);
    FChampsAExporter.SetElement(choixB, a);
  }
}

void TViewImportExportTable::ExchangeExport(int32_t origine, int32_t destination) {
  const int32_t nombre = FChampsAExporter.Count();
  if (origine < 0 || origine >= nombre || destination < 0 || destination >= nombre) return;
  // Both offered positions are looked up before either list moves. With A B C D offered and A C D
  // chosen, moving choice 0 to 2 gives B C D A offered and C D A chosen.
  const int32_t offertOrigine = GetPositionChampParNom(FChampsAExporter[origine]);
  const int32_t offertDestination = GetPositionChampParNom(FChampsAExporter[destination]);
  if (offertOrigine >= 0 && offertDestination >= 0) FChampsDisponibles.MovePos(offertOrigine, offertDestination);
  FChampsAExporter.MovePos(origine, destination);
}

std::unique_ptr<TCorrespondanceExport> TViewImportExportTable::CreerCorrespondanceExport() const {
  // The cast also gives null when the view has no table, so that case throws the same exception as
  // an import table.
  const auto* exportation = dynamic_cast<const TExport*>(FTable.get());
  if (!exportation) throw EInvalidOperation(QStringLiteral("La table de la vue n'est pas un export"));
  auto correspondance = std::make_unique<TCorrespondanceExport>(FLibelle);
  for (const QString& chemin : FChampsAExporter)
    correspondance->AjouterChampAExporter(exportation->GetChampParPath(chemin));
  return correspondance;
}

bool TViewImportExportTable::MemoriserOrdreDesChamps() const {
  // Decides whether TViewExportBase saves and restores the rank of each field. The value without a
  // table has no effect there, since such a view offers no fields.
  return FTable ? FTable->AvecOrdreDesChampsIndifferent() : true;
}

TViewImportExportBase::~TViewImportExportBase() = default;

// Labels are loaded from resources once, here, and reused each time the table is activated.
// Categories stays empty, so a table declared this way gets its categories from its groups alone.
void TViewImportExportBase::DeclarerTable(QString nomRef, QString libelle, QString nomFic, TImportExportClass classe,
                                          const std::vector<TypeViewImportExportPRS>& champs) {
  TypeDescriptionTable description;
  description.NomRef = std::move(nomRef);
  description.Libelle = std::move(libelle);
  description.NomFic = std::move(nomFic);
  description.IETable = classe;
  for (const auto& champ : champs)
    description.Champs.push_back(TypeViewImportExportChamp{champ.NomRef, TexteRessource(champ.NomAffichage),
                                                           champ.TailleFixe});
  FListeDescTable.push_back(std::move(description));
}

void TViewImportExportBase::SetTableActive(int32_t position) {
  if (position < 0 || position >= GetNombreTables()) return;
  const TypeDescriptionTable& description = FListeDescTable[std::size_t(position)];
  // The former view goes before the new one is built, so pointers obtained from ViewTable() or
  // Table() become invalid. Its file name and choices are lost, even when `position` is already
  // the current one.
  FViewTable.reset();
  FViewTable = std::make_unique<TViewImportExportTable>(description.Libelle, description.IETable, description.Champs,
                                                        description.Categories);
  // Set last: if construction throws, the old position remains with a null view, and the getters
  // that test FViewTable return empty strings.
  FPositionCourante = position;
}

QString TViewImportExportBase::GetLibelleTableParPosition(int32_t position) const {
  if (position < 0 || position >= GetNombreTables()) return QString();
  return FListeDescTable[std::size_t(position)].Libelle;
}

int32_t TViewImportExportBase::GetPositionParNomRefTable(const QString& nomRef) const {
  for (std::size_t i = 0; i < FListeDescTable.size(); ++i)
    if (FListeDescTable[i].NomRef == nomRef) return int32_t(i);
  return 0;
}

QString TViewImportExportBase::GetNomFichierTableCourante() const {
  if (!FViewTable || FPositionCourante < 0) return QString();
  return FListeDescTable[std::size_t(FPositionCourante)].NomFic;
}

QString TViewImportExportBase::GetNomRefTableCourante() const {
  if (!FViewTable || FPositionCourante < 0) return QString();
  return FListeDescTable[std::size_t(FPositionCourante)].NomRef;
}

std::shared_ptr<TProprietes> TViewImportExportBase::SousArbreTable(const TProprietes& proprietes) const {
  TypeValeurProp valeur;
  // An entry of that name that is not a sub-tree counts as absent. Callers test ViewTable() first,
  // because without a current table the name would be empty.
  if (!proprietes.ChercherValeur(GetNomRefTableCourante(), valeur) || valeur.TypeProp() != TypeTypeProp::tvProprietes)
    return nullptr;
  return valeur.AsProprietes();
}

std::shared_ptr<TProprietes> TViewImportExportBase::SousArbreTableAjoute(TProprietes& proprietes) const {
  if (auto sousArbre = SousArbreTable(proprietes)) return sousArbre;
  proprietes.Ajouter(GetNomRefTableCourante(), std::make_shared<TProprietes>());
  // Looks the sub-tree up again so that the caller writes to the node the tree holds.
  return SousArbreTable(proprietes);
}

void TViewExportBase::SetNombreDeLignes(bool toutes) {
  // Does nothing when there is no table or when it is not an export.
  if (auto* exportation = dynamic_cast<TExport*>(Table())) exportation->SetNombreTuple(toutes ? -1 : 10);
}

std::unique_ptr<TCorrespondanceExport> TViewExportBase::CreerCorrespondanceExport() const {
  return ViewTable() ? ViewTable()->CreerCorrespondanceExport() : nullptr;
}

void TViewExportBase::LireOptions(const TProprietes& proprietes) {
  TViewImportExportTable* vue = ViewTable();
  if (!vue) return;
  if (const auto sousArbre = SousArbreTable(proprietes)) {
    if (sousArbre->ProprieteExiste(CleDernierFichier))
      vue->SetNomFichier(sousArbre->Get(CleDernierFichier, GetNomFichierTableCourante()));
    // Clears the earlier choice, so that only fields marked in the format end up chosen.
    vue->SetChoixTous(false);
    // A copy, because Exchange reorders the view's list during the loop; walking the live list
    // could skip a field or visit it twice.
    const TypeListeString offerts = vue->ListeChamps();
    for (const QString& chemin : offerts) {
      if (vue->MemoriserOrdreDesChamps()) {
        // Ranks start at 1, so 0 means no entry and leaves the field where it is. With A B C
        // offered and ranks A=3, B=1, C=2, placing A gives C B A, placing B gives B C A, and C is
        // then already in place.
        const int32_t rang = sousArbre->Get(chemin, int32_t(0));
        const int32_t position = vue->GetPositionChampParNom(chemin);
        if (rang >= 1 && rang <= vue->GetNombreChamps() && rang != position + 1) vue->Exchange(position, rang - 1);
      }
      // Must follow the field's own swap, because the insertion compares offered positions. With
      // complete and distinct ranks a placed field does not move again, so the choice ends in the
      // final offered order.
      if (sousArbre->Get(PrefixeExporter + chemin, false)) vue->SetExportChampParNom(chemin);
    }
  }
  // Also reached without a sub-tree; the choice was not cleared then, so one made earlier is kept.
  // The flag records that nothing was chosen before the fallback below fills the choice.
  FFormatTableVide = vue->GetNombreChampsAExporter() == 0;
  if (FFormatTableVide) {
    const auto* exportation = dynamic_cast<const TExport*>(Table());
    vue->SetChoixTousSauf(exportation ? exportation->ChampsANePasSelectionnerAutomatiquement() : TypeListeString());
  }
}

void TViewExportBase::EcrireOptions(TProprietes& proprietes) const {
  const TViewImportExportTable* vue = ViewTable();
  if (!vue) return;
  // The sub-tree is not emptied, unlike in the import, so entries for fields this view does not
  // offer stay in it.
  const auto sousArbre = SousArbreTableAjoute(proprietes);
  sousArbre->Affecter(CleDernierFichier, vue->NomFichier());
  for (int32_t i = 0; i < vue->GetNombreChamps(); ++i) {
    const QString chemin = vue->GetNomChampParPosition(i);
    if (vue->MemoriserOrdreDesChamps()) sousArbre->Affecter(chemin, int32_t(i + 1));
    // The path alone is the key of the rank, so the choice needs the prefix to have an entry of
    // its own. It is written for unchosen fields too, which replaces an earlier true.
    sousArbre->Affecter(PrefixeExporter + chemin, vue->GetPositionExportParNom(chemin) >= 0);
  }
}

void TViewImportBase::LireOptions(const TProprietes& proprietes, TCorrespondanceImport* correspondance) {
  TViewImportExportTable* vue = ViewTable();
  if (!vue) return;
  const auto sousArbre = SousArbreTable(proprietes);
  if (!sousArbre) {
    if (correspondance) correspondance->Vider();
    return;
  }
  if (sousArbre->ProprieteExiste(CleDernierFichier)) vue->SetNomFichier(sousArbre->Get(CleDernierFichier, QString()));
  if (!correspondance) return;
  // Works on a copy, so that removing the file name's entry leaves the caller's format intact.
  const auto entreesCorrespondance = sousArbre->CreerCopie();
  entreesCorrespondance->Supprimer(CleDernierFichier, false);
  Table()->ChargerCorrespondance(*correspondance, *entreesCorrespondance);
}

void TViewImportBase::EcrireOptions(TProprietes& proprietes, const TCorrespondanceImport* correspondance) const {
  const TViewImportExportTable* vue = ViewTable();
  if (!vue) return;
  const auto sousArbre = SousArbreTableAjoute(proprietes);
  // Emptied first so that entries of an earlier mapping do not survive; the file name must
  // therefore be written after this. Without a mapping, the sub-tree holds the file name alone.
  sousArbre->Vider();
  sousArbre->Ajouter(CleDernierFichier, vue->NomFichier());
  if (correspondance) correspondance->Sauvegarder(*sousArbre);
}

void TViewExportCible::LireOptions(const TProprietes& proprietes) {
  const int32_t typeCible = proprietes.Get(QStringLiteral("TYPECIBLE"), int32_t(1));
  // The number is the enumerator's rank, so reordering TypeCibleExport would change what saved
  // formats mean. A missing entry and an out-of-range one both give tceTexteAvecSeparateur, which
  // is 1.
  FTypeCible = typeCible >= 0 && typeCible <= 5 ? TypeCibleExport(typeCible) : TypeCibleExport::tceTexteAvecSeparateur;
  FAvecEntete = proprietes.Get(QStringLiteral("AVECENTETE"), true);
  // 9 is the tab, used when the format has no separator entry; a new object starts with the
  // semicolon instead.
  FSeparateur = QChar(char16_t(proprietes.Get(QStringLiteral("SEPARATEUR"), int32_t(9))));
  const int32_t encodage = proprietes.Get(QStringLiteral("ENCODAGE"), int32_t(1));
  // Values 0 to 2 follow the order of TypeEncodageFichier; 3, for example, gives TEF_Unicode, as
  // does a missing entry.
  FEncodage = encodage >= 0 && encodage <= 2 ? TypeEncodageFichier(encodage) : TypeEncodageFichier::TEF_Unicode;
}

void TViewExportCible::EcrireOptions(TProprietes& proprietes) const {
  proprietes.Affecter(QStringLiteral("TYPECIBLE"), int32_t(FTypeCible));
  proprietes.Affecter(QStringLiteral("AVECENTETE"), FAvecEntete);
  proprietes.Affecter(QStringLiteral("SEPARATEUR"), int32_t(FSeparateur.unicode()));
  proprietes.Affecter(QStringLiteral("ENCODAGE"), int32_t(FEncodage));
}
