/*
 * Paints the preview grid and turns mouse and key events into calls on the model, which holds the
 * columns, the cells and the current position. A change made by a key, a menu choice, a resize or
 * a newly shown table ends in MettreAJour, which copies the model's state back to the bars,
 * labels, pop-up and grid. Clicks and drags inside the grid only repaint it. The grid keeps just
 * the first visible line and the drag in progress. The pop-up's entries point into the model's
 * menu, so it is rebuilt whenever the model's menu generation differs from the one last built.
 */
#include "import/apercu/FrameImportSelectionChamps.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "controls/cache/GestionCacheImages.h"
#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/couleurs/UtilitairesCouleur.h"
#include "controls/gestionskin/GestionSkin.h"
#include "foundation/application/MessageSimple.h"
#include "import/selection/FicheSelectionChamps.h"

namespace {

// A static local, so one hook serves all frames and exists before its first use. Empty by default,
// in which case CliquerEntete opens the real menu.
TFrameImportSelectionChamps::TCrochetPopup& CrochetPopupApercu() {
  static TFrameImportSelectionChamps::TCrochetPopup crochet;
  return crochet;
}

TFrameImportSelectionChamps::TCrochetSelection& CrochetSelectionApercu() {
  static TFrameImportSelectionChamps::TCrochetSelection crochet;
  return crochet;
}

// The colour set of the windows of kind 1; "Violette"'s shades without a skin manager.
TJeuxCouleurs JeuCouleursApercu() {
  // The two shades are set first so that they still hold when GetGestionSkin returns null.
  TJeuxCouleurs jeu;
  jeu.CouleurClaire = CouleurClaireBoite;
  jeu.CouleurLight = 0xF5E6EF;
  if (const IPtr<IGestionSkin> gestion = GetGestionSkin()) gestion->GetJeuxCouleursFenetre(1, jeu);
  return jeu;
}

// Pixels on either side of a column's right edge where a press starts a resize: for an edge at
// 101, x from 98 to 104.
constexpr int ZoneRetaillage = 3;

}  // namespace

TGrilleApercu::TGrilleApercu(TFrameImportSelectionChamps& frame, TApercuCorrespondance& modele, QWidget* parent)
    : QWidget(parent), FFrame(frame), FModele(modele) {
  setObjectName(QStringLiteral("AffListe"));
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, move events would arrive only while a button is down, and the split cursor
  // could not appear on mere hovering.
  setMouseTracking(true);
}

// Counts data lines from 0. The inner max keeps the upper bound at 0 when there is no line, since
// std::clamp needs its bounds in order.
void TGrilleApercu::SetPremiereLigne(int ligne) {
  FPremiereLigne = std::clamp(ligne, 0, std::max(0, FModele.NbLignes() - 1));
  update();
}

// Whole data rows only: a height of 205 with one heading row gives 205 / 20 - 1 = 9. A grid too
// low for its headings gives 0.
int TGrilleApercu::LignesVisibles() const {
  return std::max(0, height() / HauteurLigne - FModele.NbLignesFixes());
}

// Rows are numbered headings first, then data lines, whatever the scrolling. Returns a null
// rectangle for a cell scrolled off to the left or top, but does not check the right or bottom
// edge. Each column takes its width plus one pixel, and each row leaves its last pixel free, for
// the lines paintEvent draws.
QRect TGrilleApercu::RectangleCellule(int colonne, int ligne) const {
  if (colonne < FModele.PremiereColonne() || colonne >= FModele.NbColonnes()) return QRect();
  int x = 0;
  for (int c = FModele.PremiereColonne(); c < colonne; ++c) x += FModele.LargeurColonne(c) + 1;
  const int fixes = FModele.NbLignesFixes();
  const int rang = ligne < fixes ? ligne : fixes + ligne - fixes - FPremiereLigne;
  if (ligne >= fixes && ligne - fixes < FPremiereLigne) return QRect();
  return QRect(x, rang * HauteurLigne, FModele.LargeurColonne(colonne), HauteurLigne - 1);
}

