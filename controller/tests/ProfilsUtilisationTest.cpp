// The usage-profiles screen's rules over a real user base: the rows and
// kinds, the categories per kind, the rights' rules, the administration
// profile's protection, the assigned profiles, the creation, the kind
// toggle, the deletion questions and the disconnection delay.

#include <gtest/gtest.h>

#include "controller/profils/ProfilsUtilisation.h"
#include "userbase/ecrans/WrappersBaseUtilisateurs.h"
#include "userbase/tests/BaseInitialeEssai.h"

namespace {

// These tests check the screen's rules without any window: they act on Ecran and read the outcome
// back from the user base through Lire, so that a returned value alone is not taken as proof.
// SetUp adds a user and a planning to the initial base, notes the numbers of the three initial
// profiles and connects the supervisor. Many calls work on the current profile, so
// SelectionnerProfil has to come before the rights, the delay or the deletion are touched. Who is
// connected also matters, since an assigned profile is closed to other administrators.
class ProfilsUtilisationTest : public ::testing::Test {
 protected:
  // googletest runs this before it builds the first fixture object, so the services are registered
  // when E is constructed.
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  void SetUp() override {
    Spr = E.Base->Utilisateurs().NumeroSuperviseur();
    Chef = E.Utilisateur("chef", "Chef");
    Planning = E.Profil("Lycée", "5000");
    Admin = E.Base->Groupes().NumeroGroupeAdministration();
    Modif = E.Base->Groupes().RechercherParNom(QStringLiteral("Modification"));
    Consult = E.Base->Groupes().RechercherParNom(QStringLiteral("Consultation"));
    // Each test starts as the supervisor; a test about another user calls ConnecterEn again.
    ConnecterEn(Spr);
  }
  // The screen knows the connected user by identifier, not by number in the table, hence the
  // conversion.
  void ConnecterEn(uint32_t n) { Ecran.DefinirConnecte(E.Base->Utilisateurs().IdentParNumero(n)); }
  // Data index 0 is screen row 2, so the loop adds 2 on both sides of the search. Returns -1 when
  // the profile is not listed. Tests ask for the row at each use rather than keep it, as a
  // creation or a rename can move it.
  int Ligne(uint32_t groupe) const {
    for (int r = 0; r < Ecran.NombreLignesDonnees(); ++r)
      if (Ecran.ProfilDeLigne(r + 2) == groupe) return r + 2;
    return -1;
  }
  TypeGroupeUtilisateurs Lire(uint32_t g) const { return E.Base->Groupes().Lire(g); }
  // Reads the current profile, so the answer changes with SelectionnerProfil.
  bool Droit(int i) const { return TProfilsUtilisation::Entree(Ecran.Droits(), i); }
  // Sets the current profile's rights to exactly `actifs` (entry 55 marks the current layout).
  void Fixer(std::initializer_list<int> actifs) {
    // Starts from a blank set, so a right that is not in `actifs` ends up cleared rather than kept
    // from the previous case.
    TypeDroitsFonctionnels d;
    d.FormatCourant = true;
    for (int i : actifs) TProfilsUtilisation::SetEntree(d, i, true);
    // Writes the rights without going through CliquerDroit, whose rules could refuse or complete
    // the set. The check after it makes sure the screen sees the new rights before a case relies
    // on them.
    ModifierDroitsGroupeUtilisateurs(Ecran.ProfilCourant(), d);
    ASSERT_EQ(Ecran.Droits(), d);
  }

