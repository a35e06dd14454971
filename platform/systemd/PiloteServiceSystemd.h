#pragma once
// The service mode under systemd.
//
// Started in service mode, the pilot turns SIGTERM and SIGINT (what systemd
// sends to stop the service, and at the machine's shutdown) into the stop
// control, on the main thread, through a pipe that the signal handler writes
// and a socket notifier of the event loop reads; SIGHUP is ignored, so that
// the end of a session does not end the service. The service's states go to
// systemd by its notification protocol: running as READY=1, stop pending as
// STOPPING=1, stopped as a status line. Stopping the pilot restores the
// previous signal handlers. One pilot is started at a time. Main thread only.

#include <QString>
#include <functional>
#include <memory>

#include "foundation/application/ServiceNT.h"

class QSocketNotifier;

class TPiloteServiceSystemd : public IPiloteServiceNT {
 public:
  TPiloteServiceSystemd();
  ~TPiloteServiceSystemd() override;

  bool Demarrer(const QString& identifiant, std::function<void(int)> controle) override;
  void SignalerStatut(const TypeStatutServiceNT& statut) override;
  void Arreter() override;

  bool EstDemarre() const { return FNotificateur != nullptr; }

 private:
  void LireSignaux();

  std::function<void(int)> FControle;
  std::unique_ptr<QSocketNotifier> FNotificateur;
};

// The notification text of a state ("READY=1\nSTATUS=…").
QByteArray MessageNotificationEtat(uint32_t etat);
