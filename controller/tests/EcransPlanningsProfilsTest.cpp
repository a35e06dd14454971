// The plannings, usage-profiles and assignments screens as widgets,
// offscreen over a real user base: what each shows, the checks asked of the
// window's logged-in administrator at each edit, the details panel of a
// connected data server, the rights boxes, and the drags, clicks and
// deletions of the assignments taken at the rows under the pointer.

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <QLabel>

#include "controller/affectations/FicheListesAffectationUtilisateurs.h"
#include "controller/application/InformationApplicationKV.h"
#include "controller/plannings/FrameListeProfilsServeur.h"
#include "controller/profils/FicheProfilsUtilisateurs.h"
#include "controller/tests/BaseConnecteeEssai.h"
#include "controller/tests/EnvironnementEcransControleur.h"
#include "controller/utilisateurs/FicheListeUtilisateurs.h"
#include "controls/cases/BRCheckBox.h"
#include "controls/enveloppes/PanelSkin.h"
#include "controls/groupes/GroupBox.h"
#include "controls/titres/PanelTitre.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "lists/hints/HintsCellules.h"
#include "lists/liste/ListeTessel.h"
#include "lists/panneaux/TesselPanel.h"
#include "lists/skinliste/SkinListe.h"
#include "network/connexions/ClientIP.h"
#include "userbase/ecrans/WrappersBaseUtilisateurs.h"

namespace {

class EcransPlanningsTest : public ::testing::Test {
 protected:
  // Done once for the suite, before the first `Env` is built.
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  void SetUp() override {
    // This service is registered for one test only. `TearDown` removes it under the same
    // identifier, so that the next `SetUp` can add its own.
    AjouterService<IInformationApplication>(
        Creer<TInformationApplicationKV>(QStringLiteral("CONTROLEUR"), GenreProgramme::Controleur));
    // The group numbers are asked of the base that `Env` has just made, so the tests do not depend
    // on the order in which the initial groups are stored.
    Admin = Env.E.Base->Groupes().NumeroGroupeAdministration();
    Modif = Env.E.Base->Groupes().RechercherParNom(QStringLiteral("Modification"));
    Consult = Env.E.Base->Groupes().RechercherParNom(QStringLiteral("Consultation"));
  }
  void TearDown() override { TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID); }
  TypeProfilServeur Planning(uint32_t n) const { return Env.E.Base->Profils().Lire(n); }
  // The assertion returns from this helper only: it marks the test as failed, but the calling test
  // goes on.
  void Etat(uint32_t n, bool charge, bool enService) { ASSERT_TRUE(Env.E.EtatPlanning(n, charge, enService)); }
  QStringList Messages() const { return Env.Messages(); }

  TEcransControleurEssai Env;
  uint32_t Admin = 0, Modif = 0, Consult = 0;
};

// --- Plannings ----------------------------------------------------------------------------------

TEST_F(EcransPlanningsTest, SansPlanningLeTexteRemplaceLaListe) {
  THoteConnecteEssai hote(Env.Superviseur);
  // The frame receives a function, not a number, and so asks for the logged-in user each time it
  // needs one. `hote` is captured by reference and must outlive the frame, hence its earlier
  // declaration.
  TFrameListeProfilsServeur frame(nullptr, [&hote] { return hote.Numero; });
  // `isHidden` reads the widget's own state, which `isVisible` would not: the frame is not shown
  // here, so `isVisible` would be false for all its children.
  EXPECT_TRUE(frame.ListeProfils()->isHidden());
  EXPECT_FALSE(frame.LabelAucunPlanning()->isHidden());
  EXPECT_EQ(frame.LabelAucunPlanning()->text(),
            QStringLiteral("Aucun planning créé !\r\n\r\nLa création des plannings se fait sur Serveur Korvane."));
  EXPECT_TRUE(frame.PanelInfos()->isHidden());
  // A planning made meanwhile shows at the refresh.
  (void)Env.E.Profil("Lycée", "5000");
  IActualisable* actualisable = nullptr;
  // The refresh is reached through the interface, which also proves that the frame answers for
  // `IActualisable`.
  ASSERT_EQ(frame.QueryInterface(IActualisable::IID, reinterpret_cast<void**>(&actualisable)), S_OK);
  actualisable->Actualiser();
  EXPECT_FALSE(frame.ListeProfils()->isHidden());
  EXPECT_TRUE(frame.LabelAucunPlanning()->isHidden());
  EXPECT_EQ(frame.ListeProfils()->Modele().FixedRows(), 2);
  // Two fixed rows and one planning make three.
  EXPECT_EQ(frame.ListeProfils()->Modele().RowCount(), 3);
  EXPECT_EQ(frame.ListeProfils()->Colonnes().GetNombreColonnes(), 6);
  // The hints by shown rank and data row; the state and the base always show theirs.
  THintsCellulesListe* hints = frame.ListeProfils()->HintsCellules();
  ASSERT_TRUE(hints && hints->SurAccederHint && hints->SurAutoriserHint);
  QString nom;
  int32_t largeur = 0;
  // Data rows count from 1 here, whereas the edits below use grid rows: with two fixed rows,
  // numbered 0 and 1, data row 1 is grid row 2.
  EXPECT_EQ(hints->SurAccederHint(&frame, 1, 1, nom, largeur), QStringLiteral("Planning fermé"));
  EXPECT_EQ(hints->SurAccederHint(&frame, 2, 1, nom, largeur), QStringLiteral("Lycée"));
  EXPECT_EQ(hints->SurAccederHint(&frame, 6, 1, nom, largeur), QStringLiteral("5000"));
  EXPECT_TRUE(hints->SurAutoriserHint(&frame, 1, QStringLiteral("00")));
  EXPECT_TRUE(hints->SurAutoriserHint(&frame, 1, QStringLiteral("02")));
  EXPECT_FALSE(hints->SurAutoriserHint(&frame, 1, QStringLiteral("01")));
}

