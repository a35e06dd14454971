/*
 * Turns a page name into the shown windows of one family of controls. Simple families are built
 * inside a titled window made by Page; those with windows of their own get a title window first,
 * and the others are placed to its right or below it from its measured frame. Some names are
 * handed whole to other gallery builders. The caller receives the list of windows and a callback
 * to run after display, which does nothing unless the chosen page sets one.
 */
#include "controls/outils/GalerieFamilles.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/arrondis/PanelArrondi.h"
#include "controls/enveloppes/GaugeSkin.h"
#include "controls/enveloppes/PanelSkin.h"
#include "controls/hints/FenetresHint.h"
#include "controls/messages/MessagesAvecDelai.h"
#include "controls/outils/GalerieAide.h"
#include "controls/outils/GalerieCases.h"
#include "controls/outils/GalerieControlesSkin.h"
#include "controls/outils/GalerieDialogues.h"
#include "controls/outils/GalerieFenetres.h"
#include "controls/outils/GalerieGroupes.h"
#include "controls/outils/GalerieMessages.h"
#include "controls/outils/GaleriePatience.h"
#include "controls/panneaux/SkinPanel.h"
#include "controls/patience/GaugeInfinie.h"
#include "controls/skin/BRbsSkinData.h"
#include "controls/titres/PanelTitre.h"

namespace {

// The skinnable base supplies SetBRSkinData, which Page calls on the finished window.
class TFenetreFamille : public QWidget, public TImplementeSkinnable<TBRCustomSkinnable> {
 public:
  TFenetreFamille() : TImplementeSkinnable(this) {}
};

// The page's window: its title, then `contenu` built on it.
TFenetreFamille* Page(const QString& titre, TBRbsSkinData* skinData, const std::function<void(QWidget*, QVBoxLayout*)>& contenu) {
  auto* fenetre = new TFenetreFamille;
  fenetre->setWindowTitle(titre);
  PeindreFondSkin(fenetre, skinData);
  auto* colonne = new QVBoxLayout(fenetre);
  colonne->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(titre), fenetre));
  // `contenu` may be null: the window then holds its title alone, as for the pages whose subject
  // is shown in separate windows. Otherwise it runs here, before Page returns, so lambdas may
  // capture the caller's locals by reference.
  if (contenu) contenu(fenetre, colonne);
  colonne->addStretch();
  // Comes after the content is built and before the window is shown.
  if (skinData) fenetre->SetBRSkinData(skinData);
  fenetre->move(0, 0);
  // Shown before returning, because callers measure the window's frame straight away to place its
  // neighbours.
  fenetre->show();
  return fenetre;
}

// Where a neighbour may start. right() is the last pixel column of the frame, so a window framed
// from 0 to 471 gives 483, a gap of 11 free columns.
int Droite(QWidget* w) { return w->frameGeometry().right() + 12; }
int Bas(QWidget* w) { return w->frameGeometry().bottom() + 12; }

// Three title bands, placed by hand at 0, 40 and 80 in a fixed-size corner: the main and secondary
// skinned ones, then the plain one. The corner needs its fixed size because children placed
// without a layout give it no size hint.
QWidget* Bandeaux(QWidget* parent) {
  auto* coin = new QWidget(parent);
  coin->setFixedSize(460, 120);
  auto* principal = new TBRSkinPanelTitre(coin);
  principal->setGeometry(0, 0, 440, 24);
  principal->SetCaption(QStringLiteral("Bandeau principal skinné"));
  principal->SetBoutonAide(true);
  principal->SetBoutonFermer(true);
  auto* secondaire = new TBRSkinPanelTitre(coin);
  secondaire->SetTypeTitre(TT_Secondaire);
  secondaire->setGeometry(0, 40, 440, 22);
  secondaire->SetCaption(QStringLiteral("Bandeau secondaire skinné"));
  auto* simple = new TBRPanelTitre(coin);
  simple->setGeometry(0, 80, 440, 24);
  simple->SetCaption(QStringLiteral("Bandeau simple (sans skin)"));
  simple->SetBoutonFermer(true);
  return coin;
}

