// The changes of the screens through the wrappers: what they check before
// calling, their False on a refusal, the rights a group gives, the deletion
// of a group with its users.

#include <gtest/gtest.h>

#include "userbase/ecrans/WrappersBaseUtilisateurs.h"
#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/tests/BaseInitialeEssai.h"

namespace {

class WrappersBaseUtilisateurs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  // Runs before each test. The supervisor is connected before any change, then two users and a
  // profile are created, with no assignment between them.
  void SetUp() override {
    // The supervisor is connected: the service itself would take any password.
    Connecte = IPtr<TGestionUtilisateurConnecte>(::Creer<TGestionUtilisateurConnecte>(E.Gestion.get()));
    Connecte->SetSuperviseur();
    IPtr<IServiceUtilisateur> s = E.Utilisateurs();
    // The setter is called on the implementing class, hence the cast from the interface. The
    // service receives a bare pointer, while Connecte holds the reference.
    static_cast<TServiceUtilisateur*>(s.get())->SetUtilisateurConnecte(Connecte.get());
    Dupont = E.Utilisateur("dupont", "Dupont", "Jean");
    Martin = E.Utilisateur("martin", "Martin");
    Profil = E.Profil("Lycée", "49301");
  }
  static TypeMotDePasseCrypte MotDePasse(const QString& texte) {
    TypeMotDePasseCrypte m;
    m.SetValeur(texte);
    return m;
  }
  // These helpers read the tables directly, so a check sees what was stored and not what a wrapper
  // reports.
  TypeUtilisateur Lire(uint32_t n) const { return E.Base->Utilisateurs().Lire(n); }
  TypeGroupeUtilisateurs Groupe(uint32_t g) const { return E.Base->Groupes().Lire(g); }
  uint32_t Admin() const { return E.Base->Groupes().NumeroGroupeAdministration(); }
  uint32_t ParNom(const QString& nom) const { return E.Base->Groupes().RechercherParNom(nom); }

  TBaseInitialeEssai E{true};
  IPtr<TGestionUtilisateurConnecte> Connecte;
  uint32_t Dupont = 0;
  uint32_t Martin = 0;
  uint32_t Profil = 0;
};

// The rows run in order on the same Dupont and build on one another: the refused empty name must
// leave "Durand" from the row before, and the login already taken must leave "PDURAND".
TEST_F(WrappersBaseUtilisateurs, LesModificationsSimplesAppellentLeServiceEtRendentFauxSurUnRefus) {
  const uint32_t spr = E.Base->Utilisateurs().NumeroSuperviseur();
  struct Cas {
    const char* Nom;
    std::function<bool()> Appel;
    bool Attendu;
    // Looks at Dupont's stored record after the call, refused or not. Null for the unknown user
    // 999, who has no record to read.
    std::function<bool(const TypeUtilisateur&)> Verifier;
  } cas[] = {
      {"nom", [&] { return ModifierNomUtilisateur(Dupont, "Durand"); }, true,
       [](const TypeUtilisateur& u) { return u.Nom == "Durand"; }},
      {"nom vide", [&] { return ModifierNomUtilisateur(Dupont, ""); }, false,
       [](const TypeUtilisateur& u) { return u.Nom == "Durand"; }},
      {"prénom", [&] { return ModifierPrenomUtilisateur(Dupont, "Paul"); }, true,
       [](const TypeUtilisateur& u) { return u.Prenom == "Paul"; }},
      {"civilité", [&] { return ModifierCiviliteUtilisateur(Dupont, "M."); }, true,
       [](const TypeUtilisateur& u) { return u.Civilite == "M."; }},
      {"fixe", [&] { return ModifierTelephoneFixeUtilisateur(Dupont, "0102030405"); }, true,
       [](const TypeUtilisateur& u) { return u.NumTelephoneFixe == "0102030405"; }},
      {"portable", [&] { return ModifierTelephonePortableUtilisateur(Dupont, "0607080910"); }, true,
       [](const TypeUtilisateur& u) { return u.NumTelephonePortable == "0607080910"; }},
      {"mdp modifiable", [&] { return ModifierMDPModifiableUtilisateur(Dupont, true); }, true,
       [](const TypeUtilisateur& u) { return u.MDPModifiable; }},
      {"admin potentiel", [&] { return ModifierAdminPotentielUtilisateur(Dupont, false); }, true,
       [](const TypeUtilisateur& u) { return !u.AdminPotentiel; }},
      {"login", [&] { return ModifierLoginUtilisateur(Dupont, TServicesUTIEssai::Login("pdurand")); }, true,
       [](const TypeUtilisateur& u) { return u.LoginUtilisateur.GetValeur() == "PDURAND"; }},
      {"login pris", [&] { return ModifierLoginUtilisateur(Dupont, TServicesUTIEssai::Login("martin")); }, false,
       [](const TypeUtilisateur& u) { return u.LoginUtilisateur.GetValeur() == "PDURAND"; }},
      {"aucun utilisateur", [&] { return ModifierNomUtilisateur(999, "Personne"); }, false, nullptr},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(c.Appel(), c.Attendu) << c.Nom;
    if (c.Verifier) {
      EXPECT_TRUE(c.Verifier(Lire(Dupont))) << c.Nom;
    }
  }
  // The supervisor keeps its login; it cannot be deleted, others can.
  EXPECT_FALSE(ModifierLoginUtilisateur(spr, TServicesUTIEssai::Login("chef")));
  EXPECT_FALSE(SupprimerUtilisateur(spr));
  // Martin has no assignment in this test, so nothing refers to him and he can be deleted.
  EXPECT_TRUE(SupprimerUtilisateur(Martin));
  EXPECT_FALSE(E.Base->Utilisateurs().EnregistrementDe(Martin));
}

