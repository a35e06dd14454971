// The users screen's rules over a real user base: the rows and columns, the
// light cells, the creation row, the edits and their refusals, the toggles,
// the deletion, the next cell and the recovery of another users file.

#include <gtest/gtest.h>

#include <QFile>

#include "controller/utilisateurs/ListeUtilisateurs.h"
#include "userbase/ecrans/WrappersBaseUtilisateurs.h"
#include "controller/tests/BaseConnecteeEssai.h"

namespace {

// Runs the users screen's logic against a real user base, with no window in the first tests. The
// fixture creates three ordinary users, connects the SPR and builds the rows; a test then edits
// through the screen and reads the base again to see what was stored. Rows are sorted by login, so
// they are found by user number and rebuilt when logins or users change. The recovery tests
// replace the base with another file, log the calls made to the server and must reconnect to the
// new base afterwards. The last test hosts the real widget under different parents.
class ListeUtilisateursTest : public ::testing::Test {
 protected:
  // Runs before the first fixture object is constructed, so the services are registered by the
  // time E is built.
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  void SetUp() override {
    // The creation order martin, adam, zoe differs from the login order, so the sorted rows
    // expected below cannot come from the order of creation.
    Martin = E.Utilisateur("martin", "Martin", "Paul");
    Adam = E.Utilisateur("adam", "Adam", "Eve");
    Zoe = E.Utilisateur("zoe", "Zoé");
    // The service makes potential administrators; the creation row does not.
    for (uint32_t n : {Martin, Adam, Zoe}) EXPECT_TRUE(ModifierAdminPotentielUtilisateur(n, false));
    Spr = E.Base->Utilisateurs().NumeroSuperviseur();
    // The supervisor is the connected user by default; a test that needs another administrator
    // switches it itself.
    Ecran.DefinirConnecte(E.Base->Utilisateurs().IdentParNumero(Spr));
    Ecran.Construire();
  }
  // The list row of user N.
  int Ligne(uint32_t n) const {
    // Walks the data rows and shifts each index by the two fixed rows: MARTIN, second by login,
    // has index 1 and so row 3. A user who is not listed gives -1. The result is a position, so it
    // goes stale when a rebuild adds, removes or reorders rows.
    for (int r = 0; r < Ecran.NombreLignesDonnees(); ++r)
      if (Ecran.UtilisateurDeLigne(r + TListeUtilisateurs::FixedRows) == n) return r + TListeUtilisateurs::FixedRows;
    return -1;
  }
  // Reads from the base and not from the screen, so a check on the result proves that the edit was
  // stored.
  TypeUtilisateur Lire(uint32_t n) const { return E.Base->Utilisateurs().Lire(n); }
  void Recharger() { Ecran.Construire(); }

