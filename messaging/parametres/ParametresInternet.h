#pragma once
// The SMTP settings of the program's user, the proxy settings that older
// versions kept, and the messaging profile that names SMTP settings
// (docs/formats/parametres-smtp.md).
//
// The settings live in the user hive under "\Software\Brenmoor\Parametres
// SMTP". Loading tries, each attempt from the defaults: that key (confirmed
// settings), then the older key "\Software\Brenmoor\Internet"; when both
// fail the record holds the defaults and what the last attempt had read.
// Loading never raises; saving raises ERegistreParametresInternet. The
// password is in clear in these records only: the registry holds it under
// the program's scrambler, and nothing here writes it to a journal.
// Main thread only (the registry store).

#include <QList>
#include <QString>
#include <cstdint>

#include "foundation/noyau/Exceptions.h"

struct TTypeInfo;

struct TypeParametresSmtp {
  bool Confirmes = false;
  QString NomServeur;
  uint16_t PortIpServeur = 25;
  QString NomExpediteur;
  QString AdresseExpediteur;  // several addresses separated by ";"
  QString AdresseReponse;
  bool ConserverUneCopie = false;
  QString AdresseDesCopies;
  bool TousEnCopieCachee = true;
  bool AvecAuthentification = false;
  QString Identifiant;
  QString MotDePasse;
  bool TLSImplicite = false;     // TLS from the connection on
  bool IgnorerStartTls = false;  // never STARTTLS (both false: STARTTLS when offered)
  uint32_t TimeOut = 10000;      // ms for each read, 0 none

  // Every field empty, false or 0 (what a profile starts from when read).
  static TypeParametresSmtp Vide();
  // Complete only when confirmed, with a server, a port, a sender's name and
  // address, copy addresses when a copy is kept, an account and a password
  // when authenticating.
  bool SontIncomplets() const;
  // Record "TypeParametresSmtp" in the order above.
  static const TTypeInfo* InfoType();
  friend bool operator==(const TypeParametresSmtp&, const TypeParametresSmtp&) = default;
};

struct TypeParametresProxy {
  bool UtiliserProxy = false;
  QString NomProxy;
  uint16_t PortIpProxy = 8080;
  friend bool operator==(const TypeParametresProxy&, const TypeParametresProxy&) = default;
};

// A named messaging profile: its identifier is a braced upper-case GUID.
struct TypeProfilMessagerie {
  QString Identifiant;
  QString Nom;
  TypeParametresSmtp Parametres;
  // Record "TypeProfilMessagerie" (Identifiant, Nom, Parametres).
  static const TTypeInfo* InfoType();
  friend bool operator==(const TypeProfilMessagerie&, const TypeProfilMessagerie&) = default;
};

using TArrayProfilMessagerie = QList<TypeProfilMessagerie>;

class ERegistreParametresInternet : public TExceptionDerivee<ERegistreParametresInternet, Exception> {
 public:
  static constexpr const char* NomClasse = "ERegistreParametresInternet";
  using TExceptionDerivee::TExceptionDerivee;
};

inline const QString CleParametresSmtp = QStringLiteral("\\Software\\Brenmoor\\Parametres SMTP");
inline const QString CleParametresInternetAncienne = QStringLiteral("\\Software\\Brenmoor\\Internet");

void ChargerParametresSmtp(TypeParametresSmtp& parametres);
// The 14 values of the own key; raises ERegistreParametresInternet.
void SauverParametresSmtp(const TypeParametresSmtp& parametres);
void ChargerParametresProxy(TypeParametresProxy& proxy);

// A password under the program's scrambler: max(16, 2 x length + 4) bytes.
QByteArray CrypterMotDePasseParametres(const QString& motDePasse);
// Raises on a buffer of an odd payload.
QString DecrypterMotDePasseParametres(const QByteArray& octets);
