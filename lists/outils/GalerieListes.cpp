// The gallery of the lists: an in-place editor open over a cell of a list,
// the integer edit, the floating hint windows in their looks, and a list
// painted by itself (fixed parts, a right fixed column, the creation row
// and a selected row), lists that take the mouse: two selected rows, a
// title's balloon and the ghost of a row dragged out, and the navigation of
// the main window (the tab and display bar, a tab's hover menu, the main
// menu with a drop-down); bullet titles; the zip save dialog.
//
//   GalerieListes [--capture <file.png>]
//
// With --capture, the window is shown with the editor running, the screen
// area it covers is shot into the file and the program ends
// (scripts/capture-galerie.sh, page "lists", runs it under Xvfb).

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/outils/CaptureGalerie.h"
#include "foundation/application/ApplicationQtProtegee.h"
#include "lists/fantome/Fantome.h"
#include "lists/grille/ListeAbstraite.h"
#include "lists/liste/DessinTexte.h"
#include "lists/liste/ListeTessel.h"
#include "lists/outils/GalerieDialogues.h"
#include "lists/outils/GalerieMemo.h"
#include "lists/outils/GalerieNavigation.h"
#include "lists/outils/GaleriePanneaux.h"
#include "lists/outils/GalerieSelection.h"
#include "lists/puces/PuceTitre.h"
#include "lists/saisies/EditEntier.h"
#include "lists/saisies/RoutinesSaisie.h"
#include "lists/skinliste/SkinListe.h"

namespace {

// A list that draws its cells plainly, for the gallery.
class TListeDemonstration : public TTesselCustomAbstractList {
 public:
  // The counts are set before the widths of columns 0 to 3. The row count of 6 matches
  // paintEvent's tables: one title row and five data rows.
  explicit TListeDemonstration(QWidget* parent) : TTesselCustomAbstractList(parent) {
    Modele().SetColCount(4);
    Modele().SetRowCount(6);
    Modele().SetColWidths(0, 24);
    Modele().SetColWidths(1, 110);
    Modele().SetColWidths(2, 110);
    Modele().SetColWidths(3, 70);
    resize(Largeur(), 6 * 20 + 1);
  }
  // Each column takes its width plus one pixel: 25 + 111 + 111 + 71 = 318.
  int Largeur() const {
    int l = 0;
    for (int c = 0; c < Modele().ColCount(); ++c) l += Modele().GetColWidths(c) + 1;
    return l;
  }

 protected:
  // Paints the cells straight from two tables: row 0 holds the titles, column 0 the row number,
  // and the rest comes from Lignes, shifted by one row and one column. Lignes has five rows and
  // three columns, so more rows or columns in the model would read past its end.
  void paintEvent(QPaintEvent*) override {
    static const char* const Titres[] = {"", "Nom", "Prénom", "Groupe"};
    static const char* const Lignes[][3] = {
        {"Dupont", "Marie", "Modification"}, {"Martin", "Paul", "Consultation"}, {"Bernard", "Léa", "Administration"},
        {"Petit", "Hugo", "Consultation"},   {"Durand", "Emma", "Modification"}};
    QPainter p(this);
    // Whatever the cells do not cover keeps this grey and shows as lines where they leave a gap.
    p.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
    for (int row = 0; row < Modele().RowCount(); ++row)
      for (int col = 0; col < Modele().ColCount(); ++col) {
        const QRect r = CellRect(col, row);
        const bool fixe = row < Modele().FixedRows() || col < Modele().FixedCols();
        p.fillRect(r, fixe ? QColor(0xF0, 0xF0, 0xF0) : Qt::white);
        QString texte;
        if (row == 0) texte = QString::fromUtf8(Titres[col]);
        else if (col == 0) texte = QString::number(row);
        else texte = QString::fromUtf8(Lignes[row - 1][col - 1]);
        p.setPen(Qt::black);
        p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignVCenter | (fixe ? Qt::AlignHCenter : Qt::AlignLeft), texte);
      }
  }
};

