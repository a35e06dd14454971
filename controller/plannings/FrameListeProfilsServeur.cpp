/*
 * Shows the plannings in a list whose cells can be edited, above a panel of details on the
 * selection. FLogique supplies the texts, the refusals and the changes, while the frame draws,
 * asks and displays its messages. An edit is first allowed or refused by SurRequeteModification,
 * then Editer opens the matching input, passes the result to FLogique and calls Actualiser.
 * Actualiser sets the row count and goes on to AfficherDetails, which shows or hides the panel and
 * ends in Disposer, so the layout follows each refresh. Grid rows include the fixed title rows,
 * whereas the list's selection and hints count data rows from 1.
 */
#include "controller/plannings/FrameListeProfilsServeur.h"

#include <QLabel>
#include <QPainter>

#include "controller/selection/EcranSelection.h"
#include "controls/cache/GestionCacheImages.h"
#include "controls/couleurs/UtilitairesCouleur.h"
#include "controls/images/Graphique.h"
#include "controls/titres/PanelTitre.h"
#include "foundation/application/MessageSimple.h"
#include "lists/hints/HintsCellules.h"
#include "lists/liste/DessinTexte.h"
#include "lists/liste/ListeTessel.h"
#include "lists/panneaux/TesselPanel.h"
#include "lists/saisies/RoutinesSaisie.h"
#include "lists/saisies/SaisiePort.h"
#include "lists/skinliste/SkinListe.h"
#include "network/connexions/TablesClients.h"
#include "network/interlocuteurs/Serveur.h"
#include "userbase/ecrans/WrappersBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

namespace {

// Height kept for the details panel: its three lines start at 30, 51 and 72 and are 18 high, so
// the last one ends at 90.
constexpr int HauteurPanelInfos = 96;
constexpr int LargeurTitresInfos = 180;

// A picture of the planning's state when the cache has none: a round light.
void DessinerEtatPlanning(QPainter& p, const QRect& r, const QString& image) {
  // A cached picture takes precedence. Otherwise the light is green for "PlanningPublie" and
  // orange for any other image name.
  const TGraphique g = ChargerImageCache(image);
  if (!g.EstVide()) {
    p.drawImage(r.left(), r.top() + 2, g.Image());
    return;
  }
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
  p.setBrush(image == QLatin1String("PlanningPublie") ? QColor(0x1E, 0xB4, 0x3C) : QColor(0xF0, 0xA0, 0x1E));
  p.drawEllipse(QRect(r.left() + 3, r.top() + 4, 10, 10));
  p.restore();
}

// The connected data server of a planning in the server component's table.
bool ChercherServeurDonnees(uint32_t identPlanning, TypeClientIP& client) {
  // The smart pointer holds the server while its client table is searched. Without a server or a
  // table the answer is false; the number found is not used.
  const IPtr<IServeur> serveur = GetServeur();
  const TXiClientConnecte* clients = serveur ? serveur->GetClientsConnectes() : nullptr;
  uint32_t numero = 0;
  return clients &&
         clients->RechercherParGenreEtProfilServeur(TypeGenreProcess::GP_Serveur, identPlanning, client, numero);
}

}  // namespace

