#pragma once
// The nested-loop wait of the program: runs the main thread's event loop
// until Terminer() or PerdreConnexion() is called, the application quits
// (QCoreApplication::exit ends every loop), the watched object is destroyed
// (SurveillerDestruction), or the time limit passes on the
// program's clock (HorlogeCourante: tests advance it by hand). The clock is
// looked at every IntervalleControleMs of real time and after each wake-up.
// An indicator callback, when given, runs once after DelaiIndicateurMs.
// Main thread only; one object per wait, on the waiting caller's stack.

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>

class QEventLoop;

class TAttenteImbriquee {
 public:
  enum class TFin { EnCours, Terminee, PerteConnexion, DelaiDepasse, Quitter, ObjetDetruit };
  // No time limit.
  static constexpr int64_t SansDelai = INT64_MAX;

  static constexpr int IntervalleControleMs = 100;
  static constexpr int64_t DelaiIndicateurMs = 1500;

  TAttenteImbriquee() = default;
  TAttenteImbriquee(const TAttenteImbriquee&) = delete;
  TAttenteImbriquee& operator=(const TAttenteImbriquee&) = delete;

  // Waits; answers at once when the wait was already ended.
  TFin Attendre(int64_t delaiMaxMs, std::function<void()> indicateur = {});
  void Terminer() { Finir(TFin::Terminee); }
  void PerdreConnexion() { Finir(TFin::PerteConnexion); }
  // The wait ends when `objet` is destroyed (at once when it is gone already).
  void SurveillerDestruction(QObject* objet);
  TFin Fin() const { return FFin; }

 private:
  void Finir(TFin fin);
  TFin FFin = TFin::EnCours;
  bool FSurveillance = false;
  QPointer<QObject> FSurveille;
  QEventLoop* FBoucle = nullptr;
};
