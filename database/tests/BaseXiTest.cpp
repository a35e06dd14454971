/*
 * Tests a base of three linked tables, then the list of open bases. Most checks compare journals:
 * the small classes here append a text at each call, so one comparison proves both which calls
 * came and in which order. The BaseXiEssai fixture builds a new base for each of its tests and
 * fills it with three groups, one member and two teams; the counts and numbers expected later
 * start from there. The list test uses no fixture: TInstanciateurEssai makes the pairs of bases
 * and also receives the updates and events of the list.
 */
#include <gtest/gtest.h>

#include "TablesClientServeurEssai.h"
#include "database/base/BaseXi.h"
#include "database/base/ListeNetBases.h"
#include "serialisation/objets/Resultat.h"
#include "serialisation/ordres/ProxiesServices.h"

namespace {

// Groups, members, teams, in that order; the groups and the teams are cleaned.
class TBaseXiEssai : public TBaseXi {
 public:
  static constexpr const char* NomClasse = "TBaseXiEssai";
  const char* ClassName() const override { return NomClasse; }
  QStringList Etapes;
  TXiGroupesEssai* Groupes = nullptr;
  TXiMembresEssai* Membres = nullptr;
  TXiEquipesEssai* Equipes = nullptr;

 protected:
  friend class TBaseXi;
  TBaseXiEssai() = default;
  void AvantCreationTables() override { Etapes << QStringLiteral("AvantCreationTables"); }
  void CreerTables() override {
    Etapes << QStringLiteral("CreerTables");
    // Creation follows the dependencies: the members take the groups by reference and the teams
    // take the members, so each table must exist before the next one.
    Groupes = AjouterTable(std::make_unique<TXiGroupesEssai>());
    Membres = AjouterTable(std::make_unique<TXiMembresEssai>(*Groupes));
    Equipes = AjouterTable(std::make_unique<TXiEquipesEssai>(*Membres));
  }
  void ApresCreationTables() override {
    // The number of references is recorded here and again in ApresReferences. The test expects 0,
    // then 2, which shows that the links between tables are made between these two steps.
    Etapes << QStringLiteral("ApresCreationTables %1").arg(Membres->References().size());
  }
  void ApresReferences() override { Etapes << QStringLiteral("ApresReferences %1").arg(Membres->References().size()); }
  void FinCreation() override { Etapes << QStringLiteral("FinCreation"); }
  void SetListeProxies(TListeProxiesServicesInvocables* proxies) override {
    // Counts the calls and still lets the parent do its work, so the test can tell a real change
    // from a repeated one.
    ++ChangementsProxies;
    TBaseXi::SetListeProxies(proxies);
  }

 public:
  int ChangementsProxies = 0;

 protected:
  std::vector<std::type_index> GetClassesTablesANettoyer() const override {
    // The members are left out, so cleaning must keep them even when nothing refers to them.
    return {typeid(TXiGroupesEssai), typeid(TXiEquipesEssai)};
  }
};

class BaseXiEssai : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* nom : {"g1", "g2", "g3"}) {
      TypeGroupeEssai g = GroupeEssai(QString::fromLatin1(nom));
      base->Groupes->Creer(g);
    }
    // The member belongs to group 2, which makes groups 1 and 3 the unreferenced ones in the
    // cleaning test.
    TypeMembreEssai m = MembreEssai("m1", 2);
    base->Membres->Creer(m);
    TypeEquipeEssai vide{};
    base->Equipes->Creer(vide);
    TypeEquipeEssai avecChef{0, {1, 0}};
    base->Equipes->Creer(avecChef);
  }
  // Created with the fixture object, before SetUp fills it.
  std::unique_ptr<TBaseXiEssai> base = TBaseXi::Creer<TBaseXiEssai>();
};

