#pragma once
// The usage-profiles screen: on the left the profiles list (creation,
// rename, kind toggle, deletion), on the right the selected profile's
// rights by category as check boxes in group boxes, and its automatic
// disconnection. Its rules are TProfilsUtilisation; this class binds them
// to the widgets and shows the messages and questions.
//
// The logged-in administrator is asked at every refresh of the function
// given at creation (the main window's, by article number; nobody without
// one). Main thread only.

#include <functional>
#include <vector>

#include "controller/profils/ProfilsUtilisation.h"
#include "controls/cadres/Cadre.h"
#include "lists/navigation/GroupesDeTravail.h"
#include "lists/saisies/Saisies.h"

class QLabel;
class TBRSkinCheckBox;
class TBRSkinGroupBox;
class TBRSkinListe;
class TBRSkinPanelTitre;
class TBRbsSkinPanelEdit;
class TTesselPanel;
class TTesselStringList;

class TFicheProfilsUtilisateurs : public TBRSkinFrame, public TSansComptageReferences<IActualisable> {
 public:
  static constexpr const char* NomClasse = "TFicheProfilsUtilisateurs";
  // The logged-in administrator's article number (0: nobody).
  using TNumeroConnecte = std::function<uint32_t()>;

  explicit TFicheProfilsUtilisateurs(QWidget* parent = nullptr, TNumeroConnecte connecte = {});
  const char* ClassName() const override { return NomClasse; }
  int32_t QueryInterface(const TGUID& iid, void** objet) override;

  void Actualiser() override;

  TProfilsUtilisation& Logique() { return FLogique; }
  TBRSkinListe* ListeProfils() const { return FListeProfils; }
  TBRSkinListe* ListeCategorie() const { return FListeCategorie; }
  QWidget* PanelDetails() const { return FPanelDetails; }
  TBRSkinPanelTitre* TitreAutorisations() const { return FTitreDroit; }
  // The group box shown, null when none.
  TBRSkinGroupBox* BoiteVisible() const;
  // The shown box of a right in the visible group box, null when none.
  TBRSkinCheckBox* CaseDroit(int index) const;
  TBRSkinCheckBox* CaseDeconnexion() const { return FCaseDeconnexion; }
  TBRbsSkinPanelEdit* EditDelai() const { return FEditDelai; }
  // Selects the profile of a list row (0: none) as a click on it does.
  void SelectionnerLigne(int row);
  // Selects a row of the category list (from 0).
  void SelectionnerCategorie(int rang);
  void EditerDelai();

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  struct TCase {
    TBRSkinCheckBox* Case;
    int Droit;
    bool AvecDependance;
  };
  struct TBoite {
    int Categorie;
    // 0: every kind; 1: administration and modification; 2: the others.
    int Variante;
    TBRSkinGroupBox* Boite;
    std::vector<TCase> Cases;
    QWidget* PanelModif = nullptr;
  };

  void ConstruireBoites();
  void DeclarerColonnes();
  void Disposer();
  void DisposerDetails();
  void AfficherDroits();
  void AfficherBoite();
  void SelectionProfils();
  void SelectionCategorie();
  void EditerNom(TTesselStringList* l, int32_t col, int32_t row, TypeToucheDeValidation& touche, bool& continuer);
  void BasculerType(int32_t row);
  void Supprimer();
  void Montrer(const QString& message);

  TNumeroConnecte FConnecte;
  TProfilsUtilisation FLogique;
  TTesselPanel* FPanelPrincipal;
  QWidget* FPanelGauche;
  QWidget* FPanelDroit;
  TBRSkinPanelTitre* FTitreGauche;
  TBRSkinPanelTitre* FTitreDroit;
  TBRSkinListe* FListeProfils;
  QWidget* FPanelDetails;
  TBRSkinListe* FListeCategorie;
  std::vector<TBoite> FBoites;
  TBRSkinGroupBox* FBoiteDeconnexion;
  TBRSkinCheckBox* FCaseDeconnexion;
  TBRbsSkinPanelEdit* FEditDelai;
  QLabel* FLabelFinDeconnexion;
};
