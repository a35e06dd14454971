/*
 * Holds the state and rules of a print preview and of its page selection, with no window code:
 * sizes, texts, zoom, current page, range and copies. In TEtatApercu, page changes end in
 * AllerPage and zoom changes in SetZoom, which keep the values within bounds. Typed input comes as
 * text and goes through Entier; a refusal returns a title and a message to show, and nullopt means
 * accepted. TEtatConfigurationPages collects its choices in an FDocument that Ouvrir resets, so
 * Ouvrir comes before the choices.
 */
#include "printing/apercu/EtatApercu.h"

#include <Qt>
#include <algorithm>
#include <cmath>

#include "foundation/noyau/ChainesRessource.h"
#include "printing/utilitaires/ImpressionUtil.h"

// These texts carry no outer blanks: the methods that join them add the spaces and parentheses.
RESOURCESTRING(ChainesImpression_RS_ImpressionTitreFiche, "Aperçu avant impression");
RESOURCESTRING(ChainesImpression_RS_PublicationTitreFiche, "Aperçu avant génération");
RESOURCESTRING(ChainesImpression_RS_Sur, "sur");
RESOURCESTRING(ChainesImpression_RS_NombreEntierAttendu, "Nombre entier attendu !");
RESOURCESTRING(ChainesImpression_RS_SaisieInvalide, "Saisie invalide");
RESOURCESTRING(ChainesImpression_RS_Imprimer, "Imprimer");
RESOURCESTRING(ChainesImpression_RS_ImprimerMailer, "Imprimer/Mailer");
RESOURCESTRING(ChainesImpression_RS_Generer, "Générer");
RESOURCESTRING(ChainesImpression_RS_LibPagesAImprimer, "Pages à imprimer");
RESOURCESTRING(ChainesImpression_RS_LibSelectionDePage, "Sélection de pages");
RESOURCESTRING(ChainesImpression_RS_PageEnCours, "Page en cours");
RESOURCESTRING(ChainesImpression_RS_Numero, "n°");
RESOURCESTRING(ChainesImpression_RS_Pages, "Pages");
RESOURCESTRING(ChainesImpression_RS_De, "de");

namespace {

// The whole text as an integer, blanks around allowed.
std::optional<int> Entier(const QString& texte) {
  bool ok = false;
  // toInt gives 0 on failure, so `ok` is what tells a typed 0 from an empty text, "3.5" or a
  // number beyond int.
  const int valeur = texte.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return valeur;
}

}  // namespace

QString TEtatApercu::Titre(TypeCibleRapport type) {
  return type == TypeCibleRapport::impCiblePDF || type == TypeCibleRapport::impCiblePublication
             ? ChargerChaine(ChainesImpression_RS_PublicationTitreFiche)
             : ChargerChaine(ChainesImpression_RS_ImpressionTitreFiche);
}

// A share of the main window, capped in pixels. For 1920 x 1080 landscape, 1632 x 918 is cut to
// 1098 x 739; for 1000 x 800 the shares of 850 x 680 stand.
QSize TEtatApercu::TailleFenetre(QSize principale, TPrinterOrientation orientation) {
  if (orientation == TPrinterOrientation::poLandscape)
    return QSize(std::min(principale.width() * 85 / 100, 1098), std::min(principale.height() * 85 / 100, 739));
  return QSize(std::min(principale.width() * 95 / 100, 839), std::min(principale.height() * 95 / 100, 889));
}

// Fixed text, not a translated resource, so it stays the same in any language.
QString TEtatApercu::SuffixePosition(TPrinterOrientation orientation) {
  return orientation == TPrinterOrientation::poLandscape ? QStringLiteral("poLandscape")
                                                         : QStringLiteral("poPortrait");
}

QString TEtatApercu::TexteBoutonImprimer(TypeCibleRapport type) {
  switch (type) {
    case TypeCibleRapport::impCibleMail:
      return ChargerChaine(ChainesImpression_RS_ImprimerMailer);
    case TypeCibleRapport::impCiblePDF:
    case TypeCibleRapport::impCiblePublication:
      return ChargerChaine(ChainesImpression_RS_Generer);
    default:
      return ChargerChaine(ChainesImpression_RS_Imprimer);
  }
}

