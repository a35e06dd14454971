/*
 * Builds the selection window, runs it as a modal step and hands the choice to
 * TSelectionUtilisateurs, which holds the rows and writes the assignments. The two free functions
 * at the end drive it in a fixed order: fill the selection, call Preparer, then ExecuterSelection.
 * Preparer reads the mode set by the filling, and the placement needs the width Preparer computes.
 * The buttons, and in user mode the edit of a row, lead to Terminer, which records the result and
 * releases the wait in ExecuterSelection.
 */
#include "controller/selection/EcranSelection.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>

#include "controls/boutons/BRbsSkinButton.h"
#include "foundation/application/AttenteImbriquee.h"
#include "foundation/application/MessageSimple.h"
#include "lists/liste/DessinTexte.h"
#include "lists/liste/ListeTessel.h"
#include "lists/skinliste/SkinListe.h"

namespace {

constexpr int HauteurPanelBoutons = 30;

// The mark is drawn around the cell's centre, 12 px wide and 9 high, whatever the cell's size. The
// painter is the list's, so save and restore keep the green pen and the antialiasing from reaching
// the cells drawn next.
void DessinerCocheSelection(QPainter& p, const QRect& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x1E, 0x9E, 0x2E), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const QPoint c = r.center();
  QPainterPath chemin;
  chemin.moveTo(c.x() - 6, c.y());
  chemin.lineTo(c.x() - 2, c.y() + 4);
  chemin.lineTo(c.x() + 6, c.y() - 5);
  p.drawPath(chemin);
  p.restore();
}

