/*
 * Draws the list of fields to import, turns clicks into ticks, and sizes and places the dialog
 * around the list. Initialiser fills FSelection from the source, then builds the list widget,
 * which refers to the dialog's FSelection and keeps no ticks of its own. A click changes
 * FSelection and asks for a repaint, and paintEvent reads the rows again. The ticks reach the
 * source when the OK button calls Valider, so the source pointer must stay valid until then.
 */
#include "import/selection/FicheSelectionChamps.h"

#include <QGuiApplication>
#include <algorithm>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "controls/cache/GestionCacheImages.h"
#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/couleurs/UtilitairesCouleur.h"
#include "controls/gestionskin/GestionSkin.h"
#include "import/sources/SourceAvecSelection.h"

namespace {

// The colour set of the windows of kind 1; "Violette"'s shades without a skin manager.
TJeuxCouleurs JeuCouleursSelectionChamps() {
  TJeuxCouleurs jeu;
  // The shades set here are fallbacks; a skin manager, when there is one, receives the set
  // afterwards.
  jeu.CouleurClaire = CouleurClaireBoite;
  jeu.CouleurLight = 0xF5E6EF;
  if (const IPtr<IGestionSkin> gestion = GetGestionSkin()) gestion->GetJeuxCouleursFenetre(1, jeu);
  return jeu;
}

}  // namespace

TListeSelectionChamps::TListeSelectionChamps(TSelectionChamps& selection, QWidget* parent)
    : QWidget(parent), FSelection(selection) {
  setObjectName(QStringLiteral("ListeSelection"));
}

QRect TListeSelectionChamps::RectangleCellule(int colonne, int ligne) const {
  // Cells leave one pixel between them for the grid: the ticks cover x 0 to 16, the line is at 17
  // and the names start at 18. Row 2 starts at y 38, that is 2 * (18 + 1).
  const int x = colonne == 0 ? 0 : TGeometrieSelectionChamps::LargeurColonneCoches + 1;
  const int largeur =
      colonne == 0 ? TGeometrieSelectionChamps::LargeurColonneCoches : TGeometrieSelectionChamps::LargeurColonneNoms;
  return QRect(x, ligne * (HauteurLigne + 1), largeur, HauteurLigne);
}

int TListeSelectionChamps::LigneEn(QPoint point) const {
  // Tested apart because integer division rounds toward zero: y = -5 would otherwise give row 0,
  // the heading.
  if (point.y() < 0) return -1;
  const int ligne = point.y() / (HauteurLigne + 1);
  // Row 0 is the heading, so with 3 entries row 3 is still valid.
  return ligne <= int(FSelection.Lignes().size()) ? ligne : -1;
}

void TListeSelectionChamps::mousePressEvent(QMouseEvent* evenement) {
  if (evenement->button() != Qt::LeftButton) return;
  const QPoint point = evenement->position().toPoint();
  if (point.x() < 0 || point.x() >= TGeometrieSelectionChamps::LargeurColonneCoches) return;
  const int ligne = LigneEn(point);
  if (ligne < 0) return;
  // Widget rows are one ahead of the entries' indexes because of the heading.
  if (ligne == 0) FSelection.BasculerTout();
  else FSelection.BasculerLigne(ligne - 1);
  FLigneCourante = ligne;
  update();
}

