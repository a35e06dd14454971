/*
 * Opens an LDAP session, searches it and reads the server's schema, turning libldap structures
 * into Qt values that own their data. The constructor creates the handle, secures it when a
 * password is to be sent, then binds; Rechercher and LireSchema run on that handle, kept in FLd
 * until the destructor unbinds it. Failures are raised: a refused bind as EErreurConnexionLDAP,
 * the others through Lever. Attribute and class names are stored lower-cased, which is what lets
 * Valeurs and Classe look them up without regard to case.
 */
#include "import/ldap/ClientLDAP.h"

#include <ldap.h>
#include <ldap_schema.h>

#include <QUrl>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(ClientLDAP_RS_ErrInitialisation, "Adresse du serveur LDAP incorrecte : %s");
RESOURCESTRING(ClientLDAP_RS_ErrTLS,
               "Connexion chiffrée (TLS) au serveur LDAP impossible (%s) : le mot de passe n'est pas envoyé en clair.");
RESOURCESTRING(ClientLDAP_RS_ErrConnexion, "Connexion au serveur LDAP refusée : %s");
RESOURCESTRING(ClientLDAP_RS_ErrRecherche, "Recherche LDAP refusée : %s");
RESOURCESTRING(ClientLDAP_RS_ErrSchema, "Schéma LDAP illisible : %s");

