/*
 * Shows a report's pages in a modal preview, with thumbnails, zoom and page tools, and starts the
 * printing or generation; a small second dialog chooses pages and copies. The rules live in the
 * widget-free states of EtatApercu.h: a click, key, wheel turn or edit changes FEtat, then
 * Afficher or Actualiser copies the state back into the controls. FMode remembers the pressed zoom
 * button, so that a fit can be computed again when the box is resized. The order for the preview
 * is CreerControles, AffecterRapport, Preparer, then ShowModal, which waits in a nested loop until
 * the window hides.
 */
#include "printing/apercu/FicheApercu.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/cases/BRRadioButton.h"
#include "controls/enveloppes/EditsSkin.h"
#include "controls/enveloppes/ScrollBoxSkin.h"
#include "controls/fiches/Constructeurs.h"
#include "controls/groupes/GroupBox.h"
#include "controls/panneaux/SkinPanel.h"
#include "foundation/application/AttenteImbriquee.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/registre/Registre.h"
#include "platform/graphique/FenetrePlacableQt.h"
#include "printing/cibles/CibleImprimante.h"
#include "printing/etats/Metafichier.h"
#include "printing/etats/Rapport.h"
#include "printing/unites/ConvertisseurUnitesImp.h"
#include "printing/utilitaires/ImpressionUtil.h"

RESOURCESTRING(FicheImp_Apercu_RS_Fermer, "Fermer");
RESOURCESTRING(FicheImp_Apercu_RS_Toutes, "Toutes");
RESOURCESTRING(FicheImp_Apercu_RS_A, "à");
RESOURCESTRING(FicheImp_Apercu_RS_NbCopies, "Nb. de copies");

// Paints in three layers: the background, the white sheet, then the page scaled into its
// rectangle. Afficher sets Page and Geometrie beforehand; without a page the sheet stays blank.
void TImageApercu::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Fond);
  p.fillRect(Geometrie.Feuille, Qt::white);
  // An empty metafile must stop here, because its size is the divisor of the scale below.
  if (!Page || Page->TaillePixels().isEmpty()) return;
  p.save();
  // The clip is set before the translation and the scale, so it is in widget pixels, and drawing
  // that runs past the page does not spill onto the margins.
  p.setClipRect(Geometrie.Page);
  p.translate(Geometrie.Page.topLeft());
  // The metafile draws in its own pixels: one 2480 wide shown in a page rectangle 794 wide gets a
  // horizontal scale of about 0.32.
  p.scale(double(Geometrie.Page.width()) / Page->TaillePixels().width(),
          double(Geometrie.Page.height()) / Page->TaillePixels().height());
  DessinerMetafile(p, 0, 0, *Page);
  p.restore();
}

// Gives each page a square row as wide as the list, so five pages at a width of 113 make a height
// of 565. The height stays at least 1 with no report or no page. To be called again when the
// number of pages or the viewport's width changes.
void TListeMiniatures::Reconstruire(int largeur) {
  const int n = Rapport ? Rapport->NombrePagesApercu() : 0;
  setFixedSize(largeur, std::max(1, n * largeur));
  update();
}

void TListeMiniatures::paintEvent(QPaintEvent* evenement) {
  QPainter p(this);
  const int cote = width();
  const int n = Rapport ? Rapport->NombrePagesApercu() : 0;
  p.fillRect(evenement->rect(), Fond);
  for (int page = 1; page <= n; ++page) {
    // Pages count from 1 and rows from 0: with a side of 113, page 3 starts at y = 226.
    const QRect ligne(0, (page - 1) * cote, cote, cote);
    // Rows outside the area to repaint are skipped before GetPageApercu is called, so a long
    // report costs only its visible pages.
    if (!ligne.intersects(evenement->rect())) continue;
    const QString numero = QString::number(page);
    const QRect etiquette(ligne.left(), ligne.top(), p.fontMetrics().horizontalAdvance(numero) + 6,
                          p.fontMetrics().height());
    p.fillRect(etiquette, page == PageCourante ? palette().color(QPalette::Highlight) : Fond);
    p.setPen(page == PageCourante ? palette().color(QPalette::HighlightedText) : QColor(Qt::black));
    p.drawText(etiquette, Qt::AlignCenter, numero);
    const TMetafile* image = Rapport->GetPageApercu(page);
    if (!image || image->TaillePixels().isEmpty()) continue;
    // The picture goes under the number, 5 pixels from the other sides. With a side of 113 and a
    // number 15 high the cell is 103 x 93; a 2100 x 2970 page becomes 65 x 93 and is centred 19
    // pixels into the cell, at x = 24.
    const QRect cellule = ligne.adjusted(5, etiquette.height(), -5, -5);
    const QSize taille = image->TaillePixels().scaled(cellule.size(), Qt::KeepAspectRatio);
    const QRect cible(cellule.left() + (cellule.width() - taille.width()) / 2,
                      cellule.top() + (cellule.height() - taille.height()) / 2, taille.width(), taille.height());
    p.fillRect(cible, Qt::white);
    p.save();
    p.setClipRect(cible);
    p.translate(cible.topLeft());
    p.scale(double(cible.width()) / image->TaillePixels().width(),
            double(cible.height()) / image->TaillePixels().height());
    DessinerMetafile(p, 0, 0, *image);
    p.restore();
  }
}

