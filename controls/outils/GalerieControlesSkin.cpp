/*
 * Builds one window that stacks rows of buttons, the optional corners of other controls, and a
 * two-column grid of labelled wrappers. States that need a visible window (hover, focus, the open
 * list, the pressed check box) are gathered while building and applied by the callback handed back
 * to the caller. The order is therefore: create the page, show it, then run the callback once. The
 * skin is given to the window after its children have been built, and may be null.
 */
#include "controls/outils/GalerieControlesSkin.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/enveloppes/BarreDefilementSkin.h"
#include "controls/enveloppes/ComboSkin.h"
#include "controls/enveloppes/EditsSkin.h"
#include "controls/enveloppes/GaugeSkin.h"
#include "controls/enveloppes/PanelSkin.h"
#include "controls/enveloppes/ScrollBoxSkin.h"
#include "controls/enveloppes/SliderSkin.h"
#include "controls/images/RessourcesImages.h"
#include "controls/outils/GalerieCases.h"
#include "controls/outils/GalerieGroupes.h"

namespace {

// A plain widget made skinnable, which gives the page the SetBRSkinData called at the end of the
// build.
class TFenetreControles : public QWidget, public TImplementeSkinnable<TBRCustomSkinnable> {
 public:
  TFenetreControles() : TImplementeSkinnable(this) {}
};

// Simulates the pointer entering the widget without moving the real one. The same point stands for
// the local, window and global positions, so the global one does not match the widget's place on
// screen.
void Survoler(QWidget* w) {
  QEnterEvent entree(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
  QApplication::sendEvent(w, &entree);
}

// The text is inserted into rich text as it is, so markup characters in a title would be
// interpreted.
QLabel* Titre(const QString& texte, QWidget* parent) { return new QLabel(QStringLiteral("<b>%1</b>").arg(texte), parent); }

// A row of buttons in each state, in a container of their own (positions are the buttons').
QWidget* RangeeBoutons(QWidget* parent, bool skinnee, QList<TBRbsSkinButton*>& survoles, TBRbsSkinButton*& focalise) {
  auto* rangee = new QWidget(parent);
  rangee->setFixedSize(820, 34);
  // The index in this list selects the state set in the loop below, so the order of the names and
  // the tests on `i` must change together.
  const QStringList noms = {QStringLiteral("Normal"),   QStringLiteral("Survolé"),  QStringLiteral("Enfoncé"),
                            QStringLiteral("&Focalisé"), QStringLiteral("Désactivé"), QStringLiteral("Avec un glyphe"),
                            QStringLiteral("Un libellé assez long pour la charte graphique")};
  int x = 0;
  for (int i = 0; i < noms.size(); ++i) {
    auto* b = new TBRbsSkinButton(rangee);
    b->SetCaption(noms[i]);
    b->move(x, 4);
    // An empty skin data name is what gives the second row its unskinned face.
    if (!skinnee) b->SetSkinDataName(QString());
    // "Enfoncé" is hovered as well as down, so the callback sends an enter event to both buttons 1
    // and 2.
    if (i == 1 || i == 2) survoles << b;
    if (i == 2) b->SetDown(true);
    // One widget at a time can hold the keyboard focus, so the unskinned row leaves `focalise`
    // untouched.
    if (i == 3 && skinnee) focalise = b;
    if (i == 4) b->setEnabled(false);
    if (i == 5) {
      b->SetGlyph(ChargerGraphiqueRessource(TClasseGraphique::Bitmap, QStringLiteral("crayon")));
      b->SetSpacing(4);
    }
    // The width is read after the caption and glyph are set, so the next button starts 6 pixels
    // after this one as it then stands.
    x += b->width() + 6;
  }
  return rangee;
}

}  // namespace

void PeindreFondSkin(QWidget* fenetre, TBRbsSkinData* skinData) {
  fenetre->setAutoFillBackground(true);
  if (!skinData) return;
  // Works on a copy of the palette and changes the Window role alone; the other colours stay as
  // they were.
  QPalette palette = fenetre->palette();
  palette.setColor(QPalette::Window, CouleurQt(skinData->SkinJeuxCouleurs().CouleurLight));
  fenetre->setPalette(palette);
}

QWidget* CreerPageControlesSkin(TBRbsSkinData* skinData, std::function<void()>& apresAffichage, bool avecCoins) {
  auto* fenetre = new TFenetreControles;
  fenetre->setWindowTitle(QStringLiteral("Galerie : bouton et contrôles skinnés"));
  PeindreFondSkin(fenetre, skinData);
  auto* colonne = new QVBoxLayout(fenetre);
  // On the heap because the callback uses the list after this function has returned. Both rows add
  // to it, giving four buttons, and the callback frees it.
  auto* survoles = new QList<TBRbsSkinButton*>;
  TBRbsSkinButton* focalise = nullptr;
  colonne->addWidget(Titre(QStringLiteral("Boutons skinnés (élément « button »)"), fenetre));
  colonne->addWidget(RangeeBoutons(fenetre, true, *survoles, focalise));
  colonne->addWidget(Titre(QStringLiteral("Sans élément : la face non skinnée"), fenetre));
  // Only fills the reference parameter: the unskinned row never sets it.
  TBRbsSkinButton* aucun = nullptr;
  colonne->addWidget(RangeeBoutons(fenetre, false, *survoles, aucun));

  // A group of toggles, the middle one down; right-aligned buttons kept side by side.
  auto* groupes = new QWidget(fenetre);
  groupes->setFixedSize(820, 34);
  for (int i = 0; i < 3; ++i) {
    auto* b = new TBRbsSkinButton(groupes);
    b->SetCaption(QStringList{QStringLiteral("Jour"), QStringLiteral("Semaine"), QStringLiteral("Mois")}[i]);
    b->SetGroupIndex(1);
    b->move(i * 75, 4);
    if (i == 1) b->SetDown(true);
  }
  // Packed at the right edge, then the middle one's caption grows: it and the left one move.
  QList<TBRbsSkinButton*> alignes;
  for (int i = 0; i < 3; ++i) {
    auto* b = new TBRbsSkinButton(groupes);
    b->SetCaption(QStringList{QStringLiteral("OK"), QStringLiteral("Appliquer"), QStringLiteral("Annuler")}[i]);
    // Gives 595, 670 and 745: steps of 75 that end at the container's right edge, 820.
    b->move(820 - 75 * (3 - i), 4);
    b->SetGroupeAlignementIndex(1);
    alignes << b;
  }
  // Changed once all three buttons have joined the alignment group, so that the group has
  // neighbours to move.
  alignes[1]->SetCaption(QStringLiteral("Appliquer les changements"));
  colonne->addWidget(Titre(QStringLiteral("Groupe de bascules (« Semaine » enfoncé), groupe aligné à droite"), fenetre));
  colonne->addWidget(groupes);
  // Starts as a callable that does nothing, because the callback calls it even without the corners
  // and calling an empty std::function throws.
  std::function<void()> apresCases = [] {};
  if (avecCoins) {
    colonne->addWidget(Titre(QStringLiteral("Cases à cocher et boutons radio dessinés"), fenetre));
    colonne->addWidget(CreerCoinCases(fenetre, apresCases));
    colonne->addWidget(
        Titre(QStringLiteral("Cadres de groupe (simple, à case à cocher, désactivé) et mémo skinné avec sa barre"), fenetre));
    colonne->addWidget(CreerCoinGroupesMemo(fenetre));
  }

  auto* grille = new QGridLayout;
  grille->setHorizontalSpacing(12);
  int ligne = 0;
  // `ligne` is captured by reference and advanced by the second addWidget, so the label and its
  // control share a row and the next call starts a new one.
  auto ajouter = [&](const QString& libelle, QWidget* w) {
    grille->addWidget(new QLabel(libelle, fenetre), ligne, 0);
    grille->addWidget(w, ligne++, 1, Qt::AlignLeft);
  };
  auto* gauge = new TBRbsSkinGauge(fenetre);
  gauge->setFixedSize(240, 17);
  gauge->SetValue(40);
  ajouter(QStringLiteral("Jauge à 40 %"), gauge);
  auto* gaugeOrange = new TBRbsSkinGauge(fenetre);
  gaugeOrange->setFixedSize(240, 17);
  // Orange here means that red is in the low byte: FF red, 80 green, 00 blue.
  gaugeOrange->SetBRCouleur(0x0080FF);
  gaugeOrange->SetValue(40);
  ajouter(QStringLiteral("Jauge à 40 %, BRCouleur orange"), gaugeOrange);
  auto* edition = new TBRbsSkinEdit(fenetre);
  edition->setFixedWidth(200);
  edition->setText(QStringLiteral("Texte saisi"));
  ajouter(QStringLiteral("Zone de saisie"), edition);
  auto* inactive = new TBRbsSkinEdit(fenetre);
  inactive->setFixedWidth(200);
  inactive->setText(QStringLiteral("Désactivée"));
  inactive->setEnabled(false);
  ajouter(QStringLiteral("Zone de saisie désactivée"), inactive);
  auto* motDePasse = new TBRbsSkinPasswordEdit(fenetre);
  motDePasse->setFixedWidth(200);
  motDePasse->setText(QStringLiteral("secret"));
  ajouter(QStringLiteral("Mot de passe"), motDePasse);
  auto* nombre = new TBRbsSkinNumericEdit(fenetre);
  nombre->setFixedWidth(100);
  nombre->SetValueType(TValueType::vtFloat);
  nombre->SetValue(12.5);
  ajouter(QStringLiteral("Nombre"), nombre);
  auto* masque = new TBRbsSkinMaskEdit(fenetre);
  masque->setFixedWidth(100);
  masque->SetEditMask(QStringLiteral("99/99/9999"));
  // Eight digits without separators, for the eight digit places of the mask.
  masque->setText(QStringLiteral("17122026"));
  ajouter(QStringLiteral("Date (masque)"), masque);
  auto* slider = new TBRbsSkinSlider(fenetre);
  slider->setFixedSize(200, 17);
  slider->setRange(0, 10);
  slider->setValue(6);
  ajouter(QStringLiteral("Curseur"), slider);
  auto* barres = new QWidget(fenetre);
  barres->setFixedSize(420, 90);
  auto* h = new TBRbsSkinScrollBar(Qt::Horizontal, barres);
  h->setGeometry(0, 0, 200, 16);
  h->setRange(0, 100);
  h->SetPageSize(20);
  h->SetPosition(30);
  auto* hInactive = new TBRbsSkinScrollBar(Qt::Horizontal, barres);
  hInactive->setGeometry(0, 30, 200, 16);
  hInactive->setEnabled(false);
  auto* v = new TBRbsSkinScrollBar(Qt::Vertical, barres);
  v->setGeometry(230, 0, 16, 90);
  v->setRange(0, 50);
  v->SetPageSize(10);
  // Given after the range, so that 40 is set on a bar that already covers 0 to 50.
  v->SetPosition(40);
  auto* vInactive = new TBRbsSkinScrollBar(Qt::Vertical, barres);
  vInactive->setGeometry(260, 0, 16, 90);
  vInactive->setEnabled(false);
  ajouter(QStringLiteral("Barres de défilement (actives, désactivées)"), barres);
  auto* panneau = new TBRbsSkinPanel(fenetre);
  panneau->setFixedSize(200, 17);
  panneau->SetCaption(QStringLiteral("Panneau skinné"));
  ajouter(QStringLiteral("Panneau"), panneau);
  auto* facade = new TBRbsSkinPanelEdit(fenetre);
  facade->setFixedSize(200, 17);
  facade->SetCaption(QStringLiteral("Façade d'édition"));
  ajouter(QStringLiteral("Panneau d'édition"), facade);
  auto* boite = new TBRbsSkinScrollBox(fenetre);
  boite->setFixedSize(200, 50);
  auto* contenu = new QLabel(QStringLiteral("Contenu de la boîte défilante\nsur deux lignes"));
  boite->setWidget(contenu);
  ajouter(QStringLiteral("Boîte défilante"), boite);
  auto* combo = new TBRbsSkinComboBox(fenetre);
  combo->setFixedSize(120, 17);
  // Five entries against a drop-down count of 4, the last one long for a box 120 wide.
  combo->addItems({QStringLiteral("Lundi"), QStringLiteral("Mardi"), QStringLiteral("Mercredi"),
                   QStringLiteral("Jeudi"), QStringLiteral("Vendredi : une journée bien remplie")});
  combo->SetDropDownCount(4);
  ajouter(QStringLiteral("Liste déroulante (ouverte)"), combo);
  // Room for the dropped list.
  auto* place = new QWidget(fenetre);
  place->setFixedHeight(110);
  // `ligne` is already the row after the combo, so this blank space lies directly under it.
  grille->addWidget(place, ligne, 0);
  colonne->addLayout(grille);
  colonne->addStretch();

  if (skinData) fenetre->SetBRSkinData(skinData);
  // Captures copies of the pointers, so the page must still exist when this runs. It must not run
  // twice: the first run deletes the list of hovered buttons.
  apresAffichage = [=] {
    for (TBRbsSkinButton* b : *survoles) Survoler(b);
    delete survoles;
    // Xvfb has no window manager to activate the window: the focus needs it.
    fenetre->activateWindow();
    QApplication::setActiveWindow(fenetre);
    if (focalise) focalise->setFocus();
    combo->showPopup();
    apresCases();
  };
  return fenetre;
}
