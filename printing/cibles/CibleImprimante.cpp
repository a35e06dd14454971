/*
 * Prints a report through a QPrinter, from applying the options to the device to sending the
 * recorded pages. ConfigurerCible saves the printer's settings before changing them,
 * LireConfigurationCible copies the device's settings back into the options, and
 * RestaurerConfiguration puts the saved ones back. Lancer generates the pages if needed, asks
 * about large jobs, then passes one document or each document in turn to ImprimerDocument. Page
 * sizes, margins and metafiles are measured on the printer's current layout and resolution, so
 * those settings must be in place before pages are generated.
 */
#include "printing/cibles/CibleImprimante.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/dates/Format.h"
#include "foundation/texte/OutilsChaines.h"
#include "printing/utilitaires/ImpressionUtil.h"

RESOURCESTRING(ImpressionCible_RS_Attention, "Attention !");
RESOURCESTRING(ImpressionCible_RS_MsgInfos,
               "Vous avez lancé une impression de %d pages. Confirmez-vous cette impression ?");
RESOURCESTRING(ImpressionCible_RS_InterruptionUtilisateur, "Interruption impression utilisateur");
RESOURCESTRING(ImpressionCible_RS_TravailEnCours,
               "Une impression est déjà en cours : attendez qu'elle se termine avant d'en lancer une autre.");
RESOURCESTRING(ImpressionCible_RS_Impression, "Impression");
RESOURCESTRING(ImpressionCible_RS_EnCours, "en cours...");
RESOURCESTRING(ImpressionCible_RS_ImpressionImpossible, "L'impression sur \"%s\" a échoué.");

namespace {

TPrinterOrientation OrientationDe(const QPrinter& imprimante) {
  return imprimante.pageLayout().orientation() == QPageLayout::Landscape ? TPrinterOrientation::poLandscape
                                                                         : TPrinterOrientation::poPortrait;
}

QPageLayout::Orientation OrientationQt(TPrinterOrientation orientation) {
  return orientation == TPrinterOrientation::poPortrait ? QPageLayout::Portrait : QPageLayout::Landscape;
}

// An empty name means the default printer. When no matching printer is found, a plain QPrinter is
// still made, so the pointer is never null, though the printer may be invalid. Turning full page
// off puts the painter's origin at the corner of the printable area, which is the area
// GetTaillePage measures.
std::unique_ptr<QPrinter> OuvrirImprimante(const QString& nom) {
  const QPrinterInfo info = nom.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(nom);
  auto imprimante = info.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                                  : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  imprimante->setFullPage(false);
  return imprimante;
}

}  // namespace

TCibleRapportImprimante::TCibleRapportImprimante(TRapport* rapport, const QString& nomImprimante)
    : TCibleRapport(rapport), FImprimante(OuvrirImprimante(nomImprimante)) {
  CalculerMarges();
}

TCibleRapportImprimante::~TCibleRapportImprimante() = default;

// The previous QPrinter is destroyed here, so no pointer to it may be kept. The margins belong to
// the device and are measured again.
void TCibleRapportImprimante::ChoisirImprimante(const QString& nomImprimante) {
  FImprimante = OuvrirImprimante(nomImprimante);
  CalculerMarges();
}

std::unique_ptr<TOptionsCible> TCibleRapportImprimante::CreerOptions() {
  return std::make_unique<TOptionsCibleImprimante>(FImprimante.get());
}

// A temporary options object does the measuring and only its margins are copied, leaving the
// user's other options untouched. An invalid printer keeps the margins already held.
void TCibleRapportImprimante::CalculerMarges() {
  if (!FImprimante->isValid()) return;
  const TOptionsCibleImprimante mesure(FImprimante.get());
  OptionsImprimante().FMargesNonImprimable = mesure.FMargesNonImprimable;
}

std::unique_ptr<TConvertisseurUnitesImp> TCibleRapportImprimante::CreerConvertisseur() {
  return std::make_unique<TConvertisseurUnitesImp>(FImprimante.get());
}

// The size is in pixels at the current resolution and orientation, so it changes whenever either
// is set.
void TCibleRapportImprimante::GetTaillePage(QSize& taille) {
  taille = FImprimante->pageLayout().paintRectPixels(FImprimante->resolution()).size();
}