// A row below 1 means that no page was hit, and the press is then ignored. The list does not
// change its own current page: OnChoix passes the number to the window, which sets PageCourante
// through Afficher.
void TListeMiniatures::mousePressEvent(QMouseEvent* evenement) {
  const int ligne = LigneEn(evenement->position().toPoint());
  if (OnChoix && ligne >= 1) OnChoix(ligne);
}

namespace {

// Creates a button, wires its click and adds it to the row; the row's layout places it and the
// parent owns it. A text of up to 3 characters, such as "1:1", gives a width of 32, a longer one
// such as "Fermer" gives 96.
TBRbsSkinButton* Bouton(QWidget* parent, QLayout* rangee, const QString& nom, const QString& texte,
                        const QString& conseil, std::function<void()> action) {
  auto* b = new TBRbsSkinButton(parent);
  b->setObjectName(nom);
  b->SetCaption(texte);
  b->setToolTip(conseil);
  b->OnClick = [action = std::move(action)](QObject*) { action(); };
  // These buttons take no size from a layout: a fixed one, wider with a word.
  b->setFixedSize(texte.size() > 3 ? 96 : 32, 25);
  rangee->addWidget(b);
  return b;
}

void MontrerRefus(const TSaisieRefusee& refus) {
  AfficherMessageSimple(true, refus.Texte, refus.Titre, GenreMessage::Erreur, BoutonsMessage::Fermer);
}

}  // namespace

// Shows the window and returns only once it is hidden, with the result left by FermerAvec, or 0 if
// nothing set one.
int TBRSkinFormImpression::ShowModal() {
  SetModalResultFenetre(this, 0);
  // Qt takes a change of modality into account only when the window is shown, so this comes before
  // show().
  setWindowModality(Qt::ApplicationModal);
  show();
  TAttenteImbriquee attente;
  // Context object of the connection below, whose lambda holds a reference to `attente`. Declared
  // after it, `garde` is destroyed first and cuts the connection before that reference becomes
  // invalid.
  QObject garde;
  QObject::connect(this, &QObject::destroyed, &garde, [&attente] { attente.Terminer(); });
  struct TFiltre : QObject {
    TAttenteImbriquee* A;
    explicit TFiltre(TAttenteImbriquee* a) : A(a) {}
    bool eventFilter(QObject*, QEvent* e) override {
      // Hiding is what ends the wait, whichever way it comes about. The event is not consumed, so
      // the window still gets its own hideEvent.
      if (e->type() == QEvent::Hide) A->Terminer();
      return false;
    }
  } filtre(&attente);
  installEventFilter(&filtre);
  // If the window was already hidden again during show(), the filter was not yet installed and
  // missed the Hide event; waiting without a time limit would then never end.
  if (isVisible()) attente.Attendre(TAttenteImbriquee::SansDelai);
  removeEventFilter(&filtre);
  return ModalResultFenetre(this);
}

// The result is stored before hiding, because hiding releases ShowModal, which then reads it.
void TBRSkinFormImpression::FermerAvec(int resultat) {
  SetModalResultFenetre(this, resultat);
  hide();
}