// With the extension removed, the wrappers find no base and must answer false without throwing.
// The tables are still there and are read directly at the end to show that nothing changed.
TEST_F(WrappersBaseUtilisateurs, SansBaseEnregistreeToutRendFaux) {
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionNetBaseUtilisateurs::IID);
  EXPECT_FALSE(GetGestionBaseUtilisateurs());
  EXPECT_FALSE(ModifierNomUtilisateur(Dupont, "Durand"));
  EXPECT_FALSE(ModifierMotDePasseUtilisateur(Dupont, MotDePasse("X"), true));
  // Starts at 7 to show that a failed creation resets the number to 0 and does not leave the
  // caller's old value.
  uint32_t n = 7;
  EXPECT_FALSE(CreerGroupeUtilisateurs("Profs", TypeGenreAutorisation::GA_Modif, {}, {}, n));
  EXPECT_EQ(n, 0u);
  EXPECT_FALSE(SupprimerGroupeUtilisateurs(ParNom("Modification"), true));
  // Without a base, the rights are all those a GA_Modif group can give.
  TypeDroitsFonctionnels d;
  // Group 12345 does not exist, yet nothing is thrown, since no base is there to look it up. With
  // a base, an unknown group raises an exception, as a later test shows.
  GetDroitsEffectifsGroupe(12345, d);
  EXPECT_EQ(d, EnsembleVersDroits(DroitsAttribuables(TypeGenreAutorisation::GA_Modif)));
  EXPECT_TRUE(d.CreerCours);
  EXPECT_EQ(Lire(Dupont).Nom, QStringLiteral("Dupont"));
  // Puts the extension back, under both interfaces, because the dictionary is shared beyond this
  // test. The checks above are all EXPECT, so a failed one does not skip this line.
  TSingletonDictionnaireExtensions::AjouterExtension({IGestionBaseUtilisateurs::IID, IGestionNetBaseUtilisateurs::IID},
                                                     VersIInterface(E.Gestion.get()));
}

