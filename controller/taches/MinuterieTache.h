#pragma once
// The timer of a timer-driven scheduled task. Regler arms it for an interval
// in milliseconds (64 bits: intervals beyond the range of a Qt timer are
// armed in chunks until the whole interval has run), Arreter disarms it;
// OnEcheance is called once the interval has run. Tests give a task a
// TMinuterieManuelle and fire it themselves. Main thread only.

#include <QTimer>
#include <cstdint>
#include <functional>

class IMinuterieTache {
 public:
  virtual ~IMinuterieTache() = default;
  virtual void Regler(int64_t intervalleMs) = 0;
  virtual void Arreter() = 0;
  virtual bool Active() const = 0;
  // The interval of the last Regler.
  virtual int64_t Intervalle() const = 0;

  std::function<void()> OnEcheance;
};

class TMinuterieQt : public IMinuterieTache {
 public:
  // The longest chunk one Qt timer is armed for.
  static constexpr int64_t TrancheMax = 0x7FFFFFFF;
  TMinuterieQt();
  void Regler(int64_t intervalleMs) override;
  void Arreter() override;
  bool Active() const override { return FTimer.isActive(); }
  int64_t Intervalle() const override { return FIntervalle; }
  // What is left to wait once the current chunk has run.
  int64_t Reste() const { return FReste; }

 private:
  void ArmerTranche();
  void SurTimeout();

  QTimer FTimer;
  int64_t FIntervalle = 0;
  int64_t FReste = 0;
};

// A timer that runs only when the test says so.
class TMinuterieManuelle : public IMinuterieTache {
 public:
  void Regler(int64_t intervalleMs) override {
    FIntervalle = intervalleMs;
    FActive = true;
    ++NombreReglages;
  }
  void Arreter() override { FActive = false; }
  bool Active() const override { return FActive; }
  int64_t Intervalle() const override { return FIntervalle; }
  // Fires as the real timer would once its interval has run (when armed).
  void Declencher() {
    if (FActive && OnEcheance) OnEcheance();
  }
  int NombreReglages = 0;

 private:
  int64_t FIntervalle = 0;
  bool FActive = false;
};