// Builds the page dialog without any values; Ouvrir fills them in. The handlers pass the raw texts
// to FEtat, which decides what is accepted.
void TFicheApercuImpConfiguration::CreerControles() {
  setObjectName(QStringLiteral("FicheApercuImpConfiguration"));
  SetCaption(TEtatConfigurationPages::Titre());
  SetAide(false);
  SetConfiguration(false);
  SetClientWidth(300);
  SetClientHeight(190);
  auto* colonne = new QVBoxLayout(this);
  colonne->setContentsMargins(8, 8, 8, 8);
  GroupBoxSelectionPage = new TBRSkinGroupBox(this);
  GroupBoxSelectionPage->SetCaption(TEtatConfigurationPages::TitreGroupe());
  auto* groupe = new QVBoxLayout(GroupBoxSelectionPage);
  groupe->setContentsMargins(10, 18, 10, 8);
  RadioBoutonToutesLesPages = new TBRSkinRadioButton(GroupBoxSelectionPage);
  RadioBoutonToutesLesPages->SetCaption(ChargerChaine(FicheImp_Apercu_RS_Toutes));
  RadioBoutonPageEnCours = new TBRSkinRadioButton(GroupBoxSelectionPage);
  RadioBoutonPagesChoisies = new TBRSkinRadioButton(GroupBoxSelectionPage);
  RadioBoutonPagesChoisies->SetCaption(TEtatConfigurationPages::TextePagesChoisies());
  for (QWidget* radio : std::initializer_list<QWidget*>{RadioBoutonToutesLesPages, RadioBoutonPageEnCours,
                                                        RadioBoutonPagesChoisies}) {
    radio->setMinimumSize(90, 20);
    radio->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }
  // The caption of this choice comes later, in Ouvrir, since it depends on the current page.
  RadioBoutonPageEnCours->setMinimumWidth(180);
  groupe->addWidget(RadioBoutonToutesLesPages);
  groupe->addWidget(RadioBoutonPageEnCours);
  auto* choisies = new QHBoxLayout;
  choisies->addWidget(RadioBoutonPagesChoisies);
  EditPremierePageImp = new TBRbsSkinEdit(GroupBoxSelectionPage);
  EditPremierePageImp->setFixedWidth(40);
  LabelA = new QLabel(ChargerChaine(FicheImp_Apercu_RS_A), GroupBoxSelectionPage);
  EditDernierePageImp = new TBRbsSkinEdit(GroupBoxSelectionPage);
  EditDernierePageImp->setFixedWidth(40);
  choisies->addWidget(EditPremierePageImp);
  choisies->addWidget(LabelA);
  choisies->addWidget(EditDernierePageImp);
  choisies->addStretch();
  groupe->addLayout(choisies);
  colonne->addWidget(GroupBoxSelectionPage);
  auto* bas = new QHBoxLayout;
  LabelNombreCopies = new QLabel(ChargerChaine(FicheImp_Apercu_RS_NbCopies), this);
  EditNombreCopies = new TBRbsSkinEdit(this);
  EditNombreCopies->setFixedWidth(40);
  bas->addWidget(LabelNombreCopies);
  bas->addWidget(EditNombreCopies);
  bas->addStretch();
  BoutonFermer = Bouton(this, bas, QStringLiteral("BoutonFermer"), ChargerChaine(FicheImp_Apercu_RS_Fermer), {},
                        [this] { FermerAvec(ResultatModal::Ok); });
  colonne->addLayout(bas);

  RadioBoutonToutesLesPages->SetOnClick([this](QObject*) {
    FEtat.ChoisirToutes();
    Actualiser();
  });
  RadioBoutonPageEnCours->SetOnClick([this](QObject*) {
    FEtat.ChoisirPageEnCours();
    Actualiser();
  });
  RadioBoutonPagesChoisies->SetOnClick([this](QObject*) {
    // On a refusal the state is unchanged, so Actualiser puts the radio buttons back on the
    // previous choice and the two edits back on the state's pages.
    if (const auto refus = FEtat.ChoisirPagesChoisies(EditPremierePageImp->text(), EditDernierePageImp->text()))
      MontrerRefus(*refus);
    Actualiser();
  });
  QObject::connect(EditPremierePageImp, &QLineEdit::editingFinished, this, [this] { QuitterPremiere(); });
  QObject::connect(EditDernierePageImp, &QLineEdit::editingFinished, this, [this] { QuitterDerniere(); });
  // textEdited is emitted for the user's typing but not for setText, so the correction written by
  // ChangerCopies does not call it again. The page edits wait for editingFinished instead, as a
  // half-typed number may be out of range.
  QObject::connect(EditNombreCopies, &QLineEdit::textEdited, this, [this] { ChangerCopies(); });
}

// Starts a new choice from the report's values. With a single page, the current-page and
// chosen-pages controls are disabled and only "Toutes" remains. The copies are written here
// because Actualiser does not touch them.
void TFicheApercuImpConfiguration::Ouvrir(int nombrePages, int pageEnCours, int copies) {
  FEtat.Ouvrir(nombrePages, pageEnCours, copies);
  RadioBoutonPageEnCours->SetCaption(FEtat.TextePageEnCours());
  const bool actifs = FEtat.AutresChoixActifs();
  for (QWidget* w : std::initializer_list<QWidget*>{RadioBoutonPageEnCours, RadioBoutonPagesChoisies,
                                                    EditPremierePageImp, EditDernierePageImp, LabelA})
    w->setEnabled(actifs);
  EditNombreCopies->setText(QString::number(FEtat.Document().FNbCopies));
  Actualiser();
}

// Copies the choice and the page range from FEtat into the controls. To be called after each
// change of the choice, as picking all pages or the current one also changes the two numbers
// shown.
void TFicheApercuImpConfiguration::Actualiser() {
  RadioBoutonToutesLesPages->SetCheckedSansEvenement(FEtat.Choix() == TEtatConfigurationPages::TChoix::Toutes);
  RadioBoutonPageEnCours->SetCheckedSansEvenement(FEtat.Choix() == TEtatConfigurationPages::TChoix::PageEnCours);
  RadioBoutonPagesChoisies->SetCheckedSansEvenement(FEtat.Choix() ==
                                                    TEtatConfigurationPages::TChoix::PagesChoisies);
  EditPremierePageImp->setText(QString::number(FEtat.Document().FPremierePageImp));
  EditDernierePageImp->setText(QString::number(FEtat.Document().FDernierePageImp));
}

void TFicheApercuImpConfiguration::Refuser(const TSaisieRefusee& refus, TBRbsSkinEdit* edit) {
  MontrerRefus(refus);
  edit->setFocus();
}

// The edit receives `affiche` even on a refusal, and before the message opens, so the box appears
// over the text the state settled on. The focus then returns to the edit.
void TFicheApercuImpConfiguration::QuitterPremiere() {
  QString affiche;
  const auto refus = FEtat.QuitterPremiere(EditPremierePageImp->text(), affiche);
  EditPremierePageImp->setText(affiche);
  if (refus) Refuser(*refus, EditPremierePageImp);
}

