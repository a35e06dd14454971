#pragma once
// The own-drawn radio button (see BRCheckBox.h): checking one unchecks the
// radio buttons of the same parent and GroupeIndex and takes their TabStop;
// Space and Enter do nothing on it; a double click is taken as such.

#include "controls/cases/BRCheckBox.h"

class TBRCustomRadioButton : public TBRCustomCBRB {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRCustomRadioButton";
  explicit TBRCustomRadioButton(QWidget* parent = nullptr);

  int GroupeIndex() const { return FGroupeIndex; }
  void SetGroupeIndex(int groupe) { FGroupeIndex = groupe; }

 protected:
  void Notifier() override;
  void Basculer() override;
  bool AccepteClavier() override { return false; }
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;

 private:
  int FGroupeIndex = 0;
};

class TBRSkinRadioButton : public TBRCustomRadioButton, public TImplementeSkinnable<TBRCustomSkinnable> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRSkinRadioButton";
  explicit TBRSkinRadioButton(QWidget* parent = nullptr);
};
