#pragma once
// The arithmetic of the wait screen with trace, apart from its widgets: its
// client size from what it shows, where its panels go, and how a trace
// grows.

#include <QRect>
#include <QSize>
#include <QString>

struct TContenuEcranAttente {
  bool BoutonActif = false;  // interruptible, or the work over
  bool AvecGauge = false;
  bool AvecTrace = false;
  int LargeurTexte = 0;      // the text's width in its panel's font
};

struct TPlanEcranAttente {
  QRect Texte;
  QRect Trace;
  QRect Gauge;
  QRect Bouton;
};

class TDispositionEcranAttente {
 public:
  TDispositionEcranAttente() = delete;
  static constexpr int BordPere = 10;
  static constexpr int HauteurTexte = 41;
  static constexpr int HauteurBouton = 45;
  static constexpr int HauteurGauge = 44;

  // Height 51, + 45 with the button enabled, + 44 with the gauge, + 300
  // with the trace; width the text's + 2 × 10 + 10, at least 590 with the
  // trace, 250 without.
  static QSize TailleClient(const TContenuEcranAttente& contenu);
  // In a client area of `taille`: the text at the top, the button panel at
  // the bottom (shown with the trace or the button), the gauge above it,
  // the trace in what remains.
  static TPlanEcranAttente Plan(QSize taille, bool avecBouton, bool avecGauge, bool avecTrace);
  // The trace with `texte` put first (enTete) or last.
  static QString AjouterTrace(const QString& trace, const QString& texte, bool enTete);
};
