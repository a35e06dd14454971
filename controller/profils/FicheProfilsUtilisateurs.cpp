/*
 * Shows the usage profiles on the left and, for the selected one, its categories, rights and
 * automatic disconnection delay on the right. The rights boxes are built once from a table, then
 * hidden, shown and refilled; the profile's kind and the remembered category choose the one that
 * appears. User actions go to FLogique first, then the widgets are reread from it by Actualiser,
 * AfficherDroits and AfficherBoite. A profile's selection leads to a category's, which leads to a
 * box, so the profile must be set first. Positions are computed in Disposer and DisposerDetails,
 * partly from values stored on the widgets as dynamic properties.
 */
#include "controller/profils/FicheProfilsUtilisateurs.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "controls/cases/BRCheckBox.h"
#include "controls/couleurs/UtilitairesCouleur.h"
#include "controls/enveloppes/PanelSkin.h"
#include "controls/groupes/GroupBox.h"
#include "controls/titres/PanelTitre.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/ChainesRessource.h"
#include "lists/liste/DessinTexte.h"
#include "lists/liste/ListeTessel.h"
#include "lists/panneaux/TesselPanel.h"
#include "lists/saisies/RoutinesSaisie.h"
#include "lists/skinliste/SkinListe.h"
#include "userbase/ecrans/WrappersBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_TitreListe, "Profils d'utilisation");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_Categorie, "Catégorie");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_GBMatieres, "Autorisations concernant les matières");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_GBPromotions, "Autorisations concernant les promotions");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_GBEnseignants, "Autorisations concernant les enseignants");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_GBSalles, "Autorisations concernant les salles");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_GBCours, "Autorisations concernant les cours");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_GBGeneralites, "Autorisations concernant les généralités");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_GBCursus, "Autorisations concernant les cursus");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_GBCalendriers, "Autorisations concernant les calendriers");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_GBEtudiants, "Autorisations concernant les étudiants");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_GBGroupesTravail, "Groupes de travail");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_GBDeconnexion, "Déconnexion automatique");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_Promotions, "Promotions");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_TDEtOptions, "TD et options");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_Etudiants, "Étudiants");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_Parents, "Parents");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_GestionSalles, "Gestion des salles dans les cours");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_SalleToujours,
               "Un utilisateur ayant accès à une salle pourra toujours l'affecter à un cours dont l'accès n'est pas "
               "limité");
RESOURCESTRING(EcrListeProfilsUtilisateurs_RS_RenvoiPNet,
               "(*) Autorisations utilisées aussi lors de la connexion à l'Vazaru Vuravavodav");

