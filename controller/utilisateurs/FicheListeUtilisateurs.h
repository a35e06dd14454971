#pragma once
// The users screen: a frame with its title band, the users list (creation,
// deletion and in-place edits), the recovery of a previous version's users
// file and the two import buttons. Its rules are TListeUtilisateurs; this
// class binds them to the widgets and shows the messages.
//
// The logged-in administrator is read from the first parent widget that
// answers IUtilisateurConnecte, each time the frame gets a parent. The
// recovery locks the main window through it, from its own handler: the
// window's navigation frees the screen once that handler has returned
// (deleteLater). Main thread only.

#include <QPointer>
#include <functional>

#include "controller/utilisateurs/ListeUtilisateurs.h"
#include "controls/cadres/Cadre.h"
#include "lists/navigation/GroupesDeTravail.h"
#include "lists/saisies/Saisies.h"

class QLabel;
class TBRServeur;
class TBRSkinListe;
class TBRSkinPanelTitre;
class TBRbsSkinButton;
class TBRbsSkinComboBox;
class TTesselPanel;
class TTesselStringList;
struct IUtilisateurConnecte;

class TFicheListeUtilisateurs : public TBRSkinFrame, public TSansComptageReferences<IActualisable> {
 public:
  static constexpr const char* NomClasse = "TFicheListeUtilisateurs";
  explicit TFicheListeUtilisateurs(QWidget* parent = nullptr);
  const char* ClassName() const override { return NomClasse; }
  int32_t QueryInterface(const TGUID& iid, void** objet) override;

  void Actualiser() override;

  // The screen of the main window's users display, ready to show: its
  // parent `proprietaire` (the window answers IUtilisateurConnecte), the
  // recovery on `serveur` (UDP and TCP stopped unforced, started again
  // through ActiverServeur; the base replaced through the controller in
  // service when there is one, so that the new base gets its services),
  // the list filled.
  static TFicheListeUtilisateurs* CreerPourFenetre(QWidget* proprietaire, TBRServeur* serveur);
  // The recovery's server functions over `serveur` (null: out of service).
  static TServeurRecuperation ServeurDe(TBRServeur* serveur);

  TListeUtilisateurs& Logique() { return FLogique; }
  TBRSkinListe* ListeUtilisateurs() const { return FListe; }
  TBRbsSkinComboBox* CBVersions() const { return FVersions; }
  // The first parent from `depart` up that answers IUtilisateurConnecte.
  static IUtilisateurConnecte* ChercherUtilisateurConnecte(QWidget* depart);
  // The folder proposed for the recovery (the data folder by default).
  void SetDossierRecuperation(const QString& dossier) { FDossierRecuperation = dossier; }
  // The server the recovery stops and starts again (none: out of service).
  void SetServeurRecuperation(const TServeurRecuperation& serveur) { FServeur = serveur; }
  // BtnValiderClick with the proposed file; True when the administrator confirmed.
  bool RecupererProfil(const QString& fichierPropose);
  void BtnValiderClick();
  void SetParent(QWidget* parent) override;

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void DeclarerColonnes();
  void Disposer();
  void Dessiner(TTesselStringList* l, int32_t col, int32_t row, uint8_t etat, QRect r);
  void Editer(TTesselStringList* l, int32_t col, int32_t row, TypeToucheDeValidation& touche, bool& continuer);
  void Supprimer();
  void Montrer(const TMessageEcran& message);

  TListeUtilisateurs FLogique;
  TTesselPanel* FPanelPrincipal;
  TBRSkinPanelTitre* FPanelTitre;
  TBRSkinListe* FListe;
  QWidget* FPanelRecuperer;
  QLabel* FLabelRecuperer;
  TBRbsSkinComboBox* FVersions;
  TBRbsSkinButton* FBtnValider;
  TBRbsSkinButton* FBtnImporter;
  TBRbsSkinButton* FBtnImportAscii;
  QString FDossierRecuperation;
  TServeurRecuperation FServeur;
};
