#pragma once
// The two in-place editors: one-line text (TChampsSaisieSimple) and integer
// (TChampsSaisieEntier). Each is the running input controller while its
// routine runs (RoutinesSaisie.h) and records how the edit ends in
// EtatFinSaisie (the rules of TRegleFinSaisie):
// - Escape cancels, even a required editor;
// - a key the callback claims ends it (Terminee + ParTouche), unless the
//   editor is required and empty; an unclaimed Enter ends it (Terminee);
// - leaving the editor ends it validated, or cancels a required empty one;
// - Tab in the text editor (when no focus navigation took it) asks the
//   callback on its own first: a claimed Tab is swallowed and the edit goes
//   on; in the integer editor Tab is a key like the others.
// Created hidden and without frame; creating one resets EtatFinSaisie.
// Owned by their Qt parent; their controller interface counts nothing.

#include <QLineEdit>
#include <QString>

#include "lists/saisies/EditEntier.h"
#include "lists/saisies/Saisies.h"

// The key handling and end rules shared by both editors.
class TComportementSaisie {
 public:
  bool Obligatoire = false;
  TypeToucheDeValidation ToucheValidation = tvAucune;
  TFonctionTouche FonctionTouche = ToucheValidationParDefaut;

  // Answers true when the key was handled (swallowed); false lets the edit's
  // own handling run, after which ApresToucheEdit follows.
  bool AvantTouche(QLineEdit* edit, QKeyEvent* evenement, bool tabulationAPart, bool positionsCurseur);
  void ApresToucheEdit(QLineEdit* edit, QKeyEvent* evenement, bool tabulationAPart);
  void Sortie(QLineEdit* edit);
  void Terminer(QLineEdit* edit, bool valider);

 private:
  bool Reclamer(QLineEdit* edit, QKeyEvent* evenement, bool positionsCurseur);
};

// The input controller of an editor widget: it counts no references and
// clears its registration when the editor goes.
class TControleurChamp : public TSansComptageReferences<IControleDynamiqueSaisie> {
 public:
  explicit TControleurChamp(QLineEdit* edit) : FEdit(edit) {}
  TControleurChamp(const TControleurChamp&) = delete;
  TControleurChamp& operator=(const TControleurChamp&) = delete;
  virtual ~TControleurChamp();

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  void Terminer(bool valider) override { FComportement.Terminer(FEdit, valider); }
  bool EstActif() override { return FEdit->isVisible(); }

  TComportementSaisie& Comportement() { return FComportement; }

 protected:
  QLineEdit* FEdit;
  TComportementSaisie FComportement;
};

class TChampsSaisieSimple : public QLineEdit, public TControleurChamp {
  Q_OBJECT

 public:
  explicit TChampsSaisieSimple(QWidget* parent);
  // Password characters "*".
  void SetMotDePasse(bool motDePasse);

 protected:
  void keyPressEvent(QKeyEvent* evenement) override;
  void focusOutEvent(QFocusEvent* evenement) override;
};

class TChampsSaisieEntier : public TBREditEntier, public TControleurChamp {
  Q_OBJECT

 public:
  explicit TChampsSaisieEntier(QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* evenement) override;
  void focusOutEvent(QFocusEvent* evenement) override;
};
