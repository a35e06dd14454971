/*
 * Checks the window that imports users from an LDAP directory, first without any server, then
 * against a local test directory filled with generated people. The second fixture starts one
 * server for the whole suite and skips its tests when none is available; Connecter fills in the
 * login fields and connects, and Associer maps source fields to user fields. Control goes from
 * connecting to choosing classes, mapping and importing, and the import button stays disabled
 * until a field is mapped. The class selection dialog is replaced by a hook fed from
 * ChoixMultiple.
 */
#include <gtest/gtest.h>

#include "database/transactions/TransactionsBase.h"
#include <QApplication>
#include <QTimer>

#include "import/ecrans/FicheImportLDAP.h"
#include "lists/listeselec/BRSelec.h"
#include "import/tests/EssaisEcransImport.h"
#include "import/tests/EssaisImport.h"
#include "import/tests/SlapdEssai.h"
#include "userbase/tests/BaseInitialeEssai.h"

namespace {

using test_ldap::Administrateur;
using test_ldap::MotDePasseAdministrateur;

// Well above the ten or so lines of the preview, so an import that took only those would be
// noticed.
constexpr int NombrePersonnes = 60;

// Builds the directory as LDIF text: parents come before their children, and a blank line ends
// each entry. The entry hors lies under ou=autres, outside the subtree searched, and must not be
// imported.
QByteArray AnnuairePersonnes() {
  QByteArray ldif =
      "dn: dc=kv,dc=test\nobjectClass: top\nobjectClass: dcObject\nobjectClass: organization\ndc: kv\no: KV\n\n"
      "dn: ou=personnes,dc=kv,dc=test\nobjectClass: top\nobjectClass: organizationalUnit\nou: personnes\n\n"
      "dn: ou=autres,dc=kv,dc=test\nobjectClass: top\nobjectClass: organizationalUnit\nou: autres\n\n"
      "dn: uid=hors,ou=autres,dc=kv,dc=test\nobjectClass: top\nobjectClass: person\nobjectClass: "
      "organizationalPerson\nobjectClass: inetOrgPerson\nuid: hors\ncn: Hors Champ\nsn: Hors\n\n";
  // arg replaces every %1 at once, so entry 42 gets uid p42, sn Famille42 and givenName Prenom42.
  for (int i = 1; i <= NombrePersonnes; ++i)
    ldif += QStringLiteral(
                "dn: uid=p%1,ou=personnes,dc=kv,dc=test\nobjectClass: top\nobjectClass: person\nobjectClass: "
                "organizationalPerson\nobjectClass: inetOrgPerson\nuid: p%1\ncn: Personne %1\nsn: Famille%1\n"
                "givenName: Prenom%1\n\n")
                .arg(i)
                .toUtf8();
  return ldif;
}

TEST(FicheImportLDAPTest, UrlEtFiltre) {
  // The scheme is put in capitals, or added when missing, and a final slash is added unless
  // present; serveur:636 gains both. The port does not change the scheme, and an empty entry stays
  // empty.
  const std::vector<std::pair<QString, QString>> urls = {{"ldap://127.0.0.1:389", "LDAP://127.0.0.1:389/"},
                                                         {"", ""},
                                                         {"LDAP://serveur/", "LDAP://serveur/"},
                                                         {"Ldap://serveur", "LDAP://serveur/"},
                                                         {"serveur:636", "LDAP://serveur:636/"}};
  for (const auto& [saisie, attendue] : urls)
    EXPECT_EQ(TImportLDAPUtilisateur::NormaliserURL(saisie), attendue) << saisie.toStdString();
  // The user's condition is typed without its outer parentheses; it is joined by "and" to the test
  // on objectclass, which alone remains when nothing is typed.
  EXPECT_EQ(TImportLDAPUtilisateur::ConstruireFiltre(""), "(objectclass=*)");
  EXPECT_EQ(TImportLDAPUtilisateur::ConstruireFiltre("sn=A*"), "(&(objectclass=*)(sn=A*))");
}

class FicheImportLDAPEcran : public EcranImportEssai {
 protected:
  std::unique_ptr<TFicheImportUtilisateurKV> Fenetre() {
    auto fiche = std::make_unique<TFicheImportUtilisateurKV>();
    fiche->Preparer();
    fiche->FormShow();
    return fiche;
  }
};

TEST_F(FicheImportLDAPEcran, ControlesHorsConnexion) {
  auto fiche = Fenetre();
  EXPECT_TRUE(Messages.empty());  // no default format: nothing said
  EXPECT_EQ(fiche->Etat().EtatFormat().Fichier(), Programme("Defaut_ImportUser.xml"));
  EXPECT_EQ(fiche->LabelNomFormat()->text(), "Defaut_ImportUser");
  EXPECT_FALSE(fiche->BtnImporter()->isEnabled());
  EXPECT_FALSE(fiche->PanelVisualisation()->isEnabled());
  // "Connexion anonyme" disables the login, the password and its memory, and back.
  fiche->CBAnonyme()->SetChecked(false);
  // Unchecked just before, so this is a real change whatever state the window opened in.
  fiche->CBAnonyme()->SetChecked(true);
  EXPECT_FALSE(fiche->EditLogin()->isEnabled());
  EXPECT_FALSE(fiche->EditPwd()->isEnabled());
  EXPECT_FALSE(fiche->CBMemoriserMdp()->isEnabled());
  EXPECT_TRUE(fiche->Etat().VueSource().CnxAnonyme());
  fiche->CBAnonyme()->SetChecked(false);
  EXPECT_TRUE(fiche->EditLogin()->isEnabled());
  EXPECT_TRUE(fiche->EditPwd()->isEnabled());
  EXPECT_TRUE(fiche->CBMemoriserMdp()->isEnabled());

  // A failed connection: its message as a box's title, the window disconnected.
  fiche->EditURL()->setText("ldap://127.0.0.1:1");
  fiche->BtnConnexionClick();
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].Titre, "Connexion impossible, vérifier les informations saisies.");
  EXPECT_EQ(Messages[0].Texte, "");
  // The address is rewritten in its normal form even though the connection failed.
  EXPECT_EQ(fiche->EditURL()->text(), "LDAP://127.0.0.1:1/");
  EXPECT_FALSE(fiche->Etat().Connecte());
  EXPECT_FALSE(fiche->BtnImporter()->isEnabled());
  EXPECT_FALSE(fiche->PanelVisualisation()->isEnabled());

  // The format remembers "Format Import Utilisateur".
  Choix.push_back(Chemin("ldap.xml"));
  fiche->BtnSaveFormatClick();
  // Not the name used by the text import window, "Format Import", so each window finds its own
  // last format.
  EXPECT_EQ(LireValeurSession("Format Import Utilisateur"), Chemin("ldap.xml"));
  EXPECT_EQ(fiche->LabelNomFormat()->text(), "ldap");
}

