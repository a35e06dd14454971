/*
 * Exercises tables of records tied together by references: groups, members that belong to a group
 * and may have a sponsor, and teams whose roles point at members. A shared fixture chains the
 * three tables, and a parameterised suite seeds it, runs one scenario and compares the exception
 * text and the record counts. The separate tests cover counting of referencing records, release of
 * tables in either order, replacement through a callback, references by ident, and a persistence
 * delegate. Throughout, 0 stands for a null reference, and checked operations throw when a rule is
 * broken.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RecordsXi.h"
#include "TablesClientServeurEssai.h"
#include "foundation/reflexion/ChampsRTTI.h"

namespace {

// Groups, members and teams with their references declared.
struct TablesCS {
  // The body runs once the three members exist. They are built in the order of their declaration,
  // and the initialisers of membres and equipes take the table just before them, so that order
  // must not change.
  TablesCS() {
    groupes.DeclarerReferences();
    membres.DeclarerReferences();
    equipes.DeclarerReferences();
  }
  TXiGroupesEssai groupes;
  TXiMembresEssai membres{groupes};
  TXiEquipesEssai equipes{membres};
};

// A null message means the scenario must end without an exception; contient is then ignored.
struct CasClientServeur {
  const char* nom;
  std::function<void(TablesCS&)> scenario;  // on groups "g1" (ident 1), "g2" (ident 2) and member "m1" of g1
  const char* message;                      // the start of the message raised, or null
  const char* contient = nullptr;           // also in that message
};

class CasLimitesClientServeur : public ::testing::TestWithParam<CasClientServeur> {};

// Runs one scenario on freshly seeded tables. A scenario signals refusal by letting its exception
// out; checks placed inside a scenario report on their own.
TEST_P(CasLimitesClientServeur, Refus) {
  TOptionsEssai options;
  // With this flag set, the refusal to delete also names the referencing field, which
  // SuppressionDUnArticleReference looks for. MessageSansDebugEtTableSansIdent leaves the flag
  // alone and expects the bare sentence.
  OptionsLibrairies().debug = true;
  TablesCS t;
  TypeGroupeEssai g1 = GroupeEssai("g1"), g2 = GroupeEssai("g2");
  ASSERT_EQ(t.groupes.Creer(g1), 1u);
  ASSERT_EQ(t.groupes.Creer(g2), 2u);
  EXPECT_EQ(g1.ident, 1u);
  EXPECT_EQ(g2.ident, 2u);
  TypeMembreEssai m1 = MembreEssai("m1", 1);
  ASSERT_EQ(t.membres.Creer(m1), 1u);
  // Taken after seeding, so that a refused operation can be shown to have added or removed no
  // record.
  const uint32_t groupesAvant = t.groupes.NombreArticles(), membresAvant = t.membres.NombreArticles();
  QString message;
  // If nothing is thrown the message stays empty, and a case that expects a refusal then fails on
  // the prefix comparison.
  try {
    GetParam().scenario(t);
  } catch (const Exception& e) {
    message = e.Message();
  }
  if (!GetParam().message) {
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    // The comparison of counts below applies to refusals only.
    return;
  }
  EXPECT_TRUE(message.startsWith(QString::fromUtf8(GetParam().message))) << message.toStdString();
  if (GetParam().contient) {
    EXPECT_TRUE(message.contains(QString::fromUtf8(GetParam().contient))) << message.toStdString();
  }
  EXPECT_EQ(t.groupes.NombreArticles(), groupesAvant);
  EXPECT_EQ(t.membres.NombreArticles(), membresAvant);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, CasLimitesClientServeur,
    ::testing::Values(
        CasClientServeur{"CreationRefuseeRendSonIdent",
                         [](TablesCS& cs) {
                           // The counter holds the last ident given, 2 after seeding. The
                           // duplicate would have taken 3; since its refusal leaves the counter at
                           // 2, g3 receives 3 with no gap.
                           TypeGroupeEssai doublon = GroupeEssai("g1");
                           EXPECT_THROW(cs.groupes.Creer(doublon), EExceptionCreationImpossible);
                           EXPECT_EQ(cs.groupes.CompteurIdent(), 2u);
                           TypeGroupeEssai g3 = GroupeEssai("g3");
                           cs.groupes.Creer(g3);
                           EXPECT_EQ(g3.ident, 3u);
                           cs.groupes.SupprimerVerifie(3);
                         },
                         nullptr},
        CasClientServeur{"IdentProtege",
                         [](TablesCS& cs) {
                           TypeGroupeEssai g = cs.groupes.Lire(2);
                           // Ident 9 is free, yet the change is refused: the field itself is
                           // protected, whatever the new value.
                           g.ident = 9;
                           cs.groupes.ModifierVerifie(2, g);
                         },
                         "Tentative de modification d'un champ protégé (ident)"},
        CasClientServeur{"ReferenceNulleInterdite",
                         [](TablesCS& cs) {
                           // Group 0 is the null reference, which Groupe does not accept. Parrain
                           // does, as its null_ok mark in the next case shows.
                           TypeMembreEssai m = MembreEssai("m2", 0);
                           cs.membres.Creer(m);
                         },
                         "Erreur de référencement : TXiMembresEssai : Groupe -> TXiGroupesEssai"},
        CasClientServeur{"ReferenceVersRien",
                         [](TablesCS& cs) {
                           // Group 1 exists, so only the sponsor is at fault: there is no member
                           // 7. Null is allowed for this field, but a non-null value must still
                           // lead to a record.
                           TypeMembreEssai m = MembreEssai("m2", 1, 7);
                           cs.membres.Creer(m);
                         },
                         "Erreur de référencement : TXiMembresEssai : (null_ok) Parrain -> TXiMembresEssai"},
        CasClientServeur{"ModificationVersRien",
                         [](TablesCS& cs) { cs.membres.ModifierVerifie(1, MembreEssai("m1", 5)); },
                         "Erreur de référencement", "Groupe"},
        CasClientServeur{"SuppressionDUnArticleReference", [](TablesCS& cs) { cs.groupes.SupprimerVerifie(1); },
                         "Tentative de suppression d'un article référencé",
                         " : TXiMembresEssai : Groupe -> TXiGroupesEssai[1]"},
        CasClientServeur{"AutoReferenceSeule",
                         [](TablesCS& cs) {
                           // A record that points at itself does not count as referenced,
                           // otherwise member 1 could never be deleted while it is its own
                           // sponsor.
                           TypeMembreEssai m = cs.membres.Lire(1);
                           m.Parrain = 1;
                           cs.membres.ModifierVerifie(1, m);
                           EXPECT_FALSE(cs.membres.EstReference(1));
                           cs.membres.SupprimerVerifie(1);
                           // Member 1 has just been deleted, so the link to it is cleared before
                           // the record is created again.
                           m.Parrain = 0;
                           cs.membres.Creer(m);
                         },
                         nullptr},
        CasClientServeur{"ModificationDUnArticleAbsent",
                         [](TablesCS& cs) { cs.groupes.ModifierVerifie(8, GroupeEssai("x")); },
                         "TXiGroupesEssai Article inexistant"},
        CasClientServeur{"CompteurAuBout",
                         [](TablesCS& cs) {
                           // No ident is left above this value. The creation must fail instead of
                           // wrapping round to 0, which means null.
                           cs.groupes.SetCompteurIdent(UINT32_MAX);
                           TypeGroupeEssai g = GroupeEssai("g9");
                           cs.groupes.Creer(g);
                         },
                         "Erreur : création de l'article impossible\n\rTXiGroupesEssai"}),
    [](const ::testing::TestParamInfo<CasClientServeur>& p) { return std::string(p.param.nom); });

TEST(ReferencesXi, NulleAutoEtJoker) {
  TablesCS t;
  ASSERT_EQ(t.equipes.References().size(), 2u);  // one per role
  EXPECT_EQ(t.equipes.References()[0]->ToString(),
            QStringLiteral("TXiEquipesEssai : (null_ok) Roles[Chef] -> TXiMembresEssai"));
  EXPECT_EQ(t.equipes.References()[1]->Champ()->NomChamp(), QStringLiteral("Roles[Adjoint]"));
  // Index 1 is the sponsor, whose destination is the members table itself; index 0 is the group.
  EXPECT_TRUE(t.membres.References()[1]->EstAutoReference());
  EXPECT_FALSE(t.membres.References()[0]->EstAutoReference());
  EXPECT_EQ(t.membres.ReferencesEntrantes().size(), 3);  // the sponsor and both roles
  TypeGroupeEssai g = GroupeEssai("g");
  t.groupes.Creer(g);
  TypeMembreEssai a = MembreEssai("a", 1), b = MembreEssai("b", 1);
  t.membres.Creer(a);
  t.membres.Creer(b);
  TypeEquipeEssai equipe{0, {2, 0}};  // null allowed for the deputy
  ASSERT_EQ(t.equipes.Creer(equipe), 1u);
  TypeEquipeEssai seconde{0, {2, 1}};
  t.equipes.Creer(seconde);
  // Member 2 leads both teams, so it counts 2; member 1 is only the deputy of the second, so it
  // counts 1. Group 1 is held by members a and b.
  EXPECT_EQ(t.membres.NombreReferencants(2), 2u);
  EXPECT_EQ(t.membres.NombreReferencants(1), 1u);
  EXPECT_EQ(t.groupes.NombreReferencants(1), 2u);
  EXPECT_THROW(t.membres.SupprimerVerifie(2), EExceptionReferencementArticleSurSuppression);
  TypeMembreEssai doublon = MembreEssai("a", 1);
  EXPECT_THROW(t.membres.Creer(doublon), EExceptionCreationImpossible);
  // There is no member 9, so the deputy's new value is refused and team 1 keeps its former roles.
  EXPECT_THROW(t.equipes.ModifierVerifie(1, TypeEquipeEssai{1, {2, 9}}), EExceptionReferencementInvalide);
  t.equipes.ModifierVerifie(1, TypeEquipeEssai{1, {2, 0}});  // unchanged values are not checked again
  EXPECT_TRUE(t.membres.ReferencesInvalides(&b).isEmpty());
}

// Tables that reference each other, freed destination first or last.
TEST(ReferencesXi, LiberationDansLesDeuxOrdres) {
  auto groupes = std::make_unique<TXiGroupesEssai>();
  auto membres = std::make_unique<TXiMembresEssai>(*groupes);
  membres->DeclarerReferences();
  TypeGroupeEssai g = GroupeEssai("g");
  groupes->Creer(g);
  TypeMembreEssai m = MembreEssai("m", 1);
  membres->Creer(m);
  groupes.reset();                                      // the destination first
  EXPECT_TRUE(membres->References()[0]->Verifier(&m));  // points nowhere: no check left
  auto autres = std::make_unique<TXiGroupesEssai>();
  auto deuxiemes = std::make_unique<TXiMembresEssai>(*autres);
  deuxiemes->DeclarerReferences();
  // The departing table has to withdraw its references from the destination's incoming list, which
  // would otherwise still name a table that is gone.
  deuxiemes.reset();  // the referencing table first
  EXPECT_TRUE(autres->ReferencesEntrantes().isEmpty());
  EXPECT_FALSE(autres->EstReference(1));
}

TEST(ReferencesXi, MessageSansDebugEtTableSansIdent) {
  TablesCS t;
  TypeGroupeEssai g = GroupeEssai("g");
  t.groupes.Creer(g);
  TypeMembreEssai m = MembreEssai("m", 1);
  t.membres.Creer(m);
  try {
    t.groupes.SupprimerVerifie(1);
    // Reached only if the deletion goes through, which is a failure because m still belongs to
    // group 1.
    ADD_FAILURE();
  } catch (const EExceptionReferencementArticleSurSuppression& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Tentative de suppression d'un article référencé"));
    ASSERT_EQ(e.References().size(), 1);
    EXPECT_EQ(e.References()[0]->Owner(), &t.membres);
  }
  // The record has a field called ident, but this table does not manage idents: creation leaves
  // the 5 untouched, and lookups in both directions answer 0.
  TXiClientServeur<TypeSansIdentEssai> sansIdent;
  EXPECT_FALSE(sansIdent.AIdents());
  TypeSansIdentEssai s{5, QStringLiteral("x")};
  const uint32_t n = sansIdent.Creer(static_cast<void*>(&s));
  EXPECT_EQ(s.ident, 5);
  EXPECT_EQ(sansIdent.NumeroParIdent(5), 0u);
  EXPECT_EQ(sansIdent.IdentParNumero(n), 0u);
  EXPECT_EQ(t.groupes.NumeroParIdent(1), 1u);
  // Ident 0 is null and gives number 0 without throwing, whereas the unknown ident 4 throws.
  EXPECT_EQ(t.groupes.NumeroParIdentAvecException(0), 0u);
  EXPECT_THROW(t.groupes.NumeroParIdentAvecException(4), EExceptionArticleInexistant);
  EXPECT_THROW(t.groupes.IdentParNumeroAvecException(4), EExceptionArticleInexistant);
}

// Logs destination, value and by-ident flag in the string behind data, then returns the double,
// which Remplacer writes back to the field.
uint32_t DoublerReferenceXiCS(void* data, TXiClientServeur_* destination, uint32_t valeur, bool parIdent) {
  *static_cast<QString*>(data) +=
      QStringLiteral("%1:%2:%3 ").arg(QString::fromLatin1(destination->ClassName())).arg(valeur).arg(parIdent);
  return valeur * 2;
}

TEST(ReferencesXi, RemplacerPasseParLaFonction) {
  TablesCS t;
  // The record is never stored, so member 3 need not exist. Role 0 goes from 3 to 6; the null role
  // is passed to the function as well, as the second entry of the log shows.
  TypeEquipeEssai e{0, {3, 0}};
  QString vus;
  t.equipes.References()[0]->Remplacer(&e, &DoublerReferenceXiCS, &vus);
  t.equipes.References()[1]->Remplacer(&e, &DoublerReferenceXiCS, &vus);
  EXPECT_EQ(e.Roles[0], 6u);
  EXPECT_EQ(e.Roles[1], 0u);
  EXPECT_EQ(vus, QStringLiteral("TXiMembresEssai:3:0 TXiMembresEssai:0:0 "));
}

// A reference by ident answers the destination's article for the ident it holds.
TEST(ReferencesXi, ParIdentTraduitParLaDestination) {
  TablesCS t;
  // Moves idents away from record numbers: a and b get idents 101 and 102 but numbers 1 and 2, so
  // a mix-up of the two cannot pass unnoticed.
  t.membres.SetCompteurIdent(100);
  TypeGroupeEssai g = GroupeEssai("g");
  t.groupes.Creer(g);
  TypeMembreEssai a = MembreEssai("a", 1), b = MembreEssai("b", 1);
  t.membres.Creer(a);
  t.membres.Creer(b);
  ASSERT_EQ(b.ident, 102u);
  // DeclarerReferences is not called on this table, so the by-ident reference added next is its
  // only one, at index 0.
  TXiEquipesEssai parIdent(t.membres);
  parIdent.AjouterReference(TReferencementSimple::CreateParIdent(
      parIdent.GetInfosChamps()->GetInfoChamp(QStringLiteral("Roles[Chef]")), &parIdent, &t.membres, false));
  TypeEquipeEssai e{0, {102, 0}};
  EXPECT_EQ(parIdent.References()[0]->NumeroReference(&e), 2u);
  EXPECT_TRUE(parIdent.References()[0]->Verifier(&e));
  EXPECT_TRUE(parIdent.References()[0]->ToString().contains(QStringLiteral("(par_ident) Roles[Chef]")));
  parIdent.Creer(e);
  // EstReference takes a record number: ident 102 was translated to number 2.
  EXPECT_TRUE(t.membres.EstReference(2));
  EXPECT_FALSE(t.membres.EstReference(1));
  e.Roles[0] = 2;  // a number, not an ident
  EXPECT_FALSE(parIdent.References()[0]->Verifier(&e));
}

// Records what the table hands over and applies it with the unchecked operations.
class TPersistanceEssai : public TSansComptageReferences<IPersistanceXi> {
 public:
  explicit TPersistanceEssai(TXiClientServeur_& table) : FTable(table) {}
  virtual ~TPersistanceEssai() = default;
  HRESULT QueryInterface(const TGUID&, void** obj) override {
    *obj = nullptr;
    return E_NOINTERFACE;
  }
  // The delegate must give the record its ident before inserting it. Calling the table's own Creer
  // here would come straight back to this method, hence the unchecked Inserer; the same holds for
  // the two methods below.
  uint32_t Creer(void* e) override {
    Appels << QStringLiteral("Creer");
    FTable.SetIdentDe(e, FTable.NouvelIdent());
    return FTable.Inserer(static_cast<const void*>(e));
  }
  void Modifier(uint32_t n, const void* e) override {
    Appels << QStringLiteral("Modifier %1").arg(n);
    FTable.Modifier(n, e);
  }
  void Supprimer(uint32_t n) override {
    Appels << QStringLiteral("Supprimer %1").arg(n);
    FTable.Supprimer(n);
  }
  QString GetNom() override { return QStringLiteral("essai"); }
  // Calls in the order received, which the test compares as a whole.
  QStringList Appels;

 private:
  // Not owned: the table must outlive the delegate's use of it.
  TXiClientServeur_& FTable;
};

TEST(ReferencesXi, DelegueRecoitChaqueChangement) {
  TablesCS t;
  TPersistanceEssai delegue(t.groupes);
  IXiClientServeur* cs = nullptr;
  // The delegate is installed through the interface obtained here, then read back on the table
  // itself.
  ASSERT_EQ(t.groupes.QueryInterface(IXiClientServeur::IID, reinterpret_cast<void**>(&cs)), S_OK);
  cs->SetPersistance(&delegue);
  EXPECT_EQ(t.groupes.GetPersistance(), &delegue);
  TypeGroupeEssai g = GroupeEssai("g");
  EXPECT_EQ(t.groupes.Creer(g), 1u);
  t.groupes.ModifierVerifie(1, TypeGroupeEssai{1, QStringLiteral("h")});
  t.groupes.SupprimerVerifie(1);
  EXPECT_EQ(delegue.Appels, QStringList({"Creer", "Modifier 1", "Supprimer 1"}));
  EXPECT_EQ(t.groupes.NombreArticles(), 0u);
  TypeMembreEssai m = MembreEssai("m", 4);
  EXPECT_THROW(t.membres.Creer(m), EExceptionReferencementInvalide);  // checked before handing over
}

}  // namespace
