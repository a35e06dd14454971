/*
 * Builds the panel's widgets and binds them to FAffichage, which holds the rows, their order and
 * their texts. The lists store no cell text: the column callbacks read FAffichage by row index at
 * paint time. A refresh, a status string or a change of sort column therefore all end in
 * ReconstruireListes, which passes the sort key to FAffichage, adjusts the row counts and asks for
 * a repaint. Disposer places the widgets by hand, at creation and on each resize.
 */
#include "controller/surveillance/FichePanneauControleSecuriteClientServeur.h"

#include <QLabel>
#include <QPainter>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/titres/PanelTitre.h"
#include "foundation/noyau/ChainesRessource.h"
#include "lists/liste/DessinTexte.h"
#include "lists/liste/ListeTessel.h"
#include "lists/panneaux/TesselPanel.h"
#include "lists/skinliste/SkinListe.h"
#include "network/securite/ParametreSecuriteClientServeur.h"

RESOURCESTRING(PanneauControleSecurite_RS_AdressesConnectees, "Adresses IP connectées");
RESOURCESTRING(PanneauControleSecurite_RS_TitreSaturation,
               "Dernières saturations du serveur sur le réseau local (1heure)");
RESOURCESTRING(PanneauControleSecurite_RS_Rafraichir, "Rafraîchir");
RESOURCESTRING(PanneauControleSecurite_RS_Heure, "Heure");
RESOURCESTRING(PanneauControleSecurite_RS_IP, "IP");
RESOURCESTRING(PanneauControleSecurite_RS_Etat, "État");
RESOURCESTRING(PanneauControleSecurite_RS_NbSus, "Nb. sus.");
RESOURCESTRING(PanneauControleSecurite_RS_Date, "Date");
RESOURCESTRING(PanneauControleSecurite_RS_HintIP, "Adresse IP");
RESOURCESTRING(PanneauControleSecurite_RS_HintEtat,
               "S : Machine dont l'adresse IP est suspendue, elle n'a momentanément pas accès au serveur");
RESOURCESTRING(PanneauControleSecurite_RS_HintNbSus, "Nombre de suspensions");

namespace {

using TAffSurv = TAffichageSurveillanceSecurite;
// Used for the rows of both lists and by Disposer to size the saturation list, so the two stay in
// step.
constexpr int HauteurLignePanneau = 18;

// A bold title cell.
TTesselDrawCellProcObj TitrePanneau(const TChaineRessource& titre) {
  // Captures the resource string by reference, so it must outlive the list; the namespace-scope
  // strings above do. The text is loaded at each draw, not when the column is declared.
  return [&titre](TTesselStringList* l, int32_t, int32_t, TListTesselDrawState, QRect r) {
    QPainter& p = *l->Canvas();
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    DessinerTitreColonne(p, r, ChargerChaine(titre), true);
  };
}

// After a cell: black text on white.
void RemettreCouleursPanneau(QPainter& p) {
  // Sets fixed colours rather than the painter's earlier ones: the cells share one canvas, and a
  // red pen or brush left behind could show in the next cell drawn.
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
}

}  // namespace