class EcranImportLDAPSlapd : public EcranImportEssai {
 public:
  static void SetUpTestSuite() {
    TServicesUTIEssai::Enregistrer();
    Serveur = new test_ldap::TSlapd;
    // An error here is kept as text and asserted in SetUp, where it fails each test with its
    // reason.
    if (Serveur->Disponible()) ErreurAjout = Serveur->Ajouter(AnnuairePersonnes());
  }
  static void TearDownTestSuite() {
    delete Serveur;
    Serveur = nullptr;
  }

 protected:
  void SetUp() override {
    EcranImportEssai::SetUp();
    // Skipping returns from SetUp and the body is not run, but TearDown still is, so it must cope
    // with a hook that was never set.
    if (!Serveur->Disponible()) GTEST_SKIP() << Serveur->Absence();
    ASSERT_EQ(ErreurAjout, "");
    // Stands in for the modal selection dialog. Each request is counted and its preselection kept
    // as one comma-joined text, even when ChoixMultiple is empty, which acts as a cancel.
    TFicheImportUtilisateurKV::DefinirChoixClasses(
        [this](const QStringList& classes, const QStringList& preselection, QStringList& choisies, const QRect&) {
          ++ChoixDemandes;
          Preselections << preselection.join(',');
          choisies = ChoixMultiple;
          return !choisies.isEmpty();
        });
  }
  void TearDown() override {
    TFicheImportUtilisateurKV::DefinirChoixClasses({});
    EcranImportEssai::TearDown();
  }
  // A window connected to the test server as its administrator.
  std::unique_ptr<TFicheImportUtilisateurKV> Connecter(test_ldap::TSlapd* serveur = nullptr) {
    // A test that stops its server passes its own; the suite's must go on serving the others.
    if (!serveur) serveur = Serveur;
    auto fiche = std::make_unique<TFicheImportUtilisateurKV>();
    fiche->Preparer();
    fiche->Etat().SetFichierAutorites(serveur->Autorite());
    fiche->FormShow();
    fiche->CBAnonyme()->SetChecked(false);
    // Given in lower case and without its last character, the slash, so that the window has to
    // restore the normal form.
    fiche->EditURL()->setText(serveur->Url().toLower().chopped(1));
    fiche->EditRacine()->setText("ou=personnes,dc=kv,dc=test");
    fiche->EditLogin()->setText(Administrateur);
    fiche->EditPwd()->setText(MotDePasseAdministrateur);
    // Nothing is checked here: callers must test Connecte() themselves before going on.
    fiche->BtnConnexionClick();
    return fiche;
  }
  static int IndexClasse(TFicheImportUtilisateurKV& fiche, const QString& classe) {
    return fiche.CBObjectClass()->findText(classe);
  }
  // The column of a source field in the grid, then its target field chosen in the pop-up.
  static void Associer(TFicheImportUtilisateurKV& fiche, const QString& champSource, const QString& libelle) {
    TApercuCorrespondance& apercu = fiche.Frame()->Modele();
    const int colonne = int(apercu.Colonnes().indexOf(champSource));
    ASSERT_GE(colonne, 0) << champSource.toStdString();
    ASSERT_TRUE(apercu.CliquerEntete(colonne));
    for (const TElementMenuApercu& e : apercu.Menu())
      if (e.Caption == "  " + libelle) {
        apercu.ChoisirElement(e.Tag);
        // The choice was made on the model directly, so the frame has to be told to follow.
        fiche.Frame()->MettreAJour();
        return;
      }
    FAIL() << libelle.toStdString();
  }

