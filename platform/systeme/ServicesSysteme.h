#pragma once
// The system's services database (/etc/services): a service's port by its
// name. Answers "nothing" instead of raising. Thread-safe.

#include <QString>
#include <cstdint>
#include <optional>

struct TEntreeService {
  QString Nom;
  uint16_t Port = 0;  // host byte order
  QString Protocole;
};

// The entry of `nomService` for `protocole` ("tcp", "udp"; empty: any), or none.
std::optional<TEntreeService> ChercherServiceParNom(const QString& nomService, const QString& protocole);