TEST_F(BaseXiEssai, CreationDansLOrdre) {
  EXPECT_EQ(base->Etapes, QStringList({"AvantCreationTables", "CreerTables", "ApresCreationTables 0",
                                       "ApresReferences 2", "FinCreation"}));
  ASSERT_EQ(base->NombreTables(), 3);
  EXPECT_EQ(base->GetTableFromIndex(1), base->Membres);
  EXPECT_EQ(base->GetTable<TXiEquipesEssai>(), base->Equipes);
  // A type for which the base holds no table gives nullptr, not an exception.
  EXPECT_EQ(base->GetTableFromType(typeid(TXiCourant)), nullptr);
  EXPECT_EQ(base->Membres->AssocGenre(), &base->AssocGenre());
  EXPECT_FALSE(base->EnTransaction());
  TListeProxiesServicesInvocables proxies;
  TSetupBaseXi::SetListeProxies(*base, &proxies);
  TSetupBaseXi::SetListeProxies(*base, &proxies);  // unchanged: not told again
  EXPECT_EQ(base->ListeProxies(), &proxies);
  EXPECT_EQ(base->ChangementsProxies, 1);
  // `proxies` is local while the base lives on in the fixture, so the pointer is withdrawn before
  // the end of the test. The count was checked before this further change.
  TSetupBaseXi::SetListeProxies(*base, nullptr);
}

TEST_F(BaseXiEssai, TransactionDeToutesLesTables) {
  TypeTransactionBaseXi transaction;
  TSetupBaseXi::InitTransaction(*base, transaction);
  TypeGroupeEssai g = GroupeEssai("g4");
  base->Groupes->Creer(g);
  base->Equipes->SupprimerVerifie(2);
  // One call undoes the changes of two tables: the fourth group disappears and team 2 comes back.
  transaction.Rollback();
  EXPECT_EQ(base->Groupes->NombreArticles(), 3u);
  EXPECT_TRUE(base->Equipes->ArticleExiste(2));
  // The same transaction object serves again after its rollback.
  TSetupBaseXi::InitTransaction(*base, transaction);
  base->Equipes->SupprimerVerifie(2);
  base->Membres->SupprimerVerifie(1);
  transaction.Commit();
  EXPECT_EQ(base->Membres->NombreArticles(), 0u);
  // The commit must leave no level open in a table that the transaction covered without changing
  // it.
  EXPECT_EQ(base->Groupes->NiveauxOuverts(), 0);
  base->Vider();
  EXPECT_EQ(base->Groupes->NombreArticles(), 0u);
}

// Creates "defaut" in mode 0, or fails on demand.
class TGestionnaireEssai : public TGestionnaireArticlesInitiaux {
 public:
  TGestionnaireEssai(TXiGroupesEssai& groupes, QStringList& appels, bool echec)
      : FGroupes(groupes), FAppels(appels), FEchec(echec) {}
  void PreparerAvant(int32_t mode) override { FAppels << QStringLiteral("avant %1").arg(mode); }
  void PreparerApres(int32_t mode) override { FAppels << QStringLiteral("apres %1").arg(mode); }
  // The call is recorded before the failure, and the failure comes before any group is created.
  void CreerArticlesInitiaux(uint32_t nombre) override {
    FAppels << QStringLiteral("creer %1").arg(nombre);
    if (FEchec) throw Exception(QStringLiteral("pas de défaut"));
    TypeGroupeEssai g = GroupeEssai("defaut");
    FGroupes.Creer(g);
  }

 private:
  TXiGroupesEssai& FGroupes;
  QStringList& FAppels;
  bool FEchec;
};

