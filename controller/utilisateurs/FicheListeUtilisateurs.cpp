/*
 * Puts the users screen together and turns its widget events into calls on FLogique, which holds
 * the rules. Construction creates the widgets, declares the columns, fills the list and then
 * places everything. An edit arrives in Editer, which asks FLogique to open the cell, runs the
 * input, hands the text back for validation and refreshes the list when the result asks for it.
 * Painting goes the other way: Dessiner reads the cell from FLogique by its list row. The rights
 * come from the user found in SetParent, and a recovery runs with the server functions kept in
 * FServeur.
 */
#include "controller/utilisateurs/FicheListeUtilisateurs.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>

#include "controller/demarrage/ControleurEnService.h"
#include "controller/acces/UtilisateurConnecte.h"
#include "controls/boutons/BRbsSkinButton.h"
#include "controls/couleurs/UtilitairesCouleur.h"
#include "controls/enveloppes/ComboSkin.h"
#include "controls/titres/PanelTitre.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/ChainesRessource.h"
#include "import/ecrans/EcrImportAsciiUtilisateur.h"
#include "import/ecrans/FicheImportLDAP.h"
#include "lists/dialogues/DialogueSystemeFichiers.h"
#include "lists/liste/DessinTexte.h"
#include "lists/liste/ListeTessel.h"
#include "lists/panneaux/TesselPanel.h"
#include "lists/saisies/RoutinesSaisie.h"
#include "network/adresses/ExceptionsReseau.h"
#include "network/composant/BRServeur.h"
#include "userbase/ecrans/WrappersBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"
#include "lists/skinliste/SkinListe.h"

RESOURCESTRING(EcrListeUtilisateurs_RS_Titre, "Utilisateurs Korvane");
RESOURCESTRING(EcrListeUtilisateurs_RS_Recuperer, "Récupérer les utilisateurs ... d'une version");
RESOURCESTRING(EcrListeUtilisateurs_RS_Valider, "Valider");
RESOURCESTRING(EcrListeUtilisateurs_RS_ImportLDAP, "Import LDAP");
RESOURCESTRING(EcrListeUtilisateurs_RS_ImportAscii, "Import ASCII");