void TFicheApercuImpConfiguration::QuitterDerniere() {
  QString affiche;
  const auto refus = FEtat.QuitterDerniere(EditDernierePageImp->text(), affiche);
  EditDernierePageImp->setText(affiche);
  if (refus) Refuser(*refus, EditDernierePageImp);
}

void TFicheApercuImpConfiguration::ChangerCopies() {
  QString affiche;
  const auto refus = FEtat.ChangerCopies(EditNombreCopies->text(), affiche);
  // setText moves the cursor to the end, so the text is replaced only when the state corrected it:
  // clearing the edit gives "1", while typing "12" leaves it alone.
  if (affiche != EditNombreCopies->text()) EditNombreCopies->setText(affiche);
  if (refus) Refuser(*refus, EditNombreCopies);
}

// Builds the preview's controls. Captions and sizes that depend on the target wait for Preparer,
// and the buttons' enabled states for Afficher.
void TFicheApercuImp::CreerControles() {
  setObjectName(QStringLiteral("FicheApercuImp"));
  SetAide(false);
  SetConfiguration(false);
  SetResizeable(true);
  auto* colonne = new QVBoxLayout(this);
  colonne->setContentsMargins(4, 4, 4, 4);
  colonne->setSpacing(4);

  auto* outils = new QHBoxLayout;
  outils->setSpacing(2);
  BoutonZoomAjuste = Bouton(this, outils, "BoutonZoomAjuste", QStringLiteral("[ ]"), "Ajuster",
                            [this] { ChoisirMode(TMode::AjustePage); });
  BoutonZoomLargeur = Bouton(this, outils, "BoutonZoomLargeur", QStringLiteral("|↔|"), "Ajuster sur la largeur",
                             [this] { ChoisirMode(TMode::AjusteLargeur); });
  BoutonZoom100 = Bouton(this, outils, "BoutonZoom100", QStringLiteral("1:1"), "Taille réelle",
                         [this] { ChoisirMode(TMode::Reel); });
  // The state moves first, then TMode::Aucun releases the fit buttons and refreshes the display.
  // If a fit mode stayed pressed, AppliquerMode would compute the zoom again and undo the step.
  BoutonZoomMoins = Bouton(this, outils, "BoutonZoomMoins", QStringLiteral("−"), "Zoom -", [this] {
    FEtat.ZoomMoins();
    ChoisirMode(TMode::Aucun);
  });
  BoutonZoomPlus = Bouton(this, outils, "BoutonZoomPlus", QStringLiteral("+"), "Zoom +", [this] {
    FEtat.ZoomPlus();
    ChoisirMode(TMode::Aucun);
  });
  EditZoom = new TBRbsSkinEdit(this);
  EditZoom->setObjectName("EditZoom");
  EditZoom->setFixedWidth(60);
  outils->addWidget(EditZoom);
  outils->addSpacing(12);
  BoutonPremierePage = Bouton(this, outils, "BoutonPremierePage", QStringLiteral("|◀"), "Première page", [this] {
    FEtat.PremierePage();
    Afficher(true);
  });
  BoutonPagePrec = Bouton(this, outils, "BoutonPagePrec", QStringLiteral("◀"), "Page précédente", [this] {
    FEtat.PagePrecedente();
    Afficher(true);
  });
  EditPage = new TBRbsSkinEdit(this);
  EditPage->setObjectName("EditPage");
  EditPage->setFixedWidth(70);
  outils->addWidget(EditPage);
  BoutonPageSuiv = Bouton(this, outils, "BoutonPageSuiv", QStringLiteral("▶"), "Page suivante", [this] {
    FEtat.PageSuivante();
    Afficher(true);
  });
  BoutonDernierePage = Bouton(this, outils, "BoutonDernierePage", QStringLiteral("▶|"), "Dernière page", [this] {
    FEtat.DernierePage();
    Afficher(true);
  });
  outils->addStretch();
  colonne->addLayout(outils);

  auto* milieu = new QHBoxLayout;
  auto* gauche = new QVBoxLayout;
  PanelImagesMiniatures = new QScrollArea(this);
  PanelImagesMiniatures->setObjectName("PanelImagesMiniatures");
  PanelImagesMiniatures->setFixedWidth(130);
  PanelImagesMiniatures->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListeMiniatures = new TListeMiniatures(PanelImagesMiniatures);
  ListeMiniatures->setObjectName("ListeMiniatures");
  PanelImagesMiniatures->setWidget(ListeMiniatures);
  // The number of pages is unchanged, so the thumbnails are only repainted to move the highlight,
  // not sized again.
  ListeMiniatures->OnChoix = [this](int page) {
    FEtat.AllerPage(page);
    Afficher(false);
    ScrollBox1->setFocus();
  };
  gauche->addWidget(PanelImagesMiniatures, 1);
  PanelZoom = new TBRSkinPanel(this);
  PanelZoom->setFixedHeight(20);
  PanelPage = new TBRSkinPanel(this);
  PanelPage->setFixedHeight(20);
  gauche->addWidget(PanelZoom);
  gauche->addWidget(PanelPage);
  milieu->addLayout(gauche);
  ScrollBox1 = new TBRbsSkinScrollBox(this);
  ScrollBox1->setObjectName("ScrollBox1");
  ScrollBox1->setAlignment(Qt::AlignCenter);
  Image1 = new TImageApercu(ScrollBox1);
  Image1->setObjectName("Image1");
  ScrollBox1->setWidget(Image1);
  milieu->addWidget(ScrollBox1, 1);
  colonne->addLayout(milieu, 1);

  auto* boutons = new QHBoxLayout;
  boutons->addStretch();
  PanelImprimer = new QWidget(this);
  auto* imprimer = new QHBoxLayout(PanelImprimer);
  imprimer->setContentsMargins(0, 0, 0, 0);
  imprimer->setSpacing(12);
  BoutonImprimer = Bouton(PanelImprimer, imprimer, "BoutonImprimer", {}, {}, [this] { ImprimerOuGenerer(); });
  // Bouton gave 32 for the still empty text; this width replaces it, and Preparer uses it to size
  // the panel.
  BoutonImprimer->setFixedSize(110, 25);
  BoutonOutilImpression = Bouton(PanelImprimer, imprimer, "BoutonOutilImpression", QStringLiteral("…"),
                                 "Configurer", [this] { ConfigurerPages(); });
  boutons->addWidget(PanelImprimer);
  BoutonFermer = Bouton(this, boutons, "BoutonFermer", ChargerChaine(FicheImp_Apercu_RS_Fermer), {},
                        [this] { FermerAvec(ResultatModal::Annuler); });
  colonne->addLayout(boutons);

  QObject::connect(EditZoom, &QLineEdit::editingFinished, this, [this] { ValiderZoom(); });
  QObject::connect(EditPage, &QLineEdit::editingFinished, this, [this] { ValiderPage(); });
  // The wheel event goes to the widget under the cursor, so both the viewports and their contents
  // are watched. This comes last because eventFilter uses these controls.
  for (QWidget* w : std::initializer_list<QWidget*>{PanelImagesMiniatures->viewport(), ListeMiniatures,
                                                    ScrollBox1->viewport(), Image1})
    w->installEventFilter(this);
}