QRect EcranDe(const QWidget* w) {
  const QScreen* ecran = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  return ecran ? ecran->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

TEcranSelec::TEcranSelec(QWidget* parent) : TBRSkinFormArrondie(parent) {
  setObjectName(QStringLiteral("EcranSelec"));
  SetCaption(TSelectionUtilisateurs::Titre());
  FListe = new TBRSkinListe(this);
  FListe->setObjectName(QStringLiteral("ListeSelection"));
  FPanelBoutons = new QWidget(this);
  FPanelBoutons->setObjectName(QStringLiteral("PanelBoutons"));
  FBoutonAnnuler = new TBRbsSkinButton(FPanelBoutons);
  FBoutonAnnuler->setObjectName(QStringLiteral("BoutonAnnuler"));
  FBoutonAnnuler->SetCaption(TSelectionUtilisateurs::TitreAnnuler());
  FBoutonAnnuler->OnClick = [this](QObject*) { Terminer(ResultatAnnuler); };
  FBoutonValider = new TBRbsSkinButton(FPanelBoutons);
  FBoutonValider->setObjectName(QStringLiteral("BoutonValider"));
  FBoutonValider->SetCaption(TSelectionUtilisateurs::TitreValider());
  FBoutonValider->OnClick = [this](QObject*) { BoutonValiderClick(); };
  FListe->Modele().SetDefaultRowHeight(TSelectionUtilisateurs::HauteurLigne);
}

TEcranSelec::~TEcranSelec() {
  if (FAttente) FAttente->Terminer();
}

// The width is the sum of the columns plus the scroll bar and 12 px. The columns make 45 + 150 +
// 150 = 345 for administrators and 300 for users.
void TEcranSelec::Preparer() {
  (void)FListe->ViderColonnes(false);
  const bool admins = FSelection.Mode() == TModeSelection::Administrateurs;
  int largeur = 0;
  const std::vector<TColonneSelection>& colonnes = FSelection.Colonnes();
  for (std::size_t i = 0; i < colonnes.size(); ++i) {
    const int col = int(i);
    const QString titre = colonnes[i].Titre;
    TTesselDrawCellProcObj dessinTitre;
    // Only the administrators' grid has a title row; in user mode the title callback stays empty.
    if (admins)
      dessinTitre = [col, titre](TTesselStringList* l, int32_t, int32_t, TListTesselDrawState, QRect r) {
        QFont f = l->Canvas()->font();
        f.setBold(true);
        l->Canvas()->setFont(f);
        DessinerTitreColonne(*l->Canvas(), r, titre, true);
        if (col == 0) DessinerCocheSelection(*l->Canvas(), r);
      };
    auto dessin = [this, col](TTesselStringList* l, int32_t, int32_t row, TListTesselDrawState, QRect r) {
      Dessiner(l, col, row, r);
    };
    auto edition = [this](TTesselStringList*, int32_t, int32_t row, TypeToucheDeValidation&, bool& continuer) {
      continuer = false;
      Editer(row);
    };
    FListe->Colonnes().AjouterColonneObjet(QString::fromLatin1(colonnes[i].Nom), colonnes[i].Largeur, dessinTitre, {},
                                           dessin, edition);
    largeur += colonnes[i].Largeur;
  }
  TModeleGrille& m = FListe->Modele();
  m.SetFixedRows(admins ? 1 : 0);
  m.SetTesselOptions(admins ? AvecModification : (AvecMultiSelec | AvecModification));
  const int barre = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  resize(largeur + barre + 12, height());
}

void TEcranSelec::Dessiner(TTesselStringList* l, int32_t col, int32_t row, QRect r) {
  // The grid counts its fixed rows, the selection does not: under the administrators' title row,
  // grid row 1 is data row 0.
  const int ligne = row - FListe->Modele().FixedRows();
  QPainter& p = *l->Canvas();
  const bool admins = FSelection.Mode() == TModeSelection::Administrateurs;
  DessinerTexteCellule(p, r, 3, admins ? Qt::AlignHCenter : Qt::AlignLeft, FSelection.TexteCellule(col, ligne), 0);
  // The existence test hides the tick of a user deleted meanwhile, whose texts are empty too.
  if (admins && col == 0 && FSelection.UtilisateurDeLigne(ligne) && FSelection.Coche(ligne)) DessinerCocheSelection(p, r);
}

// For administrators a row edit only flips the mark in memory; nothing is written before the
// validation. For users it assigns and closes at once through Terminer, bypassing FValidation,
// which would assign the same rows a second time.
void TEcranSelec::Editer(int32_t row) {
  const int ligne = row - FListe->Modele().FixedRows();
  if (FSelection.Mode() == TModeSelection::Administrateurs) {
    FSelection.Inverser(ligne);
    FListe->update();
    FListe->Liste()->update();
    return;
  }
  std::vector<int> lignes;
  for (int n = 1; n <= FListe->Liste()->GetNombreLignesSelectionnees(); ++n)
    lignes.push_back(FListe->Liste()->GetLigneSelectionnee(n) - 1);  // 1-based data rows
  // With nothing selected, the edited row alone is assigned.
  if (lignes.empty()) lignes.push_back(ligne);
  FSelection.AffecterSelection(lignes);
  Terminer(ResultatOk);
}

void TEcranSelec::BoutonValiderClick() {
  // A validation that answers false leaves the window open; ValiderAdministrateurs does so when
  // the administration group is gone.
  if (!FValidation || FValidation()) Terminer(ResultatOk);
}

void TEcranSelec::Terminer(int resultat) {
  // The result is stored before the wait is released, because ExecuterSelection reads it once the
  // wait returns and takes 0 for a cancel.
  FModalResult = resultat;
  hide();
  if (FAttente) FAttente->Terminer();
}

int TEcranSelec::ExecuterSelection(const QRect& rectangle, std::function<bool()> validation) {
  FListe->Liste()->ViderLignesSelectionnees();
  FListe->Liste()->MettreAJourNombreLignes(FSelection.NombreLignes(), 0);
  // At most 12 data rows show, plus the title row. Five administrators give 6 rows of 18 px, so
  // the height is 108 + 30 + 48 = 186 px.
  const int lignes = std::min(FSelection.NombreLignes(), 12) + FListe->Modele().FixedRows();
  resize(width(), lignes * (TSelectionUtilisateurs::HauteurLigne + 1) + HauteurPanelBoutons + 48);
  setGeometry(TSelectionUtilisateurs::Placer(rectangle, geometry(), EcranDe(this)));
  FValidation = std::move(validation);
  FModalResult = 0;
  show();
  TAttenteImbriquee attente;
  attente.SurveillerDestruction(this);
  // The wait lives on this stack frame, so FAttente must be null again once Attendre has returned.
  FAttente = &attente;
  const TAttenteImbriquee::TFin fin = attente.Attendre(TAttenteImbriquee::SansDelai);
  FAttente = nullptr;
  // A program quit overrides a result already given, and a loop that ends without a result counts
  // as a cancel.
  if (fin == TAttenteImbriquee::TFin::Quitter || !FModalResult) FModalResult = ResultatAnnuler;
  hide();
  return FModalResult;
}

void TEcranSelec::resizeEvent(QResizeEvent* evenement) {
  TBRSkinFormArrondie::resizeEvent(evenement);
  Disposer();
}

void TEcranSelec::Disposer() {
  const QRect zone = contentsRect().adjusted(4, 4, -4, -4);
  FPanelBoutons->setGeometry(zone.left(), zone.bottom() - HauteurPanelBoutons + 1, zone.width(), HauteurPanelBoutons);
  const int moitie = FPanelBoutons->width() / 2;
  FBoutonAnnuler->setGeometry(0, 3, moitie, HauteurPanelBoutons - 6);
  FBoutonValider->setGeometry(moitie, 3, moitie, HauteurPanelBoutons - 6);
  FListe->setGeometry(zone.left(), zone.top(), zone.width(), std::max(FPanelBoutons->y() - zone.top() - 2, 0));
}

namespace {

bool ExecuterChoix(QWidget* liste, TEcranSelec& ecran, bool aGauche, std::function<bool()> validation) {
  // Without a list the rectangle stays null at 0,0, and Placer then leaves the window where it is.
  QRect rectangle;
  if (liste) {
    rectangle = QRect(liste->mapToGlobal(QPoint(0, 0)), liste->size());
    if (aGauche) rectangle.moveLeft(rectangle.left() - ecran.width());
  }
  return ecran.ExecuterSelection(rectangle, std::move(validation)) == TEcranSelec::ResultatOk;
}

}  // namespace

bool ChoisirAdministrateursPlanning(QWidget* liste, uint32_t planning, bool aDroite) {
  auto ecran = std::make_unique<TEcranSelec>();
  TMessageEcran message;
  // The filling can fail without a message, for instance with no user base; the answer is then
  // false with nothing shown.
  if (!ecran->Selection().RemplirAdministrateurs(planning, message)) {
    if (!message.Vide()) AfficherInformation(message.Texte, message.Titre);
    return false;
  }
  ecran->Preparer();
  TEcranSelec* e = ecran.get();
  return ExecuterChoix(liste, *ecran, !aDroite, [e] { return e->Selection().ValiderAdministrateurs(); });
}

bool ChoisirUtilisateursAAffecter(QWidget* liste, uint32_t groupe, uint32_t planning) {
  auto ecran = std::make_unique<TEcranSelec>();
  TMessageEcran message;
  if (!ecran->Selection().RemplirUtilisateurs(groupe, planning, message)) {
    if (!message.Vide()) AfficherInformation(message.Texte, message.Titre);
    return false;
  }
  ecran->Preparer();
  TEcranSelec* e = ecran.get();
  return ExecuterChoix(liste, *ecran, false, [e] {
    std::vector<int> lignes;
    TTesselStringList* l = e->ListeSelection()->Liste();
    for (int n = 1; n <= l->GetNombreLignesSelectionnees(); ++n)
      lignes.push_back(l->GetLigneSelectionnee(n) - 1);  // 1-based data rows
    e->Selection().AffecterSelection(lignes);
    return true;
  });
}