TEST_F(EcransPlanningsTest, LeConnecteEstDemandeALaFenetreAChaqueEdition) {
  const uint32_t lycee = Env.E.Profil("Lycée", "5000");
  const uint32_t chef = Env.Utilisateur("chef", "Chef-26-mdp", true);
  THoteConnecteEssai fenetre(Env.Superviseur);
  TFrameListeProfilsServeur frame(nullptr, [&fenetre] { return fenetre.Numero; });
  std::vector<uint32_t> choix;
  // Stands in for the choice of administrators. It records the planning it was asked for, so the
  // size of `choix` counts the edits that passed the checks.
  frame.SetChoixAdministrateurs([&](QWidget* liste, uint32_t planning) {
    EXPECT_EQ(liste, frame.ListeProfils());
    choix.push_back(planning);
    return true;
  });
  TypeToucheDeValidation touche{};
  bool continuer = true;
  // Grid row 2 is the first and only planning. The supervisor passes the check, so the choice
  // opens without a message.
  frame.Editer(frame.ListeProfils()->Liste(), TListePlannings::ColAdmin, 2, touche, continuer);
  EXPECT_EQ(choix, std::vector<uint32_t>{lycee});
  EXPECT_TRUE(Messages().isEmpty());
  // The window's administrator changes after the screen was made: the next edit sees it.
  fenetre.Numero = chef;
  frame.Editer(frame.ListeProfils()->Liste(), TListePlannings::ColAdmin, 2, touche, continuer);
  // The size is still 1: the refused edit stopped before the choice. CHEF is a potential
  // administrator but has no assignment on this planning, which is not enough.
  EXPECT_EQ(choix.size(), 1u);
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("L'utilisateur CHEF n'est pas un administrateur de ce planning !")});
  EXPECT_TRUE(frame.Logique().CelluleLegere(TListePlannings::ColNom, 2));
  // The list's request: refused with the same message, the state column without one.
  TBRSkinListe* liste = frame.ListeProfils();
  // The list asks this before it opens an editor. The refusal on the name column takes the
  // messages from 1 to 2, and the one on the state column leaves them at 2.
  EXPECT_FALSE(liste->SurRequeteModification(liste, {TListePlannings::ColNom, 2}));
  EXPECT_EQ(Messages().size(), 2);
  EXPECT_FALSE(liste->SurRequeteModification(liste, {TListePlannings::ColEtat, 2}));
  EXPECT_EQ(Messages().size(), 2);
  // Given the administration profile there, the same user may edit.
  Env.E.Affectation(lycee, chef, Admin);
  frame.Editer(frame.ListeProfils()->Liste(), TListePlannings::ColAdmin, 2, touche, continuer);
  EXPECT_EQ(choix.size(), 2u);
  // A port edit in service says why without opening anything.
  Etat(lycee, true, true);
  // The user has the rights by now, so the one new message can only come from the planning's
  // state.
  frame.Editer(frame.ListeProfils()->Liste(), TListePlannings::ColPort, 2, touche, continuer);
  EXPECT_EQ(Messages().size(), 3);
  EXPECT_EQ(Messages().last(), QStringLiteral("Ce planning est en service."));
}