namespace {

constexpr int HauteurPanelRecuperer = 34;

// The green check mark of the potential administrators.
void DessinerCoche(QPainter& p, const QRect& r) {
  // The painter is the list canvas itself, so hint, pen and brush are put back at the end and do
  // not leak into the next cell.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x1E, 0x9E, 0x2E), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const int y = r.center().y();
  QPainterPath chemin;
  // With r.left() = 100 and the centre at y = 50, the stroke goes from (101, 50) down to (105, 54)
  // and up to (112, 45).
  chemin.moveTo(r.left() + 1, y);
  chemin.lineTo(r.left() + 5, y + 4);
  chemin.lineTo(r.left() + 12, y - 5);
  p.drawPath(chemin);
  p.restore();
}

// The red padlock of the locked passwords.
void DessinerVerrou(QPainter& p, const QRect& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QColor rouge(0xC8, 0x1E, 0x1E);
  const int y = r.center().y();
  p.setPen(QPen(rouge, 1.6));
  p.setBrush(Qt::NoBrush);
  // Qt counts angles in sixteenths of a degree, so 180 * 16 draws the upper half of the ellipse.
  // Its middle lies at about y - 2, where the body below begins, so the shackle joins the body.
  p.drawArc(QRect(r.left() + 5, y - 7, 8, 9), 0, 180 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(rouge);
  p.drawRoundedRect(QRect(r.left() + 3, y - 2, 12, 8), 1.5, 1.5);
  p.restore();
}

}  // namespace

TFicheListeUtilisateurs::TFicheListeUtilisateurs(QWidget* parent) : TBRSkinFrame(parent) {
  setObjectName(QStringLiteral("FicheListeUtilisateurs"));
  FDossierRecuperation = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  FPanelPrincipal = new TTesselPanel(this);
  FPanelPrincipal->setObjectName(QStringLiteral("PanelPrincipal"));
  FPanelTitre = new TBRSkinPanelTitre(FPanelPrincipal);
  FPanelTitre->setObjectName(QStringLiteral("PanelTitre"));
  FPanelTitre->SetCaption(ChargerChaine(EcrListeUtilisateurs_RS_Titre));
  FPanelTitre->SetBoutonAide(true);
  FPanelTitre->SetIdentifiantAide(QStringLiteral("MFicheUtilisateurs"));
  FListe = new TBRSkinListe(FPanelPrincipal);
  FListe->setObjectName(QStringLiteral("ListeUtilisateurs"));
  FPanelRecuperer = new QWidget(FPanelPrincipal);
  FPanelRecuperer->setObjectName(QStringLiteral("PanelRecupererUtilisateurs"));
  FLabelRecuperer = new QLabel(ChargerChaine(EcrListeUtilisateurs_RS_Recuperer), FPanelRecuperer);
  FVersions = new TBRbsSkinComboBox(FPanelRecuperer);
  FVersions->setObjectName(QStringLiteral("CBVersions"));
  FVersions->addItems(TListeUtilisateurs::LibellesVersions());
  // LibellesVersions lists the newest version first, so index 1 preselects the second one, "
  // 2011". The items must be there before an index can be chosen.
  FVersions->setCurrentIndex(1);
  FBtnValider = new TBRbsSkinButton(FPanelRecuperer);
  FBtnValider->setObjectName(QStringLiteral("BtnValider"));
  FBtnValider->SetCaption(ChargerChaine(EcrListeUtilisateurs_RS_Valider));
  FBtnValider->OnClick = [this](QObject*) { BtnValiderClick(); };
  FBtnImporter = new TBRbsSkinButton(FPanelRecuperer);
  FBtnImporter->setObjectName(QStringLiteral("BtnImporter"));
  FBtnImporter->SetCaption(ChargerChaine(EcrListeUtilisateurs_RS_ImportLDAP));
  FBtnImporter->OnClick = [this](QObject*) { AfficherImportUtilisateurs(this); };
  FBtnImportAscii = new TBRbsSkinButton(FPanelRecuperer);
  FBtnImportAscii->setObjectName(QStringLiteral("BtnImportAscii"));
  FBtnImportAscii->SetCaption(ChargerChaine(EcrListeUtilisateurs_RS_ImportAscii));
  FBtnImportAscii->OnClick = [this](QObject*) { AfficherImportAsciiUtilisateurs(this); };

  TModeleGrille& m = FListe->Modele();
  m.SetTesselOptions(AvecCreation | AvecSuppression | AvecModification);
  m.SetDefaultRowHeight(TListeUtilisateurs::HauteurLigne);
  m.LibelleCreationCourt = TListeUtilisateurs::LibelleCreation();
  m.LibelleCreationLong = TListeUtilisateurs::LibelleCreation();
  m.ShowTesselHint = true;
  FListe->SurSuppression = [this](QObject*) { Supprimer(); };
  FListe->SurAccederInfoFantome = [this](QObject*, int32_t, int32_t row) { return FLogique.InfoFantome(row); };
  // Says where the editor goes after a cell. The creation row, FixedRows - 1, follows the edit
  // order declared on the columns. A data row stays in its column and jumps down to the next empty
  // cell: an offset of {0, 2} skips one filled row.
  FListe->SurContinuerEdition = [this](QObject* sender, TListCoord cellule, TypeToucheDeValidation touche,
                                       TListCoord& offset) {
    if (cellule.Y == TListeUtilisateurs::FixedRows - 1) {
      if (auto* l = dynamic_cast<TTesselStringList*>(sender)) l->ContinuerEditionSelonOrdre(cellule, touche, offset);
      return;
    }
    offset = {0, FLogique.DecalageSuivant(cellule.X, cellule.Y)};
  };
  FListe->SurAvancer = [](QObject*, int32_t, int32_t) {};
  FListe->SurAccederAuPremier = [](QObject*, int32_t, int32_t) {};
  // The columns come first because Disposer takes the list's width from GetLargeurNecessaire,
  // which depends on them.
  DeclarerColonnes();
  Actualiser();
  Disposer();
}

int32_t TFicheListeUtilisateurs::QueryInterface(const TGUID& iid, void** objet) {
  // The cast selects the IActualisable part of the object, whose address can differ from the
  // frame's. Through a void* the compiler cannot correct a wrong base pointer later.
  if (iid == IActualisable::IID) {
    *objet = static_cast<IActualisable*>(this);
    return S_OK;
  }
  return TImplementeSkinnable<TBRCustomSkinnable>::QueryInterface(iid, objet);
}

// The search begins with `depart` itself and gives null when nothing up the chain answers. A null
// `depart` gives null too.
IUtilisateurConnecte* TFicheListeUtilisateurs::ChercherUtilisateurConnecte(QWidget* depart) {
  for (QWidget* w = depart; w; w = w->parentWidget())
    if (auto* connecte = dynamic_cast<IUtilisateurConnecte*>(w)) return connecte;
  return nullptr;
}

// The constructor does not look for the logged-in user, so the rights are known once the frame has
// been through here. When no parent answers, FLogique keeps the rights it had.
void TFicheListeUtilisateurs::SetParent(QWidget* parent) {
  TBRSkinFrame::SetParent(parent);
  if (IUtilisateurConnecte* connecte = ChercherUtilisateurConnecte(parent)) {
    // The window gives the article number; the list knows users by Ident.
    const IPtr<IGestionBaseUtilisateurs> gestion = GetGestionBaseUtilisateurs();
    TBaseXiUtilisateurs* base = gestion ? gestion->GetBaseXi() : nullptr;
    const uint32_t numero = connecte->GetNumeroUtilisateurConnecte();
    // Number 0 means nobody is logged in. It is passed on as Ident 0, which removes the
    // supervisor's rights.
    FLogique.DefinirConnecte(base && numero ? base->Utilisateurs().IdentParNumero(numero) : 0);
    // The rights change the shading of the cells but not the rows, so a repaint is enough.
    if (FListe) FListe->update();
  }
}

void TFicheListeUtilisateurs::DeclarerColonnes() {
  (void)FListe->ViderColonnes(false);
  const std::vector<TColonneUtilisateurs>& colonnes = TListeUtilisateurs::Colonnes();
  for (std::size_t i = 0; i < colonnes.size(); ++i) {
    const QString titre = colonnes[i].Titre;
    // The callbacks capture this index by value. It is the position in Colonnes(), the number that
    // the switches of FLogique expect.
    const int col = int(i);
    auto dessinTitre = [titre](TTesselStringList* l, int32_t, int32_t, TListTesselDrawState, QRect r) {
      QFont f = l->Canvas()->font();
      f.setBold(true);
      l->Canvas()->setFont(f);
      DessinerTitreColonne(*l->Canvas(), r, titre, true);
    };
    auto dessin = [this, col](TTesselStringList* l, int32_t, int32_t row, TListTesselDrawState etat, QRect r) {
      Dessiner(l, col, row, etat, r);
    };
    TTesselDrawCellProcObj creation;
    // Login and name are kept by FLogique between two cells of a creation and need showing
    // meanwhile. The first name ends the creation, so the columns from 2 on get an empty function.
    if (col <= 1)
      creation = [this, col](TTesselStringList* l, int32_t, int32_t, TListTesselDrawState, QRect r) {
        const QString texte = FLogique.TexteCreation(col);
        if (!texte.isEmpty()) DessinerTexteCellule(*l->Canvas(), r, 1, Qt::AlignLeft, texte, 0);
      };
    TTesselEditCellProcObj edition;
    // The LDAP column is read-only here: its edit function stays empty.
    if (col != TListeUtilisateurs::ColonneLDAP)
      edition = [this, col](TTesselStringList* l, int32_t, int32_t row, TypeToucheDeValidation& touche,
                            bool& continuer) { Editer(l, col, row, touche, continuer); };
    FListe->Colonnes().AjouterColonneObjet(QString::fromLatin1(colonnes[i].Nom), colonnes[i].Largeur, dessinTitre,
                                           creation, dessin, edition, colonnes[i].Hint);
  }
  FListe->Colonnes().SetOrdreEdition(1, 1);
  FListe->Colonnes().SetOrdreEdition(2, 2);
  FListe->Colonnes().SetOrdreEdition(3, 3);
  FListe->Colonnes().SetOrdreEdition(0, 4);
}

// With a null server the first three functions stay empty, which Recuperer tests before each call,
// while Remplacer is set in both cases. The lambdas hold the bare pointer, so the server must
// outlive the result.
TServeurRecuperation TFicheListeUtilisateurs::ServeurDe(TBRServeur* serveur) {
  TServeurRecuperation s;
  if (serveur) {
    s.EstTcpActif = [serveur] { return serveur->EstTcpActif(); };
    // Success is judged by the state after the call: both TCP and UDP must be down, otherwise
    // Recuperer gives up before touching the base.
    s.Desactiver = [serveur] {
      serveur->DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun,
                                    DrapeauxTransports::Udp | DrapeauxTransports::Tcp, false);
      return !serveur->EstTcpActif() && !serveur->EstActifUdp();
    };
    // Recuperer calls this outside its own try block, so a network error is shown here rather than
    // ending the recovery before its message.
    s.Activer = [serveur] {
      try {
        serveur->ActiverServeur();
      } catch (const EExceptionReseau& e) {
        AfficherInformation(e.Message(), QString());
      }
    };
  }
  // The controller is looked up at the moment of the replacement, not when the function is built,
  // so one put in service in between is used.
  s.Remplacer = [](const QString& fichier) {
    if (TControleurEnService* controleur = TControleurEnService::Branche())
      return controleur->RemplacerFichierBase(fichier);
    return TListeUtilisateurs::RemplacerFichierBase(fichier);
  };
  return s;
}