// FParametres is kept as a bare pointer and read again at each refresh, so the parameters must
// outlive the panel. The widgets must all exist before ReconstruireListes or Disposer runs, since
// both use them without a null test.
TFichePanneauControleSecuriteClientServeur::TFichePanneauControleSecuriteClientServeur(
    QWidget* parent, TParametreSecuriteClientServeur* parametres)
    : TBRSkinFrame(parent), FParametres(parametres ? parametres : GetParametresSecuriteClientServeur()) {
  setObjectName(QString::fromLatin1(NomClasse));
  FPanel = new TTesselPanel(this);
  FPanel->setObjectName(QStringLiteral("TesselPanelAvecEspace"));
  FLabelRappel = new QLabel(FPanel);
  FLabelRappel->setObjectName(QStringLiteral("LabelRappelNiveauSecurite"));
  FTitreConnexions = new TBRSkinPanelTitre(FPanel);
  FTitreConnexions->setObjectName(QStringLiteral("LabelDerniereConnexion"));
  FTitreConnexions->SetTypeTitre(TT_Principal);
  FLabelIP = new QLabel(ChargerChaine(PanneauControleSecurite_RS_AdressesConnectees), FPanel);
  FLabelIP->setObjectName(QStringLiteral("LabelIPPosteConnecte"));
  FListeIP = new TBRSkinListe(FPanel);
  FListeIP->setObjectName(QStringLiteral("TesselSortedStringListIPPosteConnecte"));
  FTitreSaturation = new TBRSkinPanelTitre(FPanel);
  FTitreSaturation->setObjectName(QStringLiteral("Labeltitredernieresaturation"));
  FTitreSaturation->SetTypeTitre(TT_Principal);
  FTitreSaturation->SetCaption(ChargerChaine(PanneauControleSecurite_RS_TitreSaturation));
  FListeSaturation = new TBRSkinListe(FPanel);
  FListeSaturation->setObjectName(QStringLiteral("TesselStringListSaturation"));
  FBtnRafraichir = new TBRbsSkinButton(FPanel);
  FBtnRafraichir->setObjectName(QStringLiteral("TesselSpeedButtonRafraichir"));
  FBtnRafraichir->SetCaption(ChargerChaine(PanneauControleSecurite_RS_Rafraichir));
  FBtnRafraichir->OnClick = [this](QObject*) { TesselSpeedButtonRafraichirClick(); };

  for (TBRSkinListe* liste : {FListeIP, FListeSaturation}) {
    TModeleGrille& m = liste->Modele();
    m.SetDefaultRowHeight(HauteurLignePanneau);
    // One row, which is also the fixed one: a list starts with its title row alone, and data row n
    // is drawn from record n - 1.
    m.SetRowCount(1);
    m.SetFixedRows(1);
    m.SetTesselOptions(0);
    // The rows come from FAffichage by index, so these two handlers have nothing to do.
    liste->SurAccederAuPremier = [](QObject*, int32_t, int32_t) {};
    liste->SurAvancer = [](QObject*, int32_t, int32_t) {};
  }
  FListeIP->Modele().ShowTesselHint = true;
  DeclarerColonnes();
  FListeIP->SetNombreTris(1);
  FListeIP->SetNomColParNumTri(1, TAffSurv::ColonneHeure);
  // Attached after the initial sort column is set, so that setting it cannot start a rebuild
  // before the first load below.
  FListeIP->SurTrierColonnes = [this](QObject*, const TypeTrisChanges&) { ReconstruireListes(); };

  // Without parameters the level stays 0, for which RappelNiveau gives nothing, and the reminder
  // and title keep their initial texts.
  if (FParametres) FNiveau = FParametres->GetNiveauSecurite();
  TesselSpeedButtonRafraichirClick();
  Actualiser();
  resize(560, 520);
  // Qt delays the resize event of a widget that is not yet shown, so the first layout is done
  // here. It follows Actualiser because the height of the reminder label depends on its text.
  Disposer();
}

int32_t TFichePanneauControleSecuriteClientServeur::QueryInterface(const TGUID& iid, void** objet) {
  if (iid == IActualisable::IID) {
    *objet = static_cast<IActualisable*>(this);
    // The cast selects the IActualisable base, whose address can differ from that of the panel. No
    // reference is added here.
    return S_OK;
  }
  return TImplementeSkinnable<TBRCustomSkinnable>::QueryInterface(iid, objet);
}

