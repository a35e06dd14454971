/*
 * Exercises the file and folder dialogs without showing them: a hook receives a dialog about to
 * run, records its settings and answers with the files given by Reponse, or cancels when there are
 * none. The static helpers of TBRDialogueFichiers turn that answer into folders and names, which
 * the tests compare along with what is left on disk. The hook, the local root folder, the launcher
 * and the starting folder outlive a single test, so the fixture points the root into a temporary
 * folder and resets them afterwards.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "lists/dialogues/DialogueSystemeFichiers.h"
#include "lists/tests/OutilsListes.h"

namespace {

// Every dialog run is recorded; `Reponse` answers it (the files chosen, none: cancelled).
struct TDialoguesEnregistres {
  // Holds settings copied before Reponse is called, so changes made by an answer do not show here.
  // TitreGroupe and Cases keep their defaults unless the dialog is a TParametreZipSaveDialog.
  struct TVu {
    QString Filtre, Titre, Extension, Repertoire, Nom, Classe, TitreGroupe;
    int Cases = 0;
  };
  QList<TVu> Vus;
  std::function<QStringList(TDialogueFichier&)> Reponse;
  // The hook captures this, so the recorder must stay at one address while the hook is set; the
  // destructor removes it before the object goes.
  TDialoguesEnregistres() {
    TDialogueFichier::DefinirCrochet([this](TDialogueFichier& d) {
      TVu vu{d.Filter(), d.Title(), d.DefaultExt(), d.InitialDir(), d.FileName(), d.metaObject()->className(), {}, 0};
      if (auto* zip = dynamic_cast<TParametreZipSaveDialog*>(&d)) {
        // Disposer comes before the group title is read, the same order as in the zip dialog's own
        // test.
        zip->Disposer();
        vu.TitreGroupe = zip->GroupBoxParametres()->title();
        vu.Cases = zip->NombreDeParametre();
      }
      Vus << vu;
      // Calling an empty std::function would throw, so a test that sets no Reponse gets an empty
      // list, which means cancelled.
      const QStringList choix = Reponse ? Reponse(d) : QStringList();
      if (choix.isEmpty()) return int(QDialog::Rejected);
      d.Choisir(choix);
      return int(QDialog::Accepted);
    });
  }
  ~TDialoguesEnregistres() { TDialogueFichier::DefinirCrochet({}); }
};

class DialoguesFichiers : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Temp.isValid());
    TBRDialogueFichiers::DefinirRacineLocale(Temp.filePath("Documents"));
  }
  // These settings are static and would otherwise leak into the next test, with a root inside a
  // temporary folder that is already deleted.
  void TearDown() override {
    TBRDialogueFichiers::DefinirRacineLocale({});
    TBRDialogueFichiers::DefinirLanceur({});
    SetRepertoireDepartDialogues({});
  }
  QString Chemin(const QString& relatif) const { return Temp.filePath(relatif); }
  // Creates an empty file and its missing parent folders. A failed ASSERT_TRUE leaves this helper
  // alone: the calling test is marked as failed but carries on.
  static void Ecrire(const QString& chemin) {
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }

  // Declared before Dialogues and so destroyed after it: the hook is gone by the time the folder
  // is deleted.
  QTemporaryDir Temp;
  TDialoguesEnregistres Dialogues;
};

TEST_F(DialoguesFichiers, TheFolderChooserKeepsItsFileNameAndFilterUntouched) {
  TChoixRepertoireDialog d;
  EXPECT_EQ(d.FileName(), "NE PAS TOUCHER");
  EXPECT_EQ(d.Filter(), "NE PAS TOUCHER");
  d.SetFileName("x.txt");
  d.SetFilter("Textes|*.txt");
  EXPECT_EQ(d.FileName(), "NE PAS TOUCHER");
  EXPECT_EQ(d.Filter(), "NE PAS TOUCHER");
}

TEST_F(DialoguesFichiers, TheActionButtonWaitsForAnExistingFolder) {
  QDir().mkpath(Chemin("Rapports/2026"));
  Ecrire(Chemin("Rapports/note.txt"));
  TChoixRepertoireDialog d;
  d.LabelToButtonAction = "Choisir";
  // The trailing slash matters: the expected paths below are made by appending a name straight to
  // it.
  const QString rapports = Chemin("Rapports/");
  d.RepertoireChange(rapports);
  EXPECT_TRUE(d.BoutonAction()->isEnabled());
  EXPECT_EQ(d.BoutonAction()->text(), "Choisir");
  EXPECT_EQ(d.FullPath(), rapports);
  // SelectionChange takes a name relative to the folder given to RepertoireChange, and the button
  // follows each new selection, so it can go off and come back on.
  d.SelectionChange("note.txt");
  EXPECT_FALSE(d.BoutonAction()->isEnabled()) << "a file is no folder";
  d.SelectionChange("absent");
  EXPECT_FALSE(d.BoutonAction()->isEnabled());
  d.SelectionChange("2026");
  EXPECT_TRUE(d.BoutonAction()->isEnabled());
  d.ClicBoutonAction();
  EXPECT_EQ(d.FullPath(), rapports + "2026");
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // The next dialogs start there; the process's current folder stays.
  EXPECT_EQ(RepertoireDepartDialogues(), rapports + "2026");
  EXPECT_NE(QDir::currentPath() + "/", rapports + "2026/");
}

TEST_F(DialoguesFichiers, CheckBoxesSitTwentyPixelsApartInTheirPanel) {
  TCustomCheckBoxDialog d(nullptr, QFileDialog::AcceptSave);
  EXPECT_EQ(d.NombreDeParametre(), 4);
  EXPECT_FALSE(d.AvecConteneurHaut());
  EXPECT_EQ(d.GroupBoxParametres()->title(), "Paramètres");
  EXPECT_TRUE(d.GroupBoxParametres()->font().bold());
  EXPECT_FALSE(d.Parametre(1)->font().bold());
  for (const int n : {0, 3, 10}) {
    d.SetNombreDeParametre(n);
    d.Disposer();
    // Each shown box takes 20 px on top of a fixed 30: 30 for none, 90 for three, 230 for ten.
    EXPECT_EQ(d.ConteneurMilieu()->height(), 20 * n + 30) << n;
    for (int i = 1; i <= 10; ++i) {
      EXPECT_EQ(d.Parametre(i)->y(), 20 * i);
      EXPECT_EQ(d.Parametre(i)->x(), 10);
      // The dialog is never shown, so isVisible would be false throughout; isVisibleTo tells
      // whether a box would appear along with its dialog. The ten boxes exist whatever the count,
      // and those beyond it are hidden.
      EXPECT_EQ(d.Parametre(i)->isVisibleTo(&d), i <= n) << n << " " << i;
    }
  }
  EXPECT_EQ(d.Parametre(7)->text(), "Parametre 7");
}

TEST_F(DialoguesFichiers, TheZipDialogOffersItsFourOptionsAndNamesTheArchiveAfterTheBase) {
  TParametreZipSaveDialog d;
  EXPECT_EQ(d.NombreDeParametre(), 2);
  // The count is capped at the ten boxes that exist.
  d.SetNombreDeParametre(12);
  EXPECT_EQ(d.NombreDeParametre(), 10);
  EXPECT_TRUE(d.AvecConteneurHaut());
  EXPECT_EQ(d.HauteurConteneurHaut(), 25);
  EXPECT_EQ(d.Parametre(1)->text(), "Avec les photos");
  EXPECT_EQ(d.Parametre(2)->text(), "Avec les lettres types");
  EXPECT_EQ(d.Parametre(3)->text(), "Avec les courriers archivés");
  EXPECT_EQ(d.Parametre(4)->text(), "Avec les documents joints");
  EXPECT_EQ(d.Libelle()->text(), "Base à compacter");
  EXPECT_EQ(d.BoutonParcourir()->text(), "Parcourir");
  d.Disposer();
  EXPECT_EQ(d.GroupBoxParametres()->title(), "Options de compactage");
  const struct {
    const char* base;
    const char* archive;
  } cas[] = {{"/b/Ecole.abc", "/b/Ecole(abc).zip"},
             {"/b/Lycée.kv", "/b/Lycée(kv).zip"},
             {"/b.d/Ecole", "/b.d/Ecole().zip"},
             {"Ecole.abc", "Ecole(abc).zip"}};
  // The extension moves into parentheses before .zip. A dot in a folder name does not count as
  // one, so /b.d/Ecole gets empty parentheses.
  for (const auto& c : cas) EXPECT_EQ(TParametreZipSaveDialog::NomArchive(c.base), c.archive) << c.base;
  Dialogues.Reponse = [](TDialogueFichier&) { return QStringList{"/bases/Ecole.abc"}; };
  // Parcourir runs another dialog, which the hook answers with the base. The save dialog then
  // shows that path after a leading space and takes the archive name derived from it.
  d.Parcourir();
  EXPECT_EQ(d.PanelEdition()->Caption(), " /bases/Ecole.abc");
  EXPECT_EQ(d.FileName(), "/bases/Ecole(abc).zip");
}

TEST_F(DialoguesFichiers, SavingFilesOfATypeShowsTheirFilterAndAnswersFolderAndName) {
  const QString rapports = Chemin("Rapports");
  QDir().mkpath(rapports);
  Dialogues.Reponse = [&](TDialogueFichier&) { return QStringList{rapports + "/Plan.pdf"}; };
  // Both variables are passed in and changed: the starting folder and a name go in, the chosen
  // folder and the full path without its extension come back.
  QString dossier = rapports;
  QString nom = "Plan été";
  ASSERT_TRUE(TBRDialogueFichiers::EnregistrerLeFichierSous(dossier, nom, true, "pdf", "pdf"));
  ASSERT_EQ(Dialogues.Vus.size(), 1);
  EXPECT_EQ(Dialogues.Vus[0].Filtre, "Fichiers PDF|*pdf");
  EXPECT_EQ(Dialogues.Vus[0].Titre, "Enregistrer les fichiers *pdf sous :");
  EXPECT_EQ(Dialogues.Vus[0].Extension, "pdf");
  EXPECT_EQ(Dialogues.Vus[0].Repertoire, rapports + "/");
  EXPECT_EQ(dossier, rapports);
  EXPECT_EQ(nom, rapports + "/Plan");
  // Only the suffix of the extension goes.
  Dialogues.Reponse = [&](TDialogueFichier&) { return QStringList{rapports + "/Plan.txt"}; };
  ASSERT_TRUE(TBRDialogueFichiers::EnregistrerLeFichierSous(dossier, nom, true, "pdf", "pdf"));
  EXPECT_EQ(nom, rapports + "/Plan.txt");
}

TEST_F(DialoguesFichiers, AFolderMadeForTheDialogGoesWhenLeftUnusedAndEmpty) {
  const QString nouveau = Chemin("Nouveau/PDF");
  const QString ailleurs = Chemin("Ailleurs");
  QDir().mkpath(ailleurs);
  // Capturing locals by reference works because the dialog runs, and is answered, inside the call
  // below.
  Dialogues.Reponse = [&](TDialogueFichier&) { return QStringList{ailleurs + "/Plan.pdf"}; };
  QString dossier = nouveau;
  QString nom = "Plan";
  ASSERT_TRUE(TBRDialogueFichiers::EnregistrerLeFichierSous(dossier, nom, false, "pdf", "pdf"));
  EXPECT_EQ(dossier, ailleurs);
  EXPECT_FALSE(QFileInfo::exists(nouveau));
  // A sibling whose name begins with the folder's is not inside it.
  Dialogues.Reponse = [&](TDialogueFichier&) { return QStringList{nouveau + "2/Plan.pdf"}; };
  // The call before replaced dossier with the chosen folder, so it has to be set again.
  dossier = nouveau;
  ASSERT_TRUE(TBRDialogueFichiers::EnregistrerLeFichierSous(dossier, nom, false, "pdf", "pdf"));
  EXPECT_FALSE(QFileInfo::exists(nouveau));
  // Chosen inside it: it stays.
  Dialogues.Reponse = [&](TDialogueFichier&) { return QStringList{nouveau + "/Plan.pdf"}; };
  dossier = nouveau;
  ASSERT_TRUE(TBRDialogueFichiers::EnregistrerLeFichierSous(dossier, nom, false, "pdf", "pdf"));
  // The hook writes no file, so the folder is kept although it is still empty: being chosen is
  // what counts. This also shows that the call really creates it.
  EXPECT_TRUE(QFileInfo(nouveau).isDir());
  EXPECT_TRUE(TBRDialogueFichiers::DansDossier(nouveau + "/a", nouveau));
  EXPECT_FALSE(TBRDialogueFichiers::DansDossier(nouveau + "2", nouveau));
}

TEST_F(DialoguesFichiers, CancellingSavingAnswersNoFolderButChoosingAFolderKeepsIt) {
  const QString nouveau = Chemin("Nouveau");
  QString dossier = nouveau;
  QString nom = "Plan";
  // Reponse is unset here, so the dialog is cancelled. The folder is cleared while the name is
  // kept, so a caller that needs the old folder must hold a copy.
  EXPECT_FALSE(TBRDialogueFichiers::EnregistrerLeFichierSous(dossier, nom, false, "pdf", "pdf"));
  EXPECT_EQ(dossier, "");
  EXPECT_EQ(nom, "Plan");
  EXPECT_FALSE(QFileInfo::exists(nouveau)) << "made for the dialog, removed";
  dossier = nouveau;
  // Cancelling the choice of a folder leaves the caller's value alone, unlike saving a file above.
  EXPECT_FALSE(TBRDialogueFichiers::EnregistrerLesFichiersDans(dossier, "pdf", false));
  EXPECT_EQ(dossier, nouveau);
  ASSERT_EQ(Dialogues.Vus.size(), 2);
  EXPECT_EQ(Dialogues.Vus[1].Titre, "Enregistrer dans");
  // Confirmed: the folder without its trailing separator.
  const QString choisi = Chemin("Choisi");
  QDir().mkpath(choisi);
  Dialogues.Reponse = [&](TDialogueFichier&) { return QStringList{choisi + "/"}; };
  ASSERT_TRUE(TBRDialogueFichiers::EnregistrerLesFichiersDans(dossier, "pdf", false));
  EXPECT_EQ(dossier, choisi);
  // The hook accepts without ClicBoutonAction, the call after which the action button test finds a
  // new starting folder.
  EXPECT_EQ(RepertoireDepartDialogues(), "");
}

TEST_F(DialoguesFichiers, AFolderThatCannotBeMadeFallsBackOnceToTheLocalDefault) {
  Ecrire(Chemin("fichier"));
  // Nothing can be created below a plain file, which forces the failure without changing any
  // permissions.
  QString dossier = Chemin("fichier/sous");
  EXPECT_TRUE(TBRDialogueFichiers::PreparerRepertoire(dossier, "pdf"));
  EXPECT_EQ(dossier, Chemin("Documents/PDF"));
  EXPECT_TRUE(QFileInfo(dossier).isDir());
  // Upper-casing touches the ASCII letters alone: the t of été becomes T, while both é stay as
  // they are.
  EXPECT_EQ(TBRDialogueFichiers::RepertoireFichierLocalParDefaut("pdf-été"), Chemin("Documents/PDF-éTé"));
  // Neither can be made: empty.
  TBRDialogueFichiers::DefinirRacineLocale(Chemin("fichier"));
  // The fallback root is now itself a plain file, so the second attempt fails like the first.
  dossier = Chemin("fichier/autre");
  EXPECT_FALSE(TBRDialogueFichiers::PreparerRepertoire(dossier, "pdf"));
  EXPECT_EQ(dossier, "");
}

TEST_F(DialoguesFichiers, DeletingAMissingFileAnswersFalse) {
  EXPECT_FALSE(TBRDialogueFichiers::SupprimerFichierExistant(Chemin("absent.pdf")));
  Ecrire(Chemin("present.pdf"));
  EXPECT_TRUE(TBRDialogueFichiers::SupprimerFichierExistant(Chemin("present.pdf")));
  EXPECT_FALSE(QFileInfo::exists(Chemin("present.pdf")));
  QDir().mkpath(Chemin("dossier"));
  // The folder exists, but it is not a file, so the answer is the same as for a missing one.
  EXPECT_FALSE(TBRDialogueFichiers::SupprimerFichierExistant(Chemin("dossier")));
}

TEST_F(DialoguesFichiers, TheFileManagerOpensExistingFoldersOnlyAsFileUrls) {
  QList<QUrl> ouverts;
  // Records the URLs instead of starting a file manager. It refers to the local list, so it must
  // not be called after the test body ends; TearDown replaces it.
  TBRDialogueFichiers::DefinirLanceur([&](const QUrl& url) {
    ouverts << url;
    return true;
  });
  TBRDialogueFichiers::OuvertureExplorateur(Chemin("absent"));
  TBRDialogueFichiers::OuvertureExplorateur("https://exemple.org/");
  Ecrire(Chemin("fichier.txt"));
  TBRDialogueFichiers::OuvertureExplorateur(Chemin("fichier.txt"));
  // The missing path, the web address and the plain file were refused before reaching the
  // launcher.
  EXPECT_TRUE(ouverts.isEmpty());
  TBRDialogueFichiers::OuvertureExplorateur(Temp.path());
  ASSERT_EQ(ouverts.size(), 1);
  EXPECT_EQ(ouverts[0], QUrl::fromLocalFile(Temp.path()));
}

TEST_F(DialoguesFichiers, TheCheckBoxSaveCopiesBackFiveStatesAtMost) {
  const QStringList libelles{"a", "b", "c", "d", "e", "f", "g"};
  QList<bool> coches{true, false, true, false, true, false, true};
  Dialogues.Reponse = [](TDialogueFichier& d) {
    // A reference cast throws std::bad_cast if another class of dialog arrives, whereas the
    // pointer cast in the recorder gives null and skips the block.
    auto& zip = dynamic_cast<TParametreZipSaveDialog&>(d);
    // Inverting every labelled box makes a copied state differ from one left untouched.
    for (int i = 1; i <= 7; ++i) zip.Parametre(i)->setChecked(!zip.Parametre(i)->isChecked());
    EXPECT_FALSE(zip.AvecConteneurHaut());
    EXPECT_EQ(zip.Parametre(2)->text(), "b");
    return QStringList{"/sauvegardes/base.zip"};
  };
  QString nom = "base.zip";
  ASSERT_TRUE(TBRDialogueFichiers::ChoisirFichierPourSauvegardeAvecBoitesACocher(
      nom, "Archives|*.zip", "zip", "Contenu", libelles, coches, 6, "", "Sauvegarder", {}, nullptr));
  EXPECT_EQ(nom, "/sauvegardes/base.zip");
  // After inversion the boxes read false, true, false, true, false, true, false. The first five
  // are copied back; the last two entries keep the caller's false and true.
  EXPECT_EQ(coches, (QList<bool>{false, true, false, true, false, false, true}));
  ASSERT_EQ(Dialogues.Vus.size(), 1);
  EXPECT_EQ(Dialogues.Vus[0].TitreGroupe, "Contenu");
  EXPECT_EQ(Dialogues.Vus[0].Cases, 7);
}

TEST_F(DialoguesFichiers, OpenAndSaveDialogsTakeWhatTheyAreGiven) {
  Dialogues.Reponse = [](TDialogueFichier&) { return QStringList{"/a/un.txt", "/a/deux.txt"}; };
  QStringList fichiers{"ancien"};
  ASSERT_TRUE(TBRDialogueFichiers::ChoisirFichiers(fichiers, "Textes|*.txt;*.log", "txt", "/a", "Ouvrir", "",
                                                   TOpenOption::ofAllowMultiSelect, nullptr));
  // The chosen files replace the previous entry instead of being added to it.
  EXPECT_EQ(fichiers, (QStringList{"/a/un.txt", "/a/deux.txt"}));
  // Labels and patterns alternate between the bars; the semicolons between patterns become the
  // spaces Qt expects.
  EXPECT_EQ(FiltresQt("Textes|*.txt;*.log|Tous|*.*"), (QStringList{"Textes (*.txt *.log)", "Tous (*.*)"}));
  QString nom = "garde";
  // An empty function makes the hook cancel, so the name must come back unchanged.
  Dialogues.Reponse = {};
  EXPECT_FALSE(TBRDialogueFichiers::ChoisirFichierPourSauvegarde(nom, "", ".pdf", "", "", "", {}, nullptr));
  EXPECT_EQ(nom, "garde");
  EXPECT_EQ(Dialogues.Vus.last().Extension, "pdf") << "without its first dot";
}

}  // namespace
