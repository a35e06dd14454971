/*
 * Shows the two lists of the assignments screen and passes user actions to FLogique, which holds
 * the displayed rows. The lists keep no text of their own: the column callbacks ask FLogique for
 * each cell while painting, so after a change the line counts must be brought up to date through
 * MettreAJourListes. A planning selection on the left rebuilds the right rows. A mouse press only
 * records its row; the release compares the two rows and acts on what FLogique answers. List
 * callbacks capture the screen itself and are all set in the constructor, before its first
 * refresh.
 */
#include "controller/affectations/FicheListesAffectationUtilisateurs.h"

#include <QBitmap>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "controller/selection/EcranSelection.h"
#include "controls/gestionskin/GestionSkin.h"
#include "controls/images/Graphique.h"
#include "controls/titres/PanelTitre.h"
#include "foundation/application/MessageSimple.h"
#include "lists/liste/DessinTexte.h"
#include "lists/liste/ListeTessel.h"
#include "lists/panneaux/TesselPanel.h"
#include "lists/saisies/Saisies.h"
#include "lists/skinliste/SkinListe.h"
#include "userbase/ecrans/WrappersBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

namespace {

constexpr int LargeurGaucheAffectations = 250;

// The canvas is shared with the other cells of the list, so the bold font is set between save and
// restore and does not spread to them.
void TitreAffectationsEnGras(TTesselStringList* l, const QRect& r, const QString& titre) {
  QPainter& p = *l->Canvas();
  p.save();
  QFont f = p.font();
  f.setBold(true);
  p.setFont(f);
  DessinerTexteCellule(p, r, 1, Qt::AlignLeft, titre, 0);
  p.restore();
}

// The skin's "+" of the header rows; a drawn one when the cache has none.
void DessinerAjout(QPainter& p, int x, int y) {
  const IPtr<IGestionSkin> skin = GetGestionSkin();
  // Falls through to the drawn sign in three cases: no skin manager, no picture of that name, or
  // an empty picture.
  if (TGraphique* g = skin ? skin->GetImageParNom(QStringLiteral("+AjoutItem"), 0) : nullptr; g && !g->EstVide()) {
    // The bottom-left pixel's colour is the picture's transparent one.
    const QImage& image = g->Image();
    QPixmap dessin = QPixmap::fromImage(image);
    dessin.setMask(dessin.createMaskFromColor(QColor(image.pixel(0, image.height() - 1))));
    p.drawPixmap(x, y, dessin);
    return;
  }
  p.save();
  // Both strokes are 10 pixels long and cross at (x + 6, y + 6). Called with the cell's corner
  // plus 4, the centre lands 10 pixels from the left and top, about the middle of a 19-pixel row.
  p.setPen(QPen(QColor(0x1E, 0x7E, 0x2E), 2));
  p.drawLine(x + 1, y + 6, x + 11, y + 6);
  p.drawLine(x + 6, y + 1, x + 6, y + 11);
  p.restore();
}

}  // namespace

