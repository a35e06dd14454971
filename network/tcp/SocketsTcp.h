#pragma once
// Small helpers over non-blocking POSIX TCP sockets (IPv4). Every socket they
// make has TCP_NODELAY, close-on-exec and no SIGPIPE on send.

#include <netinet/in.h>

#include <QString>
#include <cstdint>

namespace SocketsTcp {
// A listening socket bound to `adresse`; -1 with errno kept in `erreur`.
int Ecouter(const sockaddr_in& adresse, int& erreur);
// The next waiting connection, or -1.
int Accepter(int ecoute, sockaddr_in& distant);
// A connection started towards `adresse`; -1 when it cannot even start.
int Connecter(const sockaddr_in& adresse, int& erreur);
// The pending error of a socket (0 when none).
int ErreurEnAttente(int socket);
uint16_t PortLocal(int socket);
// The end point of a dotted address (spaces removed) or host name and a port; false when unknown.
bool Resoudre(const QString& hote, uint16_t port, sockaddr_in& adresse);
// A port number, or the port of a service of that name for `protocole`;
// raises EConversionPortImpossible for anything else.
uint16_t PortDepuisTexte(const QString& texte, const QString& protocole);
// Sends what was queued, then closes: FIN after the data, pending input drained.
void FermerProprement(int socket);
// Raises the process's open-file limit to its hard limit; the limit in force after (0 when unknown).
uint64_t ReleverLimiteDescripteurs();
}  // namespace SocketsTcp