// Must come before Preparer, which reads the report. The print range starts as the whole report;
// with no report or no page, the state's page count and range are left as they were.
void TFicheApercuImp::AffecterRapport(TRapport* rapport) {
  FRapport = rapport;
  ListeMiniatures->Rapport = rapport;
  if (rapport && rapport->NombrePagesApercu() > 0) {
    FEtat.SetNombrePages(rapport->NombrePagesApercu());
    FEtat.SetPagesImp(1, rapport->NombrePagesApercu());
  }
}

// Sets what depends on the report's target and orientation, then makes the first display. Without
// a report it falls back to no target and portrait.
void TFicheApercuImp::Preparer(QWidget* fenetrePrincipale) {
  FPrincipale = fenetrePrincipale;
  const TypeCibleRapport type = FRapport ? FRapport->GetTypeCibleRapport() : TypeCibleRapport::impCibleAucune;
  SetCaption(TEtatApercu::Titre(type));
  const TPrinterOrientation orientation =
      FRapport ? FRapport->Options().FOrientation : TPrinterOrientation::poPortrait;
  // Kept so that hideEvent saves the placement under the same key as the one read here, even if
  // the report's orientation changes meanwhile.
  FOrientation = orientation;
  // With no main window, 1280 x 960 stands for it: portrait then gives 839 x 889 (both limits
  // reached) and landscape 1088 x 739 (85 % of the width, the limit for the height).
  const QSize principale = fenetrePrincipale ? fenetrePrincipale->size() : QSize(1280, 960);
  resize(TEtatApercu::TailleFenetre(principale, orientation));
  // The placement is restored after the default size is set; in the opposite order the resize
  // would overwrite it.
  if (RegistreApplication()) {
    TFenetrePlacableQt placable(this, fenetrePrincipale, QLatin1String(NomClasse));
    RestaurerPositionFenetre(placable, poDesigned, {QStringLiteral("Print")}, TEtatApercu::SuffixePosition(orientation));
  }
  const bool separe = FRapport && FRapport->CibleRapport() && FRapport->CibleRapport()->Options().FUnDocumentParRessource;
  BoutonOutilImpression->setVisible(TEtatApercu::ConfigurationVisible(type, separe));
  BoutonImprimer->SetCaption(TEtatApercu::TexteBoutonImprimer(type));
  BoutonImprimer->setToolTip(TEtatApercu::TexteBoutonImprimer(type));
  // isVisibleTo tells whether the button would show along with the window. isVisible would be
  // false here, as the window is not shown yet.
  PanelImprimer->setFixedWidth(TEtatApercu::LargeurPanelImprimer(
      BoutonImprimer->width(), BoutonOutilImpression->isVisibleTo(this), BoutonOutilImpression->width()));
  BoutonFermer->setFocus();
  FMode = TMode::AjustePage;
  AppliquerMode();
  Afficher(true);
}

