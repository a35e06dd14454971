#pragma once
// Entering a TCP or UDP port in place, as a number or as a service name of
// the system's services database, and checking it: ports of the dynamic
// range (49152 to 65535) pass silently, lower ones pass after a warning,
// impossible values are refused with a message, an unknown name is kept
// after its message. Digits are always a number (out of range: refused).
// Messages go through AfficherMessageSimple (kind 0, one OK button).
// Main thread only.

#include <QRect>
#include <QString>
#include <cstdint>

#include "foundation/noyau/ChainesRessource.h"
#include "lists/saisies/Saisies.h"

class QWidget;
class TTesselCustomAbstractList;

RESOURCESTRING(VclSaisiePort_RS_ServiceNonTrouve,
               "Impossible de trouver le service %s. Vérifier l'orthographe ou définir le service.");
RESOURCESTRING(VclSaisiePort_RS_PortInvalide, "%d n'est pas un numéro de port valide.");
RESOURCESTRING(VclSaisiePort_RS_PortReserve,
               "%d est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de compatibilité "
               "avec d'autres applications.");

// The protocol argument.
namespace ProtocolePort {
inline constexpr int Udp = 0;
inline constexpr int Tcp = 1;
}  // namespace ProtocolePort

namespace VerificationPort {
inline constexpr int Accepte = 0;
inline constexpr int ServiceInconnu = 1;
inline constexpr int Invalide = 2;
inline constexpr int Reserve = 3;
}  // namespace VerificationPort

// 0..3 above; `port` gets the number (0 for an unknown name, a bound for
// digits beyond 64 bits).
int VerifierPort(const QString& texte, int protocole, int64_t& port);
// Shows the message of the check (modal when `avecBoite`); false only for an invalid port.
bool VerifierPortAvecMessage(const QString& texte, int protocole, bool avecBoite);
// As a name: at most 30 characters, blanks removed; as a number: 1 to 99999,
// starting at 49500 when `texte` is no number. True when validated and accepted.
bool SaisirPort(QString& texte, int protocole, QWidget* controle, const QRect& rectangle,
                TypeToucheDeValidation& touche, bool commeService);
bool SaisirPortCellule(QString& texte, int protocole, TTesselCustomAbstractList* liste, int32_t col, int32_t row,
                       TypeToucheDeValidation& touche, bool commeService);
