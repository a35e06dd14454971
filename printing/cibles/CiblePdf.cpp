#include "printing/cibles/CiblePdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>

#include "foundation/application/MessageSimple.h"
#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/texte/OutilsChaines.h"
#include "lists/dialogues/DialogueSystemeFichiers.h"
#include "printing/cibles/FinitionPdf.h"
#include "printing/utilitaires/ImpressionUtil.h"

RESOURCESTRING(ChainesImpression_RS_VerifiezOuverturePDF, "Vérifiez qu'il n'est pas déjà ouvert par un autre programme.");
RESOURCESTRING(ChainesImpression_RS_Creation, "Création de");
RESOURCESTRING(ChainesImpression_RS_Impossible, "impossible");
RESOURCESTRING(ChainesImpression_RS_CreationFichiersPDF, "Création des fichiers PDF");
RESOURCESTRING(ChainesImpression_RS_RemplacerFichiers,
               "Ces fichiers existent déjà :\n%s\nVoulez-vous les remplacer ?");
RESOURCESTRING(ChainesImpression_RS_FichiersExistants, "Fichiers existants");

std::unique_ptr<TOptionsCible> TCibleRapportPDF::CreerOptions() { return std::make_unique<TOptionsCiblePDF>(); }

bool TCibleRapportPDF::DemanderEmplacement(QString& dossier, QString& nom, bool unSeulFichier) {
  return TBRDialogueFichiers::EnregistrerLeFichierSous(dossier, nom, unSeulFichier, QStringLiteral("pdf"),
                                                       QStringLiteral("pdf"));
}

bool TCibleRapportPDF::ConfirmerRemplacement(const QStringList& existants) {
  QStringList noms;
  for (const QString& f : existants) noms << QFileInfo(f).fileName();
  return PoserQuestion(Format(ChargerChaine(ChainesImpression_RS_RemplacerFichiers), {noms.join('\n')}),
                       ChargerChaine(ChainesImpression_RS_FichiersExistants));
}

bool TCibleRapportPDF::GenererUnDocumentPDF(const TDocument& document, const QString& chemin) {
  if (document.Pages().Count() == 0) return false;
  const QString fichier = chemin + QStringLiteral(".pdf");
  try {
    if (QFileInfo::exists(fichier) && !TBRDialogueFichiers::SupprimerFichierExistant(fichier))
      throw EExceptionImpression(fichier);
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
  const QString job = FRapport->Options().FNomDuJob;
  const bool separer = OptionsPDF().FUnDocumentParRessource;
  // Without the dialog the file goes into the options' folder under the job's name.
  QString base = QDir(dossier.isEmpty() ? QDir::currentPath() : dossier).filePath(ChaineEnNomDeFichierAscii(job));
  if (OptionsPDF().FConfirmationRepertoire) {
    QString nom = job;
    if (!DemanderEmplacement(dossier, nom, !separer)) {
      DefinirConvertisseurUnitesImp(nullptr);
      FRapport->AfficherProgression();
      return false;
    }
    base = nom;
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

  // The files to write, one per named document with pages when splitting.
  QList<std::pair<const TDocument*, QString>> sorties;
  if (separer) {
    for (int i = 0; i < FListeDocuments.Count(); ++i) {
      const TDocument* document = FListeDocuments.Valeur(i);
      if (document->Pages().Count() > 0) sorties.append({document, base + ' ' + document->NomEnAscii()});
    }
    // One question for the files that would be replaced; no: none is written.
    QStringList existants;
    for (const auto& sortie : sorties)
      if (QFileInfo(sortie.second + QStringLiteral(".pdf")).isFile()) existants << sortie.second + QStringLiteral(".pdf");
    if (!existants.isEmpty() && !ConfirmerRemplacement(existants)) return false;
  } else {
    sorties.append({&FListeDocuments.DocumentUnique(), base});
  }

  FRapport->InitProgression(uint32_t(FListeDocuments.NombrePagesTotal()));
  FRapport->TitreInfoProgression(ChargerChaine(ChainesImpression_RS_CreationFichiersPDF) + " ...");
  bool toutEcrit = true;
  for (const auto& [document, chemin] : sorties) toutEcrit = GenererUnDocumentPDF(*document, chemin) && toutEcrit;
  if (OptionsPDF().FOuvertureDossier) TBRDialogueFichiers::OuvertureExplorateur(QFileInfo(base).path());
  return toutEcrit && !FichiersEcrits.isEmpty();
}