// The separator pixel belongs to the column on its left: with widths 100 and 50, the first column
// covers x 0 to 100 and the second 101 to 151.
int TGrilleApercu::ColonneEn(int x) const {
  int debut = 0;
  for (int c = FModele.PremiereColonne(); c < FModele.NbColonnes(); ++c) {
    const int fin = debut + FModele.LargeurColonne(c) + 1;
    if (x >= debut && x < fin) return c;
    debut = fin;
  }
  return -1;
}

int TGrilleApercu::LigneEn(int y) const {
  // Integer division rounds towards zero, so y = -5 would otherwise pass for the first heading
  // row.
  if (y < 0) return -1;
  const int rang = y / HauteurLigne;
  const int fixes = FModele.NbLignesFixes();
  if (rang < fixes) return rang;
  const int ligne = fixes + rang - fixes + FPremiereLigne;
  return ligne - fixes < FModele.NbLignes() ? ligne : -1;
}

// Only right edges count, so the left side of the first visible column cannot be dragged. When two
// edges are within reach, the leftmost wins.
int TGrilleApercu::BordColonne(int x) const {
  int fin = 0;
  for (int c = FModele.PremiereColonne(); c < FModele.NbColonnes(); ++c) {
    fin += FModele.LargeurColonne(c) + 1;
    if (std::abs(x - fin) <= ZoneRetaillage) return c;
  }
  return -1;
}

void TGrilleApercu::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (!FModele.Visible()) return;
  const TJeuxCouleurs jeu = JeuCouleursApercu();
  QFont normale = font();
  QFont grasse = font();
  grasse.setBold(true);
  const int fixes = FModele.NbLignesFixes();
  TGraphique tri = ChargerImageCache(QStringLiteral("TriCurseur"));
  tri.SetTransparent(true);
  const QPixmap imageTri = tri.EstVide() ? QPixmap() : tri.PixmapTransparente();
  // One row more than fits whole, so that a row cut by the bottom edge is still painted.
  const int lignes = std::min(FModele.NbLignes() - FPremiereLigne, LignesVisibles() + 1);
  for (int c = FModele.PremiereColonne(); c < FModele.NbColonnes(); ++c) {
    QRect entete = RectangleCellule(c, 0);
    if (entete.left() > width()) break;
    for (int rang = 0; rang < fixes; ++rang) {
      const QRect cellule = RectangleCellule(c, rang);
      p.fillRect(cellule, CouleurQt(jeu.CouleurClaire));
      p.setFont(grasse);
      p.setPen(Qt::black);
      const bool derniere = rang == fixes - 1;
      // The last heading row is the clickable one: its text gives up 26 pixels on the right to the
      // sort image, drawn 25 pixels from the edge.
      p.drawText(cellule.adjusted(4, derniere ? 4 : 5, derniere ? -26 : -4, -2), Qt::AlignLeft | Qt::AlignVCenter,
                 FModele.TexteEntete(c, rang));
      if (derniere && !imageTri.isNull())
        p.drawPixmap(cellule.right() + 1 - 25, cellule.top() + 4, imageTri);
    }
    for (int i = 0; i < lignes; ++i) {
      const int ligne = fixes + FPremiereLigne + i;
      const QRect cellule = RectangleCellule(c, ligne);
      const TCelluleApercu contenu = FModele.Cellule(c, FPremiereLigne + i + 1);
      QColor fond = contenu.Associee ? QColor(Qt::white) : CouleurQt(jeu.CouleurLight);
      QColor encre = contenu.Rouge ? QColor(Qt::red) : QColor(Qt::black);
      // The current column's highlight replaces the background, but red text stays red so that the
      // problem remains visible in it.
      if (c == FModele.ColonneCourante()) {
        fond = palette().color(QPalette::Highlight);
        if (!contenu.Rouge) encre = palette().color(QPalette::HighlightedText);
      }
      p.fillRect(cellule, fond);
      QFont police = normale;
      police.setBold(contenu.Gras);
      police.setItalic(contenu.Italique);
      p.setFont(police);
      p.setPen(encre);
      p.drawText(cellule.adjusted(4, 4, -4, -2), Qt::AlignLeft | Qt::AlignVCenter, contenu.Texte);
    }
  }
  p.setPen(QColor(0xC0, 0xC0, 0xC0));
  // Drawn on the bottom pixel that RectangleCellule leaves out of each row; the vertical lines
  // below use the spare pixel after each column.
  for (int r = 1; r <= fixes + lignes; ++r) p.drawLine(0, r * HauteurLigne - 1, width(), r * HauteurLigne - 1);
  int x = 0;
  for (int c = FModele.PremiereColonne(); c < FModele.NbColonnes() && x <= width(); ++c) {
    x += FModele.LargeurColonne(c);
    p.drawLine(x, 0, x, (fixes + lignes) * HauteurLigne);
    ++x;
  }
}

