#pragma once
// The selection window: a small rounded skinned window beside a list, with
// the users of TSelectionUtilisateurs to pick from, "Fermer" and "Valider".
// Its modal loop keeps the program's events running, so peers are served
// while it is open (and may delete a listed user: the rules skip it).
//
// ChoisirAdministrateursPlanning: the administrators of a planning (check
// marks; `aDroite` false puts the window left of the list).
// ChoisirUtilisateursAAffecter: the users to give a group on a planning
// (multiple selection; editing a row assigns the selection at once).
// Both answer True when the window was validated. Main thread only; one
// window at a time.

#include <QRect>
#include <functional>

#include "controller/selection/SelectionUtilisateurs.h"
#include "controls/fiches/FormArrondie.h"

class TBRSkinListe;
class TBRbsSkinButton;
class TTesselStringList;
class TAttenteImbriquee;

class TEcranSelec : public TBRSkinFormArrondie {
 public:
  static constexpr const char* NomClasse = "TEcranSelec";
  static constexpr int ResultatOk = 1;
  static constexpr int ResultatAnnuler = 2;
  explicit TEcranSelec(QWidget* parent = nullptr);
  ~TEcranSelec() override;
  const char* ClassName() const override { return NomClasse; }

  TSelectionUtilisateurs& Selection() { return FSelection; }
  TBRSkinListe* ListeSelection() const { return FListe; }
  TBRbsSkinButton* BoutonValider() const { return FBoutonValider; }
  TBRbsSkinButton* BoutonAnnuler() const { return FBoutonAnnuler; }

  // Columns, options and width for the selection's mode.
  void Preparer();
  // Shows the window beside `rectangle` and runs its loop; the modal result.
  int ExecuterSelection(const QRect& rectangle, std::function<bool()> validation);
  void BoutonValiderClick();
  void Terminer(int resultat);
  int ModalResult() const { return FModalResult; }

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void Dessiner(TTesselStringList* l, int32_t col, int32_t row, QRect r);
  void Editer(int32_t row);
  void Disposer();

  TSelectionUtilisateurs FSelection;
  TBRSkinListe* FListe;
  QWidget* FPanelBoutons;
  TBRbsSkinButton* FBoutonAnnuler;
  TBRbsSkinButton* FBoutonValider;
  std::function<bool()> FValidation;
  int FModalResult = 0;
  TAttenteImbriquee* FAttente = nullptr;
};

bool ChoisirAdministrateursPlanning(QWidget* liste, uint32_t planning, bool aDroite);
bool ChoisirUtilisateursAAffecter(QWidget* liste, uint32_t groupe, uint32_t planning);
