#pragma once
// The hint windows. THintWindow is the plain one (our platform's): a
// borderless pop-up that shows the text of a hint at its rectangle and hides
// on the messages of IsHintMsg (its filter over the application's events
// while it is shown). TBRHint remembers the properties of the hint it shows
// and, when they are not keyboard-sensitive, stays up while the user types.
// TBRHintSansAnimation: ours never animate (no system setting is touched).
// TBRHintBulle: a balloon with its pointer towards the hint's control;
// TBRHintArrondi: a rounded box; TBRHintArrondiBlanc: the same in white.
//
// The meta-object of a hint window class is its class: the hint manager
// builds a window from it (their constructors are invokable). Main thread only.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "controls/hints/GeometrieHints.h"

class TBRHintProprietes {
 public:
  // True: keys hide the hint as the platform's do.
  bool SensibleClavier() const { return FSensibleClavier; }
  void SetSensibleClavier(bool valeur) { FSensibleClavier = valeur; }

 private:
  bool FSensibleClavier = true;
};

// The data that travels with a hint: the properties (not owned) and the control.
struct TBRHintData {
  TBRHintProprietes* Proprietes = nullptr;
  QPointer<QWidget> HintControl;
};

class THintWindow : public QWidget {
  Q_OBJECT

 public:
  Q_INVOKABLE explicit THintWindow(QWidget* parent = nullptr);

  // The window's rectangle at (0, 0) for the text wrapped in `largeurMax`.
  virtual QRect CalcHintRect(int largeurMax, const QString& hint, const TBRHintData* donnees);
  // Shows the text at that screen rectangle, kept on its monitor.
  virtual void ActivateHint(const QRect& rectangle, const QString& hint);
  // The data is the window's: it keeps what it needs and frees the rest.
  virtual void ActivateHintData(const QRect& rectangle, const QString& hint, std::unique_ptr<TBRHintData> donnees);
  // Whether the event hides the hint: keys, mouse buttons and wheel,
  // (de)activations, shortcuts and moves over a window frame.
  virtual bool IsHintMsg(const QEvent& evenement) const;
  virtual bool ShouldHideHint() const { return true; }
  QString Hint() const { return FHint; }

  // The monitor of that point; the primary one when the point is on none.
  static QRect Moniteur(QPoint point);

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  static bool EstMessageSouris(const QEvent& evenement);

 private:
  QString FHint;
};

class TBRHint : public THintWindow {
  Q_OBJECT

 public:
  Q_INVOKABLE explicit TBRHint(QWidget* parent = nullptr) : THintWindow(parent) {}
  void ActivateHintData(const QRect& rectangle, const QString& hint, std::unique_ptr<TBRHintData> donnees) override;
  // Not keyboard-sensitive: only mouse buttons and wheel, (de)activations,
  // shortcuts and frame moves hide it.
  bool IsHintMsg(const QEvent& evenement) const override;
  // The platform's rule on the main thread; never on another.
  bool ShouldHideHint() const override;
  const TBRHintProprietes* Proprietes() const { return FProprietes; }

 private:
  TBRHintProprietes* FProprietes = nullptr;
};

class TBRHintSansAnimation : public TBRHint {
  Q_OBJECT

 public:
  Q_INVOKABLE explicit TBRHintSansAnimation(QWidget* parent = nullptr) : TBRHint(parent) {}
};

class TBRHintBulle : public TBRHintSansAnimation {
  Q_OBJECT

 public:
  Q_INVOKABLE explicit TBRHintBulle(QWidget* parent = nullptr) : TBRHintSansAnimation(parent) {}
  // At most 200 wide, grown for the rounded corners and the pointer.
  QRect CalcHintRect(int largeurMax, const QString& hint, const TBRHintData* donnees) override;
  // Placed next to the data's control (TGeometrieHints::Placer).
  void ActivateHintData(const QRect& rectangle, const QString& hint, std::unique_ptr<TBRHintData> donnees) override;
  int Rayon() const { return FRayon; }
  TCoinBulle Coin() const { return FCoin; }

 protected:
  void paintEvent(QPaintEvent* evenement) override;

 private:
  bool FRegionAFaire = false;
  int FRayon = 8;
  TCoinBulle FCoin = cbHautGauche;
};

class TBRHintArrondi : public TBRHintSansAnimation {
  Q_OBJECT

 public:
  Q_INVOKABLE explicit TBRHintArrondi(QWidget* parent = nullptr) : TBRHintSansAnimation(parent) {}
  QRect CalcHintRect(int largeurMax, const QString& hint, const TBRHintData* donnees) override;
  void ActivateHintData(const QRect& rectangle, const QString& hint, std::unique_ptr<TBRHintData> donnees) override;
  int Rayon() const { return FRayon; }

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  virtual void DessinerTexte(QPainter& peintre, const QRect& rectangle);
  // The background: the palette's hint colour here.
  virtual QColor CouleurFond() const;

 private:
  bool FRegionAFaire = false;
  int FRayon = 8;
};

class TBRHintArrondiBlanc : public TBRHintArrondi {
  Q_OBJECT

 public:
  Q_INVOKABLE explicit TBRHintArrondiBlanc(QWidget* parent = nullptr) : TBRHintArrondi(parent) {}

 protected:
  QColor CouleurFond() const override { return Qt::white; }
};
