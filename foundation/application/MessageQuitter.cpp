/*
 * Keeps the quit request as one atomic flag, set by any thread and taken by the main loop.
 */
#include "foundation/application/MessageQuitter.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <atomic>

namespace {
std::atomic<bool> g_quitter{false};
}  // namespace

void PosterMessageQuitter() {
  // Set before the wake-up, so that the woken loop finds the request.
  g_quitter.store(true);
  if (QCoreApplication* application = QCoreApplication::instance())
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(application->thread()))
      dispatcher->wakeUp();
}

// Reading and clearing are one step, so a request posted meanwhile isn't lost.
bool PrendreMessageQuitter() { return g_quitter.exchange(false); }

bool MessageQuitterEnAttente() { return g_quitter.load(); }