namespace {

constexpr int LargeurGaucheProfils = 240;
constexpr int LargeurCategories = 160;
constexpr int HauteurMaxBoite = 280;
constexpr int HauteurDeconnexion = 44;
// Both the step between two lines and the height of a check box, so stacked boxes touch without
// overlapping.
constexpr int PasCase = 17;
// The category list has one title row, so its first category is on row 1.
constexpr int LigneCategorie = 1;

// One line of a rights box: a right's box, or a label (Droit < 0).
struct TLigneBoite {
  int Droit;
  // Required when Droit is negative, since ConstruireBoites dereferences it; a right's box takes
  // its text from LibelleDroit instead.
  const TChaineRessource* Libelle = nullptr;
  // False: the box does not follow the entry its right depends on.
  bool AvecDependance = true;
};

// One rights box as data: ConstruireBoites turns it into widgets and AfficherBoite picks among
// them by Categorie and Variante.
struct TDescriptionBoite {
  const char* Nom;
  int Categorie;
  // 0 suits any kind of profile, 1 the kinds accepted by ListeToutes, 2 the others.
  int Variante;
  const TChaineRessource* Titre;
  bool Blanc;  // the title ends with a blank
  std::vector<TLigneBoite> Lignes;
  bool Renvoi;  // the footnote of the rights marked (*)
};

// Appended as the last line of the boxes whose Renvoi flag is set, so the table does not repeat
// it.
const TLigneBoite Renvoi{-1, &EcrListeProfilsUtilisateurs_RS_RenvoiPNet};

// The rights boxes in the form's order, top to bottom. Category 0's first
// six entries are its modification panel, shown only for the kinds that list
// every category.
const std::vector<TDescriptionBoite>& Boites() {
  using R = TLigneBoite;
  // A right may appear in several boxes, as 8 does in both variants of category 1, so an index
  // alone does not name one widget. Categories 4, 7 and 8 have variant 1 alone: for the other
  // kinds no box is shown for them. In category 0 the order matters, because the first six entries
  // are moved to the panel by position.
  static const std::vector<TDescriptionBoite> b = {
      {"GBAutorisationGeneraliteModif",
       0,
       0,
       &EcrListeProfilsUtilisateurs_RS_GBGeneralites,
       true,
       {R{0}, R{33}, R{34}, R{35}, R{45}, R{46}, R{37}, R{41}, R{42}, R{43}, R{44}},
       false},
      {"GBAutorisationMatiereModif",
       1,
       1,
       &EcrListeProfilsUtilisateurs_RS_GBMatieres,
       true,
       {R{8}, R{12}, R{13}, R{14}},
       false},
      {"GBAutorisationMatiere", 1, 2, &EcrListeProfilsUtilisateurs_RS_GBMatieres, true, {R{8}}, false},
      {"GBAutorisationProfModif",
       2,
       1,
       &EcrListeProfilsUtilisateurs_RS_GBEnseignants,
       true,
       {R{9, nullptr, false}, R{15}, R{16}, R{17}, R{62}},
       true},
      {"GBAutorisationProf",
       2,
       2,
       &EcrListeProfilsUtilisateurs_RS_GBEnseignants,
       true,
       {R{5}, R{6}, R{9}, R{61}},
       false},
      {"GBAutorisationDiplomeModif",
       3,
       1,
       &EcrListeProfilsUtilisateurs_RS_GBPromotions,
       true,
       {R{10}, R{-1, &EcrListeProfilsUtilisateurs_RS_Promotions}, R{18}, R{19}, R{20},
        R{-1, &EcrListeProfilsUtilisateurs_RS_TDEtOptions}, R{21}, R{22}, R{23}},
       true},
      {"GBAutorisationDiplome", 3, 2, &EcrListeProfilsUtilisateurs_RS_GBPromotions, true, {R{10}}, false},
      {"GBAutorisationEleveModif",
       4,
       1,
       &EcrListeProfilsUtilisateurs_RS_GBEtudiants,
       false,
       {R{-1, &EcrListeProfilsUtilisateurs_RS_Etudiants}, R{24}, R{25}, R{26},
        R{-1, &EcrListeProfilsUtilisateurs_RS_Parents}, R{58}, R{59}, R{60}},
       false},
      {"GBAutorisationSalleModif",
       5,
       1,
       &EcrListeProfilsUtilisateurs_RS_GBSalles,
       true,
       {R{11}, R{27}, R{28}, R{29}, R{-1, &EcrListeProfilsUtilisateurs_RS_GestionSalles}, R{2}, R{3}, R{4}, R{56},
        R{57}, R{-1, &EcrListeProfilsUtilisateurs_RS_SalleToujours}},
       true},
      {"GBAutorisationSalle", 5, 2, &EcrListeProfilsUtilisateurs_RS_GBSalles, true, {R{11}, R{36}}, false},
      {"GBAutorisationCoursModif",
       6,
       1,
       &EcrListeProfilsUtilisateurs_RS_GBCours,
       true,
       {R{30}, R{31}, R{32}, R{-1, &EcrListeProfilsUtilisateurs_RS_GestionSalles}, R{2}, R{3}, R{4}, R{56}, R{57},
        R{-1, &EcrListeProfilsUtilisateurs_RS_SalleToujours}},
       true},
      {"GBAutorisationCours", 6, 2, &EcrListeProfilsUtilisateurs_RS_GBCours, true, {R{7}}, false},
      {"GBAutorisationCursusModif", 7, 1, &EcrListeProfilsUtilisateurs_RS_GBCursus, true, {R{38}, R{39}, R{40}}, false},
      {"GBAutorisationCalendriers",
       8,
       1,
       &EcrListeProfilsUtilisateurs_RS_GBCalendriers,
       true,
       {R{47}, R{48}, R{49}},
       false},
      {"GBAutorisationAccesOnglets",
       9,
       0,
       &EcrListeProfilsUtilisateurs_RS_GBGroupesTravail,
       true,
       {R{50}, R{51}, R{52}, R{53}, R{54}},
       true},
  };
  return b;
}

QString LibelleDroit(int droit) {
  // A linear search of the rules; an index without a rule gives an empty caption.
  for (const TRegleDroit& r : TProfilsUtilisation::Regles())
    if (r.Index == droit) return r.Libelle;
  return QString();
}

bool ListeToutes(TypeGenreAutorisation genre) {
  return genre == TypeGenreAutorisation::GA_Admin || genre == TypeGenreAutorisation::GA_Modif;
}

// Runs `action` on a left release over the watched widget.
class TClicSouris : public QObject {
 public:
  // Being a child of the watched widget, the filter is deleted with it, which is why callers
  // create one without keeping the pointer.
  TClicSouris(QWidget* cible, std::function<void()> action) : QObject(cible), FAction(std::move(action)) {
    cible->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    // The type is tested before the cast, which is valid for mouse events alone.
    if (evenement->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton && FAction) {
      FAction();
      // The release is consumed: the watched widget does not receive it.
      return true;
    }
    return QObject::eventFilter(objet, evenement);
  }