TEST_F(BaseXiEssai, ArticlesInitiauxEnModeZeroSeulement) {
  QStringList appels, appelsEquipes;
  base->DeclarerGestionnaireArticlesInitiaux(typeid(TXiGroupesEssai),
                                             Creer<TGestionnaireEssai>(*base->Groupes, appels, false));
  base->DeclarerGestionnaireArticlesInitiaux(typeid(TXiEquipesEssai),
                                             Creer<TGestionnaireEssai>(*base->Groupes, appelsEquipes, true));
  // Mode 1 runs the two preparation steps and creates nothing; the empty result means no error.
  EXPECT_FALSE(base->AppliquerGestionnairesArticlesInitiaux(typeid(TXiGroupesEssai), 1));
  EXPECT_EQ(appels, QStringList({"avant 1", "apres 1"}));
  EXPECT_EQ(base->Groupes->NombreArticles(), 3u);
  // Every table: the teams' provider fails, the groups' one still creates.
  IPtr<IResultat> resultat = base->AppliquerGestionnairesArticlesInitiaux(std::nullopt, 0);
  EXPECT_EQ(appels, QStringList({"avant 1", "apres 1", "avant 0", "apres 0", "creer 3"}));
  EXPECT_EQ(base->Groupes->NombreArticles(), 4u);
  ASSERT_TRUE(resultat);
  EXPECT_TRUE(resultat->EstErreur());
  ASSERT_EQ(resultat->NombreResultats(), 1);
  EXPECT_TRUE(resultat->GetResultats()[0]->GetMessage().contains(QStringLiteral("pas de défaut")));
  EXPECT_TRUE(resultat->GetMessage().contains(QStringLiteral("TXiEquipesEssai")));
}

// Refuses the deletion of one article.
class TPersistanceRefus : public TSansComptageReferences<IPersistanceXi> {
 public:
  TPersistanceRefus(TXiClientServeur_& table, uint32_t refuse) : FTable(table), FRefuse(refuse) {}
  virtual ~TPersistanceRefus() = default;
  // Offers no other interface: the output pointer is cleared and the request refused.
  HRESULT QueryInterface(const TGUID&, void** obj) override {
    *obj = nullptr;
    return E_NOINTERFACE;
  }
  uint32_t Creer(void*) override { return 0; }
  void Modifier(uint32_t, const void*) override {}
  void Supprimer(uint32_t n) override {
    // Throws for the refused number and otherwise deletes in the table itself, so a cleaning that
    // goes through this object still has its effect.
    if (n == FRefuse) throw Exception(QStringLiteral("refus"));
    FTable.Supprimer(n);
  }
  QString GetNom() override { return QStringLiteral("refus"); }

 private:
  TXiClientServeur_& FTable;
  uint32_t FRefuse;
};

TEST_F(BaseXiEssai, NettoyageDesArticlesNonReferences) {
  // Groups 1 and 3 go, as no member refers to them, and so do both teams. The empty result stands
  // for a cleaning without failure.
  EXPECT_FALSE(base->NettoyerTables());
  EXPECT_EQ(base->Groupes->ListeNumerosArticles(), std::vector<uint32_t>({2}));  // the member's group
  EXPECT_EQ(base->Equipes->ListeNumerosArticles(), std::vector<uint32_t>({}));
  EXPECT_EQ(base->Membres->NombreArticles(), 1u);

  for (const char* nom : {"g5", "g6"}) {
    TypeGroupeEssai g = GroupeEssai(QString::fromLatin1(nom));
    base->Groupes->Creer(g);
  }
  // One of the two new groups takes the freed number 1, and this is the number refused. The
  // cleaning goes on after the refusal: the other new group is deleted, group 1 stays, and group 2
  // is still held by the member.
  TPersistanceRefus refus(*base->Groupes, 1);
  base->Groupes->SetPersistance(&refus);
  IPtr<IResultat> resultat = base->NettoyerTables();
  // The table must not keep a pointer to `refus`, a local object.
  base->Groupes->SetPersistance(nullptr);
  ASSERT_TRUE(resultat);
  ASSERT_EQ(resultat->NombreResultats(), 1);
  EXPECT_EQ(resultat->GetResultats()[0]->GetMessage(), QStringLiteral("Article 1 non supprimé : refus"));
  EXPECT_EQ(base->Groupes->ListeNumerosArticles(), std::vector<uint32_t>({1, 2}));
}

