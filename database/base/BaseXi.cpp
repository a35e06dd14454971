/*
 * Builds a set of tables, keeps it, and applies transactions, clean-up and event publication
 * across it. Construire fills FTables, which owns the tables, and FTablesParClasse, which only
 * points at them; loops go by the list, lookups by class go through the map. TypeTransactionBaseXi
 * borrows the tables and the singletons from InitTransaction on, so the base must outlive an open
 * transaction. The controller is a plain pointer with two uses: it opens transactions and, while
 * in modification, silences table events. Initial articles and clean-up gather their failures in
 * one error instead of stopping at the first.
 */
#include "database/base/BaseXi.h"

#include "database/publication/ParametresBase.h"
#include "foundation/journal/FichierDefectueux.h"
#include "foundation/noyau/ChainesRessource.h"
#include "serialisation/objets/Resultat.h"

RESOURCESTRING(BaseXi_RS_ArticlesInitiaux_S, "Articles initiaux de %s non créés");
RESOURCESTRING(BaseXi_RS_Nettoyage_S, "Nettoyage de %s incomplet");
RESOURCESTRING(BaseXi_RS_ArticleNonSupprime_DS, "Article %d non supprimé : %s");

namespace {

// Exception's own Message is preferred; for other exceptions what() is plain bytes, decoded here
// with the local encoding.
QString MessageExceptionBaseXi(const std::exception& e) {
  if (const auto* ex = dynamic_cast<const Exception*>(&e)) return ex->Message();
  return QString::fromLocal8Bit(e.what());
}

}  // namespace

// --- Publisher ---------------------------------------------------------------------------

bool TPublisherBaseXi::EstBloque() { return FBase.Controleur() && FBase.Controleur()->EnModification(); }

QStringList TPublisherBaseXi::EvenementTable(const TXi* table, int operation, uint32_t numero) {
  QStringList chemin{VocabulairePublication::Racines[VocabulairePublication::RacineXics],
                     table ? QString::fromLatin1(table->ClassName()) : QString()};
  // A number without an operation still gets the operation's name, so the number stays in fourth
  // place: operation 0 with number 12 gives root, class, Operations.value(0), "12", while 0 and 0
  // stops at the class.
  if (operation != 0 || numero != 0) chemin << VocabulairePublication::Operations.value(operation);
  if (numero != 0) chemin << QString::number(numero);
  return chemin;
}

void TPublisherBaseXi::NotifierOperationTable(const TXi* table, int operation, void* argument, uint32_t numero) {
  if (EstBloque()) return;
  // A null key stands for every table, so it lets through tables that were not entered themselves.
  // Events dropped here or by the block above are not kept for later.
  if (!FTablesPubliees.contains(table) && !FTablesPubliees.contains(nullptr)) return;
  Notifier(EvenementTable(table, operation, numero), argument);
}

// --- Base-wide transaction ---------------------------------------------------------------

void TypeTransactionBaseXi::InitTransaction(TBaseXi& base) {
  // The list is taken at opening: Commit and Rollback act on exactly these tables, even if the
  // base gains one meanwhile.
  FTables.clear();
  FTables.reserve(std::size_t(base.NombreTables()));
  for (int32_t i = 0; i < base.NombreTables(); ++i) {
    TXi* table = base.GetTableFromIndex(i);
    table->InitTrans();
    FTables.push_back(table);
  }
  FSingletons = &base.Singletons();
  FSingletons->InitTransaction();
}

void TypeTransactionBaseXi::Commit() {
  for (TXi* table : FTables) table->Commit();
  FTables.clear();
  // FSingletons is left set, so EstOuverte still answers true after a commit or a rollback, until
  // Reinitialiser is called.
  if (FSingletons) FSingletons->Commit();
}

void TypeTransactionBaseXi::Rollback() {
  for (TXi* table : FTables) table->Rollback();
  FTables.clear();
  if (FSingletons) FSingletons->Rollback();
}

void TypeTransactionBaseXi::Reinitialiser() {
  FTables.clear();
  FSingletons = nullptr;
}

// --- Base --------------------------------------------------------------------------------

TBaseXi::TBaseXi(int32_t valeur) : FValeur(valeur), FPublisher(std::make_unique<TPublisherBaseXi>(*this)) {}

TBaseXi::~TBaseXi() {
  // Parameter sets are released first, while the tables still exist.
  for (TParametresBase* p : FParametres) p->Liberer();
  // Last created first: a table may reference the earlier ones.
  while (!FTables.empty()) FTables.pop_back();
}

// Creer calls this once the constructor has finished, because virtual calls made inside TBaseXi's
// constructor would not reach the derived class.
void TBaseXi::Construire() {
  AvantCreationTables();
  CreerTables();
  ApresCreationTables();
  for (const auto& table : FTables) table->SetAssocGenre(&FAssocGenre);
  // A separate loop, so that every table has the shared FAssocGenre before the first one declares
  // its references.
  for (const auto& table : FTables) table->DeclarerReferences();
  ApresReferences();
  FinCreation();
}