// The callbacks capture this and read the frame when they are called. The widgets must exist
// before the closing Actualiser, because it runs through to Disposer, which places them.
TFrameListeProfilsServeur::TFrameListeProfilsServeur(QWidget* parent, TNumeroConnecte connecte)
    : TBRSkinFrame(parent),
      FConnecte(std::move(connecte)),
      FLogique([this] { return IdentConnecte(); }),
      FRecherche(ChercherServeurDonnees),
      FChoix([](QWidget* liste, uint32_t planning) { return ChoisirAdministrateursPlanning(liste, planning, true); }) {
  setObjectName(QStringLiteral("FrameListeProfilsServeur"));
  FPanelPrincipal = new TTesselPanel(this);
  FPanelPrincipal->setObjectName(QStringLiteral("PanelPrincipal"));
  FLabelAucun = new QLabel(FPanelPrincipal);
  FLabelAucun->setObjectName(QStringLiteral("Label1"));
  FLabelAucun->setText(TListePlannings::TexteAucunPlanning());
  FLabelAucun->hide();
  FPanelTitre = new TBRSkinPanelTitre(FPanelPrincipal);
  FPanelTitre->setObjectName(QStringLiteral("PanelTitreListe"));
  FPanelTitre->SetCaption(TListePlannings::TitreListe());
  FListe = new TBRSkinListe(FPanelPrincipal);
  FListe->setObjectName(QStringLiteral("ListeProfils"));
  FPanelInfos = new TTesselPanel(FPanelPrincipal);
  FPanelInfos->setObjectName(QStringLiteral("TesselPanelInfos"));
  FPanelInfos->hide();
  FTitreServeur = new TBRSkinPanelTitre(FPanelInfos);
  FTitreServeur->setObjectName(QStringLiteral("LabelServeurSelectionne"));
  const QStringList titres = TListePlannings::TitresDetails();
  auto label = [this](const char* nom, const QString& texte) {
    auto* l = new QLabel(texte, FPanelInfos);
    l->setObjectName(QString::fromLatin1(nom));
    return l;
  };
  FTitreApplication = label("LabelTitreApplication", titres.value(0));
  FLabelVersion = label("LabelVersionApplication", titres.value(1));
  FTitrePoste = label("LabelTitreOridinateurHote", titres.value(2));
  FLabelAdresse = label("LabelAdresseHote", titres.value(3));
  FTitreConnexion = label("LabelTitreConnexion", titres.value(4));
  FLabelHeure = label("LabelHeureConnexion", QString());
  for (QLabel* l : {FTitreApplication, FTitrePoste, FTitreConnexion}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }

  TModeleGrille& m = FListe->Modele();
  m.SetTesselOptions(AvecModification);
  m.ShowTesselHint = true;
  FListe->SurSelection = [this](QObject*) { AfficherDetails(); };
  // The state column is never edited, without a word.
  FListe->SurRequeteModification = [this](QObject*, TListCoord cellule) {
    if (cellule.X == TListePlannings::ColEtat) return false;
    const TMessagePlanning refus = FLogique.RefusEdition(cellule.X, cellule.Y);
    Montrer(refus);
    return refus.Vide();
  };
  FListe->SurAccederInfoFantome = [this](QObject*, int32_t, int32_t row) {
    return FLogique.TexteCellule(TListePlannings::ColNom, row);
  };
  FListe->SurAvancer = [](QObject*, int32_t, int32_t) {};
  FListe->SurAccederAuPremier = [](QObject*, int32_t, int32_t) {};
  if (THintsCellulesListe* hints = FListe->HintsCellules()) {
    hints->SurAccederHint = [this](QObject*, int32_t rang, int32_t ligne, QString&, int32_t&) {
      return FLogique.Hint(rang - 1, ligne + TListePlannings::FixedRows - 1);
    };
    // The state and the base always show theirs.
    hints->SurAutoriserHint = [](QObject*, int32_t, const QString& nom) {
      return nom == QLatin1String("00") || nom == QLatin1String("02");
    };
  }
  // The columns are declared before the first refresh, which sizes one of them by its name in
  // Disposer.
  DeclarerColonnes();
  Actualiser();
}

int32_t TFrameListeProfilsServeur::QueryInterface(const TGUID& iid, void** objet) {
  if (iid == IActualisable::IID) {
    *objet = static_cast<IActualisable*>(this);
    return S_OK;
  }
  return TImplementeSkinnable<TBRCustomSkinnable>::QueryInterface(iid, objet);
}

// Looked up again at each call, so FLogique follows a change of the connected user. Gives 0 when
// there is no callback, no user base or no connected number.
uint32_t TFrameListeProfilsServeur::IdentConnecte() {
  const IPtr<IGestionBaseUtilisateurs> gestion = GetGestionBaseUtilisateurs();
  TBaseXiUtilisateurs* base = gestion ? gestion->GetBaseXi() : nullptr;
  const uint32_t numero = FConnecte ? FConnecte() : 0;
  return base && numero ? base->Utilisateurs().IdentParNumero(numero) : 0;
}

