#pragma once
// The skinned gauge (TBRbsSkinGauge), 17 high, drawn from the element
// "gauge": its frame, and its "progression" part over the done fraction of
// the content. The bar is shown in BRCouleur: the gauge draws from its own
// copy of the skin's picture (the shared one is never altered), recoloured
// from the dominant colour of the progression part to BRCouleur when they
// differ and the skin data holds a loaded skin; a change of BRCouleur
// recolours the copy from the old colour to the new one. A new skin data
// makes a new copy. Rounded window shape.

#include <QString>

#include "controls/enveloppes/EnveloppeSkin.h"

inline constexpr TColor CouleurGaugeDefaut = 0x33FF33;

class TBRbsSkinGauge : public TEnveloppeSkin<QWidget> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRbsSkinGauge";
  explicit TBRbsSkinGauge(QWidget* parent = nullptr);

  int MinValue() const { return FMinValue; }
  void SetMinValue(int valeur);
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int valeur);
  int Value() const { return FValue; }
  // Kept between MinValue and MaxValue.
  void SetValue(int valeur);
  bool ShowPercent() const { return FShowPercent; }
  void SetShowPercent(bool valeur);
  bool ShowProgressText() const { return FShowProgressText; }
  void SetShowProgressText(bool valeur);
  QString ProgressText() const { return FProgressText; }
  void SetProgressText(const QString& texte);
  TColor BRCouleur() const { return FBRCouleur; }
  void SetBRCouleur(TColor couleur);

  // The done percentage (0 with an empty range) and the text shown.
  int Pourcentage() const;
  QString Texte() const;
  // The gauge's copy of the skin's picture (empty before the first skin) and the bar's dominant colour in the skin.
  const TGraphique& ImageGauge() const { return FImage; }
  TColor CouleurDominanteSkin() const { return FCouleurDominante; }

 protected:
  void SkinDataRecue(TBRbsSkinData* skinData) override;
  void paintEvent(QPaintEvent* evenement) override;

 private:
  void LireImage();

  int FMinValue = 0;
  int FMaxValue = 100;
  int FValue = 0;
  bool FShowPercent = true;
  bool FShowProgressText = false;
  QString FProgressText;
  TColor FBRCouleur = CouleurGaugeDefaut;
  TColor FCouleurDominante = CouleurGaugeDefaut;
  TGraphique FImage{TClasseGraphique::Bitmap};
  QPointer<TBRbsSkinData> FSkinImage;  // the skin data the copy comes from
};
