#pragma once
// The two timers of a title band's hints on the program's clock
// (HorlogeCourante): the delay before a balloon shows and how long it stays.
// A Qt timer only wakes the band, which asks Echeance(); tests advance a
// manual clock and call the band's TraiterMinuteries themselves.

#include <cstdint>

class TMinuteriesBulle {
 public:
  enum TEcheance { eAucune, eAttente, eAffichage };

  void DemarrerAttente(int pauseMs);
  void DemarrerAffichage(int pauseMs);
  void ArreterAttente() { FFinAttente = -1; }
  void ArreterAffichage() { FFinAffichage = -1; }
  void ArreterTout() { FFinAttente = FFinAffichage = -1; }
  bool AttenteEnCours() const { return FFinAttente >= 0; }
  bool AffichageEnCours() const { return FFinAffichage >= 0; }
  // The timer that has run out at the clock's time, the delay first; it is stopped.
  TEcheance Echeance();
  // Milliseconds until the next one runs out, or -1 when none runs.
  int64_t ProchainReveil() const;

 private:
  int64_t FFinAttente = -1;
  int64_t FFinAffichage = -1;
};
