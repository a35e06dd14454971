/*
 * Builds a sample work group of four tabs and their displays, then shows it in a live tab bar, a
 * hover menu and a main menu. The group has to be filled and its current tab and display chosen
 * before the bar receives the tabs, because the hover menu is then obtained from the bar's own
 * graphics for one of them. Neither menu is popped up: MontrerMenu renders it into a pixmap that a
 * plain label keeps. The main menu takes its colours from the same group.
 */
#include "lists/outils/GalerieNavigation.h"

#include <QLabel>
#include <QPainter>

#include "lists/menuprincipal/BRMainMenu.h"
#include "lists/navigation/GroupesDeTravail.h"
#include "lists/onglets/ControleOngletsEtAffichages.h"

namespace {

// The empty override leaves both by-reference flags as the caller set them, so this sample never
// changes an activation.
class TGroupesGalerie : public TGroupesDeTravail {
 public:
  void OnQueryActivation(TObjetAffichage*, bool, bool&) override {}
};

// Six 16 × 16 frames: a white glyph on a coloured square, its shade per state.
TGraphique BandeauAffichage(int forme) {
  // 96 is six frames of 16 pixels laid side by side.
  QImage image(96, 16, QImage::Format_ARGB32);
  // Whatever the rounded squares do not cover keeps this magenta.
  image.fill(QColor(255, 0, 255));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 6; ++i) {
    // Each square is inset by one pixel in its frame: for i = 2 it starts at x = 33 and is 14
    // pixels wide, ending at 46 inside the frame 32 to 47.
    const QRect cadre(i * 16 + 1, 1, 14, 14);
    p.setPen(Qt::NoPen);
    // The hue stays fixed while saturation runs from 120 to 220 and value from 150 to 225 over the
    // six frames, within the 255 limit of fromHsv.
    p.setBrush(QColor::fromHsv(200, 120 + 20 * i, 150 + 15 * i));
    p.drawRoundedRect(cadre, 3, 3);
    p.setBrush(Qt::white);
    // Taking 3 pixels off each side of the 14-pixel square leaves an 8 × 8 glyph.
    if (forme == 0) p.drawRect(cadre.adjusted(3, 3, -3, -3));
    else if (forme == 1) p.drawEllipse(cadre.adjusted(3, 3, -3, -3));
    else p.drawPolygon(QPolygon({cadre.topLeft() + QPoint(3, 10), cadre.topLeft() + QPoint(7, 3),
                                 cadre.topLeft() + QPoint(11, 10)}));
  }
  // Painting ends before the image is handed on, so no painter is still active on it.
  p.end();
  TGraphique graphique(TClasseGraphique::Png, image);
  return graphique;
}

struct TNavigationGalerie {
  TGroupesGalerie Groupes;
};

// A menu painted into a label at `position`, inside its rounded outline, as it shows when open.
void MontrerMenu(QWidget* fenetre, QMenu* menu, const QRegion& contour, const QPoint& position) {
  // A menu that was never shown has not been polished yet; its style and font must be applied
  // before sizeHint is read.
  menu->ensurePolished();
  menu->resize(menu->sizeHint());
  QPixmap image(menu->size());
  image.fill(fenetre->palette().color(QPalette::Window));
  {
    // The inner block destroys the painter before the pixmap is given to the label.
    QPainter p(&image);
    // An empty region means no outline; used as a clip, it would hide the whole menu.
    if (!contour.isEmpty()) p.setClipRegion(contour);
    // DrawWindowBackground is left out, so pixels the menu does not paint itself keep the window
    // colour filled in above.
    menu->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
  }
  auto* etiquette = new QLabel(fenetre);
  etiquette->setPixmap(image);
  etiquette->setGeometry(QRect(position, image.size()));
}

// Created on the first call and kept until the program ends, because the work group is built on
// the address of its Groupes.
TNavigationGalerie& Navigation() {
  static TNavigationGalerie navigation;
  return navigation;
}

}  // namespace

