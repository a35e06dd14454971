#pragma once
// The local host and the system's services database (/etc/services).
// Every helper answers "nothing" instead of raising. Thread-safe.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The local host name (at most 255 characters); empty when it cannot be read.
QString GetNomHoteLocal();

struct TEntreeService {
  QString Nom;
  uint16_t Port = 0;  // host byte order
  QString Protocole;
};

// The entry of `nomService` for `protocole` ("tcp", "udp"), or none.
std::optional<TEntreeService> ChercherServiceParNom(const QString& nomService, const QString& protocole);

// Replaces `adresses` by the dotted IPv4 addresses of the local host name;
// leaves it unchanged when the name cannot be resolved.
void ListerAdressesIPLocales(QStringList& adresses);
