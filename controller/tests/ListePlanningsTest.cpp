// The plannings screen's rules over a real user base: the rows by name, the
// columns, the light cells and the texts of each state, the refusals of a
// non-administrator (asked at each edit), the rename, the port, the detach
// and the details of a connected data server.

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include "controller/application/InformationApplicationKV.h"
#include "controller/plannings/ListePlannings.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "network/connexions/ClientIP.h"
#include "userbase/tests/BaseInitialeEssai.h"

namespace {

// The controller's application information, registered for the test's length.
struct TInformationKVEssai {
  // Registration goes into a process-wide dictionary, so an instance must stay in scope for as
  // long as the test needs the version texts that depend on it.
  TInformationKVEssai() {
    AjouterService<IInformationApplication>(
        Creer<TInformationApplicationKV>(QStringLiteral("CONTROLEUR"), GenreProgramme::Controleur));
  }
  // Removal by IID on scope exit keeps the registration from leaking into later tests of the same
  // binary.
  ~TInformationKVEssai() { TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID); }
};

// Each test gets its own user base with two plannings, three ordinary users and the supervisor
// logged in. The tests change states and logins through the helpers, then question the screen
// object.
class ListePlanningsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  void SetUp() override {
    Spr = E.Base->Utilisateurs().NumeroSuperviseur();
    // Connecte holds a user's ident, whereas Spr, Chef, Adjoint and Autre hold numbers. Assigning
    // a number directly to Connecte would mix the two, hence the conversion here and in
    // ConnecterEn.
    Connecte = E.Base->Utilisateurs().IdentParNumero(Spr);
    // Zeta is created before Alpha on purpose: the rows must come out by name, not in creation
    // order.
    Zeta = E.Profil("Zeta", "5001");
    Alpha = E.Profil("Alpha", "5000");
    Admin = E.Base->Groupes().NumeroGroupeAdministration();
    Chef = E.Utilisateur("chef", "Chef");
    Adjoint = E.Utilisateur("adjoint", "Adjoint");
    Autre = E.Utilisateur("autre", "Autre");
    // Alpha gets two administrators and Zeta a different one, so a user can have rights on one
    // planning and none on the other. The supervisor is assigned to neither.
    E.Affectation(Alpha, Chef, Admin);
    E.Affectation(Alpha, Adjoint, Admin);
    E.Affectation(Zeta, Autre, Admin);
  }
  void Etat(uint32_t n, bool charge, bool enService, const QString& poste = QString(), uint32_t ip = 0) {
    // A failed ASSERT in a helper leaves only the helper, so the calling test goes on with the old
    // state. The address is written with its first byte highest: 0x7F000001 shows as 127.0.0.1.
    ASSERT_TRUE(E.EtatPlanning(n, charge, enService, poste, ip));
  }
  void ConnecterEn(uint32_t numero) { Connecte = E.Base->Utilisateurs().IdentParNumero(numero); }
  // Reads the record back from the base, so the checks see what was really stored and not what the
  // screen reported.
  TypeProfilServeur Lire(uint32_t n) const { return E.Base->Profils().Lire(n); }

  TBaseInitialeEssai E{true};
  uint32_t Connecte = 0;
  // The lambda reads Connecte at each call, which is how a test changes user without rebuilding
  // the screen. Connecte is declared before Ecran so that it is already initialised if the
  // function gets called during construction.
  TListePlannings Ecran{[this] { return Connecte; }};
  uint32_t Spr = 0, Zeta = 0, Alpha = 0, Admin = 0, Chef = 0, Adjoint = 0, Autre = 0;
  // Data rows start at 2, in name order; row 1 and row 4 belong to no planning.
  static constexpr int LigneAlpha = 2, LigneZeta = 3;
};

