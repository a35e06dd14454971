#pragma once
// A flat button drawn from a strip of six pictures (TEtatFlatBouton), with
// an optional caption centred over it. As a push button it goes up after
// each click; with a GroupIndex it toggles and stays down, and going down
// releases the other buttons of its group among its parent's children,
// which take its AllowAllUp. The state picture is cached at the button's
// size and rebuilt when the strip, the state or the transparency changes;
// the caption is drawn over it on the widget. Without a strip it paints
// nothing.

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

#include "controls/boutons/EtatFlatBouton.h"
#include "controls/images/Graphique.h"

using TEvenementBouton = std::function<void(QObject*)>;

class TBRFlatBoutonImage : public QWidget {
  Q_OBJECT

 public:
  explicit TBRFlatBoutonImage(QWidget* parent = nullptr);

  // With a picture: the strip becomes a copy of it (a PNG drawn over the
  // transparent colour while Transparent), the button one frame in size.
  // With none: no strip, nothing painted.
  void SetImage(const TGraphique* graphique);
  void ChargerImageRessource(const QString& nom);
  void ChargerBitmapRessource(const QString& nom);
  // The strip again: the size and the state picture recomputed.
  void Actualiser();
  bool AUneImage() const { return FBandeauImages.has_value(); }

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool valeur);
  TColor TransparentColor() const { return FCouleurTransparente; }
  void SetTransparentColor(TColor couleur);
  int GroupIndex() const { return FEtat.GroupIndex(); }
  void SetGroupIndex(int groupe) { FEtat.SetGroupIndex(groupe); }
  bool AllowAllUp() const { return FEtat.AllowAllUp(); }
  void SetAllowAllUp(bool valeur);
  bool Down() const { return FEtat.Bas(); }
  void SetDown(bool bas);
  const TEtatFlatBouton& Etat() const { return FEtat; }

  TEvenementBouton OnClick;
  TEvenementBouton OnMouseEnter;
  TEvenementBouton OnMouseLeave;

  // The click of the platform: the new state, the group told, then OnClick.
  void Click();
  // The state picture as it is painted, without the caption; null without
  // a strip.
  QImage ImageEtat();

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void enterEvent(QEnterEvent* evenement) override;
  void leaveEvent(QEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;

 private:
  void Redessiner();
  void NotifierGroupe();
  void RecevoirGroupe(int groupe, TBRFlatBoutonImage* expediteur);

  std::optional<TGraphique> FBandeauImages;
  QImage FImageEtat;
  TEtatFlatBouton FEtat;
  QString FCaption;
  bool FTransparent = true;
  bool FClic = false;  // a left press on the enabled button, not yet released
  TColor FCouleurTransparente = clFuchsia;
};
