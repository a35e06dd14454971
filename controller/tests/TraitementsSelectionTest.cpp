// The assignment and server-profile routines over a real user base, the
// search of a free port, and the selection window's rules: its rows in both
// uses, the validation and where the window goes.

#include <gtest/gtest.h>

#include "controller/selection/SelectionUtilisateurs.h"
#include "controller/traitements/TraitementsBaseUtilisateurs.h"
#include "userbase/ecrans/WrappersBaseUtilisateurs.h"
#include "controller/tests/BaseConnecteeEssai.h"

namespace {

// Each test gets its own user base with two plannings, Lycée on port 49301 and Collège on 49302,
// and the helpers set up and read users and assignments through it.
class TraitementsTest : public ::testing::Test {
 protected:
  // Runs before the first fixture is constructed, so the services are registered before the member
  // E is built; SetUp would come after it.
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  void SetUp() override {
    Admin = E.Base->Groupes().NumeroGroupeAdministration();
    Profs = E.Groupe("Profs");
    Lycee = E.Profil("Lycée", "49301");
    College = E.Profil("Collège", "49302");
  }
  // Answers 0 when the user has no assignment on the planning, so tests can compare with 0 to
  // check an absence.
  uint32_t GroupeSur(uint32_t u, uint32_t p) {
    TypeAffectationUtilisateur a;
    return E.Base->Affectations().RechercherAffectation(u, p, a) ? a.NumeroGroupeUtilisateurs : 0;
  }
  uint32_t Potentiel(const QString& login, const QString& nom) {
    const uint32_t n = E.Utilisateur(login, nom);
    // EXPECT_TRUE and not ASSERT_TRUE, which cannot be used in a function that returns a value.
    EXPECT_TRUE(ModifierAdminPotentielUtilisateur(n, true));
    return n;
  }
  // A user who may not become an administrator (the service makes potential ones).
  uint32_t Simple(const QString& login, const QString& nom, const QString& prenom = QString()) {
    const uint32_t n = E.Utilisateur(login, nom, prenom);
    EXPECT_TRUE(ModifierAdminPotentielUtilisateur(n, false));
    return n;
  }
  // A failed ASSERT_TRUE leaves this helper only, not the test that called it.
  void ViderProfils() {
    for (uint32_t n : E.Base->Profils().ListeNumerosArticles()) ASSERT_TRUE(SupprimerProfilServeur(n));
  }