// Data common to the lists below and to the dragged row's caption. The columns are name, first
// name, group and state; the five entries bound the row counts that the lists may use.
const char* const Personnes[][4] = {{"Dupont", "Marie", "Modification", "actif"},
                                    {"Martin", "Paul", "Consultation", "actif"},
                                    {"Bernard", "Léa", "Administration", "bloqué"},
                                    {"Petit", "Hugo", "Consultation", "actif"},
                                    {"Durand", "Emma", "Modification", "actif"}};

// Users in a list that paints itself: the number column fixed at the left,
// the state fixed at the right, a creation row under the titles.
TTesselStringList* NouvelleListePeinte(QWidget* parent) {
  auto* liste = new TTesselStringList(parent);
  TModeleGrille& m = liste->Modele();
  m.SetBorderStyle(TBorderStyle::bsNone);
  static const char* const Titres[] = {"N°", "Nom", "Prénom", "Groupe", "État"};
  static const int Largeurs[] = {30, 110, 100, 110, 60};
  for (int i = 0; i < 5; ++i) {
    // i is captured by value because the drawing happens after the loop has ended; Titres is
    // static and so outlives this function.
    auto titre = [i](TTesselStringList* l, int32_t, int32_t, TListTesselDrawState, QRect r) {
      DessinerTitreColonne(*l->Canvas(), r, QString::fromUtf8(Titres[i]), true);
    };
    auto cellule = [i](TTesselStringList* l, int32_t, int32_t row, TListTesselDrawState, QRect r) {
      // The title and creation rows are fixed, so row 2 is the first person: n is 0 and the number
      // shown is 1. The other columns read Personnes one column back, since the number is not in
      // the table.
      const int32_t n = row - l->Modele().FixedRows();
      const QString texte = i == 0 ? QString::number(n + 1) : QString::fromUtf8(Personnes[n][i - 1]);
      DessinerTexteCellule(*l->Canvas(), r, 3, i == 0 ? Qt::AlignHCenter : Qt::AlignLeft, texte, 3);
    };
    auto creation = [i](TTesselStringList* l, int32_t, int32_t, TListTesselDrawState, QRect r) {
      if (i != 1) return;
      QFont f = l->Canvas()->font();
      f.setItalic(true);
      l->Canvas()->setFont(f);
      DessinerTexteCellule(*l->Canvas(), r, 2, Qt::AlignLeft, QStringLiteral("Nouvel utilisateur"), 3);
    };
    liste->Colonnes().AjouterColonneObjet(QString::fromUtf8(Titres[i]), Largeurs[i], titre, creation, cellule, {});
  }
  m.SetFixedCols(1);
  m.SetRightFixedCols(1);
  // Two fixed rows, titles and creation, plus the five entries of Personnes.
  m.SetRowCount(2 + 5);
  m.SetFixedRows(2);
  m.SetTesselOptions(AvecCreation);
  // Rows count from the titles at 0, so row 3 is the second person.
  liste->AjouterLigneSelectionnee(3);
  liste->resize(480, 7 * 20);
  return liste;
}

