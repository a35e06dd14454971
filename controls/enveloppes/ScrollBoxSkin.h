#pragma once
// The skinned scroll box (TBRbsSkinScrollBox) over QScrollArea: its colour
// is the CouleurLight of the skin data its helper announces. The platform's
// window shape (none). FBRSkinnable gives its helper.

#include <QScrollArea>

#include "controls/enveloppes/EnveloppeSkin.h"

class TBRbsSkinScrollBox : public TEnveloppeSkin<QScrollArea> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRbsSkinScrollBox";
  explicit TBRbsSkinScrollBox(QWidget* parent = nullptr);

  TColor Color() const { return FColor; }
  void SetColor(TColor couleur);
  TBRBSCustomSkinnable* FBRSkinnable() const { return Skinnable(); }

 protected:
  void SkinDataRecue(TBRbsSkinData* skinData) override;

 private:
  TColor FColor = 0xF0F0F0;
};
