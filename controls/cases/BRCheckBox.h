#pragma once
// The own-drawn check box and radio button: a small square or circle in
// flat colours with a solid square or a dot as the mark, a caption that may
// wrap, a focus rectangle, a transparent mode and a size that follows the
// caption (AutoSize). TBRCustomCBRB holds what both share; the check box
// (here) and the radio button (BRRadioButton.h) draw and toggle; the skinned
// classes take their colours and font from the skin data.
//
// The state and the layout are in TEtatCBRB and TDispositionCBRB. OnClick is
// called when the state is told (Notifier), not by the mouse itself; the
// caption's accelerator (the mnemonic) clicks. Widgets are owned by their Qt
// parent. Main thread only.

#include <QWidget>
#include <functional>

#include "controls/cases/DispositionCaseACocher.h"
#include "controls/couleurs/UtilitairesCouleur.h"
#include "controls/skin/Skinnable.h"

using TNotifyEvent = std::function<void(QObject*)>;

class TBRCustomCBRB : public QWidget {
  Q_OBJECT

 public:
  ~TBRCustomCBRB() override;

  bool Checked() const { return FEtat.Checked(); }
  void SetChecked(bool valeur);
  // As SetChecked, without telling.
  void SetCheckedSansEvenement(bool valeur);
  TCheckBoxState State() const { return FEtat.State(); }
  // Always tells (except while the control is read or destroyed).
  void SetState(TCheckBoxState valeur);
  bool AllowGrayed() const { return FEtat.AllowGrayed(); }
  void SetAllowGrayed(bool valeur) { FEtat.SetAllowGrayed(valeur); }
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool valeur);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool valeur);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool valeur);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool valeur);
  // The background: the parent's while ParentColor, else Color.
  TColor Color() const;
  void SetColor(TColor couleur);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool valeur);
  TColor CouleurPolice() const { return FCouleurPolice; }
  void SetCouleurPolice(TColor couleur);
  // Font changes recompute the size.
  void SetPolice(const QFont& police);

  TColor CouleurCoche() const { return FCouleurCoche; }
  void SetCouleurCoche(TColor couleur);
  TColor CouleurCadre() const { return FCouleurCadre; }
  void SetCouleurCadre(TColor couleur);
  TColor CouleurFondCase() const { return FCouleurFondCase; }
  void SetCouleurFondCase(TColor couleur);
  TColor CouleurInactif() const { return FCouleurInactif; }
  void SetCouleurInactif(TColor couleur);
  TColor CouleurEnfonce() const { return FCouleurEnfonce; }
  void SetCouleurEnfonce(TColor couleur);
  bool Enfonce() const { return FEnfonce; }

  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent evenement) { FOnClick = std::move(evenement); }
  const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
  void SetOnDblClick(TNotifyEvent evenement) { FOnDblClick = std::move(evenement); }

  // While a builder fills the control: no size recomputed, no OnClick.
  void CommencerLecture() { FEnLecture = true; }
  // The end of the reading: the size is recomputed.
  void Loaded();
  bool EnLecture() const { return FEnLecture; }

  // What a click does: Basculer.
  void Click();
  // The size the caption gives (when AutoSize).
  void Retailler();

  const TMesuresCBRB& Mesures() const { return FMesures; }
  // The height of "W" in the control's font.
  int HauteurW() const;

 protected:
  TBRCustomCBRB(QWidget* parent, const TMesuresCBRB& mesures);
  // Ends the construction: size changes are recomputed from now on.
  void FinConstruction() { FEnConstruction = false; }

  virtual bool AfficherFocus();
  virtual void Notifier() = 0;
  virtual void Basculer() = 0;
  virtual bool AccepteClavier() = 0;
  // The radio button runs Qt's resize first, the check box after the size is computed.
  virtual bool RetaillerAvantPlateforme() const { return false; }

  void CallOnClick() {
    if (FOnClick && !FEnLecture) FOnClick(this);
  }
  bool EnDestruction() const { return FEnDestruction; }

  bool event(QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;
  void keyReleaseEvent(QKeyEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  void focusInEvent(QFocusEvent* evenement) override;
  void focusOutEvent(QFocusEvent* evenement) override;

 private:
  void Peindre(QImage& image);
  void AppliquerAccelerateur();
  // The caption's measures for painting: width and height of its text.
  QSize MesurerTexte(int largeurRetour) const;

  TEtatCBRB FEtat;
  TMesuresCBRB FMesures;
  QString FCaption;
  bool FAutoSize = true;
  bool FWordWrap = false;
  bool FTransparent = false;
  bool FTabStop = true;
  bool FParentColor = true;
  bool FEnConstruction = true;
  bool FEnLecture = false;
  bool FEnDestruction = false;
  bool FEnfonce = false;
  bool FEnPeinture = false;
  int FRaccourci = 0;
  TColor FColor;
  TColor FCouleurPolice = clBlack;
  TColor FCouleurCoche;
  TColor FCouleurCadre;
  TColor FCouleurFondCase = clWhite;
  TColor FCouleurInactif;
  TColor FCouleurEnfonce;
  TNotifyEvent FOnClick;
  TNotifyEvent FOnDblClick;
};

class TBRCustomCheckBox : public TBRCustomCBRB {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRCustomCheckBox";
  explicit TBRCustomCheckBox(QWidget* parent = nullptr);

 protected:
  void Notifier() override { CallOnClick(); }
  void Basculer() override;
  bool AccepteClavier() override { return true; }
};

class TBRSkinCheckBox : public TBRCustomCheckBox, public TImplementeSkinnable<TBRCustomSkinnable> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRSkinCheckBox";
  explicit TBRSkinCheckBox(QWidget* parent = nullptr);
};

// The new skin data's colours and font on a skinned check box or radio button
// (font of kind `genrePolice`); the check box takes its pressed colour too.
void AppliquerSkinCBRB(TBRCustomCBRB& controle, TBRbsSkinData* skinData, bool useSkinFont, int genrePolice,
                       bool couleurEnfonce);
