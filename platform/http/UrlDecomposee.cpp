/*
 * Splits a URL into the public fields of TypeUrlDecomposee and joins those fields back into a URL.
 * Parsing works on local variables and assigns the parts after the last check, so a refused URL
 * changes the error code but leaves the previous parts in place. Construire is the shared way
 * back: TryGetUrlComplete asks it for the real credentials and UrlPourTrace for the masked form.
 */
#include "platform/http/UrlDecomposee.h"

#include "foundation/texte/Encodages.h"
#include "platform/http/ExceptionHttp.h"

namespace {

bool SchemaValide(const QString& schema) {
  // isLetter() also accepts letters such as "é", so the bound at 127 keeps the first character
  // ASCII. A digit may follow but not lead: "h2" passes, "2h" does not.
  if (schema.isEmpty() || !schema[0].isLetter() || schema[0].unicode() > 127) return false;
  for (QChar c : schema) {
    const char16_t u = c.unicode();
    const bool ok =
        (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '+' || u == '-' || u == '.';
    if (!ok) return false;
  }
  return true;
}

// A result of 0 means that the scheme has no default known here.
uint16_t PortParDefaut(const QString& schema) {
  if (schema.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0) return 80;
  if (schema.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) return 443;
  return 0;
}

bool ContientCaractereDeControle(const QString& url) {
  for (QChar c : url)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
  return false;
}

}  // namespace

bool TypeUrlDecomposee::TrySetUrlComplete(const QString& url) {
  // Set in advance so that a plain "return false" below reports an invalid URL; the scheme test
  // replaces it and success resets it to 0.
  FDerniereErreur = CodesWinHttp::UrlInvalide;
  if (ContientCaractereDeControle(url)) return false;
  const qsizetype finSchema = url.indexOf(QLatin1String("://"));
  if (finSchema < 0 || !SchemaValide(url.left(finSchema))) {
    FDerniereErreur = CodesWinHttp::SchemaNonReconnu;
    return false;
  }
  const QString schema = url.left(finSchema);
  const qsizetype debutAutorite = finSchema + 3;
  qsizetype finAutorite = url.size();
  for (qsizetype i = debutAutorite; i < url.size(); ++i) {
    const QChar c = url[i];
    if (c == u'/' || c == u'?' || c == u'#') {
      finAutorite = i;
      break;
    }
  }
  QString autorite = url.mid(debutAutorite, finAutorite - debutAutorite);
  QString identifiant, motDePasse;
  // The last "@" ends the credentials and the first ":" splits them, so a password may hold both
  // signs: "u:p:q@r@h" gives the user "u", the password "p:q@r" and the host "h".
  if (const qsizetype arobase = autorite.lastIndexOf(u'@'); arobase >= 0) {
    const QString infos = autorite.left(arobase);
    autorite = autorite.mid(arobase + 1);
    const qsizetype deuxPoints = infos.indexOf(u':');
    identifiant = deuxPoints < 0 ? infos : infos.left(deuxPoints);
    motDePasse = deuxPoints < 0 ? QString() : infos.mid(deuxPoints + 1);
  }
  QString hote, port;
  // Brackets are handled first because the colons of an IPv6 address would be taken for the port
  // separator: "[::1]:8080" gives the host "::1" and the port "8080".
  if (autorite.startsWith(u'[')) {
    const qsizetype fin = autorite.indexOf(u']');
    if (fin < 0) return false;
    hote = autorite.mid(1, fin - 1);
    const QString apres = autorite.mid(fin + 1);
    if (!apres.isEmpty()) {
      if (!apres.startsWith(u':')) return false;
      port = apres.mid(1);
    }
  } else {
    const qsizetype deuxPoints = autorite.lastIndexOf(u':');
    hote = deuxPoints < 0 ? autorite : autorite.left(deuxPoints);
    port = deuxPoints < 0 ? QString() : autorite.mid(deuxPoints + 1);
  }
  if (hote.isEmpty()) return false;
  uint16_t numeroPort = PortParDefaut(schema);
  if (!port.isEmpty()) {
    // Five digits reach 99999 at most, so the sum below cannot overflow. Leading zeros count
    // towards the limit: "000080" is refused.
    if (port.size() > 5) return false;
    uint32_t valeur = 0;
    for (QChar c : port) {
      if (c < u'0' || c > u'9') return false;
      valeur = valeur * 10 + (c.unicode() - u'0');
    }
    if (valeur > 65535) return false;
    numeroPort = uint16_t(valeur);
  }

  const QString reste = url.mid(finAutorite);
  // Without "?" or "#" the whole rest is the path and the extra part stays empty; "/a?b#c" gives
  // "/a" and "?b#c".
  qsizetype debutExtra = reste.size();
  for (qsizetype i = 0; i < reste.size(); ++i) {
    if (reste[i] == u'?' || reste[i] == u'#') {
      debutExtra = i;
      break;
    }
  }
  if (schema.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0) Https = false;
  else if (schema.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) Https = true;
  NomServeur = hote;
  PortIp = numeroPort;
  Identifiant = identifiant;
  MotDePasse = motDePasse;
  ParamUrl = reste.left(debutExtra);
  ExtraInfo = reste.mid(debutExtra);
  FDerniereErreur = 0;
  return true;
}

void TypeUrlDecomposee::SetUrlComplete(const QString& url) {
  if (!TrySetUrlComplete(url)) throw EExceptionWinhttp(FDerniereErreur);
}

QString TypeUrlDecomposee::Construire(bool pourTrace) const {
  const QString schema = Https ? QStringLiteral("https") : QStringLiteral("http");
  QString url = schema + QLatin1String("://");
  if (!Identifiant.isEmpty() || !MotDePasse.isEmpty()) {
    // One mask stands for both parts, so the text does not show whether a password was set.
    if (pourTrace) url += QLatin1String("***");
    else {
      url += Identifiant;
      // An empty password also drops its colon: "u:@h" is rebuilt as "u@h".
      if (!MotDePasse.isEmpty()) url += u':' + MotDePasse;
    }
    url += u'@';
  }
  // The host is stored without brackets; a colon in it marks an IPv6 address that needs them back.
  url += NomServeur.contains(u':') ? u'[' + NomServeur + u']' : NomServeur;
  // With Https set, 443 is left out and 8443 is written as ":8443".
  if (PortIp != 0 && PortIp != PortParDefaut(schema)) url += u':' + QString::number(PortIp);
  return url + ParamUrl + ExtraInfo;
}

bool TypeUrlDecomposee::TryGetUrlComplete(QString& url) const {
  url.clear();
  if (NomServeur.isEmpty()) return false;
  url = Construire(false);
  return true;
}

QString TypeUrlDecomposee::UrlPourTrace() const { return NomServeur.isEmpty() ? QString() : Construire(true); }

QString TypeUrlDecomposee::AutentificationBasique() const {
  if (Identifiant.isEmpty()) return QString();
  // "u" and "p" form "u:p", which is "dTpw" in Base64.
  const QByteArray paire = VersWindows1252(Identifiant + u':' + MotDePasse);
  return QStringLiteral("Authorization: Basic ") + QString::fromLatin1(paire.toBase64());
}