  TBaseConnecteeEssai E;
  // Declared after E, so it is destroyed first, while the base it was built from still exists.
  TListeUtilisateurs Ecran;
  uint32_t Martin = 0, Adam = 0, Zoe = 0, Spr = 0;
};

TEST_F(ListeUtilisateursTest, OnzeColonnesEtTousLesUtilisateursSaufLInviteDansLOrdreDesLogins) {
  const std::vector<TColonneUtilisateurs>& c = TListeUtilisateurs::Colonnes();
  // The internal names do not follow the display order: the column at index 3 is named "10" and
  // the last one "06". The rest of the tests address columns by index, not by these names.
  const char* const noms[] = {"00", "01", "07", "10", "02", "03", "04", "05", "08", "09", "06"};
  const char* const titres[] = {"Id. de connexion", "Nom", "Prénom", "Civ.", "Adm.", "Mot de passe",
                                "V", "Email", "Tél. Fixe", "Tél. portable", "Ident. LDAP"};
  const int largeurs[] = {100, 100, 80, 30, 32, 80, 20, 100, 80, 80, 100};
  // Stops the test on a wrong count, because the loop uses c.size() to index three arrays of
  // eleven entries.
  ASSERT_EQ(c.size(), 11u);
  for (std::size_t i = 0; i < c.size(); ++i) {
    EXPECT_STREQ(c[i].Nom, noms[i]);
    EXPECT_EQ(c[i].Titre, QString::fromUtf8(titres[i]));
    EXPECT_EQ(c[i].Largeur, largeurs[i]);
  }
  EXPECT_TRUE(c[4].Hint.startsWith(QStringLiteral("Administrateurs : ")));
  EXPECT_TRUE(c[6].Hint.startsWith(QStringLiteral("Verrou : ")));
  EXPECT_EQ(TListeUtilisateurs::FixedRows, 2);
  EXPECT_EQ(TListeUtilisateurs::HauteurLigne, 19);
  EXPECT_EQ(TListeUtilisateurs::LibelleCreation(), QStringLiteral("Cliquez ici pour créer un utilisateur"));

  QStringList logins;
  // Data starts at row 2, after the fixed rows. The logins were given in lower case and come back
  // in upper case.
  for (int r = 0; r < Ecran.NombreLignesDonnees(); ++r) logins << Ecran.TexteCellule(0, r + 2);
  EXPECT_EQ(logins, QStringList({"ADAM", "MARTIN", "SPR", "ZOE"}));
  // Row 1 is the creation row and row 6 is one past the end, as four users fill rows 2 to 5. Both
  // answer 0, which stands for no user.
  EXPECT_EQ(Ecran.UtilisateurDeLigne(1), 0u);
  EXPECT_EQ(Ecran.UtilisateurDeLigne(6), 0u);
  EXPECT_EQ(Ecran.InfoFantome(Ligne(Martin)), E.Base->Utilisateurs().GetLibelleUtilisateur(Martin));
  // A row far outside the list gives an empty text.
  EXPECT_EQ(Ecran.InfoFantome(99), QString());
}

TEST_F(ListeUtilisateursTest, CellulesLegeresSelonLaLigneLaColonneEtLAdministrateurConnecte) {
  // Created after SetUp built the rows, so this user appears in the list only after the rebuild in
  // the loop.
  const uint32_t autreAdmin = E.Utilisateur("chef", "Chef");
  struct Cas {
    bool Superviseur;
    bool LigneSPR;
    // Column indexes expected to be light. A column left out of the list must not be light, so a
    // missing light cell and an extra one both fail.
    std::vector<int> Legeres;
  } cas[] = {
      {true, true, {0, 1, 2, 3, 4, 6, 10}},
      {true, false, {10}},
      {false, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {false, false, {4, 5, 10}},
  };
  for (const Cas& c : cas) {
    // The connected user is set before the rebuild, as in SetUp, so the rows and the supervisor
    // flag are checked in the same state.
    Ecran.DefinirConnecte(E.Base->Utilisateurs().IdentParNumero(c.Superviseur ? Spr : autreAdmin));
    Recharger();
    ASSERT_EQ(Ecran.EstSuperviseurConnecte(), c.Superviseur);
    // Looked up after the rebuild, because CHEF now sorts between ADAM and MARTIN and moves MARTIN
    // from row 3 to row 4.
    const int ligne = Ligne(c.LigneSPR ? Spr : Martin);
    for (int col = 0; col < 11; ++col) {
      const bool attendu = std::find(c.Legeres.begin(), c.Legeres.end(), col) != c.Legeres.end();
      EXPECT_EQ(Ecran.CelluleLegere(col, ligne), attendu)
          << "superviseur " << c.Superviseur << " ligne SPR " << c.LigneSPR << " colonne " << col;
    }
  }
}

TEST_F(ListeUtilisateursTest, LaLigneDeCreationCreeUnUtilisateurStandardQuiNEstPasAdministrateur) {
  // An existing login is refused and the cell stays open.
  TResultatEdition r = Ecran.ValiderEdition(0, 1, true, QStringLiteral("Martin"));
  EXPECT_FALSE(r.Valide);
  EXPECT_EQ(r.Message.Texte, QStringLiteral("Identifiant déjà existant"));
  EXPECT_FALSE(Ecran.ValiderEdition(0, 1, true, QString()).Valide);
  EXPECT_TRUE(Ecran.OuvrirEdition(0, 1, true).Obligatoire);
  EXPECT_EQ(Ecran.OuvrirEdition(0, 1, true).LongueurMax, 32);
  EXPECT_FALSE(Ecran.OuvrirEdition(2, 1, true).Obligatoire);

  // Surrounding spaces are dropped and the login is put in upper case before it is kept: "  durand
  // " becomes DURAND.
  ASSERT_TRUE(Ecran.ValiderEdition(0, 1, true, QStringLiteral("  durand ")).Valide);
  EXPECT_EQ(Ecran.TexteCreation(0), QStringLiteral("DURAND"));
  // The name is as mandatory as the login. The refusal does not lose the pending login, since the
  // next two steps complete the same creation.
  EXPECT_FALSE(Ecran.ValiderEdition(1, 1, true, QString()).Valide);
  ASSERT_TRUE(Ecran.ValiderEdition(1, 1, true, QStringLiteral("Durand")).Valide);
  EXPECT_EQ(Ecran.TexteCreation(1), QStringLiteral("Durand"));
  // The first name is the last step: login and name were only held by the screen until now, and
  // this call creates the user from all three. An empty message means success.
  r = Ecran.ValiderEdition(2, 1, true, QStringLiteral("Luc"));
  EXPECT_TRUE(r.Message.Vide());
  const uint32_t n = E.ParLogin("durand");
  ASSERT_NE(n, 0u);
  EXPECT_EQ(Lire(n).Nom, QStringLiteral("Durand"));
  EXPECT_EQ(Lire(n).Prenom, QStringLiteral("Luc"));
  EXPECT_EQ(Lire(n).GenreUtilisateur, TypeGenreUtilisateur::GU_Standard);
  EXPECT_FALSE(Lire(n).AdminPotentiel);
  // The held texts are cleared after a creation, so the row is ready for another user.
  EXPECT_EQ(Ecran.TexteCreation(1), QString());

  // Leaving the name forgets it.
  ASSERT_TRUE(Ecran.ValiderEdition(0, 1, true, QStringLiteral("autre")).Valide);
  ASSERT_TRUE(Ecran.ValiderEdition(1, 1, true, QStringLiteral("Oublié")).Valide);
  Ecran.AbandonnerNomCreation();
  EXPECT_EQ(Ecran.TexteCreation(1), QString());

  // The same name and first name as another user: nothing is created.
  const uint32_t avant = E.Base->Utilisateurs().NombreArticles();
  ASSERT_TRUE(Ecran.ValiderEdition(0, 1, true, QStringLiteral("pmartin")).Valide);
  ASSERT_TRUE(Ecran.ValiderEdition(1, 1, true, QStringLiteral("Martin")).Valide);
  // The login PMARTIN is free, so the first two steps pass; the clash is on the pair Martin and
  // Paul, which is complete only once the first name arrives.
  r = Ecran.ValiderEdition(2, 1, true, QStringLiteral("Paul"));
  EXPECT_EQ(r.Message.Texte, QStringLiteral("Cet utilisateur existe déjà"));
  EXPECT_EQ(E.Base->Utilisateurs().NombreArticles(), avant);
  EXPECT_EQ(E.ParLogin("pmartin"), 0u);
}

TEST_F(ListeUtilisateursTest, LesEditionsAvecLeursLongueursEtLesRefusDeLaLigneDuSuperviseur) {
  const int m = Ligne(Martin);
  // Paired by position with the columns below: column 5, the password, takes 12 characters and
  // column 7, the email, takes 80. Columns 4 and 6 are absent because they are toggled, not typed.
  const int longueurs[] = {32, 32, 32, 30, 12, 80, 20, 20};
  const int colonnes[] = {0, 1, 2, 3, 5, 7, 8, 9};
  for (int i = 0; i < 8; ++i) {
    const TOuvertureEdition o = Ecran.OuvrirEdition(colonnes[i], m, false);
    EXPECT_TRUE(o.Ouvrir) << colonnes[i];
    EXPECT_EQ(o.LongueurMax, longueurs[i]) << colonnes[i];
  }
  // The LDAP identifier cannot be edited, even by the supervisor.
  EXPECT_FALSE(Ecran.OuvrirEdition(10, m, false).Ouvrir);
  EXPECT_EQ(Ecran.OuvrirEdition(1, m, false).Initial, QStringLiteral("Martin"));

  const QString nomSpr = Lire(Spr).Nom;
  const char* const refus[] = {"Impossible de modifier l'identifiant de connexion",
                               "Impossible de modifier le nom de l'utilisateur",
                               "Impossible de modifier le prénom de l'utilisateur",
                               "Impossible de modifier la civilité de l'utilisateur"};
  // The supervisor is connected here and is still refused on their own login, name, first name and
  // title. The refusal quotes the stored name, whichever of the four columns was asked for.
  for (int col = 0; col < 4; ++col) {
    const TOuvertureEdition o = Ecran.OuvrirEdition(col, Ligne(Spr), false);
    EXPECT_FALSE(o.Ouvrir);
    EXPECT_EQ(o.Refus.Texte, QString::fromUtf8(refus[col]) + " '" + nomSpr + "' !");
  }

  struct Cas {
    int Col;
    QString Texte;
    // True lets the editor close, which does not mean that the value was stored: on an existing
    // user the login "adam" closes with a message and MARTIN stays. The creation row differs, as
    // it answers false to the same clash.
    bool Valide;
    QString Message;
    std::function<bool(const TypeUtilisateur&)> Verifier;
  } cas[] = {
      {0, "adam", true, "Identifiant déjà existant",
       [](const TypeUtilisateur& u) { return u.LoginUtilisateur.GetValeur() == "MARTIN"; }},
      {0, "pmartin", true, "", [](const TypeUtilisateur& u) { return u.LoginUtilisateur.GetValeur() == "PMARTIN"; }},
      {1, "", false, "", [](const TypeUtilisateur& u) { return u.Nom == "Martin"; }},
      {1, "Adam", true, "", [](const TypeUtilisateur& u) { return u.Nom == "Adam"; }},
      {2, "Eve", true, "Cet utilisateur existe déjà", [](const TypeUtilisateur& u) { return u.Prenom == "Paul"; }},
      {2, "", true, "", [](const TypeUtilisateur& u) { return u.Prenom.isEmpty(); }},
      {3, "M.", true, "", [](const TypeUtilisateur& u) { return u.Civilite == "M."; }},
      {7, " \tp@x.fr \r", true, "", [](const TypeUtilisateur& u) { return u.Email == "p@x.fr"; }},
      {8, "0102030405", true, "", [](const TypeUtilisateur& u) { return u.NumTelephoneFixe == "0102030405"; }},
      {9, "0607080910", true, "", [](const TypeUtilisateur& u) { return u.NumTelephonePortable == "0607080910"; }},
  };
  // The cases share one user and run in order, so each starts from what the previous ones stored.
  // The name becomes Adam in the fourth case, which is why the first name Eve then clashes with
  // the existing Adam Eve in the fifth and Paul is kept.
  for (const Cas& c : cas) {
    // The row is looked up on each pass because the list is rebuilt after each edit and the login
    // that sorts it may have changed.
    const TResultatEdition r = Ecran.ValiderEdition(c.Col, Ligne(Martin), false, c.Texte);
    EXPECT_EQ(r.Valide, c.Valide) << c.Col << " " << c.Texte.toStdString();
    EXPECT_EQ(r.Message.Texte, c.Message) << c.Col << " " << c.Texte.toStdString();
    EXPECT_TRUE(c.Verifier(Lire(Martin))) << c.Col << " " << c.Texte.toStdString();
    Recharger();
  }
}

TEST_F(ListeUtilisateursTest, LeMotDePasseSeulementParLeSuperviseurMajusculesEtForce) {
  const int m = Ligne(Martin);
  // The user may not change this password, yet the supervisor can below: the lock does not bind
  // the supervisor.
  ASSERT_FALSE(Lire(Martin).MDPModifiable);
  // The editor opens empty; an empty entry keeps the password.
  const TOuvertureEdition o = Ecran.OuvrirEdition(5, m, false);
  EXPECT_TRUE(o.Ouvrir && o.MotDePasse);
  EXPECT_EQ(o.LongueurMax, 12);
  EXPECT_EQ(o.Initial, QString());
  // Passwords are stored in upper case, so "secret" is read back as SECRET.
  EXPECT_TRUE(Ecran.ValiderEdition(5, m, false, QStringLiteral("secret")).Valide);
  EXPECT_EQ(Lire(Martin).MotDePasse.GetValeur(), QStringLiteral("SECRET"));
  EXPECT_TRUE(Ecran.ValiderEdition(5, m, false, QString()).Valide);
  EXPECT_EQ(Lire(Martin).MotDePasse.GetValeur(), QStringLiteral("SECRET"));
  // Thirteen characters, one more than the limit. The validation checks the length itself and does
  // not count on the editor to stop the typing.
  EXPECT_FALSE(Ecran.ValiderEdition(5, m, false, QStringLiteral("0123456789abc")).Valide);
  // A fixed mask, whatever the length.
  EXPECT_EQ(Ecran.TexteCellule(5, m), TListeUtilisateurs::MasqueMotDePasse());
  // Adam has no password, so his cell is empty and shows no mask.
  EXPECT_EQ(Ecran.TexteCellule(5, Ligne(Adam)), QString());

  // Changes the role without rebuilding the rows, so m still designates Martin.
  Ecran.SetSuperviseurConnecte(false);
  EXPECT_EQ(Ecran.OuvrirEdition(5, m, false).Refus.Texte, QStringLiteral("Seul le SPR peut modifier les mots de passe."));
  // On the supervisor's row the refusal naming that user comes before the general one about the
  // SPR.
  EXPECT_EQ(Ecran.OuvrirEdition(5, Ligne(Spr), false).Refus.Texte,
            QStringLiteral("Impossible de modifier le mot de passe de l'utilisateur '") + Lire(Spr).Nom + "' !");
  // The validation checks the role again: the editor may close, but nothing is written and SECRET
  // stays.
  EXPECT_TRUE(Ecran.ValiderEdition(5, m, false, QStringLiteral("autre")).Valide);
  EXPECT_EQ(Lire(Martin).MotDePasse.GetValeur(), QStringLiteral("SECRET"));
}

TEST_F(ListeUtilisateursTest, LesBasculesAdministrateurEtVerrou) {
  const uint32_t profil = E.Profil("Lycée", "49301");
  const uint32_t admin = E.Base->Groupes().NumeroGroupeAdministration();
  // Adam is both a potential administrator and a member of the administration group for one
  // profile. That membership is what blocks the toggle below.
  ASSERT_TRUE(ModifierAdminPotentielUtilisateur(Adam, true));
  E.Affectation(profil, Adam, admin);

  EXPECT_EQ(Ecran.Basculer(4, Ligne(Spr)).Message.Texte, QStringLiteral("Le superviseur est toujours administrateur !"));
  TResultatEdition r = Ecran.Basculer(4, Ligne(Adam));
  EXPECT_EQ(r.Message.Texte, QStringLiteral("Cet utilisateur est déjà administrateur d'un planning."));
  EXPECT_EQ(r.Message.Titre, QStringLiteral("Modification impossible !"));
  EXPECT_TRUE(Lire(Adam).AdminPotentiel);
  // Martin's flag starts at false, cleared in SetUp, so one toggle sets it. The cell image follows
  // at once, with no rebuild.
  EXPECT_TRUE(Ecran.Basculer(4, Ligne(Martin)).Actualiser);
  EXPECT_TRUE(Lire(Martin).AdminPotentiel);
  EXPECT_TRUE(Ecran.ImageCellule(4, Ligne(Martin)));

  // The earlier value is read first, so the check holds whichever way the lock starts.
  const bool verrou = Lire(Martin).MDPModifiable;
  EXPECT_TRUE(Ecran.Basculer(6, Ligne(Martin)).Actualiser);
  EXPECT_NE(Lire(Martin).MDPModifiable, verrou);
  EXPECT_EQ(Ecran.Basculer(6, Ligne(Spr)).Message.Texte,
            QStringLiteral("Impossible de modifier le verrouillage du mot de passe pour l'utilisateur '") + Lire(Spr).Nom +
                "' !");

  // Another administrator: column 4 refused, column 6 works.
  Ecran.SetSuperviseurConnecte(false);
  EXPECT_EQ(Ecran.Basculer(4, Ligne(Zoe)).Message.Texte,
            QStringLiteral("Seul le SPR peut permettre à un utilisateur de devenir administrateur."));
  EXPECT_FALSE(Lire(Zoe).AdminPotentiel);
  // The password lock stays open to an administrator who is not the supervisor, unlike the
  // administrator flag.
  EXPECT_TRUE(Ecran.Basculer(6, Ligne(Zoe)).Actualiser);
}

TEST_F(ListeUtilisateursTest, LaSuppressionSelonLeSuperviseurEtLesAffectations) {
  const uint32_t profil = E.Profil("Lycée", "49301");
  const uint32_t groupe = E.Groupe("Profs");
  // Gives Adam the assignment that separates him from Martin in the deletions below.
  const uint32_t affectation = E.Affectation(profil, Adam, groupe);
  ASSERT_NE(affectation, 0u);

  EXPECT_EQ(Ecran.RefusSuppression(Ligne(Spr)).Texte, QStringLiteral("Il est impossible de supprimer l'utilisateur SPR."));
  // The deletion applies the refusal itself, so a caller that skips RefusSuppression still cannot
  // delete the SPR.
  EXPECT_FALSE(Ecran.Supprimer(Ligne(Spr)));
  // The question quotes the login, in upper case, and not the user's name.
  EXPECT_EQ(Ecran.QuestionSuppression(Ligne(Martin)), QStringLiteral("Voulez-vous vraiment supprimer l'utilisateur 'MARTIN'?"));

  Ecran.SetSuperviseurConnecte(false);
  EXPECT_EQ(Ecran.RefusSuppression(Ligne(Adam)).Texte,
            QStringLiteral("Impossible de supprimer un utilisateur affecté à un profil d'utilisation pour au moins un planning !"));
  EXPECT_FALSE(Ecran.Supprimer(Ligne(Adam)));
  EXPECT_TRUE(E.Base->Utilisateurs().ArticleExiste(Adam));
  // Martin has no assignment, so an administrator other than the supervisor may delete him.
  EXPECT_TRUE(Ecran.Supprimer(Ligne(Martin)));
  EXPECT_FALSE(E.Base->Utilisateurs().ArticleExiste(Martin));
  // The rows still count Martin; the rebuild leaves ADAM, SPR and ZOE before the next lookup.
  Recharger();

  Ecran.SetSuperviseurConnecte(true);
  // The supervisor may delete an assigned user, and the assignment goes with the user.
  EXPECT_TRUE(Ecran.RefusSuppression(Ligne(Adam)).Vide());
  EXPECT_TRUE(Ecran.Supprimer(Ligne(Adam)));
  EXPECT_FALSE(E.Base->Utilisateurs().ArticleExiste(Adam));
  EXPECT_FALSE(E.Base->Affectations().ArticleExiste(affectation));
}

TEST_F(ListeUtilisateursTest, LaCelluleSuivanteDescendVersUnUtilisateurSansValeur) {
  // Rows: ADAM, MARTIN, SPR, ZOE; only MARTIN and ZOE... get passwords below.
  TypeMotDePasseCrypte m;
  m.SetValeur(QStringLiteral("x"));
  ASSERT_TRUE(ModifierMotDePasseUtilisateur(Martin, m, true));
  ASSERT_TRUE(ModifierMotDePasseUtilisateur(Spr, m, true));
  // Four users after two fixed rows put the last one at row 5.
  const int derniere = 2 + Ecran.NombreLignesDonnees() - 1;
  // Martin and the SPR have a password, so the first row below ADAM without one is ZOE: from row 2
  // to row 5, a shift of 3.
  EXPECT_EQ(Ecran.DecalageSuivant(5, Ligne(Adam)), Ligne(Zoe) - Ligne(Adam));
  // Nothing lies below ZOE, so the shift leads one row past the end: 6 - 5 = 1. Landing outside
  // the list is how the end of the edit is expressed.
  EXPECT_EQ(Ecran.DecalageSuivant(5, Ligne(Zoe)), derniere + 1 - Ligne(Zoe));
  // Logins and names are never empty: past the last row.
  EXPECT_EQ(Ecran.DecalageSuivant(0, Ligne(Adam)), derniere + 1 - Ligne(Adam));
  EXPECT_EQ(Ecran.DecalageSuivant(1, Ligne(Adam)), derniere + 1 - Ligne(Adam));
  // Other columns end the edit even when the cells below are empty.
  EXPECT_EQ(Ecran.DecalageSuivant(7, Ligne(Adam)), derniere + 1 - Ligne(Adam));
}

TEST(RecuperationUtilisateursTest, VersionsFiltreEtQuestion) {
  const QStringList versions = TListeUtilisateurs::LibellesVersions();
  EXPECT_EQ(versions, QStringList({" 2012", " 2011", " 2010", " 2009", " 2008", " 2007", " 2006"}));
  // The version label carries its own leading space, which separates it from the prefix in the
  // proposed file name.
  EXPECT_EQ(TListeUtilisateurs::NomFichierPropose("/donnees", versions[1]), QStringLiteral("/donnees/DudEruRA 2011.Profils"));
  EXPECT_EQ(TListeUtilisateurs::FiltreRecuperation(), QStringLiteral("Fichier utilisateurs |*.Prs;*.Profils"));
  const QString base = QStringLiteral(
      "Tous les utilisateurs, profils et plannings déjà existants vont être remplacés par ceux définis dans le "
      "fichier DudEruRA 2011.Profils.");
  // The question shows the file name without its folder. The flag adds the line saying that the
  // controller will be stopped.
  EXPECT_EQ(TListeUtilisateurs::QuestionRecuperation("/x/DudEruRA 2011.Profils", false),
            base + "\r\nConfirmez-vous cette récupération ?");
  EXPECT_EQ(TListeUtilisateurs::QuestionRecuperation("/x/DudEruRA 2011.Profils", true),
            base + "\r\nPour cela le contrôleur va être désactivé.\r\nConfirmez-vous cette récupération ?");
}

class RecuperationBaseTest : public ListeUtilisateursTest {
 protected:
  // EnService is what the fake server answers about its state and Refuse makes the stop fail.
  // Appels keeps the calls in order, which is what the tests compare.
  struct TJournal {
    bool EnService = false;
    bool Refuse = false;
    QStringList Appels;
  } J;
  // The functions capture the fixture and read J when they are called, so settings changed after
  // this call still count.
  TServeurRecuperation Serveur() {
    TServeurRecuperation s;
    s.EstTcpActif = [this] { return J.EnService; };
    s.Desactiver = [this] {
      // Logged before the answer, so a refused stop also appears in the journal.
      J.Appels << "desactiver";
      return !J.Refuse;
    };
    s.Activer = [this] { J.Appels << "activer"; };
    s.Verrouiller = [this] { J.Appels << "verrouiller"; };
    return s;
  }
  // The example users file, copied beside the base (the replacement locks it).
  QString Exemple() {
    const QString copie = E.Dossier.filePath(QStringLiteral("DudEruRA 2011.Profils"));
    // QFile::copy does not overwrite an existing file, and the loop in the first recovery test
    // asks for the copy twice.
    QFile::remove(copie);
    EXPECT_TRUE(QFile::copy(QStringLiteral(KV_DONNEES_UTI "/base-exemple.profils"), copie));
    return copie;
  }
  // A replacement makes a new base: the test's proxies list goes to it.
  void Rebrancher() {
    // The list is released before the new base is fetched, because it was built on the previous
    // one. E.Base is then read again from Gestion and a new list attached to it.
    E.Liste.reset();
    E.Base = E.Gestion->GetBaseXi();
    E.Liste = std::make_unique<TProxiesServicesLocauxUTI>(E.Base);
    TSetupBaseXi::SetListeProxies(*E.Base, E.Liste.get());
  }
};

TEST_F(RecuperationBaseTest, LeFichierRemplaceLaBaseEtLeServeurRevientSeulementSIlEtaitEnService) {
  struct Cas {
    bool EnService;
    QStringList Appels;
  } cas[] = {{false, {"verrouiller"}}, {true, {"desactiver", "verrouiller", "activer"}}};
  for (const Cas& c : cas) {
    // Clears the calls logged by the previous pass.
    J = {};
    J.EnService = c.EnService;
    TMessageEcran message;
    EXPECT_TRUE(TListeUtilisateurs::Recuperer(Exemple(), Serveur(), message))
        << message.Texte.toStdString();
    Rebrancher();
    EXPECT_EQ(J.Appels, c.Appels);
    TBaseXiUtilisateurs* base = E.Gestion->GetBaseXi();
    // Martin came from the fixture and jdupont comes from the example file, so the two lookups
    // together show that the content was replaced and not merged.
    EXPECT_EQ(base->Utilisateurs().RechercherParLogin(TServicesUTIEssai::Login("martin")), 0u);
    EXPECT_NE(base->Utilisateurs().RechercherParLogin(TServicesUTIEssai::Login("jdupont")), 0u);
  }
}

TEST_F(RecuperationBaseTest, UnArretRefuseOuUnFichierIllisibleRendFauxEtLeDit) {
  J.EnService = true;
  J.Refuse = true;
  TMessageEcran message;
  EXPECT_FALSE(TListeUtilisateurs::Recuperer(Exemple(), Serveur(), message));
  EXPECT_FALSE(message.Vide());
  // A refused stop ends the recovery: nothing is locked or restarted, and the base still holds
  // martin.
  EXPECT_EQ(J.Appels, QStringList({"desactiver"}));
  EXPECT_NE(E.ParLogin("martin"), 0u);

  J = {};
  J.EnService = true;
  const QString illisible = E.Dossier.filePath("illisible.Profils");
  QFile f(illisible);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("pas une base");
  // Closed before the recovery so that the text is really on disk when the file is read.
  f.close();
  EXPECT_FALSE(TListeUtilisateurs::Recuperer(illisible, Serveur(), message));
  Rebrancher();
  EXPECT_FALSE(message.Vide());
  // The server was stopped before the file proved unreadable, so it is started again even though
  // the recovery fails.
  EXPECT_EQ(J.Appels, QStringList({"desactiver", "verrouiller", "activer"}));
  EXPECT_NE(E.Gestion->GetBaseXi()->Utilisateurs().RechercherParLogin(TServicesUTIEssai::Login("martin")), 0u);
}

}  // namespace

#include "controller/utilisateurs/FicheListeUtilisateurs.h"
#include "controls/enveloppes/ComboSkin.h"
#include "lists/skinliste/SkinListe.h"

namespace {

TEST_F(ListeUtilisateursTest, LEcranLitLAdministrateurConnecteParSesParentsEtMontreLaListe) {
  const uint32_t chef = E.Utilisateur("chef", "Chef");
  THoteConnecteEssai superviseur(E.Base->Utilisateurs().IdentParNumero(Spr));
  THoteConnecteEssai autre(E.Base->Utilisateurs().IdentParNumero(chef));
  // Stands between the screen and its host, so the connected administrator must be searched for
  // beyond the direct parent.
  QWidget intermediaire(&superviseur);
  TFicheListeUtilisateurs fiche;
  fiche.SetParent(&intermediaire);
  EXPECT_TRUE(fiche.Logique().EstSuperviseurConnecte());
  fiche.SetParent(&autre);
  EXPECT_FALSE(fiche.Logique().EstSuperviseurConnecte());
  // Without such a parent the flag stays.
  QWidget seul;
  fiche.SetParent(&seul);
  EXPECT_FALSE(fiche.Logique().EstSuperviseurConnecte());
  // seul is destroyed before fiche, and a QWidget deletes its children; detaching keeps it from
  // deleting an object that lives on the stack.
  fiche.SetParent(nullptr);

  TBRSkinListe* liste = fiche.ListeUtilisateurs();
  EXPECT_EQ(liste->Modele().FixedRows(), 2);
  EXPECT_EQ(liste->Modele().DefaultRowHeight(), 19);
  EXPECT_EQ(liste->Colonnes().GetNombreColonnes(), 11);
  // Two fixed rows and five users: ADAM, CHEF, MARTIN, SPR and ZOE.
  EXPECT_EQ(liste->Modele().RowCount(), 2 + 5);
  EXPECT_EQ(liste->Modele().LibelleCreationLong, QStringLiteral("Cliquez ici pour créer un utilisateur"));
  EXPECT_EQ(liste->Modele().LibelleCreationCourt, QStringLiteral("Cliquez ici pour créer un utilisateur"));
  EXPECT_EQ(fiche.CBVersions()->count(), 7);
  // The second entry is selected at the start, not the most recent version.
  EXPECT_EQ(fiche.CBVersions()->currentText(), QStringLiteral(" 2011"));
  IActualisable* actualisable = nullptr;
  EXPECT_EQ(fiche.QueryInterface(IActualisable::IID, reinterpret_cast<void**>(&actualisable)), S_OK);
  ASSERT_TRUE(SupprimerUtilisateur(chef));
  // The user was deleted directly in the base, outside the screen; this call brings the list down
  // to four users.
  actualisable->Actualiser();
  EXPECT_EQ(liste->Modele().RowCount(), 2 + 4);
}

}  // namespace