// Two different sizes are at work: the report receives the printable area, while the caller
// receives the whole sheet, margins included.
void TCibleRapportImprimante::GetTaillePapierPixels(QSize& taille) {
  QSize page;
  GetTaillePage(page);
  if (FRapport) FRapport->DefinirTaillePage(page);
  taille = FImprimante->pageLayout().fullRectPixels(FImprimante->resolution()).size();
}

void TCibleRapportImprimante::CreerMetafileEtCanvas(std::unique_ptr<TMetafile>& metafile,
                                                    std::unique_ptr<TMetafileCanvas>& canvas) {
  QSize taille;
  GetTaillePage(taille);
  const int ppp = FImprimante->resolution();
  metafile = std::make_unique<TMetafile>(taille, QSize(ppp, ppp));
  canvas = std::make_unique<TMetafileCanvas>(*metafile);
}

// The name goes through CleNom so that RestaurerConfiguration can compare it with the current
// printer's name in the same form.
TReglagesImprimante TCibleRapportImprimante::ReglagesCourants() const {
  TReglagesImprimante r;
  r.FNomPeripherique = TReglagesImprimante::CleNom(FImprimante->printerName());
  r.FCopies = FImprimante->copyCount();
  r.FCopiesTriees = FImprimante->collateCopies();
  r.FQualite = FImprimante->resolution();
  r.FFormatPapier = FImprimante->pageLayout().pageSize().windowsId();
  r.FOrientation = OrientationDe(*FImprimante);
  return r;
}

// A resolution or paper code of 0 means unknown and leaves the printer's value alone; the number
// of copies is raised to at least 1.
void TCibleRapportImprimante::AppliquerReglages(const TReglagesImprimante& r) {
  FImprimante->setCopyCount(std::max(1, r.FCopies));
  FImprimante->setCollateCopies(r.FCopiesTriees);
  if (r.FQualite > 0) FImprimante->setResolution(r.FQualite);
  if (r.FFormatPapier != 0) FImprimante->setPageSize(QPageSize(QPageSize::id(r.FFormatPapier)));
  FImprimante->setPageOrientation(OrientationQt(r.FOrientation));
}

void TCibleRapportImprimante::ConfigurerCible() {
  // The settings must be saved before any option is applied, or RestaurerConfiguration would bring
  // back the report's values. Each call replaces the previous save.
  FSauvegarde = ReglagesCourants();
  const TOptionsCibleImprimante& o = OptionsImprimante();
  // Zero in the copies, quality or paper options means no choice, and the printer keeps its own
  // value.
  if (o.FNbCopies > 0) FImprimante->setCopyCount(o.FNbCopies);
  if (o.FQualite > 0) FImprimante->setResolution(o.FQualite);
  FImprimante->setCollateCopies(o.FCopiesTriees);
  if (o.FFormatPapier != 0) {
    const QPageSize papier(QPageSize::id(o.FFormatPapier));
    if (papier.isValid()) FImprimante->setPageSize(papier);
  }
  // The orientation is written as the report's, then the paper measured for it.
  const TPrinterOrientation orientation =
      FRapport ? FRapport->Options().FOrientation : TPrinterOrientation::poPortrait;
  FImprimante->setPageOrientation(OrientationQt(orientation));
  OrienterCible(orientation);
  // The orientation was written just above, so OrienterCible normally returns early without
  // reporting the paper; the size therefore has to be given to the report here.
  if (FRapport) FRapport->DefinirTaillePapier(TaillePapierDixiemes(false));
}

// A width of 209.97 mm gives 2099 tenths when truncated and 2100 when rounded.
QSize TCibleRapportImprimante::TaillePapierDixiemes(bool arrondi) const {
  const QSizeF mm = FImprimante->pageLayout().fullRect(QPageLayout::Millimeter).size();
  const auto dixiemes = [arrondi](double v) { return int(arrondi ? std::round(v * 10) : std::floor(v * 10)); };
  return QSize(dixiemes(mm.width()), dixiemes(mm.height()));
}

// Turning the sheet swaps its sides and margins, so both are measured again after the change.
// Nothing is recomputed when the printer already has that orientation.
void TCibleRapportImprimante::OrienterCible(TPrinterOrientation orientation) {
  if (orientation == OrientationDe(*FImprimante)) return;
  FImprimante->setPageOrientation(OrientationQt(orientation));
  if (FRapport) FRapport->DefinirTaillePapier(TaillePapierDixiemes(false));
  CalculerMarges();
}

