#pragma once
// The failures of the HTTP client, as WinHTTP error codes.
//
// Every failure of the client raises EExceptionWinhttp. The code keeps the
// numbering of the WinHTTP errors (12000 and up), whatever library carries
// the request, so that callers and messages stay the same; Detail() keeps the
// transport library's own explanation (for traces, never shown alone).
// The message is "Échec de la requête http" for the code 0, and otherwise
// "Échec de la requête http (0x<code in 8 hexadecimal digits>) : <text>",
// the text coming from our table of WinHTTP messages, then from the
// fallback table of a few codes, then "Erreur non précisée.".

#include <QString>
#include <cstdint>

#include "foundation/noyau/Exceptions.h"

namespace CodesWinHttp {
inline constexpr uint32_t Aucun = 0;
inline constexpr uint32_t DelaiDepasse = 12002;               // ERROR_WINHTTP_TIMEOUT
inline constexpr uint32_t ErreurInterne = 12004;              // ERROR_WINHTTP_INTERNAL_ERROR
inline constexpr uint32_t UrlInvalide = 12005;                // ERROR_WINHTTP_INVALID_URL
inline constexpr uint32_t SchemaNonReconnu = 12006;           // ERROR_WINHTTP_UNRECOGNIZED_SCHEME
inline constexpr uint32_t NomNonResolu = 12007;               // ERROR_WINHTTP_NAME_NOT_RESOLVED
inline constexpr uint32_t OperationAnnulee = 12017;           // ERROR_WINHTTP_OPERATION_CANCELLED
inline constexpr uint32_t ConnexionImpossible = 12029;        // ERROR_WINHTTP_CANNOT_CONNECT
inline constexpr uint32_t ConnexionInterrompue = 12030;       // ERROR_WINHTTP_CONNECTION_ERROR
inline constexpr uint32_t CertificatClientRequis = 12044;     // ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED
inline constexpr uint32_t ReponseInvalide = 12152;            // ERROR_WINHTTP_INVALID_SERVER_RESPONSE
inline constexpr uint32_t EnteteInvalide = 12153;             // ERROR_WINHTTP_INVALID_HEADER
inline constexpr uint32_t RedirectionEchouee = 12156;         // ERROR_WINHTTP_REDIRECT_FAILED
inline constexpr uint32_t EchecSecurite = 12175;              // ERROR_WINHTTP_SECURE_FAILURE
inline constexpr uint32_t ProxyIntrouvable = 12178;           // ERROR_WINHTTP_AUTODETECTION_FAILED
inline constexpr uint32_t ReponseTropGrande = 12184;          // ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW
inline constexpr uint32_t CertificatSansCle = 12185;          // ERROR_WINHTTP_CLIENT_CERT_NO_PRIVATE_KEY
inline constexpr uint32_t CleCertificatInaccessible = 12186;  // ERROR_WINHTTP_CLIENT_CERT_NO_ACCESS_PRIVATE_KEY
}  // namespace CodesWinHttp

class EExceptionWinhttp : public TExceptionDerivee<EExceptionWinhttp, Exception> {
 public:
  static constexpr const char* NomClasse = "EExceptionWinhttp";

  explicit EExceptionWinhttp(uint32_t code, QString detail = QString());

  // A failure of our own: the standard message with `texte` in place of the table's.
  static EExceptionWinhttp AvecTexte(uint32_t code, const QString& texte);

  uint32_t Code() const { return FCode; }
  const QString& Detail() const { return FDetail; }

  // The text that the message gives for a code (the table, the fallback, or "Erreur non précisée.").
  static QString TexteDuCode(uint32_t code);

 private:
  EExceptionWinhttp(uint32_t code, const QString& texte, bool);
  uint32_t FCode = 0;
  QString FDetail;
};
