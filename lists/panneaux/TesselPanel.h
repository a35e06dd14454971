#pragma once
// TTesselPanel: a panel with an outer and an inner bevel, each with its own
// light and shadow colours, a border of its colour between them and a
// colour of its own while disabled (clNone: none). 185 x 41 at creation.
// Its children go in the client area shrunk by the border and each bevel
// shown (the widget's contents margins, so that a layout set on it keeps
// inside). Enabling or disabling it sets the same state on every direct
// child. The geometry and colours are plain functions (DispositionTesselPanel)
// that tests call directly. Main thread only.

#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "controls/activation/TransmetteurActivation.h"
#include "controls/couleurs/UtilitairesCouleur.h"
#include "lists/grille/ModeleGrille.h"
#include "serialisation/valeurs/ConversionChaine.h"

enum class TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

namespace DispositionTesselPanel {

struct TBiseaux {
  TBevelCut Exterieur = TBevelCut::bvRaised;
  TBevelCut Interieur = TBevelCut::bvNone;
  int Largeur = 1;         // BevelWidth
  int LargeurBordure = 0;  // BorderWidth
  bool CadreSimple = false;  // bsSingle: a sunken window edge outside everything
};

// The window edge of bsSingle.
inline constexpr int LargeurCadreSimple = 2;
// How far the children start inside on every side.
int Retrait(const TBiseaux& b);
// The client rectangle for the children.
QRect RectangleEnfants(const QRect& client, const TBiseaux& b);

// The colours of a bevel: top-left and bottom-right.
struct TCouleursBiseau {
  TColor HautGauche = 0;
  TColor BasDroite = 0;
};
TCouleursBiseau CouleursBiseau(TBevelCut coupe, TColor lumiere, TColor ombre);
// The fill: DisabledColor while disabled unless it is clNone.
TColor CouleurFond(bool active, TColor couleur, TColor couleurInactive);
// The caption as drawn: at most 255 characters, "&" doubled when asked.
QString TexteAffiche(const QString& caption, bool doublerEtCommerciaux);

}  // namespace DispositionTesselPanel

class TTesselCustomPanel : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TTesselCustomPanel";
  explicit TTesselCustomPanel(QWidget* parent = nullptr);
  virtual const char* ClassName() const { return NomClasse; }

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment valeur);
  TBevelCut BevelInner() const { return FBiseaux.Interieur; }
  void SetBevelInner(TBevelCut valeur);
  TBevelCut BevelOuter() const { return FBiseaux.Exterieur; }
  void SetBevelOuter(TBevelCut valeur);
  int BevelWidth() const { return FBiseaux.Largeur; }
  void SetBevelWidth(int valeur);  // 1 and more
  int BorderWidth() const { return FBiseaux.LargeurBordure; }
  void SetBorderWidth(int valeur);  // 0 and more
  TBorderStyle BorderStyle() const { return FBiseaux.CadreSimple ? TBorderStyle::bsSingle : TBorderStyle::bsNone; }
  void SetBorderStyle(TBorderStyle valeur);
  TColor BevelInnerLightColor() const { return FInterieurLumiere; }
  void SetBevelInnerLightColor(TColor couleur);
  TColor BevelInnerShadowColor() const { return FInterieurOmbre; }
  void SetBevelInnerShadowColor(TColor couleur);
  TColor BevelOuterLightColor() const { return FExterieurLumiere; }
  void SetBevelOuterLightColor(TColor couleur);
  TColor BevelOuterShadowColor() const { return FExterieurOmbre; }
  void SetBevelOuterShadowColor(TColor couleur);
  TColor DisabledColor() const { return FCouleurInactive; }
  void SetDisabledColor(TColor couleur);
  TColor Color() const { return FCouleur; }
  void SetColor(TColor couleur);
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);
  bool Locked() const { return FLocked; }
  void SetLocked(bool valeur) { FLocked = valeur; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool valeur) { FShowHint = valeur; }
  // The obsolete name of ShowHint, still met in older forms.
  void SetShowHints(bool valeur) { SetShowHint(valeur); }
  // "&" is shown as such rather than as an accelerator mark.
  bool DoublerEtCommerciaux() const { return FDoublerEtCommerciaux; }
  void SetDoublerEtCommerciaux(bool valeur);
  // The Enabled setter (QWidget::setEnabled does the same).
  void SetEnabled(bool valeur) { setEnabled(valeur); }

  // The rectangle the children are laid out in.
  QRect ClientRect() const { return DispositionTesselPanel::RectangleEnfants(rect(), FBiseaux); }
  const DispositionTesselPanel::TBiseaux& Biseaux() const { return FBiseaux; }

  TNotifyEvent OnPreResize;
  TNotifyEvent OnPostResize;

 protected:
  virtual void DoPreResize();
  virtual void DoPostResize();
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;

 private:
  void Realigner();

  DispositionTesselPanel::TBiseaux FBiseaux;
  TAlignment FAlignment = TAlignment::taCenter;
  TColor FInterieurLumiere;
  TColor FInterieurOmbre;
  TColor FExterieurLumiere;
  TColor FExterieurOmbre;
  TColor FCouleurInactive;
  TColor FCouleur;
  QString FCaption;
  bool FLocked = false;
  bool FShowHint = false;
  bool FDoublerEtCommerciaux = false;
};

class TTesselPanel : public TTesselCustomPanel {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TTesselPanel";
  using TTesselCustomPanel::TTesselCustomPanel;
  const char* ClassName() const override { return NomClasse; }
};