// In the headings a nearby column edge is tested first, so a press there starts a resize and does
// not open the pop-up. In LDAP mode a click in the upper heading row, away from an edge, does
// nothing.
void TGrilleApercu::mousePressEvent(QMouseEvent* evenement) {
  if (evenement->button() != Qt::LeftButton || !FModele.GetCorrespondance() || !FModele.Source()) return;
  const QPoint point = evenement->position().toPoint();
  const int fixes = FModele.NbLignesFixes();
  const int ligne = LigneEn(point.y());
  if (ligne >= 0 && ligne < fixes) {
    const int bord = BordColonne(point.x());
    if (bord >= 0) {
      FColonneRetaillee = bord;
      FDebutRetaillage = point.x();
      FLargeurInitiale = FModele.LargeurColonne(bord);
      return;
    }
  }
  const int colonne = ColonneEn(point.x());
  if (colonne < 0 || ligne < 0) return;
  if (ligne == fixes - 1) {
    FFrame.CliquerEntete(colonne);
  } else if (ligne >= fixes) {
    FModele.SetColonneCourante(colonne);
    update();
  }
}

void TGrilleApercu::mouseMoveEvent(QMouseEvent* evenement) {
  const QPoint point = evenement->position().toPoint();
  if (FColonneRetaillee >= 0) {
    // Computed from the width and position at the press, not from the last move, so errors do not
    // add up. A width of 120 pressed at x = 300 and dragged to 250 becomes 70; the floor is 10.
    FModele.SetLargeurColonne(FColonneRetaillee, std::max(10, FLargeurInitiale + point.x() - FDebutRetaillage));
    update();
    return;
  }
  const int ligne = LigneEn(point.y());
  setCursor(ligne >= 0 && ligne < FModele.NbLignesFixes() && BordColonne(point.x()) >= 0 ? Qt::SplitHCursor
                                                                                        : Qt::ArrowCursor);
}

// -1 tells mouseMoveEvent that no drag is in progress.
void TGrilleApercu::mouseReleaseEvent(QMouseEvent*) { FColonneRetaillee = -1; }

// Tab reaches this handler because focusNextPrevChild refuses to move the focus. Moving the
// current column may scroll the model, hence MettreAJour, which also realigns the horizontal bar.
void TGrilleApercu::keyPressEvent(QKeyEvent* evenement) {
  if (FModele.NbColonnes() == 0) return QWidget::keyPressEvent(evenement);
  switch (evenement->key()) {
    case Qt::Key_Delete:
      if (FModele.SupprimerColonneCourante()) FFrame.MettreAJour();
      break;
    case Qt::Key_Left:
    case Qt::Key_Backtab:
      FModele.ColonnePrecedente();
      FFrame.MettreAJour();
      break;
    case Qt::Key_Right:
      FModele.ColonneSuivante();
      FFrame.MettreAJour();
      break;
    case Qt::Key_Tab:
      // Shift+Tab normally arrives as Key_Backtab; this covers a Key_Tab that carries the Shift
      // modifier.
      if (evenement->modifiers() & Qt::ShiftModifier) FModele.ColonnePrecedente();
      else FModele.ColonneSuivante();
      FFrame.MettreAJour();
      break;
    default:
      QWidget::keyPressEvent(evenement);
  }
}

