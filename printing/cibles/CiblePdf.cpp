#include "printing/cibles/CiblePdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>

#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/texte/OutilsChaines.h"
#include "printing/cibles/FinitionPdf.h"
#include "printing/utilitaires/ImpressionUtil.h"

RESOURCESTRING(ChainesImpression_RS_VerifiezOuverturePDF, "Vérifiez qu'il n'est pas déjà ouvert par un autre programme.");
RESOURCESTRING(ChainesImpression_RS_Creation, "Création de");
RESOURCESTRING(ChainesImpression_RS_Impossible, "impossible");
RESOURCESTRING(ChainesImpression_RS_TxtCibleGenerationImage, "Génération en cours...");
RESOURCESTRING(ChainesImpression_RS_CreationFichiersPDF, "Création des fichiers PDF");

std::unique_ptr<TOptionsCible> TCibleRapportPDF::CreerOptions() { return std::make_unique<TOptionsCiblePDF>(); }

bool TCibleRapportPDF::DemanderEmplacement(QString&, QString&, bool) { return true; }

bool TCibleRapportPDF::GenererUnDocumentPDF(const TDocument& document, const QString& chemin) {
  if (document.Pages().Count() == 0) return false;
  const QString fichier = chemin + QStringLiteral(".pdf");
  try {
    if (QFile::exists(fichier) && !QFile::remove(fichier)) throw EExceptionImpression(fichier);
    {
      QPdfWriter ecrivain(fichier);
      ecrivain.setCreator(QStringLiteral("Brenmoor"));
      ecrivain.setTitle(QFileInfo(chemin).fileName());
      QPainter painter;
      bool premiere = true;
      for (const TPage& page : document.Pages()) {
        const TMetafile* image = FRapport->GetPageApercu(page.FNumeroPage);
        if (!image) continue;
        FRapport->Options().FOrientation = page.FOrientation;
        const QSize pixels = image->TaillePixels();
        const QSize ppp = image->PixelsParPouce();
        ecrivain.setResolution(ppp.width());
        const QPageSize taille(QSizeF(pixels.width() * 25.4 / ppp.width(), pixels.height() * 25.4 / ppp.height()),
                               QPageSize::Millimeter);
        ecrivain.setPageLayout(QPageLayout(taille, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        if (premiere) {
          if (!painter.begin(&ecrivain)) throw EExceptionImpression(fichier);
          premiere = false;
        } else if (!ecrivain.newPage()) {
          throw EExceptionImpression(fichier);
        }
        DessinerMetafile(painter, 0, 0, *image);
        FRapport->Progresser(1);
      }
      if (painter.isActive() && !painter.end()) throw EExceptionImpression(fichier);
    }
    if (!QFileInfo(fichier).isFile() || QFileInfo(fichier).size() == 0) throw EExceptionImpression(fichier);
    TParametresFinitionPdf finition;
    finition.Chiffrer = !OptionsPDF().FPDFModifiable;
    finition.ImpressionPermise = OptionsPDF().FPDFImprimable;
    finition.MotDePasseProprietaire = MotDePasseProprietaire.isEmpty() ? MotDePasseAleatoirePdf() : MotDePasseProprietaire;
    QString erreur;
    if (!FinirPdf(fichier, finition, &erreur)) throw EExceptionImpression(erreur);
    FichiersEcrits << fichier;
    return true;
  } catch (const EExceptionImpressionInterruption&) {
    throw;
  } catch (const std::exception&) {
    const QString titre = ChargerChaine(ChainesImpression_RS_Creation) + " \"" + QFileInfo(fichier).fileName() +
                          "\" " + ChargerChaine(ChainesImpression_RS_Impossible) + "!";
    AfficherMessageSimple(true, ChargerChaine(ChainesImpression_RS_VerifiezOuverturePDF), titre,
                          GenreMessage::Information, BoutonsMessage::Fermer, nullptr, false, true);
    return false;
  }
}

bool TCibleRapportPDF::Lancer() {
  FichiersEcrits.clear();
  FRapport->MasquerProgression();
  QString dossier = OptionsPDF().FRepertoire;
  QString nom = FRapport->Options().FNomDuJob;
  const bool separer = OptionsPDF().FUnDocumentParRessource;
  if (OptionsPDF().FConfirmationRepertoire && !DemanderEmplacement(dossier, nom, !separer)) {
    DefinirConvertisseurUnitesImp(nullptr);
    return false;
  }
  FRapport->AfficherProgression();
  OptionsPDF().FRepertoire = dossier;

  struct TLiberation {
    TRapport& R;
    ~TLiberation() { R.LibererPages(); }
  } liberation{*FRapport};
  if (FRapport->NumeroDernierePage() == 0) {
    FRapport->TitreInfoProgression(ChargerChaine(ChainesImpression_RS_TxtCibleGenerationImage));
    FRapport->GenererPages();
  }
  FRapport->ValiderGenerationPage();

  FRapport->InitProgression(uint32_t(FListeDocuments.NombrePagesTotal()));
  FRapport->TitreInfoProgression(ChargerChaine(ChainesImpression_RS_CreationFichiersPDF) + " ...");
  // The job's name is a file name here, in the options' folder.
  const QString base = QDir(dossier.isEmpty() ? QDir::currentPath() : dossier).filePath(ChaineEnNomDeFichierAscii(nom));
  bool toutEcrit = true;
  if (separer) {
    for (int i = 0; i < FListeDocuments.Count(); ++i) {
      const TDocument& document = *FListeDocuments.Valeur(i);
      if (document.Pages().Count() == 0) continue;
      toutEcrit = GenererUnDocumentPDF(document, base + ' ' + document.NomEnAscii()) && toutEcrit;
    }
  } else {
    toutEcrit = GenererUnDocumentPDF(FListeDocuments.DocumentUnique(), base);
  }
  return toutEcrit && !FichiersEcrits.isEmpty();
}