namespace {

LDAP* Ld(void* p) { return static_cast<LDAP*>(p); }

QString TexteErreur(int code) { return QString::fromUtf8(ldap_err2string(code)); }

// Marked noreturn because callers go on to use what they have just tested, such as the handle in
// Ouvrir or the entry in LireSchema.
[[noreturn]] void Lever(const TChaineRessource& ressource, const QString& detail) {
  throw EErreurLDAP(Format(ChargerChaine(ressource), {detail}));
}

// Frees a search result when the scope ends, also when an exception leaves it. The entries walked
// in a result are part of it, so it must outlive the loop over them.
struct TMessageLDAP {
  LDAPMessage* M = nullptr;
  ~TMessageLDAP() {
    if (M) ldap_msgfree(M);
  }
};

void FixerOptionsTLS(LDAP* ld, const TParametresConnexionLDAP& p) {
  // DEMAND makes the TLS handshake fail when the server shows no certificate or one that does not
  // verify.
  int exiger = LDAP_OPT_X_TLS_DEMAND;
  ldap_set_option(ld, LDAP_OPT_X_TLS_REQUIRE_CERT, &exiger);
  if (!p.FichierAutorites.isEmpty()) {
    const QByteArray fichier = p.FichierAutorites.toLocal8Bit();
    ldap_set_option(ld, LDAP_OPT_X_TLS_CACERTFILE, fichier.constData());
  }
  int serveur = 0;
  // Must stay last: the new context is built from the TLS options set so far, and 0 asks for a
  // client context. Options set after it would not take effect.
  ldap_set_option(ld, LDAP_OPT_X_TLS_NEWCTX, &serveur);
}

// Answers a configured handle that the caller must unbind. ldap_initialize only parses the address
// and contacts nobody, so an unreachable server shows up later, at StartTLS or at the bind.
LDAP* Ouvrir(const TParametresConnexionLDAP& p) {
  LDAP* ld = nullptr;
  const QByteArray uri = p.Uri.toUtf8();
  if (ldap_initialize(&ld, uri.constData()) != LDAP_SUCCESS || !ld) Lever(ClientLDAP_RS_ErrInitialisation, p.Uri);
  int version = LDAP_VERSION3;
  ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
  // Referrals are not followed, so a search stays on the server that was given.
  ldap_set_option(ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
  // Thirty seconds, used both for network connection and for the wait on synchronous calls;
  // without them a silent server could block the caller for long.
  timeval delai{30, 0};
  ldap_set_option(ld, LDAP_OPT_NETWORK_TIMEOUT, &delai);
  ldap_set_option(ld, LDAP_OPT_TIMEOUT, &delai);
  FixerOptionsTLS(ld, p);
  return ld;
}

// Copies a null-terminated array of C strings; a null array gives an empty list. The array stays
// with the caller, so the parsed schema object can be freed afterwards.
QStringList Chaines(char** valeurs) {
  QStringList liste;
  for (char** v = valeurs; v && *v; ++v) liste << QString::fromUtf8(*v);
  return liste;
}

}  // namespace

// Null means that the entry lacks the attribute. The pointer leads into Attributs and is good only
// while that entry lives unchanged.
const QList<QByteArray>* TEntreeLDAP::Valeurs(const QString& attribut) const {
  const auto it = Attributs.constFind(attribut.toLower());
  return it == Attributs.constEnd() ? nullptr : &it.value();
}

const TClasseSchemaLDAP* TSchemaLDAP::Classe(const QString& nom) const {
  const auto it = Classes.constFind(nom.toLower());
  return it == Classes.constEnd() ? nullptr : &it.value();
}

bool DecomposerUrlLDAP(const QString& url, QString& uri, QString& base) {
  const qsizetype finSchema = url.indexOf(QStringLiteral("://"));
  // Covers both a missing separator (-1) and an empty scheme (0).
  if (finSchema <= 0) return false;
  const QString schema = url.left(finSchema).toLower();
  if (schema != QStringLiteral("ldap") && schema != QStringLiteral("ldaps")) return false;
  const qsizetype debutHote = finSchema + 3;
  qsizetype finHote = url.indexOf(u'/', debutHote);
  // With no slash the host runs to the end, and the base taken further down comes out empty.
  if (finHote < 0) finHote = url.size();
  const QString hote = url.mid(debutHote, finHote - debutHote);
  if (hote.isEmpty()) return false;
  uri = schema + QStringLiteral("://") + hote;
  base = QUrl::fromPercentEncoding(url.mid(finHote + 1).toUtf8());
  return true;
}

TConnexionLDAP::TConnexionLDAP(const TParametresConnexionLDAP& p) {
  LDAP* ld = Ouvrir(p);
  FLd = ld;
  // StartTLS is tried only when there is a password to protect; an ldaps address is encrypted from
  // the start and skips it.
  const bool avecMotDePasse = !p.Anonyme && !p.MotDePasse.isEmpty();
  if (avecMotDePasse && !p.Uri.startsWith(QStringLiteral("ldaps://"), Qt::CaseInsensitive)) {
    const int rc = ldap_start_tls_s(ld, nullptr, nullptr);
    if (rc != LDAP_SUCCESS) {
      if (!p.ConnexionEnClairAutorisee) {
        // The diagnostic text belongs to the handle, so it must be fetched before the unbind; the
        // copy received is released with ldap_memfree.
        char* diagnostic = nullptr;
        ldap_get_option(ld, LDAP_OPT_DIAGNOSTIC_MESSAGE, &diagnostic);
        QString detail = TexteErreur(rc);
        if (diagnostic && *diagnostic) detail += QStringLiteral(", ") + QString::fromUtf8(diagnostic);
        ldap_memfree(diagnostic);
        // Unbound by hand because the destructor does not run when a constructor throws.
        ldap_unbind_ext_s(ld, nullptr, nullptr);
        FLd = nullptr;
        Lever(ClientLDAP_RS_ErrTLS, detail);
      }
      // A failed StartTLS leaves the connection unusable: a new one, in clear.
      ldap_unbind_ext_s(ld, nullptr, nullptr);
      FLd = nullptr;
      ld = Ouvrir(p);
      FLd = ld;
    }
  }
  QByteArray dn;
  QByteArray secret;
  // An anonymous session keeps both values empty; a simple bind with no DN and no password is
  // LDAP's anonymous bind.
  if (!p.Anonyme) {
    dn = p.Login.toUtf8();
    secret = p.MotDePasse.toUtf8();
  }
  berval cred{ber_len_t(secret.size()), secret.data()};
  const int rc = ldap_sasl_bind_s(ld, dn.isEmpty() ? nullptr : dn.constData(), LDAP_SASL_SIMPLE, &cred, nullptr,
                                  nullptr, nullptr);
  // Has to wait until the bind returns, since cred points into this very buffer.
  secret.fill('\0');
  if (rc != LDAP_SUCCESS) {
    ldap_unbind_ext_s(ld, nullptr, nullptr);
    FLd = nullptr;
    throw EErreurConnexionLDAP(Format(ChargerChaine(ClientLDAP_RS_ErrConnexion), {TexteErreur(rc)}));
  }
}

TConnexionLDAP::~TConnexionLDAP() {
  if (FLd) ldap_unbind_ext_s(Ld(FLd), nullptr, nullptr);
}

// Searches the whole subtree under base. An empty filter or attribute list is passed as null,
// which leaves libldap its defaults: every entry, all user attributes. A limit of 0 or less asks
// for no client limit.
std::vector<TEntreeLDAP> TConnexionLDAP::Rechercher(const QString& base, const QString& filtre,
                                                    const QStringList& attributs, int limite) {
  const QByteArray b = base.toUtf8();
  const QByteArray f = filtre.toUtf8();
  std::vector<QByteArray> noms;
  std::vector<char*> liste;
  for (const QString& a : attributs) noms.push_back(a.toUtf8());
  // liste holds bare pointers into the arrays of noms, so noms must stay alive and unchanged until
  // the search returns. The null added next ends the list.
  for (QByteArray& n : noms) liste.push_back(n.data());
  liste.push_back(nullptr);
  TMessageLDAP resultat;
  const int rc = ldap_search_ext_s(Ld(FLd), b.constData(), LDAP_SCOPE_SUBTREE, f.isEmpty() ? nullptr : f.constData(),
                                   attributs.isEmpty() ? nullptr : liste.data(), 0, nullptr, nullptr, nullptr,
                                   limite > 0 ? limite : 0, &resultat.M);
  // Hitting the size limit is not an error when a result came with it: the entries received so far
  // are returned, and the caller is not told that the list is cut short.
  if (rc != LDAP_SUCCESS && !(rc == LDAP_SIZELIMIT_EXCEEDED && resultat.M))
    Lever(ClientLDAP_RS_ErrRecherche, TexteErreur(rc));
  std::vector<TEntreeLDAP> entrees;
  for (LDAPMessage* e = ldap_first_entry(Ld(FLd), resultat.M); e; e = ldap_next_entry(Ld(FLd), e)) {
    TEntreeLDAP entree;
    if (char* dn = ldap_get_dn(Ld(FLd), e)) {
      entree.Dn = QString::fromUtf8(dn);
      ldap_memfree(dn);
    }
    BerElement* ber = nullptr;
    for (char* a = ldap_first_attribute(Ld(FLd), e, &ber); a; a = ldap_next_attribute(Ld(FLd), e, ber)) {
      // The key is created before the values are read, so an attribute sent without values gives
      // an empty list, not null, from Valeurs.
      QList<QByteArray>& valeurs = entree.Attributs[QString::fromUtf8(a).toLower()];
      if (berval** v = ldap_get_values_len(Ld(FLd), e, a)) {
        // Built with an explicit length because values may be binary and contain zero bytes.
        for (berval** i = v; *i; ++i) valeurs << QByteArray((*i)->bv_val, qsizetype((*i)->bv_len));
        ldap_value_free_len(v);
      }
      ldap_memfree(a);
    }
    // The 0 frees only the cursor; its buffer belongs to the message, which TMessageLDAP releases.
    if (ber) ber_free(ber, 0);
    entrees.push_back(std::move(entree));
  }
  return entrees;
}

// Works in two searches: the root entry (empty DN) tells where the schema lives, then that entry
// supplies the definitions. Attribute types are read before classes because the classes' attribute
// names are translated through them.
TSchemaLDAP TConnexionLDAP::LireSchema() {
  QString sousSchema;
  {
    TMessageLDAP rdse;
    // An operational attribute, which servers return only when it is asked for by name.
    char attribut[] = "subschemaSubentry";
    char* attributs[] = {attribut, nullptr};
    const int rc = ldap_search_ext_s(Ld(FLd), "", LDAP_SCOPE_BASE, "(objectClass=*)", attributs, 0, nullptr, nullptr,
                                     nullptr, 0, &rdse.M);
    if (rc != LDAP_SUCCESS) Lever(ClientLDAP_RS_ErrSchema, TexteErreur(rc));
    if (LDAPMessage* e = ldap_first_entry(Ld(FLd), rdse.M))
      if (berval** v = ldap_get_values_len(Ld(FLd), e, attribut)) {
        if (v[0]) sousSchema = QString::fromUtf8(v[0]->bv_val, qsizetype(v[0]->bv_len));
        ldap_value_free_len(v);
      }
  }
  if (sousSchema.isEmpty()) Lever(ClientLDAP_RS_ErrSchema, QStringLiteral("subschemaSubentry"));
  TMessageLDAP r;
  char classes[] = "objectClasses";
  char types[] = "attributeTypes";
  char* attributs[] = {classes, types, nullptr};
  const QByteArray base = sousSchema.toUtf8();
  const int rc = ldap_search_ext_s(Ld(FLd), base.constData(), LDAP_SCOPE_BASE, "(objectClass=subschema)", attributs, 0,
                                   nullptr, nullptr, nullptr, 0, &r.M);
  if (rc != LDAP_SUCCESS) Lever(ClientLDAP_RS_ErrSchema, TexteErreur(rc));
  LDAPMessage* e = ldap_first_entry(Ld(FLd), r.M);
  if (!e) Lever(ClientLDAP_RS_ErrSchema, sousSchema);

  TSchemaLDAP schema;
  QHash<QString, QString> superieurs;  // first name lower-cased -> SUP (any name)
  QHash<QString, QString> syntaxesPropres;
  if (berval** v = ldap_get_values_len(Ld(FLd), e, types)) {
    for (berval** i = v; *i; ++i) {
      int code = 0;
      const char* erreur = nullptr;
      const QByteArray texte((*i)->bv_val, qsizetype((*i)->bv_len));
      LDAPAttributeType* at = ldap_str2attributetype(texte.constData(), &code, &erreur, LDAP_SCHEMA_ALLOW_ALL);
      // A definition that libldap cannot parse is skipped, so one odd entry does not lose the rest
      // of the schema.
      if (!at) continue;
      const QStringList noms = Chaines(at->at_names);
      const QString premier = noms.isEmpty() ? QString::fromUtf8(at->at_oid) : noms.first();
      const QString cle = premier.toLower();
      // Every name and the OID lead to the first name, the one form used from here on: for a type
      // named cn and commonName, both keys give "cn".
      for (const QString& n : noms) schema.NomsAttributs.insert(n.toLower(), premier);
      schema.NomsAttributs.insert(QString::fromUtf8(at->at_oid).toLower(), premier);
      if (at->at_syntax_oid) syntaxesPropres.insert(cle, QString::fromUtf8(at->at_syntax_oid));
      if (at->at_sup_oid) superieurs.insert(cle, QString::fromUtf8(at->at_sup_oid).toLower());
      ldap_attributetype_free(at);
    }
    ldap_value_free_len(v);
  }
  // A syntax through the SUP chain (bounded against loops).
  for (auto it = schema.NomsAttributs.constBegin(); it != schema.NomsAttributs.constEnd(); ++it) {
    QString cle = it.value().toLower();
    // Several keys share one first name; once it is resolved, its other aliases are skipped.
    if (schema.Syntaxes.contains(cle)) continue;
    QString courant = cle;
    for (int pas = 0; pas < 32 && !courant.isEmpty(); ++pas) {
      if (const auto s = syntaxesPropres.constFind(courant); s != syntaxesPropres.constEnd()) {
        schema.Syntaxes.insert(cle, s.value());
        break;
      }
      const QString sup = superieurs.value(courant);
      // The superior may be given by alias or OID, so it is turned into its first name, the key of
      // both maps. An unknown one gives an empty string and stops the walk.
      courant = sup.isEmpty() ? QString() : schema.NomsAttributs.value(sup).toLower();
    }
  }
  // Brings an attribute reference to its first name, so classes and Syntaxes agree on names; one
  // that no type declares is kept as written.
  const auto nomAttribut = [&schema](const char* nom) {
    const QString n = QString::fromUtf8(nom);
    const QString premier = schema.NomsAttributs.value(n.toLower());
    return premier.isEmpty() ? n : premier;
  };
  if (berval** v = ldap_get_values_len(Ld(FLd), e, classes)) {
    for (berval** i = v; *i; ++i) {
      int code = 0;
      const char* erreur = nullptr;
      const QByteArray texte((*i)->bv_val, qsizetype((*i)->bv_len));
      LDAPObjectClass* oc = ldap_str2objectclass(texte.constData(), &code, &erreur, LDAP_SCHEMA_ALLOW_ALL);
      if (!oc) continue;
      TClasseSchemaLDAP classe;
      const QStringList noms = Chaines(oc->oc_names);
      classe.Nom = noms.isEmpty() ? QString::fromUtf8(oc->oc_oid) : noms.first();
      classe.Superieures = Chaines(oc->oc_sup_oids);
      // These two lists hold what the class itself declares. Attributes inherited from Superieures
      // are not merged in, so a caller wanting the full set must climb the classes.
      for (char** a = oc->oc_at_oids_must; a && *a; ++a) classe.Obligatoires << nomAttribut(*a);
      for (char** a = oc->oc_at_oids_may; a && *a; ++a) classe.Facultatifs << nomAttribut(*a);
      for (const QString& n : noms) schema.Classes.insert(n.toLower(), classe);
      // Also filed under its OID, so that a superior named by OID can be found through Classe.
      schema.Classes.insert(QString::fromUtf8(oc->oc_oid).toLower(), classe);
      ldap_objectclass_free(oc);
    }
    ldap_value_free_len(v);
  }
  return schema;
}