// A controller that only says whether the base is in modification.
class TControleurEssai : public TImplemente<TObjetInterfacable, IBaseTrans> {
 public:
  IPtr<ITransactionBase> DebuterTransaction(bool) override { return {}; }
  IPtr<ITransactionBase> GetTransactionCourante() override { return {}; }
  void SetTransactionCourante(ITransactionBase*) override {}
  // The one answer that matters here: while it is true, the publisher holds back the events of the
  // tables.
  bool EnModification() override { return Modification; }
  TMulticastEventsManager* GetGestionnaireEvenements() override { return nullptr; }
  bool Modification = false;
};

class TAbonneBaseXi {
 public:
  // Keeps what remains of the event path, joined with slashes, so that an event reads as table,
  // operation and number.
  void Recevoir(TPublisher*, const QStringList& reste, void*) { Appels << reste.join(QLatin1Char('/')); }
  QStringList Appels;
};

TEST_F(BaseXiEssai, EvenementsDesTablesPubliees) {
  TControleurEssai* controleur = Creer<TControleurEssai>();
  TSetupBaseXi::SetControleurTransaction(*base, controleur);
  TAbonneBaseXi abonne;
  base->Publisher().Abonner({"XICS"}, TypeCallbackNotification(&abonne, &TAbonneBaseXi::Recevoir));
  TPublisherBaseXi& p = base->Publisher();
  p.NotifierOperationTable(base->Groupes, 2, nullptr, 4);  // not entered
  p.PublierTable(base->Groupes);
  p.NotifierOperationTable(base->Groupes, 2, nullptr, 4);
  p.NotifierOperationTable(base->Membres, 0, nullptr, 0);  // not entered
  controleur->Modification = true;
  p.NotifierOperationTable(base->Groupes, 6, nullptr, 0);  // blocked
  controleur->Modification = false;
  // A null table opens the publication to all tables: the members were never entered by name, yet
  // their events now arrive.
  p.PublierTable(nullptr);
  p.NotifierOperationTable(base->Membres, 6, nullptr, 0);
  p.NotifierOperationTable(base->Membres, 0, nullptr, 0);
  // Three of the six notifications arrive. Operation 2 on group 4 gives the path with its number;
  // operation 6 with the number 0 gives no number; operation 0 gives the table name alone. The
  // missing ones came before their table was entered or while the controller was in modification.
  EXPECT_EQ(abonne.Appels,
            QStringList({"TXiGroupesEssai/ApresCreation/4", "TXiMembresEssai/ApresSuppression", "TXiMembresEssai"}));
  // The fixture's base outlives the controller, so the link is cut before the release.
  TSetupBaseXi::SetControleurTransaction(*base, nullptr);
  controleur->Liberer();
}

// --- List of open bases

class TNetBaseEssai : public TNetBaseListee {
 public:
  explicit TNetBaseEssai(QStringList& journal) : FJournal(journal) {}
  // Writes to a journal owned by the instantiator, which therefore has to outlive the network
  // bases.
  ~TNetBaseEssai() override { FJournal << QStringLiteral("~NetBase"); }
  void AttacherBaseXi(TBaseXi* base) override { Base = base; }
  // The test switches this flag by hand; the list gives file and display names for loaded bases.
  bool EstChargee() const override { return Chargee; }
  bool EstModifiee() const override { return false; }
  QString NomFichier() const override { return QStringLiteral("/bases/profils.profils"); }
  QString NomAffichage() const override { return QStringLiteral("profils"); }
  QString Repertoire() const override { return QStringLiteral("/bases"); }
  TBaseXi* Base = nullptr;
  bool Chargee = false;

 private:
  QStringList& FJournal;
};

