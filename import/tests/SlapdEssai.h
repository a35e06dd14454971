/*
 * Starts a directory server in its constructor and stops it in its destructor. The constructor
 * finds the programs, takes two ports, writes the schema and the configuration, then launches
 * slapd. A missing program or a failed start leaves its reason in FAbsence, so callers look at
 * Disponible() before they use the addresses or Ajouter(). Entries go in through the command-line
 * client, bound with the same account that the configuration declares.
 */
#pragma once
// A slapd of the tests: its configuration, schema, database and
// certificates in a temporary folder, on 127.0.0.1 at free ports (ldap://
// with StartTLS, and ldaps://), entries added with ldapadd, stopped by its
// PID. Absent slapd: Disponible() is false and Absence() says why.

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "foundation/tests/ServeurExterneEssai.h"
#include "platform/tests/ServeurHttpTest.h"

namespace test_ldap {

// These three values are written into slapd.conf and used again to bind, so both sides change
// together. The administrator's name must stay under the suffix: slapd accepts a rootpw only for a
// rootdn inside the database's suffix.
inline const QString Suffixe = QStringLiteral("dc=kv,dc=test");
inline const QString Administrateur = QStringLiteral("cn=admin,dc=kv,dc=test");
inline const QString MotDePasseAdministrateur = QStringLiteral("secret-de-test");

// Boolean, integer, octet-string and time attributes; two classes sharing
// some of them.
inline const char SchemaEssai[] =
    "attributetype ( 1.3.6.1.4.1.4203.666.11.70.1 NAME 'kvActif' EQUALITY booleanMatch"
    " SYNTAX 1.3.6.1.4.1.1466.115.121.1.7 SINGLE-VALUE )\n"
    "attributetype ( 1.3.6.1.4.1.4203.666.11.70.2 NAME 'kvNombre' EQUALITY integerMatch"
    " SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 )\n"
    "attributetype ( 1.3.6.1.4.1.4203.666.11.70.3 NAME 'kvOctets' EQUALITY octetStringMatch"
    " SYNTAX 1.3.6.1.4.1.1466.115.121.1.40 )\n"
    "attributetype ( 1.3.6.1.4.1.4203.666.11.70.4 NAME 'kvDate' EQUALITY generalizedTimeMatch"
    " SYNTAX 1.3.6.1.4.1.1466.115.121.1.24 SINGLE-VALUE )\n"
    "attributetype ( 1.3.6.1.4.1.4203.666.11.70.5 NAME 'kvCode' EQUALITY caseIgnoreMatch"
    " SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 )\n"
    "objectclass ( 1.3.6.1.4.1.4203.666.11.70.10 NAME 'kvEleve' SUP inetOrgPerson STRUCTURAL"
    " MUST ( kvActif $ mail ) MAY ( kvNombre $ kvOctets $ kvDate ) )\n"
    "objectclass ( 1.3.6.1.4.1.4203.666.11.70.11 NAME 'kvCompte' AUXILIARY"
    " MUST kvNombre MAY ( mail $ kvCode ) )\n";

class TSlapd {
 public:
  TSlapd() {
    // /usr/sbin is often absent from an ordinary user's PATH, so the usual place is tried before
    // the search.
    FProgramme = QFileInfo::exists(QStringLiteral("/usr/sbin/slapd"))
                     ? QStringLiteral("/usr/sbin/slapd")
                     : QStandardPaths::findExecutable(QStringLiteral("slapd"));
    if (FProgramme.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("ldapadd")).isEmpty()) {
      FAbsence = "slapd or ldapadd is not installed (scripts/install-deps.sh installs slapd and ldap-utils)";
      return;
    }
    const std::vector<uint16_t> ports = PortsLibresLoopback(2);
    FPort = ports[0];
    FPortTls = ports[1];
    // Both must exist before the start: the configuration includes the schema, and the mdb backend
    // does not create its own directory.
    Ecrire("kv.schema", SchemaEssai);
    QDir(FDossier.path()).mkdir(QStringLiteral("db"));
    // Includes are read in order, so kv.schema comes last: kvEleve derives from inetOrgPerson and
    // needs mail already defined. sizelimit lifts slapd's default cap of 500 results, and dbnosync
    // gives up flushing to disk for data that is thrown away anyway. The arg() with several
    // strings replaces %1 to %9 in one pass, so a percent sign inside a path is not substituted
    // again.
    const QString conf = QStringLiteral(
                             "include /etc/ldap/schema/core.schema\n"
                             "include /etc/ldap/schema/cosine.schema\n"
                             "include /etc/ldap/schema/inetorgperson.schema\n"
                             "include %1\n"
                             "pidfile %2\n"
                             "modulepath /usr/lib/ldap\n"
                             "moduleload back_mdb\n"
                             "sizelimit unlimited\n"
                             "TLSCACertificateFile %3\n"
                             "TLSCertificateFile %4\n"
                             "TLSCertificateKeyFile %5\n"
                             "database mdb\n"
                             "suffix \"%6\"\n"
                             "rootdn \"%7\"\n"
                             "rootpw %8\n"
                             "directory %9\n"
                             "maxsize 67108864\n"
                             "dbnosync\n")
                             .arg(Chemin("kv.schema"), Chemin("slapd.pid"), FCertificats.Chemin("ca.pem"),
                                  FCertificats.Chemin("serveur.pem"), FCertificats.Chemin("serveur.key"), Suffixe,
                                  Administrateur, MotDePasseAdministrateur, Chemin("db"));
    Ecrire("slapd.conf", conf.toUtf8());
    // Without -d slapd returns once it listens.
    QProcess slapd;
    // Error messages go to stderr; merged, they are part of the readAll() that fills FAbsence.
    slapd.setProcessChannelMode(QProcess::MergedChannels);
    slapd.start(FProgramme, {"-f", Chemin("slapd.conf"), "-h",
                             QStringLiteral("ldap://127.0.0.1:%1/ ldaps://127.0.0.1:%2/").arg(FPort).arg(FPortTls)});
    if (!slapd.waitForFinished(60000) || slapd.exitCode() != 0) {
      FAbsence = "slapd did not start: " + slapd.readAll().toStdString();
      return;
    }
    QFile pid(Chemin("slapd.pid"));
    // The process launched above has already ended and the server runs on under another number,
    // known from the pidfile. toInt() gives 0 for a text that is not a number, which the next test
    // reports as an absence.
    if (pid.open(QIODevice::ReadOnly)) FPid = pid.readAll().trimmed().toInt();
    if (FPid <= 0) FAbsence = "slapd left no PID file";
  }
  ~TSlapd() {
    // Stopped by its PID, then waited for (it is not our child).
    ArreterProcessusParPid(FPid);
  }
  // A copy would stop the same PID a second time.
  TSlapd(const TSlapd&) = delete;
  TSlapd& operator=(const TSlapd&) = delete;