 private:
  std::function<void()> FAction;
};

void TitreProfilsEnGras(TTesselStringList* l, const QRect& r, const QString& titre) {
  QPainter& p = *l->Canvas();
  // The painter is the list's own, shared with the other cells; save and restore keep the bold
  // font from spreading to them.
  p.save();
  QFont f = p.font();
  f.setBold(true);
  p.setFont(f);
  DessinerTitreColonne(p, r, titre, true);
  p.restore();
}

}  // namespace

TFicheProfilsUtilisateurs::TFicheProfilsUtilisateurs(QWidget* parent, TNumeroConnecte connecte)
    : TBRSkinFrame(parent), FConnecte(std::move(connecte)) {
  setObjectName(QStringLiteral("FicheProfilsUtilisateurs"));
  FPanelPrincipal = new TTesselPanel(this);
  FPanelPrincipal->setObjectName(QStringLiteral("PanelPrincipal"));
  FPanelGauche = new QWidget(FPanelPrincipal);
  FPanelGauche->setObjectName(QStringLiteral("PanelGauche"));
  FPanelDroit = new QWidget(FPanelPrincipal);
  FPanelDroit->setObjectName(QStringLiteral("PanelDroit"));
  FTitreGauche = new TBRSkinPanelTitre(FPanelGauche);
  FTitreGauche->setObjectName(QStringLiteral("TitreListeProfils"));
  FTitreGauche->SetCaption(QLatin1Char(' ') + ChargerChaine(EcrListeProfilsUtilisateurs_RS_TitreListe));
  FTitreGauche->SetBoutonAide(true);
  FTitreGauche->SetIdentifiantAide(QStringLiteral("MFicheProfilsUtilisation"));
  FListeProfils = new TBRSkinListe(FPanelGauche);
  FListeProfils->setObjectName(QStringLiteral("ListeProfilsUtilisateurs"));
  FTitreDroit = new TBRSkinPanelTitre(FPanelDroit);
  FTitreDroit->setObjectName(QStringLiteral("PanelTitreAutorisations"));
  FTitreDroit->SetBoutonAide(true);
  FTitreDroit->SetIdentifiantAide(QStringLiteral("MFicheProfil"));
  FTitreDroit->SetCaption(FLogique.TitreAutorisations());
  FPanelDetails = new QWidget(FPanelDroit);
  FPanelDetails->setObjectName(QStringLiteral("PanelDetailsAutorisations"));
  FListeCategorie = new TBRSkinListe(FPanelDetails);
  FListeCategorie->setObjectName(QStringLiteral("ListeCategorie"));
  ConstruireBoites();

  FBoiteDeconnexion = new TBRSkinGroupBox(FPanelDetails);
  FBoiteDeconnexion->setObjectName(QStringLiteral("GBDeconnexionAutomatique"));
  FBoiteDeconnexion->SetCaption(ChargerChaine(EcrListeProfilsUtilisateurs_RS_GBDeconnexion));
  const QStringList legende = TProfilsUtilisation::LegendeDeconnexion();
  FCaseDeconnexion = new TBRSkinCheckBox(FBoiteDeconnexion);
  FCaseDeconnexion->setObjectName(QStringLiteral("CBDeconnexionAutomatique"));
  FCaseDeconnexion->SetCaption(legende.value(0));
  // Actualiser follows the write because the delay field is enabled or disabled by the stored
  // value.
  FCaseDeconnexion->SetOnClick([this](QObject*) {
    FLogique.SetDeconnexionAuto(FCaseDeconnexion->Checked());
    Actualiser();
  });
  FEditDelai = new TBRbsSkinPanelEdit(FBoiteDeconnexion);
  FEditDelai->setObjectName(QStringLiteral("EditDelaiDeconnexion"));
  new TClicSouris(FEditDelai, [this] { EditerDelai(); });
  FLabelFinDeconnexion = new QLabel(legende.value(1), FBoiteDeconnexion);
  FLabelFinDeconnexion->setObjectName(QStringLiteral("LabelFinDeconnexionAutomatique"));
  // A click on the end of the sentence flips the box, while one on the field in its middle opens
  // the delay.
  new TClicSouris(FLabelFinDeconnexion, [this] { FCaseDeconnexion->SetChecked(!FCaseDeconnexion->Checked()); });

  TModeleGrille& m = FListeProfils->Modele();
  m.SetTesselOptions(AvecCreation | AvecSuppression | AvecModification);
  m.SetFixedRows(TProfilsUtilisation::FixedRows);
  m.LibelleCreationCourt = TProfilsUtilisation::TexteCreationCourt();
  m.LibelleCreationLong = TProfilsUtilisation::TexteCreationLong();
  FListeProfils->SurSelection = [this](QObject*) { SelectionProfils(); };
  FListeProfils->SurSuppression = [this](QObject*) { Supprimer(); };
  // Returning false refuses the edit, after the reason has been shown. The cell's Y is already a
  // list row.
  auto requete = [this](QObject*, TListCoord cellule) {
    const QString refus = FLogique.RefusModification(cellule.Y);
    Montrer(refus);
    return refus.isEmpty();
  };
  FListeProfils->SurRequeteModification = requete;
  FListeProfils->SurRequeteSuppression = [this](QObject*, TListCoord) {
    TTesselStringList* l = FListeProfils->Liste();
    const QString refus = FLogique.RefusModification(l->GetLigneSelectionnee(1) + TProfilsUtilisation::FixedRows - 1);
    Montrer(refus);
    return refus.isEmpty();
  };
  FListeProfils->SurAccederInfoFantome = [this](QObject*, int32_t, int32_t) {
    TTesselStringList* l = FListeProfils->Liste();
    return FLogique.InfoFantome(l->GetLigneSelectionnee(1) + TProfilsUtilisation::FixedRows - 1);
  };
  FListeCategorie->Modele().SetFixedRows(LigneCategorie);
  FListeCategorie->Modele().SetTesselOptions(0);
  FListeCategorie->SurSelection = [this](QObject*) { SelectionCategorie(); };
  for (TBRSkinListe* l : {FListeProfils, FListeCategorie}) {
    l->SurAvancer = [](QObject*, int32_t, int32_t) {};
    l->SurAccederAuPremier = [](QObject*, int32_t, int32_t) {};
  }
  // The columns must exist before the two calls below: Actualiser ends in DisposerDetails, which
  // measures the category column, and Disposer measures the second profile column.
  DeclarerColonnes();
  Actualiser();
  Disposer();
}

