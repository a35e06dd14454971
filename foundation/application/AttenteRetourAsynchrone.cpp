/*
 * Lets one thread wait step by step while others wake or interrupt it. FVerrou guards the two
 * flags and the loop pointer, through which Reveiller and Interrompre reach a waiting Attendre:
 * the flag serves a thread that is not blocked yet, wakeUp() one in a Qt loop, the condition
 * variable one without a loop.
 */
#include "foundation/application/AttenteRetourAsynchrone.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(AttenteRetourAsynchrone_RS_Interrompu, "Le traitement a été interrompu.");

void TAttenteRetourAsynchrone::Attendre() {
  QAbstractEventDispatcher* boucle = QAbstractEventDispatcher::instance();
  {
    TVerrouMutex verrou(FVerrou);
    if (FInterrompu) {
      verrou.Relacher();
      throw EAbort(ChargerChaine(AttenteRetourAsynchrone_RS_Interrompu));
    }
    // An interruption arriving during this wait ends it normally; the next call raises EAbort.
    if (!boucle) {
      while (!FReveilEnAttente && !FInterrompu) FReveil.wait(verrou.PourAttendre());
      FReveilEnAttente = false;
      return;
    }
    if (FReveilEnAttente) {
      // Woken while nobody waited: handle what is pending without blocking.
      FReveilEnAttente = false;
      // Released first, because a handler run by processEvents may call Reveiller(), which takes
      // the same mutex.
      verrou.Relacher();
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      return;
    }
    // Published under the lock that covered the flag test, so a wake-up sets the flag before it or
    // finds the pointer after it.
    FBoucle = boucle;
  }
  // A wake-up given from here on reaches the dispatcher, which keeps it until it blocks.
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  TVerrouMutex verrou(FVerrou);
  FBoucle = nullptr;
  FReveilEnAttente = false;
}

void TAttenteRetourAsynchrone::Reveiller() {
  TVerrouMutex verrou(FVerrou);
  FReveilEnAttente = true;
  if (FBoucle) FBoucle->wakeUp();
  FReveil.notify_all();
}

void TAttenteRetourAsynchrone::Interrompre() {
  TVerrouMutex verrou(FVerrou);
  FInterrompu = true;
  FReveilEnAttente = true;
  if (FBoucle) FBoucle->wakeUp();
  FReveil.notify_all();
}

bool TAttenteRetourAsynchrone::Interrompu() const {
  TVerrouMutex verrou(FVerrou);
  return FInterrompu;
}

IPtr<IAttenteRetourAsynchrone> CreerAttenteRetourAsynchrone() {
  return IPtr<IAttenteRetourAsynchrone>(Creer<TAttenteRetourAsynchrone>(true));
}
