#pragma once
// What the skinned wrappers of our skin engine's controls share: the
// engine's part (skin data, element name), the skinnable helper that finds
// the skin data among the parents before the first paint, the height given
// at creation and the window shape set while the control has an element.
//
// TEnveloppeSkin<Widget, Partie> derives from the Qt control it wraps. Its
// helper's OnInitialiseSkinData calls SkinDataRecue, then sets the shape
// again; a caller that replaces the handler takes that over. Shapes: 0
// rounded, 1 corners cut, -1 the platform's (none). Main thread only.

#include <QResizeEvent>
#include <QWidget>

#include "controls/moteurskin/DessinSkin.h"
#include "controls/skin/Skinnable.h"

inline constexpr int HauteurEnveloppeSkin = 17;
inline constexpr int FormeSkinArrondie = 0;
inline constexpr int FormeSkinCoinsCoupes = 1;
inline constexpr int FormeSkinPlateforme = -1;

template <class Widget, class Partie = TControleSkinPack>
class TEnveloppeSkin : public Widget, public Partie, public TImplementeSkinnable<TBRBSCustomSkinnable> {
 public:
  // `hauteur` ≤ 0: the control's own height.
  TEnveloppeSkin(QWidget* parent, const QString& nomElement, int forme, int hauteur)
      : Widget(parent), Partie(nomElement), TImplementeSkinnable<TBRBSCustomSkinnable>(this), FForme(forme) {
    if (hauteur > 0) this->resize(this->width(), hauteur);
    this->Skinnable()->SetOnInitialiseSkinData([this](TBRbsSkinData* skinData) {
      SkinDataRecue(skinData);
      AppliquerRegionSkin();
    });
  }

  int Forme() const { return FForme; }
  // The shape for the current size and element (none without an element).
  void AppliquerRegionSkin() {
    if (FForme >= 0) TDessinSkin::AppliquerRegion(*this, bool(this->LireFace()), FForme);
  }

 protected:
  virtual void SkinDataRecue(TBRbsSkinData*) {}
  void resizeEvent(QResizeEvent* evenement) override {
    Widget::resizeEvent(evenement);
    AppliquerRegionSkin();
  }

 private:
  int FForme;
};