TEST_F(EcransPlanningsTest, LePanneauDuServeurDeDonneesConnecteDuPlanningSelectionne) {
  const uint32_t lycee = Env.E.Profil("Lycée", "5000");
  (void)Env.E.Profil("Collège", "5001");
  Etat(lycee, true, true);
  THoteConnecteEssai hote(Env.Superviseur);
  TFrameListeProfilsServeur frame(nullptr, [&hote] { return hote.Numero; });
  // The connected server is looked up by the planning's `Ident`, not by its number in the base.
  const uint32_t ident = Planning(lycee).Ident;
  TypeClientIP client;
  client.GenreClient = TypeGenreProcess::GP_Serveur;
  client.Adresse.sin_family = AF_INET;
  client.Adresse.sin_addr.s_addr = htonl(0x7F000001);
  client.Adresse.sin_port = htons(5000);
  // The leading 10 is shown as the year 2012 and the other three numbers follow as they are: 10,
  // 0, 5, 3 becomes "2012 - 0.5.3".
  client.Version = TypeNetVersion(TypeVersion({10, 0, 5, 3}, QStringLiteral("KORVANE")));
  client.HeureConnexion = 46000.5;
  // Any other planning gets false, so only the first one has a connected server. The second serves
  // to show the panel closing again.
  frame.SetRechercheServeurDonnees([&](uint32_t i, TypeClientIP& c) {
    if (i != ident) return false;
    c = client;
    return true;
  });
  // The positions compared below need a frame of a known size.
  frame.resize(800, 400);
  TTesselStringList* liste = frame.ListeProfils()->Liste();
  // Nothing is selected yet, so there is no planning to describe and the panel stays hidden.
  frame.AfficherDetails();
  EXPECT_TRUE(frame.PanelInfos()->isHidden());
  // The rows are by name: the college first.
  liste->AjouterLigneSelectionnee(2);
  frame.AfficherDetails();
  EXPECT_FALSE(frame.PanelInfos()->isHidden());
  EXPECT_EQ(frame.TitreServeur()->Caption(), QStringLiteral(" Lycée"));
  EXPECT_EQ(frame.LabelAdresse()->text(), QStringLiteral("Adresse IP : 127.0.0.1:5000"));
  EXPECT_EQ(frame.LabelVersion()->text(), QStringLiteral(" 2012 - 0.5.3"));
  EXPECT_FALSE(frame.LabelHeureConnexion()->text().isEmpty());
  // The list ends above the panel.
  EXPECT_LE(frame.ListeProfils()->geometry().bottom(), frame.PanelInfos()->geometry().top() - 5);
  // Out of service the time goes; two rows or the other planning hide the panel.
  Etat(lycee, true, false);
  // The selection is kept through the refresh. The server is still found, so the panel remains and
  // only the connection time is emptied.
  frame.Actualiser();
  EXPECT_TRUE(frame.LabelHeureConnexion()->text().isEmpty());
  // Row 1 joins row 2, and the panel describes one planning only. Taking row 2 away then leaves
  // the college alone, for which the search above returns false.
  liste->AjouterLigneSelectionnee(1);
  frame.AfficherDetails();
  EXPECT_TRUE(frame.PanelInfos()->isHidden());
  liste->RetirerLigneSelectionnee(2);
  frame.AfficherDetails();
  EXPECT_TRUE(frame.PanelInfos()->isHidden());
}

// --- Usage profiles -----------------------------------------------------------------------------