TFicheListeUtilisateurs* TFicheListeUtilisateurs::CreerPourFenetre(QWidget* proprietaire, TBRServeur* serveur) {
  // Built without a parent on purpose: the SetParent that follows is what reads the logged-in
  // user.
  auto* ecran = new TFicheListeUtilisateurs();
  ecran->SetParent(proprietaire);
  ecran->SetServeurRecuperation(ServeurDe(serveur));
  ecran->Actualiser();
  return ecran;
}

// FLogique is rebuilt first since the row count comes from it. The list's rows and the logic's
// rows must agree, because painting, editing and deletion find the user by row number.
void TFicheListeUtilisateurs::Actualiser() {
  FLogique.Construire();
  FListe->Modele().SetFixedRows(TListeUtilisateurs::FixedRows);
  FListe->Liste()->MettreAJourNombreLignes(FLogique.NombreLignesDonnees(), 1);
  FListe->update();
}

void TFicheListeUtilisateurs::Dessiner(TTesselStringList* l, int32_t col, int32_t row, uint8_t etat, QRect r) {
  // A row without a user, for instance one past the end, is left unpainted.
  if (!FLogique.UtilisateurDeLigne(row)) return;
  QPainter& p = *l->Canvas();
  // A selected cell keeps the brush the list has set; the others get the light colour or white.
  if (!(etat & gdSelected))
    p.setBrush(FLogique.CelluleLegere(col, row) ? CouleurQt(FListe->GetCouleurLegereListe()) : QColor(Qt::white));
  // These two columns show a picture, drawn over an empty text. The shift of 7 puts the check mark
  // at 8 to 19 in a column declared 32 wide, near its middle; the padlock covers 3 to 14 of 20 and
  // needs no shift.
  if (col == TListeUtilisateurs::ColonneAdmin || col == TListeUtilisateurs::ColonneVerrou) {
    DessinerTexteCellule(p, r, 1, Qt::AlignLeft, QString(), 0);
    if (FLogique.ImageCellule(col, row)) {
      if (col == TListeUtilisateurs::ColonneAdmin)
        DessinerCoche(p, r.adjusted(7, 0, 0, 0));
      else
        DessinerVerrou(p, r);
    }
    return;
  }
  if (col == TListeUtilisateurs::ColonneMotDePasse) {
    QFont f = p.font();
    f.setFamily(QStringLiteral("Arial"));
    p.setFont(f);
  }
  DessinerTexteCellule(p, r, 1, Qt::AlignLeft, FLogique.TexteCellule(col, row), 0);
}