// Three kinds of panel side by side, placed by hand. The rounded one takes its fill and border
// from the light and dark shades of one colour set, so the two stay matched.
QWidget* Panneaux(QWidget* parent) {
  auto* coin = new QWidget(parent);
  coin->setFixedSize(700, 90);
  auto* panneau = new TBRSkinPanel(coin);
  panneau->setGeometry(0, 0, 200, 70);
  panneau->SetCaption(QStringLiteral("Panneau skinné"));
  auto* arrondi = new TBRPanelArrondi(coin);
  arrondi->setGeometry(220, 0, 220, 70);
  arrondi->SetColor(JeuCouleursSouris().CouleurLegere);
  arrondi->SetCoinsArrondis(TousLesCoins);
  arrondi->SetBordure(true);
  arrondi->SetLargeurBordure(2);
  arrondi->GetCouleurBordure()->SetCouleurActive(JeuCouleursSouris().CouleurFoncee);
  arrondi->SetCaption(QStringLiteral("Panneau arrondi"));
  auto* pack = new TBRbsSkinPanel(coin);
  pack->setGeometry(460, 0, 200, 17);
  pack->SetCaption(QStringLiteral("Panneau du skin"));
  return coin;
}

QWidget* Jauges(QWidget* parent) {
  auto* coin = new QWidget(parent);
  coin->setFixedSize(520, 110);
  auto* gauge = new TBRbsSkinGauge(coin);
  gauge->setGeometry(0, 0, 240, 17);
  gauge->SetValue(40);
  auto* orange = new TBRbsSkinGauge(coin);
  orange->setGeometry(0, 30, 240, 17);
  orange->SetBRCouleur(0x0080FF);
  orange->SetValue(75);
  auto* pleine = new TBRbsSkinGauge(coin);
  pleine->setGeometry(0, 60, 240, 17);
  // The three values 40, 75 and 100 are repeated in the legend below, which has to be changed with
  // them.
  pleine->SetValue(100);
  auto* infinie = new TBRGaugeInfinie(coin);
  infinie->setGeometry(260, 0, 240, 17);
  // The endless gauge has no value to set; it is started instead.
  infinie->Demarrer();
  auto* legende = new QLabel(QStringLiteral("Jauges à 40 %, 75 % (orange), 100 % ; jauge infinie"), coin);
  legende->move(0, 90);
  return coin;
}

}  // namespace

// Each name here has a branch in CreerPageFamilleGalerie, spelled the same way. A name added to
// this list alone would produce no window.
QStringList PagesFamillesGalerie() {
  return {QStringLiteral("boutons"),      QStringLiteral("fenetres"),     QStringLiteral("cadres"),
          QStringLiteral("panneaux"),     QStringLiteral("cases"),        QStringLiteral("memo"),
          QStringLiteral("jauges"),       QStringLiteral("boite"),        QStringLiteral("information"),
          QStringLiteral("confirmation"), QStringLiteral("assistant"),    QStringLiteral("choix"),
          QStringLiteral("ecranattente"), QStringLiteral("attente"),      QStringLiteral("patienter"),
          QStringLiteral("fiche")};
}

