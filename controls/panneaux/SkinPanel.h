#pragma once
// The plain container of the skinned screens: a panel whose background is
// its skin's lightest shade, which relays its enabled state to its
// children when GestionActivation is set (TBRTransmetteurActivation), and
// which tells the screen owning it before and after each resize (never for
// the resizes of its building: those made while builders run, and the
// first one a panel built by a builder receives) and after each paint.
// It takes the skin of its nearest skinned parent when it gets a parent
// outside a building, and at the latest before it paints. Main thread only.

#include <QWidget>
#include <optional>

#include "controls/activation/TransmetteurActivation.h"
#include "controls/couleurs/UtilitairesCouleur.h"
#include "controls/skin/Skinnable.h"

class TBRCustomSkinPanel : public QWidget,
                           public TImplementeTransmetteurActivable,
                           public TImplementeSkinnable<TBRCustomSkinnable> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRCustomSkinPanel";
  explicit TBRCustomSkinPanel(QWidget* parent = nullptr);
  virtual const char* ClassName() const { return NomClasse; }

  bool GestionActivation() const { return FGestionActivation; }
  void SetGestionActivation(bool valeur) { FGestionActivation = valeur; }
  // The Enabled setter: the panel's own state, relayed when GestionActivation.
  void SetEnabled(bool valeur) { SetActivation(valeur); }

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);
  std::optional<TColor> Color() const { return FCouleur; }
  void SetColor(TColor couleur);

  TNotifyEvent OnPreResize;
  TNotifyEvent OnPostResize;
  TNotifyEvent OnPaint;
  TNotifyEvent OnShowingChanged;
  TEventInitSkinData OnPostInitSkinData;

 protected:
  virtual void InitialiserSkin(TBRbsSkinData* skinData);
  virtual void AvantRedimensionnement();
  virtual void ApresRedimensionnement();
  bool RelaieActivation() const override { return FGestionActivation; }
  void resizeEvent(QResizeEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;
  bool event(QEvent* evenement) override;

 private:
  bool FGestionActivation = false;
  bool FConstruitEnChargement = false;
  bool FRedimensionne = false;
  QString FCaption;
  std::optional<TColor> FCouleur;
};

class TBRSkinPanel : public TBRCustomSkinPanel {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRSkinPanel";
  using TBRCustomSkinPanel::TBRCustomSkinPanel;
  const char* ClassName() const override { return NomClasse; }
};
