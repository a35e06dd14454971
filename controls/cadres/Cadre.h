#pragma once
// Frames: the embedded screens, built by the builder registered under their
// class name (controls/fiches/Constructeurs.h) and placed inside windows.
// Made with Fabriquer<T>(...): the constructor, then Construire(), which
// reads the builders (ChargerRessource) and, when none ran, sizes the frame
// 320 × 240. SetParent is the re-parenting the screens override; a
// re-parenting Qt does itself (a layout taking the frame) runs it too.
//
// TBRSkinFrame is built unnamed (two frames of one class may sit on one
// form), takes the skin of its nearest skinned parent when it gets one, and
// fires OnCreate at the end of Construire (after any skin data given to
// its constructor has coloured it) and OnDestroy at the start of its
// destruction, while its children still exist. Main thread only.

#include <QWidget>
#include <functional>
#include <optional>

#include "controls/couleurs/UtilitairesCouleur.h"
#include "controls/skin/Skinnable.h"

using TFrameEvent = std::function<void()>;

class TBRCustomFrame : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRCustomFrame";
  static constexpr int LargeurParDefaut = 320;
  static constexpr int HauteurParDefaut = 240;

  explicit TBRCustomFrame(QWidget* parent = nullptr);
  virtual const char* ClassName() const { return NomClasse; }
  virtual void Construire();
  // Runs the builders of the frame's class chain; whether one ran.
  virtual bool ChargerRessource();
  virtual void SetParent(QWidget* parent);

  std::optional<TColor> Color() const { return FCouleur; }
  void SetColor(TColor couleur);

 protected:
  bool event(QEvent* evenement) override;

 private:
  std::optional<TColor> FCouleur;
  bool FDansSetParent = false;
};

class TBRFrame : public TBRCustomFrame {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRFrame";
  using TBRCustomFrame::TBRCustomFrame;
  const char* ClassName() const override { return NomClasse; }
  bool ChargerRessource() override;
};

class TBRSkinFrame : public TBRFrame, public TImplementeSkinnable<TBRCustomSkinnable> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRSkinFrame";
  explicit TBRSkinFrame(QWidget* parent = nullptr, TBRbsSkinData* skinData = nullptr);
  ~TBRSkinFrame() override;
  const char* ClassName() const override { return NomClasse; }
  void Construire() override;
  void SetParent(QWidget* parent) override;

  TFrameEvent OnCreate;
  TFrameEvent OnDestroy;
  TFrameEvent OnLoaded;
  TFrameEvent OnShowingChanged;
  TEventInitSkinData OnPostInitSkinData;

 protected:
  // The skin's new data: the background becomes its lightest shade.
  virtual void InitialiserSkin(TBRbsSkinData* skinData);
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;

 private:
  QPointer<TBRbsSkinData> FSkinDataInitiale;
  bool FConstruit = false;
};
