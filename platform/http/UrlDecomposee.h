#pragma once
// A URL split into its parts and built back, as WinHttpCrackUrl and
// WinHttpCreateUrl do (no escape is decoded or added).
//
//   url       = scheme "://" [ user [ ":" password ] "@" ] host [ ":" port ] [ path ] [ extra ]
//   path      = "/" ...            up to the first "?" or "#"
//   extra     = ( "?" | "#" ) ...  to the end
//   host      = name | "[" IPv6 "]"   (kept without the brackets)
//
// The scheme http sets Https to false, https to true; any other scheme
// leaves it as it was. A URL without a port gets the scheme's default (80
// or 443; 0 for another scheme). A URL holding a control character, an
// empty host or a port that is not a number from 0 to 65535 is refused.
// The credentials of a URL are secrets: UrlPourTrace() is the form that
// may be written anywhere.

#include <QString>
#include <cstdint>

struct TypeUrlDecomposee {
  bool Https = false;
  QString NomServeur;
  uint16_t PortIp = 0;
  QString Identifiant;
  QString MotDePasse;
  QString ParamUrl;   // the path
  QString ExtraInfo;  // the query and the fragment, with their "?" or "#"

  [[nodiscard]] bool TrySetUrlComplete(const QString& url);
  // Raises EExceptionWinhttp (invalid URL, unrecognised scheme) on failure.
  void SetUrlComplete(const QString& url);
  // False, and an empty text, when there is no host.
  [[nodiscard]] bool TryGetUrlComplete(QString& url) const;
  // "Authorization: Basic " and the Base64 of "Identifiant:MotDePasse" in
  // Windows-1252; empty without an identifier. To be sent over https only.
  QString AutentificationBasique() const;
  // The URL with "***" in place of the credentials.
  QString UrlPourTrace() const;

  // The code of the last failure of TrySetUrlComplete (a WinHTTP error code).
  uint32_t DerniereErreur() const { return FDerniereErreur; }

 private:
  QString Construire(bool pourTrace) const;
  uint32_t FDerniereErreur = 0;
};