  static inline test_ldap::TSlapd* Serveur = nullptr;
  static inline std::string ErreurAjout;
  QStringList ChoixMultiple;
  QStringList Preselections;
  int ChoixDemandes = 0;
};

TEST_F(EcranImportLDAPSlapd, ClassesChoixEtFormat) {
  auto fiche = Connecter();
  // Messages[0] is read only if the assertion fails, and then it exists.
  ASSERT_TRUE(Messages.empty()) << Messages[0].Titre.toStdString();
  ASSERT_TRUE(fiche->Etat().Connecte());
  EXPECT_EQ(fiche->EditURL()->text(), Serveur->Url());
  // "-- Sélection multiple --", then the classes sorted.
  ASSERT_GE(fiche->CBObjectClass()->count(), 3);
  EXPECT_EQ(fiche->CBObjectClass()->itemText(0), "-- Sélection multiple --");
  QStringList classes;
  for (int i = 1; i < fiche->CBObjectClass()->count(); ++i) classes << fiche->CBObjectClass()->itemText(i);
  QStringList triees = classes;
  triees.sort(Qt::CaseInsensitive);
  EXPECT_EQ(classes, triees);
  EXPECT_TRUE(classes.contains("inetOrgPerson"));
  // No class chosen yet: the first one shown, nothing to import.
  EXPECT_EQ(fiche->CBObjectClass()->currentIndex(), 1);
  EXPECT_FALSE(fiche->BtnImporter()->isEnabled());

  // One class: its fields in the grid; still nothing associated.
  fiche->CBObjectClassChange(IndexClasse(*fiche, "inetOrgPerson"));
  EXPECT_EQ(fiche->Etat().ClassesChoisies(), QStringList({"inetOrgPerson"}));
  EXPECT_TRUE(fiche->Frame()->Modele().Colonnes().contains("uid"));
  EXPECT_FALSE(fiche->BtnImporter()->isEnabled());
  Associer(*fiche, "uid", "Identifiant de connexion");
  EXPECT_TRUE(fiche->BtnImporter()->isEnabled());

  // The multiple choice cancelled changes nothing.
  fiche->CBObjectClassChange(0);
  // ChoixMultiple is still empty, so the hook answered as a cancel.
  EXPECT_EQ(ChoixDemandes, 1);
  EXPECT_EQ(Preselections, QStringList({"inetOrgPerson"}));
  EXPECT_EQ(fiche->Etat().ClassesChoisies(), QStringList({"inetOrgPerson"}));
  // The list goes back to the class in use instead of staying on the multiple choice entry.
  EXPECT_EQ(fiche->CBObjectClass()->currentIndex(), IndexClasse(*fiche, "inetOrgPerson"));
  // Two classes, saved: the next connection shows item 0.
  ChoixMultiple = {"inetOrgPerson", "organizationalPerson"};
  fiche->CBObjectClassChange(0);
  EXPECT_EQ(fiche->Etat().ClassesChoisies(), ChoixMultiple);
  EXPECT_EQ(fiche->CBObjectClass()->currentIndex(), 0);
  Choix.push_back(Chemin("deux.xml"));
  fiche->BtnSaveFormatClick();
  EXPECT_EQ(fiche->Etat().VueSource().URLServeur(), Serveur->Url());
  // Destroyed first, so the next window can only get the two classes from the saved format.
  fiche.reset();
  auto suivante = Connecter();
  EXPECT_EQ(suivante->LabelNomFormat()->text(), "deux");
  EXPECT_EQ(suivante->Etat().ClassesChoisies(), ChoixMultiple);
  EXPECT_EQ(suivante->CBObjectClass()->currentIndex(), 0);
  // The selection dialog itself: the preselection ticked, one more class ticked, validated.
  TFicheImportUtilisateurKV::DefinirChoixClasses({});
  QStringList coches;
  // CBObjectClassChange below blocks in the dialog's own loop, so the action is queued beforehand
  // and runs inside that loop. Pressing the validate button ends it; without that the test would
  // hang.
  QTimer::singleShot(0, [&] {
    for (QWidget* fenetre : QApplication::topLevelWidgets())
      if (auto* selection = qobject_cast<TBRSelec*>(fenetre); selection && selection->isVisible()) {
        coches << selection->Caption();
        // The position in Classes() is used as the item's position in the dialog, so both lists
        // must have the same order.
        selection->ListeSelec()->BasculerItem(int32_t(suivante->Etat().Classes().indexOf("person")), true);
        selection->BoutonValider()->OnClick(nullptr);
      }
  });
  suivante->CBObjectClassChange(0);
  EXPECT_EQ(coches, QStringList({"Sélection des Classes"}));
  // The two preselected classes stay ticked and person is added to them.
  QStringList attendues = {"inetOrgPerson", "organizationalPerson", "person"};
  EXPECT_EQ(suivante->Etat().ClassesChoisies(), attendues);
  // Loading a format disconnects.
  Choix.push_back(Chemin("deux.xml"));
  suivante->BtnLoadFormatClick();
  EXPECT_FALSE(suivante->Etat().Connecte());
  EXPECT_FALSE(suivante->BtnImporter()->isEnabled());
}