// The password changes only when forced or when the user may change it; the
// connected supervisor would be accepted by the service, so a False is a
// call not made.
TEST_F(WrappersBaseUtilisateurs, LeMotDePasseSansForcerExigeMDPModifiable) {
  struct Cas {
    // 0 stands for Dupont, whose number is not a constant; 999 is a user who does not exist.
    uint32_t Utilisateur;
    bool Modifiable;
    bool Forcer;
    bool Attendu;
  } cas[] = {
      {0, false, false, false},
      {0, false, true, true},
      {0, true, false, true},
      {0, true, true, true},
      {999, true, true, false},
  };
  int i = 0;
  for (const Cas& c : cas) {
    const uint32_t n = c.Utilisateur ? c.Utilisateur : Dupont;
    if (n == Dupont) {
      // The right is set again for each row and must succeed even when it already has that value,
      // as in the second row.
      ASSERT_TRUE(ModifierMDPModifiableUtilisateur(n, c.Modifiable));
    }
    // The text differs at each row, so a password kept after a refusal cannot be mistaken for the
    // new one. Row 1 keeps the former password, rows 2 to 4 store theirs, row 5 has no record to
    // compare.
    const QString texte = QStringLiteral("SECRET%1").arg(++i);
    const QString avant = n == Dupont ? Lire(n).MotDePasse.GetValeur() : QString();
    EXPECT_EQ(ModifierMotDePasseUtilisateur(n, MotDePasse(texte), c.Forcer), c.Attendu) << i;
    if (n == Dupont) {
      EXPECT_EQ(Lire(n).MotDePasse.GetValeur(), c.Attendu ? texte : avant) << i;
    }
  }
}

// The rows for the group Modification follow one another: two refusals leave it at GA_Modif, then
// the third row changes it to GA_ModifRestreinte. False covers a request without effect as well as
// a forbidden one.
TEST_F(WrappersBaseUtilisateurs, LeGenreDUnGroupeChangeSaufPourLAdministration) {
  struct Cas {
    const char* Groupe;
    TypeGenreAutorisation Nouveau;
    bool Attendu;
    TypeGenreAutorisation Apres;
  } cas[] = {
      {"Administration", TypeGenreAutorisation::GA_Modif, false, TypeGenreAutorisation::GA_Admin},
      {"Administration", TypeGenreAutorisation::GA_Consult, false, TypeGenreAutorisation::GA_Admin},
      {"Modification", TypeGenreAutorisation::GA_Modif, false, TypeGenreAutorisation::GA_Modif},   // no change
      {"Modification", TypeGenreAutorisation::GA_Admin, false, TypeGenreAutorisation::GA_Modif},   // a second one
      {"Modification", TypeGenreAutorisation::GA_ModifRestreinte, true, TypeGenreAutorisation::GA_ModifRestreinte},
      {"Consultation", TypeGenreAutorisation::GA_Modif, true, TypeGenreAutorisation::GA_Modif},
  };
  for (const Cas& c : cas) {
    const uint32_t g = ParNom(c.Groupe);
    EXPECT_EQ(ModifierAutorisationsGroupeUtilisateurs(g, c.Nouveau), c.Attendu) << c.Groupe;
    EXPECT_EQ(Groupe(g).Autorisations, c.Apres) << c.Groupe;
  }
  EXPECT_FALSE(ModifierAutorisationsGroupeUtilisateurs(999, TypeGenreAutorisation::GA_Modif));
}

