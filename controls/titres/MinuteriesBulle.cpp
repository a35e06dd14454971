/*
 * Keeps two deadlines, each an absolute time on HorlogeCourante() or -1 when stopped; starting one
 * again replaces its deadline, and ProchainReveil tells the owner when to call Echeance next.
 */
#include "controls/titres/MinuteriesBulle.h"

#include <algorithm>

#include "foundation/dates/Horloge.h"

void TMinuteriesBulle::DemarrerAttente(int pauseMs) { FFinAttente = HorlogeCourante().TicksMs() + pauseMs; }

void TMinuteriesBulle::DemarrerAffichage(int pauseMs) { FFinAffichage = HorlogeCourante().TicksMs() + pauseMs; }

// Hands out one deadline per call, so the caller loops until eAucune.
TMinuteriesBulle::TEcheance TMinuteriesBulle::Echeance() {
  const int64_t maintenant = HorlogeCourante().TicksMs();
  if (FFinAttente >= 0 && maintenant >= FFinAttente) {
    FFinAttente = -1;
    return eAttente;
  }
  if (FFinAffichage >= 0 && maintenant >= FFinAffichage) {
    FFinAffichage = -1;
    return eAffichage;
  }
  return eAucune;
}

int64_t TMinuteriesBulle::ProchainReveil() const {
  const int64_t maintenant = HorlogeCourante().TicksMs();
  int64_t reveil = -1;
  for (int64_t fin : {FFinAttente, FFinAffichage})
    if (fin >= 0) reveil = reveil < 0 ? fin : std::min(reveil, fin);
  // A deadline already past gives 0.
  return reveil < 0 ? -1 : std::max<int64_t>(reveil - maintenant, 0);
}
