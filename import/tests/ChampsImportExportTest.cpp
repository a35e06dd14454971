/*
 * Checks the tree of import/export fields: which required values are reported as missing, how
 * paths name and find fields, how subtrees change owner and how leaves are walked. Trees are built
 * with Groupe and Feuille, where a third argument gives the leaf a value. The two parameterised
 * suites build a tree, run one check with a recorder as handler, and compare the answer and the
 * recorded reports, summed up as "code:name". They then repeat the check with an empty handler,
 * because the answer must not depend on anyone listening.
 */
#include <gtest/gtest.h>

#include <functional>

#include "import/champs/ChampsImportExport.h"
#include "import/tests/EssaisImport.h"

namespace {

struct CasObligations {
  // Becomes the last part of the test's name, so it must be unique within the suite and hold only
  // characters GoogleTest accepts there: letters, digits and underscores.
  const char* Nom;
  // A function rather than a ready tree, so that each test builds its own fields and cannot see
  // values changed by another.
  std::function<PChamp()> Arbre;
  // True when no obligation is left unmet.
  bool Attendu;
  // Compared as a list, so the order in which the reports arrive matters too.
  QStringList Signalements;
};

class ObligationsTest : public ::testing::TestWithParam<CasObligations> {};

TEST_P(ObligationsTest, ValeursValideesSignalentChaqueManque) {
  const PChamp arbre = GetParam().Arbre();
  TEnregistreurSignalements enregistreur;
  EXPECT_EQ(arbre->ObligationsValeursValidees(enregistreur.Handler()), GetParam().Attendu);
  EXPECT_EQ(enregistreur.Resume(), GetParam().Signalements);
  // This check takes no tuple number, so its reports carry 0; VerificationDependances below is
  // given one and must pass it on.
  for (const auto& s : enregistreur.Signalements()) EXPECT_EQ(s.Tuple, 0);
  // Without handler the answer is the same.
  EXPECT_EQ(arbre->ObligationsValeursValidees({}), GetParam().Attendu);
}

// The rows turn on two rules. A group with at least one mandatory member wants all its mandatory
// ones, and each missing one is reported by itself: A and B, but not the optional C. A group whose
// members are all optional wants any one of them, and the group itself is reported, as "1:G". An
// optional group at the top that has no values asks for nothing.
INSTANTIATE_TEST_SUITE_P(
    Arbres, ObligationsTest,
    ::testing::Values(
        CasObligations{"TousDeuxMembresManquants",
                       [] { return Groupe("G", true, Feuille("A", true), Feuille("B", true), Feuille("C", false)); },
                       false, {"1:A", "1:B"}},
        CasObligations{"TousMembresDonnes",
                       [] { return Groupe("G", true, Feuille("A", true, "a"), Feuille("B", true, "b")); }, true, {}},
        CasObligations{"UnParmiAucunDonne", [] { return Groupe("G", true, Feuille("A", false), Feuille("B", false)); },
                       false, {"1:G"}},
        CasObligations{"UnParmiUnDonne",
                       [] { return Groupe("G", true, Feuille("A", false), Feuille("B", false, "b")); }, true, {}},
        CasObligations{"GroupeOptionnelEnTete", [] { return Groupe("G", false, Feuille("A", true), Feuille("B", true)); },
                       true, {}},
        CasObligations{"GroupeOptionnelDansUnParmi",
                       [] {
                         // S holds "b" but lacks its mandatory A, so it doesn't count as the one
                         // member T needs. The report names T, not A, since filling L would do as
                         // well.
                         return Groupe("T", true, Groupe("S", false, Feuille("A", true), Feuille("B", false, "b")),
                                       Feuille("L", false));
                       },
                       false, {"1:T"}},
        CasObligations{"GroupeOptionnelDansUnParmiSatisfait",
                       [] {
                         // With its mandatory A given, S is complete and satisfies T even though L
                         // stays empty.
                         return Groupe("T", true, Groupe("S", false, Feuille("A", true, "a")), Feuille("L", false));
                       },
                       true, {}},
        CasObligations{"GroupeOptionnelDansTous",
                       [] { return Groupe("T", true, Feuille("M", true, "m"), Groupe("S", false, Feuille("A", true))); },
                       true, {}},
        CasObligations{"FeuilleObligatoireVide", [] { return Feuille("A", true); }, false, {"1:A"}},
        CasObligations{"FeuilleOptionnelleVide", [] { return Feuille("A", false); }, true, {}}),
    [](const auto& cas) { return std::string(cas.param.Nom); });

// One leaf of a tree and what checking it must report; the other leaves only provide the context.
struct CasDependances {
  const char* Nom;
  std::function<PChamp()> Arbre;
  const char* Feuille;  // the path of the leaf tested
  bool Attendu;
  QStringList Signalements;
  // Full paths that start with the root's name, such as "T~S~B", unlike the searched path above,
  // which leaves the root out ("S~A").
  QStringList Manquants;  // the paths of the first code 2
};

class DependancesTest : public ::testing::TestWithParam<CasDependances> {};

// Judges a single leaf against the groups above it. Code 2 comes for a leaf that has a value while
// mandatory fields beside it are missing, and code 3 for an empty leaf that is itself needed. Code
// 1 follows either of them when the groups up to the top are mandatory.
TEST_P(DependancesTest, SignaleLesBesoinsDuGroupe) {
  const PChamp arbre = GetParam().Arbre();
  const TChampImportExport* feuille = arbre->GetSousChamp(QString::fromUtf8(GetParam().Feuille));
  ASSERT_NE(feuille, nullptr);
  TEnregistreurSignalements enregistreur;
  // The 7 is arbitrary but differs from 0, so a report that lost the tuple number would be
  // noticed.
  EXPECT_EQ(feuille->VerificationDependances(enregistreur.Handler(), 7), GetParam().Attendu);
  EXPECT_EQ(enregistreur.Resume(), GetParam().Signalements);
  bool premierCode2 = true;
  for (const auto& s : enregistreur.Signalements()) {
    EXPECT_EQ(s.Tuple, 7);
    // Only code 2 carries a list of missing fields; for the other codes it must be empty.
    if (s.Code != 2) {
      EXPECT_TRUE(s.Champs.isEmpty());
    } else if (premierCode2) {
      EXPECT_EQ(s.Champs, GetParam().Manquants);
    }
    // Cleared only after a code 2 has been seen, so a report with another code ahead of it would
    // not use up the comparison.
    if (s.Code == 2) premierCode2 = false;
  }
  EXPECT_EQ(feuille->VerificationDependances({}, 7), GetParam().Attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Arbres, DependancesTest,
    ::testing::Values(
        CasDependances{"DonneeAvecAutresManquantsGroupeObligatoire",
                       [] { return Groupe("G", true, Feuille("A", true, "a"), Feuille("B", true), Feuille("C", true)); },
                       "A", false, {"2:A", "1:A"}, {"G~B", "G~C"}},
        CasDependances{"DonneeAvecAutresManquantsGroupeOptionnel",
                       [] { return Groupe("G", false, Feuille("A", false, "a"), Feuille("B", true)); }, "A", false,
                       {"2:A"}, {"G~B"}},
        CasDependances{"MembreObligatoireVide",
                       [] { return Groupe("G", true, Feuille("A", true), Feuille("B", true, "b")); }, "A", false,
                       {"3:A", "1:A"}, {}},
        CasDependances{"MembreObligatoireVideGroupeOptionnel",
                       [] { return Groupe("G", false, Feuille("A", true), Feuille("B", true, "b")); }, "A", true, {},
                       {}},
        CasDependances{"UnParmiObligatoireVide", [] { return Groupe("G", true, Feuille("A", false), Feuille("B", false)); },
                       "A", false, {"3:A", "1:A"}, {}},
        CasDependances{"UnParmiObligatoireAutreDonne",
                       [] { return Groupe("G", true, Feuille("A", false), Feuille("B", false, "b")); }, "A", true, {},
                       {}},
        CasDependances{"UnParmiOptionnel", [] { return Groupe("G", false, Feuille("A", false), Feuille("B", false)); },
                       "A", true, {}, {}},
        CasDependances{"AncetreObligatoireEnTete",
                       [] {
                         // B is missing both for S and for T above it, so "2:A" comes twice, once
                         // for each group. T is mandatory, hence the closing "1:A".
                         return Groupe("T", true, Groupe("S", true, Feuille("A", false, "a"), Feuille("B", true)));
                       },
                       "S~A", false, {"2:A", "2:A", "1:A"}, {"T~S~B"}},
        CasDependances{"AncetreOptionnelEnTete",
                       [] {
                         // S lacks B just as in the previous row, but T is optional: the two code
                         // 2 reports stay and "1:A" goes. M has a value, so it adds no gap of its
                         // own.
                         return Groupe("T", false, Groupe("S", true, Feuille("A", false, "a"), Feuille("B", true)),
                                       Feuille("M", true, "m"));
                       },
                       "S~A", false, {"2:A", "2:A"}, {"T~S~B"}}),
    [](const auto& cas) { return std::string(cas.param.Nom); });

// A plain TEST is listed as "DependancesTest", while the parameterised cases are listed as
// "Arbres/DependancesTest"; a filter has to cover both.
TEST(DependancesTest, FeuilleSansGroupeEtGroupeSontSatisfaits) {
  const PChamp feuille = Feuille("A", true);
  EXPECT_TRUE(feuille->VerificationDependances({}, 1));
  // The check looks at the groups above the field it is called on. A root has none, so its empty
  // mandatory A goes unreported here; looking downwards is the task of ObligationsValeursValidees.
  const PChamp groupe = Groupe("G", true, Feuille("A", true));
  EXPECT_TRUE(groupe->VerificationDependances({}, 1));
}

TEST(CheminsChampsTest, CheminsEtRecherche) {
  const PChamp arbre =
      Groupe("Adresse", true, Feuille("Rue", false), Groupe("Pays", false, Feuille("Code", true), Feuille("Nom", false)));
  // A search starts below the field it is called on, so the root's name is left out, whereas
  // GetPath puts it first.
  TChampImportExport* code = arbre->GetSousChamp("Pays~Code");
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->GetPath(), "Adresse~Pays~Code");
  EXPECT_EQ(arbre->GetPath(), "Adresse");
  // An empty path answers with the field itself, not with null.
  EXPECT_EQ(arbre->GetSousChamp(""), arbre.get());
  EXPECT_EQ(arbre->GetSousChamp("pAYS~cODE"), code);
  EXPECT_EQ(arbre->GetSousChamp("Pays~Inconnu"), nullptr);
  EXPECT_EQ(arbre->GetSousChamp("Inconnu~Code"), nullptr);
  // Only leaves are counted: Rue, Code and Nom make 3, and the groups Adresse and Pays add
  // nothing. A leaf counts as 1.
  EXPECT_EQ(arbre->GetNbChamps(), 3);
  EXPECT_EQ(code->GetNbChamps(), 1);
  EXPECT_EQ(code->PereComposite()->Nom(), "Pays");
}

TEST(CheminsChampsTest, LaDerniereCorrespondanceDunNiveauGagne) {
  // "X" and "x" are the same name for a search, which ignores case, so both groups match at this
  // level.
  const PChamp arbre = Groupe("G", true, Groupe("X", false, Feuille("A", false)), Groupe("x", false, Feuille("B", false)));
  EXPECT_EQ(arbre->GetSousChamp("X")->GetListeSousChamps()[0]->Nom(), "B");
  // Every match is followed: the last one answers, even when it leads nowhere.
  EXPECT_EQ(arbre->GetSousChamp("X~A"), nullptr);
  EXPECT_EQ(arbre->GetSousChamp("X~B")->Nom(), "B");
}

TEST(CheminsChampsTest, DecoupageEnListeDelimitee) {
  // Both "~" and a space separate parts, so a name that contains a space needs double quotes. A
  // trailing "~" yields a last empty part, while an empty text yields no part at all.
  EXPECT_EQ(DecouperCheminImportExport("a~b~c"), QStringList({"a", "b", "c"}));
  EXPECT_EQ(DecouperCheminImportExport("a b"), QStringList({"a", "b"}));
  EXPECT_EQ(DecouperCheminImportExport("\"a b\"~c"), QStringList({"a b", "c"}));
  EXPECT_EQ(DecouperCheminImportExport("a~"), QStringList({"a", ""}));
  EXPECT_TRUE(DecouperCheminImportExport("").isEmpty());
}

TEST(CheminsChampsTest, AjoutDunChampDejaDansUnGroupeAttacheSonSommet) {
  PChamp cible = Groupe("Cible", true, Feuille("Existant", false));
  PChamp racine = Groupe("H", false, Groupe("G", false, Feuille("F", false)));
  TChampImportExport* f = racine->GetSousChamp("G~F");
  // The field passed lies two levels down, yet its whole tree is attached from the top, H.
  // Ownership moves out of racine, which ends up null.
  EXPECT_TRUE(cible->AddSousChamp(*f, racine));
  EXPECT_EQ(racine, nullptr);
  // Compares addresses: the field is moved and not copied, so pointers taken before the call stay
  // valid.
  EXPECT_EQ(cible->GetSousChamp("H~G~F"), f);
  EXPECT_EQ(f->GetPath(), "Cible~H~G~F");
}

// Both groups above F count, the top H as well as G in between: a child of the target bearing
// either name blocks the attachment.
TEST(CheminsChampsTest, AjoutRefuseQuandUnGroupePorteLeNomDunSousChamp) {
  struct Cas {
    const char* Existant;
    bool Attache;
  };
  // Groups' names compare exactly here.
  for (const Cas& cas : {Cas{"G", false}, Cas{"H", false}, Cas{"g", true}}) {
    // Rebuilt on each turn, because a successful attachment empties racine.
    PChamp cible = Groupe("Cible", true, Feuille(cas.Existant, false));
    PChamp racine = Groupe("H", false, Groupe("G", false, Feuille("F", false)));
    TChampImportExport* f = racine->GetSousChamp("G~F");
    EXPECT_EQ(cible->AddSousChamp(*f, racine), cas.Attache) << cas.Existant;
    // A refusal must leave the tree with its owner, so racine is null exactly when the call
    // succeeded.
    EXPECT_EQ(racine == nullptr, cas.Attache) << cas.Existant;
  }
}

TEST(CheminsChampsTest, AjoutDansSonPropreArbreRefuse) {
  PChamp racine = Groupe("H", false, Groupe("G", false, Feuille("F", false)));
  TChampImportExport* g = racine->GetSousChamp("G");
  TChampImportExport* f = racine->GetSousChamp("G~F");
  // Attaching the top H below its own descendant G would close the tree into a loop. The call
  // refuses and racine keeps the tree.
  EXPECT_FALSE(g->AddSousChamp(*f, racine));
  EXPECT_NE(racine, nullptr);
}

TEST(CheminsChampsTest, DetacherRendLesSousChampsSansParent) {
  PChamp groupe = Groupe("G", true, Feuille("A", false), Feuille("B", false));
  // The caller now owns the former children, which live only as long as this container. The group
  // is left without members and no longer counts as composite.
  auto detaches = groupe->DetacherSousChamp();
  ASSERT_EQ(detaches.size(), 2u);
  EXPECT_FALSE(groupe->EstComposite());
  EXPECT_EQ(detaches[1]->PereComposite(), nullptr);
  // The path follows the current parent: with no parent left, the field's own name is all that
  // remains.
  EXPECT_EQ(detaches[1]->GetPath(), "B");
}

TEST(IterateurSousChampsTest, FeuillesEnProfondeurDabord) {
  const PChamp arbre = Groupe("R", true, Feuille("A", false), Groupe("G", false, Feuille("B", false),
                                                                    Groupe("H", false, Feuille("C", false))),
                              Feuille("D", false));
  // The iterator starts before the first leaf, so MoveNext has to come before Current.
  auto iterateur = arbre->GetIterateur();
  QStringList vus;
  while (iterateur->MoveNext()) vus << iterateur->Current()->GetPath();
  // Groups are gone through but never returned. D comes last because the whole of G, including the
  // nested H, is finished first.
  EXPECT_EQ(vus, QStringList({"R~A", "R~G~B", "R~G~H~C", "R~D"}));
  // Once at the end the iterator stays there: further calls answer false and Current gives null.
  EXPECT_FALSE(iterateur->MoveNext());
  EXPECT_EQ(iterateur->Current(), nullptr);
}

}  // namespace
