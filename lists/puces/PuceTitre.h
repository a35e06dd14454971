#pragma once
// The bullet title of the settings screens: a bullet picture, the caption on
// the bottom line and a line from the caption to the far edge
// (TDispositionPuceTitre), mirrored right to left. Its height follows the
// bullet and the text (VertAutoSize). The skinned title takes the skin's
// element "puce" as its bullet (an 8 × 8 grey dot without one), its
// lightest shade as background, its middle grey for the line and the
// skin's font of kind 2. Painted off screen and copied. Main thread only.

#include <QPixmap>
#include <QWidget>

#include "controls/couleurs/UtilitairesCouleur.h"
#include "controls/skin/Skinnable.h"
#include "lists/puces/DispositionPuceTitre.h"

class TBRCustomPuceTitre : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRCustomPuceTitre";
  explicit TBRCustomPuceTitre(QWidget* parent = nullptr);
  virtual const char* ClassName() const { return NomClasse; }

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);
  bool VertAutoSize() const { return FVertAutoSize; }
  void SetVertAutoSize(bool valeur);
  TColor CouleurTrait() const { return FCouleurTrait; }
  void SetCouleurTrait(TColor couleur);
  int LargeurTrait() const { return FLargeurTrait; }
  void SetLargeurTrait(int largeur);
  const QPixmap& Picture() const { return FPicture; }
  void SetPicture(const QPixmap& image);
  const QPixmap& SecondeImage() const { return FSecondeImage; }
  void SetSecondeImage(const QPixmap& image);
  // The background: the parent's while ParentColor, else Color.
  TColor Color() const;
  void SetColor(TColor couleur);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool valeur);
  // The parent's background drawn under the title.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool valeur);
  TColor CouleurPolice() const { return FCouleurPolice; }
  void SetCouleurPolice(TColor couleur);

  virtual int LargeurPuce() { return FPicture.width(); }
  virtual int HauteurPuce() { return FPicture.height(); }
  virtual QPixmap GetPuce() { return FPicture; }

  // The title as painted, off screen.
  QImage Peindre();
  // The height VertAutoSize gives (applied when it is set).
  void AjusterHauteur();

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  // Whether a change of the picture repaints (the skinned title builds its own).
  bool FPictureRepeint = true;

 private:
  QString FCaption;
  bool FVertAutoSize = true;
  TColor FCouleurTrait;
  int FLargeurTrait = 1;
  QPixmap FPicture;
  QPixmap FSecondeImage;
  TColor FColor = clWhite;
  TColor FCouleurPolice = clBlack;
  bool FParentColor = true;
  bool FTransparent = false;
};

class TBRPuceTitre : public TBRCustomPuceTitre {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRPuceTitre";
  using TBRCustomPuceTitre::TBRCustomPuceTitre;
  const char* ClassName() const override { return NomClasse; }
};

class TBRSkinPuceTitre : public TBRPuceTitre, public TImplementeSkinnable<TBRCustomSkinnable> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRSkinPuceTitre";
  static constexpr int CotePuceParDefaut = 8;
  explicit TBRSkinPuceTitre(QWidget* parent = nullptr);
  const char* ClassName() const override { return NomClasse; }

  int LargeurPuce() override;
  int HauteurPuce() override;
  // The element's part of the skin picture, or the grey dot.
  QPixmap GetPuce() override;
  // Whether the skin's element was found.
  bool AvecElement() { return ChercherElement(); }

 protected:
  virtual void InitialiserSkin(TBRbsSkinData* skinData);
  void paintEvent(QPaintEvent* evenement) override;

 private:
  bool ChercherElement();

  QRect FRectElement;
  QPixmap FImageSkin;
  bool FElementTrouve = false;
};