bool TEtatApercu::ConfigurationVisible(TypeCibleRapport type, bool unDocumentParRessource) {
  return type == TypeCibleRapport::impCibleImprimante && !unDocumentParRessource;
}

// Every button shown brings 12 pixels of spacing: widths of 100 and 80 give 204 with the
// configuration button, 112 without.
int TEtatApercu::LargeurPanelImprimer(int largeurImprimer, bool configurationVisible, int largeurConfiguration) {
  return largeurImprimer + 12 + (configurationVisible ? largeurConfiguration + 12 : 0);
}

// The count is stored before AllerPage, which clamps against it: going from 10 pages to 4 while on
// page 7 leads to page 4. A count of 0 leaves the last page to print unchanged.
void TEtatApercu::SetNombrePages(int nombre) {
  FNombrePages = std::max(0, nombre);
  if (FNombrePages > 0) FDernierePageImp = FNombrePages;
  AllerPage(FPageCourante);
}

// The inner max keeps the upper bound at 1 or more, as std::clamp needs ordered bounds; with no
// pages the current page is 1.
void TEtatApercu::AllerPage(int page) { FPageCourante = std::clamp(page, 1, std::max(1, FNombrePages)); }

// Clamped as an int before narrowing: cast directly, 300 would wrap to 44.
void TEtatApercu::SetZoom(int zoom) { FZoom = uint8_t(std::clamp(zoom, int(ZoomMin), int(ZoomMax))); }

// Less than one step from the top, the zoom goes straight to ZoomMax.
void TEtatApercu::ZoomPlus() { SetZoom(FZoom > ZoomMax - PasZoom ? ZoomMax : FZoom + PasZoom); }

// Below two steps it goes straight to ZoomMin.
void TEtatApercu::ZoomMoins() { SetZoom(FZoom < 2 * PasZoom ? ZoomMin : FZoom - PasZoom); }

// Takes one step down and returns true, or returns false at the minimum, which gives a caller that
// retries its stopping point.
bool TEtatApercu::ReduireApresRefus() {
  if (FZoom <= ZoomMin) return false;
  SetZoom(FZoom - PasZoom);
  return true;
}

// The largest whole percentage that fits, less one for slack. For 180 x 250 mm available and a
// page of 210 x 297, height limits it to 84, hence 83; by width alone 85 gives 84. A page without
// size returns 100 and avoids the division by zero.
uint8_t TEtatApercu::ZoomAjuste(QSizeF disponibleMm, QSizeF pageMm, bool largeurSeule) {
  if (pageMm.width() <= 0 || pageMm.height() <= 0) return 100;
  const double largeur = disponibleMm.width() / pageMm.width();
  const double rapport = largeurSeule ? largeur : std::min(largeur, disponibleMm.height() / pageMm.height());
  const double pourcent = std::floor(rapport * 100) - 1;
  return uint8_t(std::clamp(pourcent, double(ZoomMin), double(ZoomMax)));
}

// `pageMm` is the area inside the margins, which are added around it and do not follow the zoom.
// At 96 dpi, with a width of 210 mm, a margin of 10 mm and a zoom of 50, Page starts at 48 and is
// 397 wide, Feuille starts at 10 and is 473 wide, and Image is 493 wide.
TGeometrieApercu TEtatApercu::Geometrie(QSizeF pageMm, QSizeF margesMm, uint8_t zoom, QSize ppp) {
  const auto x = [&ppp](double mm) { return int(std::lround(mm * ppp.width() / 25.4)); };
  const auto y = [&ppp](double mm) { return int(std::lround(mm * ppp.height() / 25.4)); };
  const int mx = x(margesMm.width());
  const int my = y(margesMm.height());
  TGeometrieApercu g;
  g.Page = QRect(10 + mx, 10 + my, x(pageMm.width() * zoom / 100), y(pageMm.height() * zoom / 100));
  g.Feuille = g.Page.adjusted(-mx, -my, mx, my);
  // QRect::right() is the last pixel inside, hence the + 1 before the border of 10.
  g.Image = QSize(g.Feuille.right() + 1 + 10, g.Feuille.bottom() + 1 + 10);
  return g;
}