// The old columns go first, so a second call doesn't add them twice.
void TFrameListeProfilsServeur::DeclarerColonnes() {
  (void)FListe->ViderColonnes(false);
  const std::vector<TColonnePlanning>& colonnes = TListePlannings::Colonnes();
  for (std::size_t i = 0; i < colonnes.size(); ++i) {
    const QString titre = colonnes[i].Titre;
    const int col = int(i);
    // The title spans both fixed rows.
    auto dessinTitre = [titre](TTesselStringList* l, int32_t, int32_t row, TListTesselDrawState, QRect r) {
      QPainter& p = *l->Canvas();
      const TModeleGrille& m = l->Modele();
      QRect zone = r;
      if (row == 0) zone.setBottom(r.bottom() + m.GetRowHeights(1) + 1);
      else zone.setTop(r.top() - m.GetRowHeights(0) - 1);
      p.save();
      // Clipping to the enlarged area lets the title cross the line between the two rows;
      // restore() then gives the painter back its former clip and font.
      p.setClipRect(zone);
      QFont f = p.font();
      f.setBold(true);
      p.setFont(f);
      DessinerTitreColonne(p, zone, titre, true);
      p.restore();
    };
    // The column is captured by value, so drawing uses the declared index rather than the one the
    // list passes.
    auto dessin = [this, col](TTesselStringList* l, int32_t, int32_t row, TListTesselDrawState etat, QRect r) {
      Dessiner(l, col, row, etat, r);
    };
    TTesselEditCellProcObj edition = [this](TTesselStringList* l, int32_t c, int32_t row,
                                            TypeToucheDeValidation& touche,
                                            bool& continuer) { Editer(l, c, row, touche, continuer); };
    FListe->Colonnes().AjouterColonneObjet(QString::fromLatin1(colonnes[i].Nom), colonnes[i].Largeur, dessinTitre,
                                           TTesselDrawCellProcObj(), dessin, edition, colonnes[i].Hint);
  }
}

// The fixed rows are set before the data row count. With no planning the list gives way to the
// label, and the details are computed again since the selected rows may have changed.
void TFrameListeProfilsServeur::Actualiser() {
  FListe->Modele().SetFixedRows(TListePlannings::FixedRows);
  const int nombre = FLogique.NombreLignesDonnees();
  FListe->Liste()->MettreAJourNombreLignes(nombre, 1);
  FListe->setVisible(nombre > 0);
  FLabelAucun->setVisible(nombre == 0);
  FListe->update();
  AfficherDetails();
}

void TFrameListeProfilsServeur::AfficherDetails() {
  std::vector<int> selection;
  TTesselStringList* l = FListe->Liste();
  for (int n = 1; n <= l->GetNombreLignesSelectionnees(); ++n)
    selection.push_back(l->GetLigneSelectionnee(n) + TListePlannings::FixedRows - 1);
  const TDetailsPlanning d = FLogique.Details(selection, FRecherche);
  // The labels are written only when there is something to show; otherwise they keep their old
  // texts behind the hidden panel.
  if (d.Visible) {
    FTitreServeur->SetCaption(QLatin1Char(' ') + d.Titre);
    FLabelHeure->setText(d.HeureConnexion);
    FLabelAdresse->setText(d.Adresse);
    FLabelVersion->setText(d.Version);
  }
  // Must come before Disposer, which reads the panel's hidden state to decide how much height the
  // list gets.
  FPanelInfos->setVisible(d.Visible);
  Disposer();
}

void TFrameListeProfilsServeur::Dessiner(TTesselStringList* l, int32_t col, int32_t row, uint8_t etat, QRect r) {
  // A row without a planning is left undrawn. This test comes before save(), so the early return
  // leaves no painter state pending.
  if (!FLogique.PlanningDeLigne(row)) return;
  QPainter& p = *l->Canvas();
  p.save();
  if (FLogique.Italique(row)) {
    QFont f = p.font();
    f.setItalic(true);
    p.setFont(f);
  }
  // A selected cell keeps the brush it was given; the others get the light list colour or white,
  // as FLogique decides.
  if (!(etat & gdSelected))
    p.setBrush(FLogique.CelluleLegere(col, row) ? CouleurQt(FListe->GetCouleurLegereListe()) : QColor(Qt::white));
  if (col == TListePlannings::ColEtat) {
    // The empty text is drawn first so that the cell's own painting lies under the picture and
    // doesn't cover it.
    DessinerTexteCellule(p, r, 1, Qt::AlignLeft, QString(), 0);
    const QString image = FLogique.ImageEtat(row);
    if (!image.isEmpty()) DessinerEtatPlanning(p, r, image);
  } else {
    DessinerTexteCellule(p, r, 1, col == TListePlannings::ColPort ? Qt::AlignHCenter : Qt::AlignLeft,
                         FLogique.TexteCellule(col, row), 0);
  }
  p.restore();
}

// An empty message shows nothing. Questions are left out too, because they need an answer: Editer
// asks them with PoserQuestion.
void TFrameListeProfilsServeur::Montrer(const TMessagePlanning& message) {
  if (!message.Vide() && !message.Question) AfficherInformation(message.Texte, message.Titre);
}

