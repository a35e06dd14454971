/*
 * Turns what the user types for a port into a checked number or service name. SaisirPort and
 * SaisirPortCellule differ only in the two editor calls they hand to SaisirPortAvec, which runs
 * one of them and writes the text back. That text then goes through VerifierPortAvecMessage, which
 * has VerifierPort classify it and picks the message and the answer. VerifierPort shows nothing,
 * so it can be called on its own.
 */
#include "lists/saisies/SaisiePort.h"

#include <QRegularExpression>
#include <limits>

#include "foundation/application/MessageSimple.h"
#include "foundation/dates/Format.h"
#include "lists/saisies/RoutinesSaisie.h"
#include "platform/systeme/ServicesSysteme.h"

namespace {

const QRegularExpression& ChiffresPort() {
  // The sign belongs to the pattern so that "-5" is a number and gets refused, instead of being
  // looked up as a service name.
  static const QRegularExpression chiffres(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
  return chiffres;
}

std::optional<TEntreeService> ServicePort(const QString& nom, int protocole) {
  const bool connu = protocole == ProtocolePort::Udp || protocole == ProtocolePort::Tcp;
  const QString nomProtocole = !connu                            ? QString()
                               : protocole == ProtocolePort::Udp ? QStringLiteral("udp")
                                                                 : QStringLiteral("tcp");
  if (auto service = ChercherServiceParNom(nom, nomProtocole)) return service;
  if (!connu) return std::nullopt;
  // Second try with the protocol given by its number in text, "17" for UDP and "6" for TCP. An
  // unknown protocol has no such number and stops before this.
  return ChercherServiceParNom(nom, QString::number(protocole == ProtocolePort::Udp ? 17 : 6));
}

void MessagePort(const QString& message, bool avecBoite) {
  AfficherMessageSimple(true, message, QString(), GenreMessage::Information, BoutonsMessage::Fermer, nullptr, false,
                        avecBoite);
}

// The edit of a name or a number, run by `saisirTexte` or `saisirEntier`.
template <class Texte, class Entier>
bool SaisirPortAvec(QString& texte, int protocole, bool commeService, Texte saisirTexte, Entier saisirEntier) {
  bool valide = false;
  if (commeService) {
    QString saisi = texte;
    valide = saisirTexte(saisi);
    if (valide) texte = saisi.remove(QRegularExpression(QStringLiteral("\\s")));
  } else {
    bool nombre = false;
    int32_t valeur = texte.trimmed().toInt(&nombre);
    // Taken for a name, an empty text or digits beyond 32 bits. 49500 lies in the dynamic range,
    // so validating it unchanged brings no warning.
    if (!nombre) valeur = 49500;
    valide = saisirEntier(valeur);
    if (valide) texte = QString::number(valeur);
  }
  // A cancelled edit stops here: no message, `texte` unchanged. After a validated one `texte`
  // already holds the new value, even when the check then answers False.
  return valide && VerifierPortAvecMessage(texte, protocole, true);
}

}  // namespace

int VerifierPort(const QString& texte, int protocole, int64_t& port) {
  port = 0;
  if (ChiffresPort().match(texte).hasMatch()) {
    bool ok = false;
    port = texte.trimmed().toLongLong(&ok);
    // The pattern has already matched, so only an overflow fails here. The bound takes the sign of
    // the text, falls outside both port ranges below, and tells VerifierPortAvecMessage to show
    // the typed digits rather than a number.
    if (!ok)
      port =
          texte.trimmed().startsWith(u'-') ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  } else {
    const std::optional<TEntreeService> service = ServicePort(texte, protocole);
    if (!service) return VerificationPort::ServiceInconnu;
    port = service->Port;
  }
  // The port of a service found by name goes through the same ranges: 80 is Reserve, 49151
  // (0xBFFF) too, 49152 is Accepte, while 0, -5 and 70000 are Invalide.
  if (port >= 1 && port <= 0xBFFF) return VerificationPort::Reserve;
  if (port >= 0xC000 && port <= 0xFFFF) return VerificationPort::Accepte;
  return VerificationPort::Invalide;
}

bool VerifierPortAvecMessage(const QString& texte, int protocole, bool avecBoite) {
  int64_t port = 0;
  switch (VerifierPort(texte, protocole, port)) {
    case VerificationPort::ServiceInconnu:
      MessagePort(Format(ChargerChaine(VclSaisiePort_RS_ServiceNonTrouve), {texte}), avecBoite);
      return true;
    case VerificationPort::Invalide:
      if (port == std::numeric_limits<int64_t>::min() || port == std::numeric_limits<int64_t>::max())
        // Too many digits for a number: shown as typed.
        MessagePort(
            Format(ChargerChaine(VclSaisiePort_RS_PortInvalide).replace(QStringLiteral("%d"), QStringLiteral("%s")),
                   {texte.trimmed()}),
            avecBoite);
      else MessagePort(Format(ChargerChaine(VclSaisiePort_RS_PortInvalide), {port}), avecBoite);
      return false;
    case VerificationPort::Reserve:
      MessagePort(Format(ChargerChaine(VclSaisiePort_RS_PortReserve), {port}), avecBoite);
      return true;
    default: return true;
  }
}

bool SaisirPort(QString& texte, int protocole, QWidget* controle, const QRect& rectangle,
                TypeToucheDeValidation& touche, bool commeService) {
  return SaisirPortAvec(
      texte, protocole, commeService,
      [&](QString& saisi) { return SaisirTexte(controle, rectangle, 30, true, true, {}, false, touche, saisi); },
      [&](int32_t& valeur) {
        // The editor's maximum is wider than the port range: 70000 passes the editor and is
        // refused afterwards by VerifierPort.
        return SaisirEntier(controle, rectangle, false, 1, 99999, true, true, {}, touche, valeur, false, QString());
      });
}

bool SaisirPortCellule(QString& texte, int protocole, TTesselCustomAbstractList* liste, int32_t col, int32_t row,
                       TypeToucheDeValidation& touche, bool commeService) {
  return SaisirPortAvec(
      texte, protocole, commeService,
      [&](QString& saisi) { return SaisirTexteCellule(liste, col, row, 30, true, true, {}, touche, saisi); },
      [&](int32_t& valeur) {
        return SaisirEntierCellule(liste, col, row, false, 1, 99999, true, true, {}, touche, valeur, false, QString());
      });
}
