// The gallery of the controls: the program's pictures in every colour set
// and its named cursors, to look at. Later controls add their own pages.
//
//   Galerie [--capture <file.png>] [--page <page>]
//
// With --capture, the window is shown, the screen it is on is shot into the
// file and the program ends (scripts/capture-galerie.sh runs it under Xvfb).
// Without --page: the pictures, cursors, skin, glyphs, menus, flat buttons,
// hints, the rounded window and the boxes together. --page controles shows
// the skinned button and controls instead, --page patience the wait
// windows, --page messages the boxes with messages and choices; --page menus
// and --page hints those parts of the main page alone; the pages of
// PagesFamillesGalerie() one family of controls or one dialog each.

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cstdio>

#include "controls/EnregistrementControles.h"
#include "controls/aide/FichesAide.h"
#include "controls/arrondis/PanelArrondi.h"
#include "controls/boutons/FlatBoutonImage.h"
#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/curseurs/CurseursNommes.h"
#include "controls/curseurs/TableCurseurs.h"
#include "controls/gestionskin/DemarrageSkin.h"
#include "controls/gestionskin/GestionSkin.h"
#include "controls/hints/GestionnaireHints.h"
#include "controls/images/BitmapChangeColor.h"
#include "controls/images/RessourcesImages.h"
#include "controls/menus/BRPopupMenu.h"
#include "controls/outils/CaptureGalerie.h"
#include "controls/outils/GalerieControlesSkin.h"
#include "controls/outils/GalerieDialogues.h"
#include "controls/outils/GalerieFamilles.h"
#include "controls/outils/GalerieFenetres.h"
#include "controls/outils/GalerieGroupes.h"
#include "controls/outils/GalerieMessages.h"
#include "controls/outils/GaleriePatience.h"
#include "controls/skin/BRbsSkinData.h"
#include "controls/skin/Skinnable.h"

