#pragma once
// The print preview window and its page dialog, thin widgets over
// TEtatApercu and TEtatConfigurationPages (EtatApercu.h). Both are skinned
// rounded windows of the common print-dialog class TBRSkinFormImpression.
//
// Made with CreerFicheApercuImp / CreerFicheApercuImpConfiguration (their
// builders registered on first use). The preview shows the report's pages
// one at a time, zoomed, with a column of thumbnails; its print button runs
// the target (Lancer), a false answer keeping the window open.
// Main thread only.

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "controls/fiches/FormArrondie.h"
#include "printing/apercu/EtatApercu.h"

class QScrollArea;
class TBRbsSkinButton;
class TBRbsSkinEdit;
class TBRSkinPanel;
class TBRSkinGroupBox;
class TBRSkinRadioButton;
class QLabel;
class TRapport;
class TMetafile;
class QPrinter;

// The page picture of the preview: the skin's light colour, the sheet in
// the window colour, the page stretched into its rectangle.
class TImageApercu : public QWidget {
 public:
  explicit TImageApercu(QWidget* parent) : QWidget(parent) {}
  const TMetafile* Page = nullptr;
  TGeometrieApercu Geometrie;
  QColor Fond = QColor(0xF0, 0xF0, 0xF0);

 protected:
  void paintEvent(QPaintEvent* evenement) override;
};

// The thumbnails: a row per page as high as the column is wide, its number
// at the top left on the highlight colour for the current page.
class TListeMiniatures : public QWidget {
 public:
  explicit TListeMiniatures(QWidget* parent) : QWidget(parent) {}
  TRapport* Rapport = nullptr;
  int PageCourante = 1;
  QColor Fond = QColor(0xF0, 0xF0, 0xF0);
  std::function<void(int)> OnChoix;

  void Reconstruire(int largeur);
  // The row (from 1) under the point.
  int LigneEn(QPoint point) const { return width() > 0 ? point.y() / width() + 1 : 0; }

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
};


// The common base of the print dialogs; modal showing.
class TBRSkinFormImpression : public TBRSkinFormArrondie {
 public:
  static constexpr const char* NomClasse = "TBRSkinFormImpression";
  using TBRSkinFormArrondie::TBRSkinFormArrondie;
  const char* ClassName() const override { return NomClasse; }

  // Shown modal until it hides; its modal result (0 when closed otherwise).
  int ShowModal();
  // Closes with that modal result.
  void FermerAvec(int resultat);
};

class TFicheApercuImpConfiguration : public TBRSkinFormImpression {
 public:
  static constexpr const char* NomClasse = "TFicheApercuImpConfiguration";
  using TBRSkinFormImpression::TBRSkinFormImpression;
  const char* ClassName() const override { return NomClasse; }

  // The job's pages, the current page and the copies; every page chosen.
  void Ouvrir(int nombrePages, int pageEnCours, int copies);
  const TEtatConfigurationPages& Etat() const { return FEtat; }

  TBRSkinGroupBox* GroupBoxSelectionPage = nullptr;
  TBRSkinRadioButton* RadioBoutonToutesLesPages = nullptr;
  TBRSkinRadioButton* RadioBoutonPageEnCours = nullptr;
  TBRSkinRadioButton* RadioBoutonPagesChoisies = nullptr;
  TBRbsSkinEdit* EditPremierePageImp = nullptr;
  TBRbsSkinEdit* EditDernierePageImp = nullptr;
  QLabel* LabelA = nullptr;
  QLabel* LabelNombreCopies = nullptr;
  TBRbsSkinEdit* EditNombreCopies = nullptr;
  TBRbsSkinButton* BoutonFermer = nullptr;

  void CreerControles();
  // The edits' handlers (leaving, changing), public for the tests' keys.
  void QuitterPremiere();
  void QuitterDerniere();
  void ChangerCopies();

 private:
  void Actualiser();
  void Refuser(const TSaisieRefusee& refus, TBRbsSkinEdit* edit);
  TEtatConfigurationPages FEtat;
};

