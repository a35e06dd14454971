/*
 * Runs the publisher through a table of scenarios, each with two subscribers that log what reaches
 * them, and compares both logs with the expected lines. An event is a path of strings: a
 * subscriber placed on a prefix receives the rest of the path, and nested deactivations, blocking
 * or inhibition can silence it. Separate tests read operations, numbers and names back from such
 * paths. The last part checks transactional objects, which save their state at the first change of
 * a level and restore it on rollback, alone and inside a collection.
 */
#include <gtest/gtest.h>

#include <functional>

#include "database/publication/ObjetTransactionnel.h"
#include "database/publication/ParametresBase.h"
#include "database/publication/Publisher.h"

namespace {

// Writes down every call: "name|rest of the path|argument".
class TAbonneEssai {
 public:
  explicit TAbonneEssai(QString nom) : FNom(std::move(nom)) {}
  // A null argument is logged as -1, and any other pointer is read as an int, so scenarios may
  // pass nothing else. A subscriber placed exactly on the notified path gets an empty rest, which
  // gives "a||-1".
  void Recevoir(TPublisher*, const QStringList& reste, void* argument) {
    Appels << FNom + QLatin1Char('|') + reste.join(QLatin1Char('/')) + QLatin1Char('|') +
                  QString::number(argument ? *static_cast<int*>(argument) : -1);
  }
  // Each call builds a new callback from the same object and method. The publisher has to treat
  // these as equal, or it could neither refuse a double subscription nor find the one to remove.
  // The callback holds the subscriber's address, so the subscriber must stay in place while
  // subscribed.
  TypeCallbackNotification Callback() { return {this, &TAbonneEssai::Recevoir}; }
  QStringList Appels;

