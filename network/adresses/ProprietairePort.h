#pragma once
// The process that holds a local port, read from /proc: the socket tables
// (/proc/net/tcp and tcp6, udp and udp6: IPv4 ports taken by dual-stack
// sockets show in the second) give the socket of the first row with that
// local port, and the file descriptors under /proc/<pid>/fd give its owner.
// Another user's processes are visible to root only: for them the answer is
// false. The module name is the executable's file name (/proc/<pid>/exe),
// else the process's command name.

#include <QString>
#include <cstdint>

bool ProcessusProprietairePortTcp(uint16_t port, QString& nomModule);
bool ProcessusProprietairePortUdp(uint16_t port, QString& nomModule);

// The same over given tables and process folder (tests).
bool ProcessusProprietairePort(const QStringList& tables, const QString& dossierProcessus, uint16_t port,
                               QString& nomModule);