TEST_F(EcransPlanningsTest, LesCasesDesDroitsSelonLeProfilEtLeConnecte) {
  const uint32_t lycee = Env.E.Profil("Lycée", "5000");
  const uint32_t chef = Env.Utilisateur("chef", "Chef-26-mdp", true);
  const uint32_t prof = Env.Utilisateur("prof", "Prof-26-mdp", false);
  // This assignment is what makes the modification profile an assigned one: the supervisor may
  // still change its rights, another administrator may not.
  Env.E.Affectation(lycee, prof, Modif);
  uint32_t connecte = Env.Superviseur;
  TFicheProfilsUtilisateurs fiche(nullptr, [&connecte] { return connecte; });
  fiche.resize(900, 420);
  // Finds the grid row of a profile by its group number, so the test does not depend on the order
  // of the list. Data starts at row 2, under the two fixed rows, and -1 means that the profile is
  // not listed.
  auto ligne = [&](uint32_t groupe) {
    for (int row = 2; row < 2 + fiche.Logique().NombreLignesDonnees(); ++row)
      if (fiche.Logique().ProfilDeLigne(row) == groupe) return row;
    return -1;
  };
  EXPECT_TRUE(fiche.PanelDetails()->isHidden());
  EXPECT_EQ(fiche.TitreAutorisations()->Caption(), QStringLiteral(" Autorisations de profil de modification"));
  // A modification profile: ten categories; the rooms' box with its rights.
  fiche.SelectionnerLigne(ligne(Modif));
  EXPECT_FALSE(fiche.PanelDetails()->isHidden());
  EXPECT_EQ(fiche.TitreAutorisations()->Caption(),
            QStringLiteral(" Autorisations du profil \"Modification\" - Type MODIF"));
  EXPECT_EQ(fiche.ListeCategorie()->Modele().RowCount(), 1 + 10);
  // Categories count from 0, and 5 is the rooms. The box shown depends on the kind of profile too:
  // the same category opens another box for a consultation profile further down.
  fiche.SelectionnerCategorie(5);
  ASSERT_TRUE(fiche.BoiteVisible());
  EXPECT_EQ(fiche.BoiteVisible()->objectName(), QStringLiteral("GBAutorisationSalleModif"));
  EXPECT_EQ(fiche.BoiteVisible()->Caption(), QStringLiteral("Autorisations concernant les salles "));
  // The supervisor changes an assigned profile: a click stores the right, unchecking 56 clears 57.
  TBRSkinCheckBox* demande = fiche.CaseDroit(56);
  TBRSkinCheckBox* occupee = fiche.CaseDroit(57);
  ASSERT_TRUE(demande && occupee);
  EXPECT_TRUE(fiche.Logique().EstSuperviseurConnecte());
  EXPECT_TRUE(fiche.Logique().BoiteActive(56));
  EXPECT_TRUE(demande->isEnabled());
  // `SetChecked` is called only when the box is clear, so that it is a real change. Either way the
  // right must be set before the dependent one is tried.
  if (!demande->Checked()) demande->SetChecked(true);
  ASSERT_TRUE(TProfilsUtilisation::Entree(fiche.Logique().Droits(), 56));
  // Right 57 depends on 56: its box can be used only while 56 is checked.
  EXPECT_TRUE(occupee->isEnabled());
  occupee->SetChecked(true);
  EXPECT_TRUE(TProfilsUtilisation::Entree(fiche.Logique().Droits(), 57));
  // Clearing 56 must clear 57 in the stored rights as well as on the screen; otherwise a right
  // could remain in force behind a disabled box.
  demande->SetChecked(false);
  EXPECT_FALSE(TProfilsUtilisation::Entree(fiche.Logique().Droits(), 56));
  EXPECT_FALSE(TProfilsUtilisation::Entree(fiche.Logique().Droits(), 57));
  EXPECT_FALSE(occupee->Checked());
  EXPECT_FALSE(occupee->isEnabled());
  // Another administrator sees the assigned profile's boxes disabled.
  connecte = chef;
  // The function given to the screen reads `connecte` anew, but the boxes are set when a row is
  // selected, so the same row is selected again after the change of user.
  fiche.SelectionnerLigne(ligne(Modif));
  fiche.SelectionnerCategorie(5);
  ASSERT_TRUE(fiche.CaseDroit(56));
  EXPECT_FALSE(fiche.CaseDroit(56)->isEnabled());
  // A consultation profile lists seven categories and its own rooms' box; the
  // remembered category (rooms) is kept.
  fiche.SelectionnerLigne(ligne(Consult));
  EXPECT_EQ(fiche.ListeCategorie()->Modele().RowCount(), 1 + 7);
  // No category is selected after the change of row, so a visible box can only come from the
  // remembered one.
  ASSERT_TRUE(fiche.BoiteVisible());
  EXPECT_EQ(fiche.BoiteVisible()->objectName(), QStringLiteral("GBAutorisationSalle"));
  // The administration profile: every box disabled, the delay still editable.
  connecte = Env.Superviseur;
  fiche.SelectionnerLigne(ligne(Admin));
  fiche.SelectionnerCategorie(0);
  ASSERT_TRUE(fiche.BoiteVisible());
  // The pointer is tested before it is used: the boxes must exist and be disabled, which is not
  // the same as being absent.
  for (int droit : {0, 33, 35, 37, 41})
    ASSERT_TRUE(fiche.CaseDroit(droit) && !fiche.CaseDroit(droit)->isEnabled()) << droit;
  fiche.CaseDeconnexion()->SetChecked(true);
  // Read back from the base, not from the screen: ticking the box stores the option at once, with
  // no separate validation.
  EXPECT_TRUE(Env.E.Base->Groupes().Lire(Admin).DeconnexionAuto);
  EXPECT_TRUE(fiche.EditDelai()->isEnabled());
}