// Written in the form SaisirZoom reads back, percent sign included.
QString TEtatApercu::TexteEditZoom() const { return QString::number(FZoom) + QLatin1Char('%'); }

QString TEtatApercu::TexteEditPage() const {
  return ChargerChaine(ChainesImpression_RS_Page) + QLatin1Char(' ') + QString::number(FPageCourante);
}

QString TEtatApercu::TextePanelZoom() const { return QLatin1Char(' ') + TexteEditZoom(); }

QString TEtatApercu::TextePanelPage() const {
  return QLatin1Char(' ') + TexteEditPage() + QLatin1Char(' ') + ChargerChaine(ChainesImpression_RS_Sur) +
         QLatin1Char(' ') + QString::number(FNombrePages);
}

// Quotes the input as typed, not trimmed, so users recognise what was refused.
TSaisieRefusee TEtatApercu::EntierAttendu(const QString& texte) {
  return {ChargerChaine(ChainesImpression_RS_SaisieInvalide),
          texte + QStringLiteral(" : ") + ChargerChaine(ChainesImpression_RS_NombreEntierAttendu)};
}

std::optional<TSaisieRefusee> TEtatApercu::SaisirZoom(const QString& texte) {
  // What follows the first percent sign is ignored, so "75%" and "75" both give 75. A number out
  // of bounds is clamped, not refused.
  const int pourcent = int(texte.indexOf(QLatin1Char('%')));
  const std::optional<int> valeur = Entier(pourcent >= 0 ? texte.left(pourcent) : texte);
  if (!valeur) return EntierAttendu(texte);
  SetZoom(*valeur);
  return std::nullopt;
}

std::optional<TSaisieRefusee> TEtatApercu::SaisirPage(const QString& texte) {
  const QString page = ChargerChaine(ChainesImpression_RS_Page);
  // The word shown by TexteEditPage may be left in front of the number or not. A number past the
  // end goes to the last page.
  const QString nombre = texte.trimmed().startsWith(page) ? texte.trimmed().mid(page.size()) : texte;
  const std::optional<int> valeur = Entier(nombre);
  if (!valeur) return EntierAttendu(texte);
  AllerPage(*valeur);
  return std::nullopt;
}

// Only the sign of the delta counts: one call moves by one page whatever its size, and 0 does
// nothing.
void TEtatApercu::MoletteMiniatures(int delta) {
  if (delta > 0) PagePrecedente();
  else if (delta < 0) PageSuivante();
}

// A positive delta zooms out, a negative one zooms in.
void TEtatApercu::MolettePage(int delta) {
  if (delta > 0) ZoomMoins();
  else if (delta < 0) ZoomPlus();
}

// True means the key was used; on false the state is untouched and the caller can pass the key on.
bool TEtatApercu::Touche(int touche) {
  switch (touche) {
    case Qt::Key_PageUp:
    case Qt::Key_Left:
    case Qt::Key_Up:
      PagePrecedente();
      return true;
    case Qt::Key_PageDown:
    case Qt::Key_Right:
    case Qt::Key_Down:
      PageSuivante();
      return true;
    default:
      return false;
  }
}

// Starts from a new TDocumentImprime, so nothing is left of an earlier opening. ChoisirToutes
// comes last because it reads the page count.
void TEtatConfigurationPages::Ouvrir(int nombrePages, int pageEnCours, int copies) {
  FDocument = TDocumentImprime{};
  FDocument.FNbPages = std::max(0, nombrePages);
  FDocument.FPageEnCours = pageEnCours;
  FDocument.FNbCopies = std::max(1, copies);
  ChoisirToutes();
}

void TEtatConfigurationPages::ChoisirToutes() {
  FChoix = TChoix::Toutes;
  // Without pages the range is 0 to 0, not 1 to 0.
  FDocument.FPremierePageImp = FDocument.FNbPages > 0 ? 1 : 0;
  FDocument.FDernierePageImp = FDocument.FNbPages;
}

