#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "printing/cibles/CiblePdf.h"
#include "printing/tests/OutilsImpression.h"
#include "printing/tests/OutilsRapport.h"

using namespace test_impression;

namespace {

QString Sortie(const QString& programme, const QStringList& arguments) {
  QProcess p;
  p.start(programme, arguments);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString ChampPdfinfo(const QString& fichier, const QString& champ) {
  for (const QString& ligne : Sortie("pdfinfo", {fichier}).split('\n'))
    if (ligne.startsWith(champ + ':')) return ligne.mid(champ.size() + 1).trimmed();
  return "(absent)";
}

// Counts the times it was asked where to write.
class TCiblePdfEssai : public TCibleRapportPDF {
 public:
  using TCibleRapportPDF::TCibleRapportPDF;
  int Demandes = 0;

 protected:
  bool DemanderEmplacement(QString& dossier, QString& nom, bool unSeulFichier) override {
    ++Demandes;
    return TCibleRapportPDF::DemanderEmplacement(dossier, nom, unSeulFichier);
  }
};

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
    imprimable->NomDocument = [](uint32_t n) { return n == 3 || n == 4 ? QString("B") : QString("A"); };
  }
  QString Fichier(const QString& nom) const { return QDir(FDossier.path()).filePath(nom); }

  QTemporaryDir FDossier;
  TRapport FRapport;
  TCiblePdfEssai FCible;
};

TEST_F(TSortiePdf, UnSeulFichierSansDialogueAuNomDuJob) {
  ASSERT_TRUE(FCible.Lancer());
  EXPECT_EQ(FCible.Demandes, 0);
  EXPECT_EQ(FCible.FichiersEcrits, QStringList{Fichier("Emplois.pdf")});
  EXPECT_EQ(ChampPdfinfo(Fichier("Emplois.pdf"), "Pages"), "5");
  EXPECT_EQ(ChampPdfinfo(Fichier("Emplois.pdf"), "Producer"), "Brenmoor");
  EXPECT_EQ(ChampPdfinfo(Fichier("Emplois.pdf"), "Author"), "Brenmoor");
  EXPECT_TRUE(ChampPdfinfo(Fichier("Emplois.pdf"), "Page size").endsWith("pts (A4)"));
  EXPECT_EQ(FRapport.NumeroDernierePage(), 0);  // pages freed
}

TEST_F(TSortiePdf, UnFichierParDocumentAvecSesPages) {
  FCible.OptionsPDF().FUnDocumentParRessource = true;
  ASSERT_TRUE(FCible.Lancer());
  EXPECT_EQ(FCible.FichiersEcrits, (QStringList{Fichier("Emplois A.pdf"), Fichier("Emplois B.pdf")}));
  EXPECT_EQ(ChampPdfinfo(Fichier("Emplois A.pdf"), "Pages"), "3");
  EXPECT_EQ(ChampPdfinfo(Fichier("Emplois B.pdf"), "Pages"), "2");
}

TEST_F(TSortiePdf, NonModifiableChiffreImprimableOuNon) {
  for (bool imprimable : {true, false}) {
    FCible.OptionsPDF().FPDFModifiable = false;
    FCible.OptionsPDF().FPDFImprimable = imprimable;
    ASSERT_TRUE(FCible.Lancer());
    const QString chiffrement = Sortie("qpdf", {"--show-encryption", Fichier("Emplois.pdf")});
    const QString impression = imprimable ? "allowed" : "not allowed";
    EXPECT_TRUE(chiffrement.contains("User password = \n")) << chiffrement.toStdString();
    EXPECT_TRUE(chiffrement.contains("print high resolution: " + impression + "\n")) << chiffrement.toStdString();
    for (const char* refuse :
         {"extract for any purpose", "modify document assembly", "modify forms", "modify annotations", "modify other"})
      EXPECT_TRUE(chiffrement.contains(QString(refuse) + ": not allowed")) << refuse;
    // AES-256 readers always allow it.
    EXPECT_TRUE(chiffrement.contains("extract for accessibility: allowed"));
    EXPECT_TRUE(chiffrement.contains("R = 6"));
    // No user password: anyone reads it.
    EXPECT_EQ(ChampPdfinfo(Fichier("Emplois.pdf"), "Pages"), "5");
  }
}

TEST_F(TSortiePdf, ModifiableNonChiffre) {
  FCible.OptionsPDF().FPDFModifiable = true;
  ASSERT_TRUE(FCible.Lancer());
  EXPECT_TRUE(Sortie("qpdf", {"--show-encryption", Fichier("Emplois.pdf")}).contains("File is not encrypted"));
}

TEST_F(TSortiePdf, UnFichierImpossibleEstSignaleEtLesAutresSontEcrits) {
  TBoitesEnregistrees boites;
  FCible.OptionsPDF().FUnDocumentParRessource = true;
  ASSERT_TRUE(QDir(FDossier.path()).mkdir("Emplois A.pdf"));  // a folder where the file should go
  EXPECT_FALSE(FCible.Lancer());
  EXPECT_EQ(FCible.FichiersEcrits, QStringList{Fichier("Emplois B.pdf")});
  ASSERT_EQ(boites.Boites.size(), 1);
  EXPECT_EQ(boites.Boites[0].Texte, "Vérifiez qu'il n'est pas déjà ouvert par un autre programme.");
  EXPECT_EQ(boites.Boites[0].Titre, "Création de \"Emplois A.pdf\" impossible!");
}

TEST_F(TSortiePdf, AvecConfirmationLEmplacementEstDemande) {
  FCible.OptionsPDF().FConfirmationRepertoire = true;
  ASSERT_TRUE(FCible.Lancer());
  EXPECT_EQ(FCible.Demandes, 1);
}

}  // namespace