TEST_F(EcransPlanningsTest, LaPremiereCategorieSansLePanneauDeModificationPourLaConsultation) {
  uint32_t connecte = Env.Superviseur;
  TFicheProfilsUtilisateurs fiche(nullptr, [&connecte] { return connecte; });
  for (int row = 2; row < 2 + fiche.Logique().NombreLignesDonnees(); ++row)
    if (fiche.Logique().ProfilDeLigne(row) == Consult) fiche.SelectionnerLigne(row);
  fiche.SelectionnerCategorie(0);
  // A null pointer means that the category has no box for this right. For the administration
  // profile rights 0 and 35 do have one, only disabled; here the modification part is left out
  // altogether.
  EXPECT_FALSE(fiche.CaseDroit(0));
  EXPECT_FALSE(fiche.CaseDroit(35));
  EXPECT_TRUE(fiche.CaseDroit(37));
  EXPECT_TRUE(fiche.CaseDroit(44));
}

// --- Assignments --------------------------------------------------------------------------------

class EcransAffectationsTest : public EcransPlanningsTest {
 protected:
  void SetUp() override {
    EcransPlanningsTest::SetUp();
    Lycee = Env.E.Profil("Lycée", "5000");
    // The last argument says whether the user is a potential administrator: false for Martin, true
    // for Bernard. The drag onto the administration profile depends on this difference.
    Martin = Env.Utilisateur("martin", "Martin-26", false);
    Bernard = Env.Utilisateur("bernard", "Bernard-26", true);
    Env.E.Affectation(Lycee, Martin, Modif);
    Env.E.Affectation(Lycee, Bernard, Consult);
    Fiche = std::make_unique<TFicheListesAffectationUtilisateurs>(nullptr, [this] { return Fenetre.Numero; });
    // Takes the place of the choice of users and notes the profile and planning asked for. An
    // empty `Choix` therefore proves that no click opened it.
    Fiche->SetChoixUtilisateurs([this](QWidget* liste, uint32_t groupe, uint32_t planning) {
      EXPECT_EQ(liste, Fiche->ListeAffectations());
      Choix.push_back({groupe, planning});
      return true;
    });
    Fiche->resize(900, 500);
    // Shown because the tests take their pointer positions from the cell rectangles, which need a
    // list that has been laid out.
    Fiche->show();
    Fiche->ListePlannings()->Liste()->AjouterLigneSelectionnee(1);
    // The handler is called by hand, as the list would do after a user's selection; it makes the
    // screen load the assignments of the planning.
    Fiche->ListePlannings()->SurSelection(Fiche->ListePlannings());
  }
  void TearDown() override {
    // The screen works on the base and the services, so it is destroyed before the parent removes
    // any of them.
    Fiche.reset();
    EcransPlanningsTest::TearDown();
  }
  // Searches the first column from row 1, as row 0 is the heading, and ignores the spaces around
  // the text. Rows move after each change, so callers ask again instead of keeping a number.
  int Ligne(const QString& texte) const {
    for (int row = 1; row <= int(Fiche->Logique().Affectations().size()); ++row)
      if (Fiche->Logique().TexteCellule(0, row).trimmed() == texte) return row;
    return -1;
  }
  // A point of the inner list in the row, near its bottom when `bas`.
  QPoint Point(int row, bool bas = false) const {
    // The rectangle is in the coordinates of the inner list, the ones `Appuyer` and `Relacher`
    // expect. `QRect::bottom` is the last pixel still inside the row, the hardest place for
    // finding the right one.
    const QRect r = Fiche->ListeAffectations()->Liste()->CellRect(0, row);
    return bas ? QPoint(r.center().x(), r.bottom()) : r.center();
  }
  // A press on one row and a release on another, with no moves between. When both rows are the
  // same, it is a click.
  void Glisser(int de, int a, bool bas = false) {
    const QPoint p = Point(de), q = Point(a, bas);
    ASSERT_FALSE(p.isNull() || q.isNull());
    Fiche->Appuyer(p.x(), p.y());
    Fiche->Relacher(q.x(), q.y());
  }
  // Reads the base, not the list, so it tells what was really stored. 0 means that the user has no
  // assignment on this planning.
  uint32_t GroupeSur(uint32_t utilisateur) const {
    TypeAffectationUtilisateur a;
    return Env.E.Base->Affectations().RechercherAffectation(utilisateur, Lycee, a) ? a.NumeroGroupeUtilisateurs : 0;
  }