  // Declared before Ecran, so the base is built first and destroyed last.
  TBaseInitialeEssai E{true};
  TProfilsUtilisation Ecran;
  uint32_t Spr = 0, Chef = 0, Planning = 0, Admin = 0, Modif = 0, Consult = 0;
};

// Uses only static members, so it needs neither the fixture nor a base.
TEST(ProfilsUtilisationTextes, ColonnesGenresCategoriesEtLegende) {
  const auto& c = TProfilsUtilisation::Colonnes();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_STREQ(c[0].Nom, "00");
  EXPECT_EQ(c[0].Titre, QStringLiteral("Nom"));
  EXPECT_EQ(c[1].Largeur, 60);
  EXPECT_EQ(TProfilsUtilisation::TexteGenre(TypeGenreAutorisation::GA_Admin), QStringLiteral("ADMIN"));
  EXPECT_EQ(TProfilsUtilisation::TexteGenre(TypeGenreAutorisation::GA_Modif), QStringLiteral("MODIF"));
  EXPECT_EQ(TProfilsUtilisation::TexteGenre(TypeGenreAutorisation::GA_Consult), QStringLiteral("CONSULT"));
  // A restricted modification profile is shown as CONSULT, though its stored kind stays distinct.
  EXPECT_EQ(TProfilsUtilisation::TexteGenre(TypeGenreAutorisation::GA_ModifRestreinte), QStringLiteral("CONSULT"));
  EXPECT_EQ(TProfilsUtilisation::Categories(TypeGenreAutorisation::GA_Admin).size(), 10u);
  EXPECT_EQ(TProfilsUtilisation::Categories(TypeGenreAutorisation::GA_Modif).size(), 10u);
  // Both kinds shown as CONSULT list seven of the ten categories: 4, 7 and 8 are left out. From
  // the fifth place on, a row is therefore no longer equal to its category.
  for (auto g : {TypeGenreAutorisation::GA_Consult, TypeGenreAutorisation::GA_ModifRestreinte})
    EXPECT_EQ(TProfilsUtilisation::Categories(g), (std::vector<int>{0, 1, 2, 3, 5, 6, 9}));
  EXPECT_EQ(TProfilsUtilisation::TitreCategorie(3, TypeGenreAutorisation::GA_Modif),
            QStringLiteral("Promotions/TD/Options"));
  EXPECT_EQ(TProfilsUtilisation::TitreCategorie(3, TypeGenreAutorisation::GA_Consult), QStringLiteral("Promotions"));
  EXPECT_EQ(TProfilsUtilisation::LegendeDeconnexion(),
            QStringList({QStringLiteral("Déconnecter les utilisateurs de ce profil en cas d'inactivité supérieure à"),
                         QStringLiteral("mn.")}));
  // The legend is cut in two around the place of the number. A text without such a place comes
  // back whole, followed by an empty second part.
  EXPECT_EQ(TProfilsUtilisation::LegendeDeconnexion(QStringLiteral("Sans nombre")),
            QStringList({QStringLiteral("Sans nombre"), QString()}));
  // Every entry has one box but 1 and 55.
  std::vector<int> sans;
  // Gathers the entries that no rule covers, so a right added without its box shows up in the
  // comparison by its index.
  for (int i = 0; i < TProfilsUtilisation::NombreDroits; ++i) {
    bool trouve = false;
    for (const TRegleDroit& r : TProfilsUtilisation::Regles()) trouve = trouve || r.Index == i;
    if (!trouve) sans.push_back(i);
  }
  EXPECT_EQ(sans, (std::vector<int>{1, 55}));
}

TEST_F(ProfilsUtilisationTest, LignesParNomGenresEtLigneLegereDeLAdministration) {
  QStringList noms, genres;
  for (int r = 0; r < Ecran.NombreLignesDonnees(); ++r) {
    noms << Ecran.TexteCellule(0, r + 2);
    genres << Ecran.TexteCellule(1, r + 2);
  }
  EXPECT_EQ(noms, QStringList({"Administration", "Consultation", "Modification"}));
  EXPECT_EQ(genres, QStringList({"ADMIN", "CONSULT", "MODIF"}));
  EXPECT_TRUE(Ecran.LigneLegere(Ligne(Admin)));
  EXPECT_FALSE(Ecran.LigneLegere(Ligne(Modif)));
  EXPECT_EQ(Ecran.InfoFantome(Ligne(Modif)), QStringLiteral("Modification"));
  // No profile has been selected yet, so the title is the general one; after the selection it
  // names the profile and its kind.
  EXPECT_EQ(Ecran.TitreAutorisations(), QStringLiteral(" Autorisations de profil de modification"));
  Ecran.SelectionnerProfil(Modif);
  EXPECT_EQ(Ecran.TitreAutorisations(), QStringLiteral(" Autorisations du profil \"Modification\" - Type MODIF"));
}

// SelectionnerCategorie takes a row of the current list and SelectionnerProfil returns one, while
// CategorieMemorisee gives the category itself. The two agree for a modification profile, which
// lists all ten, but not for a consultation profile.
TEST_F(ProfilsUtilisationTest, LaCategorieMemoriseeResteQuandLeGenreLaListe) {
  EXPECT_EQ(Ecran.SelectionnerProfil(Modif), 0);
  Ecran.SelectionnerCategorie(6);  // "Cours"
  EXPECT_EQ(Ecran.CategorieMemorisee(), 6);
  EXPECT_EQ(Ecran.SelectionnerProfil(Consult), 5);  // 0, 1, 2, 3, 5, 6: row 5
  Ecran.SelectionnerCategorie(1);
  Ecran.SelectionnerProfil(Modif);
  Ecran.SelectionnerCategorie(7);  // "Cursus/modules", not listed for consultation
  // Category 7 is missing from the consultation list, so the selection falls back to row 0 and the
  // memory itself becomes 0: the 7 is lost, not kept for a later return to a modification profile.
  EXPECT_EQ(Ecran.SelectionnerProfil(Consult), 0);
  EXPECT_EQ(Ecran.CategorieMemorisee(), 0);
}

// Some boxes depend on others. Clearing 0 also clears 33 and 34, and 33 cannot be checked while 0
// is off; 5 rules 6 and 9 in the same way, and 56 rules 57. Entry 62 moves 61 along with it. A
// work group can be cleared only if another remains: {50, 53} may lose 53, {53} alone may not.
TEST_F(ProfilsUtilisationTest, ReglesDesDroits) {
  struct Cas {
    bool Consultation;
    const char* Nom;
    std::initializer_list<int> Avant;
    int Index;
    // The state asked for, not a toggle: a click passes the value the box is to take.
    bool Coche;
    // What CliquerDroit returns. In the refused cases the set afterwards equals the set before.
    bool Pris;
    // In ascending order, since the loop below collects the rights by index, and without 1 and 55,
    // which it skips.
    std::vector<int> Apres;
  } cas[] = {
      {false, "0 efface 33 et 34", {0, 33, 34, 51}, 0, false, true, {51}},
      {true, "5 efface 6 et 9", {5, 6, 9, 51}, 5, false, true, {51}},
      {false, "56 efface 57", {56, 57, 51}, 56, false, true, {51}},
      {false, "62 coche 61 et 62", {51}, 62, true, true, {51, 61, 62}},
      {false, "62 decoche 61 et 62", {51, 61, 62}, 62, false, true, {51}},
      {false, "33 suit 0", {51}, 33, true, false, {51}},
      {true, "6 suit 5", {51}, 6, true, false, {51}},
      {false, "57 suit 56", {51}, 57, true, false, {51}},
      {false, "un simple droit", {51}, 12, true, true, {12, 51}},
      {false, "le dernier groupe de travail reste", {53}, 53, false, false, {53}},
      {false, "un autre groupe de travail permet", {50, 53}, 53, false, true, {50}},
      {false, "aucun groupe: les plannings", {}, 52, true, true, {52}},
  };
  for (const Cas& c : cas) {
    // The selection must come before Fixer, which writes to the current profile. As Fixer resets
    // the whole set, no case depends on the one before it.
    Ecran.SelectionnerProfil(c.Consultation ? Consult : Modif);
    Fixer(c.Avant);
    EXPECT_EQ(Ecran.CliquerDroit(c.Index, c.Coche), c.Pris) << c.Nom;
    std::vector<int> apres;
    for (int i = 0; i < TProfilsUtilisation::NombreDroits; ++i)
      if (Droit(i) && i != 1 && i != 55) apres.push_back(i);
    EXPECT_EQ(apres, c.Apres) << c.Nom;
  }
  // Entries 1 and 55 are left as they are by every click.
  const bool un = Droit(1), cinquanteCinq = Droit(55);
  Ecran.CliquerDroit(12, false);
  EXPECT_EQ(Droit(1), un);
  EXPECT_EQ(Droit(55), cinquanteCinq);
}

TEST_F(ProfilsUtilisationTest, LAdministrationEstGeleeSaufLeDelai) {
  Ecran.SelectionnerProfil(Admin);
  const TypeGroupeUtilisateurs avant = Lire(Admin);
  for (const TRegleDroit& r : TProfilsUtilisation::Regles()) EXPECT_FALSE(Ecran.BoiteActive(r.Index)) << r.Index;
  // Asks for the opposite of the present value, so that an accepted click would show in the stored
  // rights compared next.
  EXPECT_FALSE(Ecran.CliquerDroit(12, !Droit(12)));
  EXPECT_EQ(Lire(Admin).Droits, avant.Droits);
  const QString refus = QStringLiteral(
      "Il est impossible de modifier ou de supprimer le profil d'utilisation \"Administration\".");
  EXPECT_EQ(Ecran.RefusModification(Ligne(Admin)), refus);
  EXPECT_TRUE(Ecran.QuestionBascule(Ligne(Admin)).isEmpty());
  // Called although there was no question to confirm: the refusal has to hold in the action
  // itself, not only in what the user is asked.
  Ecran.Basculer(Ligne(Admin));
  EXPECT_EQ(Lire(Admin).Autorisations, TypeGenreAutorisation::GA_Admin);
  // An empty text means no message to show, not that the name was changed; only reading the
  // profile back tells that the rename was ignored.
  EXPECT_TRUE(Ecran.ValiderNom(Ligne(Admin), false, QStringLiteral("Autre")).isEmpty());
  EXPECT_EQ(Lire(Admin).Nom, QStringLiteral("Administration"));
  Ecran.SetDeconnexionAuto(true);
  EXPECT_TRUE(Ecran.SetDelaiMinutes(15));
  EXPECT_TRUE(Lire(Admin).DeconnexionAuto);
  // The screen works in minutes and the base in seconds: 15 minutes are stored as 15 x 60 = 900.
  EXPECT_EQ(Lire(Admin).DelaiDeconnexion, 900u);
  EXPECT_EQ(Ecran.DelaiMinutes(), 15);
  // A value that is too large or negative is refused outright, not brought back into range, so the
  // 900 seconds stay.
  EXPECT_FALSE(Ecran.SetDelaiMinutes(10000));
  EXPECT_FALSE(Ecran.SetDelaiMinutes(-1));
  EXPECT_EQ(Lire(Admin).DelaiDeconnexion, 900u);
}

TEST_F(ProfilsUtilisationTest, UnProfilAffecteNeChangeQueParLeSuperviseur) {
  // One assignment in one planning is enough to make the profile count as assigned. The supervisor
  // may still change it, as the next checks show.
  E.Affectation(Planning, Chef, Modif);
  Ecran.SelectionnerProfil(Modif);
  EXPECT_TRUE(Ecran.RefusModification(Ligne(Modif)).isEmpty());
  EXPECT_TRUE(Ecran.BoiteActive(12));
  // Only the connected user changes here; the profile and its assignment stay the same, so the
  // refusals that follow come from who is connected.
  ConnecterEn(Chef);
  EXPECT_FALSE(Ecran.EstSuperviseurConnecte());
  EXPECT_EQ(Ecran.RefusModification(Ligne(Modif)),
            QStringLiteral("Impossible de modifier ou de supprimer un profil d'utilisation dans lequel sont affectés "
                           "des utilisateurs pour au moins un planning !"));
  EXPECT_FALSE(Ecran.BoiteActive(12));
  EXPECT_FALSE(Ecran.CliquerDroit(12, !Droit(12)));
  Ecran.ValiderNom(Ligne(Modif), false, QStringLiteral("Autre"));
  Ecran.Basculer(Ligne(Modif));
  EXPECT_EQ(Lire(Modif).Nom, QStringLiteral("Modification"));
  EXPECT_EQ(Lire(Modif).Autorisations, TypeGenreAutorisation::GA_Modif);
  // An unassigned profile stays editable for any administrator.
  EXPECT_TRUE(Ecran.RefusModification(Ligne(Consult)).isEmpty());
}

TEST_F(ProfilsUtilisationTest, CreationRenommageEtNomDejaPris) {
  // Row 1, just above the first data row, together with `true` asks for a creation. The returned
  // text is the error to show, empty when the name is accepted.
  EXPECT_EQ(Ecran.ValiderNom(1, true, QStringLiteral("Consultation")), QStringLiteral("Groupe déjà existant"));
  EXPECT_TRUE(Ecran.ValiderNom(1, true, QStringLiteral("Vie scolaire")).isEmpty());
  const uint32_t n = E.Base->Groupes().RechercherParNom(QStringLiteral("Vie scolaire"));
  ASSERT_NE(n, 0u);
  EXPECT_EQ(Lire(n).Autorisations, TypeGenreAutorisation::GA_Modif);
  // A new profile starts as a modification profile with the default rights of that kind.
  EXPECT_EQ(TableauVersEnsembleDroits(Lire(n).Droits), DroitsParDefaut(TypeGenreAutorisation::GA_Modif));
  EXPECT_EQ(Ecran.ValiderNom(Ligne(n), false, QStringLiteral("Modification")), QStringLiteral("Groupe déjà existant"));
  // Confirming a profile's own name is not a duplicate: the search for a taken name must leave out
  // the profile being edited.
  EXPECT_TRUE(Ecran.ValiderNom(Ligne(n), false, QStringLiteral("Vie scolaire")).isEmpty());
  EXPECT_TRUE(Ecran.ValiderNom(Ligne(n), false, QStringLiteral("Surveillants")).isEmpty());
  EXPECT_EQ(Lire(n).Nom, QStringLiteral("Surveillants"));
}

TEST_F(ProfilsUtilisationTest, BasculeModifConsultApresLaQuestion) {
  EXPECT_EQ(Ecran.QuestionBascule(Ligne(Modif)), QStringLiteral("Confirmez-vous cette modification ?"));
  // Basculer does not ask anything itself; the caller is expected to have put the question first.
  // Two calls bring the profile back to its first kind.
  Ecran.Basculer(Ligne(Modif));
  EXPECT_EQ(Lire(Modif).Autorisations, TypeGenreAutorisation::GA_Consult);
  Ecran.Basculer(Ligne(Modif));
  EXPECT_EQ(Lire(Modif).Autorisations, TypeGenreAutorisation::GA_Modif);
  const uint32_t restreint = E.Groupe(QStringLiteral("Restreint"), TypeGenreAutorisation::GA_ModifRestreinte);
  Ecran.Basculer(Ligne(restreint));
  // Shown as CONSULT, yet not toggled: the switch works between full modification and consultation
  // only, and leaves the restricted kind as it is.
  EXPECT_EQ(Lire(restreint).Autorisations, TypeGenreAutorisation::GA_ModifRestreinte);
}

TEST_F(ProfilsUtilisationTest, LesDeuxQuestionsDeSuppression) {
  Ecran.SelectionnerProfil(Consult);
  EXPECT_EQ(Ecran.QuestionSuppression(),
            QStringLiteral("Voulez-vous vraiment supprimer le profil d'utilisation 'Consultation'?"));
  // The same current profile now has a user assigned, which is enough to change the question; it
  // is worked out at each call.
  E.Affectation(Planning, Chef, Consult);
  EXPECT_EQ(Ecran.QuestionSuppression(), QStringLiteral("Des utilisateurs sont affectés dans le profil d'utilisation "
                                                        "'Consultation'.\r\nConfirmez-vous cette suppression ?"));
  // Deletes without asking again, even with a user assigned. The selection then falls back to 0,
  // no profile, and the user's own record survives the deletion.
  Ecran.SupprimerCourant();
  EXPECT_EQ(E.Base->Groupes().RechercherParNom(QStringLiteral("Consultation")), 0u);
  EXPECT_EQ(Ecran.ProfilCourant(), 0u);
  EXPECT_NE(E.Base->Utilisateurs().RechercherParLogin(TServicesUTIEssai::Login(QStringLiteral("chef"))), 0u);
}

}  // namespace