  bool Disponible() const { return FAbsence.empty(); }
  const std::string& Absence() const { return FAbsence; }
  // "LDAP://127.0.0.1:port/", as the screen normalises it.
  QString Url() const { return QStringLiteral("LDAP://127.0.0.1:%1/").arg(FPort); }
  QString UrlTls() const { return QStringLiteral("LDAPS://127.0.0.1:%1/").arg(FPortTls); }
  QString Autorite() const { return FCertificats.Chemin("ca.pem"); }
  QString Chemin(const QString& nom) const { return FDossier.filePath(nom); }

  // Adds the LDIF with ldapadd over StartTLS; the error text when it fails.
  std::string Ajouter(const QByteArray& ldif) {
    // WriteOnly truncates the file, so entries of an earlier call are not added again.
    Ecrire("ajout.ldif", ldif);
    QProcess ldapadd;
    ldapadd.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // ldapadd checks the server's certificate against this authority. With -ZZ it gives up when
    // StartTLS fails, before the password is sent.
    env.insert("LDAPTLS_CACERT", Autorite());
    ldapadd.setProcessEnvironment(env);
    ldapadd.start("ldapadd", {"-x", "-ZZ", "-H", QStringLiteral("ldap://127.0.0.1:%1").arg(FPort), "-D",
                              Administrateur, "-w", MotDePasseAdministrateur, "-f", Chemin("ajout.ldif")});
    // Five minutes, since one call may add thousands of entries.
    if (!ldapadd.waitForFinished(300000)) return "ldapadd did not finish";
    if (ldapadd.exitCode() != 0) return ldapadd.readAll().toStdString();
    return {};
  }

 private:
  // The file is closed when f goes out of scope, so its bytes are flushed before another process
  // opens it.
  void Ecrire(const QString& nom, const QByteArray& octets) {
    QFile f(Chemin(nom));
    f.open(QIODevice::WriteOnly);
    f.write(octets);
  }

  // Members are destroyed after the destructor's body, so the folder is removed once the server
  // has been stopped.
  QTemporaryDir FDossier;
  test_http::TCertificats FCertificats;
  QString FProgramme;
  std::string FAbsence;
  quint16 FPort = 0;
  quint16 FPortTls = 0;
  int FPid = 0;
};

}  // namespace test_ldap