 private:
  QString FNom;
};

class TPublisherEssai : public TPublisherParametresBase {
 public:
  bool EstBloque() override { return Bloque; }
  bool Bloque = false;
};

// The name also becomes the name of the test, so it must be unique and made of letters, digits or
// underscores. Scenarios with a single subscriber leave appelsB out and thereby require that b
// hears nothing.
struct CasPublication {
  const char* nom;
  std::function<void(TPublisherEssai&, TAbonneEssai&, TAbonneEssai&)> scenario;
  QStringList appelsA;
  QStringList appelsB = {};
};

class CasLimitesPublication : public ::testing::TestWithParam<CasPublication> {};

TEST_P(CasLimitesPublication, Appels) {
  TPublisherEssai publisher;
  TAbonneEssai a(QStringLiteral("a")), b(QStringLiteral("b"));
  GetParam().scenario(publisher, a, b);
  EXPECT_EQ(a.Appels, GetParam().appelsA);
  EXPECT_EQ(b.Appels, GetParam().appelsB);
}

// At namespace scope, so that the scenario lambdas, which capture nothing, can take its address.
int ArgumentPublication = 7;

INSTANTIATE_TEST_SUITE_P(
    Cas, CasLimitesPublication,
    ::testing::Values(
        CasPublication{"XicsRecoitLesEvenementsDesTables",
                       [](TPublisherEssai& p, TAbonneEssai& a, TAbonneEssai& b) {
                         EXPECT_TRUE(p.Abonner({"XICS"}, a.Callback()));
                         EXPECT_TRUE(p.Abonner({"XICS", "TXiUtilisateurs"}, b.Callback()));
                         // Both prefixes match. One element is taken off for a, leaving
                         // "TXiUtilisateurs/ApresModification/12", and two for b, leaving
                         // "ApresModification/12". The next two events reach a alone, then nobody.
                         p.Notifier({"XICS", "TXiUtilisateurs", "ApresModification", "12"}, &ArgumentPublication);
                         p.Notifier({"XICS", "TXiGroupes"}, nullptr);
                         p.Notifier({"API", "x"}, nullptr);
                       },
                       {"a|TXiUtilisateurs/ApresModification/12|7", "a|TXiGroupes|-1"},
                       {"b|ApresModification/12|7"}},
        CasPublication{"DesactivationsImbriquees",
                       [](TPublisherEssai& p, TAbonneEssai& a, TAbonneEssai& b) {
                         p.AbonnerATout(a.Callback());
                         p.Abonner({"API", "1"}, b.Callback());
                         // Deactivations are counted per path: after two of them, one activation
                         // still leaves API silent, so the first API event is lost. XICS is a
                         // different branch and passes. The second activation lets API/1/2
                         // through: a, subscribed to everything, gets the whole path, while b on
                         // API/1 gets "2".
                         p.ActivationEvenement({"API"}, false);
                         p.ActivationEvenement({"API"}, false);
                         p.ActivationEvenement({"API"}, true);
                         p.Notifier({"API", "1"}, nullptr);
                         p.Notifier({"XICS"}, nullptr);
                         p.ActivationEvenement({"API"}, true);
                         p.Notifier({"API", "1", "2"}, nullptr);
                       },
                       {"a|XICS|-1", "a|API/1/2|-1"},
                       {"b|2|-1"}},
        CasPublication{"SecondAbonnementRefuse",
                       [](TPublisherEssai& p, TAbonneEssai& a, TAbonneEssai& b) {
                         EXPECT_TRUE(p.Abonner({"XICS"}, a.Callback()));
                         // The same callback on the same path is refused, and a is then called
                         // once for the event, not twice. Another subscriber on that path is
                         // accepted.
                         EXPECT_FALSE(p.Abonner({"XICS"}, a.Callback()));
                         EXPECT_TRUE(p.Abonner({"XICS"}, b.Callback()));
                         p.Notifier({"XICS"}, nullptr);
                       },
                       {"a||-1"},
                       {"b||-1"}},
        CasPublication{"DesabonnementElague",
                       [](TPublisherEssai& p, TAbonneEssai& a, TAbonneEssai&) {
                         p.Abonner({"XICS", "T", "AvantCreation"}, a.Callback());
                         p.Abonner({"HEBDO"}, a.Callback());
                         // XICS/T exists only as a step towards AvantCreation and has no
                         // subscriber of its own, so there is nothing to remove.
                         EXPECT_FALSE(p.Desabonner({"XICS", "T"}, a.Callback()));
                         EXPECT_TRUE(p.Desabonner({"XICS", "T", "AvantCreation"}, a.Callback()));
                         // Removing the last subscriber of a branch removes its empty nodes up to
                         // the root, which leaves HEBDO alone. The assertion comes first because
                         // the next line indexes the list.
                         ASSERT_EQ(p.Racine().Suffixes().size(), 1u);
                         EXPECT_EQ(p.Racine().Suffixes()[0]->Contenu(), QStringLiteral("HEBDO"));
                         EXPECT_FALSE(p.Desabonner({"XICS", "T", "AvantCreation"}, a.Callback()));
                         p.Notifier({"XICS", "T", "AvantCreation"}, nullptr);
                       },
                       {}},
        CasPublication{"AbonneQuiSeRetirePendantLaNotification",
                       [](TPublisherEssai& p, TAbonneEssai& a, TAbonneEssai& b) {
                         // This subscriber removes itself and b while the publisher is still going
                         // through its subscribers. b has its call in the first round and none in
                         // the second. a was registered after b on the same path and must not be
                         // skipped when the list shrinks, so it has both.
                         struct TRetrait {
                           TPublisher* P;
                           TAbonneEssai* B;
                           void Recevoir(TPublisher*, const QStringList&, void*) {
                             P->Desabonner({"XICS", "T"}, TypeCallbackNotification(this, &TRetrait::Recevoir));
                             P->Desabonner({"XICS"}, B->Callback());
                           }
                         } retrait{&p, &b};
                         p.Abonner({"XICS"}, b.Callback());
                         p.Abonner({"XICS", "T"}, TypeCallbackNotification(&retrait, &TRetrait::Recevoir));
                         p.Abonner({"XICS"}, a.Callback());
                         p.Notifier({"XICS", "T"}, nullptr);
                         p.Notifier({"XICS", "T"}, nullptr);
                       },
                       {"a|T|-1", "a|T|-1"},
                       {"b|T|-1"}},
        CasPublication{"ApiBloqueeEtAffichageInhibe",
                       [](TPublisherEssai& p, TAbonneEssai& a, TAbonneEssai&) {
                         p.Abonner({"API"}, a.Callback());
                         p.Abonner({"HEBDO"}, a.Callback());
                         // While EstBloque answers true, neither kind of API event goes out, so
                         // these two calls leave no line in the log.
                         p.Bloque = true;
                         p.NotifierApi(nullptr, 4, nullptr, 3);
                         p.NotifierApiHebdo(1, nullptr, 0);
                         p.Bloque = false;
                         // Inhibitions are counted: after two of them and one release, the next
                         // event is still held back, and it is not delivered later.
                         p.InhiberAffichage();
                         p.InhiberAffichage();
                         p.DesinhiberAffichage();
                         p.NotifierApi(nullptr, 0, nullptr, 0);
                         p.DesinhiberAffichage();
                         p.DesinhiberAffichage();  // at 0: nothing
                         // With no article object the path starts at 0; operation 4 is written as
                         // ApresModification and followed by 3.
                         p.NotifierApi(nullptr, 4, nullptr, 3);
                         p.NotifierApiHebdo(1, nullptr, 2, 3);
                         p.BloquerApi();
                         EXPECT_TRUE(p.GetBlocageApi());
                         p.DebloquerApi();
                         // One release is enough after one block, and a further one leaves the API
                         // unblocked.
                         p.DebloquerApi();
                         EXPECT_FALSE(p.GetBlocageApi());
                       },
                       {"a|0/ApresModification/3|-1", "a|NotifApModifSubst/2/3|-1"}},
        CasPublication{"ParametresDeBase",
                       [](TPublisherEssai& p, TAbonneEssai& a, TAbonneEssai&) {
                         TParametresBase* parametres = Creer<TParametresBase>();
                         EXPECT_TRUE(p.GestionAbonnementParametreBase(true, parametres, 0, {}, a.Callback()));
                         p.NotifierParametreBase(parametres, 4, nullptr, QStringLiteral("Duree"));
                         // Operation 0 has no name to put in the path, so the parameter name is
                         // dropped as well and the subscriber gets an empty rest.
                         p.NotifierParametreBase(parametres, 0, nullptr, QStringLiteral("Duree"));
                         EXPECT_TRUE(p.GestionAbonnementParametreBase(false, parametres, 0, {}, a.Callback()));
                         p.NotifierParametreBase(parametres, 4, nullptr);
                         // Released after the subscription on it has been removed, so the
                         // publisher has no subscriber left for these parameters.
                         parametres->Liberer();
                       },
                       {"a|ApresModification/Duree|-1", "a||-1"}}),
    [](const ::testing::TestParamInfo<CasPublication>& p) { return std::string(p.param.nom); });

TEST(CheminsPublication, LectureDesElements) {
  // Starts at -1 so that the 0 expected below proves that an empty path writes the number too.
  int32_t numero = -1;
  EXPECT_EQ(TPublisherStd::OpEtArticle({}, numero), 0);
  EXPECT_EQ(numero, 0);
  EXPECT_EQ(TPublisherStd::OpEtArticle({"ApresSuppression", "15"}, numero), 6);
  EXPECT_EQ(numero, 15);
  QString table;
  // The first element goes to the table and the operation is read from the second. No number
  // follows, so numero goes from 15 back to 0.
  EXPECT_EQ(TPublisherStd::NetXiOpEtArticle({"TXiGroupes", "AvantCreation"}, numero, table), 1);
  EXPECT_EQ(table, QStringLiteral("TXiGroupes"));
  EXPECT_EQ(numero, 0);
  QString parametre;
  // An unknown operation gives 0, yet the parameter after it is still read.
  EXPECT_EQ(TPublisherStd::OpEtParametre({"Inconnu", "P"}, parametre), 0);
  EXPECT_EQ(parametre, QStringLiteral("P"));
  EXPECT_EQ(TPublisherStd::Article({"x"}), 0);
  EXPECT_EQ(TPublisherStd::EvenementApi(nullptr, 0, 0), QStringList({"API", "0"}));
  // Operation 0 adds nothing to the path when the number is also 0; with the number 5 it becomes
  // NotifGenerique followed by 5.
  EXPECT_EQ(TPublisherStd::EvenementApi(nullptr, 0, 5), QStringList({"API", "0", "NotifGenerique", "5"}));
  EXPECT_EQ(TPublisherStd::EvenementApiHebdo(0, 0), QStringList({"HEBDO", "NotifAnnulation"}));
}

// An integer kept transactionally.
class TEntierTransactionnel : public TObjetTransactionnel {
 public:
  void Changer(int valeur) {
    // Must come before the assignment: the backup copies the current value, so a later call would
    // save the new one.
    AvantModification();
    Valeur = valeur;
  }
  int Valeur = 0;
  int Backups = 0;
  int SansBackup = 0;