int32_t TFicheProfilsUtilisateurs::QueryInterface(const TGUID& iid, void** objet) {
  // The cast yields the address of the IActualisable part, which under multiple inheritance may
  // differ from that of the object itself. Other interfaces are left to the skinnable base.
  if (iid == IActualisable::IID) {
    *objet = static_cast<IActualisable*>(this);
    return S_OK;
  }
  return TImplementeSkinnable<TBRCustomSkinnable>::QueryInterface(iid, objet);
}

// Creates the widgets of the table once and notes their vertical place in properties; their real
// geometry waits for DisposerDetails, when the width is known.
void TFicheProfilsUtilisateurs::ConstruireBoites() {
  for (const TDescriptionBoite& d : Boites()) {
    TBoite boite{d.Categorie, d.Variante, new TBRSkinGroupBox(FPanelDetails), {}};
    boite.Boite->setObjectName(QString::fromLatin1(d.Nom));
    boite.Boite->SetCaption(ChargerChaine(*d.Titre) + (d.Blanc ? QStringLiteral(" ") : QString()));
    boite.Boite->hide();
    QWidget* hote = boite.Boite;
    // Category 0 alone gets an inner panel, so that its first six rights can be hidden together.
    if (d.Categorie == 0) {
      boite.PanelModif = new QWidget(boite.Boite);
      boite.PanelModif->setObjectName(QStringLiteral("PanelModif"));
    }
    // Two running heights: y in the box, starting at 20 from its top, and yModif in the inner
    // panel, starting at its own top.
    int y = 20, yModif = 0;
    std::vector<TLigneBoite> lignes = d.Lignes;
    if (d.Renvoi) lignes.push_back(Renvoi);
    for (std::size_t i = 0; i < lignes.size(); ++i) {
      const TLigneBoite& l = lignes[i];
      QWidget* parent = boite.PanelModif && i < 6 ? boite.PanelModif : hote;
      // A reference, so that the additions below move the height of the parent that received the
      // line.
      int& position = parent == hote ? y : yModif;
      // At the seventh line the box resumes below the panel: six lines of 17 make 102, so y goes
      // from 20 to 122.
      if (boite.PanelModif && i == 6) y += yModif;
      if (l.Droit < 0) {
        auto* label = new QLabel(ChargerChaine(*l.Libelle), parent);
        label->setWordWrap(true);
        // The footnote and the note on rooms stay in plain type; the remaining labels are headings
        // over the rights that follow.
        if (l.Libelle != &EcrListeProfilsUtilisateurs_RS_RenvoiPNet &&
            l.Libelle != &EcrListeProfilsUtilisateurs_RS_SalleToujours) {
          QFont f = label->font();
          f.setBold(true);
          label->setFont(f);
        }
        // The long note on rooms gets room for two lines, 34 pixels, and the next line starts
        // below them.
        const int hauteur = l.Libelle == &EcrListeProfilsUtilisateurs_RS_SalleToujours ? 2 * PasCase : PasCase;
        // DisposerDetails reads these back. A child of the box without kv_ligne is not placed
        // there, and one without kv_hauteur is given PasCase.
        label->setProperty("kv_ligne", position);
        label->setProperty("kv_hauteur", hauteur);
        position += hauteur;
        continue;
      }
      auto* c = new TBRSkinCheckBox(parent);
      c->setObjectName(QStringLiteral("SB%1").arg(l.Droit));
      c->SetCaption(LibelleDroit(l.Droit));
      c->setProperty("kv_ligne", position);
      // Copied for the click handler, which outlives the local list of lines that l refers to.
      const int droit = l.Droit;
      const bool dependance = l.AvecDependance;
      c->SetOnClick([this, c, droit, dependance](QObject*) {
        (void)FLogique.CliquerDroit(droit, c->Checked(), dependance);
        // Rereads the rights instead of trusting the click: one right may change others, and the
        // box clicked goes back to the stored value if the logic did not keep the change.
        AfficherDroits();
      });
      boite.Cases.push_back({c, l.Droit, l.AvecDependance});
      position += PasCase;
    }
    // Kept for DisposerDetails, which needs it to size the panel and to lift the lines below when
    // the panel is hidden.
    if (boite.PanelModif) boite.PanelModif->setProperty("kv_hauteur", yModif);
    FBoites.push_back(std::move(boite));
  }
}