TEST(ListePlanningsTextes, ColonnesTitresEtTexteSansPlanning) {
  const std::vector<TColonnePlanning>& c = TListePlannings::Colonnes();
  const char* const noms[] = {"00", "01", "02", "03", "04", "09"};
  const char* const titres[] = {"E.", "Label", "Base de données", "Poste", "Administ.", "Port TCP"};
  const int largeurs[] = {16, 150, 150, 100, 60, 60};
  // The size must be asserted before the loop, because the three expected arrays are indexed by
  // the same i and hold six entries each.
  ASSERT_EQ(c.size(), 6u);
  for (std::size_t i = 0; i < c.size(); ++i) {
    EXPECT_STREQ(c[i].Nom, noms[i]);
    EXPECT_EQ(c[i].Titre, QString::fromUtf8(titres[i]));
    EXPECT_EQ(c[i].Largeur, largeurs[i]);
  }
  EXPECT_EQ(c[0].Hint, QStringLiteral("État du planning (Fermé / ouvert / en service)"));
  EXPECT_EQ(c[4].Hint, QStringLiteral("Administrateurs du planning"));
  EXPECT_EQ(TListePlannings::TexteAucunPlanning(),
            QStringLiteral("Aucun planning créé !\r\n\r\nLa création des plannings se fait sur Serveur Korvane."));
  EXPECT_EQ(TListePlannings::TitreListe(), QStringLiteral(" Liste des plannings"));
  EXPECT_EQ(TListePlannings::TitresDetails().at(1), QStringLiteral("Version : %d.%d.%d.%d"));
}

TEST(ListePlanningsTextes, BaseHoteEtVersion) {
  // The file name is what follows the last backslash or colon, so "a\b:c" gives "c", and a text
  // without a separator comes back whole.
  EXPECT_EQ(TListePlannings::NomFichierBase(QStringLiteral("C:\\Plannings\\Lycee.kvb")), QStringLiteral("Lycee.kvb"));
  EXPECT_EQ(TListePlannings::NomFichierBase(QStringLiteral("serveur:lycee.kvb")), QStringLiteral("lycee.kvb"));
  EXPECT_EQ(TListePlannings::NomFichierBase(QStringLiteral("lycee.kvb")), QStringLiteral("lycee.kvb"));
  EXPECT_EQ(TListePlannings::NomFichierBase(QStringLiteral("a\\b:c")), QStringLiteral("c"));
  TypeProfilServeur p;
  p.PosteHote = QStringLiteral("POSTE1");
  // A host name without an address gives an empty text, so the name alone is never enough to fill
  // the cell.
  EXPECT_EQ(TListePlannings::TexteHote(p), QString());
  // The socket structure wants network byte order, hence htonl. The bytes C0, A8, 01, 0A read 192,
  // 168, 1, 10.
  p.AdresseHote.sin_addr.s_addr = htonl(0xC0A8010A);
  EXPECT_EQ(TListePlannings::TexteHote(p), QStringLiteral("POSTE1 (192.168.1.10)"));
}

// The version as the application information writes four numbers without a name.
TEST(ListePlanningsTextes, VersionParLInformationApplication) {
  // The strings live outside the block because the texts must be made while the application
  // information is registered, and are compared after it has been removed.
  QString recente, ancienne;
  {
    TInformationKVEssai information;
    recente = TListePlannings::TexteVersion(TypeVersion({10, 0, 5, 3}, QStringLiteral("KORVANE")));
    ancienne = TListePlannings::TexteVersion(TypeVersion({3, 1, 2, 4}));
  }
  EXPECT_EQ(recente, QStringLiteral(" 2012 - 0.5.3"));
  EXPECT_EQ(ancienne, QStringLiteral(" 3.1.2.4"));
}

TEST(ListePlanningsVide, AucunPlanningAucuneLigne) {
  // There is no fixture here, so the services have to be registered by hand before the base is
  // built.
  TServicesUTIEssai::Enregistrer();
  TBaseInitialeEssai e{true};
  TListePlannings ecran{[] { return 0u; }};
  EXPECT_EQ(ecran.NombreLignesDonnees(), 0);
  EXPECT_EQ(ecran.PlanningDeLigne(2), 0u);
  // The finder claims a connected server for any ident, so the details stay hidden because row 2
  // has no planning, not because the search failed.
  EXPECT_FALSE(ecran.Details({2}, [](uint32_t, TypeClientIP&) { return true; }).Visible);
}