namespace {

constexpr int Zoom = 2;

// A picture drawn in one colour set: recoloured from "Olive", keyed on magenta.
QPixmap Recoloree(const QString& nom, const TJeuxCouleurs& jeu) {
  TGraphique image = ChargerGraphiqueRessource(TClasseGraphique::Bitmap, nom);
  TBitmapChangeColor changement;
  changement.PreparerChangementJeux(JeuCouleursOlive(), jeu, false);
  changement.ChangeImage(image.ImageModifiable());
  const QPixmap pixmap = image.PixmapTransparente();
  return pixmap.scaled(pixmap.size() * Zoom);
}

QWidget* PageJeux(QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* grille = new QGridLayout(page);
  grille->setSpacing(4);
  QList<TJeuxCouleurs> jeux = JeuxCouleursPredefinis();
  std::sort(jeux.begin(), jeux.end(), TComparerJeuxCouleurs());
  const QStringList glyphes = {QStringLiteral("MonsieurFiche"), QStringLiteral("CumulSombre"), QStringLiteral("crayon"),
                               QStringLiteral("PortraitSilhouette")};
  for (int i = 0; i < jeux.size(); ++i) {
    const TJeuxCouleurs& jeu = jeux[i];
    const int ligne = i % 11;
    const int colonne = (i / 11) * (static_cast<int>(glyphes.size()) + 2);
    auto* nom = new QLabel(jeu.Nom, page);
    grille->addWidget(nom, ligne, colonne);
    for (int g = 0; g < glyphes.size(); ++g) {
      auto* image = new QLabel(page);
      image->setPixmap(Recoloree(glyphes[g], jeu));
      grille->addWidget(image, ligne, colonne + 1 + g);
    }
    auto* nuances = new QLabel(page);
    QPixmap bande(7 * 8, 16);
    QPainter p(&bande);
    for (int f = fcLight; f <= fcSombre; ++f)
      p.fillRect(f * 8, 0, 8, 16, QColor::fromRgb(PixelCouleur(jeu.GetCouleur(TypeEnumFlagCouleurs(f)))));
    p.end();
    nuances->setPixmap(bande);
    grille->addWidget(nuances, ligne, colonne + 1 + static_cast<int>(glyphes.size()));
  }
  return page;
}

// Each cursor's picture with its number; the hot spot is marked in red.
QWidget* PageCurseurs(QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* grille = new QGridLayout(page);
  grille->setSpacing(6);
  for (int numero = PremierCurseurNomme; numero <= DernierCurseurNomme; ++numero) {
    const QCursor curseur = CurseurEcran(numero);
    QPixmap image(34, 34);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawPixmap(1, 1, curseur.pixmap());
    p.setPen(Qt::red);
    p.drawEllipse(curseur.hotSpot() + QPoint(1, 1), 2, 2);
    p.end();
    auto* case_ = new QLabel(page);
    case_->setPixmap(image);
    case_->setCursor(curseur);
    case_->setToolTip(QLatin1String(NomsCurseurs[numero]));
    auto* numeroTexte = new QLabel(QString::number(numero), page);
    const int ligne = (numero - 1) / 12;
    const int colonne = (numero - 1) % 12;
    grille->addWidget(case_, ligne * 2, colonne, Qt::AlignCenter);
    grille->addWidget(numeroTexte, ligne * 2 + 1, colonne, Qt::AlignCenter);
  }
  return page;
}

// The default skin's pictures in two colour sets: as drawn ("Olive"), and recoloured.
QWidget* PageSkin(QWidget* parent, const QString& fichier) {
  auto* page = new QWidget(parent);
  auto* grille = new QGridLayout(page);
  grille->setSpacing(6);
  int ligne = 0;
  for (const char* nomJeu : {"Olive", "Banquise"}) {
    auto* skin = new TBRbsSkinData(page);
    QString erreur;
    if (!skin->ChargerFichier(fichier, &erreur)) {
      grille->addWidget(new QLabel(erreur, page), ligne++, 0);
      continue;
    }
    skin->SetSkinJeuxCouleurs(JeuCouleursOlive());
    for (const TJeuxCouleurs& jeu : JeuxCouleursPredefinis())
      if (jeu.Nom == QLatin1String(nomJeu)) skin->SetSkinJeuxCouleurs(jeu);
    grille->addWidget(new QLabel(skin->SkinJeuxCouleurs().Nom, page), ligne, 0);
    for (int i = 0; i < skin->Images().size(); ++i) {
      auto* image = new QLabel(page);
      const QPixmap pixmap = skin->Images()[i].PixmapTransparente();
      image->setPixmap(pixmap.scaled(pixmap.size() * Zoom));
      image->setToolTip(skin->NomsImages()[i]);
      grille->addWidget(image, ligne, 1 + i);
    }
    ++ligne;
  }
  return page;
}

// A window that hands its skin data down.
class TFenetreSkinnee : public QWidget, public TImplementeSkinnable<TBRCustomSkinnable> {
 public:
  TFenetreSkinnee() : TImplementeSkinnable(this) {}
};

// A menu with a title, a check, shortcuts, a picture, a disabled item and separators.
void RemplirMenu(TBRPopupMenu& menu) {
  menu.AjouterElement(QStringLiteral("Fichier"));
  menu.AjouterElement(QStringLiteral("&Ouvrir"), [](TBRMenuItem*) {})
      ->SetShortCut(QKeySequence(QStringLiteral("Ctrl+O")));
  auto* enregistrer = menu.AjouterElement(QStringLiteral("&Enregistrer"), [](TBRMenuItem*) {});
  enregistrer->SetShortCut(QKeySequence(QStringLiteral("Ctrl+S")));
  enregistrer->SetDefault(true);
  auto* coche = menu.AjouterElement(QStringLiteral("Afficher la grille"), [](TBRMenuItem*) {});
  coche->setCheckable(true);
  coche->setChecked(true);
  auto* image = menu.AjouterElement(QStringLiteral("Modifier"), [](TBRMenuItem*) {});
  image->SetBitmap(ChargerGraphiqueRessource(TClasseGraphique::Bitmap, QStringLiteral("crayon")).PixmapTransparente());
  menu.AjouterElement(QStringLiteral("-"));
  menu.AjouterElement(QStringLiteral("Imprimer"), [](TBRMenuItem*) {})->setEnabled(false);
  menu.AjouterElement(QStringLiteral("Fermer"), [](TBRMenuItem*) {});
}

// The skin manager's glyphs of kinds 0 ("Banquise") and 1 ("Souris").
QWidget* PageGlyphesGenres(QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* grille = new QGridLayout(page);
  grille->setSpacing(2);
  const IPtr<IGestionSkin> gestion = GetGestionSkin();
  if (!gestion) return page;
  for (int genre : {0, 1}) {
    TJeuxCouleurs jeu;
    gestion->GetJeuxCouleursFenetre(genre, jeu);
    grille->addWidget(new QLabel(QStringLiteral("Genre %1 (%2)").arg(genre).arg(jeu.Nom), page), genre * 2, 0);
    int rang = 0;
    for (const TGestionSkinKV::TGlyphe& g : TGestionSkinKV::GlyphesGenre(genre)) {
      TGraphique* glyphe = gestion->GetImageParNom(QString::fromLatin1(g.Nom), genre);
      if (!glyphe || glyphe->EstVide()) continue;
      auto* image = new QLabel(page);
      image->setPixmap(glyphe->PixmapTransparente());
      image->setToolTip(QString::fromLatin1(g.Nom));
      grille->addWidget(image, genre * 2 + rang / 21, 1 + rang % 21);
      ++rang;
    }
  }
  return page;
}

// Room for the pop-up menus, which the capture shows over the window.
QWidget* PageMenus(QWidget* parent) {
  auto* page = new QWidget(parent);
  page->setMinimumSize(800, 240);
  return page;
}

// A strip of six frames (normal, disabled, pressed, down, hovered, down and
// hovered) around a letter, in the shades of "Souris", magenta outside.
TGraphique BandeauLettre(const QString& lettre) {
  constexpr int Cote = 24;
  const TJeuxCouleurs& jeu = JeuCouleursSouris();
  const TColor fonds[6] = {jeu.CouleurLight,  jeu.CouleurLegere, jeu.CouleurMoyen1,
                           jeu.CouleurClaire, jeu.CouleurLegere, jeu.CouleurMoyen2};
  QImage image(6 * Cote, Cote, QImage::Format_RGB32);
  image.fill(PixelCouleur(clFuchsia));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < 6; ++i) {
    const QRect cadre(i * Cote + 1, 1, Cote - 3, Cote - 3);
    p.setPen(CouleurQt(i == 1 ? jeu.CouleurMoyen1 : jeu.CouleurFoncee));
    p.setBrush(CouleurQt(fonds[i]));
    p.drawRoundedRect(cadre, 4, 4);
    p.setPen(CouleurQt(i == 1 ? jeu.CouleurMoyen1 : clBlack));
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(13);
    police.setBold(true);
    p.setFont(police);
    p.drawText(cadre.translated(i == 2 || i == 3 || i == 5 ? 1 : 0, i == 2 || i == 3 || i == 5 ? 1 : 0),
               Qt::AlignCenter, lettre);
  }
  p.end();
  return TGraphique(TClasseGraphique::Bitmap, image);
}