QList<QWidget*> CreerPageFamilleGalerie(const QString& nom, TBRbsSkinData* skinData,
                                        std::function<void()>& apresAffichage) {
  QList<QWidget*> fenetres;
  // Set first, so that the caller can call it whatever the page, including for an unknown name,
  // which returns an empty list.
  apresAffichage = [] {};
  if (nom == u"boutons") {
    // False leaves out the check boxes, group boxes and memo, which have pages of their own here.
    QWidget* page = CreerPageControlesSkin(skinData, apresAffichage, false);
    page->setWindowTitle(QStringLiteral("Boutons et contrôles du skin"));
    page->move(0, 0);
    page->show();
    fenetres << page;
  } else if (nom == u"fenetres") {
    QWidget* page = Page(QStringLiteral("Bandeaux de titre et fiche arrondie"), skinData,
                         [](QWidget* f, QVBoxLayout* c) { c->addWidget(Bandeaux(f)); });
    // Page has already shown the window, so its frame can be measured to place the rounded sheet
    // beside it.
    fenetres << page << MontrerFicheArrondieGalerie(Droite(page), 0);
  } else if (nom == u"cadres") {
    QWidget* page = Page(QStringLiteral("Cadres : cadre skinné, cadre éditeur de texte riche"), skinData,
                         [](QWidget* f, QVBoxLayout* c) {
                           QWidget* cadre = CreerCadreGalerie(f);
                           cadre->setFixedSize(320, 110);
                           c->addWidget(cadre);
                         });
    fenetres << page << MontrerCadreEditeurGalerie(skinData, Droite(page), 0);
  } else if (nom == u"panneaux") {
    fenetres << Page(QStringLiteral("Panneaux et cadres de groupe"), skinData, [](QWidget* f, QVBoxLayout* c) {
      c->addWidget(Panneaux(f));
      c->addWidget(CreerCoinGroupes(f));
    });
  } else if (nom == u"cases") {
    // Filled by CreerCoinCases while Page runs the lambda, then passed on to the caller once the
    // window exists.
    std::function<void()> apres;
    fenetres << Page(QStringLiteral("Cases à cocher et boutons radio"), skinData,
                     [&](QWidget* f, QVBoxLayout* c) { c->addWidget(CreerCoinCases(f, apres)); });
    apresAffichage = apres;
  } else if (nom == u"memo") {
    fenetres << Page(QStringLiteral("Mémo skinné et sa barre"), skinData,
                     [](QWidget* f, QVBoxLayout* c) { c->addWidget(CreerCoinMemo(f)); });
  } else if (nom == u"jauges") {
    fenetres << Page(QStringLiteral("Jauges"), skinData, [](QWidget* f, QVBoxLayout* c) { c->addWidget(Jauges(f)); });
  } else if (const int boite = int(QStringList{"boite", "information", "confirmation", "assistant"}.indexOf(nom));
             boite >= 0) {
    // The index found serves twice, as the title's place here and as the box number for
    // MontrerDialoguesGalerie, so the three orders must agree. "confirmation" is 2: the third
    // title and the third box. Any other name gives -1 and goes on to the next tests.
    const QStringList titres = {QStringLiteral("Boîte de dialogue générale"), QStringLiteral("Boîte d'information"),
                                QStringLiteral("Boîte de confirmation"), QStringLiteral("Boîte de l'assistant")};
    QWidget* page = Page(titres[boite], skinData, nullptr);
    // The single box kept is placed 12 pixels past the bottom of the title window.
    fenetres << page << MontrerDialoguesGalerie(0, Bas(page), boite);
  } else if (nom == u"choix") {
    QWidget* page = CreerPageMessagesGalerie(apresAffichage);
    fenetres << page;
    // The information and assistant kinds, and one that closes by itself, to the right.
    int gauche = 0;
    // Looks at all the visible top-level windows of the application, not just `page`, and keeps
    // the furthest right edge. Windows ending at columns 399 and 611 give 623.
    for (QWidget* fenetre : QApplication::topLevelWidgets())
      if (fenetre->isVisible()) gauche = std::max(gauche, Droite(fenetre));
    auto* information = TBRInformationNCheckBox::Creer(nullptr, skinData);
    information->SetTitreMessage(QStringLiteral("Information avec choix"));
    information->SetTexteMessage(QStringLiteral("La sauvegarde de la base est terminée."));
    information->SetTexteCheckBoxBas(QStringLiteral("Ne plus afficher ce message"));
    auto* assistant = TBRMrFicheNCheckBox::Creer(nullptr, QStringLiteral("Monsieur Fiche"), skinData);
    assistant->SetTitreMessage(QStringLiteral("Assistant avec choix"));
    assistant->SetTexteMessage(QStringLiteral("Voulez-vous revoir les conseils de démarrage ?"));
    assistant->AjouterUneCheckBox(QStringLiteral("Au prochain lancement"), 0, QString(), -1, true, nullptr);
    // The one that closes by itself; unlike the two others it is given its buttons, Yes and No.
    auto* delai = TBRConfirmationNCheckBoxAvecDelai::Creer(nullptr, {BRBYes, BRBNo}, skinData);
    delai->SetTitreMessage(QStringLiteral("Confirmation avec délai"));
    delai->SetTexteMessage(QStringLiteral("Sans réponse, la boîte se ferme d'elle-même."));
    int haut = 0;
    for (QWidget* boiteChoix : std::initializer_list<QWidget*>{information, assistant, delai}) {
      // Moved and shown before being measured, so that the next box is stacked under the real
      // frame of this one.
      boiteChoix->move(gauche, haut);
      boiteChoix->show();
      haut = Bas(boiteChoix);
      fenetres << boiteChoix;
    }
  } else if (nom == u"ecranattente") {
    QWidget* page = Page(QStringLiteral("Écran d'attente avec trace"), skinData, nullptr);
    fenetres << page << MontrerEcranAttenteGalerie(skinData, 0, Bas(page));
    // The wait screen disables the other windows: the title stays as it is drawn.
    page->setEnabled(true);
  } else if (nom == u"attente") {
    // This page and "patienter" share one builder, with the two flags reversed.
    fenetres << CreerPagePatienceGalerie(true, false);
  } else if (nom == u"patienter") {
    fenetres << CreerPagePatienceGalerie(false, true);
  } else if (nom == u"fiche") {
    QWidget* page = Page(QStringLiteral("Fiches d'aide : la fiche d'essai affichée, puis en conception ; "
                                        "une fiche sans boîte"),
                         skinData, nullptr);
    // The bottom of the title window becomes the y from which the sheets are laid out. The list
    // returned is added after the title window, so the caller gets four windows in all.
    fenetres << page << MontrerFichesAideGalerie(skinData, 0, Bas(page));
  }
  return fenetres;
}
