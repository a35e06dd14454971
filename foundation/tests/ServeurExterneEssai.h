#pragma once
// For the tests that start a server program of the system (slapd, cupsd):
// free loopback ports, and the stop of a daemon that is not our child.

#include <signal.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

// `nombre` ports that the system gave at once on 127.0.0.1, then released for the server.
inline std::vector<uint16_t> PortsLibresLoopback(int nombre) {
  std::vector<int> sockets;
  std::vector<uint16_t> ports;
  for (int i = 0; i < nombre; ++i) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t longueur = sizeof adresse;
    bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
    getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &longueur);
    ports.push_back(ntohs(adresse.sin_port));
    sockets.push_back(s);
  }
  for (const int s : sockets) close(s);
  return ports;
}

// SIGTERM to the process, then waits for its end (at most `delaiMs`).
inline void ArreterProcessusParPid(int pid, int delaiMs = 30000) {
  if (pid <= 0) return;
  const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
  kill(pid, SIGTERM);
  if (pidfd >= 0) {
    pollfd attente{pidfd, POLLIN, 0};
    poll(&attente, 1, delaiMs);
    close(pidfd);
  }
}
