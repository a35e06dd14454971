/*
 * Turns SIGTERM and SIGINT into a call of FArret from the Qt event loop. The handler only writes a
 * byte to a pipe; a QSocketNotifier on the other end then runs FArret as ordinary code, free of
 * the limits on signal handlers. The pipe is process-wide, so only one instance can be installed
 * at a time.
 */
#include "controller/demarrage/ArretParSignal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

int g_tubeArret[2] = {-1, -1};
struct sigaction g_ancienTermArret {};
struct sigaction g_ancienIntArret {};

void GestionnaireSignalArret(int) {
  // write may change errno under the interrupted code.
  const int erreur = errno;
  const char octet = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_tubeArret[1], &octet, 1);
  errno = erreur;
}

}  // namespace

bool TArretParSignal::Installer(std::function<void()> arret) {
  if (FNotificateur || g_tubeArret[0] >= 0) return false;
  // Non-blocking, so the handler cannot hang on a full pipe and the read loop ends on an empty
  // one.
  if (::pipe2(g_tubeArret, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_tubeArret[0] = g_tubeArret[1] = -1;
    return false;
  }
  FArret = std::move(arret);
  struct sigaction action {};
  action.sa_handler = GestionnaireSignalArret;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, &g_ancienTermArret);
  ::sigaction(SIGINT, &action, &g_ancienIntArret);
  FNotificateur = std::make_unique<QSocketNotifier>(g_tubeArret[0], QSocketNotifier::Read);
  QObject::connect(FNotificateur.get(), &QSocketNotifier::activated, FNotificateur.get(), [this] {
    char octets[64];
    // Drains the pipe: two signals that are both waiting give one call.
    while (::read(g_tubeArret[0], octets, sizeof octets) > 0) {}
    if (FArret) FArret();
  });
  return true;
}

TArretParSignal::~TArretParSignal() {
  if (!FNotificateur) return;
  ::sigaction(SIGTERM, &g_ancienTermArret, nullptr);
  ::sigaction(SIGINT, &g_ancienIntArret, nullptr);
  // The old handlers are back by now, so no later signal writes to a closed pipe.
  FNotificateur.reset();
  ::close(g_tubeArret[0]);
  ::close(g_tubeArret[1]);
  g_tubeArret[0] = g_tubeArret[1] = -1;
}