// An empty message shows nothing, so callers pass their result without testing it.
void TFicheListeUtilisateurs::Montrer(const TMessageEcran& message) {
  if (!message.Vide()) AfficherInformation(message.Texte, message.Titre);
}

void TFicheListeUtilisateurs::Editer(TTesselStringList* l, int32_t col, int32_t row, TypeToucheDeValidation& touche,
                                     bool& continuer) {
  // Refusals, toggles and cancelled inputs return with this value, which ends the chain of edits.
  continuer = false;
  const bool creation = row == TListeUtilisateurs::FixedRows - 1;
  // These cells hold a yes or no, so an edit request toggles them at once without an editor. On
  // the creation row they fall through to OuvrirEdition, which does not open them.
  if (!creation && (col == TListeUtilisateurs::ColonneAdmin || col == TListeUtilisateurs::ColonneVerrou)) {
    const TResultatEdition r = FLogique.Basculer(col, row);
    Montrer(r.Message);
    if (r.Actualiser) Actualiser();
    return;
  }
  const TOuvertureEdition o = FLogique.OuvrirEdition(col, row, creation);
  if (!o.Ouvrir) {
    Montrer(o.Refus);
    return;
  }
  // Read before the input, because a validated cell is no longer empty when the chain is decided
  // below.
  const bool videAvant = !creation && FLogique.CelluleVide(col, row);
  // Runs until the text is accepted or the input is cancelled. A refused text is not kept: the
  // editor opens again on o.Initial.
  for (;;) {
    QString texte = o.Initial;
    const bool valide =
        o.MotDePasse
            ? SaisirMotDePasseCellule(l, col, row, o.LongueurMax, o.Obligatoire, ToucheValidationParDefaut, touche, texte)
            : SaisirTexteCellule(l, col, row, o.LongueurMax, true, o.Obligatoire, ToucheValidationParDefaut, touche,
                                 texte);
    if (!valide) {
      if (creation && col == 1) FLogique.AbandonnerNomCreation();
      return;
    }
    const TResultatEdition r = FLogique.ValiderEdition(col, row, creation, texte);
    Montrer(r.Message);
    // Valide false means the text must be typed again. A message can also come with Valide true,
    // and then the edit ends here.
    if (!r.Valide) continue;
    if (r.Actualiser) Actualiser();
    // Column 2 completes the creation, so nothing follows it. On a data row Enter goes on to the
    // next empty cell when this one was empty before: correcting a filled name stops there,
    // filling a blank one continues.
    if (creation)
      continuer = col != 2 && touche == tvRetour;
    else
      continuer = videAvant && touche == tvRetour;
    return;
  }
}

