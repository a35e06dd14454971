#pragma once
// A base of tables (TBaseXi) groups the client/server tables of one base with
// their parameter sets, the providers of their initial articles, the
// publisher of their change events and the controller of their transactions.
// A concrete base derives from it and creates its tables in CreerTables; it
// is made through TBaseXi::Creer<B>(...), which runs the creation steps in
// order: AvantCreationTables, CreerTables, ApresCreationTables, the tables'
// reference declarations (in creation order), ApresReferences, FinCreation.
// The base owns and frees its tables. Main thread only.

#include <QHash>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <utility>
#include <vector>

#include "database/base/TransactionBase.h"
#include "database/clientserveur/XiClientServeur.h"
#include "database/publication/GestionnaireArticlesInitiaux.h"
#include "database/publication/ObjetTransactionnel.h"
#include "database/publication/Publisher.h"
#include "foundation/noyau/MulticastEvent.h"

class TBaseXi;
class TParametresBase;
class TListeProxiesServicesInvocables;
struct IResultat;

// Publishes the table events of a base; blocked while the base's controller
// reports it in modification.
class TPublisherBaseXi : public TPublisherParametresBase {
 public:
  explicit TPublisherBaseXi(TBaseXi& base) : FBase(base) {}
  bool EstBloque() override;
  // Enters a table whose events are published (null: every table).
  void PublierTable(const TXi* table, int32_t valeur = 1) { FTablesPubliees.insert(table, valeur); }
  void RetirerTable(const TXi* table) { FTablesPubliees.remove(table); }
  // "XICS", the table's class, the operation's name (operation or number
  // not 0), the number (not 0).
  static QStringList EvenementTable(const TXi* table, int operation, uint32_t numero);
  void NotifierOperationTable(const TXi* table, int operation, void* argument, uint32_t numero);

 private:
  TBaseXi& FBase;
  QHash<const TXi*, int32_t> FTablesPubliees;
};

// One base-wide transaction: a level on every table and on the singletons.
class TypeTransactionBaseXi {
 public:
  void InitTransaction(TBaseXi& base);
  void Commit();
  void Rollback();
  void Reinitialiser();
  bool EstOuverte() const { return FSingletons != nullptr; }

 private:
  std::vector<TXi*> FTables;
  TCollectionSingletonsTransactionnels* FSingletons = nullptr;
};

class TBaseXi {
 public:
  static constexpr const char* NomClasse = "TBaseXi";
  virtual ~TBaseXi();
  TBaseXi(const TBaseXi&) = delete;
  TBaseXi& operator=(const TBaseXi&) = delete;
  virtual const char* ClassName() const { return NomClasse; }

  // Builds a base and runs its creation steps.
  template <class B, class... A>
  static std::unique_ptr<B> Creer(A&&... arguments) {
    std::unique_ptr<B> base(new B(std::forward<A>(arguments)...));
    base->Construire();
    return base;
  }

  // --- Tables
  int32_t NombreTables() const { return int32_t(FTables.size()); }
  TXiClientServeur_* GetTableFromIndex(int32_t index) const;
  // Null when the base has no table of that class.
  TXiClientServeur_* GetTableFromType(std::type_index classe) const;
  template <class T>
  T* GetTable() const {
    return static_cast<T*>(GetTableFromType(typeid(T)));
  }
  void Vider();
  void ApresChargementTables();

  // --- Parameter sets (owned)
  void AjouterParametresBase(TParametresBase* parametres);
  int32_t NombreParametresBase() const { return int32_t(FParametres.size()); }
  TParametresBase* GetParametresBaseFromIndex(int32_t index) const;

  // --- Initial articles
  void DeclarerGestionnaireArticlesInitiaux(std::type_index classe, IGestionnaireArticlesInitiaux* gestionnaire);
  // For that table class (every table's, in list order, without one): the
  // two preparation steps with the mode, then, in mode 0, the creation. A
  // provider that fails does not stop the others: its failure is a detail
  // of the error answered (null when all went well) and is journalled.
  IPtr<IResultat> AppliquerGestionnairesArticlesInitiaux(std::optional<std::type_index> classe, int32_t mode);

  // Deletes, in the tables of GetClassesTablesANettoyer, every article that
  // no article references; failed deletions are details of the error
  // answered (null when none failed), and are journalled.
  virtual IPtr<IResultat> NettoyerTables();

  // --- Transactions
  IBaseTrans* Controleur() const { return FControleur; }
  IPtr<ITransactionBase> DebuterTransaction(bool simulation);
  bool EnTransaction() const;
  TCollectionSingletonsTransactionnels& Singletons() { return FSingletons; }

  TPublisherBaseXi& Publisher() { return *FPublisher; }
  TMulticastEventsManager& Evenements() { return FEvenements; }
  TAssocParGenreValeurEtTable& AssocGenre() { return FAssocGenre; }
  TListeProxiesServicesInvocables* ListeProxies() const { return FListeProxies; }
  int32_t Valeur() const { return FValeur; }

  // Checks the base after it was read (no error here).
  virtual IPtr<IResultat> VerifierApresLecture(IInterface* options);

 protected:
  explicit TBaseXi(int32_t valeur = 0);

  // Appends a table (the base owns it) and maps its class to it.
  template <class T>
  T* AjouterTable(std::unique_ptr<T> table) {
    T* t = table.get();
    AjouterTable(std::unique_ptr<TXiClientServeur_>(std::move(table)));
    return t;
  }
  void AjouterTable(std::unique_ptr<TXiClientServeur_> table);

  virtual void AvantCreationTables() {}
  virtual void CreerTables() = 0;
  virtual void ApresCreationTables() {}
  virtual void ApresReferences() {}
  virtual void FinCreation() {}
  virtual void SetListeProxies(TListeProxiesServicesInvocables* proxies) { FListeProxies = proxies; }
  virtual std::vector<std::type_index> GetClassesTablesANettoyer() const { return {}; }

 private:
  friend class TSetupBaseXi;
  void Construire();

  TListeProxiesServicesInvocables* FListeProxies = nullptr;
  TCollectionSingletonsTransactionnels FSingletons;
  std::vector<std::pair<std::type_index, IPtr<IGestionnaireArticlesInitiaux>>> FGestionnaires;
  std::vector<std::unique_ptr<TXiClientServeur_>> FTables;
  std::map<std::type_index, TXiClientServeur_*> FTablesParClasse;
  int32_t FValeur;
  IBaseTrans* FControleur = nullptr;
  std::vector<TParametresBase*> FParametres;
  TAssocParGenreValeurEtTable FAssocGenre;
  std::unique_ptr<TPublisherBaseXi> FPublisher;
  TMulticastEventsManager FEvenements;
};

// What the network base sets up on its base of tables.
class TSetupBaseXi {
 public:
  static void SetControleurTransaction(TBaseXi& base, IBaseTrans* controleur) { base.FControleur = controleur; }
  // Calls the base's SetListeProxies only when the list changes.
  static void SetListeProxies(TBaseXi& base, TListeProxiesServicesInvocables* proxies);
  static void InitTransaction(TBaseXi& base, TypeTransactionBaseXi& transaction) { transaction.InitTransaction(base); }
};