 protected:
  // The method is const, so the counter is raised through a cast, which is valid because the
  // tests' objects are not const. Only Valeur goes into the backup; its counters start at 0.
  std::unique_ptr<TObjetTransactionnel> CreerBackup() const override {
    auto b = std::make_unique<TEntierTransactionnel>();
    b->Valeur = Valeur;
    ++const_cast<TEntierTransactionnel*>(this)->Backups;
    return b;
  }
  // The backup comes from CreerBackup of the same class, so the cast holds. The counters keep
  // their values and go on counting across a rollback.
  void Restaurer(const TObjetTransactionnel& backup) override {
    Valeur = static_cast<const TEntierTransactionnel&>(backup).Valeur;
  }
  void AnnulerSansBackup() override { ++SansBackup; }
};

TEST(ObjetsTransactionnels, SauvegardeAuPremierChangementDuNiveau) {
  TEntierTransactionnel e;
  // Outside a transaction a change makes no backup, which is why the count is still 1 after the
  // changes below.
  e.Changer(1);
  EXPECT_FALSE(e.EnTransaction());
  e.InitTransaction();
  e.InitTransaction();  // two levels, no change yet: one backup
  EXPECT_EQ(e.NiveauTransaction(), 2);
  // Saves the value 1 for both waiting levels. The change to 3 finds that backup and adds none.
  e.Changer(2);
  e.Changer(3);
  EXPECT_EQ(e.Backups, 1);
  EXPECT_EQ(e.NiveauTransaction(), 2);
  e.InitTransaction();
  // A new level needs its own backup, of the value 3, and the rollback below returns to it.
  e.Changer(4);
  EXPECT_EQ(e.Backups, 2);
  EXPECT_EQ(e.NiveauTransaction(), 3);
  e.Rollback();
  EXPECT_EQ(e.Valeur, 3);
  e.Commit();  // the inner of the two shared levels
  EXPECT_EQ(e.Valeur, 3);
  EXPECT_EQ(e.NiveauTransaction(), 1);
  // The shared backup was kept through the commit of the inner level, so the value goes back to 1,
  // not to 3.
  e.Rollback();
  EXPECT_EQ(e.Valeur, 1);
  EXPECT_FALSE(e.EnTransaction());
  e.InitTransaction();
  e.Rollback();
  EXPECT_EQ(e.SansBackup, 0);  // a pending level only counts down
  // No level is open any more, so this call ends in AnnulerSansBackup.
  e.Rollback();
  EXPECT_EQ(e.SansBackup, 1);
  e.InitTransaction();
  e.Changer(5);
  e.Commit();
  EXPECT_EQ(e.Valeur, 5);
  EXPECT_FALSE(e.EnTransaction());
}

// The collection owns its objects, finds them by type and passes each transaction step on to them.
// The pointer e stays valid as long as the collection keeps the object. The rollback brings back
// 0, the commit keeps 9.
TEST(ObjetsTransactionnels, CollectionDeSingletons) {
  TCollectionSingletonsTransactionnels collection;
  collection.Ajouter(typeid(TEntierTransactionnel), std::make_unique<TEntierTransactionnel>());
  auto* e = collection.Get<TEntierTransactionnel>();
  ASSERT_NE(e, nullptr);
  collection.InitTransaction();
  e->Changer(8);
  collection.Rollback();
  EXPECT_EQ(e->Valeur, 0);
  collection.InitTransaction();
  e->Changer(9);
  collection.Commit();
  EXPECT_EQ(e->Valeur, 9);
  EXPECT_EQ(collection.Count(), 1);
}

}  // namespace
