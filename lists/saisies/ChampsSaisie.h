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

class TChampsSaisieSimple : public QLineEdit, public IControleDynamiqueSaisie {
  Q_OBJECT

 public:
  explicit TChampsSaisieSimple(QWidget* parent);
  ~TChampsSaisieSimple() override;

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  void Terminer(bool valider) override { FComportement.Terminer(this, valider); }
  bool EstActif() override { return isVisible(); }

  TComportementSaisie& Comportement() { return FComportement; }
  // Password characters "*".
  void SetMotDePasse(bool motDePasse);

 protected:
  void keyPressEvent(QKeyEvent* evenement) override;
  void focusOutEvent(QFocusEvent* evenement) override;

 private:
  TComportementSaisie FComportement;
};

class TChampsSaisieEntier : public TBREditEntier, public IControleDynamiqueSaisie {
  Q_OBJECT

 public:
  explicit TChampsSaisieEntier(QWidget* parent);
  ~TChampsSaisieEntier() override;

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  void Terminer(bool valider) override { FComportement.Terminer(this, valider); }
  bool EstActif() override { return isVisible(); }

  TComportementSaisie& Comportement() { return FComportement; }

 protected:
  void keyPressEvent(QKeyEvent* evenement) override;
  void focusOutEvent(QFocusEvent* evenement) override;

 private:
  TComportementSaisie FComportement;
};