// Converts the current page from pixels to millimetres through its own resolution: 2480 pixels at
// 300 per inch give 2480 * 25.4 / 300, about 210 mm. With no page or no resolution it returns A4
// portrait, which also avoids a division by zero.
QSizeF TFicheApercuImp::PageMm() const {
  const TMetafile* page = FRapport ? FRapport->GetPageApercu(FEtat.PageCourante()) : nullptr;
  if (!page || page->PixelsParPouce().isEmpty()) return QSizeF(210, 297);
  return QSizeF(page->TaillePixels().width() * 25.4 / page->PixelsParPouce().width(),
                page->TaillePixels().height() * 25.4 / page->PixelsParPouce().height());
}

// The left margin goes in the width and the top one in the height, multiplied by 10 to reach
// millimetres: 0.5 becomes 5. Without a target the margins are zero.
QSizeF TFicheApercuImp::MargesMm() const {
  if (!FRapport || !FRapport->CibleRapport()) return QSizeF(0, 0);
  const TMarges& m = FRapport->CibleRapport()->Options().FMargesNonImprimable;
  return QSizeF(double(m.FVals[0]) * 10, double(m.FVals[1]) * 10);
}

// Brings the whole window in line with FEtat; to be called after each change of page or zoom.
// `majMiniatures` also sizes the thumbnail list again, otherwise it is only repainted.
void TFicheApercuImp::Afficher(bool majMiniatures) {
  const TMetafile* page = FRapport ? FRapport->GetPageApercu(FEtat.PageCourante()) : nullptr;
  TGeometrieApercu g;
  // A picture too large for the system: the zoom drops until it fits, not below 20.
  for (;;) {
    // A page 2000 mm high without margins takes about 7559 pixels at 100 % and 96 per inch: 18142
    // at 240, 16630 at 220, then 15118 at 200, which fits under 16384 with the borders. If 20 is
    // still too large, the loop ends and keeps that geometry.
    g = TEtatApercu::Geometrie(PageMm(), MargesMm(), FEtat.Zoom(), TConvertisseurUnitesImp::PixelsPerInchScreen());
    if (g.Image.width() <= TEtatApercu::CoteImageMax && g.Image.height() <= TEtatApercu::CoteImageMax) break;
    if (!FEtat.ReduireApresRefus()) break;
  }
  Image1->Page = page;
  Image1->Geometrie = g;
  Image1->setFixedSize(g.Image);
  Image1->update();
  // A maximum above 0 means that the picture is larger than the box, so dragging can move it and
  // the cursor shows it.
  const bool barres = ScrollBox1->horizontalScrollBar()->maximum() > 0 || ScrollBox1->verticalScrollBar()->maximum() > 0;
  Image1->setCursor(barres ? Qt::SizeAllCursor : Qt::ArrowCursor);
  ListeMiniatures->PageCourante = FEtat.PageCourante();
  if (majMiniatures) ListeMiniatures->Reconstruire(PanelImagesMiniatures->viewport()->width());
  else ListeMiniatures->update();
  BoutonPageSuiv->setEnabled(FEtat.DerniereActive());
  BoutonDernierePage->setEnabled(FEtat.DerniereActive());
  BoutonPagePrec->setEnabled(FEtat.PremiereActive());
  BoutonPremierePage->setEnabled(FEtat.PremiereActive());
  // The texts are written after the loop above, so they show the zoom really used and not the one
  // asked for.
  EditZoom->setText(FEtat.TexteEditZoom());
  EditPage->setText(FEtat.TexteEditPage());
  PanelZoom->SetCaption(FEtat.TextePanelZoom());
  PanelPage->SetCaption(FEtat.TextePanelPage());
  BoutonZoomPlus->setEnabled(FEtat.ZoomPlusActif());
  BoutonZoomMoins->setEnabled(FEtat.ZoomMoinsActif());
}

void TFicheApercuImp::ChoisirMode(TMode mode) {
  FMode = mode;
  AppliquerMode();
  Afficher(false);
}

// Shows which mode button is pressed and computes the zoom of that mode, without redrawing;
// callers follow with Afficher. TMode::Aucun leaves the zoom as the user set it.
void TFicheApercuImp::AppliquerMode() {
  for (auto [bouton, mode] : {std::pair{BoutonZoomAjuste, TMode::AjustePage}, std::pair{BoutonZoom100, TMode::Reel},
                              std::pair{BoutonZoomLargeur, TMode::AjusteLargeur}})
    bouton->SetDown(FMode == mode);
  if (FMode == TMode::Reel) FEtat.SetZoom(100);
  if (FMode != TMode::AjustePage && FMode != TMode::AjusteLargeur) return;
  const QSize ppp = TConvertisseurUnitesImp::PixelsPerInchScreen();
  const QSizeF marges = MargesMm();
  const QSize boite = ScrollBox1->viewport()->size();
  // The room in millimetres, less one pixel and the margins on both sides. A box 601 wide at 96
  // per inch gives 158.75 mm, or 148.75 with margins of 5; for a page 210 wide that is 70.8 %,
  // hence a zoom of 69 when fitting the width.
  const QSizeF disponible((boite.width() - 1) * 25.4 / ppp.width() - 2 * marges.width(),
                          (boite.height() - 1) * 25.4 / ppp.height() - 2 * marges.height());
  FEtat.SetZoom(TEtatApercu::ZoomAjuste(disponible, PageMm(), FMode == TMode::AjusteLargeur));
}

