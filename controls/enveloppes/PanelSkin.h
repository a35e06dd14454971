#pragma once
// The skinned panels of our skin engine, 17 high, rounded: TBRbsSkinPanel
// draws the element "panel" (its disabled state while disabled) with its
// caption in the text rectangle; TBRbsSkinPanelEdit is the facade of an
// in-place editor (Arial 8 bold black): the editor goes in its client
// rectangle less 2 pixels left and right and 1 top and bottom.

#include <QFrame>
#include <QString>

#include "controls/enveloppes/EnveloppeSkin.h"
#include "controls/enveloppes/FacadeEdition.h"

class TBRbsSkinPanel : public TEnveloppeSkin<QFrame> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRbsSkinPanel";
  explicit TBRbsSkinPanel(QWidget* parent = nullptr);

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);

 protected:
  void paintEvent(QPaintEvent* evenement) override;

 private:
  QString FCaption;
};

class TBRbsSkinPanelEdit : public TBRbsSkinPanel, public TSansComptageReferences<IControleFacadeEdition> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRbsSkinPanelEdit";
  explicit TBRbsSkinPanelEdit(QWidget* parent = nullptr);

  QRect RectangleEdition(int genre) override;

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
};
