/*
 * Checks that a list of report targets finds each target by its kind and saves its options under a
 * key of its own. Options are changed on a target of one list, written to a property tree, then
 * read into a second list to see which targets they reach.
 */
#include "printing/cibles/CiblePdf.h"
#include "printing/cibles/ListeCibles.h"
#include "printing/tests/OutilsImpression.h"

namespace {

TEST(ListeCibles, UneCibleParGenreEtSesOptionsSousSaCle) {
  // Declared before the lists so that it outlives the targets built on its address.
  TRapport rapport;
  TListeCibleRapport liste;
  // Ownership passes to the list, so the test later reaches the target only through
  // GetCibleRapport.
  liste.AjouterCible(std::make_unique<TCibleRapportPDF>(&rapport), TypeCibleRapport::impCiblePDF);
  // A target added under impCibleAucune cannot be looked up: the result is null, as for a kind
  // that was never added.
  liste.AjouterCible(std::make_unique<TCibleRapportEcran>(&rapport), TypeCibleRapport::impCibleAucune);
  EXPECT_EQ(liste.GetCibleRapport(TypeCibleRapport::impCibleAucune), nullptr);
  EXPECT_EQ(liste.GetCibleRapport(TypeCibleRapport::impCibleImprimante), nullptr);
  // The cast is valid because this test added a PDF target under that same kind.
  auto* pdf = static_cast<TCibleRapportPDF*>(liste.GetCibleRapport(TypeCibleRapport::impCiblePDF));
  ASSERT_NE(pdf, nullptr);
  pdf->OptionsPDF().FUnDocumentParRessource = true;

  TProprietes proprietes;
  liste.EcrireOptions(proprietes);
  EXPECT_TRUE(proprietes.ProprieteExiste("OptionsCiblePDF"));
  EXPECT_FALSE(proprietes.ProprieteExiste("OptionsCibleImprimante"));

  TListeCibleRapport autre;
  autre.AjouterCible(std::make_unique<TCibleRapportPDF>(&rapport), TypeCibleRapport::impCiblePDF);
  // The kind given here, not the class of the target, decides which key is used.
  autre.AjouterCible(std::make_unique<TCibleRapportEcran>(&rapport), TypeCibleRapport::impCiblePublication);
  autre.LireOptions(proprietes);  // no key for the publication target: left as it is
  EXPECT_TRUE(autre.GetCibleRapport(TypeCibleRapport::impCiblePDF)->Options().FUnDocumentParRessource);
  EXPECT_FALSE(autre.GetCibleRapport(TypeCibleRapport::impCiblePublication)->Options().FUnDocumentParRessource);

  autre.Vider();
  EXPECT_EQ(autre.GetCibleRapport(TypeCibleRapport::impCiblePDF), nullptr);
}

TEST(ListeCibles, LesClesParGenre) {
  EXPECT_EQ(TListeCibleRapport::CleOptions(TypeCibleRapport::impCibleImprimante), "OptionsCibleImprimante");
  // The mail key does not follow the pattern of the others, so keys cannot be built from the name
  // of the kind.
  EXPECT_EQ(TListeCibleRapport::CleOptions(TypeCibleRapport::impCibleMail), "OptionsCibleMailImprimante");
  EXPECT_EQ(TListeCibleRapport::CleOptions(TypeCibleRapport::impCiblePDF), "OptionsCiblePDF");
  EXPECT_EQ(TListeCibleRapport::CleOptions(TypeCibleRapport::impCibleICAL), "OptionsCibleICAL");
  EXPECT_EQ(TListeCibleRapport::CleOptions(TypeCibleRapport::impCiblePublication), "OptionsCiblePublication");
  EXPECT_EQ(TListeCibleRapport::CleOptions(TypeCibleRapport::impCibleAucune), "");
}

}  // namespace