// A list that selects rows, drags them and shows its titles' hints: users in
// three columns, rows 2 and 3 selected.
TTesselStringList* NouvelleListeActive(QWidget* parent, const QString& hintNom) {
  auto* liste = new TTesselStringList(parent);
  TModeleGrille& m = liste->Modele();
  m.SetBorderStyle(TBorderStyle::bsNone);
  m.SetScrollBars(TScrollStyle::ssNone);
  static const char* const Titres[] = {"Nom", "Prénom", "Groupe"};
  for (int i = 0; i < 3; ++i) {
    auto titre = [i](TTesselStringList* l, int32_t, int32_t, TListTesselDrawState, QRect r) {
      DessinerTitreColonne(*l->Canvas(), r, QString::fromUtf8(Titres[i]), true);
    };
    // There is a single title row here, so row 1 is entry 0 and the 6 rows set below use up all
    // five entries.
    auto cellule = [i](TTesselStringList* l, int32_t, int32_t row, TListTesselDrawState, QRect r) {
      DessinerTexteCellule(*l->Canvas(), r, 3, Qt::AlignLeft, QString::fromUtf8(Personnes[row - 1][i]), 3);
    };
    liste->Colonnes().AjouterColonneObjet(QString::fromUtf8(Titres[i]), 110, titre, {}, cellule, {},
                                          i == 0 ? hintNom : QString());
  }
  m.SetFixedCols(0);
  m.SetRowCount(6);
  m.SetTesselOptions(AvecMultiSelec | AvecSuppression);
  m.ShowTesselHint = true;
  liste->AjouterLigneSelectionnee(2);
  liste->AjouterLigneSelectionnee(3);
  liste->resize(331, 6 * 20);
  return liste;
}

// Stands in for the user's mouse. bouton is the button that has just changed, NoButton for a move,
// and boutons those held down. sendEvent delivers at once, so the widget has dealt with the event
// on return and calls can follow each other as one gesture.
void Souris(QWidget* cible, QEvent::Type type, Qt::MouseButton bouton, QPoint p, Qt::MouseButtons boutons) {
  QMouseEvent e(type, p, cible->mapToGlobal(p), bouton, boutons, Qt::NoModifier);
  QApplication::sendEvent(cible, &e);
}

