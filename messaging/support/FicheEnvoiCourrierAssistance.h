#pragma once
// The form of a question to the support service, a thin widget over the
// question (TCourrierAssistance, which it does not own): each field writes
// its value back as it changes, "Envoyer" closes only when the question's
// checks pass (otherwise a message and the focus on the missing field).
// Option bit 0: the database is given (its choice hidden); bit 1: the
// screen capture is offered. The controller's form uses neither. Main thread only.

#include <QLabel>

#include "controls/dialogues/BoiteDeDialogue.h"

class TBRbsSkinButton;
class TBRbsSkinEdit;
class TBRbsSkinMaskEdit;
class TBRSkinCheckBox;
class TBRSkinMemo;
class TBRSkinRadioButton;
class TCourrierAssistance;

class TFicheEnvoiCourrierAssistance : public TBRSkinBoiteDeDialogue {
 public:
  static constexpr const char* NomClasse = "TFicheEnvoiCourrierAssistance";
  explicit TFicheEnvoiCourrierAssistance(QWidget* parent = nullptr);
  const char* ClassName() const override { return NomClasse; }

  void Initialiser(TCourrierAssistance* question, int options);
  using TBRCustomBoiteDeDialogue::Initialiser;
  // "Envoyer": the checks, then the form closes validated.
  void Envoyer();
  // The telephone edit left: the number stored and shown again formatted.
  void ValiderTelephone();
  bool Valide() const { return FValide; }

  QWidget* PanelChoixFichier;
  QWidget* PanelCaptureDEcran;
  TBRbsSkinEdit* EditNomEtablissement;
  TBRbsSkinEdit* EditNomExpediteur;
  QLabel* LabelNomExpediteur;
  TBRbsSkinMaskEdit* EditTelephone;
  TBRSkinRadioButton* RBDirect;
  TBRSkinRadioButton* RBStandard;
  TBRbsSkinEdit* EditContact;
  TBRbsSkinEdit* EditEmailDest;
  TBRSkinMemo* MemoDescription;
  TBRbsSkinButton* BtnValider;
  TBRbsSkinButton* BtnAnnuler;

 private:
  void DepuisQuestion();
  void VersQuestion();

  TCourrierAssistance* FQuestion = nullptr;
  int FOptions = 0;
  bool FValide = false;
};
