#pragma once
// The internet-parameters dialog "Paramètres de connexion" and its SMTP
// frame, thin widgets over TSaisieParametresInternet and TSaisieCadreSmtp
// (SaisieParametresSmtp.h): the controls carry the names the tests find
// them by, every check and choice is made by the records. The dialog shows
// the settings it is given and gives back what was validated; it never
// saves them (DemandeParametresInternet.h). The SMTP test runs the SMTP
// client on the values shown; holding Ctrl and Alt at the click traces the
// conversation (credentials masked) into "TestParametresSmtp.log" in the
// current folder and opens it. Main thread only.

#include <QLabel>
#include <QPointer>

#include "controls/dialogues/BoiteDeDialogue.h"
#include "messaging/ecrans/SaisieParametresSmtp.h"
#include "messaging/profils/ServiceProfilsMessagerie.h"

class TBRbsSkinButton;
class TBRbsSkinEdit;
class TBRbsSkinPasswordEdit;
class TBRbsSkinSlider;
class TBRSkinCheckBox;
class TBRSkinGroupBox;
class TBRSkinRadioButton;
class TBRSkinPopupMenu;
class TCustomTraceur;

class TFrameParametresMessagerie : public QWidget {
 public:
  static constexpr const char* NomClasse = "TFrameParametresMessagerie";
  static constexpr int Largeur = 440;
  static constexpr int Hauteur = 296;
  explicit TFrameParametresMessagerie(QWidget* parent = nullptr);

  void SetParametres(const TSaisieCadreSmtp& saisie);
  TSaisieCadreSmtp Saisie() const;
  // The record's checks; a failure focuses its field and is shown.
  bool ParametresValides();
  // The focus on a field of the frame.
  void DonnerFocus(TChampSaisieSmtp champ);
  void MettreAJourLabelValeurTimeout();

  TBRbsSkinEdit* EditSmtp;
  TBRbsSkinEdit* EditPortSmtp;
  TBRbsSkinSlider* RegletteTimeout;
  QLabel* LabelValeurTimeout;
  TBRSkinCheckBox* CheckBoxRequiertAuthentification;
  QWidget* PanelAuthentificationSMTP;
  TBRbsSkinEdit* EditNomCompteSMTP;
  TBRbsSkinPasswordEdit* EditMotDePasseSMTP;
  TBRSkinGroupBox* GroupBoxTLS;
  TBRSkinRadioButton* rbTLSImplicite;
  TBRSkinRadioButton* rbTLSExplicite;
  TBRSkinRadioButton* rbIgnorerStartTls;

 private:
  void ChoisirTLS(TChoixTLS choix);
};

class TFicheParametresInternet : public TBRSkinBoiteDeDialogue {
 public:
  static constexpr const char* NomClasse = "TFicheParametresInternet";
  explicit TFicheParametresInternet(QWidget* parent = nullptr);
  ~TFicheParametresInternet() override;
  const char* ClassName() const override { return NomClasse; }

  void AfficherParametres(const TypeParametresSmtp& parametres);
  // Raises EConvertError on a port that the checks refuse.
  TypeParametresSmtp LireParametres() const;
  // Fetches the profiles (a failure gives none) and lays the dialog out.
  void SetServiceProfils(IPtr<IServiceProfilsMessagerie> service);
  bool ParametresValides();
  void SetTraceur(TCustomTraceur* traceur) { FTraceur = traceur; }

  // The buttons' work; the modifiers are those held at the click.
  void TesterSmtp(Qt::KeyboardModifiers modificateurs);
  void TesterSMS();
  void Valider();
  void ChoisirProfil(int indice);
  // Whether "Valider" closed the dialog.
  bool Valide() const { return FValide; }
  const TArrayProfilMessagerie& Profils() const { return FSaisie.Profils; }

  TFrameParametresMessagerie* Frame() const { return FFrame; }
  TBRbsSkinEdit* EditName;
  TBRbsSkinEdit* EditEmail;
  TBRbsSkinEdit* EditReplyTo;
  TBRSkinCheckBox* CBConserverUneCopie;
  TBRbsSkinEdit* EditAdresseDesCopies;
  TBRSkinCheckBox* CBEnCopieCachee;
  TBRSkinGroupBox* GroupBoxSmtp;
  QWidget* PanelServeurSMTP;
  QLabel* PuceParametresServeurSMTP;
  TBRbsSkinButton* BtnRecuperationProfils;
  TBRbsSkinButton* BtnTesterSmtp;
  TBRSkinGroupBox* GroupBoxSMS;
  TBRbsSkinButton* BtnTesterSMS;
  QWidget* PanelBoutonsFiche;
  TBRbsSkinButton* BtnAnnuler;
  TBRbsSkinButton* BtnValider;

 private:
  void DisposerControles();
  void VersSaisie() const;
  void DepuisSaisie();
  void MontrerProfils();

  TFrameParametresMessagerie* FFrame;
  IPtr<IServiceProfilsMessagerie> FService;
  mutable TSaisieParametresInternet FSaisie;
  TCustomTraceur* FTraceur = nullptr;
  QPointer<TBRSkinPopupMenu> FMenuProfils;
  bool FValide = false;
};