void TFicheListeUtilisateurs::Supprimer() {
  // The selection counts data rows from 1; the rules take the list's rows.
  const int32_t selectionnee = FListe->Liste()->GetLigneSelectionnee(1);
  if (selectionnee <= 0) return;
  // Selection 1 becomes row FixedRows, the first data row. If FixedRows were 2, selection 3 would
  // be row 4.
  const int32_t row = selectionnee + TListeUtilisateurs::FixedRows - 1;
  if (!FLogique.UtilisateurDeLigne(row)) return;
  const TMessageEcran refus = FLogique.RefusSuppression(row);
  if (!refus.Vide()) return Montrer(refus);
  if (!PoserQuestion(FLogique.QuestionSuppression(row))) return;
  (void)FLogique.Supprimer(row);
  // Cleared before the refresh: the rows below move up, and the same selection would then point at
  // another user.
  FListe->Liste()->ViderLignesSelectionnees();
  Actualiser();
}

void TFicheListeUtilisateurs::BtnValiderClick() {
  const QString version = FVersions->currentText();
  RecupererProfil(TListeUtilisateurs::NomFichierPropose(FDossierRecuperation, version));
}

// Takes the proposed path apart into a name and a folder for the dialog. Once the question is
// accepted the answer is True whatever Recuperer returns; a failure is told by the message.
bool TFicheListeUtilisateurs::RecupererProfil(const QString& fichierPropose) {
  const QFileInfo propose(fichierPropose);
  QString fichier = propose.fileName();
  if (!TBRDialogueFichiers::ChoisirFichier(fichier, TListeUtilisateurs::FiltreRecuperation(), QString(),
                                           propose.absolutePath(), TListeUtilisateurs::TitreRecuperation(), QString(),
                                           TOpenOption::ofReadOnly | TOpenOption::ofPathMustExist | TOpenOption::ofFileMustExist,
                                           this))
    return false;
  // A function left empty throws when called, hence the first test. This answer serves the wording
  // of the question; Recuperer asks again for itself.
  const bool enService = FServeur.EstTcpActif && FServeur.EstTcpActif();
  if (!PoserQuestion(TListeUtilisateurs::QuestionRecuperation(fichier, enService))) return false;
  // The default lock goes into a copy, so FServeur stays as it was set and the next recovery takes
  // the parent of that moment.
  TServeurRecuperation serveur = FServeur;
  if (!serveur.Verrouiller) {
    // The window's lock frees this screen once its handler has returned.
    QPointer<QWidget> parent = parentWidget();
    // The QPointer becomes null if the parent is destroyed, and nothing is locked then.
    serveur.Verrouiller = [parent] {
      if (IUtilisateurConnecte* connecte = parent ? ChercherUtilisateurConnecte(parent) : nullptr)
        connecte->SetUtilisateurConnecte(0);
    };
  }
  TMessageEcran message;
  (void)TListeUtilisateurs::Recuperer(fichier, serveur, message);
  Montrer(message);
  return true;
}