void TCibleRapportImprimante::LireConfigurationCible(bool& cibleModifiee) {
  TOptionsCibleImprimante& o = OptionsImprimante();
  const TReglagesImprimante r = ReglagesCourants();
  o.FNbCopies = r.FCopies;
  o.FQualite = int16_t(r.FQualite);
  o.FCopiesTriees = r.FCopiesTriees;
  // The comparison must come before the option is overwritten on the next line. Only a different
  // paper counts as a modification; copies, quality and collation are copied without being
  // reported.
  cibleModifiee = r.FFormatPapier != o.FFormatPapier;
  o.FFormatPapier = int16_t(r.FFormatPapier);

  o.FFormatPapierDisponible.clear();
  for (const QPageSize& taille : QPrinterInfo(*FImprimante).supportedPageSizes())
    o.FFormatPapierDisponible.append({taille.name().left(64), int16_t(taille.windowsId())});
  // Papers are sorted by name, and those with equal names keep the order the printer gave.
  std::stable_sort(o.FFormatPapierDisponible.begin(), o.FFormatPapierDisponible.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // The paper may be replaced by one the printer offers. This happens after cibleModifiee was
  // decided, so the replacement does not show in it.
  o.FFormatPapier = ChoisirPapier(o.FFormatPapierDisponible, o.FFormatPapier);
  if (FRapport) FRapport->DefinirTaillePapier(TaillePapierDixiemes(true));
}

// Keeps the choice if it is offered, then tries A4, then takes the first paper of the list. Choice
// 5 among 1 and 9 gives 9; among 1 and 3 it gives 1. An empty list says nothing about the printer,
// so the choice stands.
int16_t TCibleRapportImprimante::ChoisirPapier(const QList<std::pair<QString, int16_t>>& papiers, int16_t choix) {
  if (papiers.isEmpty()) return choix;
  const auto present = [&papiers](int16_t code) {
    return std::any_of(papiers.begin(), papiers.end(), [code](const auto& p) { return p.second == code; });
  };
  if (present(choix)) return choix;
  constexpr int16_t A4 = 9;
  return present(A4) ? A4 : papiers.first().second;
}

void TCibleRapportImprimante::SetCollate(bool triees) { FImprimante->setCollateCopies(triees); }

// An empty name means nothing is saved, which makes a second call harmless. If another printer was
// chosen meanwhile, the saved settings are dropped rather than applied to the wrong device.
void TCibleRapportImprimante::RestaurerConfiguration() {
  if (FSauvegarde.FNomPeripherique.isEmpty()) return;
  if (FSauvegarde.FNomPeripherique == TReglagesImprimante::CleNom(FImprimante->printerName()))
    AppliquerReglages(FSauvegarde);
  FSauvegarde = TReglagesImprimante();
}

// Any answer other than yes, such as closing the message, counts as a refusal.
bool TCibleRapportImprimante::ConfirmerGrosTravail(int nombrePages) {
  return AfficherMessageSimple(true, Format(ChargerChaine(ImpressionCible_RS_MsgInfos), {nombrePages}),
                               ChargerChaine(ImpressionCible_RS_Attention), GenreMessage::Confirmation,
                               BoutonsMessage::OuiNon) == ResultatModal::Oui;
}

// FRapport must be set, as it is used without a test. The answer is true when at least one
// document was printed; a refusal by the user and a printing failure leave as exceptions instead.
bool TCibleRapportImprimante::Lancer() {
  // A job started again from the progress loop would cut the running one short.
  if (FTravailEnCours) throw EExceptionImpression(ChargerChaine(ImpressionCible_RS_TravailEnCours));
  FTravailEnCours = true;
  // The destructor frees the pages and clears the flag on every way out, exceptions included. It
  // is set up after the check above, so a refused second call does not free the pages of the
  // running job.
  struct TFin {
    TCibleRapportImprimante& C;
    ~TFin() {
      C.FRapport->LibererPages();
      C.FTravailEnCours = false;
    }
  } fin{*this};

  // Pages already generated, for instance by a preview, are reused.
  if (FRapport->NumeroDernierePage() == 0) {
    FRapport->TitreInfoProgression(ChargerChaine(ChainesImpression_RS_TxtCibleGenerationImage));
    FRapport->GenererPages();
  }
  FRapport->ValiderGenerationPage();

  const TOptionsCibleImprimante& o = OptionsImprimante();
  // With one document per resource the whole range is printed, from 1 to the total; otherwise the
  // chosen first and last pages apply. Pages 3 to 7 count as 5, and a reversed range counts as 0.
  const bool separer = o.FUnDocumentParRessource;
  const int32_t premiere = separer ? 1 : FListeDocuments.NumeroPremierePage();
  const int32_t derniere = separer ? FListeDocuments.NombrePagesTotal() : FListeDocuments.NumeroDernierePage();
  const int32_t nombre = std::max(0, derniere - premiere + 1);
  // The question is asked only strictly above the limit: with a limit of 50, 50 pages pass and 51
  // ask. A limit of 0 turns it off.
  if (o.FDeclencherAlerteCible && o.FLimiteAlerteCible > 0 && nombre > o.FLimiteAlerteCible &&
      !ConfirmerGrosTravail(nombre))
    throw EExceptionImpressionInterruption(ChargerChaine(ImpressionCible_RS_InterruptionUtilisateur));

  FRapport->InitProgression(uint32_t(nombre));
  const QString job = FRapport->Options().FNomDuJob;
  if (!separer) return ImprimerDocument(FListeDocuments.DocumentUnique(), premiere, derniere, job);
  bool imprime = false;
  for (int i = 0; i < FListeDocuments.Count(); ++i) {
    const TDocument& document = *FListeDocuments.Valeur(i);
    const QString titre =
        job.trimmed().isEmpty() ? document.NomEnAscii() : job + QLatin1Char('_') + document.NomEnAscii();
    // The call stands first in the expression because || would skip the remaining documents once
    // one had been printed.
    imprime = ImprimerDocument(document, premiere, derniere, titre) || imprime;
  }
  return imprime;
}

// Prints the document's pages that lie in the range as one print job. The painter starts at the
// first page that has an image, so a document with nothing to print opens no job and answers
// false.
bool TCibleRapportImprimante::ImprimerDocument(const TDocument& document, int32_t premiere, int32_t derniere,
                                               const QString& titre) {
  if (document.Pages().Count() == 0) return false;
  FImprimante->setDocName(titre);
  const QString titreProgression =
      ChargerChaine(ImpressionCible_RS_Impression) + QLatin1Char(' ') + ChargerChaine(ImpressionCible_RS_EnCours);
  QPainter painter;
  bool commence = false;
  try {
    for (const TPage& page : document.Pages()) {
      if (page.FNumeroPage < premiere || page.FNumeroPage > derniere) continue;
      const TMetafile* image = FRapport->GetPageApercu(page.FNumeroPage);
      if (!image) continue;
      if (!commence) {
        if (!painter.begin(FImprimante.get()))
          throw EExceptionImpression(Format(ChargerChaine(ImpressionCible_RS_ImpressionImpossible),
                                            {FImprimante->printerName()}));
        // Beginning the painter already opens the first sheet, so newPage is called only from the
        // second printed page on.
        commence = true;
      } else if (!FImprimante->newPage()) {
        throw EExceptionImpression(
            Format(ChargerChaine(ImpressionCible_RS_ImpressionImpossible), {FImprimante->printerName()}));
      }
      // A page of the other orientation is turned a quarter to the left and
      // moved down by the sheet's printable height, so that it lands on it.
      const bool pivoter = page.FOrientation != OrientationDe(*FImprimante);
      if (pivoter) {
        QSize taille;
        GetTaillePage(taille);
        // The save is paired with the restore after drawing; without it the turn would carry over
        // to the following pages.
        painter.save();
        // With a printable height H, a point (x, y) of the page lands at (y, H - x). On a sheet of
        // 4800 x 6800, the origin of a 6800 x 4800 page goes to the bottom left, and its top right
        // corner to the sheet's top left.
        painter.translate(0, taille.height());
        painter.rotate(-90);
      }
      FRapport->TitreInfoProgression(titreProgression);
      DessinerMetafile(painter, 0, 0, *image);
      if (pivoter) painter.restore();
      FRapport->Progresser(1);
    }
    if (!commence) return false;
    // The job is completed here, so a failure at this point is still reported as a failed print.
    if (!painter.end())
      throw EExceptionImpression(
          Format(ChargerChaine(ImpressionCible_RS_ImpressionImpossible), {FImprimante->printerName()}));
    return true;
  } catch (...) {
    // The abort comes before ending the painter, since ending first would complete the job and
    // could print the pages already drawn. The exception then continues to Lancer, whose cleanup
    // still runs.
    if (FImprimante->printerState() == QPrinter::Active) FImprimante->abort();
    if (painter.isActive()) painter.end();
    throw;
  }
}
