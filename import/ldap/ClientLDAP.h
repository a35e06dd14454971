#pragma once
// A small layer over the OpenLDAP client library: one connection, its bind
// (the credentials go only over TLS, ldaps:// or StartTLS with the server's
// certificate verified, unless clear binds are allowed), subtree searches
// whose entries are copied out whole, and the schema read from the
// subschema entry that the root DSE names. The library's headers stay in
// the .cpp. Failures raise EErreurLDAP with a readable message; the
// password never appears in one.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "foundation/noyau/Exceptions.h"

class EErreurLDAP : public TExceptionDerivee<EErreurLDAP, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EErreurLDAP";
};

// The bind itself refused (wrong credentials, connection lost...), as against
// a TLS that could not be set up.
class EErreurConnexionLDAP : public TExceptionDerivee<EErreurConnexionLDAP, EErreurLDAP> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EErreurConnexionLDAP";
};

struct TParametresConnexionLDAP {
  QString Uri;  // "ldap://host:port" or "ldaps://host:port"
  bool Anonyme = true;
  QString Login;  // the bind DN
  QString MotDePasse;
  // The authorities that sign the server's certificate (PEM); empty: the system's.
  QString FichierAutorites;
  // A password may go without TLS when the server offers none.
  bool ConnexionEnClairAutorisee = false;
};

// One entry: attribute names lower-cased, their values in the server's order.
struct TEntreeLDAP {
  QString Dn;
  QHash<QString, QList<QByteArray>> Attributs;
  const QList<QByteArray>* Valeurs(const QString& attribut) const;
};

struct TClasseSchemaLDAP {
  QString Nom;
  QStringList Superieures;
  QStringList Obligatoires;  // the attributes' first names
  QStringList Facultatifs;
};

struct TSchemaLDAP {
  QHash<QString, TClasseSchemaLDAP> Classes;  // by every name, lower-cased
  QHash<QString, QString> NomsAttributs;     // any name or OID, lower-cased -> first name
  QHash<QString, QString> Syntaxes;          // first name lower-cased -> syntax OID (through SUP)
  const TClasseSchemaLDAP* Classe(const QString& nom) const;
};

// "LDAP://host[:port]/root" -> the URI and the base DN (percent escapes read).
// False when the text is no such URL.
[[nodiscard]] bool DecomposerUrlLDAP(const QString& url, QString& uri, QString& base);

class TConnexionLDAP {
 public:
  // Connects and binds; raises EErreurLDAP.
  explicit TConnexionLDAP(const TParametresConnexionLDAP& parametres);
  ~TConnexionLDAP();
  TConnexionLDAP(const TConnexionLDAP&) = delete;
  TConnexionLDAP& operator=(const TConnexionLDAP&) = delete;

  // Subtree search; `attributs` empty asks for all user attributes. A positive
  // `limite` caps the entries; a server's size-limit answer keeps what came.
  std::vector<TEntreeLDAP> Rechercher(const QString& base, const QString& filtre, const QStringList& attributs,
                                      int limite);
  // The schema of the subschema entry named by the root DSE.
  TSchemaLDAP LireSchema();

 private:
  void* FLd = nullptr;
};
