#pragma once
// The dialog "Mise à jour automatique": the version offered, its date, the
// link to its improvements, the start-up check box, the download gauge and
// two buttons. Its states: the offer, download mode, downloaded ("Installer
// la mise à jour"), and mode 3 (no newer version: the download button and
// the date lines hidden, the window 70 pixels lower). The download's
// events (DebutTelechargement, Progression, FinTelechargement,
// EchecTelechargement) are plain calls; a download that fails without
// raising re-enables the buttons and shows its failure. Main thread only.

#include <QLabel>

#include "controls/dialogues/BoiteDeDialogue.h"

// The gauge of a download: bytes × 100 / total, 0 for a total of 0 or less.
int PourcentageTelechargement(qint64 recus, qint64 total);

class TBRbsSkinButton;
class TBRbsSkinGauge;
class TBRSkinCheckBox;

class TFicheSkinMAJAuto : public TBRSkinBoiteDeDialogue {
 public:
  static constexpr const char* NomClasse = "TFicheSkinMAJAuto";
  static constexpr int ModeSansNouvelleVersion = 3;
  explicit TFicheSkinMAJAuto(QWidget* parent = nullptr);
  const char* ClassName() const override { return NomClasse; }

  // The improvements address; the link shows only when it is not empty.
  void SetUrlDetail(const QString& adresse);
  const QString& UrlDetail() const { return FUrlDetail; }
  void SetMode(int mode);
  int Mode() const { return FMode; }
  // Lays the dialog out for its mode, as when it is shown.
  void Preparer();
  // The link's mouse-up: opens the address only when it begins with "http://".
  bool OuvrirLien();
  void PasserEnTelechargement();

  void DebutTelechargement();
  void Progression(qint64 recus, qint64 total);
  void FinTelechargement();
  void EchecTelechargement(const QString& message);
  // The answer: 6 (yes) when the download button closed it after a download.
  int Resultat() const { return FResultat; }
  void Fermer(int resultat);

  QLabel* LabelVersionDisponible;
  QLabel* LabelDateMaj;
  QLabel* LienHypertexte;
  QLabel* LabelIndicationMenuAssistance;
  QLabel* lbProgression;
  TBRbsSkinGauge* BRbsSkinGauge;
  TBRSkinCheckBox* CBAlerteMaj;
  TBRbsSkinButton* BtnFermer;
  TBRbsSkinButton* btnAnnuler;
  // BtnFermer's click (the download) until the download succeeded.
  std::function<void()> OnTelecharger;

 private:
  QString FUrlDetail;
  int FMode = 0;
  int FResultat = 0;
  bool FTelecharge = false;
  bool FPrepare = false;
};