  // Declared before `Fiche`, whose function reads its number at each call; changing `Numero` is
  // enough to change the logged-in user.
  THoteConnecteEssai Fenetre{Env.Superviseur};
  std::unique_ptr<TFicheListesAffectationUtilisateurs> Fiche;
  std::vector<std::pair<uint32_t, uint32_t>> Choix;
  uint32_t Lycee = 0, Martin = 0, Bernard = 0;
};

TEST_F(EcransAffectationsTest, LesPlanningsEtLesEntetesAvecLeursUtilisateurs) {
  EXPECT_EQ(Fiche->TitreGauche()->Caption(), QStringLiteral(" Planning Lycée"));
  // One heading row, then one row for each entry: the profile headers and the users are entries
  // alike.
  EXPECT_EQ(Fiche->ListeAffectations()->Modele().RowCount(), 1 + int(Fiche->Logique().Affectations().size()));
  EXPECT_LT(Ligne(QStringLiteral("Consultation")), Ligne(QStringLiteral("BERNARD")));
  EXPECT_LT(Ligne(QStringLiteral("Modification")), Ligne(QStringLiteral("MARTIN")));
  EXPECT_EQ(Ligne(QStringLiteral("SPR")), -1);
  // Nobody logged in: no planning, the title asks for one.
  Fenetre.Numero = 0;
  Fiche->Actualiser();
  EXPECT_TRUE(Fiche->Logique().Plannings().empty());
  EXPECT_EQ(Fiche->TitreGauche()->Caption(), QStringLiteral(" Sélectionnez un planning"));
}

TEST_F(EcransAffectationsTest, UnGlissementPrendLesLignesSousLePointeur) {
  // Onto the bottom pixel of another user's row: into that user's profile.
  Glisser(Ligne(QStringLiteral("BERNARD")), Ligne(QStringLiteral("MARTIN")), true);
  EXPECT_EQ(GroupeSur(Bernard), Modif);
  // Onto its own profile's header: nothing changes.
  Glisser(Ligne(QStringLiteral("BERNARD")), Ligne(QStringLiteral("Modification")), true);
  EXPECT_EQ(GroupeSur(Bernard), Modif);
  EXPECT_TRUE(Messages().isEmpty());
  // Into the administration profile: only a potential administrator.
  Glisser(Ligne(QStringLiteral("MARTIN")), Ligne(QStringLiteral("Administration")));
  // The refused drag leaves the assignment as it was, and the user is told why in a message.
  EXPECT_EQ(GroupeSur(Martin), Modif);
  ASSERT_EQ(Env.Vus.Vus.size(), 1);
  EXPECT_EQ(Env.Vus.Vus[0].Titre, QStringLiteral("Affectation impossible !"));
  Glisser(Ligne(QStringLiteral("BERNARD")), Ligne(QStringLiteral("Administration")));
  EXPECT_EQ(GroupeSur(Bernard), Admin);
  // None of the drags may be taken for a click on a header, not even those that ended on one.
  EXPECT_TRUE(Choix.empty());
}

