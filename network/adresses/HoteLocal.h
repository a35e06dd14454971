#pragma once
// The local host and the system's services database (/etc/services).
// Every helper answers "nothing" instead of raising. Thread-safe.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "platform/systeme/ServicesSysteme.h"

// The local host name (at most 255 characters); empty when it cannot be read.
QString GetNomHoteLocal();

// ChercherServiceParNom: platform/systeme/ServicesSysteme.h.

// Replaces `adresses` by the dotted IPv4 addresses of the local host name;
// leaves it unchanged when the name cannot be resolved.
void ListerAdressesIPLocales(QStringList& adresses);
