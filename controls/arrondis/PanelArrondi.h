#pragma once
// A flat, borderless panel with rounded corners and an optional outline:
// at creation radius 8, the top-left corner square, radius and corners
// following the nearest rounded ancestor, no outline (1 pixel wide when
// switched on, in 0xB3B3B3), Arial 8 black, the parent's colour. Its
// caption is centred. A resize recomputes its mask at the next paint.

#include <QWidget>
#include <optional>

#include "controls/arrondis/Arrondissable.h"

class TBRCustomPanelArrondi : public QWidget, public TImplementeArrondissable {
  Q_OBJECT

 public:
  explicit TBRCustomPanelArrondi(QWidget* parent = nullptr);

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);
  // The panel's own colour; the parent's (nothing painted under) until one is set.
  std::optional<TColor> Color() const { return FCouleur; }
  void SetColor(std::optional<TColor> couleur);

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  QRegion FRegion;
  QString FCaption;
  std::optional<TColor> FCouleur;
};

// The panel put on forms; its helper is reached through Arrondi().
class TBRPanelArrondi : public TBRCustomPanelArrondi {
  Q_OBJECT

 public:
  using TBRCustomPanelArrondi::TBRCustomPanelArrondi;
};