class TInstanciateurEssai : public TImplemente<TObjetInterfacable, IInstanciateurCouplesBases, IMajGlobalesTablesXi> {
 public:
  TInstanciateurEssai() : TImplemente(true) {}
  TCouple InstancierCouple(int32_t numero) override {
    Journal << QStringLiteral("instancier %1").arg(numero);
    // Both halves are new objects, and the unique pointers hand their ownership to the caller.
    return {std::make_unique<TNetBaseEssai>(Journal), TBaseXi::Creer<TBaseXiEssai>()};
  }
  TNetBaseListee* GetNetBasePubliee() override { return nullptr; }
  void MajGlobalesTablesXi(int32_t numero, TBaseXi* base) override {
    // The list passes a null base when the pair is being removed, recorded as "nil".
    Journal << QStringLiteral("maj %1 %2").arg(numero).arg(base ? "base" : "nil");
  }
  void Evenement(TPublisher*, const QStringList& reste, void* argument) {
    auto* couple = static_cast<TypeCoupleBaseXiNetBase*>(argument);
    // " couple" requires both halves to be present, so the journal shows whether the pair was
    // still whole when the event was sent.
    Journal << reste.join(QLatin1Char('/')) + (couple && couple->BaseXi && couple->NetBase ? " couple" : " vide");
  }
  QStringList Journal;
};

TEST(ListeNetBases, InstancierEtLiberer) {
  // Declared before the list, hence destroyed after it: the journal exists as long as the list may
  // still destroy a base.
  IPtr<TInstanciateurEssai> instanciateur(Creer<TInstanciateurEssai>());
  TListeNetBases liste;
  liste.SetInstanciateurBase(instanciateur.get());
  liste.SetMajGlobalesTablesXi(instanciateur.get());
  liste.Publisher().AbonnerATout(TypeCallbackNotification(instanciateur.get(), &TInstanciateurEssai::Evenement));
  EXPECT_EQ(liste.RangLibre(), 0);
  auto* netBase = static_cast<TNetBaseEssai*>(liste.Instancier(3));
  ASSERT_NE(netBase, nullptr);
  // Asking for rank 3 in an empty list makes four slots, 0 to 3. The first three stay unassigned,
  // which is why the free rank is still 0.
  EXPECT_EQ(liste.Count(), 4);
  EXPECT_EQ(liste.RangLibre(), 0);
  for (int32_t i = 0; i < 3; ++i) EXPECT_FALSE(liste.NetBaseAssignee(i));
  EXPECT_EQ(netBase->Base, liste.GetBaseXi(3));
  EXPECT_EQ(liste.RangNetBase(netBase), 3);
  EXPECT_EQ(liste.RangNetBase(nullptr), -1);
  EXPECT_EQ(liste.GetNetBase(9), nullptr);
  EXPECT_TRUE(liste.NomFichierNetBase(3).isEmpty());  // not loaded
  netBase->Chargee = true;
  EXPECT_EQ(liste.NomAffichageNetBase(3), QStringLiteral("profils"));
  EXPECT_TRUE(liste.NetBaseChargee(3));
  // The pair is built, the global tables are updated, and the subscribers hear of it last, so they
  // find everything in place.
  EXPECT_EQ(instanciateur->Journal, QStringList({"instancier 3", "maj 3 base", "ELB_AjoutCreation couple"}));
  instanciateur->Journal.clear();
  // An empty slot and a rank beyond the end are both accepted without any effect.
  liste.FreeNetBase(1);  // empty slot: nothing
  liste.FreeNetBase(7);
  EXPECT_TRUE(instanciateur->Journal.isEmpty());
  liste.FreeNetBase(3);
  // The removal keeps a similar order: the global tables are told first, the event still carries
  // the whole pair, and the network base is destroyed at the end.
  EXPECT_EQ(instanciateur->Journal, QStringList({"maj 3 nil", "ELB_Suppression couple", "~NetBase"}));
  EXPECT_FALSE(liste.NetBaseAssignee(3));
  EXPECT_EQ(TPublisherListeBases::QuelEvenementListeBases(QStringLiteral("ELB_Suppression")), 2);
  // An unknown event name gives -1, while a known one gives its position.
  EXPECT_EQ(TPublisherListeBases::QuelEvenementListeBases(QStringLiteral("x")), -1);
  EXPECT_THROW(liste.Instancier(-1), Exception);
  // The subscription was made with a raw pointer to the instantiator, so it is dropped before both
  // objects go away.
  liste.Publisher().ViderAbonnes();
}

}  // namespace
