#pragma once
// SIGTERM and SIGINT turned into one call on the main thread, through a
// pipe that the signal handler writes and a socket notifier of the event
// loop reads (window mode: in service mode the service pilot does it).
// One at a time; the previous handlers come back when it goes.

#include <QSocketNotifier>
#include <functional>
#include <memory>

class TArretParSignal {
 public:
  // False when another is installed or the pipe cannot be made.
  bool Installer(std::function<void()> arret);
  ~TArretParSignal();

 private:
  std::function<void()> FArret;
  std::unique_ptr<QSocketNotifier> FNotificateur;
};
