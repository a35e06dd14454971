#pragma once
// The login dialog "Identification": a thin widget over the login loop of
// TConnexionAdministrateur (ConnexionAdministrateur.h). Enter in the login
// goes to the password, Enter in the password to "Valider"; leaving an edit
// or validating upper-cases both texts. Montrer shows it modally and
// answers whether "Valider" closed it. Main thread only.

#include <QLabel>

#include "controller/connexion/ConnexionAdministrateur.h"
#include "controls/dialogues/BoiteDeDialogue.h"

class TBRbsSkinButton;
class TBRbsSkinEdit;
class TBRbsSkinPasswordEdit;

RESOURCESTRING(FicheConnexion_RS_Titre, "Identification");
RESOURCESTRING(FicheConnexion_RS_Login, "Identifiant de connexion");
RESOURCESTRING(FicheConnexion_RS_MotDePasse, "Mot de passe");
RESOURCESTRING(FicheConnexion_RS_Valider, "Valider");
RESOURCESTRING(FicheConnexion_RS_Annuler, "Annuler");

class TPasswordDlgSkinee : public TBRSkinBoiteDeDialogue, public IDialogueConnexion {
 public:
  static constexpr const char* NomClasse = "TPasswordDlgSkinee";
  static constexpr int LongueurLoginMax = 32;
  explicit TPasswordDlgSkinee(QWidget* parent = nullptr);
  const char* ClassName() const override { return NomClasse; }

  void SetLogin(const QString& login) override;
  QString Login() const override;
  void SetMotDePasse(const QString& motDePasse) override;
  QString MotDePasse() const override;
  void SetLoginImpose(bool impose) override;
  bool Montrer() override;

  bool LoginImpose() const { return FLoginImpose; }
  // The texts and limits shown each time the dialog opens.
  void FormShow();
  // "Valider": the texts upper-cased, the dialog closed.
  void OKBtnClick();
  void Annuler();

  QLabel* Label1;
  QLabel* Label2;
  TBRbsSkinEdit* EditLogin;
  TBRbsSkinButton* OKBtn;
  TBRbsSkinButton* CancelBtn;
  TBRbsSkinPasswordEdit* EditMotDePasse;

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void MettreEnMajuscules();
  void Fermer(bool valide);

  bool FLoginImpose = false;
  bool FValide = false;
};

// The login dialog for an access kind, made and freed here (the window's access check).
bool ExecuterConnexion(uint32_t profilServeur, TGenreAcces genre, bool memoriser, uint32_t& numero,
                       QWidget* parent = nullptr);