bool TGrilleApercu::event(QEvent* evenement) {
  if (evenement->type() == QEvent::ToolTip) {
    auto* aide = static_cast<QHelpEvent*>(evenement);
    const int colonne = ColonneEn(aide->pos().x());
    const int ligne = LigneEn(aide->pos().y());
    const int fixes = FModele.NbLignesFixes();
    // Headings and points outside the cells give an empty text, which hides a hint left from the
    // previous cell.
    const QString texte = colonne >= 0 && ligne >= fixes ? FModele.Cellule(colonne, ligne - fixes + 1).Hint : QString();
    if (texte.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(aide->globalPos(), texte, this);
    return true;
  }
  return QWidget::event(evenement);
}

TFrameImportSelectionChamps::TFrameImportSelectionChamps(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("FrameImportSelectionChamps"));
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(2);
  auto* zone = new QWidget(this);
  auto* grille = new QGridLayout(zone);
  grille->setContentsMargins(0, 0, 0, 0);
  grille->setSpacing(0);
  FGrille = new TGrilleApercu(*this, FModele, zone);
  FBarreH = new QScrollBar(Qt::Horizontal, zone);
  FBarreV = new QScrollBar(Qt::Vertical, zone);
  FBouton = new QToolButton(zone);
  FBouton->setObjectName(QStringLiteral("ButtonChoixColonnes"));
  TGraphique clef = ChargerImageCache(QStringLiteral("ClefPourListe"));
  clef.SetTransparent(true);
  if (!clef.EstVide()) FBouton->setIcon(QIcon(clef.PixmapTransparente()));
  FBouton->setAutoRaise(true);
  FBouton->hide();
  grille->addWidget(FGrille, 0, 0);
  grille->addWidget(FBarreV, 0, 1);
  grille->addWidget(FBarreH, 1, 0);
  grille->addWidget(FBouton, 1, 1);
  disposition->addWidget(zone, 1);
  FPanelMessage = new QWidget(this);
  FPanelMessage->setObjectName(QStringLiteral("PanelMessage"));
  auto* message = new QHBoxLayout(FPanelMessage);
  message->setContentsMargins(4, 2, 4, 2);
  message->setSpacing(5);
  FLabelObligatoires = new QLabel(ChargerChaine(FrameImportSelectionChamps_RS_ImportChampObligatoire), FPanelMessage);
  FLabelErreur = new QLabel(FPanelMessage);
  FLabelErreur->setStyleSheet(QStringLiteral("color: red"));
  message->addWidget(FLabelObligatoires);
  message->addWidget(FLabelErreur);
  message->addStretch(1);
  disposition->addWidget(FPanelMessage);
  FPanelMessage->hide();
  FGrille->hide();
  // Measures with the grid's own font, bold or not, so that the model's widths match what
  // paintEvent draws.
  FModele.SetMesureTexte([this](const QString& texte, bool gras) {
    QFont police = FGrille->font();
    police.setBold(gras);
    return QFontMetrics(police).horizontalAdvance(texte);
  });
  // Reached when the user scrolls, not from MettreAJour, which blocks the bars' signals.
  connect(FBarreH, &QScrollBar::valueChanged, this, [this](int valeur) {
    FModele.SetPremiereColonne(valeur);
    FGrille->update();
  });
  connect(FBarreV, &QScrollBar::valueChanged, this, [this](int valeur) { FGrille->SetPremiereLigne(valeur); });
  connect(FBouton, &QToolButton::clicked, this, [this] { ButtonChoixColonnesClick(); });
}

// The pop-up's callbacks read FElements and FModele, so it must go before these members do. The
// QPointer is null if the menu is already gone.
TFrameImportSelectionChamps::~TFrameImportSelectionChamps() { delete FPopup; }

void TFrameImportSelectionChamps::DefinirCrochetPopup(TCrochetPopup crochet) { CrochetPopupApercu() = std::move(crochet); }

void TFrameImportSelectionChamps::DefinirCrochetSelection(TCrochetSelection crochet) {
  CrochetSelectionApercu() = std::move(crochet);
}

// `parent` must not be null. Its existing layout is reused if it has one. show() is needed because
// setParent hides the widget.
void TFrameImportSelectionChamps::Inserer(QWidget* parent) {
  setParent(parent);
  auto* disposition = parent->layout();
  if (!disposition) {
    disposition = new QVBoxLayout(parent);
    disposition->setContentsMargins(0, 0, 0, 0);
  }
  disposition->addWidget(this);
  show();
}

