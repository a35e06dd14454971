/*
 * Builds the dialog that edits messaging profiles and runs it from opening to sending. The list's
 * events and the buttons call the form's methods, which change FSaisie and then redraw list and
 * frame through MontrerSelection. Values typed in the frame reach FSaisie only through
 * ReporterParametresCadre, so it has to run before the selection moves or the form is validated.
 * GererProfilsMessagerie fills the form, shows it modally and sends the changes once Valide is
 * true.
 */
#include "messaging/gestionprofils/FicheGestionProfilsMessagerie.h"

#include <QMetaObject>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/enveloppes/EditsSkin.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/ChainesRessource.h"
#include "lists/liste/DessinTexte.h"
#include "lists/saisies/RoutinesSaisie.h"
#include "lists/skinliste/SkinListe.h"
#include "messaging/ecrans/ControlesFiche.h"
#include "messaging/ecrans/DemandeParametresInternet.h"
#include "messaging/ecrans/FicheParametresInternet.h"
#include "serialisation/ordres/Interlocuteur.h"
#include "serialisation/ordres/ProxiesServices.h"

RESOURCESTRING(FicheGestionProfilsMessagerie_RS_Titre, "Gestion des profils de messagerie");
RESOURCESTRING(FicheGestionProfilsMessagerie_RS_SelectionnerProfil,
               "Sélectionner un profil de messagerie dans la liste");
RESOURCESTRING(FicheGestionProfilsMessagerie_RS_NouveauProfil, "Nouveau profil de messagerie");
RESOURCESTRING(FicheGestionProfilsMessagerie_RS_Nom, "Nom");
RESOURCESTRING(FicheGestionProfilsMessagerie_RS_Annuler, "Annuler");
RESOURCESTRING(FicheGestionProfilsMessagerie_RS_Valider, "Valider");

namespace {

constexpr int32_t InterlocuteurGestionProfils = 8;

void InformerGestionProfils(const QString& message) {
  AfficherMessageSimple(true, message, QString(), GenreMessage::Information, BoutonsMessage::Fermer);
}

}  // namespace

