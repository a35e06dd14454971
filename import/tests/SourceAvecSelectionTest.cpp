/*
 * Checks that a source keeps its offered fields apart from the current ones, and that the current
 * ones become a mapping with nothing associated. The same pointer is passed twice, first null and
 * then filled, to cover creation and reuse.
 */
#include <gtest/gtest.h>

#include "import/sources/SourceAvecSelection.h"
#include "import/tests/EssaisImport.h"
#include "import/tests/SourceSelectionEssai.h"

namespace {

TEST(SourceAvecSelectionTest, ChampsCourantsDansLaCorrespondanceSansChamp) {
  TSourceSelectionEssai source;
  source.AjouterChampSelection("person", "cn");
  source.AjouterChampSelection("person", "sn");
  source.AjouterChampSelection("inetOrgPerson", "mail");
  source.SetListeChamps({"sn", "mail"});
  // ASSERT rather than EXPECT, as index 2 is read on the next line.
  ASSERT_EQ(source.TousLesChampsSource().size(), 3u);
  EXPECT_EQ(source.TousLesChampsSource()[2].Table, "inetOrgPerson");
  EXPECT_EQ(source.GetListeChamps(), QStringList({"sn", "mail"}));

  std::unique_ptr<TCorrespondanceImport> correspondance;
  source.InitialiserCorrespondance(correspondance);
  ASSERT_TRUE(correspondance);
  EXPECT_TRUE(correspondance->AutoCorrection());
  EXPECT_EQ(correspondance->NbChampsSources(), 2);
  EXPECT_EQ(correspondance->NbChampsAssocies(), 0);
  EXPECT_EQ(correspondance->GetChampSource(0), "mail");  // sorted without case
  EXPECT_EQ(correspondance->GetAssocie("sn"), nullptr);

  // A given mapping is emptied first.
  TChampImportString nom("Nom", true);
  // uid is not among the source's fields, so a count of 1 afterwards shows that it left along with
  // sn and mail.
  correspondance->Associer("uid", &nom);
  source.SetListeChamps({"cn"});
  source.InitialiserCorrespondance(correspondance);
  EXPECT_EQ(correspondance->NbChampsSources(), 1);
  EXPECT_EQ(correspondance->GetChampSource(0), "cn");
  EXPECT_EQ(correspondance->GetAssocie("cn"), nullptr);

  source.ViderChamps();
  EXPECT_TRUE(source.TousLesChampsSource().empty());
  EXPECT_TRUE(source.GetListeChamps().isEmpty());
}

}  // namespace