void TFrameImportSelectionChamps::Afficher(TViewImportSimulation* vue, TViewImportExportTable* table,
                                           bool reinitialiser, TCorrespondanceImport* reference, TImport* import) {
  // The width goes in before the table, so that the model does not work from that of an earlier
  // size.
  FModele.SetLargeurGrille(LargeurGrille());
  FModele.Afficher(vue, table, reinitialiser, reference, import);
  MettreAJour();
  // Comes after MettreAJour, which makes the grid visible. AfficherLDAP leaves the focus where it
  // is.
  FGrille->setFocus();
}

void TFrameImportSelectionChamps::AfficherLDAP(TViewImportSimulation* vue, TViewImportExportTable* table,
                                               TCorrespondanceImport* reference,
                                               std::unique_ptr<TCorrespondanceImport>* apercu, TImport* import,
                                               TSourceImportAvecSelection* source) {
  FModele.SetLargeurGrille(LargeurGrille());
  FModele.AfficherLDAP(vue, table, reference, apercu, import, source);
  MettreAJour();
}

void TFrameImportSelectionChamps::ActiverModeLDAP() {
  FModele.ActiverModeLDAP();
  FBouton->show();
}

int TFrameImportSelectionChamps::LargeurGrille() const {
  // The grid is hidden until shown: the frame's width less the bar's.
  return FGrille->isVisible() && FGrille->width() > 0 ? FGrille->width() : width() - FBarreV->sizeHint().width();
}

void TFrameImportSelectionChamps::Vider() {
  FModele.Vider();
  MettreAJour();
}

// A new height changes the number of whole rows visible, and so the range of the vertical bar.
void TFrameImportSelectionChamps::resizeEvent(QResizeEvent* evenement) {
  QFrame::resizeEvent(evenement);
  FModele.SetLargeurGrille(LargeurGrille());
  MettreAJour();
}

void TFrameImportSelectionChamps::MettreAJour() {
  const bool visible = FModele.Visible();
  FGrille->setVisible(visible);
  FPanelMessage->setVisible(visible);
  FLabelErreur->setText(FModele.MessageErreur());
  // setRange and setValue would otherwise emit valueChanged and write half-updated positions back
  // into the model and the grid.
  const QSignalBlocker h(FBarreH);
  const QSignalBlocker v(FBarreV);
  // The last column may become the first one shown: 5 columns give 0 to 4. The vertical bar stops
  // once the last line is visible: 50 lines with 9 visible give 0 to 41.
  FBarreH->setRange(0, std::max(0, FModele.NbColonnes() - 1));
  FBarreH->setValue(FModele.PremiereColonne());
  FBarreV->setRange(0, std::max(0, FModele.NbLignes() - FGrille->LignesVisibles()));
  FBarreV->setValue(FGrille->PremiereLigne());
  // With the signals blocked, the grid does not hear that the bar clamped its value: a first line
  // of 45 with a maximum of 41 must be brought back here.
  if (FGrille->PremiereLigne() > FBarreV->maximum()) FGrille->SetPremiereLigne(FBarreV->maximum());
  // FGenerationPopup starts at -1 and the model's counter at 0, so the first refresh builds the
  // menu.
  if (FModele.GenerationMenu() != FGenerationPopup) ConstruirePopup();
  FGrille->update();
}

// Recurses into categories. FElements keeps pointers into `elements`, so they hold only until the
// model builds its menu again.
void TFrameImportSelectionChamps::AjouterElements(TBRPopupMenu& menu,
                                                  const std::vector<TElementMenuApercu>& elements) {
  for (const TElementMenuApercu& element : elements) {
    if (element.Tag == TElementMenuApercu::TagSeparateur) {
      menu.addSeparator();
    } else if (element.Tag == TElementMenuApercu::TagCategorie) {
      TBRPopupMenu* sousMenu = menu.AjouterSousMenu(element.Caption);
      FElements.insert(sousMenu->menuAction(), &element);
      // Copied before the recursion so that each deeper level inherits them; the root menu must
      // therefore have its callbacks before the first call.
      sousMenu->OnCustomText = menu.OnCustomText;
      sousMenu->OnCustomFontColorNonSelected = menu.OnCustomFontColorNonSelected;
      sousMenu->OnCustomStyleColorNonSelected = menu.OnCustomStyleColorNonSelected;
      AjouterElements(*sousMenu, element.SousElements);
    } else {
      // The handler captures the tag by value, not the element, because choosing an item may make
      // the model rebuild the menu.
      const int32_t tag = element.Tag;
      TBRMenuItem* item = menu.AjouterElement(element.Caption, [this, tag](TBRMenuItem*) {
        FModele.ChoisirElement(tag);
        MettreAJour();
      });
      item->setData(tag);
      FElements.insert(item, &element);
    }
  }
}