  TBaseConnecteeEssai E;
  uint32_t Admin = 0, Profs = 0, Lycee = 0, College = 0;
};

TEST_F(TraitementsTest, AffecterCreeChangeOuNAppelleRienQuandLeGroupeEstDejaLa) {
  const uint32_t u = E.Utilisateur("dupont", "Dupont");
  EXPECT_TRUE(AffecterUtilisateur(u, Profs, Lycee));
  EXPECT_EQ(GroupeSur(u, Lycee), Profs);
  // Already held: no service call, so nothing reaches the file.
  const QByteArray avant = E.OctetsFichier();
  // The bytes of the file are the evidence here: the return value is true whether or not the
  // service was called.
  EXPECT_TRUE(AffecterUtilisateur(u, Profs, Lycee));
  EXPECT_EQ(E.OctetsFichier(), avant);
  EXPECT_TRUE(AffecterUtilisateur(u, Admin, Lycee));
  EXPECT_EQ(GroupeSur(u, Lycee), Admin);
  EXPECT_NE(E.OctetsFichier(), avant);
  // A raising service (no such group) answers false and changes nothing.
  EXPECT_FALSE(AffecterUtilisateur(u, 9999, Lycee));
  EXPECT_EQ(GroupeSur(u, Lycee), Admin);
  // No assignment exists on Collège, so this failure comes from the creation path, whereas the one
  // on Lycée came from the change of group.
  EXPECT_FALSE(AffecterUtilisateur(u, 9999, College));
  EXPECT_EQ(GroupeSur(u, College), 0u);

  TypeAffectationUtilisateur a;
  ASSERT_TRUE(E.Base->Affectations().RechercherAffectation(u, Lycee, a));
  // The routine takes the article number, not the Ident kept in the record, hence the conversion.
  EXPECT_TRUE(SupprimerAffectationUtilisateur(E.Base->Affectations().NumeroParIdent(a.Ident)));
  EXPECT_EQ(GroupeSur(u, Lycee), 0u);
  EXPECT_FALSE(SupprimerAffectationUtilisateur(9999));

  TypeProfilServeur p;
  p.Nom = QStringLiteral("École");
  p.PortTcpEcoute = QStringLiteral("49400");
  uint32_t n = 0;
  EXPECT_TRUE(CreerProfilServeur(p, n));
  EXPECT_NE(n, 0u);
  EXPECT_FALSE(CreerProfilServeur(p, n));  // the same name again
  // The refused call still overwrites n, which held the number of the first planning, so a stale
  // number cannot pass for a new one.
  EXPECT_EQ(n, 0u);
}

// With the extension withdrawn, each routine must answer false instead of throwing, even for
// numbers that exist.
TEST_F(TraitementsTest, SansBaseToutRendFaux) {
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionNetBaseUtilisateurs::IID);
  EXPECT_FALSE(AffecterUtilisateur(1, Profs, Lycee));
  EXPECT_FALSE(SupprimerAffectationUtilisateur(1));
  EXPECT_FALSE(SupprimerProfilServeur(Lycee));
  // The dictionary is reached through static calls and outlives the test, so the entry goes back
  // under both identifiers.
  TSingletonDictionnaireExtensions::AjouterExtension({IGestionBaseUtilisateurs::IID, IGestionNetBaseUtilisateurs::IID},
                                                     VersIInterface(E.Gestion.get()));
}

// The proposed port counts only when there is no profile. Otherwise the answer is one above the
// largest port, counted from at least 49152; if 65535 is taken, one below the smallest when that
// is above 49152; failing that, the first hole above the smallest. A text that gives no port is
// ignored.
TEST_F(TraitementsTest, LePortLibreProposeSelonLesPortsDesProfils) {
  struct Cas {
    const char* Nom;
    std::vector<QString> Ports;
    int Attendu;
  } cas[] = {
      {"aucun profil", {}, 5000},
      {"suite", {"49300", "49301"}, 49302},
      {"sous 49152", {"8080"}, 49153},
      {"nom de service", {"http"}, 49153},
      {"65535 et plus haut que 49152", {"65535", "50000", "60000"}, 49999},
      {"65535 et 49152: un trou", {"65535", "49152", "49153", "49155"}, 49154},
      {"trou après un nom de service", {"65535", "http", "81"}, 82},
      {"texte sans port", {"65535", "inconnu-xyz", "50000"}, 49999},
  };
  for (const Cas& c : cas) {
    ViderProfils();
    int i = 0;
    // Numbered names keep the profiles distinct, since a second one of the same name is refused.
    for (const QString& port : c.Ports) E.Profil(QStringLiteral("P%1").arg(++i), port);
    EXPECT_EQ(ChercherPortTcpLibre(E.Base->Profils(), 5000), c.Attendu) << c.Nom;
  }
  // The name is looked up in the system's services table, so the machine must know http as 80/tcp.
  EXPECT_EQ(PortDeTexte(QStringLiteral("http")), 80);
  EXPECT_EQ(PortDeTexte(QStringLiteral("inconnu-xyz")), 0);
}

