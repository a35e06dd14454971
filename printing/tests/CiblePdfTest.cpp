/*
 * Runs the PDF target on a five-page report and inspects what it leaves: the files, their page
 * counts and encryption, and the dialogs and message boxes shown on the way. The fixture prepares
 * a silent, unsplit export into a temporary folder; a test then changes options and calls Lancer.
 * A hook answers the save dialogs for as long as the fixture lives, so no window waits for a user.
 */
#include <QDir>
#include <QTemporaryDir>

#include "printing/cibles/CiblePdf.h"
#include "printing/tests/OutilsImpression.h"
#include "printing/tests/OutilsRapport.h"
#include "printing/tests/OutilsImprimante.h"
#include "lists/dialogues/DialogueSystemeFichiers.h"

using namespace test_impression;

namespace {

// Every save dialog is recorded and answered with `Reponse` (empty: cancelled).
struct TDialoguesEnregistres {
  // Grows in step with Noms: the same index in both describes the same dialog.
  QList<TOpenOptions> Options;
  QStringList Noms;
  QString Reponse;
  TDialoguesEnregistres() {
    // The hook captures this object's address, so the object must stay where it is until the
    // destructor removes the hook. A dialog is recorded before it is answered, so cancelled ones
    // count too.
    TDialogueFichier::DefinirCrochet([this](TDialogueFichier& d) {
      Options << d.Options();
      Noms << d.FileName();
      if (Reponse.isEmpty()) return int(QDialog::Rejected);
      d.Choisir({Reponse});
      return int(QDialog::Accepted);
    });
  }
  // Without this, a later dialog would call into a destroyed object.
  ~TDialoguesEnregistres() { TDialogueFichier::DefinirCrochet({}); }
  int Demandes() const { return int(Options.size()); }
};

// Ties the report to the PDF target and names the job, from which the tests expect the file names
// to be built.
class TSortiePdf : public testing::Test {
 protected:
  TSortiePdf() : FCible(&FRapport) {
    FRapport.SetCibleRapport(&FCible, TypeCibleRapport::impCiblePDF);
    FRapport.Options().FOrientation = TPrinterOrientation::poPortrait;
    FRapport.Options().FNomDuJob = "Emplois";
    FCible.OptionsPDF().FRenduImage.SetFormatDocument(TypeFormatDocument::impA4);
    FCible.OptionsPDF().FRepertoire = FDossier.path();
    FCible.OptionsPDF().FConfirmationRepertoire = false;
    // Five pages: 1, 2 and 5 under "A", 3 and 4 under "B".
    auto* imprimable = new TImprimableBlocs(&FRapport, {5000, 5000, 5000, 5000, 5000});
    // "A" returns on page 5 after "B", so a split export has to gather pages that do not follow
    // one another.
    imprimable->NomDocument = [](uint32_t n) { return n == 3 || n == 4 ? QString("B") : QString("A"); };
  }
  QString Fichier(const QString& nom) const { return QDir(FDossier.path()).filePath(nom); }