TFicheGestionProfilsMessagerie::TFicheGestionProfilsMessagerie(QWidget* parent) : TBRSkinBoiteDeDialogue(parent) {
  // An empty button set is passed; the form creates its own BtnAnnuler and BtnValider further
  // down.
  TBRSkinBoiteDeDialogue::Initialiser(TBRBDBoutons{}, ChargerChaine(FicheGestionProfilsMessagerie_RS_Titre),
                                      TClasseCadre{}, nullptr, nullptr);
  QWidget* contenu = PanelArrondi() ? static_cast<QWidget*>(PanelArrondi()) : this;
  // The extra 16 leaves 8 pixels on each side of the frame, which is moved to (8, 8) below.
  const int largeurCadre = TFrameParametresMessagerie::Largeur + 16;
  const int hauteur = TFrameParametresMessagerie::Hauteur + 40 + HauteurBoutons;

  PanelListe = CreerControleNomme<QWidget>(contenu, QStringLiteral("PanelListe"), {4, 4, LargeurListe, hauteur});
  ListeProfils = new TBRSkinListe(PanelListe);
  ListeProfils->setObjectName(QStringLiteral("ListeProfils"));
  ListeProfils->setGeometry(0, 0, LargeurListe, hauteur);
  TModeleGrille& m = ListeProfils->Modele();
  m.SetDefaultRowHeight(19);
  m.ShowTesselHint = true;
  m.LibelleCreationLong = ChargerChaine(FicheGestionProfilsMessagerie_RS_NouveauProfil);
  m.LibelleCreationCourt = m.LibelleCreationLong;
  ListeProfils->Colonnes().AjouterColonneObjet(
      ChargerChaine(FicheGestionProfilsMessagerie_RS_Nom), LargeurListe - 20,
      [](TTesselStringList* l, int32_t, int32_t, TListTesselDrawState, QRect r) {
        DessinerTitreColonne(*l->Canvas(), r, ChargerChaine(FicheGestionProfilsMessagerie_RS_Nom), true);
      },
      {},
      [this](TTesselStringList* l, int32_t, int32_t row, TListTesselDrawState, QRect r) {
        // Grid rows start with the fixed ones: with two of them, grid row 3 is rank 1. Rows
        // without a profile behind them draw nothing.
        const int rang = row - l->Modele().FixedRows();
        if (rang < 0 || rang >= FSaisie.Affichage().Nombre()) return;
        DessinerTexteCellule(*l->Canvas(), r, 3, Qt::AlignLeft, FSaisie.Affichage().Ligne(rang).Profil.Nom, 3);
      },
      [this](TTesselStringList* l, int32_t col, int32_t row, TypeToucheDeValidation& touche, bool& continuer) {
        continuer = false;
        // The creation row has no rank; it is passed on as -1, which AppliquerNom takes as a
        // request for a new profile, and its editing starts from an empty text.
        const bool creation = row == l->LigneCreation();
        const int rang = creation ? -1 : row - l->Modele().FixedRows();
        QString texte = creation || rang < 0 || rang >= FSaisie.Affichage().Nombre()
                            ? QString()
                            : FSaisie.Affichage().Ligne(rang).Profil.Nom;
        // When the input does not succeed, the method returns before AppliquerNom and the profiles
        // stay as they were.
        if (!SaisirTexteCellule(l, col, row, TSaisieProfilsMessagerie::LongueurNomMax, true, false, {}, touche, texte))
          return;
        AppliquerNom(creation ? -1 : rang, texte);
      });
  // Starts with the two fixed rows alone; MettreAJourNombreLignes later gives the list its number
  // of profiles, with the same 2.
  m.SetRowCount(2);
  m.SetFixedRows(2);
  m.SetTesselOptions(AvecCreation | AvecSuppression | AvecModification);
  // Both requests store the frame into the row that FSaisie still has selected, and answer false
  // on a refused port. Done after the selection has changed, the values would go to the wrong
  // profile.
  ListeProfils->SurRequeteSelection = [this](QObject*, TListCoord) { return ReporterParametresCadre(); };
  ListeProfils->SurRequeteCreation = [this](QObject*, TListCoord) { return ReporterParametresCadre(); };
  ListeProfils->SurSelection = [this](QObject*) {
    const int32_t ligne = ListeProfils->Liste()->GetLigneSelectionnee(1);
    FSaisie.Selectionner(ligne > 0 ? ligne - 1 : -1);
    MontrerSelection();
  };
  ListeProfils->SurSuppression = [this](QObject*) { SupprimerSelection(); };
  ListeProfils->SurAccederInfoFantome = [this](QObject*, int32_t, int32_t row) {
    const int rang = row - ListeProfils->Modele().FixedRows();
    return rang >= 0 && rang < FSaisie.Affichage().Nombre() ? FSaisie.Affichage().Ligne(rang).Profil.Nom : QString();
  };

  PanelParametres = CreerControleNomme<QWidget>(contenu, QStringLiteral("PanelParametres"),
                                                    {LargeurListe + 8, 4, largeurCadre, hauteur});
  LabelSelection = new QLabel(ChargerChaine(FicheGestionProfilsMessagerie_RS_SelectionnerProfil), PanelParametres);
  LabelSelection->setObjectName(QStringLiteral("LabelSelection"));
  LabelSelection->setAlignment(Qt::AlignCenter);
  // Covers the area where the frame also sits; MontrerSelection shows one or the other.
  LabelSelection->setGeometry(0, 0, largeurCadre, hauteur - HauteurBoutons);
  Frame = new TFrameParametresMessagerie(PanelParametres);
  Frame->move(8, 8);
  Frame->hide();
  PanelBoutons = CreerControleNomme<QWidget>(PanelParametres, QStringLiteral("PanelBoutons"),
                                                 {0, hauteur - HauteurBoutons, largeurCadre, HauteurBoutons});
  // Annuler spans from 210 to 110 pixels before the right edge and Valider from 104 to 4, which
  // leaves a gap of 6 and a margin of 4.
  BtnAnnuler = CreerControleNomme<TBRbsSkinButton>(PanelBoutons, QStringLiteral("BtnAnnuler"),
                                                       {largeurCadre - 210, 6, 100, 25});
  BtnAnnuler->SetCaption(ChargerChaine(FicheGestionProfilsMessagerie_RS_Annuler));
  BtnAnnuler->OnClick = [this](QObject*) { Annuler(); };
  BtnValider = CreerControleNomme<TBRbsSkinButton>(PanelBoutons, QStringLiteral("BtnValider"),
                                                       {largeurCadre - 104, 6, 100, 25});
  BtnValider->SetCaption(ChargerChaine(FicheGestionProfilsMessagerie_RS_Valider));
  BtnValider->OnClick = [this](QObject*) { Valider(); };
  // The 12 is made of 4 pixels left of the list, 4 between the panels and 4 on the right.
  SetClientWidth(LargeurListe + largeurCadre + 12);
  SetClientHeight(hauteur + 8);
}

TFicheGestionProfilsMessagerie::~TFicheGestionProfilsMessagerie() = default;

void TFicheGestionProfilsMessagerie::Remplir(const TArrayProfilMessagerie& profils) {
  FSaisie.Remplir(profils);
  MontrerSelection();
}

bool TFicheGestionProfilsMessagerie::ReporterParametresCadre() {
  // With no row selected this is true whatever the hidden frame still contains, so leftovers in it
  // cannot block the form.
  if (FSaisie.ReporterSaisieCadre(Frame->Saisie())) return true;
  // The frame's own message and focus; the row keeps the selection.
  Frame->ParametresValides();
  return false;
}