// The rights are compared by content: a group without rights yet (an empty
// array) gets its first ones.
TEST_F(WrappersBaseUtilisateurs, LesDroitsDUnGroupeSeComparentParLeurContenu) {
  const uint32_t vide = E.Groupe("Vide");
  ASSERT_TRUE(Groupe(vide).Droits.empty());
  const std::vector<uint8_t> zero(32, 0);
  // Bit n sits in byte n / 8 at position n % 8 from the low end: byte 3 with 0x01 gives 3 * 8 + 0
  // = 24.
  std::vector<uint8_t> quelques(32, 0);
  quelques[3] = 0x01;  // bit 24
  // The rows share one group and depend on their order. 32 zero bytes equal an empty array, so the
  // first row writes nothing and the stored array stays empty. The four bytes {0, 0, 0, 1} equal
  // the 32 of quelques, since trailing zeros do not count. Once rights are stored, clearing them
  // is a real change.
  struct Cas {
    const char* Nom;
    uint32_t Groupe;
    std::vector<uint8_t> Droits;
    bool Attendu;
    std::vector<uint8_t> Apres;
  } cas[] = {
      {"aucun droit, le même contenu", vide, zero, false, {}},
      {"aucun droit, des droits", vide, quelques, true, quelques},
      {"les mêmes droits", vide, quelques, false, quelques},
      {"les mêmes sous une autre longueur", vide, {0, 0, 0, 1}, false, quelques},
      {"d'autres droits", vide, zero, true, zero},
      {"l'administration", Admin(), zero, false, Groupe(Admin()).Droits},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(ModifierDroitsGroupe(c.Groupe, c.Droits), c.Attendu) << c.Nom;
    // The arrays are compared byte for byte, so this also shows that a call answered by false did
    // not rewrite the same rights in another length.
    EXPECT_EQ(Groupe(c.Groupe).Droits, c.Apres) << c.Nom;
  }
  EXPECT_FALSE(ModifierDroitsGroupe(999, quelques));
  // From the screens' record.
  TypeDroitsFonctionnels d;
  d.CreerCours = true;
  d.FormatCourant = true;
  EXPECT_TRUE(ModifierDroitsGroupeUtilisateurs(vide, d));
  // The same record a second time is no change, hence false.
  EXPECT_FALSE(ModifierDroitsGroupeUtilisateurs(vide, d));
  TypeDroitsFonctionnels lu;
  GetDroitsEffectifsGroupe(vide, lu);
  EXPECT_EQ(lu, d);
}

TEST_F(WrappersBaseUtilisateurs, UnGroupeNeDonneQueCeQueSonGenrePeutDonner) {
  // Three single bits, each written as a pair with equal ends.
  const TypeEnsembleDroits droits = EnsembleDroitsDe({{24, 24}, {54, 54}, {101, 101}});
  // The same three bits are given to each kind of group. GA_Modif keeps CreerCours and loses bit
  // 101, the other two do the opposite, and FormatCourant remains in all three.
  struct Cas {
    TypeGenreAutorisation Genre;
    bool CreerCours;
    bool Bit101;
  } cas[] = {
      {TypeGenreAutorisation::GA_Modif, true, false},
      {TypeGenreAutorisation::GA_ModifRestreinte, false, true},
      {TypeGenreAutorisation::GA_Consult, false, true},
  };
  int i = 0;
  for (const Cas& c : cas) {
    uint32_t g = 0;
    ASSERT_TRUE(CreerGroupeUtilisateurs(QStringLiteral("G%1").arg(++i), c.Genre, EnsembleDroitsVersTableau(droits), {}, g));
    TypeDroitsFonctionnels d;
    GetDroitsEffectifsGroupe(g, d);
    EXPECT_EQ(d.CreerCours, c.CreerCours) << i;
    EXPECT_EQ(DroitsVersEnsemble(d).Contient(101), c.Bit101) << i;
    EXPECT_TRUE(d.FormatCourant) << i;
  }
  // An older set is completed within the kind's rights only.
  uint32_t ancien = 0;
  ASSERT_TRUE(CreerGroupeUtilisateurs("Ancien", TypeGenreAutorisation::GA_Consult,
                                      EnsembleDroitsVersTableau(EnsembleDroitsDe({{2, 2}})), {}, ancien));
  TypeDroitsFonctionnels d;
  GetDroitsEffectifsGroupe(ancien, d);
  // Checks inclusion: whatever is added to the single bit stored, no effective right may lie
  // outside those the kind can give.
  for (int bit : BitsDe(DroitsVersEnsemble(d)))
    EXPECT_TRUE(DroitsAttribuables(TypeGenreAutorisation::GA_Consult).Contient(bit)) << bit;
  EXPECT_THROW(GetDroitsEffectifsGroupe(999, d), EExceptionArticleInexistant);
}