void TFicheProfilsUtilisateurs::DeclarerColonnes() {
  (void)FListeProfils->ViderColonnes(false);
  const std::vector<TColonneProfils>& colonnes = TProfilsUtilisation::Colonnes();
  for (std::size_t i = 0; i < colonnes.size(); ++i) {
    // A copy, because the drawing function that captures it runs long after this loop.
    const QString titre = colonnes[i].Titre;
    const int col = int(i);
    TTesselDrawCellProcObj creation;
    if (col == 0) creation = [](TTesselStringList*, int32_t, int32_t, TListTesselDrawState, QRect) {};
    // The first column edits the name. The others open no editor: they set continuer to false and
    // ask whether to switch the profile's type.
    TTesselEditCellProcObj edition;
    if (col == 0)
      edition = [this](TTesselStringList* l, int32_t c, int32_t row, TypeToucheDeValidation& touche, bool& continuer) {
        EditerNom(l, c, row, touche, continuer);
      };
    else
      edition = [this](TTesselStringList*, int32_t, int32_t row, TypeToucheDeValidation&, bool& continuer) {
        continuer = false;
        BasculerType(row);
      };
    FListeProfils->Colonnes().AjouterColonneObjet(
        QString::fromLatin1(colonnes[i].Nom), colonnes[i].Largeur,
        [titre](TTesselStringList* l, int32_t, int32_t, TListTesselDrawState, QRect r) {
          TitreProfilsEnGras(l, r, titre);
        },
        creation,
        [this, col](TTesselStringList* l, int32_t, int32_t row, TListTesselDrawState etat, QRect r) {
          QPainter& p = *l->Canvas();
          // A selected row keeps the brush already set by the list, so the selection colour is not
          // painted over.
          if (!(etat & gdSelected))
            p.setBrush(FLogique.LigneLegere(row) ? CouleurQt(FListeProfils->GetCouleurLegereListe())
                                                 : QColor(Qt::white));
          DessinerTexteCellule(p, r, 1, Qt::AlignLeft, FLogique.TexteCellule(col, row), 0);
        },
        edition);
  }
  FListeProfils->Colonnes().SetOrdreEdition(1, 1);

  (void)FListeCategorie->ViderColonnes(false);
  const QString titre = ChargerChaine(EcrListeProfilsUtilisateurs_RS_Categorie);
  FListeCategorie->Colonnes().AjouterColonneObjet(
      QStringLiteral("0"), 132,
      [titre](TTesselStringList* l, int32_t, int32_t, TListTesselDrawState, QRect r) {
        TitreProfilsEnGras(l, r, titre);
      },
      TTesselDrawCellProcObj(),
      [this](TTesselStringList* l, int32_t, int32_t row, TListTesselDrawState, QRect r) {
        TypeGroupeUtilisateurs g;
        const IPtr<IGestionBaseUtilisateurs> gestion = GetGestionBaseUtilisateurs();
        TBaseXiUtilisateurs* base = gestion ? gestion->GetBaseXi() : nullptr;
        if (!base || !base->Groupes().LireArticle(FLogique.ProfilCourant(), g)) return;
        // The categories depend on the profile's kind, so a row has a meaning only through this
        // profile's list.
        const std::vector<int> c = TProfilsUtilisation::Categories(g.Autorisations);
        const int rang = row - LigneCategorie;
        // Keeps the access in range when the list has more rows than the profile's kind has
        // categories; such a cell stays blank.
        if (rang < 0 || rang >= int(c.size())) return;
        DessinerTexteCellule(*l->Canvas(), r, 1, Qt::AlignLeft,
                             TProfilsUtilisation::TitreCategorie(c[std::size_t(rang)], g.Autorisations), 0);
      },
      TTesselEditCellProcObj());
  FListeCategorie->Colonnes().SetOrdreEdition(1, 1);
}