// FConnecte is declared before FLogique in the class, so it is already set when the logic receives
// the lambda that reads it through IdentConnecte.
TFicheListesAffectationUtilisateurs::TFicheListesAffectationUtilisateurs(QWidget* parent, TNumeroConnecte connecte)
    : TBRSkinFrame(parent),
      FConnecte(std::move(connecte)),
      FLogique([this] { return IdentConnecte(); }, OperationsAffectationBase()),
      FChoix(ChoisirUtilisateursAAffecter) {
  setObjectName(QStringLiteral("FicheListesAffectationUtilisateurs"));
  FPanelPrincipal = new TTesselPanel(this);
  FPanelPrincipal->setObjectName(QStringLiteral("PanelPrincipal"));
  FPanelGauche = new QWidget(FPanelPrincipal);
  FPanelGauche->setObjectName(QStringLiteral("PanelGauche"));
  FPanelDroit = new QWidget(FPanelPrincipal);
  FPanelDroit->setObjectName(QStringLiteral("PanelDroit"));
  FTitreGauche = new TBRSkinPanelTitre(FPanelGauche);
  FTitreGauche->setObjectName(QStringLiteral("TitreListeProfils"));
  FListePlannings = new TBRSkinListe(FPanelGauche);
  FListePlannings->setObjectName(QStringLiteral("ListeProfilsServeur"));
  FTitreDroit = new TBRSkinPanelTitre(FPanelDroit);
  FTitreDroit->setObjectName(QStringLiteral("PanelTitreUtilisateurs"));
  FTitreDroit->SetCaption(TAffectationsUtilisateurs::TitreDroit());
  FTitreDroit->SetBoutonAide(true);
  FTitreDroit->SetIdentifiantAide(QStringLiteral("MFicheAffectationUtilisateurs"));
  FListeAffectations = new TBRSkinListe(FPanelDroit);
  FListeAffectations->setObjectName(QStringLiteral("ListeProfilsUtilEtUtil"));

  for (TBRSkinListe* l : {FListePlannings, FListeAffectations}) {
    l->Modele().SetFixedRows(TAffectationsUtilisateurs::FixedRows);
    l->Modele().SetDefaultRowHeight(TAffectationsUtilisateurs::HauteurLigne);
    l->SurAvancer = [](QObject*, int32_t, int32_t) {};
    l->SurAccederAuPremier = [](QObject*, int32_t, int32_t) {};
  }
  FListePlannings->Modele().SetTesselOptions(0);
  // Only the right list gets the deletion option; SurRequeteSuppression below then decides which
  // of its rows may go.
  FListeAffectations->Modele().SetTesselOptions(AvecSuppression);
  for (TInfosLibelle* compteur : {&FListeAffectations->LibelleSelection(), &FListeAffectations->LibelleExtraction()}) {
    compteur->Automatique = false;
    compteur->Label()->hide();
  }
  FListePlannings->SurSelection = [this](QObject*) { SelectionPlannings(); };
  FListeAffectations->SurSelection = [this](QObject*) { SelectionAffectations(); };
  FListeAffectations->SurRequeteSuppression = [this](QObject*, TListCoord) {
    TTesselStringList* l = FListeAffectations->Liste();
    if (l->GetNombreLignesSelectionnees() != 1) return false;
    return FLogique.RequeteSuppression(l->GetLigneSelectionnee(1) + TAffectationsUtilisateurs::FixedRows - 1);
  };
  FListeAffectations->SurSuppression = [this](QObject*) {
    TTesselStringList* l = FListeAffectations->Liste();
    if (l->GetNombreLignesSelectionnees() != 1) return;
    const int row = l->GetLigneSelectionnee(1) + TAffectationsUtilisateurs::FixedRows - 1;
    if (!FLogique.RequeteSuppression(row)) return;
    // The row was read beforehand because the selection is emptied here. A selection kept across
    // the deletion would designate whatever row moves up into that place.
    l->ViderLignesSelectionnees();
    FLogique.Supprimer(row);
    MettreAJourListes();
  };
  FListeAffectations->SurAccederInfoFantome = [this](QObject*, int32_t, int32_t row) {
    return FLogique.InfoFantome(row);
  };
  FListeAffectations->OnMouseDown = [this](QObject*, Qt::MouseButton, TShiftState, int x, int y) { Appuyer(x, y); };
  FListeAffectations->OnMouseUp = [this](QObject*, Qt::MouseButton, TShiftState, int x, int y) { Relacher(x, y); };
  DeclarerColonnes();
  Actualiser();
  // Hands the list's current selection to FLogique, so that the right side is filled at opening.
  // Disposer comes after, since it measures column widths from the rows now present.
  if (!FLogique.Plannings().empty()) SelectionPlannings();
  Disposer();
}

// The cast is needed because IActualisable is a second base, whose address may differ from the
// object's. Other identifiers go to the skin base.
int32_t TFicheListesAffectationUtilisateurs::QueryInterface(const TGUID& iid, void** objet) {
  if (iid == IActualisable::IID) {
    *objet = static_cast<IActualisable*>(this);
    return S_OK;
  }
  return TImplementeSkinnable<TBRCustomSkinnable>::QueryInterface(iid, objet);
}

// Turns the article number given by FConnecte into the Ident that FLogique works with. Gives 0,
// meaning nobody, without a user base, without a function, or when the function itself returns 0.
uint32_t TFicheListesAffectationUtilisateurs::IdentConnecte() {
  const IPtr<IGestionBaseUtilisateurs> gestion = GetGestionBaseUtilisateurs();
  TBaseXiUtilisateurs* base = gestion ? gestion->GetBaseXi() : nullptr;
  const uint32_t numero = FConnecte ? FConnecte() : 0;
  return base && numero ? base->Utilisateurs().IdentParNumero(numero) : 0;
}