TEST_F(EcranImportLDAPSlapd, ImportDUnSousArbreDansLaBase) {
  TBaseInitialeEssai base(true);
  const int32_t avant = base.Base->Utilisateurs().IndexLogin()->GetNbArticles();
  auto fiche = Connecter();
  ASSERT_TRUE(fiche->Etat().Connecte());
  TActualisableEssai actualisable;
  fiche->SetActualisable(&actualisable);
  fiche->CBObjectClassChange(IndexClasse(*fiche, "inetOrgPerson"));
  // Only the entries that have a uid: the organisational unit itself is left out.
  fiche->EditFiltre()->setText("uid=*");
  fiche->BtnApplyClick();
  EXPECT_GE(fiche->Frame()->Modele().NbLignes(), 10);  // the preview's lines only
  EXPECT_LE(fiche->Frame()->Modele().NbLignes(), 11);
  Associer(*fiche, "uid", "Identifiant de connexion");
  Associer(*fiche, "sn", "Nom d'utilisateur");
  Associer(*fiche, "givenName", "Prénom");
  ASSERT_TRUE(fiche->BtnImporter()->isEnabled());
  fiche->BtnImporterClick();
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].Titre, "Rapport d'import");
  // The whole text is compared, so a single ignored or failing line would break it. The count of
  // 60 also shows that hors was left out.
  EXPECT_EQ(Messages[0].Texte, QStringLiteral("\r\n- %1 utilisateurs ont été ajoutés").arg(NombrePersonnes));
  EXPECT_EQ(base.Base->Utilisateurs().IndexLogin()->GetNbArticles(), avant + NombrePersonnes);
  EXPECT_EQ(base.LireParLogin("p42").Nom, "Famille42");
  EXPECT_EQ(base.LireParLogin("p42").Prenom, "Prenom42");
  EXPECT_EQ(actualisable.Nombre, 1);
}