// Rereads the whole screen from the logic, apart from the choice of the rights box, which is left
// to AfficherBoite. The profile part is skipped when none is selected or its article cannot be
// read.
void TFicheProfilsUtilisateurs::Actualiser() {
  {
    const IPtr<IGestionBaseUtilisateurs> gestion = GetGestionBaseUtilisateurs();
    TBaseXiUtilisateurs* base = gestion ? gestion->GetBaseXi() : nullptr;
    const uint32_t numero = FConnecte ? FConnecte() : 0;
    // FConnecte gives an article number here while the logic wants an Ident, hence the conversion,
    // redone at each refresh so that a change of login is seen.
    FLogique.DefinirConnecte(base && numero ? base->Utilisateurs().IdentParNumero(numero) : 0);
  }
  FListeProfils->Liste()->MettreAJourNombreLignes(FLogique.NombreLignesDonnees(), 1);
  FPanelDetails->setVisible(FLogique.ProfilCourant() != 0);
  FTitreDroit->SetCaption(FLogique.TitreAutorisations());
  const IPtr<IGestionBaseUtilisateurs> gestion = GetGestionBaseUtilisateurs();
  TBaseXiUtilisateurs* base = gestion ? gestion->GetBaseXi() : nullptr;
  TypeGroupeUtilisateurs g;
  if (base && FLogique.ProfilCourant() && base->Groupes().LireArticle(FLogique.ProfilCourant(), g)) {
    // The number of categories varies with the kind of profile, so the row count is set before the
    // list is redrawn.
    FListeCategorie->Liste()->MettreAJourNombreLignes(int(TProfilsUtilisation::Categories(g.Autorisations).size()), 1);
    FListeCategorie->show();
    AfficherDroits();
    // Set without the event, otherwise the box's own handler would write the value back and call
    // Actualiser again.
    FCaseDeconnexion->SetCheckedSansEvenement(FLogique.DeconnexionAuto());
    FEditDelai->setEnabled(FLogique.DeconnexionAuto());
    FEditDelai->SetCaption(QString::number(FLogique.DelaiMinutes()));
  }
  FListeProfils->update();
  FListeCategorie->update();
  // Comes last because the width of the category column, measured from the new contents, decides
  // where the boxes start.
  DisposerDetails();
}

// Fills the hidden boxes too, so showing another box later needs no refill. A right's box is
// disabled when the logic finds it inactive, according to its own dependence flag.
void TFicheProfilsUtilisateurs::AfficherDroits() {
  const TypeDroitsFonctionnels d = FLogique.Droits();
  for (TBoite& b : FBoites)
    for (TCase& c : b.Cases) {
      c.Case->SetCheckedSansEvenement(TProfilsUtilisation::Entree(d, c.Droit));
      c.Case->setEnabled(FLogique.BoiteActive(c.Droit, c.AvecDependance));
    }
}

void TFicheProfilsUtilisateurs::AfficherBoite() {
  // Hiding first leaves at most one box shown, which BoiteVisible relies on, and none when the
  // profile cannot be read.
  for (TBoite& b : FBoites) b.Boite->hide();
  const IPtr<IGestionBaseUtilisateurs> gestion = GetGestionBaseUtilisateurs();
  TBaseXiUtilisateurs* base = gestion ? gestion->GetBaseXi() : nullptr;
  TypeGroupeUtilisateurs g;
  if (!base || !base->Groupes().LireArticle(FLogique.ProfilCourant(), g)) return;
  const int variante = ListeToutes(g.Autorisations) ? 1 : 2;
  for (TBoite& b : FBoites) {
    // For category 1, a profile of kind GA_Modif gets GBAutorisationMatiereModif and one outside
    // ListeToutes gets GBAutorisationMatiere. A variant of 0 passes for both.
    if (b.Categorie != FLogique.CategorieMemorisee() || (b.Variante != 0 && b.Variante != variante)) continue;
    if (b.PanelModif) b.PanelModif->setVisible(variante == 1);
    b.Boite->show();
    break;
  }
  // The inner panel may just have been shown or hidden, which moves the lines beneath it.
  DisposerDetails();
}

// Asks for each box's own hidden state, so the answer does not depend on the frame being on
// screen.
TBRSkinGroupBox* TFicheProfilsUtilisateurs::BoiteVisible() const {
  for (const TBoite& b : FBoites)
    if (!b.Boite->isHidden()) return b.Boite;
  return nullptr;
}

// Searches the shown box alone, as the same right can have a widget in several. The inner panel is
// tested separately because hiding it does not mark its children as hidden. Gives null when the
// right is not on display.
TBRSkinCheckBox* TFicheProfilsUtilisateurs::CaseDroit(int index) const {
  for (const TBoite& b : FBoites) {
    if (b.Boite->isHidden()) continue;
    for (const TCase& c : b.Cases)
      if (c.Droit == index && !c.Case->isHidden() &&
          (!b.PanelModif || c.Case->parentWidget() != b.PanelModif || !b.PanelModif->isHidden()))
        return c.Case;
  }
  return nullptr;
}

void TFicheProfilsUtilisateurs::SelectionnerLigne(int row) {
  TTesselStringList* l = FListeProfils->Liste();
  l->ViderLignesSelectionnees();
  if (row >= TProfilsUtilisation::FixedRows) l->AjouterLigneSelectionnee(row - TProfilsUtilisation::FixedRows + 1);
  SelectionProfils();
}