void AjouterGalerieNavigation(QWidget* fenetre, int haut) {
  TNavigationGalerie& n = Navigation();
  auto* groupe = new TGroupeDeTravailKV(&n.Groupes, "Emploi");
  groupe->SetJeuCouleurs(JeuCouleursOlive());
  const char* const onglets[][2] = {{"Utilisateurs", "Util."}, {"Serveurs", "Serv."}, {"Sécurité", ""}, {"Journaux", ""}};
  // One row per tab, ended early by nullptr: "Adresses" is alone in its tab and "Journaux" has no
  // display at all.
  const char* const affichages[][3] = {{"Liste", "Groupes", "Droits"}, {"Profils", "Connexions", nullptr},
                                       {"Adresses", nullptr, nullptr}, {nullptr, nullptr, nullptr}};
  for (int i = 0; i < 4; ++i) {
    auto* onglet = new TBROnglet(groupe->GetOnglets(), QStringLiteral("T%1").arg(i));
    onglet->Libelle = QString::fromUtf8(onglets[i][0]);
    onglet->LibelleCourt = QString::fromUtf8(onglets[i][1]);
    for (int j = 0; j < 3 && affichages[i][j]; ++j) {
      // Names combine both indexes: the second display of the first tab is "D01".
      auto* affichage = new TAffichageKV(onglet->GetAffichages(), QStringLiteral("D%1%2").arg(i).arg(j));
      affichage->Libelle = QString::fromUtf8(affichages[i][j]);
      affichage->Hint = affichage->Libelle;
      affichage->SetImage(BandeauAffichage(j));
    }
  }
  auto* premier = groupe->GetOnglets()->GetItemFromIndex(0);
  groupe->GetOnglets()->SetOngletCourant(premier);
  premier->GetAffichages()->SetAffichageCourant(premier->GetAffichages()->GetItemFromIndex(1));

  auto* titre = new QLabel(
      QStringLiteral("<b>Barre d'onglets et d'affichages</b> : onglet courant avec ses boutons et le pointeur, "
                     "marqueurs des autres onglets"),
      fenetre);
  titre->move(10, haut);
  auto* barre = new TBRControleOngletsEtAffichages(fenetre);
  barre->setGeometry(10, haut + 22, 560, barre->height());
  barre->SetOnglets(groupe->GetOnglets());

  // The hover menu of the "Serveurs" tab, drawn into a picture with its rounded outline.
  auto* titreSurvol = new QLabel(QStringLiteral("<b>Menu de survol</b> d'un onglet"), fenetre);
  titreSurvol->move(10, haut + 72);
  TGraphicTab* serveurs = barre->GetGraphicsObjetAffichage(groupe->GetOnglets()->GetItemFromIndex(1));
  TBRPopupMenu* menu = serveurs->CreerMenu();
  menu->resize(menu->sizeHint());
  MontrerMenu(fenetre, menu, TBRPopupMenu::RegionFenetre(menu->sizeHint(), menu->RayonCourbure), QPoint(10, haut + 94));
  // The label already holds the picture, so the menu can go once control returns to the event
  // loop.
  menu->deleteLater();

  // The main menu, coloured as the main window does, with a drop-down open.
  auto* titreMenu = new QLabel(QStringLiteral("<b>Menu principal</b> : titre, coche, raccourci, sous-menu"), fenetre);
  titreMenu->move(300, haut + 72);
  auto* menuPrincipal = new TBRMainMenu(fenetre);
  TJeuxCouleurs jeu;
  groupe->GetJeuxCouleurs(jeu);
  menuPrincipal->Color = jeu.CouleurLight;
  menuPrincipal->EndGradientColor = jeu.CouleurClaire;
  menuPrincipal->BarColor = jeu.CouleurMoyen1;
  menuPrincipal->FontColor = clBlack;
  menuPrincipal->SelectedColor = jeu.CouleurFoncee;
  menuPrincipal->SelectedBorderColor = jeu.CouleurSombre;
  menuPrincipal->SeparatorColor = jeu.CouleurFoncee;
  menuPrincipal->CheckedColor = jeu.CouleurLegere;
  menuPrincipal->FlatMenu = true;
  menuPrincipal->UseSystemFont = false;
  TBRMenuDeroulantPrincipal* fichier = menuPrincipal->AjouterMenu(QStringLiteral("&Fichier"));
  fichier->AjouterElement(QStringLiteral("&Base d'utilisateurs"));
  // The empty handlers stand in for commands, since the menu is here only to be looked at.
  TBRMenuItem* ouvrir = fichier->AjouterElement(QStringLiteral("&Ouvrir..."), [](TBRMenuItem*) {});
  ouvrir->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_O));
  TBRMenuItem* coche = fichier->AjouterElement(QStringLiteral("&Sauvegarde automatique"), [](TBRMenuItem*) {});
  coche->setCheckable(true);
  coche->setChecked(true);
  fichier->AjouterElement(QStringLiteral("-"));
  fichier->AjouterSousMenu(QStringLiteral("&Récents"))->AjouterElement(QStringLiteral("emploi.kv"), [](TBRMenuItem*) {});
  fichier->AjouterElement(QStringLiteral("&Quitter"), [](TBRMenuItem*) {});
  menuPrincipal->AjouterMenu(QStringLiteral("&Édition"))->AjouterElement(QStringLiteral("Copier"), [](TBRMenuItem*) {});
  menuPrincipal->AjouterMenu(QStringLiteral("&Aide"))->AjouterElement(QStringLiteral("À propos"), [](TBRMenuItem*) {});
  menuPrincipal->setGeometry(300, haut + 94, 260, menuPrincipal->sizeHint().height());
  // Masque() is evaluated as an argument, before MontrerMenu does its own resize, so the menu gets
  // its size here first.
  fichier->resize(fichier->sizeHint());
  // The bar's height is added and then subtracted, which leaves the bar's origin plus the
  // bottom-left corner of the "Fichier" entry. The bar needs its geometry first, since
  // actionGeometry depends on its layout.
  MontrerMenu(fenetre, fichier, fichier->Masque(),
              QPoint(300, haut + 94 + menuPrincipal->height()) +
                  menuPrincipal->actionGeometry(fichier->menuAction()).bottomLeft() - QPoint(0, menuPrincipal->height()));
}
