#pragma once
// The logic of the print preview and of its page dialog, without widgets:
// the window's caption, size and button texts by target, page navigation,
// zoom steps and fits, the texts of the edits and status panels, what the
// edits take, the wheel and the keys; the page dialog's choices and edits.

#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <optional>

#include "printing/options/ImpressionOptions.h"

// What an edit refused: the box's title and text.
struct TSaisieRefusee {
  QString Titre;
  QString Texte;
};

// Where the page goes in the preview's picture, in screen pixels.
struct TGeometrieApercu {
  QRect Page;
  QRect Feuille;
  QSize Image;
};

class TEtatApercu {
 public:
  static constexpr uint8_t ZoomMin = 20;
  static constexpr uint8_t ZoomMax = 240;
  static constexpr uint8_t PasZoom = 20;

  // "Aperçu avant impression" (printer, mail) or "Aperçu avant génération" (PDF, publication).
  static QString Titre(TypeCibleRapport type);
  // In landscape 85 % of the main window, at most 1098 x 739; in portrait
  // 95 %, at most 839 x 889.
  static QSize TailleFenetre(QSize fenetrePrincipale, TPrinterOrientation orientation);
  // The placement's key under "Print": "poLandscape" or "poPortrait".
  static QString SuffixePosition(TPrinterOrientation orientation);
  static QString TexteBoutonImprimer(TypeCibleRapport type);
  // The printer settings button: printer target not split per document.
  static bool ConfigurationVisible(TypeCibleRapport type, bool unDocumentParRessource);
  static int LargeurPanelImprimer(int largeurImprimer, bool configurationVisible, int largeurConfiguration);

  // The report's pages; the current page and the last page to print follow.
  void SetNombrePages(int nombre);
  int NombrePages() const { return FNombrePages; }
  int PageCourante() const { return FPageCourante; }
  // Within 1 to the number of pages.
  void AllerPage(int page);
  void PremierePage() { AllerPage(1); }
  void PagePrecedente() { AllerPage(FPageCourante - 1); }
  void PageSuivante() { AllerPage(FPageCourante + 1); }
  void DernierePage() { AllerPage(FNombrePages); }
  bool PremiereActive() const { return FPageCourante > 1; }
  bool DerniereActive() const { return FPageCourante < FNombrePages; }

  uint8_t Zoom() const { return FZoom; }
  // Kept between 20 and 240.
  void SetZoom(int zoom);
  void ZoomPlus();
  void ZoomMoins();
  bool ZoomPlusActif() const { return FZoom < 221; }
  bool ZoomMoinsActif() const { return FZoom > 39; }
  // A picture the system refused: 20 less, never below 20; false when it
  // already was 20 (the display stops trying).
  bool ReduireApresRefus();
  // The zoom that fits a page of `pageMm` into `disponibleMm` (the box less
  // the margins and a pixel): the smaller ratio (the width's alone for
  // `largeurSeule`) as a percentage rounded down, less 1, kept between 20 and 240.
  static uint8_t ZoomAjuste(QSizeF disponibleMm, QSizeF pageMm, bool largeurSeule);

  // The page at (10, 10) plus the left and top margins, its size in
  // millimetres times the zoom; the sheet the page grown by the margins;
  // the picture the sheet plus 10 right and below.
  static TGeometrieApercu Geometrie(QSizeF pageMm, QSizeF margesMm, uint8_t zoom, QSize pixelsParPouceEcran);
  // The largest side of a picture the display accepts.
  static constexpr int CoteImageMax = 16384;

  // "150%", "Page 3", " 150%", " Page 3 sur 5".
  QString TexteEditZoom() const;
  QString TexteEditPage() const;
  QString TextePanelZoom() const;
  QString TextePanelPage() const;

  // The zoom edit on Enter or on leaving: the text before a "%", trimmed,
  // as an integer kept between 20 and 240. Not an integer: the refusal,
  // the zoom kept.
  std::optional<TSaisieRefusee> SaisirZoom(const QString& texte);
  // The page edit: the text after a leading "Page", as an integer kept
  // within the pages. Not an integer: the refusal, the page kept.
  std::optional<TSaisieRefusee> SaisirPage(const QString& texte);

  // The wheel over the thumbnails moves between pages, over the page zooms
  // (down: next page, zoom in).
  void MoletteMiniatures(int delta);
  void MolettePage(int delta);
  // Page Up, Left and Up: previous; Page Down, Right and Down: next. False for another key.
  bool Touche(int touche);

  int PremierePageImp() const { return FPremierePageImp; }
  int DernierePageImp() const { return FDernierePageImp; }
  void SetPagesImp(int premiere, int derniere) {
    FPremierePageImp = premiere;
    FDernierePageImp = derniere;
  }

  // "<text> : Nombre entier attendu !" under "Saisie invalide".
  static TSaisieRefusee EntierAttendu(const QString& texte);

 private:
  int FNombrePages = 0;
  int FPageCourante = 1;
  uint8_t FZoom = 100;
  int FPremierePageImp = 1;
  int FDernierePageImp = 1;
};

// The values exchanged with the page dialog.
struct TDocumentImprime {
  int FNbPages = 0;
  int FPremierePageImp = 0;
  int FDernierePageImp = 0;
  int FPageEnCours = 1;
  int FNbCopies = 1;
};

// The page dialog "Pages à imprimer": which pages and how many copies.
class TEtatConfigurationPages {
 public:
  enum class TChoix { Toutes, PageEnCours, PagesChoisies };

  // Opening: every page chosen.
  void Ouvrir(int nombrePages, int pageEnCours, int copies);
  const TDocumentImprime& Document() const { return FDocument; }
  TChoix Choix() const { return FChoix; }
  // The current-page and chosen-pages choices, the edits and "à": more than one page.
  bool AutresChoixActifs() const { return FDocument.FNbPages > 1; }

  void ChoisirToutes();
  void ChoisirPageEnCours();
  // From the two edits; a text that is not an integer is refused and changes nothing.
  std::optional<TSaisieRefusee> ChoisirPagesChoisies(const QString& premiere, const QString& derniere);
  // Leaving the first page's edit: a value between 1 and the last page is
  // taken; `affiche` becomes what the edit shows.
  std::optional<TSaisieRefusee> QuitterPremiere(const QString& texte, QString& affiche);
  // Leaving the last page's edit: a value between the first page and the number of pages.
  std::optional<TSaisieRefusee> QuitterDerniere(const QString& texte, QString& affiche);
  // An empty text or "0" becomes "1" (in `affiche`); the copies take the value.
  std::optional<TSaisieRefusee> ChangerCopies(const QString& texte, QString& affiche);

  // The dialog's texts.
  static QString Titre();
  static QString TitreGroupe();
  QString TextePageEnCours() const;
  static QString TextePagesChoisies();

 private:
  TDocumentImprime FDocument;
  TChoix FChoix = TChoix::Toutes;
};