void TFicheProfilsUtilisateurs::SelectionProfils() {
  TTesselStringList* l = FListeProfils->Liste();
  // With no profile or several selected, no profile is current: the details disappear and the
  // boxes are hidden.
  if (l->GetNombreLignesSelectionnees() != 1) {
    (void)FLogique.SelectionnerProfil(0);
    Actualiser();
    AfficherBoite();
    return;
  }
  const int row = l->GetLigneSelectionnee(1) + TProfilsUtilisation::FixedRows - 1;
  const int rang = FLogique.SelectionnerProfil(FLogique.ProfilDeLigne(row));
  // Must precede the selection of a category, because it gives the category list the row count of
  // the new profile.
  Actualiser();
  // The rank returned with the profile counts from 0; a negative one falls back to the first
  // category.
  SelectionnerCategorie(std::max(rang, 0));
}

void TFicheProfilsUtilisateurs::SelectionnerCategorie(int rang) {
  TTesselStringList* l = FListeCategorie->Liste();
  l->ViderLignesSelectionnees();
  // Ranks count from 0, selected lines from 1.
  l->AjouterLigneSelectionnee(rang + 1);
  SelectionCategorie();
}

void TFicheProfilsUtilisateurs::SelectionCategorie() {
  if (!FLogique.ProfilCourant()) return;
  TTesselStringList* l = FListeCategorie->Liste();
  // With no line selected the category already remembered is kept, and its box is shown again.
  if (l->GetNombreLignesSelectionnees() >= 1) FLogique.SelectionnerCategorie(l->GetLigneSelectionnee(1) - 1);
  Actualiser();
  AfficherBoite();
}

void TFicheProfilsUtilisateurs::Montrer(const QString& message) {
  if (!message.isEmpty()) AfficherInformation(message);
}

void TFicheProfilsUtilisateurs::EditerNom(TTesselStringList* l, int32_t col, int32_t row,
                                          TypeToucheDeValidation& touche, bool& continuer) {
  continuer = false;
  // Creation happens on the last fixed row, just above the first profile, and starts from an empty
  // text.
  const bool creation = row == TProfilsUtilisation::FixedRows - 1;
  const QString initial = creation ? QString() : FLogique.TexteCellule(0, row);
  // A refused name shows its reason and reopens the editor on the initial text. The loop ends on
  // an accepted name, or on an abandoned entry, which returns without a refresh.
  for (;;) {
    QString texte = initial;
    if (!SaisirTexteCellule(l, col, row, 32, true, true, ToucheValidationParDefaut, touche, texte)) return;
    const QString refus = FLogique.ValiderNom(row, creation, texte);
    Montrer(refus);
    if (refus.isEmpty()) break;
  }
  Actualiser();
}

void TFicheProfilsUtilisateurs::BasculerType(int32_t row) {
  if (row < TProfilsUtilisation::FixedRows) return;
  const QString question = FLogique.QuestionBascule(row);
  // An empty question means that the logic has nothing to propose for this row, so neither a
  // dialog nor a change follows.
  if (question.isEmpty() || !PoserQuestion(question)) return;
  FLogique.Basculer(row);
  // The change of kind can change both the variant to show and the list of categories, so the old
  // box is hidden and the selection restarts at the first category.
  for (TBoite& b : FBoites) b.Boite->hide();
  Actualiser();
  SelectionnerCategorie(0);
}

void TFicheProfilsUtilisateurs::Supprimer() {
  const QString question = FLogique.QuestionSuppression();
  if (question.isEmpty() || !PoserQuestion(question)) return;
  FLogique.SupprimerCourant();
  // Selected lines are positions: if kept, the selection could fall on the profile that takes the
  // deleted one's place.
  FListeProfils->Liste()->ViderLignesSelectionnees();
  Actualiser();
  AfficherBoite();
}

void TFicheProfilsUtilisateurs::EditerDelai() {
  // The click arrives through an event filter, which runs ahead of the field's own handling, so
  // the disabled state has to be tested here.
  if (!FLogique.ProfilCourant() || !FEditDelai->isEnabled()) return;
  int32_t minutes = FLogique.DelaiMinutes();
  TypeToucheDeValidation touche{};
  // The entry is bounded from 0 to DelaiMaxMinutes; an abandoned one leaves the stored delay
  // untouched.
  if (!SaisirEntierSurFacade(FEditDelai, false, 0, TProfilsUtilisation::DelaiMaxMinutes, true, true,
                             ToucheValidationTabulationEtRetour, touche, minutes, false, QString()))
    return;
  (void)FLogique.SetDelaiMinutes(minutes);
  Actualiser();
}

void TFicheProfilsUtilisateurs::resizeEvent(QResizeEvent* evenement) {
  TBRSkinFrame::resizeEvent(evenement);
  Disposer();
}