void TFicheApercuImp::ValiderZoom() {
  if (const auto refus = FEtat.SaisirZoom(EditZoom->text())) {
    MontrerRefus(*refus);
    EditZoom->setFocus();
    return;
  }
  // A typed zoom replaces the fit, so no mode button may stay pressed: the next resize would
  // otherwise overwrite the value.
  ChoisirMode(TMode::Aucun);
}

void TFicheApercuImp::ValiderPage() {
  if (const auto refus = FEtat.SaisirPage(EditPage->text())) {
    MontrerRefus(*refus);
    // The state kept its page, so the edit goes back to that page's text before taking the focus
    // again.
    EditPage->setText(FEtat.TexteEditPage());
    EditPage->setFocus();
    return;
  }
  Afficher(true);
}

// Keys that FEtat takes for navigation stop here; the others go on to the base class.
void TFicheApercuImp::keyPressEvent(QKeyEvent* evenement) {
  if (FEtat.Touche(evenement->key())) {
    Afficher(true);
    return;
  }
  TBRSkinFormImpression::keyPressEvent(evenement);
}


bool TFicheApercuImp::eventFilter(QObject* objet, QEvent* evenement) {
  // The box's size known at last (shown, resized): the pressed mode applies again.
  if (evenement->type() == QEvent::Resize && objet == ScrollBox1->viewport()) {
    // The event is not consumed, so the scroll box still handles its own resize.
    AppliquerMode();
    Afficher(false);
    return false;
  }
  if (evenement->type() == QEvent::Resize && objet == PanelImagesMiniatures->viewport()) {
    ListeMiniatures->Reconstruire(PanelImagesMiniatures->viewport()->width());
    return false;
  }
  if (objet == Image1 && dynamic_cast<QMouseEvent*>(evenement)) {
    const auto* souris = static_cast<QMouseEvent*>(evenement);
    switch (evenement->type()) {
      case QEvent::MouseButtonPress:
        // Global positions are used because scrolling moves Image1 under the cursor, which would
        // distort positions relative to it.
        FPointGlissement = souris->globalPosition().toPoint();
        return true;
      case QEvent::MouseMove:
        if (FPointGlissement) {
          const QPoint point = souris->globalPosition().toPoint();
          // Old position minus new, so the page follows the hand: from x = 400 to 385 the bar goes
          // from 100 to 115. The reference point then moves along, making each step relative to
          // the previous one.
          const QPoint ecart = *FPointGlissement - point;
          FPointGlissement = point;
          for (auto [barre, pas] : {std::pair{ScrollBox1->horizontalScrollBar(), ecart.x()},
                                    std::pair{ScrollBox1->verticalScrollBar(), ecart.y()}})
            barre->setValue(std::clamp(barre->value() + pas, 0, barre->maximum()));
          return true;
        }
        break;
      case QEvent::MouseButtonRelease:
        FPointGlissement.reset();
        return true;
      default:
        break;
    }
  }
  if (evenement->type() == QEvent::Wheel) {
    const int delta = static_cast<QWheelEvent*>(evenement)->angleDelta().y();
    if (objet == ListeMiniatures || objet == PanelImagesMiniatures->viewport()) {
      FEtat.MoletteMiniatures(delta);
      Afficher(true);
    } else {
      FEtat.MolettePage(delta);
      // The wheel's zoom replaces the fit, as the zoom buttons do, and this call also redraws.
      ChoisirMode(TMode::Aucun);
    }
    // Passing the event on would let the scroll box scroll too, or let the parent viewport, also
    // watched, handle the same turn a second time.
    return true;  // always consumed
  }
  return TBRSkinFormImpression::eventFilter(objet, evenement);
}

// Saves the placement on each hide, whether the window was closed or a print succeeded, under the
// orientation noted by Preparer.
void TFicheApercuImp::hideEvent(QHideEvent* evenement) {
  if (RegistreApplication()) {
    TFenetrePlacableQt placable(this, FPrincipale, QLatin1String(NomClasse));
    EnregistrerPositionFenetre(placable, {QStringLiteral("Print")}, TEtatApercu::SuffixePosition(FOrientation));
  }
  TBRSkinFormImpression::hideEvent(evenement);
}

