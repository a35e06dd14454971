#pragma once
// The skinned combo box (TBRbsSkinComboBox) over QComboBox, 17 high,
// corners cut, drawn from the element "combobox" (the right content margin
// holds the drop button); and its drop-down list (TBRbsPopupListBox):
// white, with a skinned vertical scroll bar, rounded while the skin has a
// "listbox" element. The list takes the combo's skin data.
//
// With AutoListSize, the list is sized before it drops (LargeurListe); a
// ListBoxWidth of 0 means the combo's own width. Qt's combo keeps the
// arrows and the characters it is given.

#include <QComboBox>
#include <QListView>

#include "controls/affichage/UtilitairesAffichage.h"
#include "controls/enveloppes/BarreDefilementSkin.h"
#include "controls/enveloppes/EnveloppeSkin.h"

class TBRbsPopupListBox : public QListView, public TControleSkinPack {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRbsPopupListBox";
  explicit TBRbsPopupListBox(QWidget* parent = nullptr);
  TBRbsSkinScrollBar* BarreDefilement() const { return FBarre; }
  // The skin data, for the list and its scroll bar.
  void SetSkinDataListe(TBRbsSkinData* skinData);

 protected:
  void resizeEvent(QResizeEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;

 private:
  TBRbsSkinScrollBar* FBarre;
};

class TBRbsSkinComboBox : public TEnveloppeSkin<QComboBox> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRbsSkinComboBox";
  explicit TBRbsSkinComboBox(QWidget* parent = nullptr);

  // The dropped list's width for a combo that wide whose widest item
  // measures `plusLargeItem`: that + 20, or 0 (the combo's own) when the
  // combo is at least as wide; + the bar when it shows; at most 3 × the combo.
  static int LargeurListe(int largeurCombo, int plusLargeItem, bool avecBarre, int largeurBarre);

  bool AutoListSize() const { return FAutoListSize; }
  void SetAutoListSize(bool valeur) { FAutoListSize = valeur; }
  int ListBoxWidth() const { return FListBoxWidth; }
  void SetListBoxWidth(int largeur) { FListBoxWidth = largeur; }
  int DropDownCount() const { return maxVisibleItems(); }
  void SetDropDownCount(int n) { setMaxVisibleItems(n); }
  TBRbsPopupListBox* ListeDeroulante() const { return FListe; }
  // How the items are measured (tests give their own); none: in the list's font.
  void SetMesureTexte(TMesureTexte mesure) { FMesureTexte = std::move(mesure); }
  // The font the list's items are measured in.
  QFont PoliceListe() const;
  // No item selected, then every item removed.
  void Vider();

  void showPopup() override;

 protected:
  void SkinDataRecue(TBRbsSkinData* skinData) override;
  void paintEvent(QPaintEvent* evenement) override;

 private:
  TBRbsPopupListBox* FListe;
  bool FAutoListSize = true;
  int FListBoxWidth = 0;
  TMesureTexte FMesureTexte;
};
