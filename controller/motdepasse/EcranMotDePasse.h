#pragma once
// The password dialog "Édition du mot de passe", a thin widget over
// TSaisieMotDePasse (SaisieMotDePasse.h): it shows the supervisor's login
// (field disabled, focus on the current password) or, without supervisor,
// an empty writable login; EtatSaisie enables the fields and "Valider";
// typed letters become capitals. Answers of the entry are shown as
// information boxes. Made, shown modally (Executer) and freed by the caller.
// Main thread only.

#include <QLabel>

#include "controller/motdepasse/SaisieMotDePasse.h"
#include "controls/dialogues/BoiteDeDialogue.h"

class TBRbsSkinButton;
class TBRbsSkinEdit;
class TBRbsSkinPasswordEdit;

RESOURCESTRING(EcranMotDePasse_RS_Titre, "Édition du mot de passe");
RESOURCESTRING(EcranMotDePasse_RS_Utilisateur, "Code utilisateur");
RESOURCESTRING(EcranMotDePasse_RS_Ancien, "Ancien mot de passe");
RESOURCESTRING(EcranMotDePasse_RS_Nouveau, "Nouveau mot de passe");
RESOURCESTRING(EcranMotDePasse_RS_Confirmation, "Confirmation du nouveau");
RESOURCESTRING(EcranMotDePasse_RS_Annuler, "Annuler");
RESOURCESTRING(EcranMotDePasse_RS_Valider, "Valider");

class TEcranMotDePasse : public TBRSkinBoiteDeDialogue {
 public:
  static constexpr const char* NomClasse = "TEcranMotDePasse";
  enum TResultat { Aucun, Valide, Annule };
  explicit TEcranMotDePasse(QWidget* parent = nullptr);
  const char* ClassName() const override { return NomClasse; }

  // FormShow then the modal loop; how it closed.
  TResultat Executer();
  void FormShow();
  void BValiderClick();
  TResultat Resultat() const { return FResultat; }
  const TSaisieMotDePasse& Saisie() const { return FSaisie; }

  QLabel* LUserName;
  QLabel* LOldPassword;
  QLabel* LNewPassword;
  QLabel* LConfirmation;
  TBRbsSkinEdit* PUserName;
  TBRbsSkinPasswordEdit* POldPassword;
  TBRbsSkinPasswordEdit* PNewPassword;
  TBRbsSkinPasswordEdit* PConfirmation;
  TBRbsSkinButton* BAnnuler;
  TBRbsSkinButton* BValider;

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void ControlerEtatEdition();
  void Appliquer(const TResultatSaisieMDP& resultat);
  void Fermer(TResultat resultat);

  TSaisieMotDePasse FSaisie;
  int FEtatAffiche = -1;
  TResultat FResultat = Aucun;
};
