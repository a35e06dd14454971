/*
 * Carries signals to the service and the service's states to systemd. Demarrer opens a pipe and
 * installs the handlers; GestionnaireSignal writes a byte for each signal it handles, and
 * LireSignaux, run by the event loop, empties the pipe and calls FControle. The pipe and the saved
 * handlers are global to the process, hence a single started pilot.
 */
#include "platform/systemd/PiloteServiceSystemd.h"

#include <fcntl.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

#include "platform/systemd/NotificationSystemd.h"

namespace {

// Global because a signal handler receives no object; -1 means no pipe.
int g_tube[2] = {-1, -1};
struct sigaction g_anciensTerm {};
struct sigaction g_anciensInt {};
struct sigaction g_anciensHup {};

// Runs in the middle of any code, so it keeps to write, which is async-signal-safe, and puts errno
// back for the code it interrupted.
void GestionnaireSignal(int numero) {
  const int erreur = errno;
  const char octet = char(numero);
  if (g_tube[1] >= 0) {
    const ssize_t n = ::write(g_tube[1], &octet, 1);
    (void)n;
  }
  errno = erreur;
}

}  // namespace

QByteArray MessageNotificationEtat(uint32_t etat) {
  switch (etat) {
    case EtatServiceNT::Lance: return QByteArrayLiteral("READY=1\nSTATUS=running");
    case EtatServiceNT::ArretEnCours: return QByteArrayLiteral("STOPPING=1\nSTATUS=stopping");
    case EtatServiceNT::Arrete: return QByteArrayLiteral("STATUS=stopped");
    case EtatServiceNT::DemarrageEnCours: return QByteArrayLiteral("STATUS=starting");
    default: return QByteArrayLiteral("STATUS=") + QByteArray::number(etat);
  }
}

TPiloteServiceSystemd::TPiloteServiceSystemd() = default;

TPiloteServiceSystemd::~TPiloteServiceSystemd() { Arreter(); }

bool TPiloteServiceSystemd::Demarrer(const QString&, std::function<void(int)> controle) {
  // The second test refuses a start while another pilot holds the pipe.
  if (FNotificateur || g_tube[0] >= 0) return false;
  // Non-blocking at both ends: a full pipe must not freeze the handler, and LireSignaux reads
  // until nothing is left.
  if (::pipe2(g_tube, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_tube[0] = g_tube[1] = -1;
    return false;
  }
  FControle = std::move(controle);
  struct sigaction action {};
  action.sa_handler = GestionnaireSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, &g_anciensTerm);
  ::sigaction(SIGINT, &action, &g_anciensInt);
  struct sigaction ignorer {};
  ignorer.sa_handler = SIG_IGN;
  sigemptyset(&ignorer.sa_mask);
  ::sigaction(SIGHUP, &ignorer, &g_anciensHup);
  FNotificateur = std::make_unique<QSocketNotifier>(g_tube[0], QSocketNotifier::Read);
  QObject::connect(FNotificateur.get(), &QSocketNotifier::activated, FNotificateur.get(), [this] { LireSignaux(); });
  return true;
}

void TPiloteServiceSystemd::LireSignaux() {
  char octets[64];
  int recus = 0;
  for (;;) {
    const ssize_t n = ::read(g_tube[0], octets, sizeof octets);
    if (n > 0) {
      recus += int(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  // Each signal is one stop control; the first ends the program, the others change nothing.
  for (int i = 0; i < recus; ++i)
    if (FControle) FControle(ControleServiceNT::Arret);
}

void TPiloteServiceSystemd::SignalerStatut(const TypeStatutServiceNT& statut) {
  NotifierSystemd(MessageNotificationEtat(statut.Etat));
}

void TPiloteServiceSystemd::Arreter() {
  // The destructor comes here too: a pilot that is not started must leave alone the handlers and
  // pipe of another.
  if (!FNotificateur) return;
  ::sigaction(SIGTERM, &g_anciensTerm, nullptr);
  ::sigaction(SIGINT, &g_anciensInt, nullptr);
  ::sigaction(SIGHUP, &g_anciensHup, nullptr);
  FNotificateur.reset();
  FControle = nullptr;
  ::close(g_tube[0]);
  ::close(g_tube[1]);
  g_tube[0] = g_tube[1] = -1;
}