  QTemporaryDir FDossier;
  TRapport FRapport;
  TCibleRapportPDF FCible;
  // Declared last and so destroyed first: the hook is gone before the target and the report are.
  TDialoguesEnregistres FDialogues;
};

TEST_F(TSortiePdf, UnSeulFichierSansDialogueAuNomDuJob) {
  ASSERT_TRUE(FCible.Lancer());
  EXPECT_EQ(FDialogues.Demandes(), 0);
  EXPECT_EQ(FCible.FichiersEcrits, QStringList{Fichier("Emplois.pdf")});
  EXPECT_EQ(ChampPdf(Fichier("Emplois.pdf"), "Pages"), "5");
  EXPECT_EQ(ChampPdf(Fichier("Emplois.pdf"), "Producer"), "Brenmoor");
  EXPECT_EQ(ChampPdf(Fichier("Emplois.pdf"), "Author"), "Brenmoor");
  EXPECT_TRUE(ChampPdf(Fichier("Emplois.pdf"), "Page size").endsWith("pts (A4)"));
  EXPECT_EQ(FRapport.NumeroDernierePage(), 0);  // pages freed
}

// A split file is named after the job, a space and the document's name. "A" collects 3 pages and
// "B" 2, with one file for "A" despite the gap.
TEST_F(TSortiePdf, UnFichierParDocumentAvecSesPages) {
  FCible.OptionsPDF().FUnDocumentParRessource = true;
  ASSERT_TRUE(FCible.Lancer());
  EXPECT_EQ(FCible.FichiersEcrits, (QStringList{Fichier("Emplois A.pdf"), Fichier("Emplois B.pdf")}));
  EXPECT_EQ(ChampPdf(Fichier("Emplois A.pdf"), "Pages"), "3");
  EXPECT_EQ(ChampPdf(Fichier("Emplois B.pdf"), "Pages"), "2");
}

TEST_F(TSortiePdf, NonModifiableChiffreImprimableOuNon) {
  // Both passes use the same target and file name, so the second one must lay out its pages afresh
  // and replace the first file.
  for (bool imprimable : {true, false}) {
    FCible.OptionsPDF().FPDFModifiable = false;
    FCible.OptionsPDF().FPDFImprimable = imprimable;
    ASSERT_TRUE(FCible.Lancer());
    const QString chiffrement = SortieProgramme("qpdf", {"--show-encryption", Fichier("Emplois.pdf")});
    const QString impression = imprimable ? "allowed" : "not allowed";
    EXPECT_TRUE(chiffrement.contains("User password = \n")) << chiffrement.toStdString();
    // The label is matched up to its colon, so "allowed" cannot be found inside "not allowed".
    EXPECT_TRUE(chiffrement.contains("print high resolution: " + impression + "\n")) << chiffrement.toStdString();
    for (const char* refuse :
         {"extract for any purpose", "modify document assembly", "modify forms", "modify annotations", "modify other"})
      EXPECT_TRUE(chiffrement.contains(QString(refuse) + ": not allowed")) << refuse;
    // AES-256 readers always allow it.
    EXPECT_TRUE(chiffrement.contains("extract for accessibility: allowed"));
    // Revision 6 is the AES-256 security handler of PDF 2.0.
    EXPECT_TRUE(chiffrement.contains("R = 6"));
    // No user password: anyone reads it.
    EXPECT_EQ(ChampPdf(Fichier("Emplois.pdf"), "Pages"), "5");
  }
}

TEST_F(TSortiePdf, ModifiableNonChiffre) {
  FCible.OptionsPDF().FPDFModifiable = true;
  ASSERT_TRUE(FCible.Lancer());
  EXPECT_TRUE(SortieProgramme("qpdf", {"--show-encryption", Fichier("Emplois.pdf")}).contains("File is not encrypted"));
}

TEST_F(TSortiePdf, UnFichierImpossibleEstSignaleEtLesAutresSontEcrits) {
  TBoitesEnregistrees boites;
  FCible.OptionsPDF().FUnDocumentParRessource = true;
  ASSERT_TRUE(QDir(FDossier.path()).mkdir("Emplois A.pdf"));  // a folder where the file should go
  // One failed file makes the whole result false, yet the export goes on to the next document and
  // shows a single box naming the file that failed.
  EXPECT_FALSE(FCible.Lancer());
  EXPECT_EQ(FCible.FichiersEcrits, QStringList{Fichier("Emplois B.pdf")});
  ASSERT_EQ(boites.Boites.size(), 1);
  EXPECT_EQ(boites.Boites[0].Texte, "Vérifiez qu'il n'est pas déjà ouvert par un autre programme.");
  EXPECT_EQ(boites.Boites[0].Titre, "Création de \"Emplois A.pdf\" impossible!");
}

TEST_F(TSortiePdf, AvecConfirmationLeDialogueDonneDossierEtNom) {
  FCible.OptionsPDF().FConfirmationRepertoire = true;
  QDir(FDossier.path()).mkdir("choisi");
  const QString choisi = Fichier("choisi");
  // Both parts of the answer count: the folder replaces FRepertoire, and "Bilan" replaces the
  // job's name in the file names.
  FDialogues.Reponse = choisi + "/Bilan.pdf";
  ASSERT_TRUE(FCible.Lancer());
  ASSERT_EQ(FDialogues.Demandes(), 1);
  EXPECT_EQ(FDialogues.Noms[0], "Emplois");
  // One single file: the dialog asks before replacing it.
  EXPECT_TRUE(FDialogues.Options[0].testFlag(TOpenOption::ofOverwritePrompt));
  EXPECT_EQ(FCible.FichiersEcrits, QStringList{choisi + "/Bilan.pdf"});
  EXPECT_EQ(FCible.OptionsPDF().FRepertoire, choisi);
  // Split: the files' own question replaces the dialog's.
  FCible.OptionsPDF().FUnDocumentParRessource = true;
  ASSERT_TRUE(FCible.Lancer());
  // The second launch opened a second dialog, hence index 1. Its own prompt would ask about
  // "Bilan.pdf", which a split export does not write.
  EXPECT_FALSE(FDialogues.Options[1].testFlag(TOpenOption::ofOverwritePrompt));
  EXPECT_EQ(FCible.FichiersEcrits, (QStringList{choisi + "/Bilan A.pdf", choisi + "/Bilan B.pdf"}));
}

// No answer is prepared, so the hook rejects the dialog. The folder option must keep its earlier
// value.
TEST_F(TSortiePdf, LeDialogueAnnuleNEcritRien) {
  FCible.OptionsPDF().FConfirmationRepertoire = true;
  EXPECT_FALSE(FCible.Lancer());
  EXPECT_EQ(FDialogues.Demandes(), 1);
  EXPECT_TRUE(FCible.FichiersEcrits.isEmpty());
  EXPECT_TRUE(QDir(FDossier.path()).entryList({"*.pdf"}).isEmpty());
  EXPECT_EQ(FCible.OptionsPDF().FRepertoire, FDossier.path());
}

// Ecrits serves both as the expected result of Lancer and as whether the files get written.
struct TCasRemplacement {
  int Reponse;
  bool Ecrits;
};

class TRemplacement : public TSortiePdf, public testing::WithParamInterface<TCasRemplacement> {};

// Only "Emplois B.pdf" exists beforehand, yet a No also keeps "Emplois A.pdf" from being written:
// the question covers the whole export.
TEST_P(TRemplacement, UneQuestionPourLesFichiersQuiExistent) {
  const TCasRemplacement cas = GetParam();
  TBoitesRepondues boites(cas.Reponse);
  FCible.OptionsPDF().FUnDocumentParRessource = true;
  {
    // The inner scope closes the file, flushing its text to disk, before the export looks at it.
    QFile ancien(Fichier("Emplois B.pdf"));
    ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
    ancien.write("ancien");
  }
  EXPECT_EQ(FCible.Lancer(), cas.Ecrits);
  ASSERT_EQ(boites.Boites.size(), 1);
  EXPECT_EQ(boites.Boites[0].Texte, "Ces fichiers existent déjà :\nEmplois B.pdf\nVoulez-vous les remplacer ?");
  EXPECT_EQ(boites.Boites[0].Titre, "Fichiers existants");
  EXPECT_EQ(QFileInfo::exists(Fichier("Emplois A.pdf")), cas.Ecrits);
  // The old content is not a PDF, so "(absent)" shows it was left alone and "2" shows it was
  // replaced.
  EXPECT_EQ(ChampPdf(Fichier("Emplois B.pdf"), "Pages"), cas.Ecrits ? "2" : "(absent)");
  EXPECT_EQ(FRapport.NumeroDernierePage(), 0);
}

INSTANTIATE_TEST_SUITE_P(OuiNon, TRemplacement,
                         testing::Values(TCasRemplacement{ResultatModal::Oui, true},
                                         TCasRemplacement{ResultatModal::Non, false}));

TEST_F(TSortiePdf, SansFichierExistantRienNEstDemandeEtLeDossierSOuvre) {
  TBoitesRepondues boites(ResultatModal::Non);
  QList<QUrl> ouverts;
  // Stands in for the system's opener and reports success. It captures a local by reference, so it
  // is removed right after the launch.
  TBRDialogueFichiers::DefinirLanceur([&](const QUrl& url) {
    ouverts << url;
    return true;
  });
  FCible.OptionsPDF().FUnDocumentParRessource = true;
  FCible.OptionsPDF().FOuvertureDossier = true;
  EXPECT_TRUE(FCible.Lancer());
  TBRDialogueFichiers::DefinirLanceur({});
  EXPECT_TRUE(boites.Boites.isEmpty());
  // Two files are written, but their folder is opened once.
  EXPECT_EQ(ouverts, QList<QUrl>{QUrl::fromLocalFile(FDossier.path())});
}

}  // namespace