void TFichePanneauControleSecuriteClientServeur::DeclarerColonnes() {
  TColonnesListe& ip = FListeIP->Colonnes();
  ip.AjouterColonneObjet(TAffSurv::ColonneHeure, 80, TitrePanneau(PanneauControleSecurite_RS_Heure), {},
                         [this](TTesselStringList* l, int32_t, int32_t row, TListTesselDrawState, QRect r) {
                           const int rang = row - 1;
                           // Poste does not check its index, so this guard is needed whenever the
                           // list draws a row that FAffichage does not have. Row 0 gives -1 and is
                           // left out; row 3 reads record 2.
                           if (rang < 0 || rang >= FAffichage.NombrePostes()) return;
                           DessinerTexteCellule(*l->Canvas(), r, 3, Qt::AlignLeft,
                                                TAffSurv::TexteHeure(FAffichage.Poste(rang).Heure));
                         },
                         {});
  ip.AjouterColonneObjet(
      TAffSurv::ColonneIP, 130, TitrePanneau(PanneauControleSecurite_RS_IP), {},
      [this](TTesselStringList* l, int32_t, int32_t row, TListTesselDrawState, QRect r) {
        const int rang = row - 1;
        if (rang < 0 || rang >= FAffichage.NombrePostes()) return;
        QPainter& p = *l->Canvas();
        const TTexteAdresse t = FAffichage.TexteAdresse(rang);
        QFont f = p.font();
        // Both flags are set for each row, so a bold or italic row does not pass its style on to
        // the next.
        f.setBold(t.Style == TStyleTexteAdresse::Gras);
        f.setItalic(t.Style == TStyleTexteAdresse::Italique);
        p.setFont(f);
        DessinerTexteCellule(p, r, 3, Qt::AlignLeft, t.Texte);
      },
      {}, ChargerChaine(PanneauControleSecurite_RS_HintIP));
  ip.AjouterColonneObjet(
      TAffSurv::ColonneEtat, 40, TitrePanneau(PanneauControleSecurite_RS_Etat), {},
      [this](TTesselStringList* l, int32_t, int32_t row, TListTesselDrawState, QRect r) {
        const int rang = row - 1;
        if (rang < 0 || rang >= FAffichage.NombrePostes()) return;
        QPainter& p = *l->Canvas();
        const bool suspendu = FAffichage.Poste(rang).EnBlackListe;
        p.setBrush(suspendu ? QColor(Qt::red) : QColor(Qt::white));
        p.setPen(Qt::black);
        DessinerTexteCellule(p, r, 0, Qt::AlignHCenter, suspendu ? QStringLiteral("S") : QString());
        RemettreCouleursPanneau(p);
      },
      {}, ChargerChaine(PanneauControleSecurite_RS_HintEtat));
  ip.AjouterColonneObjet(
      TAffSurv::ColonneNbSusp, 80, TitrePanneau(PanneauControleSecurite_RS_NbSus), {},
      [this](TTesselStringList* l, int32_t, int32_t row, TListTesselDrawState, QRect r) {
        const int rang = row - 1;
        if (rang < 0 || rang >= FAffichage.NombrePostes()) return;
        QPainter& p = *l->Canvas();
        const uint32_t n = FAffichage.Poste(rang).NombreSuspension;
        p.setPen(QColor(Qt::red));
        // A count of zero is drawn as an empty cell, so that only suspended addresses stand out.
        DessinerTexteCellule(p, r, 0, Qt::AlignHCenter, n ? QString::number(n) : QString());
        RemettreCouleursPanneau(p);
      },
      {}, ChargerChaine(PanneauControleSecurite_RS_HintNbSus));

  TColonnesListe& sat = FListeSaturation->Colonnes();
  const auto celluleSaturation = [this](bool date) {
    // The returned callback copies `this` and `date`, so it stays valid once the local factory is
    // gone. One saturation moment feeds both columns: its date part when `date` is true, its time
    // part otherwise.
    return [this, date](TTesselStringList* l, int32_t, int32_t row, TListTesselDrawState, QRect r) {
      const int rang = row - 1;
      if (rang < 0 || rang >= FAffichage.NombreSaturations()) return;
      QPainter& p = *l->Canvas();
      QFont f = p.font();
      f.setBold(true);
      p.setFont(f);
      const TDateTime d = FAffichage.Saturation(rang);
      DessinerTitreColonne(p, r, date ? TAffSurv::TexteDate(d) : TAffSurv::TexteHeure(d), true);
    };
  };
  sat.AjouterColonneObjet(TAffSurv::ColonneSaturationDate, LargeurSaturation,
                          TitrePanneau(PanneauControleSecurite_RS_Date), {}, celluleSaturation(true), {});
  sat.AjouterColonneObjet(TAffSurv::ColonneSaturationHeure, LargeurSaturation,
                          TitrePanneau(PanneauControleSecurite_RS_Heure), {}, celluleSaturation(false), {});
}

