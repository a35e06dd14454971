#pragma once
// The about box: the program's about picture, its product and version
// ("KORVANE 2012 - 0.5.3"), the network version and its language, the
// copyright line and the maker's contact block, whose web and mail
// addresses open with the desktop's program when clicked (only a web or a
// mail address: OuvertureShell.h). The contact texts are resource strings,
// set by the installation's language module. "Fermer" closes it.
// Made with Fabriquer<TAboutBox>() once EnregistrerAboutBox has run;
// AfficherAPropos makes one, shows it modally and frees it. Main thread only.

#include <QLabel>

#include "controls/fiches/FormArrondie.h"
#include "foundation/noyau/ChainesRessource.h"
#include "serialisation/options/OptionsProduitKV.h"

RESOURCESTRING(EcrPropo_RS_A_propos2, "A propos");
RESOURCESTRING(EcrPropo_RS_Version, "Version");
RESOURCESTRING(EcrPropo_RS_Reseau, "réseau");
RESOURCESTRING(EcrPropo_RS_Francaise, "française");
RESOURCESTRING(EcrPropo_RS_Anglaise, "anglaise");
RESOURCESTRING(EcrPropo_RS_Italienne, "italienne");
RESOURCESTRING(EcrPropo_RS_Fermer, "Fermer");
RESOURCESTRING(EcrPropo_RS_Commentaires, "Pour toute information, veuillez contacter :");
RESOURCESTRING(EcrPropo_RS_SiteWeb, "Site web :");
RESOURCESTRING(EcrPropo_RS_EMail, "E-mail :");
// The installation's settings.
RESOURCESTRING(EcrPropo_RS_Copyright, "Copyright © Brenmoor");
RESOURCESTRING(EcrPropo_RS_Societe, "BRENMOOR");
RESOURCESTRING(EcrPropo_RS_Ville, "");
RESOURCESTRING(EcrPropo_RS_Telephone, "");
RESOURCESTRING(EcrPropo_RS_Fax, "");
RESOURCESTRING(EcrPropo_RS_AdresseWeb, "www.brenmoor.com");
RESOURCESTRING(EcrPropo_RS_AdresseEMail, "assistance@brenmoor.com");

class TBRbsSkinButton;

// "Version réseau" and the language of the country (none for the others).
QString TexteVersionAPropos(TypePaysDistribution pays);

class TAboutBox : public TBRSkinFormArrondie {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TAboutBox";
  static constexpr int LargeurClient = 345;
  static constexpr int HauteurClient = 620;
  explicit TAboutBox(QWidget* parent = nullptr);
  const char* ClassName() const override { return NomClasse; }

  // Shows the box and waits until it is closed.
  void ShowModal();

  // The builder's work.
  void CreerControles();
  void LabelWebClick();
  void LabelEMailClick();

  QLabel* ImageLogo() const { return FImageLogo; }
  QLabel* LabelVersion() const { return FVersion; }
  QLabel* LabelProductName() const { return FProductName; }
  QLabel* LabelWeb() const { return FLabelWeb; }
  QLabel* LabelEMail() const { return FLabelEMail; }
  TBRbsSkinButton* OkButton() const { return FOkButton; }

 protected:
  void hideEvent(QHideEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void FormCreate();
  QLabel* NouveauLabel(const QString& nom, QWidget* parent);

  QLabel* FImageLogo = nullptr;
  QLabel* FVersion = nullptr;
  QLabel* FSpecial = nullptr;
  QLabel* FProductName = nullptr;
  QLabel* FCopyright = nullptr;
  QWidget* FPanelInformation = nullptr;
  QLabel* FCommentaires = nullptr;
  QLabel* FSociete = nullptr;
  QLabel* FVille = nullptr;
  QLabel* FTelephone = nullptr;
  QLabel* FFax = nullptr;
  QLabel* FLabel1 = nullptr;
  QLabel* FLabelWeb = nullptr;
  QLabel* FLabel2 = nullptr;
  QLabel* FLabelEMail = nullptr;
  TBRbsSkinButton* FOkButton = nullptr;
  std::function<void()> FFinModale;
};

void EnregistrerAboutBox();
void AfficherAPropos();