TEST_F(ListePlanningsTest, LignesParNomEtTextesDesCellules) {
  ASSERT_EQ(Ecran.NombreLignesDonnees(), 2);
  EXPECT_EQ(Ecran.PlanningDeLigne(LigneAlpha), Alpha);
  EXPECT_EQ(Ecran.PlanningDeLigne(LigneZeta), Zeta);
  EXPECT_EQ(Ecran.PlanningDeLigne(1), 0u);
  EXPECT_EQ(Ecran.PlanningDeLigne(4), 0u);
  // The whole record is read, changed and written back, which leaves its other fields as they
  // were.
  TypeProfilServeur p = Lire(Alpha);
  p.BaseAssociee = QStringLiteral("D:\\Bases\\Lycee.kvb");
  ASSERT_TRUE(E.Base->Profils().ModifierArticle(Alpha, p));
  Etat(Alpha, true, false, QStringLiteral("POSTE1"), 0x7F000001);
  EXPECT_EQ(Ecran.TexteCellule(TListePlannings::ColNom, LigneAlpha), QStringLiteral("Alpha"));
  EXPECT_EQ(Ecran.TexteCellule(TListePlannings::ColBase, LigneAlpha), QStringLiteral("Lycee.kvb"));
  // The cell shows only the file name; the hint is where the full path can be read.
  EXPECT_EQ(Ecran.Hint(TListePlannings::ColBase, LigneAlpha), QStringLiteral("D:\\Bases\\Lycee.kvb"));
  EXPECT_EQ(Ecran.TexteCellule(TListePlannings::ColPoste, LigneAlpha), QStringLiteral("POSTE1 (127.0.0.1)"));
  // Logins appear in capitals, and Chef comes before Adjoint, so the list is not alphabetical.
  EXPECT_EQ(Ecran.TexteCellule(TListePlannings::ColAdmin, LigneAlpha), QStringLiteral("CHEF, ADJOINT"));
  EXPECT_EQ(Ecran.TexteCellule(TListePlannings::ColAdmin, LigneZeta), QStringLiteral("AUTRE"));
  EXPECT_EQ(Ecran.TexteCellule(TListePlannings::ColPort, LigneZeta), QStringLiteral("5001"));
  EXPECT_EQ(Ecran.InfoFantome(LigneZeta), QStringLiteral("Zeta"));
}

TEST_F(ListePlanningsTest, EtatsImagesItaliqueEtCellulesLegeres) {
  using L = TListePlannings;
  // Legeres lists the columns expected light in each state; a column missing from it must not be
  // light. ColAdmin is in none of the three lists.
  struct Cas {
    bool Charge, EnService;
    const char* Image;
    const char* Hint;
    std::vector<int> Legeres;
  } cas[] = {
      {true, true, "PlanningPublie", "Planning en service", {L::ColEtat, L::ColNom, L::ColBase, L::ColPoste, L::ColPort}},
      {true, false, "PlanningCharge", "Planning arrêté", {L::ColEtat, L::ColBase, L::ColPoste}},
      {false, false, "", "Planning fermé", {L::ColBase, L::ColPoste}},
  };
  // The supervisor is logged in during this loop, so lightness depends on the planning's state
  // alone. Italics follow Charge, whether or not the planning is in service.
  for (const Cas& c : cas) {
    Etat(Alpha, c.Charge, c.EnService);
    EXPECT_EQ(Ecran.ImageEtat(LigneAlpha), QString::fromUtf8(c.Image));
    EXPECT_EQ(Ecran.Hint(L::ColEtat, LigneAlpha), QString::fromUtf8(c.Hint));
    EXPECT_EQ(Ecran.Italique(LigneAlpha), c.Charge);
    for (int col = 0; col < 6; ++col)
      EXPECT_EQ(Ecran.CelluleLegere(col, LigneAlpha),
                std::find(c.Legeres.begin(), c.Legeres.end(), col) != c.Legeres.end())
          << c.Image << " col " << col;
  }
  // A user who does not administer the planning sees it all light.
  ConnecterEn(Autre);
  // The last case left Alpha closed, a state where the name cell is not light for the supervisor.
  // Here it is light because of the user, and logging in Chef undoes it.
  for (int col = 0; col < 6; ++col) EXPECT_TRUE(Ecran.CelluleLegere(col, LigneAlpha)) << col;
  ConnecterEn(Chef);
  EXPECT_FALSE(Ecran.CelluleLegere(L::ColNom, LigneAlpha));
}

