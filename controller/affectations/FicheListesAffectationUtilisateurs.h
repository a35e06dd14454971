#pragma once
// The assignments screen: on the left the plannings the logged-in
// administrator administers, on the right, for the selected one, a header
// row per usage profile with the users assigned to it there. A click on a
// selected header opens the selection window to add users; a drag of a user
// row onto another row moves the user; Delete on a user row removes its
// assignment. Its rules are TAffectationsUtilisateurs; this class binds them
// to the widgets. The rows under the pointer come from the list's geometry.
//
// The logged-in administrator is asked at every refresh of the function
// given at creation (the main window's, by article number; nobody without
// one). Main thread only.

#include <functional>

#include "controller/affectations/AffectationsUtilisateurs.h"
#include "controls/cadres/Cadre.h"
#include "lists/navigation/GroupesDeTravail.h"

class TBRSkinListe;
class TBRSkinPanelTitre;
class TTesselPanel;
class TTesselStringList;

class TFicheListesAffectationUtilisateurs : public TBRSkinFrame, public TSansComptageReferences<IActualisable> {
 public:
  static constexpr const char* NomClasse = "TFicheListesAffectationUtilisateurs";
  // The users to give a profile on a planning (article numbers) beside the list; true when validated.
  using TChoixUtilisateurs = std::function<bool(QWidget* liste, uint32_t groupe, uint32_t planning)>;

  // The logged-in administrator's article number (0: nobody).
  using TNumeroConnecte = std::function<uint32_t()>;

  explicit TFicheListesAffectationUtilisateurs(QWidget* parent = nullptr, TNumeroConnecte connecte = {});
  const char* ClassName() const override { return NomClasse; }
  int32_t QueryInterface(const TGUID& iid, void** objet) override;

  void Actualiser() override;

  TAffectationsUtilisateurs& Logique() { return FLogique; }
  TBRSkinListe* ListePlannings() const { return FListePlannings; }
  TBRSkinListe* ListeAffectations() const { return FListeAffectations; }
  TBRSkinPanelTitre* TitreGauche() const { return FTitreGauche; }
  // The selection window by default.
  void SetChoixUtilisateurs(TChoixUtilisateurs choix) { FChoix = std::move(choix); }
  // A button down and up at these points of the right inner list.
  void Appuyer(int x, int y);
  void Relacher(int x, int y);

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  uint32_t IdentConnecte();
  void DeclarerColonnes();
  void Disposer();
  void SelectionPlannings();
  void SelectionAffectations();
  void MettreAJourListes();
  // The grid row under a point of the right inner list; -1 when none.
  int LigneSous(int x, int y) const;

  TNumeroConnecte FConnecte;
  TAffectationsUtilisateurs FLogique;
  TChoixUtilisateurs FChoix;
  int FLigneAppui = -1;
  TTesselPanel* FPanelPrincipal;
  QWidget* FPanelGauche;
  QWidget* FPanelDroit;
  TBRSkinPanelTitre* FTitreGauche;
  TBRSkinPanelTitre* FTitreDroit;
  TBRSkinListe* FListePlannings;
  TBRSkinListe* FListeAffectations;
};