// The first pass deletes a group without its users, the second with them. In both the assignments
// go with the group; Martin survives the first because users are kept and the second because he is
// not in that group.
TEST_F(WrappersBaseUtilisateurs, SupprimerUnGroupeAvecSesUtilisateursEpargneLeSuperviseur) {
  const uint32_t spr = E.Base->Utilisateurs().NumeroSuperviseur();
  const uint32_t inv = E.Base->Utilisateurs().NumeroInvite();
  const uint32_t autre = E.Profil("Collège", "49302");
  for (const bool avecUtilisateurs : {false, true}) {
    // Each pass needs its own group, as the call under test deletes it.
    const uint32_t g = E.Groupe(avecUtilisateurs ? "Profs" : "Surveillants");
    if (!avecUtilisateurs) {
      E.Affectation(Profil, Martin, g);
    } else {
      E.Affectation(Profil, spr, g);
      E.Affectation(Profil, inv, g);
      E.Affectation(Profil, Dupont, g);
      // Dupont is in the group on two profiles, so a list of users drawn from the assignments
      // would meet him twice, and a second deletion would fail.
      E.Affectation(autre, Dupont, g);  // collected once
    }
    EXPECT_TRUE(SupprimerGroupeUtilisateurs(g, avecUtilisateurs)) << avecUtilisateurs;
    EXPECT_FALSE(E.Base->Groupes().EnregistrementDe(g));
    EXPECT_EQ(E.Base->Affectations().NombreArticles(), 0u);
    EXPECT_TRUE(E.Base->Utilisateurs().EnregistrementDe(Martin));
  }
  // Of the three users in the group, Dupont alone is deleted: the supervisor and the guest lose
  // their assignment but keep their account.
  EXPECT_FALSE(E.Base->Utilisateurs().EnregistrementDe(Dupont));
  EXPECT_TRUE(E.Base->Utilisateurs().EnregistrementDe(spr));
  EXPECT_TRUE(E.Base->Utilisateurs().EnregistrementDe(inv));
  // The administration group cannot go.
  EXPECT_FALSE(SupprimerGroupeUtilisateurs(Admin(), true));
  EXPECT_TRUE(E.Base->Groupes().EnregistrementDe(Admin()));
}

// Follows one group from creation to its disconnection options, with the refusals along the way: a
// name already used, a second administration group, a new name for the administration group, an
// unknown number.
TEST_F(WrappersBaseUtilisateurs, CreerRenommerEtDeconnecterUnGroupe) {
  uint32_t g = 0;
  EXPECT_TRUE(CreerGroupeUtilisateurs("Profs", TypeGenreAutorisation::GA_Modif, {1, 2}, {3}, g));
  // ASSERT, because the checks that follow read the group by this number.
  ASSERT_NE(g, 0u);
  EXPECT_EQ(Groupe(g).DroitsTessel, (std::vector<uint8_t>{3}));
  uint32_t double_ = 5;
  EXPECT_FALSE(CreerGroupeUtilisateurs("Profs", TypeGenreAutorisation::GA_Modif, {}, {}, double_));
  EXPECT_FALSE(CreerGroupeUtilisateurs("Admin2", TypeGenreAutorisation::GA_Admin, {}, {}, double_));
  EXPECT_TRUE(ModifierNomGroupeUtilisateurs(g, "Enseignants"));
  EXPECT_EQ(Groupe(g).Nom, QStringLiteral("Enseignants"));
  EXPECT_FALSE(ModifierNomGroupeUtilisateurs(Admin(), "Chefs"));
  EXPECT_TRUE(ModifierOptionsDeconnexionGroupeUtilisateurs(g, true, 300));
  EXPECT_TRUE(Groupe(g).DeconnexionAuto);
  EXPECT_EQ(Groupe(g).DelaiDeconnexion, 300u);
  EXPECT_FALSE(ModifierOptionsDeconnexionGroupeUtilisateurs(999, true, 300));
}

}  // namespace