// Two routes, chosen by FAvecDialogueImprimante: the system's printer dialog, or the dialog of
// pages and copies. A target is needed for both, and a printer target for the first.
void TFicheApercuImp::ConfigurerPages() {
  if (!FRapport || !FRapport->CibleRapport()) return;
  if (FAvecDialogueImprimante) {
    auto* imprimante = dynamic_cast<TCibleRapportImprimante*>(FRapport->CibleRapport());
    if (!imprimante) return;
    imprimante->ConfigurerCible();
    // MontrerDialogueImprimante, when set, takes the place of the system dialog and returns
    // whether the user confirmed.
    const bool confirme = MontrerDialogueImprimante ? MontrerDialogueImprimante(imprimante->Imprimante())
                                                    : QPrintDialog(&imprimante->Imprimante(), this).exec() ==
                                                          QDialog::Accepted;
    if (!confirme) return;
    imprimante->SetCollate(imprimante->Imprimante().collateCopies());
    bool modifiee = false;
    imprimante->LireConfigurationCible(modifiee);
    // The unit converter is replaced once the new configuration has been read, and the margins are
    // computed last, for the printer as now configured.
    DefinirConvertisseurUnitesImp(imprimante->CreerConvertisseur());
    imprimante->CalculerMarges();
    return;
  }
  TFicheApercuImpConfiguration* dialogue = CreerFicheApercuImpConfiguration();
  if (GetBRSkinData()) dialogue->SetBRSkinData(GetBRSkinData());
  // Null when the target has no printer options: the dialog then opens with 1 copy and the number
  // chosen is not stored.
  auto* options = dynamic_cast<TOptionsCibleImprimante*>(&FRapport->CibleRapport()->Options());
  const int copies = options ? options->FNbCopies : 1;
  dialogue->Ouvrir(FEtat.NombrePages(), FEtat.PageCourante(), copies);
  if (MontrerConfiguration) MontrerConfiguration(*dialogue);
  else dialogue->ShowModal();
  const TDocumentImprime& d = dialogue->Etat().Document();
  // The range is taken whatever result the dialog closed with. `d` refers to data inside the
  // dialog, which must therefore live until the last use below.
  FEtat.SetPagesImp(d.FPremierePageImp, d.FDernierePageImp);
  if (options && d.FNbCopies != copies) {
    options->FNbCopies = d.FNbCopies;
    FRapport->CibleRapport()->ConfigurerCible();
  }
  delete dialogue;
}

// Configures the target, asks for the optional confirmation, then runs the report with its
// progress shown. The window closes with Ok only if Lancer returns true; otherwise it stays open.
void TFicheApercuImp::ImprimerOuGenerer() {
  if (!FRapport || !FRapport->CibleRapport()) return;
  TCibleRapport& cible = *FRapport->CibleRapport();
  cible.ConfigurerCible();
  // Any answer other than Ok gives up before the progress appears, so there is nothing to hide.
  if (FicheAvantImpression && FicheAvantImpression() != ResultatModal::Ok) return;
  FRapport->AfficherProgression();
  // The destructor hides the progress on each way out, including when an exception is thrown
  // again.
  struct TMasque {
    TRapport& R;
    ~TMasque() { R.MasquerProgression(); }
  } masque{*FRapport};
  const TypeCibleRapport type = FRapport->GetTypeCibleRapport();
  if (type == TypeCibleRapport::impCibleMail || type == TypeCibleRapport::impCiblePublication) {
    // For mail and publication the preview's pages are released before the run and no page range
    // is set; the other targets get the range chosen in the page dialog.
    FRapport->LibererApercu();
    FApercuLibere = true;
  } else {
    FRapport->SetRangePage(FEtat.PremierePageImp(), FEtat.DernierePageImp());
  }
  try {
    if (FRapport->Lancer()) FermerAvec(ResultatModal::Ok);
  } catch (const std::exception& e) {
    SetModalResultFenetre(this, ResultatModal::Annuler);
    // Traiter decides whether the exception is dealt with; if not, it goes on to the caller
    // unchanged.
    if (!TExceptionImpression::Traiter(e)) throw;
  }
}

// Registers the three classes together, so finding one of them is enough to know the work is done
// and repeated calls change nothing. The base comes first, since both dialogs name it as their
// parent. Each static_cast relies on the registered name matching the widget's real class.
void EnregistrerFichesImpression() {
  if (AConstructeur(QLatin1String(TFicheApercuImp::NomClasse))) return;
  EnregistrerConstructeur(QLatin1String(TBRSkinFormImpression::NomClasse), [](QWidget*) {});
  EnregistrerConstructeur(
      QLatin1String(TFicheApercuImp::NomClasse),
      [](QWidget* cible) { static_cast<TFicheApercuImp*>(cible)->CreerControles(); },
      QLatin1String(TBRSkinFormImpression::NomClasse));
  EnregistrerConstructeur(
      QLatin1String(TFicheApercuImpConfiguration::NomClasse),
      [](QWidget* cible) { static_cast<TFicheApercuImpConfiguration*>(cible)->CreerControles(); },
      QLatin1String(TBRSkinFormImpression::NomClasse));
}

// Returns a window ready for ShowModal. Registration must come before Fabriquer, which needs the
// constructors, and the report before Preparer, which takes the title, size and zoom from it.
TFicheApercuImp* CreerFicheApercuImp(TRapport* rapport, QWidget* fenetrePrincipale) {
  EnregistrerFichesImpression();
  TFicheApercuImp* fiche = Fabriquer<TFicheApercuImp>();
  fiche->AffecterRapport(rapport);
  fiche->Preparer(fenetrePrincipale);
  return fiche;
}

// The dialog has its controls but no values: call Ouvrir before showing it. The caller deletes it,
// as ConfigurerPages does.
TFicheApercuImpConfiguration* CreerFicheApercuImpConfiguration() {
  EnregistrerFichesImpression();
  return Fabriquer<TFicheApercuImpConfiguration>();
}