void TBaseXi::AjouterTable(std::unique_ptr<TXiClientServeur_> table) {
  TXiClientServeur_* t = table.get();
  FTables.push_back(std::move(table));
  // typeid on the object gives its real class, so a lookup by a parent class does not find a
  // derived table. A second table of the same class takes over the map entry, while both stay in
  // the list.
  FTablesParClasse[std::type_index(typeid(*t))] = t;
}

TXiClientServeur_* TBaseXi::GetTableFromIndex(int32_t index) const {
  return index >= 0 && index < NombreTables() ? FTables[std::size_t(index)].get() : nullptr;
}

TXiClientServeur_* TBaseXi::GetTableFromType(std::type_index classe) const {
  const auto it = FTablesParClasse.find(classe);
  return it == FTablesParClasse.end() ? nullptr : it->second;
}

void TBaseXi::Vider() {
  for (const auto& table : FTables) table->Vider();
  FSingletons.Initialiser();
}

void TBaseXi::ApresChargementTables() {
  for (const auto& table : FTables) table->ApresChargement();
}

void TBaseXi::AjouterParametresBase(TParametresBase* parametres) { FParametres.push_back(parametres); }

TParametresBase* TBaseXi::GetParametresBaseFromIndex(int32_t index) const {
  return index >= 0 && index < NombreParametresBase() ? FParametres[std::size_t(index)] : nullptr;
}

void TBaseXi::DeclarerGestionnaireArticlesInitiaux(std::type_index classe,
                                                   IGestionnaireArticlesInitiaux* gestionnaire) {
  for (auto& [c, g] : FGestionnaires)
    if (c == classe) {
      // One provider per class: declaring again replaces the earlier one in place.
      g = gestionnaire;
      return;
    }
  FGestionnaires.emplace_back(classe, IPtr<IGestionnaireArticlesInitiaux>(gestionnaire));
}

IPtr<IResultat> TBaseXi::AppliquerGestionnairesArticlesInitiaux(std::optional<std::type_index> classe, int32_t mode) {
  std::vector<std::type_index> classes;
  if (classe) {
    classes.push_back(*classe);
  } else {
    for (const auto& table : FTables) classes.emplace_back(typeid(*table));
  }
  IPtr<IErreur> erreur;
  for (const std::type_index& c : classes) {
    TXiClientServeur_* table = GetTableFromType(c);
    IPtr<IGestionnaireArticlesInitiaux> gestionnaire;
    for (const auto& [cg, g] : FGestionnaires)
      if (cg == c) gestionnaire = g;
    if (!table || !gestionnaire) continue;
    try {
      // Read before the preparation steps, so CreerArticlesInitiaux receives the number of
      // articles as it stood before them.
      const uint32_t nombre = table->NombreArticles();
      gestionnaire->PreparerAvant(mode);
      gestionnaire->PreparerApres(mode);
      if (mode == 0) gestionnaire->CreerArticlesInitiaux(nombre);
    } catch (const std::exception& e) {
      const QString titre =
          Format(ChargerChaine(BaseXi_RS_ArticlesInitiaux_S), {QString::fromLatin1(table->ClassName())});
      JournaliserAvertissement(titre, MessageExceptionBaseXi(e));
      NouvelleErreur(titre + QStringLiteral(" : ") + MessageExceptionBaseXi(e))->AjouterAErreur(erreur, titre);
    }
  }
  return IPtr<IResultat>(erreur);
}

IPtr<IResultat> TBaseXi::NettoyerTables() {
  IPtr<IErreur> erreur;
  for (const std::type_index& c : GetClassesTablesANettoyer()) {
    TXiClientServeur_* table = GetTableFromType(c);
    if (!table) continue;
    for (const uint32_t numero : table->ListeNumerosArticles()) {
      // Both tests are made at the article's turn, because earlier deletions may have changed the
      // answers. If article 5 is referenced only by 9 and comes first, it is kept even when 9 is
      // deleted later in the pass.
      if (!table->ArticleExiste(numero) || table->NombreReferencants(numero) != 0) continue;
      try {
        table->SupprimerVerifie(numero);
      } catch (const std::exception& e) {
        const QString titre = Format(ChargerChaine(BaseXi_RS_Nettoyage_S), {QString::fromLatin1(table->ClassName())});
        const QString detail =
            Format(ChargerChaine(BaseXi_RS_ArticleNonSupprime_DS), {int32_t(numero), MessageExceptionBaseXi(e)});
        JournaliserAvertissement(titre, detail);
        NouvelleErreur(detail)->AjouterAErreur(erreur, titre);
      }
    }
  }
  return IPtr<IResultat>(erreur);
}

// Null when no controller was set through TSetupBaseXi, so callers must test the result.
IPtr<ITransactionBase> TBaseXi::DebuterTransaction(bool simulation) {
  return FControleur ? FControleur->DebuterTransaction(simulation) : IPtr<ITransactionBase>();
}

bool TBaseXi::EnTransaction() const { return FControleur && FControleur->GetTransactionCourante(); }

IPtr<IResultat> TBaseXi::VerifierApresLecture(IInterface*) { return {}; }

void TSetupBaseXi::SetListeProxies(TBaseXi& base, TListeProxiesServicesInvocables* proxies) {
  if (base.FListeProxies != proxies) base.SetListeProxies(proxies);
}