void TFrameListeProfilsServeur::Editer(TTesselStringList* l, int32_t col, int32_t row, TypeToucheDeValidation& touche,
                                       bool& continuer) {
  // Set before any return, so neither a cancelled nor a completed input asks the list to continue
  // the edit.
  continuer = false;
  // OuvrirEdition decides the kind of input from the cell and gives the initial text, the maximum
  // length or the message to show.
  const TOuverturePlanning o = FLogique.OuvrirEdition(col, row);
  switch (o.Genre) {
    case TEditionPlanning::Aucune: Montrer(o.Message); return;
    case TEditionPlanning::Nom: {
      QString texte = o.Initial;
      if (!SaisirTexteCellule(l, col, row, o.LongueurMax, true, false, ToucheValidationParDefaut, touche, texte))
        return;
      // A refused name is shown as a message and the refresh still follows, so the list is redrawn
      // from FLogique. Only a cancelled input returns without it.
      Montrer(FLogique.ValiderNom(row, texte));
      break;
    }
    case TEditionPlanning::Port: {
      QString texte = o.Initial;
      if (!SaisirPortCellule(texte, 0, l, col, row, touche, true)) return;
      Montrer(FLogique.ValiderPort(row, texte));
      break;
    }
    case TEditionPlanning::Detacher:
      // Detaching happens only after the user confirms.
      if (!PoserQuestion(o.Message.Texte, o.Message.Titre)) return;
      FLogique.Detacher(row);
      break;
    case TEditionPlanning::Administrateurs:
      // The row is translated to its planning here because the chooser works by planning, not by
      // row. A cancelled choice skips the refresh.
      if (!FChoix || !FChoix(FListe, FLogique.PlanningDeLigne(row))) return;
      break;
  }
  Actualiser();
}

void TFrameListeProfilsServeur::resizeEvent(QResizeEvent* evenement) {
  TBRSkinFrame::resizeEvent(evenement);
  Disposer();
}

// Runs on each resize and after each update of the details, so it has to work from the current
// sizes and the panel's state alone.
void TFrameListeProfilsServeur::Disposer() {
  FPanelPrincipal->setGeometry(rect());
  const QRect zone = FPanelPrincipal->contentsRect().adjusted(3, 3, -3, -3);
  FPanelTitre->setGeometry(zone.left(), zone.top(), zone.width(), 30);
  FLabelAucun->move(10, 10 + FPanelTitre->geometry().bottom());
  FLabelAucun->adjustSize();
  int bas = zone.bottom();
  // isHidden() reports only an explicit hide. isVisible() would also be false while the frame
  // itself is not yet shown, and the panel would then get no room.
  if (!FPanelInfos->isHidden()) {
    // The 1 is there because QRect's bottom is inclusive: with a bottom of 299 the panel starts at
    // 204 and covers 96 pixels.
    FPanelInfos->setGeometry(zone.left(), zone.bottom() - HauteurPanelInfos + 1, zone.width(), HauteurPanelInfos);
    bas = FPanelInfos->y() - 5;
    const int largeur = FPanelInfos->width();
    FTitreServeur->setGeometry(0, 0, largeur, 24);
    const int x = 10, y0 = 30, pas = 21;
    FTitreApplication->setGeometry(x, y0, LargeurTitresInfos, 18);
    // The value starts where the title column ends and leaves a margin on the right: in a panel
    // 500 wide it runs from 190 for 300 pixels and stops 10 short of the edge.
    FLabelVersion->setGeometry(x + LargeurTitresInfos, y0, largeur - LargeurTitresInfos - 2 * x, 18);
    FTitrePoste->setGeometry(x, y0 + pas, LargeurTitresInfos, 18);
    FLabelAdresse->setGeometry(x + LargeurTitresInfos, y0 + pas, largeur - LargeurTitresInfos - 2 * x, 18);
    FTitreConnexion->setGeometry(x, y0 + 2 * pas, LargeurTitresInfos, 18);
    FLabelHeure->setGeometry(x + LargeurTitresInfos, y0 + 2 * pas, largeur - LargeurTitresInfos - 2 * x, 18);
  }
  const int haut = FPanelTitre->geometry().bottom() + 6;
  // In a very low frame the title and the panel can take more than the height available; the lower
  // bound of 0 then prevents a negative height.
  FListe->setGeometry(zone.left(), haut, zone.width(), std::max(bas - haut, 0));
  // The name column takes what makes the columns fill the list.
  const int ideale = FListe->GetLargeurColIdealeParNom(QStringLiteral("01"));
  // Done after the list has its new geometry, since the ideal width depends on it. A result of
  // zero or less leaves the column as it is.
  if (ideale > 0) FListe->Colonnes().SetLargeurColParNom(QStringLiteral("01"), ideale);
}
