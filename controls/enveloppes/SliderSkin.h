#pragma once
// The skinned slider (TBRbsSkinSlider) over QSlider, 17 high: its thumb
// drawn from the element "slider" by state, over a groove on a background
// in the CouleurLight of its skin data's colour set (taken each time the
// helper announces a skin data). Without an element Qt draws it. The
// platform's window shape (none).

#include <QSlider>
#include <functional>

#include "controls/enveloppes/EnveloppeSkin.h"

class TBRbsSkinSlider : public TEnveloppeSkin<QSlider> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRbsSkinSlider";
  explicit TBRbsSkinSlider(QWidget* parent = nullptr);

  TColor CouleurFond() const { return FCouleurFond; }
  // Called on every change of the value.
  std::function<void(TBRbsSkinSlider*)> OnChange;

 protected:
  void SkinDataRecue(TBRbsSkinData* skinData) override;
  void paintEvent(QPaintEvent* evenement) override;
  void enterEvent(QEnterEvent* evenement) override;
  void leaveEvent(QEvent* evenement) override;

 private:
  TColor FCouleurFond = 0xF0F0F0;
  bool FSurvol = false;
};
