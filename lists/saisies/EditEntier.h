#pragma once
// The integer edit: right-aligned, only digits and a sign can be typed
// (TReglesEntier), pasted text that is not a number is put back to the
// value. It takes Tab, Enter, Escape and the arrows itself, so that no
// dialog navigation takes them. A refused character beeps.

#include <QLineEdit>
#include <cstdint>
#include <functional>

#include "lists/saisies/ReglesEntier.h"

class TBREditEntier : public QLineEdit {
  Q_OBJECT

 public:
  explicit TBREditEntier(QWidget* parent = nullptr);

  int32_t Valeur() const { return FValeur; }
  // The value shown (the text change it makes is ignored).
  void SetValeur(int32_t valeur);
  void SetBornes(bool avecSigne, int32_t min, int32_t max) { FRegles.SetBornes(avecSigne, min, max); }
  const TReglesEntier& Regles() const { return FRegles; }
  int32_t Min() const { return FRegles.Min(); }
  int32_t Max() const { return FRegles.Max(); }
  bool AvecSigne() const { return FRegles.AvecSigne(); }

  // The placeholder shown for "no value yet" ("XXX"); the value becomes 0.
  QString TexteVide = QStringLiteral("XXX");
  void AfficherTexteVide();
  void AfficherTexteVide(const QString& texte);
  bool AfficheTexteVide() const { return text() == TexteVide; }
  // An empty text means 0.
  bool VideAutorise = false;

  bool DansBornes() const { return FRegles.DansBornes(FValeur); }
  // The beep of a refused character (QApplication::beep; tests count them).
  static std::function<void()>& Bip();
  bool EstVide() const { return text().isEmpty(); }

 protected:
  bool event(QEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  void focusOutEvent(QFocusEvent* evenement) override;

 private:
  void SurTexteChange(const QString& texte);
  void EcrireTexte(const QString& texte);

  TReglesEntier FRegles;
  int32_t FValeur = 0;
  bool FInhibe = false;
};
