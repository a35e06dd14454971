#pragma once
// The addresses and keys of the maker's internet services: the SMS service,
// the web redirection page, the update service, the support address. They
// are settings, not constants: the defaults are under the reserved
// ".invalid" domain, so that nothing is reached until the program's
// settings name real services. The program sets them at start-up
// (DefinirReglagesServicesWeb), tests at will. Main thread only.

#include <QString>

struct TypeReglagesServicesWeb {
  // The SMS service: "http://host[:port]" or "https://host[:port]".
  QString AdresseServeurSMS = QStringLiteral("http://sms.brenmoor.invalid");
  // The maker's redirection page (the subscription form, ...).
  QString AdresseRedirection = QStringLiteral("http://www.brenmoor.invalid/redirect.php");
  // The maker's web site, named in the update dialog.
  QString SiteEditeur = QStringLiteral("www.brenmoor.invalid");
  // The update service (a SOAP endpoint) and its namespace.
  QString AdresseServiceMiseAJour = QStringLiteral("https://maj.brenmoor.invalid/soapInfos.php");
  QString EspaceNomsServiceMiseAJour = QStringLiteral("urn:InfosDynamiques");
  // The key by which the update service knows the program (32 characters).
  QString CleMagiqueMiseAJour = QStringLiteral("Kv7Qm2Xs9Lp4Rt8Wz1Nb6Hd3Fg5Jc0Ya");
  // The PEM public key that signs the installers; empty: no installer is ever run.
  QString ClePubliqueInstalleurs;
  // The support service's address and the installation's customer number.
  QString AdresseAssistance = QStringLiteral("assistance@brenmoor.invalid");
  QString NumeroClient;
  // The product code of the running program in the maker's addresses ("KV": the controller).
  QString CodeProduit = QStringLiteral("KV");
};

const TypeReglagesServicesWeb& ReglagesServicesWeb();
void DefinirReglagesServicesWeb(const TypeReglagesServicesWeb& reglages);