void TFicheListesAffectationUtilisateurs::DeclarerColonnes() {
  (void)FListePlannings->ViderColonnes(false);
  for (const TColonneAffectations& c : TAffectationsUtilisateurs::ColonnesPlannings()) {
    // Copied into the closure, which lives as long as the column and so outlasts this loop.
    const QString titre = c.Titre;
    FListePlannings->Colonnes().AjouterColonneObjet(
        QString::fromLatin1(c.Nom), c.Largeur,
        [titre](TTesselStringList* l, int32_t, int32_t, TListTesselDrawState, QRect r) {
          TitreAffectationsEnGras(l, r, titre);
        },
        TTesselDrawCellProcObj(),
        [this](TTesselStringList* l, int32_t, int32_t row, TListTesselDrawState, QRect r) {
          DessinerTexteCellule(*l->Canvas(), r, 1, Qt::AlignLeft, FLogique.TextePlanning(row), 0);
        },
        TTesselEditCellProcObj());
  }
  (void)FListeAffectations->ViderColonnes(false);
  const std::vector<TColonneAffectations>& colonnes = TAffectationsUtilisateurs::ColonnesAffectations();
  for (std::size_t i = 0; i < colonnes.size(); ++i) {
    const QString titre = colonnes[i].Titre;
    // Zero-based, as TexteCellule expects; only column 0 of a header row carries the sign and the
    // name.
    const int col = int(i);
    FListeAffectations->Colonnes().AjouterColonneObjet(
        QString::fromLatin1(colonnes[i].Nom), colonnes[i].Largeur,
        [titre](TTesselStringList* l, int32_t, int32_t, TListTesselDrawState, QRect r) {
          TitreAffectationsEnGras(l, r, titre);
        },
        TTesselDrawCellProcObj(),
        [this, col](TTesselStringList* l, int32_t, int32_t row, TListTesselDrawState, QRect r) {
          QPainter& p = *l->Canvas();
          if (!FLogique.EstEntete(row)) {
            DessinerTexteCellule(p, r, 1, Qt::AlignLeft, FLogique.TexteCellule(col, row), 0);
            return;
          }
          // A header: bold across the row, the "+" and the profile's name.
          p.save();
          QFont f = p.font();
          f.setBold(true);
          p.setFont(f);
          // The cell is first drawn with an empty text, which is all the columns after the first
          // show on a header. Column 0 then adds the sign at 4 pixels and the name from 20, clear
          // of the drawn sign, which ends near 4 + 11 = 15.
          DessinerTexteCellule(p, r, 1, Qt::AlignLeft, QString(), 0);
          if (col == 0) {
            DessinerAjout(p, r.left() + 4, r.top() + 4);
            DessinerTexteCellule(p, r.adjusted(20, 0, 0, 0), 0, Qt::AlignLeft, FLogique.TexteCellule(0, row), 0);
          }
          p.restore();
        },
        TTesselEditCellProcObj());
  }
}

// The logic comes first: the line counts and the left title are read from its rebuilt tables.
void TFicheListesAffectationUtilisateurs::Actualiser() {
  FLogique.Actualiser();
  MettreAJourListes();
}

// Must follow any change in FLogique. Painting asks it for texts by row number, so a stale line
// count would ask for rows that are gone or leave new ones out.
void TFicheListesAffectationUtilisateurs::MettreAJourListes() {
  FListePlannings->Liste()->MettreAJourNombreLignes(int(FLogique.Plannings().size()), 1);
  FListeAffectations->Liste()->MettreAJourNombreLignes(int(FLogique.Affectations().size()), 1);
  FTitreGauche->SetCaption(FLogique.TitreGauche());
  FListePlannings->update();
  FListeAffectations->update();
}

