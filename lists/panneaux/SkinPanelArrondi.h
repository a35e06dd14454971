#pragma once
// TBRSkinPanelArrondi: the rounded panel coloured by its skin: the skin's
// lightest shade (CouleurLight) as its colour, its darkest (CouleurFoncee)
// as its outline's active and inactive colours. It takes the skin of its
// nearest skinned parent at the latest before it paints. Owned by its Qt
// parent; main thread only.

#include "controls/arrondis/PanelArrondi.h"
#include "controls/skin/Skinnable.h"

class TBRSkinPanelArrondi : public TBRCustomPanelArrondi, public TImplementeSkinnable<TBRCustomSkinnable> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRSkinPanelArrondi";
  explicit TBRSkinPanelArrondi(QWidget* parent = nullptr);
  virtual const char* ClassName() const { return NomClasse; }

  TBRCustomSkinnable* BRSkinInformations() const { return Skinnable(); }

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 protected:
  void paintEvent(QPaintEvent* evenement) override;

 private:
  void InitialiserSkin(TBRbsSkinData* skinData);
};