// The logged-in administrator is asked at each edit, not read once.
TEST_F(ListePlanningsTest, UnNonAdministrateurEstRefuseSelonLUtilisateurConnecteDuMoment) {
  // The supervisor passes on Zeta although only Autre was assigned to it.
  for (int col : {TListePlannings::ColNom, TListePlannings::ColPoste, TListePlannings::ColAdmin,
                  TListePlannings::ColPort})
    EXPECT_TRUE(Ecran.RefusEdition(col, LigneZeta).Vide());
  ConnecterEn(Chef);
  EXPECT_TRUE(Ecran.RefusEdition(TListePlannings::ColNom, LigneAlpha).Vide());
  const TOuverturePlanning o = Ecran.OuvrirEdition(TListePlannings::ColNom, LigneZeta);
  EXPECT_EQ(o.Genre, TEditionPlanning::Aucune);
  EXPECT_EQ(o.Message.Texte, QStringLiteral("L'utilisateur CHEF n'est pas un administrateur de ce planning !"));
  // An empty message does not mean the name was accepted: the validation drops the change silently
  // for a user without rights, so the stored name is checked as well.
  EXPECT_TRUE(Ecran.ValiderNom(LigneZeta, QStringLiteral("Pirate")).Vide());
  EXPECT_EQ(Lire(Zeta).Nom, QStringLiteral("Zeta"));
  // Ident 0 matches no user, so the name in the message is empty and two spaces remain. The state
  // column gives no refusal even then.
  Connecte = 0;
  EXPECT_EQ(Ecran.RefusEdition(TListePlannings::ColPort, LigneAlpha).Texte,
            QStringLiteral("L'utilisateur  n'est pas un administrateur de ce planning !"));
  EXPECT_TRUE(Ecran.RefusEdition(TListePlannings::ColEtat, LigneAlpha).Vide());
}

TEST_F(ListePlanningsTest, RenommerRogneRefuseUnNomPrisEtSeTaitEnService) {
  TOuverturePlanning o = Ecran.OuvrirEdition(TListePlannings::ColNom, LigneAlpha);
  EXPECT_EQ(o.Genre, TEditionPlanning::Nom);
  EXPECT_EQ(o.Initial, QStringLiteral("Alpha"));
  EXPECT_EQ(o.LongueurMax, 32);
  // The comparison ignores case: "zeta" clashes with "Zeta".
  EXPECT_EQ(Ecran.ValiderNom(LigneAlpha, QStringLiteral("zeta")).Texte,
            QStringLiteral("Ce nom est déjà utilisé dans la liste !"));
  EXPECT_EQ(Lire(Alpha).Nom, QStringLiteral("Alpha"));
  // Once trimmed, this is the planning's own name, which must not count as already taken.
  EXPECT_TRUE(Ecran.ValiderNom(LigneAlpha, QStringLiteral("  Alpha  ")).Vide());
  // "Bêta" still sorts before "Zeta", so LigneAlpha goes on pointing at the same planning.
  EXPECT_TRUE(Ecran.ValiderNom(LigneAlpha, QStringLiteral("  Bêta ")).Vide());
  EXPECT_EQ(Lire(Alpha).Nom, QStringLiteral("Bêta"));
  Etat(Alpha, true, true);
  o = Ecran.OuvrirEdition(TListePlannings::ColNom, LigneAlpha);
  EXPECT_EQ(o.Genre, TEditionPlanning::Aucune);
  // In service, the name editor stays shut without a word, unlike the port, which explains its
  // refusal.
  EXPECT_TRUE(o.Message.Vide());
}

TEST_F(ListePlanningsTest, PortSansEspacesInchangeDejaPrisEtEnService) {
  EXPECT_EQ(Ecran.OuvrirEdition(TListePlannings::ColPort, LigneAlpha).Initial, QStringLiteral("5000"));
  // Inner spaces are removed as well as outer ones, so " 50 01" becomes 5001, Zeta's port. "5 000"
  // becomes Alpha's own port and passes.
  EXPECT_EQ(Ecran.ValiderPort(LigneAlpha, QStringLiteral(" 50 01")).Texte,
            QStringLiteral("Ce numéro de port TCP est déjà utilisé par un autre planning !"));
  EXPECT_TRUE(Ecran.ValiderPort(LigneAlpha, QStringLiteral("5 000")).Vide());
  EXPECT_TRUE(Ecran.ValiderPort(LigneAlpha, QStringLiteral(" 60 00 ")).Vide());
  EXPECT_EQ(Lire(Alpha).PortTcpEcoute, QStringLiteral("6000"));
  Etat(Alpha, true, true);
  const TOuverturePlanning o = Ecran.OuvrirEdition(TListePlannings::ColPort, LigneAlpha);
  EXPECT_EQ(o.Genre, TEditionPlanning::Aucune);
  EXPECT_EQ(o.Message.Titre, QStringLiteral("Modification impossible !"));
  EXPECT_EQ(o.Message.Texte, QStringLiteral("Ce planning est en service."));
}