// Uses the level stored at creation and reloads no table. For a level outside 1 to 4 the current
// texts are left alone.
void TFichePanneauControleSecuriteClientServeur::Actualiser() {
  if (const auto rappel = TAffSurv::RappelNiveau(FNiveau)) {
    FLabelRappel->setText(rappel->Rappel);
    FTitreConnexions->SetCaption(rappel->Titre);
  }
}

void TFichePanneauControleSecuriteClientServeur::TesselSpeedButtonRafraichirClick() {
  if (FParametres) FAffichage.Charger(*FParametres);
  else FAffichage.Charger({}, {});
  ReconstruireListes();
}

void TFichePanneauControleSecuriteClientServeur::ChargerChaineEtat(const QString& etat) {
  FAffichage.ChargerChaineEtat(etat);
  ReconstruireListes();
}

// The list's sort cursor decides the order and FAffichage follows it. The key is set before the
// repaint is requested, so rows are drawn in the new order.
void TFichePanneauControleSecuriteClientServeur::ReconstruireListes() {
  const int cle = TAffSurv::CleTriColonne(FListeIP->GetNomColParNumTri(1));
  if (!cle) {
    // The handler is detached while the cursor goes back to the time column, because a
    // notification from that change would call this method again from within itself.
    const auto notification = std::exchange(FListeIP->SurTrierColonnes, nullptr);
    FListeIP->SetNomColParNumTri(1, TAffSurv::ColonneHeure);
    FListeIP->SurTrierColonnes = notification;
  }
  FAffichage.SetCleTri(cle ? cle : TAffSurv::CleHeure);
  FListeSaturation->Liste()->MettreAJourNombreLignes(FAffichage.NombreSaturations(), 0);
  FListeIP->Liste()->MettreAJourNombreLignes(FAffichage.NombrePostes(), 0);
  FListeSaturation->Liste()->update();
  FListeIP->Liste()->update();
}

void TFichePanneauControleSecuriteClientServeur::resizeEvent(QResizeEvent* evenement) {
  TBRSkinFrame::resizeEvent(evenement);
  Disposer();
}

// The address block is placed from the top down, the button and saturation block from the bottom
// up, and the address list takes the height left between them. With zone.bottom() at 511, the
// saturation list is 5 * 18 + 20 = 110 high, basBouton is 481, basSaturation 473 and the
// saturation title starts at 473 - 110 - 34 = 329. The address list then ends 10 above it, at 319.
void TFichePanneauControleSecuriteClientServeur::Disposer() {
  FPanel->setGeometry(rect());
  const QRect zone = FPanel->contentsRect().adjusted(8, 8, -8, -8);
  FLabelRappel->adjustSize();
  FLabelRappel->move(zone.left(), zone.top());
  FTitreConnexions->setGeometry(zone.left(), FLabelRappel->geometry().bottom() + 8, zone.width(), 28);
  FLabelIP->adjustSize();
  FLabelIP->move(zone.left() + 4, FTitreConnexions->geometry().bottom() + 6);
  const int largeurIP = FListeIP->GetLargeurNecessaire();
  const int hautSaturation = 5 * HauteurLignePanneau + 20;
  const int basBouton = zone.bottom() - 30;
  const int basSaturation = basBouton - 8;
  const int hautTitreSaturation = basSaturation - hautSaturation - 34;
  const int hautListeIP = FLabelIP->geometry().bottom() + 4;
  // The list is no wider than its columns need, and no wider than the zone allows. The floor of 40
  // keeps its height positive when the panel is very short.
  FListeIP->setGeometry(zone.left() + 4, hautListeIP, std::min(largeurIP, zone.width() - 8),
                        std::max(hautTitreSaturation - 10 - hautListeIP, 40));
  FTitreSaturation->setGeometry(zone.left(), hautTitreSaturation, zone.width(), 28);
  FListeSaturation->setGeometry(zone.left() + 4, hautTitreSaturation + 34,
                                std::min(FListeSaturation->GetLargeurNecessaire(), zone.width() - 8), hautSaturation);
  FBtnRafraichir->setGeometry(zone.left() + 4, basBouton + 4, 100, 25);
}
