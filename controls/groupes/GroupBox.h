#pragma once
// The group boxes: a caption at the top (Arial 8, black; 0xB3B3B3 while
// disabled) and a rounded outline of 1 pixel in 0xB3B3B3 from half-way down
// the caption to the bottom (radius 8, the top-left corner square; radius
// and corners follow the nearest rounded parent). The client area is the
// contents rectangle, inset by BorderWidth (10 by default) and, on top, by
// the caption's height. Disabling the box relays the state to its children
// while GestionActivation is set (TBRTransmetteurActivation).
//
// TBRCustomCheckBoxGroupBox shows a check box (a real child) in place of
// the caption, over the outline's top-left corner: a click toggles it once,
// so does a double click. The skinned variants take their colours and fonts
// from their skin data. The arithmetic is TDispositionGroupBox. Widgets are
// owned by their Qt parent. Main thread only.

#include <QPointer>
#include <QWidget>
#include <optional>

#include "controls/activation/TransmetteurActivation.h"
#include "controls/arrondis/Arrondissable.h"
#include "controls/cases/BRCheckBox.h"
#include "controls/groupes/DispositionGroupBox.h"
#include "controls/skin/Skinnable.h"

class TBRCustomGroupBox : public QWidget, public TImplementeArrondissable, public TImplementeTransmetteurActivable {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRCustomGroupBox";
  explicit TBRCustomGroupBox(QWidget* parent = nullptr);
  virtual const char* ClassName() const { return NomClasse; }

  bool GestionActivation() const { return FGestionActivation; }
  void SetGestionActivation(bool valeur) { FGestionActivation = valeur; }
  // The Enabled setter: the box's own state, relayed when GestionActivation.
  void SetEnabled(bool valeur) { SetActivation(valeur); }
  int BorderWidth() const { return FBorderWidth; }
  // At least the outline's width + 0.3 × the radius.
  void SetBorderWidth(int largeur);
  virtual QString Caption() const { return FCaption; }
  virtual void SetCaption(const QString& caption);
  // The box's own background; the parent's (nothing painted under) until one is set.
  std::optional<TColor> Color() const { return FCouleur; }
  void SetColor(std::optional<TColor> couleur);
  TColor CouleurLibelleInactif() const { return FCouleurLibelleInactif; }
  void SetCouleurLibelleInactif(TColor couleur);

  // The height of "W" in the box's font.
  int HauteurW() const;
  TMesuresGroupBox Mesures() const;
  // The client area in the box's coordinates.
  QRect ClientRect() const { return contentsRect(); }

 protected:
  // The check box's square height (0: none).
  virtual int HauteurCase() const { return 0; }
  // Margins of the client area (and the check box's place).
  virtual void Disposer();
  virtual void CouleurChangee() {}
  bool RelaieActivation() const override { return FGestionActivation; }
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;

 private:
  QRegion FRegion;
  bool FGestionActivation = true;
  int FBorderWidth = 10;
  QString FCaption;
  std::optional<TColor> FCouleur;
  TColor FCouleurLibelleInactif;
};

class TBRGroupBox : public TBRCustomGroupBox {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRGroupBox";
  using TBRCustomGroupBox::TBRCustomGroupBox;
  const char* ClassName() const override { return NomClasse; }
};

// The caption check box: the second click of a double click does not toggle it again.
class TCaseGroupBox : public TBRCustomCheckBox {
  Q_OBJECT

 public:
  using TBRCustomCheckBox::TBRCustomCheckBox;
  int Tag() const { return FTag; }
  void SetTag(int tag) { FTag = tag; }

 protected:
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;

 private:
  int FTag = 0;
};

class TBRCustomCheckBoxGroupBox : public TBRCustomGroupBox {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRCustomCheckBoxGroupBox";
  explicit TBRCustomCheckBoxGroupBox(QWidget* parent = nullptr);
  const char* ClassName() const override { return NomClasse; }

  // The check box's text.
  QString Caption() const override;
  void SetCaption(const QString& caption) override;
  bool GetCBChecked() const { return FCaseACocher->Checked(); }
  // Sets the check box's state and tells its OnClick (OnCBClick).
  void SetCBChecked(bool valeur);
  TCheckBoxState CBState() const { return FCaseACocher->State(); }
  void SetCBState(TCheckBoxState valeur);
  bool CBAllowGrayed() const { return FCaseACocher->AllowGrayed(); }
  void SetCBAllowGrayed(bool valeur) { FCaseACocher->SetAllowGrayed(valeur); }
  const TNotifyEvent& OnCBClick() const { return FCaseACocher->OnClick(); }
  void SetOnCBClick(TNotifyEvent evenement) { FCaseACocher->SetOnClick(std::move(evenement)); }
  int Tag() const { return FTag; }
  // The check box takes the tag too.
  void SetTag(int tag);
  void SetCouleurCoche(TColor couleur) { FCaseACocher->SetCouleurCoche(couleur); }
  void SetCouleurEnfonce(TColor couleur) { FCaseACocher->SetCouleurEnfonce(couleur); }

  TCaseGroupBox* CaseACocher() const { return FCaseACocher; }
  // The check box's bounds in the box's coordinates.
  QRect RectCase() const { return FCaseACocher->geometry(); }

 protected:
  int HauteurCase() const override { return FCaseACocher ? FCaseACocher->Mesures().HauteurBoite : 0; }
  void Disposer() override;
  void CouleurChangee() override;
  void changeEvent(QEvent* evenement) override;

 private:
  QPointer<TCaseGroupBox> FCaseACocher;
  int FTag = 0;
};

class TBRCheckBoxGroupBox : public TBRCustomCheckBoxGroupBox {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRCheckBoxGroupBox";
  using TBRCustomCheckBoxGroupBox::TBRCustomCheckBoxGroupBox;
  const char* ClassName() const override { return NomClasse; }
};

// Outline CouleurMoyen1; with UseSkinFont, the skin's font of kind 4.
class TBRSkinGroupBox : public TBRCustomGroupBox, public TImplementeSkinnable<TBRCustomSkinnable> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRSkinGroupBox";
  explicit TBRSkinGroupBox(QWidget* parent = nullptr);
  const char* ClassName() const override { return NomClasse; }

 protected:
  bool event(QEvent* evenement) override;
};

// Background CouleurLight, the check box's mark CouleurFoncee, its pressed
// fill and the outline CouleurMoyen1, the skin's font of kind 1.
class TBRSkinCheckBoxGroupBox : public TBRCustomCheckBoxGroupBox, public TImplementeSkinnable<TBRCustomSkinnable> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRSkinCheckBoxGroupBox";
  explicit TBRSkinCheckBoxGroupBox(QWidget* parent = nullptr);
  const char* ClassName() const override { return NomClasse; }

 protected:
  bool event(QEvent* evenement) override;
};
