/*
 * Tests the adjustments made to groups and server profiles when an older base is read. The first
 * test compares the derived interventions object, which upgrades rights, with its base class,
 * which leaves them as they are; the second follows the conditions for renaming a profile.
 */
#include <gtest/gtest.h>

#include "userbase/droits/DroitsFonctionnels.h"
#include "userbase/droits/InterventionsBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

namespace {

TEST(InterventionsBaseUtilisateurs, LesDroitsDUnGroupeLuSontMisAJourSurTrenteDeuxOctets) {
  auto posseder = TBaseXiUtilisateurs::CreerBase();
  TBaseXiUtilisateurs& base = *posseder;
  IPtr<IInterventionsBaseUtilisateurs> interventions = Creer<TInterventionsBaseUtilisateursKV>(base);
  TypeGroupeUtilisateurs groupe = NouveauGroupeUtilisateurs();
  groupe.Droits = {0, 0, 0, 0, 0, 0, 0, 0xC0};  // 62 and 63
  interventions->MettreAJourDroitsGroupe(TypeVersion{3, 0, 0, 0}, groupe);
  ASSERT_EQ(groupe.Droits.size(), 32u);
  // The eight bytes given end at right 63. The upgrade keeps 62 and 63, adds 36, 64 and 65, and
  // extends the array to 32 bytes, or 256 bits.
  EXPECT_EQ(BitsDe(TableauVersEnsembleDroits(groupe.Droits)), std::vector<int>({36, 62, 63, 64, 65}));

  // The base object leaves the rights alone.
  IPtr<IInterventionsBaseUtilisateurs> neutre = Creer<TInterventionsBaseUtilisateurs>(base);
  TypeGroupeUtilisateurs inchange = NouveauGroupeUtilisateurs();
  neutre->MettreAJourDroitsGroupe(TypeVersion{1, 0, 0, 1}, inchange);
  EXPECT_TRUE(inchange.Droits.empty());
}

TEST(InterventionsBaseUtilisateurs, LeProfilBidonNEstRenommeQueDansUneBaseDeGenreZero) {
  // The name changes when the kind is Autre, the version is 1.5 and the name is "bidon" whatever
  // its case. Each other row breaks one of these conditions and must keep its name.
  struct TypeCas {
    int32_t Genre;
    TypeVersion Version;
    QString Nom;
    QString Attendu;
  } cas[] = {
      {GenresBaseUtilisateurs::Autre, {1, 5}, "bidon", "MonoProfil"},
      {GenresBaseUtilisateurs::Autre, {1, 5}, "Lycée", "Lycée"},
      {GenresBaseUtilisateurs::Autre, {2}, "Bidon", "Bidon"},
      {GenresBaseUtilisateurs::Controleur, {1, 5}, "Bidon", "Bidon"},
  };
  for (const TypeCas& c : cas) {
    auto posseder = TBaseXiUtilisateurs::CreerBase(c.Genre);
    TBaseXiUtilisateurs& base = *posseder;
    IPtr<IInterventionsBaseUtilisateurs> interventions = Creer<TInterventionsBaseUtilisateursKV>(base);
    TypeProfilServeur profil = NouveauProfilServeur();
    profil.Nom = c.Nom;
    interventions->TraiterProfilServeur(c.Version, profil);
    EXPECT_EQ(profil.Nom, c.Attendu) << c.Genre << " " << c.Nom.toStdString();
  }
}

}  // namespace