void TListeSelectionChamps::paintEvent(QPaintEvent*) {
  const TJeuxCouleurs jeu = JeuCouleursSelectionChamps();
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  QFont normale = font();
  QFont grasse = font();
  grasse.setBold(true);
  auto image = [&](const QString& nom, const QRect& cellule) {
    TGraphique graphique = ChargerImageCache(nom);
    if (graphique.EstVide()) return;
    graphique.SetTransparent(true);  // magenta is the pictures' colour key
    const QPixmap dessin = graphique.PixmapTransparente();
    // QRect::center rounds down, hence the extra pixel: in a row 18 high it gives 8, and a picture
    // 12 high starts at 8 - 6 + 1 = 3, leaving 3 pixels above and below.
    p.drawPixmap(cellule.center() - QPoint(dessin.width() / 2, dessin.height() / 2) + QPoint(1, 1), dessin);
  };
  // The heading.
  const QRect cochesEntete = RectangleCellule(0, 0);
  const QRect nomsEntete = RectangleCellule(1, 0);
  p.fillRect(cochesEntete.united(nomsEntete), CouleurQt(jeu.CouleurClaire));
  image(FSelection.ImageEntete(), cochesEntete);
  p.setFont(grasse);
  p.setPen(Qt::black);
  p.drawText(nomsEntete.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
             ChargerChaine(FicheImportSelectionChamps_RS_TitreColonne));
  int ligne = 1;
  for (const TypeChampAffiche& entree : FSelection.Lignes()) {
    const QRect coches = RectangleCellule(0, ligne);
    const QRect noms = RectangleCellule(1, ligne);
    const QColor fond = entree.EstGroupe ? CouleurQt(jeu.CouleurClaire) : QColor(Qt::white);
    p.fillRect(coches, fond);
    // Table rows have EstImporte set, so both their cells share one background; the other tint
    // marks the names of fields the mapping does not use.
    p.fillRect(noms, entree.EstImporte ? fond : CouleurQt(jeu.CouleurLight));
    if (entree.Selectionne) image(QStringLiteral("CocheVerte"), coches);
    p.setFont(entree.EstGroupe ? grasse : normale);
    p.setPen(Qt::black);
    p.drawText(noms.adjusted(entree.EstGroupe ? 3 : 12, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, entree.Nom);
    if (ligne == FLigneCourante) {
      p.setPen(CouleurQt(jeu.CouleurFoncee));
      p.setBrush(Qt::NoBrush);
      // drawRect's outline reaches one pixel past the rectangle's size, so the frame is made one
      // smaller to stay off the grid lines.
      p.drawRect(noms.adjusted(0, 0, -1, -1));
    }
    ++ligne;
  }
  // The grid lines.
  p.setPen(QColor(0xC0, 0xC0, 0xC0));
  // By now ligne equals the entries plus the heading: with 3 entries it is 4, and the vertical
  // line stops at y 75, where the last horizontal one lies.
  p.drawLine(cochesEntete.right() + 1, 0, cochesEntete.right() + 1, ligne * (HauteurLigne + 1) - 1);
  for (int l = 1; l <= ligne; ++l) p.drawLine(0, l * (HauteurLigne + 1) - 1, nomsEntete.right(), l * (HauteurLigne + 1) - 1);
}

TFicheImportSelectionChamps::TFicheImportSelectionChamps(QWidget* parent) : TBRSkinBoiteDeDialogue(parent) {}

void TFicheImportSelectionChamps::Initialiser(TypeSourceImport type, TSourceImportAvecSelection* source,
                                              const TCorrespondanceImport* correspondance) {
  TBRSkinBoiteDeDialogue::Initialiser({BRBOK, BRBCancel}, ChargerChaine(FicheImportSelectionChamps_RS_TitreFrame),
                                      TClasseCadre{}, nullptr, nullptr);
  FSource = source;
  FSelection.Initialiser(type, source, correspondance);
  // Calling Initialiser again replaces the list instead of stacking a second one on it.
  delete FListe;
  FListe = new TListeSelectionChamps(FSelection, PanelArrondi());
  FListe->show();
  SetOnBoutonClick(BRBOK, [this](QObject*) { ButtonOKClick(); });
  OnShow = [this](QObject*) { FormShow(); };
  FormShow();
}

void TFicheImportSelectionChamps::ButtonOKClick() { FSelection.Valider(FSource); }

void TFicheImportSelectionChamps::FormShow() {
  const int entrees = int(FSelection.Lignes().size());
  // The band stands inside the box: it counts with the buttons' panel.
  const int hauteurBoutons = (PanelBoutons() ? PanelBoutons()->height() : 0) + (PanelTitre() ? PanelTitre()->height() : 0);
  resize(TGeometrieSelectionChamps::Largeur,
         TGeometrieSelectionChamps::HauteurFenetre(entrees, TGeometrieSelectionChamps::Hauteur, hauteurBoutons));
  Resize();
  if (FListe && PanelArrondi()) {
    // Centred in the content panel, within it.
    const int largeur = width() - 30;
    // The 14 pixels are the 7 above the list and 7 below it, which keeps a long list inside the
    // panel.
    const int hauteur = std::min(TGeometrieSelectionChamps::HauteurListe(entrees, height(), hauteurBoutons),
                                 PanelArrondi()->height() - 14);
    FListe->setGeometry((PanelArrondi()->width() - largeur) / 2, 7, largeur, hauteur);
  }
  // A rectangle of zero width and height counts as null, even with a corner set, and the dialog
  // then stays where it is.
  if (!Rectangle.isNull()) {
    QScreen* ecran = QGuiApplication::screenAt(Rectangle.center());
    if (!ecran) ecran = QGuiApplication::primaryScreen();
    // Without any screen, an oversized zone keeps Position from pulling the window back.
    const QRect zone = ecran ? ecran->geometry() : QRect(0, 0, 1 << 20, 1 << 20);
    move(TGeometrieSelectionChamps::Position(Rectangle, size(), zone, pos()));
  }
}