void TFrameImportSelectionChamps::ConstruirePopup() {
  // Not deleted at once: its own click handler may be running.
  if (FPopup) FPopup->deleteLater();
  FGenerationPopup = FModele.GenerationMenu();
  // The old menu may outlive this call, but its lookups then find nothing and the callbacks fall
  // back to the item's own text, black and not bold.
  FElements.clear();
  FPopup = new TBRSkinPopupMenu(this);
  FPopup->setObjectName(QStringLiteral("PopupChoixColonne"));
  FPopup->SetPopupComponent(this);
  // The colours of the windows' set until a skin gives its own when the menu pops.
  const TCouleursMenuSkin couleurs = TBRSkinPopupMenu::CouleursSkin(JeuCouleursApercu(), false);
  FPopup->Color = couleurs.Color, FPopup->BarColor = couleurs.BarColor;
  FPopup->SelectedColor = couleurs.SelectedColor, FPopup->SelectedBorderColor = couleurs.SelectedBorderColor;
  FPopup->SeparatorColor = couleurs.SeparatorColor;
  FPopup->SetDegrade(false);
  // The aspect is asked of the model at each call, so a field that becomes associated or missing
  // changes look without a new menu.
  FPopup->OnCustomText = [this](TBRMenuItem* item) -> QString {
    const TElementMenuApercu* element = FElements.value(item);
    return element ? FModele.Aspect(*element).Texte : item->text();
  };
  FPopup->OnCustomFontColorNonSelected = [this](TBRMenuItem* item) -> TColor {
    const TElementMenuApercu* element = FElements.value(item);
    return element && FModele.Aspect(*element).Rouge ? TBRPopupMenu::clRed : clBlack;
  };
  FPopup->OnCustomStyleColorNonSelected = [this](TBRMenuItem* item) {
    TStylesPolice styles;
    const TElementMenuApercu* element = FElements.value(item);
    styles.Gras = element && FModele.Aspect(*element).Selectionne;
    return styles;
  };
  AjouterElements(*FPopup, FModele.Menu());
}

// The model first records the clicked source field, to which ChoisirElement later applies the
// chosen tag. The menu opens at the top left corner of the last heading cell, in screen
// coordinates.
void TFrameImportSelectionChamps::CliquerEntete(int colonne) {
  if (!FModele.CliquerEntete(colonne) || !FPopup) return;
  const QPoint position = FGrille->mapToGlobal(FGrille->RectangleCellule(colonne, FModele.NbLignesFixes() - 1).topLeft());
  if (CrochetPopupApercu()) CrochetPopupApercu()(*FPopup, position);
  else FPopup->Popup(position);
}

void TFrameImportSelectionChamps::ButtonChoixColonnesClick() {
  // Null when the source offers no field selection or there is none; the click then does nothing.
  auto* source = dynamic_cast<TSourceImportAvecSelection*>(FModele.Source());
  if (!FModele.Vue() || !source) return;
  const QRect rectangle(FBouton->mapToGlobal(QPoint(0, 0)), QSize(10, 20));
  bool valide = false;
  if (CrochetSelectionApercu()) {
    valide = CrochetSelectionApercu()(FModele.Vue()->FormatImport(), source, FModele.Reference(), rectangle);
  } else {
    TFicheImportSelectionChamps fiche(window());
    fiche.Initialiser(FModele.Vue()->FormatImport(), source, FModele.Reference());
    fiche.Rectangle = rectangle;
    valide = fiche.ShowModal() == ResultatModal::Ok;
  }
  // The model takes the new selection into account only after validation.
  if (!valide) return;
  FModele.ApresSelectionChamps();
  MettreAJour();
}
