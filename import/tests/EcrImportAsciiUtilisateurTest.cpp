/*
 * Drives the window that imports users from a delimited text file and checks its saved formats,
 * closing questions, remembered placement, file choice and the accounts it creates. The base
 * fixture answers file dialogs from Choix and message boxes from Reponses, so a test queues its
 * answers before the click that uses them. Fenetre prepares a window without its modal loop, and
 * Associer maps the columns before an import. Tests that need ShowModal install a static hook that
 * acts on the window, and clear it afterwards because it outlives them.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

#include "database/transactions/TransactionsBase.h"
#include "import/ecrans/EcrImportAsciiUtilisateur.h"
#include "import/tests/EssaisEcransImport.h"
#include "import/tests/EssaisImport.h"
#include "userbase/tests/BaseInitialeEssai.h"

namespace {

// A CSV of `nombre` users: a heading line, then login;name;first name;password.
QString EcrireUtilisateurs(const QString& chemin, int nombre, const QString& premier = QString()) {
  // The file is local to the function, so its destructor flushes and closes it before the caller
  // hands the path to a window.
  QFile fichier(chemin);
  EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
  // The first three bytes are the UTF-8 byte-order mark. The last escape stops at the L, which is
  // no hex digit; a heading starting with a digit or a letter from A to F would be swallowed by
  // it.
  QByteArray octets = "\xEF\xBB\xBFLogin;Nom;Prenom;Pwd\r\n";
  // Comes on top of the numbered lines: with 500 users and a first line, the file has 501 data
  // lines.
  if (!premier.isEmpty()) octets += premier.toUtf8() + "\r\n";
  // Numbers are padded to three digits: 1 gives u001;Nom001;Prenom001;mdp001 and 250 gives u250.
  for (int i = 1; i <= nombre; ++i)
    octets += QStringLiteral("u%1;Nom%1;Prenom%1;mdp%1\r\n").arg(i, 3, 10, QChar(u'0')).toUtf8();
  fichier.write(octets);
  return chemin;
}

class EcrImportAsciiTest : public EcranImportEssai {
 protected:
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }

  // A prepared window over `fichier`, shown without its modal loop.
  std::unique_ptr<TFicheImportAsciiUtilisateurKV> Fenetre(const QString& fichier = QString()) {
    auto fiche = std::make_unique<TFicheImportAsciiUtilisateurKV>();
    fiche->Preparer();
    if (!fichier.isEmpty()) {
      Choix.push_back(fichier);
      EXPECT_TRUE(fiche->ChoisirFichier());
    }
    fiche->FormShow();
    // The files here separate their columns with ";".
    if (!fichier.isEmpty()) fiche->Separateur(TBoutonSeparateur::PointVirgule)->SetChecked(true);
    return fiche;
  }
  // Maps the grid's columns 1 to 4 as the CSV above.
  static void Associer(TFicheImportAsciiUtilisateurKV& fiche) {
    TApercuCorrespondance& apercu = fiche.Frame()->Modele();
    // The menu's captions start with two spaces and are compared whole, so the spaces here count.
    const QStringList champs = {"  Identifiant de connexion", "  Nom d'utilisateur", "  Prénom", "  Mot de passe"};
    for (int colonne = 0; colonne < 4; ++colonne) {
      ASSERT_TRUE(apercu.CliquerEntete(colonne));
      int32_t tag = -1;
      for (const TElementMenuApercu& e : apercu.Menu())
        if (e.Caption == champs[colonne]) tag = e.Tag;
      // Still -1 when no caption matched. A fatal assertion leaves Associer only, not the test
      // that called it.
      ASSERT_GE(tag, 0) << champs[colonne].toStdString();
      apercu.ChoisirElement(tag);
    }
  }
};

TEST(ReglesImportAsciiTest, BoutonDuSeparateurEtLignesIgnorees) {
  TImportAsciiUtilisateur etat;
  // A character without a button of its own, such as |, falls under Autre; the null character
  // stands for no separator and gives Aucun.
  const std::vector<std::pair<QChar, TBoutonSeparateur>> separateurs = {
      {QChar(9), TBoutonSeparateur::Tabulation}, {u';', TBoutonSeparateur::PointVirgule},
      {u' ', TBoutonSeparateur::Espace},         {u',', TBoutonSeparateur::Virgule},
      {u'|', TBoutonSeparateur::Autre},          {QChar(0), TBoutonSeparateur::Aucun}};
  for (const auto& [separateur, bouton] : separateurs) {
    etat.ChoisirSeparateur(separateur);
    EXPECT_EQ(etat.BoutonSeparateur(), bouton) << int(separateur.unicode());
  }
  // "1" to "5" are shown as they are; any other number shows "2".
  const std::vector<std::pair<int, int>> lignes = {{0, 1}, {1, 0}, {3, 2}, {5, 4}, {6, 1}, {-1, 1}};
  // The index counts from 0, so 3 lines give index 2. The values 0, 6 and -1 lie outside the range
  // and all give index 1, the entry "2".
  for (const auto& [nombre, index] : lignes) {
    etat.VueSource().SetNePasImporterXPremieresLignes(nombre);
    EXPECT_EQ(etat.IndexLignesIgnorees(), index) << nombre;
  }
}

// The blocks depend on their order: the first window saves pipe.xml and its path is remembered in
// the registry, from which the second window takes its format.
TEST_F(EcrImportAsciiTest, FormatsLusEnregistresEtQuestions) {
  // Without any format: the defaults, silently; the program folder's default format is the current one.
  auto fiche = Fenetre();
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(fiche->Etat().EtatFormat().Fichier(), Programme("DefautImport.xml"));
  EXPECT_EQ(fiche->LabelNomFormat()->text(), "DefautImport");
  EXPECT_FALSE(fiche->BtnImporter()->isEnabled());  // no file open

  // A format with "|" and 6 heading lines, saved under a new name.
  fiche->Etat().ChoisirSeparateur(u'|');
  fiche->Etat().VueSource().SetNePasImporterXPremieresLignes(6);
  const QString pipe = Chemin("pipe.xml");
  Choix.push_back(pipe);
  fiche->BtnSaveFormatClick();
  EXPECT_TRUE(Messages.empty());  // a new file: no question
  EXPECT_EQ(LireValeurSession("Format Import"), pipe);
  EXPECT_EQ(fiche->LabelNomFormat()->text(), "pipe");
  // Another existing file asks; "no" leaves it as it was.
  QFile autre(Chemin("autre.xml"));
  ASSERT_TRUE(autre.open(QIODevice::WriteOnly));
  autre.write("garde");
  autre.close();
  Choix.push_back(Chemin("autre.xml"));
  Reponses.push_back(ResultatModal::Non);
  fiche->BtnSaveFormatClick();
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].Texte, "Voulez-vous vraiment remplacer ce fichier par le nouveau format ?");
  ASSERT_TRUE(autre.open(QIODevice::ReadOnly));
  EXPECT_EQ(autre.readAll(), "garde");
  autre.close();
  // Saving over its own file asks nothing.
  Choix.push_back(pipe);
  fiche->BtnSaveFormatClick();
  // Messages is not emptied during a test, so 1 still counts the earlier question and nothing new.
  EXPECT_EQ(Messages.size(), 1u);

  // The next window reads the remembered format: "Autre" with "|", the heading lines "2".
  auto suivante = Fenetre();
  EXPECT_EQ(suivante->LabelNomFormat()->text(), "pipe");
  EXPECT_TRUE(suivante->Separateur(TBoutonSeparateur::Autre)->Checked());
  EXPECT_FALSE(suivante->Separateur(TBoutonSeparateur::PointVirgule)->Checked());
  EXPECT_EQ(suivante->EditAutre()->text(), "|");
  EXPECT_EQ(suivante->ComboLignesIgnorees()->currentText(), "2");

  // Loading a format with ";" and one with " ".
  for (const auto& [separateur, bouton] : {std::pair{u';', TBoutonSeparateur::PointVirgule},
                                           std::pair{u' ', TBoutonSeparateur::Espace}}) {
    fiche->Etat().ChoisirSeparateur(separateur);
    // The name uses the character's code: sep59.xml for ; and sep32.xml for a space. Each is a new
    // file, so saving it asks nothing.
    const QString chemin = Chemin(QStringLiteral("sep%1.xml").arg(int(separateur)));
    Choix.push_back(chemin);
    fiche->BtnSaveFormatClick();
    Choix.push_back(chemin);
    suivante->BtnLoadFormatClick();
    EXPECT_TRUE(suivante->Separateur(bouton)->Checked()) << int(separateur);
    EXPECT_FALSE(suivante->Separateur(TBoutonSeparateur::Autre)->Checked());
    EXPECT_EQ(suivante->EditAutre()->text(), "|");  // untouched
    EXPECT_FALSE(suivante->Etat().EtatFormat().Modifie());
  }
}

TEST_F(EcrImportAsciiTest, FermetureEtQuestionDEnregistrement) {
  // The close box never asks, even when modified.
  {
    auto fiche = std::make_unique<TFicheImportAsciiUtilisateurKV>();
    fiche->Preparer();
    // The hook receives the box when it is shown modally. It is static and stays until replaced,
    // hence a new one in each block. The cast holds because the box shown is the window built just
    // above.
    TBRCustomBoiteDeDialogue::CrochetAffichageModal() = [](TBRCustomBoiteDeDialogue* boite) {
      auto* f = static_cast<TFicheImportAsciiUtilisateurKV*>(boite);
      f->Etat().EtatFormat().SetModifie(true);
      f->OnBoutonFermerTitreClick(f);
      f->close();
    };
    fiche->ShowModal();
    EXPECT_TRUE(Messages.empty());
  }
  // "Fermer" asks when modified; "no" writes nothing.
  {
    auto fiche = std::make_unique<TFicheImportAsciiUtilisateurKV>();
    fiche->Preparer();
    TBRCustomBoiteDeDialogue::CrochetAffichageModal() = [](TBRCustomBoiteDeDialogue* boite) {
      static_cast<TFicheImportAsciiUtilisateurKV*>(boite)->Etat().EtatFormat().SetModifie(true);
      boite->CliquerBouton(BRBFermer);
    };
    Reponses.push_back(ResultatModal::Non);
    EXPECT_EQ(fiche->ShowModal(), ResultatModal::Ok);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Texte, "Avant de quitter, voulez-vous enregistrer ce format d'import ?");
    // SetUp removed this default file, so finding it here would mean that the refusal had saved
    // it.
    EXPECT_FALSE(QFile::exists(Programme("DefautImport.xml")));
  }
  // Not modified: no question.
  {
    auto fiche = std::make_unique<TFicheImportAsciiUtilisateurKV>();
    fiche->Preparer();
    TBRCustomBoiteDeDialogue::CrochetAffichageModal() = [](TBRCustomBoiteDeDialogue* boite) {
      boite->CliquerBouton(BRBFermer);
    };
    fiche->ShowModal();
    EXPECT_EQ(Messages.size(), 1u);
  }
  TBRCustomBoiteDeDialogue::CrochetAffichageModal() = {};
}

TEST_F(EcrImportAsciiTest, PlacementMemoriseDUneFenetreALAutre) {
  QRect vue;
  for (int passage = 0; passage < 2; ++passage) {
    // The window is destroyed at the end of each pass, so the second can only find the placement
    // in what the first one stored.
    TFicheImportAsciiUtilisateurKV fiche;
    TBRCustomBoiteDeDialogue::CrochetAffichageModal() = [&, passage](TBRCustomBoiteDeDialogue* boite) {
      if (passage == 0) boite->setGeometry(23, 17, 700, 520);  // inside the offscreen 800 × 600 screen
      else vue = boite->geometry();
      boite->CliquerBouton(BRBFermer);
    };
    fiche.ShowModal();
  }
  // Cleared before the test ends, since the hook holds a reference to the local vue.
  TBRCustomBoiteDeDialogue::CrochetAffichageModal() = {};
  EXPECT_EQ(vue, QRect(23, 17, 700, 520));
}

TEST_F(EcrImportAsciiTest, FichierQuiNeSOuvrePasGardeLAncien) {
  const QString csv = EcrireUtilisateurs(Chemin("u.csv"), 3);
  auto fiche = Fenetre(csv);
  EXPECT_EQ(fiche->LabelNomFichier()->text(), csv);
  EXPECT_TRUE(fiche->BtnImporter()->isEnabled());
  EXPECT_EQ(fiche->Frame()->Modele().NbColonnes(), 4);
  Choix.push_back(Chemin("absent.csv"));
  // True means that the dialog gave a path, not that the file opened; the failure is told by the
  // message.
  EXPECT_TRUE(fiche->ChoisirFichier());
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_FALSE(Messages[0].Texte.isEmpty());
  // The old name stays with the old file, which is still the one imported.
  EXPECT_EQ(fiche->LabelNomFichier()->text(), csv);
  EXPECT_EQ(fiche->Etat().NomFichier(), csv);
  EXPECT_TRUE(fiche->BtnImporter()->isEnabled());
  // Cancelling the dialog changes nothing.
  EXPECT_FALSE(fiche->ChoisirFichier());
  // Choix was empty by then, which the dialog hook treats as a cancel.
  EXPECT_EQ(fiche->Etat().NomFichier(), csv);
}

TEST_F(EcrImportAsciiTest, ImportDeCinqCentsUtilisateursDansLaBase) {
  TBaseInitialeEssai base(true);
  const int32_t avant = base.Base->Utilisateurs().IndexLogin()->GetNbArticles();
  // A line refused (a login of 40 characters) shows in the report.
  const QString csv = EcrireUtilisateurs(Chemin("cinqcents.csv"), 500, QString(40, u'x') + ";Long;;");
  // The file has 501 data lines: the login of 40 x first, then u001 to u500. The refused line must
  // not stop those after it.
  auto fiche = Fenetre(csv);
  TActualisableEssai actualisable;
  fiche->SetActualisable(&actualisable);
  Associer(*fiche);
  // The password column shows stars.
  EXPECT_EQ(fiche->Frame()->Modele().Cellule(3, 2).Texte, "******");
  fiche->BtnImporterClick();
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].Titre, "Rapport d'import");
  EXPECT_TRUE(Messages[0].Texte.contains("500 utilisateurs ont été ajoutés")) << Messages[0].Texte.toStdString();
  EXPECT_TRUE(Messages[0].Texte.contains("Une ligne a été ignorée")) << Messages[0].Texte.toStdString();
  EXPECT_EQ(base.Base->Utilisateurs().IndexLogin()->GetNbArticles(), avant + 500);
  EXPECT_EQ(base.LireParLogin("u250").Nom, "Nom250");
  EXPECT_EQ(base.LireParLogin("u500").Prenom, "Prenom500");
  // One refresh for the whole import, not one per user.
  EXPECT_EQ(actualisable.Nombre, 1);
}

TEST_F(EcrImportAsciiTest, FermetureApresLImportEtLignesEnErreur) {
  const QString csv = EcrireUtilisateurs(Chemin("u.csv"), 2);
  // No user base: every line fails; the report tells them, the window closes after it.
  auto fiche = std::make_unique<TFicheImportAsciiUtilisateurKV>();
  fiche->Preparer();
  Choix.push_back(csv);
  ASSERT_TRUE(fiche->ChoisirFichier());
  TActualisableEssai actualisable;
  fiche->SetActualisable(&actualisable);
  TBRCustomBoiteDeDialogue::CrochetAffichageModal() = [this](TBRCustomBoiteDeDialogue* boite) {
    auto* f = static_cast<TFicheImportAsciiUtilisateurKV*>(boite);
    f->Separateur(TBoutonSeparateur::PointVirgule)->SetChecked(true);
    f->CheckBoxFermerImport()->SetChecked(true);
    Associer(*f);
    f->BtnImporterClick();
  };
  // Answers are taken in the order queued, so the report's comes first. The LDAP window asks about
  // the format before its report.
  Reponses.push_back(ResultatModal::Ok);   // the report
  Reponses.push_back(ResultatModal::Non);  // do not save the format
  EXPECT_EQ(fiche->ShowModal(), ResultatModal::Ok);
  TBRCustomBoiteDeDialogue::CrochetAffichageModal() = {};
  ASSERT_GE(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].Titre, "Rapport d'import");
  // Two lines for two users: the heading line is not counted as an error.
  EXPECT_TRUE(Messages[0].Texte.contains("2 lignes n'ont pas étés traitées correctement"))
      << Messages[0].Texte.toStdString();
  // The refresh is made even though no line went in.
  EXPECT_EQ(actualisable.Nombre, 1);
  EXPECT_FALSE(fiche->isVisible());
}

}  // namespace