TEST_F(TraitementsTest, LeTrouSousLePlusGrandEtAucunPortLibreJusquA65535) {
  ViderProfils();
  E.Profil(QStringLiteral("P65534"), QStringLiteral("65534"));
  E.Profil(QStringLiteral("P65535"), QStringLiteral("65535"));
  E.Profil(QStringLiteral("P49152"), QStringLiteral("49152"));
  // 65535 rules out going above and 49152 rules out going below, so the search climbs from 49152
  // and stops at 49153.
  EXPECT_EQ(ChercherPortTcpLibre(E.Base->Profils(), 0), 49153);
  // Every port from 49152 to 65535 held (put straight in the table): none.
  // Every port from 49152 to 65535 held: none, whatever the texts' order.
  std::vector<QString> ports;
  // Filled downwards, so that the last element is 49152, the one replaced further on.
  for (int port = 65535; port >= 49152; --port) ports.push_back(QString::number(port));
  // The overload on texts is called directly, which spares creating 16384 profiles in the base.
  EXPECT_EQ(ChercherPortTcpLibre(ports, 0), 0);
  ports.back() = QStringLiteral("http");
  // http brings the smallest port down to 80, so the search starts there and 81 is the first free
  // one.
  EXPECT_EQ(ChercherPortTcpLibre(ports, 0), 81);
}

// The list offers the potential administrators who have no other group on the planning. Claire is
// left out because she is in Profs there, and simple because he is not a potential administrator.
TEST_F(TraitementsTest, SelectionDesAdministrateursDUnPlanning) {
  const uint32_t bernard = Potentiel("bernard", "Bernard");
  const uint32_t alice = Potentiel("alice", "Alice");
  const uint32_t claire = Potentiel("claire", "Claire");
  const uint32_t simple = Simple("simple", "Simple");
  ASSERT_TRUE(AffecterUtilisateur(bernard, Admin, Lycee));
  ASSERT_TRUE(AffecterUtilisateur(claire, Profs, Lycee));
  ASSERT_TRUE(AffecterUtilisateur(simple, Profs, Lycee));

  TSelectionUtilisateurs s;
  TMessageEcran m;
  ASSERT_TRUE(s.RemplirAdministrateurs(Lycee, m));
  ASSERT_EQ(s.NombreLignes(), 2);
  // The arguments are column, then row. Alice comes first although Bernard was created before her.
  EXPECT_EQ(s.TexteCellule(1, 0), QStringLiteral("ALICE"));
  EXPECT_EQ(s.TexteCellule(2, 1), QStringLiteral("Bernard"));
  EXPECT_FALSE(s.Coche(0));
  // A row starts ticked when its user already administers the planning, so validating without a
  // change keeps the assignments.
  EXPECT_TRUE(s.Coche(1));
  ASSERT_EQ(s.Colonnes().size(), 3u);
  EXPECT_EQ(s.Colonnes()[1].Titre, QStringLiteral("Code"));
  EXPECT_EQ(s.Colonnes()[0].Largeur, 45);

  // Alice ticked, Bernard unticked: Alice administers, Bernard's assignment goes, Claire's stays.
  s.Inverser(0);
  s.Inverser(1);
  // Validation applies both directions: a ticked row is given the administration group, an
  // unticked one loses its assignment.
  EXPECT_TRUE(s.ValiderAdministrateurs());
  EXPECT_EQ(GroupeSur(alice, Lycee), Admin);
  EXPECT_EQ(GroupeSur(bernard, Lycee), 0u);
  EXPECT_EQ(GroupeSur(claire, Lycee), Profs);

  // A user deleted meanwhile is skipped.
  ASSERT_TRUE(s.RemplirAdministrateurs(Lycee, m));
  // Deleted after the list was filled, so the row remains but its user cannot be read any more:
  // the cell is empty and validation still succeeds.
  ASSERT_TRUE(SupprimerUtilisateur(alice));
  EXPECT_EQ(s.TexteCellule(1, 0), QString());
  EXPECT_TRUE(s.ValiderAdministrateurs());

  // Every potential administrator has another group there.
  ASSERT_TRUE(AffecterUtilisateur(bernard, Profs, College));
  ASSERT_TRUE(AffecterUtilisateur(claire, Profs, College));
  // Alice is deleted, and Bernard and Claire are both in Profs on Collège, so no row is left and
  // the message is filled in.
  EXPECT_FALSE(s.RemplirAdministrateurs(College, m));
  EXPECT_EQ(m.Texte, QStringLiteral("Pas d'administrateur disponible."));
  EXPECT_EQ(m.Titre, QStringLiteral("Affectation impossible !"));
}

