/*
 * Composes the texts of the network exceptions. Each constructor passes its arguments through a
 * static ComposerMessage to the base class, then keeps them in fields, so the raw values stay
 * readable beside the finished text. Only the activation error looks outside its arguments: it
 * searches for the process holding the port.
 */
#include "network/adresses/ExceptionsReseau.h"

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "network/adresses/ProprietairePort.h"

RESOURCESTRING(Type_CommIp_RS_ErreurConversionPortTcp,
               "Impossible d'activer l'application sur le port '%s'. Vérifier votre configuration réseau ou "
               "essayer avec le n° de port correspondant.");
// The placeholders take the protocol name, the port and the process name, in the order of the
// argument list in EActivationImpossible::ComposerMessage; change both together.
RESOURCESTRING(Type_CommIp_RS_ErreurActivationIpPrecis,
               "Impossible d'activer l'application sur le port %s %d car l'application %s utilise ce port.");
RESOURCESTRING(Type_CommIp_RS_ErreurActivationIpStandard,
               "Impossible d'activer l'application sur le port %s %d. Vérifier qu'il n'est pas déjà utilisé par "
               "une autre application.");
RESOURCESTRING(Type_CommIp_RS_ErreurReseauFormat, "Une erreur réseau est survenue (\"%s\" sur le socket \"%s\").");

EConversionPortImpossible::EConversionPortImpossible(const QString& port)
    : TExceptionDerivee(ComposerMessage(port)), FPort(port) {}

QString EConversionPortImpossible::ComposerMessage(const QString& port) {
  return Format(ChargerChaine(Type_CommIp_RS_ErreurConversionPortTcp), {port});
}

EActivationImpossible::EActivationImpossible(TypeDefinitionProtocole protocole, uint16_t port)
    : TExceptionDerivee(ComposerMessage(protocole, port)), FProtocole(protocole), FPortNum(port) {}

QString EActivationImpossible::ComposerMessage(TypeDefinitionProtocole protocole, uint16_t port) {
  QString module;
  // Any protocol other than TCP is searched in the UDP tables. The search runs while the exception
  // is being built, so a holder that has already gone, or cannot be identified, leads to the
  // general wording below.
  const bool trouve = protocole == TypeDefinitionProtocole::TCP ? ProcessusProprietairePortTcp(port, module)
                                                                : ProcessusProprietairePortUdp(port, module);
  if (trouve)
    return Format(ChargerChaine(Type_CommIp_RS_ErreurActivationIpPrecis),
                  {NomProtocole(protocole), int32_t(port), module});
  return Format(ChargerChaine(Type_CommIp_RS_ErreurActivationIpStandard), {NomProtocole(protocole), int32_t(port)});
}

EErreurReseau::EErreurReseau(int32_t codeErreur, const QString& adrDistant)
    : TExceptionDerivee(ComposerMessage(codeErreur, adrDistant)), FCodeErreur(codeErreur), FAdrDistant(adrDistant) {}

QString EErreurReseau::ComposerMessage(int32_t codeErreur, const QString& adrDistant) {
  // The code is put in parentheses first, then inserted as text: code 111 shows as "(111)" between
  // the quotes of the message.
  return Format(ChargerChaine(Type_CommIp_RS_ErreurReseauFormat),
                {Format(QStringLiteral("(%d)"), {codeErreur}), adrDistant});
}