class TFicheApercuImp : public TBRSkinFormImpression {
 public:
  static constexpr const char* NomClasse = "TFicheApercuImp";
  using TBRSkinFormImpression::TBRSkinFormImpression;
  const char* ClassName() const override { return NomClasse; }

  // The report shown; the last page to print becomes its number of pages when it has some.
  void AffecterRapport(TRapport* rapport);
  TRapport* Rapport() const { return FRapport; }
  // Caption, size, buttons and the first display, for the report's target kind.
  void Preparer(QWidget* fenetrePrincipale);
  TEtatApercu& Etat() { return FEtat; }
  // Redraws the page (and rebuilds the thumbnails).
  void Afficher(bool majMiniatures);

  // The print button: the target runs; false keeps the window open.
  void ImprimerOuGenerer();
  // The settings button: the system print dialog with FAvecDialogueImprimante
  // (its answer read back into the printer target), else the page dialog.
  void ConfigurerPages();
  bool FAvecDialogueImprimante = false;
  // Shows the system print dialog on the printer; true when confirmed (tests answer it).
  std::function<bool(QPrinter&)> MontrerDialogueImprimante;
  // Shown modally before any output; its result must be 1 (OK).
  std::function<int()> FicheAvantImpression;
  // Makes the page dialog (tests answer it); by default shown modally.
  std::function<void(TFicheApercuImpConfiguration&)> MontrerConfiguration;
  bool ApercuLibere() const { return FApercuLibere; }

  QScrollArea* ScrollBox1 = nullptr;
  TImageApercu* Image1 = nullptr;
  TListeMiniatures* ListeMiniatures = nullptr;
  QScrollArea* PanelImagesMiniatures = nullptr;
  TBRbsSkinButton* BoutonZoomAjuste = nullptr;
  TBRbsSkinButton* BoutonZoom100 = nullptr;
  TBRbsSkinButton* BoutonZoomMoins = nullptr;
  TBRbsSkinButton* BoutonZoomPlus = nullptr;
  TBRbsSkinButton* BoutonZoomLargeur = nullptr;
  TBRbsSkinButton* BoutonPremierePage = nullptr;
  TBRbsSkinButton* BoutonPagePrec = nullptr;
  TBRbsSkinButton* BoutonPageSuiv = nullptr;
  TBRbsSkinButton* BoutonDernierePage = nullptr;
  TBRbsSkinEdit* EditZoom = nullptr;
  TBRbsSkinEdit* EditPage = nullptr;
  TBRSkinPanel* PanelZoom = nullptr;
  TBRSkinPanel* PanelPage = nullptr;
  QWidget* PanelImprimer = nullptr;
  TBRbsSkinButton* BoutonOutilImpression = nullptr;
  TBRbsSkinButton* BoutonImprimer = nullptr;
  TBRbsSkinButton* BoutonFermer = nullptr;

  void CreerControles();
  // The edits on Enter or on leaving.
  void ValiderZoom();
  void ValiderPage();

 protected:
  void keyPressEvent(QKeyEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  // Closing saves the placement under "Print", per orientation.
  void hideEvent(QHideEvent* evenement) override;

 private:
  enum class TMode { Aucun, AjustePage, Reel, AjusteLargeur };
  void AppliquerMode();
  void ChoisirMode(TMode mode);
  QSizeF PageMm() const;
  QSizeF MargesMm() const;

  QPointer<QWidget> FPrincipale;
  TRapport* FRapport = nullptr;
  // Dragging the picture: the last mouse point, on the screen.
  std::optional<QPoint> FPointGlissement;
  TEtatApercu FEtat;
  TMode FMode = TMode::AjustePage;
  bool FApercuLibere = false;
  TPrinterOrientation FOrientation = TPrinterOrientation::poPortrait;
};

void EnregistrerFichesImpression();
// Hidden; the caller shows them and frees them.
TFicheApercuImp* CreerFicheApercuImp(TRapport* rapport, QWidget* fenetrePrincipale = nullptr);
TFicheApercuImpConfiguration* CreerFicheApercuImpConfiguration();
