/*
 * Checks the containers that sort printed pages into named documents: an ordered page set, a
 * document holding such a set under a name, and a list that files each page under its document.
 * The list also keeps one document gathering all the pages, and a first and last page that bound
 * what is printed. A page is identified by its number alone, and this rule runs through the set
 * operations as well as the refusal of duplicates. Each case is a named lambda in a table, run by
 * a single parameterised test.
 */
#include <functional>

#include "printing/documents/ImpressionDocument.h"
#include "printing/tests/OutilsImpression.h"

namespace {

constexpr auto Portrait = TPrinterOrientation::poPortrait;
constexpr auto Paysage = TPrinterOrientation::poLandscape;

// Reduces a page set to its numbers in iteration order, so a comparison checks content and sorting
// together and leaves orientation out.
std::vector<int32_t> Numeros(const TypeEnsemblePages& pages) {
  std::vector<int32_t> r;
  for (const TPage& p : pages) r.push_back(p.FNumeroPage);
  return r;
}

// A list with pages 1 to n under "A".
TListeDocuments ListeDe(int n) {
  TListeDocuments liste;
  for (int i = 1; i <= n; ++i) liste.AjouterPage("A", i, Portrait);
  return liste;
}

// The name becomes part of the test's name, so it must be unique in the table and made of letters,
// digits or underscores.
struct TCasDocuments {
  const char* Nom;
  std::function<void()> Verifier;
};

class TDocumentsCas : public testing::TestWithParam<TCasDocuments> {};

TEST_P(TDocumentsCas, Cas) { GetParam().Verifier(); }

INSTANTIATE_TEST_SUITE_P(
    ListeDocuments, TDocumentsCas,
    testing::Values(
        TCasDocuments{"UnePageDejaPriseNeCreePasLAutreDocument",
                      [] {
                        TListeDocuments liste;
                        EXPECT_TRUE(liste.AjouterPage("A", 3, Portrait));
                        // Page 3 already belongs to "A", so it is refused, and no empty document
                        // "B" is left behind.
                        EXPECT_FALSE(liste.AjouterPage("B", 3, Portrait));
                        ASSERT_EQ(liste.Count(), 1);
                        EXPECT_EQ(liste.Valeur(0)->Nom(), "A");
                        // An index past the end gives null.
                        EXPECT_EQ(liste.Valeur(1), nullptr);
                        EXPECT_EQ(liste.DocumentUnique().Pages().Count(), 1);
                        // The range starts at 1 although the only page is number 3: it does not
                        // look for the lowest page present.
                        EXPECT_EQ(liste.NumeroPremierePage(), 1);
                        EXPECT_EQ(liste.NumeroDernierePage(), 3);
                      }},
        TCasDocuments{"LeNomEstEpure",
                      [] {
                        TListeDocuments liste;
                        EXPECT_TRUE(liste.AjouterPage(" A ", 1, Portrait));
                        EXPECT_TRUE(liste.AjouterPage("A", 2, Portrait));
                        // Blanks around a name are removed, but case counts: " A " and "A" are one
                        // document, "a" is another.
                        EXPECT_TRUE(liste.AjouterPage("a", 4, Portrait));
                        ASSERT_EQ(liste.Count(), 2);
                        EXPECT_EQ(Numeros(liste.Valeur(0)->Pages()), (std::vector<int32_t>{1, 2}));
                        EXPECT_EQ(liste.Valeur(1)->Nom(), "a");
                        EXPECT_EQ(liste.NombrePagesTotal(), 3);
                        // The current document is the one that received the last page, "a", with
                        // its single page 4.
                        EXPECT_EQ(liste.NombrePagesDocumentCourant(), 1);
                        EXPECT_EQ(Numeros(liste.DocumentUnique().Pages()), (std::vector<int32_t>{1, 2, 4}));
                        // The document gathering everything takes no name from the pages added to
                        // it.
                        EXPECT_EQ(liste.DocumentUnique().Nom(), "");
                      }},
        TCasDocuments{"UnNomBlancDonneDocumentSansNom",
                      [] {
                        TListeDocuments liste;
                        EXPECT_TRUE(liste.AjouterPage("   ", 1, Portrait));
                        // An empty name and one of blanks only lead to the same default document.
                        EXPECT_TRUE(liste.AjouterPage("", 2, Portrait));
                        ASSERT_EQ(liste.Count(), 1);
                        EXPECT_EQ(liste.Valeur(0)->Nom(), "DocumentSansNom");
                      }},
        TCasDocuments{"LaPremierePageEstBornee",
                      [] {
                        TListeDocuments liste = ListeDe(4);
                        liste.SetDernierePage(2);
                        // The first page cannot go below 1, and the last page, set to 2 before, is
                        // not affected.
                        liste.SetPremierePage(0);
                        EXPECT_EQ(liste.NumeroPremierePage(), 1);
                        EXPECT_EQ(liste.NumeroDernierePage(), 2);
                        // 9 is brought back to 4, the last existing page. As the first page would
                        // then lie after the last, the last moves from 2 to 4 with it.
                        liste.SetPremierePage(9);
                        EXPECT_EQ(liste.NumeroPremierePage(), 4);
                        EXPECT_EQ(liste.NumeroDernierePage(), 4);
                      }},
        TCasDocuments{"LaDernierePageEstBorneeEtAbaisseLaPremiere",
                      [] {
                        TListeDocuments liste = ListeDe(4);
                        liste.SetPremierePage(3);
                        // The reverse case: -1 is raised to 1, and the first page drops from 3 to
                        // 1 so that the range stays in order.
                        liste.SetDernierePage(-1);
                        EXPECT_EQ(liste.NumeroDernierePage(), 1);
                        EXPECT_EQ(liste.NumeroPremierePage(), 1);
                        liste.SetDernierePage(40);
                        EXPECT_EQ(liste.NumeroDernierePage(), 4);
                      }},
        TCasDocuments{"SansPageLaDernierePageResteAZero",
                      [] {
                        TListeDocuments liste;
                        // With no page there is nothing to clamp to, so the request for 5 is
                        // ignored and 0 keeps meaning an empty range.
                        liste.SetDernierePage(5);
                        EXPECT_EQ(liste.NumeroDernierePage(), 0);
                        EXPECT_EQ(liste.NumeroPremierePage(), 0);
                        EXPECT_EQ(liste.NombrePagesDocumentCourant(), 0);
                      }},
        TCasDocuments{"ViderRemetLaPlageAZero",
                      [] {
                        TListeDocuments liste = ListeDe(3);
                        liste.Clear();
                        EXPECT_EQ(liste.Count(), 0);
                        EXPECT_EQ(liste.DocumentUnique().Pages().Count(), 0);
                        EXPECT_EQ(liste.NumeroPremierePage(), 0);
                        EXPECT_EQ(liste.NumeroDernierePage(), 0);
                        // Page 3 was in the list before Clear, so accepting it again shows that
                        // the numbers taken are forgotten too.
                        EXPECT_TRUE(liste.AjouterPage("B", 3, Portrait));
                      }},
        TCasDocuments{"LesPagesSontTrieesSansDoublon",
                      [] {
                        TypeEnsemblePages pages;
                        EXPECT_TRUE(pages.Add(TPage::De(5, Portrait)));
                        EXPECT_TRUE(pages.Add(TPage::De(1, Portrait)));
                        EXPECT_TRUE(pages.Add(TPage::De(3, Portrait)));
                        // Same number with another orientation is still a duplicate: it is
                        // refused, and the page already there keeps its portrait orientation.
                        EXPECT_FALSE(pages.Add(TPage::De(3, Paysage)));
                        EXPECT_EQ(Numeros(pages), (std::vector<int32_t>{1, 3, 5}));
                        EXPECT_EQ(pages[1].FOrientation, Portrait);
                      }},
        TCasDocuments{"OperationsDEnsembles",
                      [] {
                        TypeEnsemblePages a;
                        TypeEnsemblePages b;
                        for (int n : {1, 2, 3, 5}) a.Add(TPage::De(n));
                        // The second set is in landscape throughout, so pages 2 and 5 only match
                        // because orientation is ignored.
                        for (int n : {2, 5, 8}) b.Add(TPage::De(n, Paysage));
                        EXPECT_EQ(Numeros(a + b), (std::vector<int32_t>{1, 2, 3, 5, 8}));
                        EXPECT_EQ(Numeros(a - b), (std::vector<int32_t>{1, 3}));
                        EXPECT_EQ(Numeros(a * b), (std::vector<int32_t>{2, 5}));
                        // Pages found in just one of the two sets: 1 and 3 from the first, 8 from
                        // the second.
                        EXPECT_EQ(Numeros(a ^ b), (std::vector<int32_t>{1, 3, 8}));
                        EXPECT_TRUE(a.Intersects(b));
                        EXPECT_TRUE(a * b <= a);
                        // Strict inclusion: {2, 5} lies within {2, 5, 8}, which has one page more.
                        EXPECT_TRUE(a * b < b);
                        EXPECT_FALSE(a <= b);
                        TypeEnsemblePages c;
                        for (int n : {1, 2, 3, 5}) c.Add(TPage::De(n, Paysage));
                        EXPECT_TRUE(a == c);  // orientations ignored
                        // Returns the number of pages really removed: 2 and 5 count, 8 was not in
                        // the set.
                        EXPECT_EQ(a.Remove(b), 2);
                        EXPECT_EQ(Numeros(a), (std::vector<int32_t>{1, 3}));
                      }},
        TCasDocuments{"UneCopieResteInchangeeQuandLOriginalChange",
                      [] {
                        TDocument document;
                        document.SetNom("Classe 6e/A");
                        document.AjouterPage(1, Portrait);
                        document.AjouterPage(2, Portrait);
                        const TypeEnsemblePages copie = document.Pages();
                        // Copying a set is cheap because both share their storage until one of
                        // them is modified.
                        EXPECT_TRUE(copie.PartageStockage(document.Pages()));
                        document.AjouterPage(3, Portrait);
                        // Removing through the reference returned by Pages() changes the document
                        // itself, yet the copy still holds 1 and 2.
                        document.Pages().Remove(TPage::De(1));
                        EXPECT_EQ(Numeros(copie), (std::vector<int32_t>{1, 2}));
                        EXPECT_EQ(Numeros(document.Pages()), (std::vector<int32_t>{2, 3}));
                      }},
        TCasDocuments{"AjouterUnDocumentPrendSonNomQuandLeSienEstVide",
                      [] {
                        TDocument tous;
                        TDocument a;
                        a.SetNom("A b");
                        a.AjouterPage(2, Portrait);
                        // Null is accepted as an argument and simply adds nothing.
                        EXPECT_FALSE(tous.Add(nullptr));
                        EXPECT_TRUE(tous.Add(&a));
                        EXPECT_EQ(tous.Nom(), "A b");
                        // The ASCII form replaces the space with an underscore.
                        EXPECT_EQ(tous.NomEnAscii(), "A_b");
                        TDocument b;
                        b.SetNom("B");
                        b.AjouterPage(1, Portrait);
                        EXPECT_TRUE(tous.Add(&b));
                        // The name is only taken while the document has none, so adding "B" brings
                        // its page but not its name.
                        EXPECT_EQ(tous.Nom(), "A b");
                        EXPECT_EQ(Numeros(tous.Pages()), (std::vector<int32_t>{1, 2}));
                      }}),
    [](const testing::TestParamInfo<TCasDocuments>& cas) { return std::string(cas.param.Nom); });

}  // namespace
