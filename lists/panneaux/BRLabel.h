#pragma once
// TBRLabel: a label that keeps its text inside four margins (TBRMarges).
// The text rectangle is the client rectangle cut to the margins (a negative
// margin cuts nothing). AutoSize is off at creation; when set, the label
// takes its text's size plus the margins. Owned by its Qt parent; main
// thread only.

#include <QLabel>
#include <QMargins>
#include <QRect>
#include <QSize>

class TBRMarges {
 public:
  explicit TBRMarges(QWidget* proprietaire) : FProprietaire(proprietaire) {}
  TBRMarges(const TBRMarges&) = delete;
  TBRMarges& operator=(const TBRMarges&) = delete;

  // The persistent owner: the control.
  QWidget* GetOwner() const { return FProprietaire; }
  int Top() const { return FTop; }
  void SetTop(int valeur) { Changer(FTop, valeur); }
  int Left() const { return FLeft; }
  void SetLeft(int valeur) { Changer(FLeft, valeur); }
  int Bottom() const { return FBottom; }
  void SetBottom(int valeur) { Changer(FBottom, valeur); }
  int Right() const { return FRight; }
  void SetRight(int valeur) { Changer(FRight, valeur); }
  // Top, Left, Bottom, Right: the order they are stored in.
  void Assign(int top, int left, int bottom, int right);

  // The text rectangle of `rectangle` within a client of `client`.
  QRect Couper(const QRect& rectangle, const QSize& client) const;

 private:
  void Changer(int& membre, int valeur);

  QWidget* FProprietaire;
  int FTop = 0;
  int FLeft = 0;
  int FBottom = 0;
  int FRight = 0;
};

class TBRCustomLabel : public QLabel {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRCustomLabel";
  explicit TBRCustomLabel(QWidget* parent = nullptr);
  virtual const char* ClassName() const { return NomClasse; }

  TBRMarges& Marges() { return FMarges; }
  const TBRMarges& Marges() const { return FMarges; }
  QString Caption() const { return text(); }
  void SetCaption(const QString& caption);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool valeur);

 private:
  friend class TBRMarges;
  void AppliquerMarges();

  TBRMarges FMarges;
  bool FAutoSize = false;
};

class TBRLabel : public TBRCustomLabel {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRLabel";
  using TBRCustomLabel::TBRCustomLabel;
  const char* ClassName() const override { return NomClasse; }
};