TEST_F(TraitementsTest, SelectionDesUtilisateursAAffecter) {
  const uint32_t bernard = Simple("bernard", "Bernard", "Paul");
  const uint32_t alice = Simple("alice", "Alice");
  const uint32_t claire = Potentiel("claire", "Claire");
  ASSERT_TRUE(AffecterUtilisateur(claire, Profs, College));

  TSelectionUtilisateurs s;
  TMessageEcran m;
  ASSERT_TRUE(s.RemplirUtilisateurs(Profs, Lycee, m));
  // Claire is listed too: her assignment is on Collège, and only one on the planning asked for
  // excludes a user.
  ASSERT_EQ(s.NombreLignes(), 3);
  // This use has two columns, with the code in column 0 where the administrators' list has it in
  // column 1.
  EXPECT_EQ(s.TexteCellule(0, 1), QStringLiteral("BERNARD"));
  EXPECT_EQ(s.TexteCellule(1, 1), E.Base->Utilisateurs().GetLibelleUtilisateur(bernard));
  ASSERT_EQ(s.Colonnes().size(), 2u);
  // Takes row indexes, here Alice and Bernard; Claire, in row 2, must stay without an assignment.
  s.AffecterSelection({0, 1});
  EXPECT_EQ(GroupeSur(alice, Lycee), Profs);
  EXPECT_EQ(GroupeSur(bernard, Lycee), Profs);
  EXPECT_EQ(GroupeSur(claire, Lycee), 0u);

  // The administration group lists potential administrators only.
  ASSERT_TRUE(s.RemplirUtilisateurs(Admin, Lycee, m));
  EXPECT_EQ(s.NombreLignes(), 1);
  ASSERT_TRUE(AffecterUtilisateur(claire, Profs, Lycee));
  // All three users now have a group on Lycée, so both lists are empty; only the wording depends
  // on the group asked for.
  EXPECT_FALSE(s.RemplirUtilisateurs(Admin, Lycee, m));
  EXPECT_EQ(m.Texte, QStringLiteral("Pas d'administrateur disponible."));
  EXPECT_FALSE(s.RemplirUtilisateurs(Profs, Lycee, m));
  EXPECT_EQ(m.Texte, QStringLiteral("Pas d'utilisateur disponible."));
  EXPECT_EQ(m.Titre, QStringLiteral("Affectation impossible !"));
}

// A list from 100 to 300 puts the window at x = 300, and y is 12 above the list's top: 88. Without
// room on the right it goes to the left, 600 - 300 = 300. With room on neither side it is centred:
// (1000 - 300) / 2 = 350 and (800 - 200) / 2 = 300. When 688 + 200 passes the bottom, only y is
// centred. A list at x = 0 gives x = 0, not 200.
TEST(PlacementSelectionTest, ADroiteAGaucheOuAuCentre) {
  const QRect ecran(0, 0, 1000, 800);
  const QRect fenetre(0, 0, 300, 200);
  struct Cas {
    const char* Nom;
    QRect Liste;
    QPoint Attendu;
  } cas[] = {
      {"à droite", QRect(100, 100, 200, 300), QPoint(300, 88)},
      {"à gauche", QRect(600, 100, 200, 300), QPoint(300, 88)},
      {"au centre", QRect(250, 100, 600, 300), QPoint(350, 300)},
      {"trop bas: centrée", QRect(100, 700, 200, 50), QPoint(300, 300)},
      {"gauche 0: rien à côté", QRect(0, 100, 200, 300), QPoint(0, 88)},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TSelectionUtilisateurs::Placer(c.Liste, fenetre, ecran).topLeft(), c.Attendu) << c.Nom;
}

}  // namespace
