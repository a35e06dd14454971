/*
 * Tests a table of numbered articles: how numbers are given and reused, nested transactions, hooks
 * that refuse or throw, and the index in creation order. Most tests start from a small table
 * filled with articles 1 to n, apply a few changes, then compare the numbers present and the free
 * numbers with the expected lists. A long random run does the same against a model made of
 * standard containers. Opening a level costs nothing at first: it stays pending until a change
 * materialises it, and several tests depend on that difference.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>

#include "RecordsXi.h"
#include "database/xi/IndexXi.h"

namespace {

using Numeros = std::vector<uint32_t>;

// The order of the fields matters: hook is created by table, so table must be initialised first.
class TableXi : public ::testing::Test {
 protected:
  // Needs an empty table, because it expects the numbers 1 to n in order. A failed ASSERT leaves
  // only this helper, not the test that called it.
  void Remplir(int n) {
    for (int i = 1; i <= n; ++i) ASSERT_EQ(table.Inserer(Essai(QStringLiteral("a%1").arg(i), i)), uint32_t(i));
  }
  Numeros Libres() const { return table.NumerosLibres().Items(); }

  TXiEssai table;
  THookEssai* hook = table.CreerHook<THookEssai>();
};

struct CasTable {
  const char* nom;
  std::function<void(TXiEssai&, THookEssai&)> scenario;  // on articles 1 to 5 ("a1"... with values 1...)
  Numeros numeros;                                       // then the articles left
  Numeros libres;
};

class CasLimitesTable : public TableXi, public ::testing::WithParamInterface<CasTable> {};

// The scenario runs on a full table of five, and the same final state is then read in several
// ways: list, count, maximum and index must agree. The maximum can be taken from the back of the
// expected list because those lists are ascending.
TEST_P(CasLimitesTable, NumerosEtContenus) {
  Remplir(5);
  GetParam().scenario(table, *hook);
  EXPECT_EQ(table.ListeNumerosArticles(), GetParam().numeros);
  EXPECT_EQ(Libres(), GetParam().libres);
  EXPECT_EQ(table.NombreArticles(), GetParam().numeros.size());
  EXPECT_EQ(table.NumeroMaximum(), GetParam().numeros.empty() ? 0u : GetParam().numeros.back());
  EXPECT_EQ(table.IndexCreation()->GetNumeros(), GetParam().numeros);
}

// For the cases that must end with the five starting numbers.
const Numeros Tous = {1, 2, 3, 4, 5};

INSTANTIATE_TEST_SUITE_P(
    Cas, CasLimitesTable,
    ::testing::Values(CasTable{"NumeroLibreReutilise",
                               [](auto& xi, auto&) {
                                 // A hole below the highest number is filled before the table
                                 // grows: 2 is freed, then given to the next insertion instead of
                                 // 6.
                                 xi.Supprimer(2);
                                 EXPECT_EQ(xi.Inserer(Essai("b")), 2u);
                                 xi.Supprimer(3);
                                 EXPECT_EQ(xi.Inserer(Essai("c")), 3u);
                                 EXPECT_EQ(xi.Lire(3).Nom, QStringLiteral("c"));
                               },
                               Tous,
                               {}},
                      CasTable{"LibresAbandonnesQuandLePlusHautPart",
                               [](auto& xi, auto&) {
                                 xi.Supprimer(2);
                                 xi.Supprimer(4);
                                 // Removing 5 leaves 3 as the highest, so the free number 4 is
                                 // dropped and only 2 remains. Removing 3 then lowers the maximum
                                 // to 1 and drops 2 as well. The next insertions therefore extend
                                 // the table with 2 and 3.
                                 xi.Supprimer(5);
                                 EXPECT_EQ(xi.NumerosLibres().Items(), Numeros{2});
                                 xi.Supprimer(3);
                                 EXPECT_EQ(xi.Inserer(Essai("x")), 2u);
                                 EXPECT_EQ(xi.Inserer(Essai("y")), 3u);
                               },
                               {1, 2, 3},
                               {}},
                      CasTable{"QuatrePuisCinqSupprimes",
                               [](auto& xi, auto&) {
                                 // 4 is free only until 5 goes. The maximum then falls to 3, and 4
                                 // comes back as the next number after it, not as a reused hole.
                                 xi.Supprimer(4);
                                 xi.Supprimer(5);
                                 EXPECT_EQ(xi.Inserer(Essai("x")), 4u);
                               },
                               {1, 2, 3, 4},
                               {}},
                      CasTable{"SeulArticleSupprime",
                               [](auto& xi, auto&) {
                                 // Numbering starts again at 1 after the table is emptied, and
                                 // again after its only article is removed.
                                 xi.Vider();
                                 xi.Inserer(Essai("seul"));
                                 xi.Supprimer(1);
                                 EXPECT_EQ(xi.NumeroMaximum(), 0u);
                                 EXPECT_EQ(xi.Inserer(Essai("x")), 1u);
                               },
                               {1},
                               {}},
                      CasTable{"DeuxNiveauxUneModificationAnnulee",
                               [](auto& xi, auto&) {
                                 // Neither level has seen a change yet, so both are pending.
                                 // Modifier materialises them together, and Rollback closes only
                                 // the inner one, which leaves the outer level open with nothing
                                 // to undo.
                                 xi.InitTrans();
                                 xi.InitTrans();
                                 xi.Modifier(2, Essai("changé"));
                                 xi.Rollback();
                                 EXPECT_EQ(xi.Lire(2).Nom, QStringLiteral("a2"));
                                 EXPECT_EQ(xi.NiveauxOuverts(), 1);
                                 EXPECT_EQ(xi.NiveauxEnAttente(), 1) << "the shared level is pending again";
                                 xi.Commit();
                                 EXPECT_EQ(xi.NiveauxOuverts(), 0);
                               },
                               Tous,
                               {}},
                      CasTable{"InsertionPuisSuppressionImbriqueesAnnulees",
                               [](auto& xi, auto&) {
                                 xi.InitTrans();
                                 const uint32_t n = xi.Inserer(Essai("neuf"));
                                 xi.InitTrans();
                                 xi.Supprimer(n);
                                 xi.Supprimer(1);
                                 // The inner commit hands its deletions to the outer level instead
                                 // of making them final. The outer rollback must then restore
                                 // article 1 and also forget article 6, which was both inserted
                                 // and deleted inside it.
                                 xi.Commit();
                                 xi.Rollback();
                                 EXPECT_EQ(xi.Lire(1).Nom, QStringLiteral("a1"));
                               },
                               Tous,
                               {}},
                      CasTable{"SuppressionAnnuleeRendLeMemeObjet",
                               [](auto& xi, auto&) {
                                 // The address is kept to show that a rollback puts back the same
                                 // object, not an equal copy, even after a modification followed
                                 // by a deletion.
                                 TArticleXi_* avant = xi.GetArticle(3, TypeModeGetArticle::gaNil);
                                 xi.InitTrans();
                                 xi.Modifier(3, Essai("modifié"));
                                 xi.Supprimer(3);
                                 xi.Supprimer(5);
                                 xi.Rollback();
                                 EXPECT_EQ(xi.GetArticle(3, TypeModeGetArticle::gaNil), avant);
                                 EXPECT_EQ(xi.Lire(3), Essai("a3", 3, true));
                               },
                               Tous,
                               {}},
                      CasTable{"ViderAnnule",
                               [](auto& xi, auto& h) {
                                 // Done before the level opens, so the rollback must not undo it:
                                 // 2 is still free at the end. The free numbers have to be
                                 // restored along with the articles, since Vider clears both.
                                 xi.Supprimer(2);
                                 xi.InitTrans();
                                 xi.Vider();
                                 EXPECT_EQ(xi.NombreArticles(), 0u);
                                 EXPECT_TRUE(h.Appels.contains(QStringLiteral("ApresVidage 0")));
                                 xi.Inserer(Essai("pendant"));
                                 xi.Rollback();
                                 EXPECT_EQ(xi.Lire(5).Nom, QStringLiteral("a5"));
                               },
                               {1, 3, 4, 5},
                               {2}},
                      CasTable{"InsertionRefuseeSansEffet",
                               [](auto& xi, auto& h) {
                                 // The hook is told the number the article would take, here the
                                 // free 3. After the refusal that number must still be free, and
                                 // Inserer answers 0, which is no article's number.
                                 xi.Supprimer(3);
                                 h.RefuserAjout = true;
                                 EXPECT_EQ(xi.Inserer(Essai("refusé")), 0u);
                                 EXPECT_EQ(xi.Statut(), StatutXi::InsertionRefusee);
                                 EXPECT_EQ(xi.HookRefus(), &h);
                                 EXPECT_TRUE(h.Appels.endsWith(QStringLiteral("AvantAjout 3")));
                               },
                               {1, 2, 4, 5},
                               {3}},
                      CasTable{"SuppressionRefuseeSansEffet",
                               [](auto& xi, auto& h) {
                                 h.RefuserSuppression = true;
                                 // The level is opened first to show that the hook is asked before
                                 // anything is saved. It is then committed while still pending.
                                 xi.InitTrans();
                                 EXPECT_FALSE(xi.Supprimer(4));
                                 EXPECT_EQ(xi.Statut(), StatutXi::SuppressionRefusee);
                                 EXPECT_EQ(xi.HookRefus(), &h);
                                 EXPECT_EQ(xi.NiveauxEnAttente(), 1) << "a refusal materialises nothing";
                                 xi.Commit();
                               },
                               Tous,
                               {}},
                      CasTable{"ValidationImbriqueeConserve",
                               [](auto& xi, auto&) {
                                 // The outer level frees 2, and the inner one frees 4, then reuses
                                 // 2 for the insertion. 4 stays in the free list because 5 is
                                 // still above it. Article 1 is changed in both levels, and the
                                 // inner value must survive both commits.
                                 xi.InitTrans();
                                 xi.Modifier(1, Essai("un"));
                                 xi.Supprimer(2);
                                 xi.InitTrans();
                                 xi.Modifier(1, Essai("uno"));
                                 xi.Modifier(3, Essai("trois"));
                                 xi.Supprimer(4);
                                 EXPECT_EQ(xi.Inserer(Essai("deux")), 2u);
                                 xi.Commit();
                                 xi.Commit();
                                 EXPECT_EQ(xi.Lire(1).Nom, QStringLiteral("uno"));
                                 EXPECT_EQ(xi.Lire(2).Nom, QStringLiteral("deux"));
                                 EXPECT_EQ(xi.GetArticle(2, TypeModeGetArticle::gaNil)->MarqueTransaction, -2);
                                 EXPECT_EQ(xi.NiveauxOuverts(), 0);
                               },
                               {1, 2, 3, 5},
                               {4}}),
    [](const auto& cas) { return std::string(cas.param.nom); });

TEST_F(TableXi, StatutsEtLecturesDArticlesAbsents) {
  Remplir(2);
  EXPECT_EQ(table.Statut(), StatutXi::Insere);
  EXPECT_TRUE(table.Modifier(1, Essai("x")));
  EXPECT_EQ(table.Statut(), StatutXi::Fait);
  // A missing article is reported by a false result and a status, not by an exception; the status
  // tells this failure from a refusal by a hook.
  EXPECT_FALSE(table.Modifier(9, Essai("x")));
  EXPECT_EQ(table.Statut(), StatutXi::ModificationInexistant);
  EXPECT_FALSE(table.Supprimer(9));
  EXPECT_EQ(table.Statut(), StatutXi::SuppressionInexistant);
  hook->RefuserModification = true;
  EXPECT_FALSE(table.Modifier(1, Essai("y")));
  EXPECT_EQ(table.Statut(), StatutXi::ModificationRefusee);
  EXPECT_EQ(table.HookRefus(), hook);
  EXPECT_EQ(table.Lire(1).Nom, QStringLiteral("x"));
  EXPECT_TRUE(table.Supprimer(2));
  EXPECT_EQ(table.Statut(), StatutXi::Fait);
  // A change that succeeds clears the hook remembered from the earlier refusal.
  EXPECT_EQ(table.HookRefus(), nullptr);

  // Filled beforehand, so that the comparison below proves the failed read overwrote it.
  TypeEssaiXi lu = Essai("reste", 5);
  EXPECT_FALSE(table.LireArticle(0, &lu));
  EXPECT_EQ(lu, TypeEssaiXi{}) << "the blank record";
  EXPECT_FALSE(table.ArticleExiste(0));
  EXPECT_EQ(table.GetArticle(7, TypeModeGetArticle::gaNil), nullptr);
  // Both blank modes return one shared article whose number is 0, whether the number asked for is
  // absent or 0 itself.
  const TArticleXi_* vierge = table.GetArticle(7, TypeModeGetArticle::gaVierge);
  EXPECT_EQ(vierge->Numero, 0u);
  EXPECT_EQ(table.GetArticle(0, TypeModeGetArticle::gaVierge2), vierge);
  // The second argument decides whether number 0 is accepted as "no article"; with false it is
  // treated as missing.
  EXPECT_NO_THROW(table.VerifierExistence(0, true));
  EXPECT_THROW(table.VerifierExistence(0, false), EExceptionArticleInexistant);
  EXPECT_THROW(table.GetArticle(2, TypeModeGetArticle::gaException), EExceptionArticleInexistant);
  EXPECT_EQ(TXi::NombreArticles(nullptr), 0u);
}

TEST_F(TableXi, ArticleInexistantNommeLaTableEnDebug) {
  TOptionsEssai options;
  try {
    table.Lire(4);
    FAIL();
  } catch (const EExceptionArticleInexistant& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Article inexistant"));
    EXPECT_EQ(e.Table(), &table);
    EXPECT_EQ(e.Numero(), 4u);
  }
  // The same failed read now puts the table's class name in front of the message.
  OptionsLibrairies().debug = true;
  try {
    table.Lire(4);
    FAIL();
  } catch (const EExceptionArticleInexistant& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("TXiEssai Article inexistant"));
  }
}

TEST_F(TableXi, HookQuiLeveApresNEmpechePasLesSuivants) {
  // Created after the throwing hook, so its last recorded call shows that the remaining hooks were
  // still told before the exception came out.
  THookEssai* second = table.CreerHook<THookEssai>();
  hook->LeverApres = true;
  EXPECT_THROW(table.Inserer(Essai("a")), Exception);
  EXPECT_EQ(table.NombreArticles(), 1u) << "the change is made";
  EXPECT_EQ(second->Appels.last(), QStringLiteral("ApresAjout 1"));
  EXPECT_THROW(table.Modifier(1, Essai("b")), Exception);
  EXPECT_EQ(second->Appels.last(), QStringLiteral("ApresModification 1"));
  EXPECT_THROW(table.Supprimer(1), Exception);
  EXPECT_EQ(second->Appels.last(), QStringLiteral("ApresSuppression 1"));
  EXPECT_EQ(table.NombreArticles(), 0u);
  // The status reports the change to the table, which succeeded, even though the call itself
  // threw.
  EXPECT_EQ(table.Statut(), StatutXi::Fait);
  EXPECT_THROW(table.Vider(), Exception);
  EXPECT_EQ(second->Appels.last(), QStringLiteral("ApresVidage 0"));
}

TEST_F(TableXi, ErreursDeTransactionEtGarde) {
  EXPECT_THROW(table.Commit(), EExceptionTransactionXi);
  EXPECT_THROW(table.Rollback(), EExceptionTransactionXi);
  Remplir(2);
  table.InitTrans();
  // Hooks cannot be added while a level is open, in either of its two states: first pending, then
  // materialised by the deletion below.
  EXPECT_THROW(table.CreerHook<THookEssai>(), EExceptionTransactionXi) << "pending level";
  table.Supprimer(1);
  EXPECT_THROW(table.CreerHook<THookEssai>(), EExceptionTransactionXi) << "materialised level";
  table.Rollback();
  EXPECT_THROW(table.Rollback(), EExceptionTransactionXi);
  EXPECT_EQ(table.NombreArticles(), 2u);
  // One level was materialised, so the hook heard of it once; the refused calls above added
  // nothing.
  EXPECT_EQ(hook->Appels.filter(QStringLiteral("InitTrans")).size(), 1);

  {
    // Leaving the scope without a commit rolls back both changes.
    TGardeTransactionXi garde(table);
    table.Modifier(1, Essai("perdu"));
    table.Inserer(Essai("perdu aussi"));
  }
  EXPECT_EQ(table.Lire(1).Nom, QStringLiteral("a1"));
  EXPECT_EQ(table.NombreArticles(), 2u);
  {
    TGardeTransactionXi garde(table);
    table.Modifier(1, Essai("gardé"));
    // After this the guard holds no level: a second commit throws, and the end of the scope must
    // not roll anything back.
    garde.Commit();
    EXPECT_THROW(garde.Commit(), EExceptionTransactionXi);
  }
  EXPECT_EQ(table.Lire(1).Nom, QStringLiteral("gardé"));
  EXPECT_EQ(table.NiveauxOuverts(), 0);
}

TEST_F(TableXi, TableDetruiteAvecDesNiveauxOuvertsNeFuitPas) {
  auto autre = std::make_unique<TXiEssai>();
  for (int i = 0; i < 30; ++i) autre->Inserer(Essai(QString(30, QLatin1Char(static_cast<char>('a' + i % 26))), i));
  // Two levels stay open, holding a modified, a deleted and an inserted article and then an
  // emptied table, so old and new contents must all be freed by the destructor.
  autre->InitTrans();
  autre->Modifier(3, Essai(QString(40, QLatin1Char('m'))));
  autre->Supprimer(4);
  autre->InitTrans();
  autre->Inserer(Essai(QString(40, QLatin1Char('n'))));
  autre->Vider();
  autre.reset();  // the sanitizer reports any string left behind
  // A temporary article is raw storage with a built record inside. Giving its string a value makes
  // a leak visible if the release does not destroy the record.
  void* tmp = table.AllouerArticleTemporaire();
  static_cast<TypeEssaiXi*>(tmp)->Nom = QString(40, QLatin1Char('t'));
  table.LibererArticleTemporaire(tmp);
}

// Random changes under nested levels, checked against a plain model.
TEST(TableXiAleatoire, ConformeAUnModeleSimple) {
  // Copying the whole model is enough to save a level, which makes commit and rollback trivial to
  // get right here.
  struct Modele {
    std::map<uint32_t, TypeEssaiXi> articles;
    std::set<uint32_t> libres;
    uint32_t Max() const { return articles.empty() ? 0 : articles.rbegin()->first; }
  };
  std::mt19937 alea(12345);
  TXiEssai table;
  Modele modele;
  // One copy of the model for each open level, taken when it was opened; the innermost is last.
  std::vector<Modele> pile;
  for (int pas = 0; pas < 4000; ++pas) {
    const int choix = int(alea() % 100);
    // A branch whose condition fails passes the draw on to a later one. With no article, draws
    // from 35 to 74 open a level, and with no open level, draws from 85 to 98 empty the table.
    if (choix < 35) {
      // With no free number the articles are exactly 1 to size, so the next one is size + 1;
      // otherwise the lowest free number is expected.
      const uint32_t attendu = modele.libres.empty() ? uint32_t(modele.articles.size()) + 1 : *modele.libres.begin();
      const TypeEssaiXi e = Essai(QString::number(pas), pas);
      ASSERT_EQ(table.Inserer(e), attendu);
      modele.libres.erase(attendu);
      modele.articles[attendu] = e;
    } else if (choix < 55 && !modele.articles.empty()) {
      auto it = std::next(modele.articles.begin(), long(alea() % modele.articles.size()));
      const uint32_t n = it->first, max = modele.Max();
      ASSERT_TRUE(table.Supprimer(n));
      modele.articles.erase(it);
      // Only a number below the maximum becomes free. With articles 1 and 4 and free numbers 2 and
      // 3, deleting 4 lowers the maximum to 1, and the loop drops 3, then 2.
      if (n < max) modele.libres.insert(n);
      else
        while (!modele.libres.empty() && *modele.libres.rbegin() > modele.Max())
          modele.libres.erase(*modele.libres.rbegin());
    } else if (choix < 75 && !modele.articles.empty()) {
      auto it = std::next(modele.articles.begin(), long(alea() % modele.articles.size()));
      it->second = Essai(QStringLiteral("m%1").arg(pas), -pas);
      ASSERT_TRUE(table.Modifier(it->first, it->second));
    } else if (choix < 85) {
      table.InitTrans();
      pile.push_back(modele);
    } else if (choix < 92 && !pile.empty()) {
      table.Commit();
      // The current state is kept and only the saved copy goes. Changes can still be undone by a
      // level further out, whose copy is older.
      pile.pop_back();
    } else if (choix < 99 && !pile.empty()) {
      table.Rollback();
      modele = pile.back();
      pile.pop_back();
    } else {
      // Open levels survive this, so the stack is left alone and a later rollback can bring the
      // articles back.
      table.Vider();
      modele = Modele{};
    }
    ASSERT_EQ(table.NiveauxOuverts(), int32_t(pile.size()));
    ASSERT_EQ(table.NombreArticles(), modele.articles.size()) << pas;
    ASSERT_EQ(table.NumerosLibres().Items(), Numeros(modele.libres.begin(), modele.libres.end())) << pas;
    // Numbers and counts are compared at each step, full contents only at every fiftieth.
    if (pas % 50 == 0) {
      for (const auto& [n, e] : modele.articles) ASSERT_EQ(table.Lire(n), e) << pas;
    }
  }
}

// Ranks count from 1 over the numbers that exist, in ascending order. If 3 is the only free
// number, article 4 has rank 3. Both directions are checked, with free lists from empty to 20
// long.
TEST(IndexCreation, RangsEtNumerosAvecPeuOuBeaucoupDeLibres) {
  for (int nbLibres : {0, 3, 7, 8, 20}) {
    TXiEssai table;
    for (int i = 1; i <= 60; ++i) table.Inserer(Essai(QString::number(i)));
    std::mt19937 alea(static_cast<uint32_t>(nbLibres));
    while (int(table.NumerosLibres().Count()) < nbLibres) {
      // Article 60 stays, so free numbers are not dropped from the end and each deletion adds
      // exactly one. A number already free is simply drawn again.
      const uint32_t n = 1 + static_cast<uint32_t>(alea() % 59);  // never the highest
      if (table.ArticleExiste(n)) table.Supprimer(n);
    }
    TIndexXi* index = table.IndexCreation();
    const Numeros numeros = table.ListeNumerosArticles();
    ASSERT_EQ(index->GetNbArticles(), int32_t(numeros.size()));
    for (std::size_t r = 0; r < numeros.size(); ++r) {
      ASSERT_EQ(index->GetNumero(int32_t(r + 1)), numeros[r]) << nbLibres << " rang " << r + 1;
      ASSERT_EQ(index->GetRang(numeros[r]), int32_t(r + 1));
    }
    // Ranks just outside 1 to count answer number 0 instead of failing.
    EXPECT_EQ(index->GetNumero(0), 0u);
    EXPECT_EQ(index->GetNumero(int32_t(numeros.size()) + 1), 0u);
    if (nbLibres > 0) {
      // A free number has no rank and answers 0.
      EXPECT_EQ(index->GetRang(table.NumerosLibres().GetVal(0)), 0);
    }
    int32_t rang = 0;
    uint32_t numero = 0;
    Numeros parcourus;
    // The walk starts from rank 0 and number 0; each call moves both variables to the next
    // article, and number 0 marks the end.
    for (index->Suivant(rang, numero); numero != 0; index->Suivant(rang, numero)) parcourus.push_back(numero);
    EXPECT_EQ(parcourus, numeros);
  }
}

}  // namespace

namespace {

// A hook whose level backups are numbered, to follow them through the table.
class THookSauvegardes : public THookXi {
 public:
  using THookXi::THookXi;
  struct TSauvegarde : TSauvegardeHook {
    explicit TSauvegarde(int n) : Numero(n) {}
    int Numero;
  };
  // Ownership passes to the caller; Commit and Rollback later receive only a plain pointer and
  // must not delete it.
  std::unique_ptr<TSauvegardeHook> InitTrans() override { return std::make_unique<TSauvegarde>(++Crees); }
  // The cast is valid only if the table returns to a hook the backups that this hook made.
  void Rollback(TSauvegardeHook* s) override { Rendues.push_back(-static_cast<TSauvegarde*>(s)->Numero); }
  void Commit(TSauvegardeHook* s) override { Rendues.push_back(static_cast<TSauvegarde*>(s)->Numero); }
  int Crees = 0;
  std::vector<int> Rendues;  // committed as +n, rolled back as -n
};

TEST(HooksXi, UneSauvegardeParNiveauMaterialiseRendueAuBonHook) {
  TXiEssai table;
  auto* hook = table.CreerHook<THookSauvegardes>();
  table.Inserer(Essai("a"));
  table.InitTrans();
  table.InitTrans();  // no change between: one backup for both
  table.Modifier(1, Essai("b"));
  table.InitTrans();
  table.Supprimer(1);
  // Three levels but two backups: the first serves the two levels opened together, the second was
  // made when the deletion materialised the third level.
  EXPECT_EQ(hook->Crees, 2);
  table.Rollback();
  table.Commit();
  table.Commit();
  // The rollback gives back the second backup as -2. The two commits then produce a single +1,
  // since the first two levels share one backup.
  EXPECT_EQ(hook->Rendues, (std::vector<int>{-2, 1}));
  EXPECT_EQ(table.Lire(1).Nom, QStringLiteral("b"));

  void* sortie = nullptr;
  EXPECT_EQ(table.QueryInterface(IInterface::IID, &sortie), S_OK);
  EXPECT_EQ(sortie, static_cast<IInterface*>(&table));
  // Both answer -1 instead of a count. The table is a local variable, so its scope ends its life,
  // not a release.
  EXPECT_EQ(table._AddRef(), -1);
  EXPECT_EQ(table._Release(), -1);
  EXPECT_EQ(hook->QueryInterface("{9F05F894-1D75-4419-9290-49726A62FAA8}"_guid, &sortie), E_NOINTERFACE);
  // The pointer still held the table from the earlier query, so this shows that a failed query
  // resets it.
  EXPECT_EQ(sortie, nullptr);
}

}  // namespace