void TFicheListesAffectationUtilisateurs::SelectionPlannings() {
  // The right selection belongs to the rows of the previous planning, so it is dropped before they
  // are replaced.
  FListeAffectations->Liste()->ViderLignesSelectionnees();
  std::vector<int> rows;
  TTesselStringList* l = FListePlannings->Liste();
  for (int n = 1; n <= l->GetNombreLignesSelectionnees(); ++n)
    rows.push_back(l->GetLigneSelectionnee(n) + TAffectationsUtilisateurs::FixedRows - 1);
  FLogique.SelectionnerPlannings(rows);
  MettreAJourListes();
}

// No list update here: selecting on the right changes neither the rows nor the left title.
void TFicheListesAffectationUtilisateurs::SelectionAffectations() {
  std::vector<int> rows;
  TTesselStringList* l = FListeAffectations->Liste();
  for (int n = 1; n <= l->GetNombreLignesSelectionnees(); ++n)
    rows.push_back(l->GetLigneSelectionnee(n) + TAffectationsUtilisateurs::FixedRows - 1);
  FLogique.SelectionnerAffectations(rows);
}

int TFicheListesAffectationUtilisateurs::LigneSous(int x, int y) const {
  return FListeAffectations->Liste()->MouseCoord(x, y).Y;
}

void TFicheListesAffectationUtilisateurs::Appuyer(int x, int y) { FLigneAppui = LigneSous(x, y); }

void TFicheListesAffectationUtilisateurs::Relacher(int x, int y) {
  // A release outside the inner list drops the gesture: nothing is moved and no window opens.
  if (!FListeAffectations->Liste()->rect().contains(x, y)) return;
  const int ligneRelache = LigneSous(x, y);
  // The in-place edit is ended only when press and release fall on the same row. Pressed on 3 and
  // released on 5, the comparison fails first, TerminerSaisieDynamique is not called and the logic
  // sees a drag.
  const bool saisie = ligneRelache == FLigneAppui && TerminerSaisieDynamique(false);
  const TActionRelache action = FLogique.Relacher(FLigneAppui, ligneRelache, saisie);
  if (!action.Message.isEmpty()) AfficherInformation(action.Message, action.TitreMessage);
  if (action.OuvrirSelection && FChoix) {
    (void)FChoix(FListeAffectations, action.Groupe, action.Planning);
    // The choice window may have added assignments, so the tables are read again, whatever it
    // answered.
    FLogique.Actualiser();
  }
  // Done in all cases, since FLogique.Relacher may itself have moved a user.
  MettreAJourListes();
}

void TFicheListesAffectationUtilisateurs::resizeEvent(QResizeEvent* evenement) {
  TBRSkinFrame::resizeEvent(evenement);
  Disposer();
}

// Works from the left panel to the right one, whose position depends on it. With a frame 800 wide
// and no panel margins, the zone runs from 3 to 796, the left panel from 3 to 252, and the right
// one starts at 252 + 1 + 10 = 263 with a width of 797 - 263 = 534. The max calls keep sizes from
// going negative in a tiny window.
void TFicheListesAffectationUtilisateurs::Disposer() {
  FPanelPrincipal->setGeometry(rect());
  const QRect zone = FPanelPrincipal->contentsRect().adjusted(3, 3, -3, -3);
  FPanelGauche->setGeometry(zone.left(), zone.top(), LargeurGaucheAffectations, zone.height());
  FTitreGauche->setGeometry(0, 0, LargeurGaucheAffectations, 30);
  FListePlannings->setGeometry(0, 35, LargeurGaucheAffectations, std::max(zone.height() - 35, 0));
  const int ideale = FListePlannings->GetLargeurColIdealeParNum(1);
  if (ideale > 0) FListePlannings->Colonnes().SetLargeurColParNum(1, ideale);
  // isHidden is used because isVisible would also be false while the window has not been shown
  // yet, as in the constructor's call.
  const int gauche = !FPanelGauche->isHidden() ? FPanelGauche->geometry().right() + 1 + 10 : zone.left();
  FPanelDroit->setGeometry(gauche, zone.top(), std::max(zone.right() + 1 - gauche, 0), zone.height());
  FTitreDroit->setGeometry(0, 0, FPanelDroit->width(), 30);
  // The list is only as wide as its columns need, and never wider than the panel.
  FListeAffectations->setGeometry(0, 35, std::min(FListeAffectations->GetLargeurNecessaire(), FPanelDroit->width()),
                                  std::max(zone.height() - 35, 0));
}
