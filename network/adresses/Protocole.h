#pragma once
// The transport protocol of a socket, as messages and records name it.

#include <QString>
#include <cstdint>

enum class TypeDefinitionProtocole : uint8_t { UDP = 0, TCP = 1 };

// "UDP" or "TCP".
inline QString NomProtocole(TypeDefinitionProtocole protocole) {
  return protocole == TypeDefinitionProtocole::UDP ? QStringLiteral("UDP") : QStringLiteral("TCP");
}
