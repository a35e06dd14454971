/*
 * Checks the functional rights, held as a set of bits numbered 0 to 255, in their different forms:
 * a structure of booleans, the set, and an array of 32 bytes. It covers the conversions between
 * them, the completion that an older set receives on reading, the constant sets of each kind of
 * authorisation, and the update of a set according to a version. Expected results are written as
 * ascending lists of bits and compared with what BitsDe returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "userbase/droits/DroitsFonctionnels.h"

namespace {

using GA = TypeGenreAutorisation;

// Both ends of an interval are included: {{62, 65}, {67, 68}} gives 62, 63, 64, 65, 67, 68.
// Nothing is sorted here, so the intervals have to be given in ascending order.
std::vector<int> BitsIntervalles(std::initializer_list<std::pair<int, int>> intervalles) {
  std::vector<int> bits;
  for (const auto& [debut, fin] : intervalles)
    for (int b = debut; b <= fin; ++b) bits.push_back(b);
  return bits;
}

std::vector<int> Tries(std::vector<int> bits) {
  std::sort(bits.begin(), bits.end());
  // std::unique only drops neighbours that are equal, hence the sort before it.
  bits.erase(std::unique(bits.begin(), bits.end()), bits.end());
  return bits;
}

// The first list is taken by value and can be extended without touching the caller's. The result
// is sorted, so the order of the two lists does not matter.
std::vector<int> Plus(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return Tries(a);
}

TEST(DroitsFonctionnels, LeBitNEstDansLOctetNDiv8PoidsFaibleDAbord) {
  TypeEnsembleDroits e;
  // Bit 9 falls in byte 1 as 1 << 1 = 0x02, bit 54 in byte 6 as 1 << 6 = 0x40, and bit 255 in byte
  // 31 as 1 << 7 = 0x80.
  for (int bit : {0, 9, 54, 255}) e.Inclure(bit);
  const std::vector<uint8_t> octets = EnsembleDroitsVersTableau(e);
  ASSERT_EQ(octets.size(), 32u);
  std::vector<uint8_t> attendu(32, 0);
  attendu[0] = 0x01;
  attendu[1] = 0x02;
  attendu[6] = 0x40;
  attendu[31] = 0x80;
  EXPECT_EQ(octets, attendu);
  EXPECT_EQ(TableauVersEnsembleDroits(octets), e);
}

TEST(DroitsFonctionnels, LaLectureDUnTableauPrendSesTrenteDeuxPremiersOctets) {
  // A short array is read as if zeros followed it: none gives the empty set, and the single byte
  // 0x02 gives bit 1. Of the 40 bytes below, the last 8 are ignored.
  EXPECT_EQ(TableauVersEnsembleDroits({}), TypeEnsembleDroits());
  EXPECT_EQ(BitsDe(TableauVersEnsembleDroits({0x02})), std::vector<int>({1}));
  std::vector<uint8_t> long_(40, 0xFF);
  EXPECT_EQ(BitsDe(TableauVersEnsembleDroits(long_)), BitsIntervalles({{0, 255}}));
}

TEST(DroitsFonctionnels, ChaqueChampALeBitDeSaPlace) {
  const std::vector<TypeCorrespondanceDroit>& table = CorrespondancesDroits();
  ASSERT_EQ(table.size(), 63u);
  std::set<int> bits;
  for (const TypeCorrespondanceDroit& c : table) {
    SCOPED_TRACE(c.Nom);
    TypeDroitsFonctionnels droits;
    // The table holds pointers to members, so one loop can set each field in turn.
    droits.*c.Champ = true;
    droits.FormatCourant = true;  // keeps the completion away
    // Tries merges the two bits should the field under test be FormatCourant itself.
    EXPECT_EQ(BitsDe(DroitsVersEnsemble(droits)), Tries({c.Bit, BitsDroits::FormatCourant}));
    EXPECT_EQ(EnsembleVersDroits(DroitsVersEnsemble(droits)), droits);
    bits.insert(c.Bit);
  }
  // As many distinct bits as table entries: no two fields share a bit, and bit 29 belongs to none
  // of them.
  EXPECT_EQ(bits.size(), 63u);
  EXPECT_EQ(bits.count(29), 0u);
}

TEST(DroitsFonctionnels, UnEnsembleAncienEstCompleteALaLecture) {
  TypeDroitsFonctionnels seul;
  seul.CreerCours = true;
  // Writing completes nothing: the field alone gives its own bit 24. The additions appear only in
  // the reading below.
  EXPECT_EQ(BitsDe(DroitsVersEnsemble(seul)), std::vector<int>({24}));

  const TypeDroitsFonctionnels relu = EnsembleVersDroits(DroitsVersEnsemble(seul));
  // Bits 6 to 23 come from the completion and 24 is the field's own. Bit 25 stays out, as it comes
  // only with bit 2.
  std::vector<int> attendu = BitsIntervalles({{6, 24}});
  for (int b : {26, 30, 31, 32, 54, 103}) attendu.push_back(b);
  std::sort(attendu.begin(), attendu.end());
  EXPECT_EQ(BitsDe(DroitsVersEnsemble(relu)), attendu);
  EXPECT_TRUE(relu.CreerCours && relu.FormatCourant && relu.VisualisationReservationSalle && relu.ModifierSalle);
  EXPECT_FALSE(relu.SupprimerCours || relu.PlacementAutomatique || relu.RepartirSalles);
}

TEST(DroitsFonctionnels, LaCompletionSuitLesBitsUnEtDeux) {
  struct TypeCas {
    std::vector<int> Avant;
    // Bits 1 and 2 act independently: 1 brings 27 and 33, 2 brings 24 and 25, and both together
    // bring all four.
    std::vector<int> Ajoutes;  // besides 6..23, 26, 30..32, 54, 103
  } cas[] = {
      {{}, {}},
      {{1}, {27, 33}},
      {{2}, {24, 25}},
      {{1, 2}, {24, 25, 27, 33}},
  };
  for (const TypeCas& c : cas) {
    TypeEnsembleDroits e;
    for (int b : c.Avant) e.Inclure(b);
    // A std::set keeps the expected bits ascending and without duplicates, whatever order they are
    // inserted in.
    std::set<int> attendu(c.Avant.begin(), c.Avant.end());
    attendu.insert(c.Ajoutes.begin(), c.Ajoutes.end());
    for (int b : BitsIntervalles({{6, 23}, {30, 32}})) attendu.insert(b);
    for (int b : {26, 54, 103}) attendu.insert(b);
    EXPECT_EQ(BitsDe(CompleterEnsembleDroits(e)), std::vector<int>(attendu.begin(), attendu.end()));
  }
  // With bit 54 the set is current: nothing is added.
  TypeEnsembleDroits courant;
  // Bit 1 would bring 27 and 33 in an older set; here bit 54 has to prevent it.
  courant.Inclure(1);
  courant.Inclure(54);
  EXPECT_EQ(CompleterEnsembleDroits(courant), courant);
}

TEST(DroitsFonctionnels, LesEnsemblesConstants) {
  struct TypeCas {
    const char* Nom;
    TypeEnsembleDroits Ensemble;
    std::vector<int> Bits;
  } cas[] = {
      {"defaut GA_Admin", DroitsParDefaut(GA::GA_Admin), BitsIntervalles({{1, 41}, {50, 68}})},
      {"defaut GA_Modif", DroitsParDefaut(GA::GA_Modif), BitsIntervalles({{1, 33}, {38, 40}, {50, 65}, {67, 68}})},
      {"defaut GA_ModifRestreinte", DroitsParDefaut(GA::GA_ModifRestreinte),
       BitsIntervalles({{50, 55}, {62, 65}, {67, 68}, {100, 103}})},
      {"defaut GA_Consult", DroitsParDefaut(GA::GA_Consult),
       BitsIntervalles({{50, 55}, {62, 65}, {67, 68}, {100, 103}})},
      {"attribuables GA_Admin", DroitsAttribuables(GA::GA_Admin), BitsIntervalles({{1, 41}, {50, 68}})},
      {"attribuables GA_Modif", DroitsAttribuables(GA::GA_Modif), BitsIntervalles({{1, 41}, {50, 68}})},
      {"attribuables GA_ModifRestreinte", DroitsAttribuables(GA::GA_ModifRestreinte),
       BitsIntervalles({{50, 68}, {100, 103}})},
      {"attribuables GA_Consult", DroitsAttribuables(GA::GA_Consult), BitsIntervalles({{50, 68}, {100, 103}})},
      {"groupe d'administration initial", DroitsGroupeAdministrationInitial(), BitsIntervalles({{1, 255}})},
  };
  for (const TypeCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(BitsDe(c.Ensemble), c.Bits);
  }
  const TypeEnsembleDroits modif = DroitsParDefaut(GA::GA_Modif);
  // These are the gaps that set GA_Modif apart from GA_Admin, tested one by one so that a failure
  // names the bit.
  for (int b : {34, 35, 36, 37, 66}) EXPECT_FALSE(modif.Contient(b)) << b;
  TypeEnsembleDroits parSortie;
  // The form with an output parameter has to give the same set as the one that returns it.
  GetDroitsParDefaut(GA::GA_Consult, parSortie);
  EXPECT_EQ(parSortie, DroitsParDefaut(GA::GA_Consult));
}

// The cases below fill this structure by position, so the order of its fields matters.
struct TypeCasMiseAJourDroits {
  const char* Nom;
  TypeVersion Version;
  GA Genre;
  std::vector<int> Avant;
  std::vector<int> Apres;
};

class MiseAJourDroits : public ::testing::TestWithParam<TypeCasMiseAJourDroits> {};

TEST_P(MiseAJourDroits, DonneLEnsembleAttendu) {
  const TypeCasMiseAJourDroits& c = GetParam();
  TypeEnsembleDroits e;
  for (int b : c.Avant) e.Inclure(b);
  // The set is changed in place, and bits may be removed as well as added, so the whole result is
  // compared and not just the additions.
  MettreAJourEnsembleDroits(e, c.Genre, c.Version);
  EXPECT_EQ(BitsDe(e), c.Apres);
}

// The bits step 3 adds to a set without 18, 19, 20 or 60.
const std::vector<int> Etape3 = {62, 63, 64, 65};

INSTANTIATE_TEST_SUITE_P(
    DroitsFonctionnels, MiseAJourDroits,
    ::testing::Values(
        TypeCasMiseAJourDroits{
            "GA_Modif en 3.0.0.0 avec 62 et 63", {3, 0, 0, 0}, GA::GA_Modif, {62, 63}, {36, 62, 63, 64, 65}},
        TypeCasMiseAJourDroits{
            "GA_Modif en 3.0.0.0 avec 62 seul", {3, 0, 0, 0}, GA::GA_Modif, {62}, {36, 37, 62, 63, 64, 65}},
        TypeCasMiseAJourDroits{"GA_Modif en 3.0.0.0 avec 37", {3, 0, 0, 0}, GA::GA_Modif, {37}, Etape3},
        TypeCasMiseAJourDroits{"GA_Admin en 3.0.0.0 garde 62", {3, 0, 0, 0}, GA::GA_Admin, {62}, Etape3},
        TypeCasMiseAJourDroits{"3.0.0 est 3.0.0.0", {3, 0, 0}, GA::GA_Modif, {}, {37, 62, 63, 64, 65}},
        TypeCasMiseAJourDroits{"etape 3 par dependances",
                               {3, 0, 1, 5},
                               GA::GA_Consult,
                               {18, 19, 20, 60},
                               Plus({18, 19, 20, 38, 39, 40, 60, 67, 68}, Etape3)},
        TypeCasMiseAJourDroits{"3.0.2 : rien", {3, 0, 2}, GA::GA_Modif, {18, 62}, {18, 62}},
        TypeCasMiseAJourDroits{"3.0.2.0 : rien", {3, 0, 2, 0}, GA::GA_Admin, {1}, {1}},
        TypeCasMiseAJourDroits{"1.x.x.1", {1, 0, 0, 1}, GA::GA_Consult, {}, Plus({5, 61}, Etape3)},
        TypeCasMiseAJourDroits{
            "1.x.x.5 GA_Admin", {1, 2, 0, 5}, GA::GA_Admin, {}, Plus({34, 35, 55, 56, 57, 58, 59, 61}, Etape3)},
        TypeCasMiseAJourDroits{"1.x.x.6 GA_Modif avec 29 et 34",
                               {1, 2, 0, 6},
                               GA::GA_Modif,
                               {29, 34},
                               Plus({29, 35, 55, 56, 57, 58, 59, 61}, Etape3)},
        TypeCasMiseAJourDroits{
            "1.x.x.7 GA_Modif sans 29", {1, 2, 0, 7}, GA::GA_Modif, {}, Plus({35, 56, 57, 58, 59, 61}, Etape3)},
        TypeCasMiseAJourDroits{
            "1.x.x.7 GA_Consult", {1, 2, 0, 7}, GA::GA_Consult, {56, 57, 58, 59}, Plus({55, 61}, Etape3)},
        TypeCasMiseAJourDroits{"1.x.x.8 GA_Modif", {1, 2, 0, 8}, GA::GA_Modif, {}, Plus({60, 61, 67, 68}, Etape3)},
        TypeCasMiseAJourDroits{
            "1.x.x.8 GA_ModifRestreinte", {1, 2, 0, 8}, GA::GA_ModifRestreinte, {60}, Plus({61}, Etape3)},
        TypeCasMiseAJourDroits{"1.x.x.4 ajoute 61 seulement", {1, 0, 0, 4}, GA::GA_Admin, {}, Plus({61}, Etape3)}),
    [](const ::testing::TestParamInfo<TypeCasMiseAJourDroits>& cas) {
      // GoogleTest wants parameter names made of letters, digits and underscores, and unique
      // within the suite. "3.0.2 : rien" becomes 3_0_2___rien and stays distinct from
      // 3_0_2_0___rien; a new case must differ from the others after this replacement too.
      std::string nom = cas.param.Nom;
      for (char& ch : nom)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return nom;
    });

}  // namespace