// A rounded panel with its outline, a group of flat buttons (one down, one
// disabled) and a push button; the hints are shown over it by main().
QWidget* PageArrondis(QWidget* parent, QList<TBRFlatBoutonImage*>& boutons, TBRPanelArrondi*& panneauBlanc) {
  auto* page = new QWidget(parent);
  page->setMinimumSize(660, 240);
  auto* panneau = new TBRPanelArrondi(page);
  panneau->setGeometry(0, 0, 420, 110);
  panneau->SetColor(JeuCouleursSouris().CouleurLight);
  panneau->SetBordure(true);
  panneau->SetLargeurBordure(2);
  panneau->GetCouleurBordure()->SetCouleurActive(JeuCouleursSouris().CouleurFoncee);
  panneau->SetCaption(QStringLiteral("Panneau arrondi : coin haut-gauche carré, contour de 2 pixels"));
  panneau->setFont(QFont(QStringLiteral("Arial"), 9));
  int x = 14;
  for (const char* lettre : {"A", "B", "C", "D"}) {
    auto* bouton = new TBRFlatBoutonImage(panneau);
    const TGraphique bandeau = BandeauLettre(QString::fromLatin1(lettre));
    bouton->SetImage(&bandeau);
    bouton->SetGroupIndex(1);
    bouton->move(x, 76);
    bouton->setToolTip(QStringLiteral("Bouton %1 du groupe 1").arg(QString::fromLatin1(lettre)));
    boutons << bouton;
    x += 30;
  }
  boutons[1]->SetDown(true);
  boutons[3]->setEnabled(false);
  auto* poussoir = new TBRFlatBoutonImage(panneau);
  const TGraphique bandeau = BandeauLettre(QStringLiteral("+"));
  poussoir->SetImage(&bandeau);
  poussoir->move(x + 20, 76);
  poussoir->setToolTip(QStringLiteral("Ajoute une ligne au tableau"));
  boutons << poussoir;

  panneauBlanc = new TBRPanelArrondi(page);
  panneauBlanc->setGeometry(440, 0, 200, 60);
  panneauBlanc->SetColor(JeuCouleursSouris().CouleurLegere);
  panneauBlanc->SetCoinsArrondis(TousLesCoins);
  panneauBlanc->SetCaption(QStringLiteral("Tous les coins arrondis"));
  panneauBlanc->setToolTip(QStringLiteral("Bulle arrondie blanche"));
  return page;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QString capture = ArgumentGalerie(QStringLiteral("--capture"));
  const QStringList arguments = QCoreApplication::arguments();
  const qsizetype page = arguments.indexOf(QStringLiteral("--page"));
  const QString nomPage = page >= 0 && page + 1 < arguments.size() ? arguments[page + 1] : QString();
  const bool pageControles = nomPage == u"controles";
  const bool pagePatience = nomPage == u"patience";
  const bool pageMessages = nomPage == u"messages";
  const bool pageFamille = PagesFamillesGalerie().contains(nomPage);
  // The menus and the hints are parts of the main page, shown alone.
  const bool pageMenus_ = nomPage == u"menus";
  const bool pageHints = nomPage == u"hints";
  const bool pagePrincipale = !pageControles && !pagePatience && !pageMessages && !pageFamille;
  const bool toutesSections = pagePrincipale && !pageMenus_ && !pageHints;

  EnregistrerControles();
  ExecuterCrochetInitialisation();
  DemarrerSkinControleur();
  // The help buttons show the sheets compiled into the gallery.
  AjouterService<IMonsieurFiche>(Creer<TMonsieurFiche>());

  QWidget fenetre;
  fenetre.setWindowTitle(QStringLiteral("Galerie des contrôles"));
  auto* colonne = new QVBoxLayout(&fenetre);
  if (toutesSections) {
    colonne->addWidget(
        new QLabel(QStringLiteral("<b>Jeux de couleurs</b> (dessinés en « Olive », recolorés)"), &fenetre));
    colonne->addWidget(PageJeux(&fenetre));
    colonne->addWidget(new QLabel(QStringLiteral("<b>Curseurs nommés</b> (point chaud en rouge)"), &fenetre));
    colonne->addWidget(PageCurseurs(&fenetre));
    colonne->addWidget(new QLabel(QStringLiteral("<b>Skin par défaut</b> (KVSkin2012.skn)"), &fenetre));
    colonne->addWidget(PageSkin(&fenetre, QCoreApplication::applicationDirPath() + QStringLiteral("/KVSkin2012.skn")));
    colonne->addWidget(new QLabel(QStringLiteral("<b>Glyphes du gestionnaire de skin</b>"), &fenetre));
    colonne->addWidget(PageGlyphesGenres(&fenetre));
  }
  // The menus, and beside them the rounded panels, the flat buttons and the hints.
  auto* titres = new QHBoxLayout;
  if (!pageHints)
    titres->addWidget(new QLabel(QStringLiteral("<b>Menus</b> (dégradé du skin « Azur », uni avec sa barre, dégradé du "
                                                "gestionnaire en « Banquise » ; sélection)"),
                                 &fenetre));
  if (!pageMenus_)
    titres->addWidget(new QLabel(
        QStringLiteral("<b>Arrondis, boutons plats et bulles</b> (groupe : B enfoncé, D désactivé)"), &fenetre));
  colonne->addLayout(titres);
  auto* ligneBas = new QHBoxLayout;
  QWidget* pageMenus = nullptr;
  if (!pageHints) {
    pageMenus = PageMenus(&fenetre);
    ligneBas->addWidget(pageMenus);
  }
  QList<TBRFlatBoutonImage*> boutonsPlats;
  TBRPanelArrondi* panneauBlanc = nullptr;
  if (!pageMenus_) ligneBas->addWidget(PageArrondis(&fenetre, boutonsPlats, panneauBlanc));
  colonne->addLayout(ligneBas);
  fenetre.move(0, 0);
  std::function<void()> apresAffichage;
  std::unique_ptr<TBRbsSkinData> skinControles;
  std::unique_ptr<QWidget> controles;
  std::unique_ptr<QWidget> ecranAttente;
  std::unique_ptr<QWidget> cadreEditeur;
  QPointer<QWidget> ficheArrondie;
  QList<QWidget*> dialogues;
  QList<QWidget*> famille;
  if (pageControles || pageFamille) {
    // The default skin in "Banquise" (drawn in "Olive").
    if (const IPtr<IGestionSkin> gestion = GetGestionSkin()) {
      skinControles = gestion->CreerSkinData();
      skinControles->SetSkinJeuxCouleurs(JeuCouleursOlive());
      TJeuxCouleurs banquise;
      if (gestion->GetJeuxCouleursParNom(QStringLiteral("Banquise"), banquise)) skinControles->SetSkinJeuxCouleurs(banquise);
    }
  }
  if (pageFamille) {
    famille = CreerPageFamilleGalerie(nomPage, skinControles.get(), apresAffichage);
    QTimer::singleShot(100, famille.first(), apresAffichage);
  } else if (pageControles) {
    controles.reset(CreerPageControlesSkin(skinControles.get(), apresAffichage));
    controles->move(0, 0);
    controles->show();
    ecranAttente.reset(MontrerEcranAttenteGalerie(skinControles.get(), controles->frameGeometry().right() + 10, 0));
    // The wait screen disables the other windows: the page stays as it is drawn.
    controles->setEnabled(true);
    cadreEditeur.reset(MontrerCadreEditeurGalerie(skinControles.get(), controles->frameGeometry().right() + 10,
                                                  ecranAttente->frameGeometry().bottom() + 10));
    QTimer::singleShot(100, controles.get(), apresAffichage);
  } else if (pagePatience) {
    controles.reset(CreerPagePatienceGalerie());
  } else if (pageMessages) {
    controles.reset(CreerPageMessagesGalerie(apresAffichage));
    QTimer::singleShot(100, controles.get(), apresAffichage);
  } else {
    fenetre.show();
    if (toutesSections) {
      ficheArrondie = MontrerFicheArrondieGalerie(fenetre.frameGeometry().right() + 10, 0);
      dialogues = MontrerDialoguesGalerie(fenetre.frameGeometry().right() + 10, 350);
    }
  }
  QWidget* montree = pageFamille ? famille.first() : !pagePrincipale ? controles.get() : &fenetre;

  // Two windows skinned in a colour set each, and a skinned menu popped from each.
  TFenetreSkinnee azur;
  TBRbsSkinData skinAzur;
  TBRbsSkinData skinBanquise;
  for (const TJeuxCouleurs& jeu : JeuxCouleursPredefinis()) {
    if (jeu.Nom == QLatin1String("Azur")) skinAzur.SetSkinJeuxCouleurs(jeu);
    if (jeu.Nom == QLatin1String("Banquise")) skinBanquise.SetSkinJeuxCouleurs(jeu);
  }
  azur.SetBRSkinData(&skinAzur);
  TBRSkinPopupMenu menuDegrade;
  TBRPopupMenu menuGestion;
  TBRPopupMenu menuUni;
  RemplirMenu(menuDegrade);
  RemplirMenu(menuUni);
  RemplirMenu(menuGestion);
  if (const IPtr<IGestionSkin> gestion = GetGestionSkin()) gestion->AppliquerCouleursMenuDegrade(&menuGestion, 0);
  menuDegrade.SetPopupComponent(&azur);
  // The plain one in colours of its own, to show the bar.
  const TJeuxCouleurs& jeuBanquise = skinBanquise.SkinJeuxCouleurs();
  menuUni.SetDegrade(false);
  menuUni.BarColor = jeuBanquise.CouleurClaire;
  menuUni.Color = jeuBanquise.CouleurLight;
  menuUni.SelectedColor = jeuBanquise.CouleurFoncee;
  menuUni.SelectedBorderColor = jeuBanquise.CouleurSombre;
  menuUni.SeparatorColor = jeuBanquise.CouleurFoncee;
  THintManager hintsBlancs;
  THintManager hintsArrondis;
  if (pagePrincipale) QTimer::singleShot(100, &fenetre, [&] {
    if (pageMenus) {
      const QPoint origine = pageMenus->mapToGlobal(QPoint(10, 0));
      menuDegrade.AppliquerCouleursSkin();
      int rang = 0;
      for (TBRPopupMenu* menu : {static_cast<TBRPopupMenu*>(&menuDegrade), &menuUni, &menuGestion}) {
        menu->popup(origine + QPoint(260 * rang, 0));
        menu->setActiveAction(menu->actions()[rang == 1 ? 4 : 2]);
        ++rang;
      }
    }
    // A balloon at the push button, a white rounded hint at the second panel.
    if (THintManager* hints = GestionnaireHintsControleur(); hints && panneauBlanc) {
      TBRFlatBoutonImage* poussoir = boutonsPlats.last();
      hints->MontrerHint(poussoir, poussoir->mapToGlobal(QPoint(12, 12)));
      // A second manager, so that both stay up for the capture.
      hintsBlancs.AjouterAssociationObjetHint(panneauBlanc, &TBRHintArrondiBlanc::staticMetaObject);
      hintsBlancs.MontrerHint(panneauBlanc, panneauBlanc->mapToGlobal(QPoint(40, 50)));
      // And a plain rounded one over the group, by a third manager.
      TBRFlatBoutonImage* troisieme = boutonsPlats[2];
      hintsArrondis.AjouterAssociationObjetHint(troisieme, &TBRHintArrondi::staticMetaObject);
      hintsArrondis.MontrerHint(troisieme, troisieme->mapToGlobal(QPoint(12, -76)));
    }
  });

  if (!capture.isEmpty()) {
    CapturerGalerie(
        *montree, capture,
        [&] {
          // The page and the windows shown beside it.
          QRect zone = montree->frameGeometry();
          for (QWidget* autre : QApplication::topLevelWidgets())
            if (autre->isVisible()) zone = zone.united(autre->frameGeometry());
          return zone;
        },
        "Galerie", 800);
  }
  const int code = application.exec();
  fenetre.hide();
  cadreEditeur.reset();
  ecranAttente.reset();
  controles.reset();
  delete ficheArrondie;
  qDeleteAll(dialogues);
  while (!famille.isEmpty()) delete famille.takeLast();
  TSingletonDictionnaireExtensions::SupprimerExtension(IMonsieurFiche::IID);
  ArreterSkinControleur();
  OublierCurseursEcran();
  return code;
}