void TFicheListeUtilisateurs::resizeEvent(QResizeEvent* evenement) {
  TBRSkinFrame::resizeEvent(evenement);
  Disposer();
}

// The order matters: the list is placed from the title's geometry, and the controls of the
// recovery row from the widget before them.
void TFicheListeUtilisateurs::Disposer() {
  FPanelPrincipal->setGeometry(rect());
  const QRect zone = FPanelPrincipal->contentsRect().adjusted(3, 3, -3, -3);
  FPanelTitre->setGeometry(zone.left(), zone.top(), zone.width(), 30);
  // QRect::bottom() is the last pixel inside, so a title on 3 to 32 puts the list at 38.
  const int hautListe = FPanelTitre->geometry().bottom() + 6;
  const int bas = zone.bottom() - HauteurPanelRecuperer;
  // The list is no wider than its columns need and leaves 5 pixels on both sides: in a zone of
  // 700, a need of 600 gives 600 and a need of 900 gives 690. The bounds at 0 below cover a frame
  // too small for the list.
  const int largeur = std::min(FListe->GetLargeurNecessaire(), zone.width() - 10);
  FListe->setGeometry(zone.left() + 5, hautListe, std::max(largeur, 0), std::max(bas - hautListe, 0));
  // With zone.bottom() at 596, bas is 562 and this panel fills 563 to 596.
  FPanelRecuperer->setGeometry(zone.left(), bas + 1, zone.width(), HauteurPanelRecuperer);
  FLabelRecuperer->adjustSize();
  FLabelRecuperer->move(5, (HauteurPanelRecuperer - FLabelRecuperer->height()) / 2);
  FVersions->setGeometry(FLabelRecuperer->geometry().right() + 8, 6, 70, 22);
  FBtnValider->setGeometry(FVersions->geometry().right() + 8, 5, 70, 24);
  const int droite = FListe->geometry().right();
  FBtnImporter->setGeometry(droite - 100 + 1, 5, 100, 24);
  // 104 is the button's width of 100 plus a gap of 4.
  FBtnImportAscii->setGeometry(FBtnImporter->x() - 104, 5, 100, 24);
}
