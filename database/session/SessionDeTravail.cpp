/*
 * Switches a work session on and off, raising the change event only on real transitions.
 */
#include "database/session/SessionDeTravail.h"

TNetSessionDeTravail::TNetSessionDeTravail(TMulticastEventsManager* evenements, IInterface* controle)
    : TImplemente(true), FEvenements(evenements), FControle(controle) {}

void TNetSessionDeTravail::Prevenir() {
  if (FEvenements) FEvenements->Event<TSessionDeTravailChangeEvent>().Invoke(this);
}

void TNetSessionDeTravail::Activer() {
  if (FActive || !PeutActiver()) return;
  // Set before the event, so that listeners calling EstActive read the new state.
  FActive = true;
  Prevenir();
}

void TNetSessionDeTravail::Desactiver() {
  if (!FActive) return;
  FActive = false;
  Prevenir();
}