void TEtatConfigurationPages::ChoisirPageEnCours() {
  FChoix = TChoix::PageEnCours;
  FDocument.FPremierePageImp = FDocument.FPageEnCours;
  FDocument.FDernierePageImp = FDocument.FPageEnCours;
}

// Both texts are read before anything is stored, so a refusal of the second also leaves the
// earlier choice and range intact. The comparison with the other bound is made in QuitterPremiere
// and QuitterDerniere.
std::optional<TSaisieRefusee> TEtatConfigurationPages::ChoisirPagesChoisies(const QString& premiere,
                                                                            const QString& derniere) {
  const std::optional<int> p = Entier(premiere);
  if (!p) return TEtatApercu::EntierAttendu(premiere);
  const std::optional<int> d = Entier(derniere);
  if (!d) return TEtatApercu::EntierAttendu(derniere);
  FChoix = TChoix::PagesChoisies;
  FDocument.FPremierePageImp = *p;
  FDocument.FDernierePageImp = *d;
  return std::nullopt;
}

// Text that is no integer is refused with a message; an integer outside 1 to the last page is
// dropped silently. Either way `affiche` brings the field back to the stored value.
std::optional<TSaisieRefusee> TEtatConfigurationPages::QuitterPremiere(const QString& texte, QString& affiche) {
  affiche = QString::number(FDocument.FPremierePageImp);
  const std::optional<int> valeur = Entier(texte);
  if (!valeur) return TEtatApercu::EntierAttendu(texte);
  if (*valeur >= 1 && *valeur <= FDocument.FDernierePageImp) FDocument.FPremierePageImp = *valeur;
  affiche = QString::number(FDocument.FPremierePageImp);
  return std::nullopt;
}

// The two ends limit each other: to go from 2-4 to 6-8 the last page must be changed first, as 6
// is above 4.
std::optional<TSaisieRefusee> TEtatConfigurationPages::QuitterDerniere(const QString& texte, QString& affiche) {
  affiche = QString::number(FDocument.FDernierePageImp);
  const std::optional<int> valeur = Entier(texte);
  if (!valeur) return TEtatApercu::EntierAttendu(texte);
  if (*valeur >= FDocument.FPremierePageImp && *valeur <= FDocument.FNbPages) FDocument.FDernierePageImp = *valeur;
  affiche = QString::number(FDocument.FDernierePageImp);
  return std::nullopt;
}

std::optional<TSaisieRefusee> TEtatConfigurationPages::ChangerCopies(const QString& texte, QString& affiche) {
  affiche = texte;
  // An empty field or a 0 counts as one copy, and the field shows it.
  if (texte.trimmed().isEmpty() || texte.trimmed() == QLatin1String("0")) affiche = QStringLiteral("1");
  const std::optional<int> valeur = Entier(affiche);
  if (!valeur) {
    // On refusal the field goes back to the last accepted number, while the message quotes what
    // was typed.
    affiche = QString::number(FDocument.FNbCopies);
    return TEtatApercu::EntierAttendu(texte);
  }
  FDocument.FNbCopies = *valeur;
  return std::nullopt;
}

QString TEtatConfigurationPages::Titre() { return ChargerChaine(ChainesImpression_RS_LibPagesAImprimer); }

QString TEtatConfigurationPages::TitreGroupe() {
  return QLatin1Char(' ') + ChargerChaine(ChainesImpression_RS_LibSelectionDePage) + QLatin1Char(' ');
}

// For page 3 the French text is "Page en cours (n°3)".
QString TEtatConfigurationPages::TextePageEnCours() const {
  return ChargerChaine(ChainesImpression_RS_PageEnCours) + QStringLiteral(" (") +
         ChargerChaine(ChainesImpression_RS_Numero) + QString::number(FDocument.FPageEnCours) + QLatin1Char(')');
}

// Only the start of a phrase, "Pages de" in French, without the page numbers.
QString TEtatConfigurationPages::TextePagesChoisies() {
  return ChargerChaine(ChainesImpression_RS_Pages) + QLatin1Char(' ') + ChargerChaine(ChainesImpression_RS_De);
}
