#include "controller/taches/MinuterieTache.h"

#include <algorithm>

TMinuterieQt::TMinuterieQt() {
  FTimer.setSingleShot(true);
  FTimer.setTimerType(Qt::CoarseTimer);
  QObject::connect(&FTimer, &QTimer::timeout, [this] { SurTimeout(); });
}

void TMinuterieQt::Regler(int64_t intervalleMs) {
  FTimer.stop();
  FIntervalle = std::max<int64_t>(intervalleMs, 0);
  FReste = FIntervalle;
  ArmerTranche();
}

void TMinuterieQt::Arreter() {
  FTimer.stop();
  FReste = 0;
}

void TMinuterieQt::ArmerTranche() {
  const int64_t tranche = std::min(FReste, TrancheMax);
  FReste -= tranche;
  FTimer.start(int(tranche));
}

void TMinuterieQt::SurTimeout() {
  if (FReste > 0) {
    ArmerTranche();
    return;
  }
  // The task re-arms (or not) from its handler; a repeating timer would fire
  // again at the same interval, as the original's did.
  FTimer.start(int(std::min(FIntervalle, TrancheMax)));
  FReste = FIntervalle - std::min(FIntervalle, TrancheMax);
  if (OnEcheance) OnEcheance();
}