// The directory gone before the import: the run fails, its error is in the
// report, the screen is refreshed and the window closes as asked.
TEST_F(EcranImportLDAPSlapd, ServeurPerduAvantLImport) {
  TBaseInitialeEssai base(true);
  auto serveur = std::make_unique<test_ldap::TSlapd>();
  ASSERT_EQ(serveur->Ajouter(AnnuairePersonnes()), "");
  auto fiche = Connecter(serveur.get());
  ASSERT_TRUE(fiche->Etat().Connecte());
  TActualisableEssai actualisable;
  fiche->SetActualisable(&actualisable);
  fiche->CBObjectClassChange(IndexClasse(*fiche, "inetOrgPerson"));
  Associer(*fiche, "uid", "Identifiant de connexion");
  Associer(*fiche, "sn", "Nom d'utilisateur");
  fiche->CheckBoxFermerImport()->SetChecked(true);
  // Shown without a modal loop, so that isVisible at the end tells whether the import closed it.
  fiche->show();
  // The window was connected and is not told of the stop; the loss is only met when the import
  // runs.
  serveur.reset();
  // Only the first question has an answer queued; the report takes the default one.
  Reponses.push_back(ResultatModal::Non);  // do not save the format first
  fiche->BtnImporterClick();
  ASSERT_EQ(Messages.size(), 2u);
  EXPECT_EQ(Messages[0].Texte, "Avant de quitter, voulez-vous enregistrer ce format d'import ?");
  EXPECT_EQ(Messages[1].Titre, "Rapport d'import");
  EXPECT_TRUE(Messages[1].Texte.startsWith("Aucune nouvelle donnée n'a été importée\r\n\r\n"))
      << Messages[1].Texte.toStdString();
  // Some error text must follow the fixed beginning; its wording is left open.
  EXPECT_GT(Messages[1].Texte.size(), QString("Aucune nouvelle donnée n'a été importée\r\n\r\n").size());
  EXPECT_EQ(actualisable.Nombre, 1);
  EXPECT_FALSE(fiche->isVisible());
}

}  // namespace