bool TFicheGestionProfilsMessagerie::SelectionnerRang(int rang) {
  // The order matters: the frame belongs to the old selection until its values are stored, and
  // MontrerSelection then overwrites it with the new row.
  if (!ReporterParametresCadre()) return false;
  FSaisie.Selectionner(rang);
  MontrerSelection();
  return true;
}

void TFicheGestionProfilsMessagerie::AppliquerNom(int rang, const QString& nom) {
  // A creation moves the selection to the new row, so the frame is stored into the old one first;
  // a refused port abandons the creation.
  if (rang < 0 && !ReporterParametresCadre()) return;
  if (!FSaisie.AppliquerNom(rang, nom)) InformerGestionProfils(TSaisieProfilsMessagerie::MessageNomExistant());
  // Runs after a refused name as well, which brings the list back to the stored names.
  MontrerSelection();
}

void TFicheGestionProfilsMessagerie::SupprimerSelection() {
  // The frame is not stored first, because the row it describes is going away.
  FSaisie.SupprimerSelection();
  MontrerSelection();
}

void TFicheGestionProfilsMessagerie::Valider() {
  // Stores the last edits of the frame, which no change of selection has stored yet; a refused
  // port keeps the form open.
  if (!ReporterParametresCadre()) return;
  // Read by GererProfilsMessagerie after ShowModal. It starts as false, so a form closed without
  // Valider sends nothing.
  FValide = true;
  close();
}

void TFicheGestionProfilsMessagerie::Annuler() {
  FValide = false;
  close();
}

void TFicheGestionProfilsMessagerie::MettreAJourNombreLignes() {
  TTesselStringList* liste = ListeProfils->Liste();
  liste->ViderLignesSelectionnees();
  if (FSaisie.Selection() >= 0) liste->AjouterLigneSelectionnee(FSaisie.Selection() + 1);
  liste->MettreAJourNombreLignes(FSaisie.Affichage().Nombre(), 2);
  liste->update();
}

void TFicheGestionProfilsMessagerie::MontrerSelection() {
  MettreAJourNombreLignes();
  const TypeAffProfilMessagerie* ligne = FSaisie.LigneSelectionnee();
  Frame->setVisible(ligne != nullptr);
  LabelSelection->setVisible(ligne == nullptr);
  // The hidden frame keeps its old contents, which do no harm since ReporterSaisieCadre ignores
  // the frame when no row is selected.
  if (!ligne) return;
  // Reloads the frame from the stored row, so anything typed but not yet stored is replaced.
  TSaisieCadreSmtp saisie;
  saisie.SetParametres(ligne->Profil.Parametres);
  Frame->SetParametres(saisie);
}

void EnvoyerChangementsProfils(const TSaisieProfilsMessagerie& saisie, IServiceProfilsMessagerie& service) {
  const QString echecs = saisie.Envoyer(service);
  if (!echecs.isEmpty()) InformerGestionProfils(echecs);
}

std::function<void(TFicheGestionProfilsMessagerie*)>& CrochetGestionProfilsMessagerie() {
  // A static local returned by reference: callers assign the hook through it, and it stays set for
  // later forms until it is replaced.
  static std::function<void(TFicheGestionProfilsMessagerie*)> crochet;
  return crochet;
}

bool AfficherGestionProfilsMessagerie() {
  IPtr<IServiceProfilsMessagerie> service;
  try {
    if (TListeProxiesServicesInvocables* liste = GetListeProxiesInterlocuteur(InterlocuteurGestionProfils))
      service = GetServiceProfilsMessagerie(liste);
  } catch (const std::exception&) {
    // A failure while looking for the service is treated like its absence: no form opens and the
    // result is false, the same answer as for a cancelled form.
    service = nullptr;
  }
  return service && GererProfilsMessagerie(*service);
}

bool GererProfilsMessagerie(IServiceProfilsMessagerie& service) {
  TFicheGestionProfilsMessagerie fiche;
  fiche.Remplir(service.RecupererListe());
  if (const auto& crochet = CrochetGestionProfilsMessagerie(); crochet) {
    // Queued because ShowModal blocks: the call is posted now and runs once events are processed.
    // The form is the context object, so Qt drops the call if the form is destroyed first, and the
    // hook is captured by copy.
    QMetaObject::invokeMethod(
        &fiche, [&fiche, crochet] { crochet(&fiche); }, Qt::QueuedConnection);
  }
  fiche.ShowModal();
  // A form that was not validated leaves here, and its changes are dropped along with it.
  if (!fiche.Valide()) return false;
  EnvoyerChangementsProfils(fiche.Saisie(), service);
  return true;
}