// Makes a window without a parent: main keeps the five it gets and frees them after the event
// loop. The relief frame goes to texts of several lines that are not balloons, so the simple ghost
// on two lines has it and the one-line coloured ghosts do not.
TFantome* NouveauFantome(const QString& texte, bool bulle, bool pointe, bool pointeADroite, QSize taille) {
  auto* f = new TFantome;
  f->Drapeaux.Bulle = bulle;
  f->Drapeaux.AvecPointe = pointe;
  f->Drapeaux.Cadre3D = !bulle && texte.contains(QLatin1Char('\n'));
  f->Drapeaux.PlacementDirect = true;
  f->PointeADroite = pointeADroite;
  f->SetTexte(texte);
  f->resize(taille);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  TApplicationQtProtegee<QApplication> application(argc, argv);
  const QString capture = ArgumentGalerie(QStringLiteral("--capture"));

  QWidget fenetre;
  fenetre.setWindowTitle(QStringLiteral("Galerie des listes"));
  // Blocks are placed at fixed coordinates in this area, so a new one needs free room here or a
  // larger window; a changed size moves nothing.
  fenetre.resize(1400, 1270);
  fenetre.setAutoFillBackground(true);
  auto* titre = new QLabel(QStringLiteral("<b>Saisie en place</b> sur la cellule (Prénom, 2)"), &fenetre);
  titre->move(10, 8);
  auto* liste = new TListeDemonstration(&fenetre);
  liste->move(10, 30);
  auto* titreEntier = new QLabel(QStringLiteral("<b>Saisie d'entier</b> (−10..5, 1..99999)"), &fenetre);
  titreEntier->move(10, 170);
  auto* negatif = new TBREditEntier(&fenetre);
  // The bounds come before the value, and each value is a bound itself: -10 and 99999 are the
  // widest numbers in their ranges.
  negatif->SetBornes(true, -10, 5);
  negatif->SetValeur(-10);
  negatif->setGeometry(10, 192, 80, 21);
  auto* positif = new TBREditEntier(&fenetre);
  positif->SetBornes(true, 1, 99999);
  positif->SetValeur(99999);
  positif->setGeometry(100, 192, 80, 21);
  auto* titreFantomes =
      new QLabel(QStringLiteral("<b>Fantômes</b> : bulles à pointe gauche et droite, simple, coloré"), &fenetre);
  titreFantomes->move(380, 8);
  auto* titrePeinte = new QLabel(
      QStringLiteral("<b>Liste peinte</b> : colonnes fixes à gauche et à droite, ligne de création, ligne 3 sélectionnée"),
      &fenetre);
  titrePeinte->move(10, 240);
  // The window is the parent and deletes the list, so the pointer need not be kept.
  NouvelleListePeinte(&fenetre)->move(10, 262);
  auto* titreActive = new QLabel(
      QStringLiteral("<b>Sélection et gestes</b> : lignes 2 et 3 sélectionnées, bulle du titre (clic droit), "
                     "fantôme d'une ligne tirée hors de la liste"),
      &fenetre);
  titreActive->move(10, 420);
  // Bullet titles: plain, a thicker line, right to left, in a skin's colours.
  auto* titrePuces = new QLabel(QStringLiteral("<b>Titres à puce</b>"), &fenetre);
  titrePuces->move(500, 262);
  TBRbsSkinData skinPuces;
  skinPuces.SetSkinJeuxCouleurs(JeuCouleursOlive());
  int hautPuce = 286;
  for (int i = 0; i < 4; ++i) {
    auto* puce = new TBRSkinPuceTitre(&fenetre);
    puce->setGeometry(500, hautPuce, 250, 17);
    puce->SetCaption(QStringList{QStringLiteral("Connexion"), QStringLiteral("Sécurité (trait de 2)"),
                                 QStringLiteral("De droite à gauche"), QStringLiteral("Couleurs du skin")}[i]);
    if (i == 1) puce->SetLargeurTrait(2);
    if (i == 2) puce->setLayoutDirection(Qt::RightToLeft);
    if (i == 3) puce->SetBRSkinData(&skinPuces);
    // Steps by the height the title has after its settings. At 17 pixels each, the tops are 286,
    // 313, 340 and 367.
    hautPuce += puce->height() + 10;
  }
  AjouterGalerieNavigation(&fenetre, 600);
  AjouterGalerieDialogues(&fenetre, QPoint(770, 8));
  auto* titreHabillee = new QLabel(
      QStringLiteral("<b>Liste habillée</b> : deux curseurs de tri, panneau arrondi en bas à droite, boutons clé et « % », niveaux et sans cumul, compteurs, zone libre ; à droite, recolorée (clé, crayon, poubelle)"),
      &fenetre);
  titreHabillee->move(10, 890);
  auto* habillee = new TBRSkinListe(&fenetre);
  static const char* const TitresHabillee[] = {"Nom", "Prénom", "Groupe"};
  for (int i = 0; i < 3; ++i) {
    auto titreColonne = [i](TTesselStringList* l, int32_t, int32_t, TListTesselDrawState, QRect r) {
      DessinerTitreColonne(*l->Canvas(), r, QString::fromUtf8(TitresHabillee[i]), true);
    };
    auto cellule = [i](TTesselStringList* l, int32_t, int32_t row, TListTesselDrawState, QRect r) {
      DessinerTexteCellule(*l->Canvas(), r, 3, Qt::AlignLeft, QString::fromUtf8(Personnes[row - 1][i]), 3);
    };
    habillee->Colonnes().AjouterColonneObjet(QString::fromUtf8(TitresHabillee[i]), 130, titreColonne, {}, cellule, {});
  }
  habillee->Modele().SetFixedCols(0);
  // Three rows, to agree with the free zone's text below, 3 users out of 5; rows 1 to 3 read the
  // first three entries.
  habillee->Liste()->MettreAJourNombreLignes(3, 0);
  habillee->Liste()->AjouterLigneSelectionnee(2);
  habillee->LibelleZoneLibre().SetCaption(QStringLiteral("3 utilisateurs affichés sur 5"));
  habillee->LibelleZoneLibre().SetVisible(true);
  habillee->SetNombreTris(2);
  // Sorts are numbered from 1, and the name given is that of a column added above.
  habillee->SetNomColParNumTri(1, QStringLiteral("Nom"));
  habillee->SetNomColParNumTri(2, QStringLiteral("Groupe"));
  habillee->SetLibelleParNumTri(2, QStringLiteral("puis"));
  habillee->SetNombreNiveaux(3);
  habillee->SetAvecBoutonSansCumul(true);
  for (TBoutonListe b : {TBoutonListe::Cle, TBoutonListe::Stat}) habillee->SetAvecBouton(b, true);
  habillee->setGeometry(10, 912, 480, 150);
  // The same list in another colour set: its buttons' and cursors' pictures recoloured.
  static TBRbsSkinData skinHabillee;
  // Index 5 requires at least six predefined colour sets.
  skinHabillee.SetSkinJeuxCouleurs(JeuxCouleursPredefinis()[5]);
  auto* recoloree = new TBRSkinListe(&fenetre);
  for (int i = 0; i < 3; ++i) {
    auto titreColonne = [i](TTesselStringList* l, int32_t, int32_t, TListTesselDrawState, QRect r) {
      DessinerTitreColonne(*l->Canvas(), r, QString::fromUtf8(TitresHabillee[i]), true);
    };
    // No cell drawing is given: the list has no data rows, so only the titles are needed.
    recoloree->Colonnes().AjouterColonneObjet(QString::fromUtf8(TitresHabillee[i]), 100, titreColonne, {}, {}, {});
  }
  recoloree->Liste()->MettreAJourNombreLignes(0, 0);
  recoloree->SetNombreTris(1);
  recoloree->SetNomColParNumTri(1, QStringLiteral("Prénom"));
  recoloree->SetNombreNiveaux(2);
  for (TBoutonListe b : {TBoutonListe::Cle, TBoutonListe::Crayon, TBoutonListe::Poubelle})
    recoloree->SetAvecBouton(b, true);
  recoloree->SetBRSkinData(&skinHabillee);
  recoloree->setGeometry(500, 912, 250, 150);
  AjouterGalerieMemo(&fenetre, 10, 1072);
  AjouterGaleriePanneaux(&fenetre, 800, 700);
  AjouterTitreGalerieSelection(&fenetre, QPoint(800, 830));
  fenetre.move(0, 0);
  fenetre.show();
  // The lists that take the mouse live in a window of their own that is not
  // activated: the editor below keeps the focus, their floating windows stay.
  QWidget actives(nullptr, Qt::Tool | Qt::FramelessWindowHint);
  actives.setAttribute(Qt::WA_ShowWithoutActivating);
  actives.setAutoFillBackground(true);
  actives.resize(740, 150);
  // One function serves two uses: this list gets a hint for its title balloon, the next one is
  // there for the drag.
  TTesselStringList* bulle = NouvelleListeActive(&actives, QStringLiteral("Nom de famille"));
  bulle->move(0, 0);
  TTesselStringList* glissee = NouvelleListeActive(&actives, QString());
  glissee->move(380, 0);
  // Gives the ghost's text: first name, space, name. Row 0 is the title, hence row - 1; the
  // dragged row 4 reads entry 3.
  glissee->SurAccederInfoFantome = [](int32_t, int32_t row) {
    return QString::fromUtf8(Personnes[row - 1][1]) + QLatin1Char(' ') + QString::fromUtf8(Personnes[row - 1][0]);
  };

  // The callbacks below capture main's variables by reference; these live on while exec runs in
  // this function. The list is filled by the second callback and read after exec returns.
  QList<TFantome*> fantomes;
  // 50 ms comes before the 100 ms of the next callback, so these lists are on screen before they
  // receive mouse events. The position is worked out only now because the main window must have
  // been placed first.
  QTimer::singleShot(50, &fenetre, [&] {
    actives.move(fenetre.mapToGlobal(QPoint(10, 442)));
    actives.show();
  });
  QTimer::singleShot(100, &fenetre, [&] {
    // The title balloon of "Nom", and row 4 dragged below its list.
    Souris(bulle, QEvent::MouseButtonPress, Qt::RightButton, bulle->CellRect(0, 0).center(), Qt::RightButton);
    // The drag takes three events: a press in the middle of row 4, a move of 10 pixels that stays
    // in the list, then one of 60 across and down. With rows of 20 pixels the centre is near y 90,
    // so the last point is near 150, below the list's 120.
    const QPoint ligne = glissee->CellRect(1, 4).center();
    Souris(glissee, QEvent::MouseButtonPress, Qt::LeftButton, ligne, Qt::LeftButton);
    Souris(glissee, QEvent::MouseMove, Qt::NoButton, ligne + QPoint(0, 10), Qt::LeftButton);
    Souris(glissee, QEvent::MouseMove, Qt::NoButton, ligne + QPoint(60, 60), Qt::LeftButton);
    const QPoint origine = fenetre.mapToGlobal(QPoint(0, 0));
    auto* gauche = NouveauFantome(QStringLiteral("Texte entier d'une cellule tronquée\nsur deux lignes"), true, true,
                                  false, QSize(10, 10));
    PositionnerFantome(gauche, origine + QPoint(390, 40), true);
    // At the right edge of a "monitor" that is the window's left part: the pointer flips to the right.
    auto* droite = NouveauFantome(QStringLiteral("Au bord droit du moniteur"), true, true, false, QSize(10, 10));
    // The balloon is anchored at x 740 in a zone ending at 760, so only 20 pixels remain on its
    // right.
    const QRect zone(origine, QSize(760, fenetre.height()));
    PositionnerFantome(droite, origine + QPoint(740, 110), true, {zone}, zone);
    auto* simple = NouveauFantome(QStringLiteral("Cadre en relief\nsur deux lignes"), false, false, false, QSize(10, 10));
    PositionnerFantome(simple, origine + QPoint(390, 180), false);
    // Fits the window to its text; the 10 × 10 given at creation was a starting size.
    simple->AjusterTaille();
    auto* colore = NouveauFantome(QStringLiteral("Sélection"), false, false, false, QSize(64, 19));
    // The two coloured ghosts use the same call with another point: x 5 lies below the 50 passed
    // with it, x 90 beyond it.
    PositionnerFantomeColore(colore, origine + QPoint(560, 180), QPoint(5, 5), 50, 20);
    // Set again so that the final size does not depend on the positioning.
    colore->resize(64, 19);
    auto* supprimer = NouveauFantome(QStringLiteral("Sélection"), false, false, false, QSize(64, 19));
    PositionnerFantomeColore(supprimer, origine + QPoint(560, 220), QPoint(90, 5), 50, 20);
    supprimer->resize(64, 19);
    // Filled and shown before the editor opens, because SaisirTexteCellule does not return until
    // the entry ends.
    fantomes = {gauche, droite, simple, colore, supprimer};
    AfficherGalerieSelection(origine + QPoint(1110, 852));
    for (TFantome* f : fantomes) f->show();
    // The editor over a cell, by the routine the lists use; the capture runs inside its loop.
    QString texte = QStringLiteral("Paul");
    TypeToucheDeValidation touche = tvAucune;
    // Column 2, row 2 is the cell that paintEvent fills with the same text, so the editor opens on
    // what the list shows.
    SaisirTexteCellule(liste, 2, 2, 30, true, false, {}, touche, texte);
  });

  if (!capture.isEmpty()) {
    // The zone is handed over as a function, so the frame's geometry is read when the capture
    // calls it rather than now, before the event loop has run.
    CapturerGalerie(
        fenetre, capture,
        [&] {
          const QRect zone = fenetre.frameGeometry();
          return zone;
        },
        "GalerieListes", 900, false);
  }
  const int code = QApplication::exec();
  // These windows have no parent to delete them. If the loop ends before the 100 ms callback has
  // run, the list is empty and there is nothing to free.
  for (TFantome* f : fantomes) LibererFantome(f);
  return code;
}