void TFicheProfilsUtilisateurs::Disposer() {
  FPanelPrincipal->setGeometry(rect());
  const QRect zone = FPanelPrincipal->contentsRect().adjusted(3, 3, -3, -3);
  FPanelGauche->setGeometry(zone.left(), zone.top(), LargeurGaucheProfils, zone.height());
  FTitreGauche->setGeometry(0, 0, LargeurGaucheProfils, 30);
  FListeProfils->setGeometry(0, 35, LargeurGaucheProfils, std::max(zone.height() - 35, 0));
  const int ideale = FListeProfils->GetLargeurColIdealeParNum(2);
  // An ideal width of zero or less is ignored and the declared width stays.
  if (ideale > 0) FListeProfils->Colonnes().SetLargeurColParNum(2, ideale);
  // QRect's right() is the last pixel inside, hence the +1 before the gap of 10. A left panel at
  // 3, 240 wide, has right() at 242, so the right panel starts at 253.
  const int gauche = FPanelGauche->geometry().right() + 1 + 10;
  // The floor at 0 keeps the width from going negative when the frame is narrower than the left
  // panel.
  FPanelDroit->setGeometry(gauche, zone.top(), std::max(zone.right() + 1 - gauche, 0), zone.height());
  FTitreDroit->setGeometry(0, 0, FPanelDroit->width(), 30);
  FPanelDetails->setGeometry(0, 35, FPanelDroit->width(), std::max(FPanelDroit->height() - 35, 0));
  DisposerDetails();
}

void TFicheProfilsUtilisateurs::DisposerDetails() {
  const int largeur = FPanelDetails->width();
  const int hauteur = FPanelDetails->height();
  // The disconnection box takes 44 plus a gap of 10 at the bottom, unless it is hidden: details
  // 400 high leave 346 to the categories.
  const int hautCategories = std::max(hauteur - (FBoiteDeconnexion->isHidden() ? 0 : HauteurDeconnexion + 10), 0);
  FListeCategorie->setGeometry(0, 0, LargeurCategories, hautCategories);
  const int ideale = FListeCategorie->GetLargeurColIdealeParNum(1);
  if (ideale > 0) FListeCategorie->Colonnes().SetLargeurColParNum(1, ideale);
  // The boxes start 10 pixels after the columns really needed, and at most 10 after the list's
  // full width.
  const int x = std::min(FListeCategorie->GetLargeurNecessaire(), LargeurCategories) + 10;
  const int largeurBoite = std::max(largeur - x, 0);
  const int hautBoite = std::min(HauteurMaxBoite, hautCategories);
  for (TBoite& b : FBoites) {
    b.Boite->setGeometry(x, 0, largeurBoite, hautBoite);
    int decalage = 0;
    if (b.PanelModif) {
      const int h = b.PanelModif->property("kv_hauteur").toInt();
      b.PanelModif->setGeometry(0, 20, largeurBoite, h);
      // With the inner panel hidden, the lines below it rise by its height: the seventh line of
      // category 0, noted at 122, is placed at 20.
      decalage = b.PanelModif->isHidden() ? -h : 0;
    }
    for (QObject* o : b.Boite->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      // Children without kv_ligne are left alone, and the inner panel has been placed above.
      if (!w || w == b.PanelModif || !w->property("kv_ligne").isValid()) continue;
      const int y = w->property("kv_ligne").toInt() + decalage;
      const QVariant h = w->property("kv_hauteur");
      w->setGeometry(10, y, largeurBoite - 20, h.isValid() ? h.toInt() : PasCase);
    }
    // Positions here are relative to the panel, so the shift does not apply to them.
    if (b.PanelModif)
      for (QObject* o : b.PanelModif->children())
        if (auto* w = qobject_cast<QWidget*>(o))
          w->setGeometry(10, w->property("kv_ligne").toInt(), largeurBoite - 20, PasCase);
  }
  // Sits 10 pixels under the categories: with details 400 high it goes from 356 to 400.
  FBoiteDeconnexion->setGeometry(0, hautCategories + 10, largeur, HauteurDeconnexion);
  // Measured from the caption, so the field that follows stays against the text whatever its
  // wording or font.
  const int largeurCase = QFontMetrics(FCaseDeconnexion->font()).horizontalAdvance(FCaseDeconnexion->Caption()) + 24;
  FCaseDeconnexion->setGeometry(10, 18, largeurCase, PasCase);
  // Overlaps the end of the check box by 3 pixels: a box 200 wide placed at 10 puts the field at
  // 207.
  FEditDelai->setGeometry(FCaseDeconnexion->geometry().right() + 1 - 3, 17, 40, 19);
  FLabelFinDeconnexion->adjustSize();
  // Starts 2 pixels after the field: with the field at 207 and 40 wide, the label is at 249.
  FLabelFinDeconnexion->move(FEditDelai->geometry().right() + 1 + 2, 19);
}
