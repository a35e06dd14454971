#pragma once
// The layout of a wait window as a plain function: the client size from the
// sizes of its pieces, and where each piece goes. The client area is at
// least 400 × 80; the square logo at its left is as high as it; the rest
// stands from the logo's width + 4, one piece under the other 4 pixels
// apart, "Veuillez patienter." and the button side by side at the bottom.
// A hidden gauge or bar goes to top −100.

#include <QRect>
#include <QSize>

inline constexpr int LargeurLibellesPatience = 316;
inline constexpr QSize ClientMinimalPatience{400, 80};
inline constexpr int HautMasquePatience = -100;

struct TMesuresPatience {
  QSize Texte;
  QSize Info;
  bool InfoVisible = false;
  int HauteurJauge = 16;
  bool JaugeVisible = false;
  int HauteurBarre = 16;
  bool BarreVisible = true;
  QSize Patienter;
  QSize Bouton;
  bool BoutonVisible = false;
};

struct TDispositionPatience {
  QSize Client;
  QRect Logo;
  QRect Texte;
  QRect Info;
  QRect Jauge;  // top −100 when hidden
  QRect Barre;
  QRect Patienter;
  QRect Bouton;

  static QSize TailleClient(const TMesuresPatience& m);
  // Places the pieces in a client area of `client`.
  static TDispositionPatience Disposer(const TMesuresPatience& m, QSize client);
};