TEST_F(ListePlanningsTest, DetacherOuvertAvecOuSansPoste) {
  Etat(Alpha, true, false, QStringLiteral("POSTE1"), 0x7F000001);
  TOuverturePlanning o = Ecran.OuvrirEdition(TListePlannings::ColPoste, LigneAlpha);
  EXPECT_EQ(o.Genre, TEditionPlanning::Aucune);
  EXPECT_EQ(o.Message.Titre, QStringLiteral("Modification impossible !"));
  EXPECT_EQ(o.Message.Texte, QStringLiteral("Ce planning est ouvert."));
  // Detaching checks the state itself: called directly on an open planning, it leaves the host in
  // place.
  Ecran.Detacher(LigneAlpha);
  EXPECT_EQ(Lire(Alpha).PosteHote, QStringLiteral("POSTE1"));

  Etat(Alpha, false, false, QStringLiteral("POSTE1"), 0x7F000001);
  o = Ecran.OuvrirEdition(TListePlannings::ColPoste, LigneAlpha);
  EXPECT_EQ(o.Genre, TEditionPlanning::Detacher);
  // Closed with a host, the planning yields a question; opening the edit changes nothing, and the
  // host is erased only by the later call to Detacher.
  EXPECT_TRUE(o.Message.Question);
  EXPECT_EQ(o.Message.Titre, QStringLiteral("Impossible de modifier le poste associé à un planning !"));
  EXPECT_TRUE(o.Message.Texte.endsWith(QStringLiteral(
      "à partir du nouveau poste à associer. Voulez-vous supprimer le poste associé à ce planning ?")));
  Ecran.Detacher(LigneAlpha);
  EXPECT_EQ(Lire(Alpha).PosteHote, QString());
  EXPECT_EQ(Ecran.TexteCellule(TListePlannings::ColPoste, LigneAlpha), QString());

  // With no host left there is nothing to remove, so the same cell now gives plain information
  // that ends before the question.
  o = Ecran.OuvrirEdition(TListePlannings::ColPoste, LigneAlpha);
  EXPECT_EQ(o.Genre, TEditionPlanning::Aucune);
  EXPECT_FALSE(o.Message.Question);
  EXPECT_TRUE(o.Message.Texte.endsWith(QStringLiteral("nouveau poste à associer.")));
  EXPECT_EQ(Ecran.OuvrirEdition(TListePlannings::ColAdmin, LigneAlpha).Genre, TEditionPlanning::Administrateurs);
  EXPECT_EQ(Ecran.OuvrirEdition(TListePlannings::ColBase, LigneAlpha).Genre, TEditionPlanning::Aucune);
}

TEST_F(ListePlanningsTest, DetailsDuServeurConnecteDuPlanningSelectionne) {
  TInformationKVEssai information;
  TypeClientIP client;
  client.GenreClient = TypeGenreProcess::GP_Serveur;
  client.Adresse.sin_family = AF_INET;
  client.Adresse.sin_addr.s_addr = htonl(0x7F000001);
  client.Adresse.sin_port = htons(5000);
  client.Version = TypeNetVersion(TypeVersion({10, 0, 5, 3}, QStringLiteral("KORVANE")));
  client.HeureConnexion = 46000.5;
  const uint32_t identAlpha = Lire(Alpha).Ident;
  // The finder is keyed by the planning's ident, not its number, and fills the client only on a
  // match. For Zeta it returns false.
  auto trouver = [&](uint32_t ident, TypeClientIP& c) {
    if (ident != identAlpha) return false;
    c = client;
    return true;
  };
  Etat(Alpha, true, true);
  TDetailsPlanning d = Ecran.Details({LigneAlpha}, trouver);
  EXPECT_TRUE(d.Visible);
  EXPECT_EQ(d.Titre, QStringLiteral("Alpha"));
  EXPECT_EQ(d.Adresse, QStringLiteral("Adresse IP : 127.0.0.1:5000"));
  EXPECT_EQ(d.Version, QStringLiteral(" 2012 - 0.5.3"));
  EXPECT_FALSE(d.HeureConnexion.isEmpty());
  // The client still carries its connection time; the text is emptied because the planning is no
  // longer in service.
  Etat(Alpha, true, false);
  EXPECT_TRUE(Ecran.Details({LigneAlpha}, trouver).HeureConnexion.isEmpty());
  EXPECT_FALSE(Ecran.Details({LigneZeta}, trouver).Visible);
  // Details need exactly one selected row: none or two hide them, even when one of the two has a
  // connected server.
  EXPECT_FALSE(Ecran.Details({}, trouver).Visible);
  EXPECT_FALSE(Ecran.Details({LigneAlpha, LigneZeta}, trouver).Visible);
}

}  // namespace