TEST_F(EcransAffectationsTest, UnClicSurUnEnteteSelectionneOuvreLaSelectionEtSupprimeSansQuestion) {
  TTesselStringList* liste = Fiche->ListeAffectations()->Liste();
  const int entete = Ligne(QStringLiteral("Consultation"));
  // A click on a user row does nothing.
  liste->AjouterLigneSelectionnee(Ligne(QStringLiteral("MARTIN")));
  Fiche->ListeAffectations()->SurSelection(Fiche->ListeAffectations());
  // Martin's row is selected, so the click fails to open the choice only because the row is a user
  // and not a header.
  Glisser(Ligne(QStringLiteral("MARTIN")), Ligne(QStringLiteral("MARTIN")));
  EXPECT_TRUE(Choix.empty());
  liste->ViderLignesSelectionnees();
  liste->AjouterLigneSelectionnee(entete);
  Fiche->ListeAffectations()->SurSelection(Fiche->ListeAffectations());
  // The header was selected before the press: it is a click on a header already selected that
  // opens the choice, for its profile and the selected planning.
  Glisser(entete, entete);
  ASSERT_EQ(Choix.size(), 1u);
  EXPECT_EQ(Choix[0], std::make_pair(Consult, Lycee));
  // Delete: refused on a header, a user's assignment goes without a question.
  EXPECT_FALSE(Fiche->ListeAffectations()->SurRequeteSuppression(Fiche->ListeAffectations(), {0, entete}));
  liste->ViderLignesSelectionnees();
  liste->AjouterLigneSelectionnee(Ligne(QStringLiteral("BERNARD")));
  // The cell given is row 0, the heading, and the request is still accepted: the selected row
  // decides, not the cell. `SurSuppression` follows only once the request has agreed, in the order
  // the list uses.
  ASSERT_TRUE(Fiche->ListeAffectations()->SurRequeteSuppression(Fiche->ListeAffectations(), {0, 0}));
  Fiche->ListeAffectations()->SurSuppression(Fiche->ListeAffectations());
  EXPECT_EQ(GroupeSur(Bernard), 0u);
  EXPECT_EQ(Ligne(QStringLiteral("BERNARD")), -1);
  EXPECT_TRUE(Messages().isEmpty());
}

// --- Users screen ---------------------------------------------------------------------------------

// Answers Yes to every question.
class TReponseOuiEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  TReponseOuiEssai() : TImplemente(true) {}
  // Answers without opening anything, since a modal window would wait for a click that nobody
  // gives in an offscreen test.
  int AfficherMessage(bool, const QString&, const QString&, int8_t, uint8_t, QWidget*, bool, bool) override {
    return ResultatModal::Oui;
  }
  void AfficherMessageAvecDelai(const QString&, const QString&, int, int8_t, uint8_t, bool) override {}
  bool GetOption() override { return false; }
};

// The list's selection counts data rows from 1: the deletion takes the user shown selected.
TEST_F(EcransPlanningsTest, LaSuppressionDeLEcranDesUtilisateursPrendLUtilisateurSelectionne) {
  const uint32_t alpha = Env.Utilisateur("alpha", "Alpha-26", false);
  const uint32_t beta = Env.Utilisateur("beta", "Beta-26", false);
  // The identifiers are read before the deletion, while both records exist, and are then used to
  // look for the users afterwards.
  const uint32_t identAlpha = Env.Ident(alpha), identBeta = Env.Ident(beta);
  THoteConnecteEssai hote(Env.Superviseur);
  TFicheListeUtilisateurs fiche;
  fiche.SetParent(&hote);
  int ligne = -1;
  // The order of the rows is left open: the row of `beta` is found by its number, among the first
  // ten data rows.
  for (int row = TListeUtilisateurs::FixedRows; row < TListeUtilisateurs::FixedRows + 10; ++row)
    if (fiche.Logique().UtilisateurDeLigne(row) == beta) ligne = row;
  ASSERT_GT(ligne, 0);
  // The message service already in place is removed first, so that the confirmation asked by the
  // deletion reaches the one that answers Yes.
  TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  AjouterService<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(Creer<TReponseOuiEssai>()));
  // Turns a grid row into a selection rank, which starts at 1. With two fixed rows, grid row 3
  // would be rank 3 - 2 + 1 = 2. A slip of one here or in the screen would delete the neighbour.
  fiche.ListeUtilisateurs()->Liste()->AjouterLigneSelectionnee(ligne - TListeUtilisateurs::FixedRows + 1);
  fiche.ListeUtilisateurs()->SurSuppression(fiche.ListeUtilisateurs());
  EXPECT_EQ(Env.E.Base->Utilisateurs().NumeroParIdent(identBeta), 0u);
  // The other user must still be there, which is what shows that the deletion took the right row.
  EXPECT_NE(Env.E.Base->Utilisateurs().NumeroParIdent(identAlpha), 0u);
  // The screen is a local variable, so it is taken from its host before both go out of scope.
  fiche.SetParent(nullptr);
}

}  // namespace
