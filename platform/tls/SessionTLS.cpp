#include "platform/tls/SessionTLS.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <map>
#include <string>

#include "foundation/dates/Format.h"
#include "foundation/noyau/AnnotationsFils.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(SessionTLS_RS_ErreurTLS, "Impossible de sécuriser l'échange avec TLS (0x%0:8x - %1:s)");
RESOURCESTRING(SessionTLS_RS_PasDeCertificatClient,
               "Impossible de trouver un certificat client pour poursuivre l'échange TLS - Autorité de "
               "certification : ");

namespace {

// The largest plain piece of one record.
constexpr int TailleMaxMessageTLS = 16384;

struct TReglagesTLS {
  TMutex Verrou;
  QString FichierAutorites KV_GUARDED_BY(Verrou);
  QString DossierCertificats KV_GUARDED_BY(Verrou);
  SSL_CTX* Contexte KV_GUARDED_BY(Verrou) = nullptr;
  std::map<std::string, SSL_SESSION*> Sessions KV_GUARDED_BY(Verrou);  // by server name, for resumption
};

TReglagesTLS& ReglagesTLS() {
  static TReglagesTLS* reglages = new TReglagesTLS;  // kept to the end of the process
  return *reglages;
}

int IndexSessionTLS() {
  static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  return index;
}


void ViderSessionsTLS(TReglagesTLS& r) KV_REQUIRES(r.Verrou) {
  for (auto& [nom, session] : r.Sessions)
    SSL_SESSION_free(session);
  r.Sessions.clear();
}

QString TexteErreursOpenSsl(unsigned long& premier) {
  QString texte;
  premier = 0;
  while (const unsigned long e = ERR_get_error()) {
    if (!premier)
      premier = e;
    char tampon[256];
    ERR_error_string_n(e, tampon, sizeof tampon);
    if (!texte.isEmpty())
      texte += QStringLiteral("; ");
    texte += QString::fromUtf8(tampon);
  }
  return texte;
}

QByteArray Vider(BIO* bio) {
  QByteArray octets;
  const size_t enAttente = BIO_ctrl_pending(bio);
  if (enAttente == 0)
    return octets;
  octets.resize(qsizetype(enAttente));
  const int lus = BIO_read(bio, octets.data(), int(enAttente));
  octets.resize(lus > 0 ? lus : 0);
  return octets;
}

QString NomX509(const X509_NAME* nom) {
  BIO* bio = BIO_new(BIO_s_mem());
  X509_NAME_print_ex(bio, nom, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
  const QByteArray octets = Vider(bio);
  BIO_free(bio);
  return QString::fromUtf8(octets);
}

}  // namespace

struct TSessionTLSClient::TEtatOpenSsl {
  SSL* Ssl = nullptr;
  BIO* Entree = nullptr;  // bytes from the peer (owned by Ssl)
  BIO* Sortie = nullptr;  // bytes for the peer (owned by Ssl)
  // The answer to the pending client-certificate request.
  enum class Decision { Aucune, SansCertificat, AvecCertificat } DecisionCertificat = Decision::Aucune;
  X509* Certificat = nullptr;
  EVP_PKEY* Cle = nullptr;

  ~TEtatOpenSsl() {
    if (Ssl)
      SSL_free(Ssl);
    X509_free(Certificat);
    EVP_PKEY_free(Cle);
  }
};

namespace {

// OpenSSL asks for a client certificate: answered by the session's decision,
// or suspended (-1) for the session to decide outside the library.
int RappelCertificatClient(SSL* ssl, X509** certificat, EVP_PKEY** cle) {
  auto* etat = static_cast<TSessionTLSClient::TEtatOpenSsl*>(SSL_get_ex_data(ssl, IndexSessionTLS()));
  if (!etat)
    return 0;
  using D = TSessionTLSClient::TEtatOpenSsl::Decision;
  const D decision = etat->DecisionCertificat;
  etat->DecisionCertificat = D::Aucune;
  switch (decision) {
    case D::Aucune:
      return -1;
    case D::SansCertificat:
      return 0;
    case D::AvecCertificat:
      X509_up_ref(etat->Certificat);
      EVP_PKEY_up_ref(etat->Cle);
      *certificat = etat->Certificat;
      *cle = etat->Cle;
      return 1;
  }
  return 0;
}

int RappelNouvelleSession(SSL* ssl, SSL_SESSION* session) {
  if (!SSL_get_ex_data(ssl, IndexSessionTLS()))
    return 0;
  const char* cle = SSL_get_servername(ssl, TLSEXT_NAMETYPE_host_name);
  std::string serveur = cle ? cle : "";
  if (serveur.empty()) {
    const X509_VERIFY_PARAM* p = SSL_get0_param(ssl);
    char* ip = X509_VERIFY_PARAM_get1_ip_asc(const_cast<X509_VERIFY_PARAM*>(p));
    if (ip) {
      serveur = ip;
      OPENSSL_free(ip);
    }
  }
  if (serveur.empty())
    return 0;
  TReglagesTLS& r = ReglagesTLS();
  TVerrouMutex verrou(r.Verrou);
  auto [it, nouveau] = r.Sessions.try_emplace(serveur, session);
  if (!nouveau) {
    SSL_SESSION_free(it->second);
    it->second = session;
  }
  return 1;  // the reference is ours
}

SSL_CTX* ContexteClientTLS(TReglagesTLS& r) KV_REQUIRES(r.Verrou) {
  if (r.Contexte)
    return r.Contexte;
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  if (!ctx)
    return nullptr;
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
  const bool chargees = r.FichierAutorites.isEmpty()
                            ? SSL_CTX_set_default_verify_paths(ctx) == 1
                            : SSL_CTX_load_verify_locations(ctx, QFile::encodeName(r.FichierAutorites).constData(),
                                                            nullptr) == 1;
  if (!chargees) {
    SSL_CTX_free(ctx);
    return nullptr;
  }
  SSL_CTX_set_client_cert_cb(ctx, RappelCertificatClient);
  SSL_CTX_set_session_cache_mode(ctx, SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL_STORE);
  SSL_CTX_sess_set_new_cb(ctx, RappelNouvelleSession);
  r.Contexte = ctx;
  return ctx;
}

bool EstAdresseIp(const QString& nom) {
  const QByteArray n = nom.toLatin1();
  ASN1_OCTET_STRING* ip = a2i_IPADDRESS(n.constData());
  ASN1_OCTET_STRING_free(ip);
  return ip != nullptr;
}

}  // namespace

TSessionTLSClient::TSessionTLSClient() = default;

TSessionTLSClient::~TSessionTLSClient() = default;

void TSessionTLSClient::Liberer() { FOpenSsl.reset(); }

void TSessionTLSClient::ErreurTLS(unsigned long statut, const QString& texte) const {
  throw ESessionTLS(Format(ChargerChaine(SessionTLS_RS_ErreurTLS), {int64_t(statut), texte}));
}

void TSessionTLSClient::ErreurTLSOpenSsl(int resultat) const {
  const int code = FOpenSsl && FOpenSsl->Ssl ? SSL_get_error(FOpenSsl->Ssl, resultat) : SSL_ERROR_SSL;
  unsigned long premier = 0;
  QString texte = TexteErreursOpenSsl(premier);
  if (FOpenSsl && FOpenSsl->Ssl) {
    const long verification = SSL_get_verify_result(FOpenSsl->Ssl);
    if (verification != X509_V_OK)
      texte = QString::fromUtf8(X509_verify_cert_error_string(verification)) +
              (texte.isEmpty() ? QString() : QStringLiteral(" (") + texte + QLatin1Char(')'));
  }
  if (texte.isEmpty())
    texte = code == SSL_ERROR_SYSCALL || code == SSL_ERROR_ZERO_RETURN ? QStringLiteral("connexion fermée")
                                                                        : QStringLiteral("erreur TLS");
  ErreurTLS(premier ? premier : unsigned(code), texte);
}

void TSessionTLSClient::Initialiser(const QString& nomDest) {
  ERR_clear_error();
  Liberer();
  FNomDest = nomDest;
  FSansCertificatClient = false;
  FDonneesAEnvoyer.clear();
  FReponse.clear();
  TReglagesTLS& r = ReglagesTLS();
  SSL_SESSION* reprise = nullptr;
  SSL* ssl = nullptr;
  {
    TVerrouMutex verrou(r.Verrou);
    SSL_CTX* ctx = ContexteClientTLS(r);
    if (!ctx) {
      unsigned long premier = 0;
      const QString texte = TexteErreursOpenSsl(premier);
      ErreurTLS(premier, texte);
    }
    ssl = SSL_new(ctx);
    const auto it = r.Sessions.find(nomDest.toStdString());
    if (it != r.Sessions.end()) {
      reprise = it->second;
      SSL_SESSION_up_ref(reprise);
    }
  }
  FOpenSsl = std::make_unique<TEtatOpenSsl>();
  FOpenSsl->Ssl = ssl;
  if (!ssl)
    ErreurTLSOpenSsl(0);
  FOpenSsl->Entree = BIO_new(BIO_s_mem());
  FOpenSsl->Sortie = BIO_new(BIO_s_mem());
  SSL_set_bio(ssl, FOpenSsl->Entree, FOpenSsl->Sortie);
  SSL_set_ex_data(ssl, IndexSessionTLS(), FOpenSsl.get());
  SSL_set_connect_state(ssl);
  // The server may ask for a certificate again once connected (TLS 1.3).
  SSL_set_post_handshake_auth(ssl, 1);
  const QByteArray nom = nomDest.toUtf8();
  if (EstAdresseIp(nomDest)) {
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), nom.constData());
  } else {
    SSL_set_tlsext_host_name(ssl, nom.constData());
    SSL_set1_host(ssl, nom.constData());
  }
  if (reprise) {
    SSL_set_session(ssl, reprise);
    SSL_SESSION_free(reprise);
  }
  const int resultat = SSL_do_handshake(ssl);
  if (resultat != 1 && SSL_get_error(ssl, resultat) != SSL_ERROR_WANT_READ)
    ErreurTLSOpenSsl(resultat);
  FDonneesAEnvoyer = Vider(FOpenSsl->Sortie);
  FEtat = TypeEtatSessionTLS::estInitEnCours;
  FEtatEchange = TypeEtatEchangeTLS::eetPreteAEnvoyer;
  FDernierEchange = false;
}

void TSessionTLSClient::TraiterDonneesChiffreesRecues(const QByteArray& donnees) {
  if (!FOpenSsl)
    return;
  if (!donnees.isEmpty())
    BIO_write(FOpenSsl->Entree, donnees.constData(), int(donnees.size()));
  TraiterDonneesEnAttente();
}

void TSessionTLSClient::TraiterDonneesEnAttente() {
  switch (FEtat) {
    case TypeEtatSessionTLS::estInitialisee:
      Dechiffrer(true);
      break;
    case TypeEtatSessionTLS::estInitEnCours:
      PoursuivreNegociation();
      break;
    case TypeEtatSessionTLS::estFinalEnCours:
      // The peer's close notify after ours.
      if (SSL_shutdown(FOpenSsl->Ssl) == 1)
        TerminerPhase();
      break;
    default:
      break;
  }
}

void TSessionTLSClient::PoursuivreNegociation() {
  for (;;) {
    ERR_clear_error();
    const int resultat = SSL_do_handshake(FOpenSsl->Ssl);
    const QByteArray sortie = Vider(FOpenSsl->Sortie);
    if (resultat == 1) {
      if (!sortie.isEmpty()) {
        // The client's last flight: handing it over ends the handshake.
        FDonneesAEnvoyer += sortie;
        FDernierEchange = true;
        FEtatEchange = TypeEtatEchangeTLS::eetPreteAEnvoyer;
      } else {
        TerminerPhase();
      }
      return;
    }
    const int erreur = SSL_get_error(FOpenSsl->Ssl, resultat);
    if (erreur == SSL_ERROR_WANT_X509_LOOKUP) {
      FDonneesAEnvoyer += sortie;
      DemandeCertificatClient();
      continue;
    }
    if (erreur != SSL_ERROR_WANT_READ) {
      FDonneesAEnvoyer += sortie;
      ErreurTLSOpenSsl(resultat);
    }
    FDonneesAEnvoyer += sortie;
    FEtatEchange = FDonneesAEnvoyer.isEmpty() ? TypeEtatEchangeTLS::eetAttenteDonnees
                                              : TypeEtatEchangeTLS::eetPreteAEnvoyer;
    return;
  }
}

void TSessionTLSClient::DemandeCertificatClient() {
  const STACK_OF(X509_NAME)* autorites = SSL_get_client_CA_list(FOpenSsl->Ssl);
  QStringList noms;
  for (int i = 0; i < sk_X509_NAME_num(autorites); ++i)
    noms.append(NomX509(sk_X509_NAME_value(autorites, i)));
  if (FSansCertificatClient)
    throw ESessionTLS(ChargerChaine(SessionTLS_RS_PasDeCertificatClient) + noms.join(QStringLiteral("; ")));

  using D = TEtatOpenSsl::Decision;
  const QDir dossier(DossierCertificatsClient());
  for (const QString& nomFichier : dossier.entryList({QStringLiteral("*.pem")}, QDir::Files, QDir::Name)) {
    QFile fichier(dossier.filePath(nomFichier));
    if (!fichier.open(QIODevice::ReadOnly))
      continue;
    const QByteArray pem = fichier.read(1 << 20);
    BIO* bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    X509* certificat = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    EVP_PKEY* cle = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    ERR_clear_error();
    bool convient = certificat && cle && X509_check_private_key(certificat, cle) == 1;
    // Client authentication among its uses (a certificate without the extension serves every use).
    if (convient && (X509_get_extension_flags(certificat) & EXFLAG_XKUSAGE))
      convient = (X509_get_extended_key_usage(certificat) & XKU_SSL_CLIENT) != 0;
    if (convient && sk_X509_NAME_num(autorites) > 0) {
      bool emetteurConnu = false;
      for (int i = 0; i < sk_X509_NAME_num(autorites) && !emetteurConnu; ++i)
        emetteurConnu = X509_NAME_cmp(X509_get_issuer_name(certificat), sk_X509_NAME_value(autorites, i)) == 0;
      convient = emetteurConnu;
    }
    if (convient) {
      X509_free(FOpenSsl->Certificat);
      EVP_PKEY_free(FOpenSsl->Cle);
      FOpenSsl->Certificat = certificat;
      FOpenSsl->Cle = cle;
      FOpenSsl->DecisionCertificat = D::AvecCertificat;
      return;
    }
    X509_free(certificat);
    EVP_PKEY_free(cle);
  }
  FSansCertificatClient = true;
  FOpenSsl->DecisionCertificat = D::SansCertificat;
}

void TSessionTLSClient::TerminerPhase() {
  if (FEtat == TypeEtatSessionTLS::estInitEnCours) {
    FEtat = TypeEtatSessionTLS::estInitialisee;
    FEtatEchange = TypeEtatEchangeTLS::eetHorsEchange;
    // Records that came with the last flight of the handshake.
    if (BIO_ctrl_pending(FOpenSsl->Entree) > 0)
      Dechiffrer(false);
    return;
  }
  if (FEtat == TypeEtatSessionTLS::estFinalEnCours) {
    FEtat = TypeEtatSessionTLS::estFinalisee;
    Liberer();
  }
  FEtatEchange = TypeEtatEchangeTLS::eetHorsEchange;
}

void TSessionTLSClient::Dechiffrer(bool donneesAttendues) {
  char tampon[TailleMaxMessageTLS];
  for (;;) {
    ERR_clear_error();
    const int lus = SSL_read(FOpenSsl->Ssl, tampon, int(sizeof tampon));
    if (lus > 0) {
      FReponse.append(tampon, lus);
      continue;
    }
    const int erreur = SSL_get_error(FOpenSsl->Ssl, lus);
    if (erreur == SSL_ERROR_WANT_READ)
      break;
    if (erreur == SSL_ERROR_WANT_X509_LOOKUP) {
      DemandeCertificatClient();
      continue;
    }
    if (erreur == SSL_ERROR_ZERO_RETURN) {
      // The peer's close notify.
      FEtat = TypeEtatSessionTLS::estFinalisee;
      FEtatEchange = FReponse.isEmpty() ? TypeEtatEchangeTLS::eetHorsEchange : TypeEtatEchangeTLS::eetDonneesRecues;
      Liberer();
      return;
    }
    ErreurTLSOpenSsl(lus);
  }
  const QByteArray sortie = Vider(FOpenSsl->Sortie);
  if (!sortie.isEmpty()) {
    FDonneesAEnvoyer += sortie;
    FDernierEchange = false;
    FEtatEchange = TypeEtatEchangeTLS::eetPreteAEnvoyer;
  } else if (!FReponse.isEmpty()) {
    FEtatEchange = TypeEtatEchangeTLS::eetDonneesRecues;
  } else if (donneesAttendues) {
    FEtatEchange = TypeEtatEchangeTLS::eetAttenteDonnees;
  }
}

QByteArray TSessionTLSClient::DonneesChiffreesAEnvoyer() {
  QByteArray donnees;
  donnees.swap(FDonneesAEnvoyer);
  if (FDernierEchange) {
    FDernierEchange = false;
    TerminerPhase();
  } else if (!FReponse.isEmpty()) {
    FEtatEchange = TypeEtatEchangeTLS::eetDonneesRecues;
  } else {
    FEtatEchange = TypeEtatEchangeTLS::eetAttenteDonnees;
  }
  return donnees;
}

QByteArray TSessionTLSClient::DonneesRecuesDechiffrees() {
  QByteArray donnees;
  donnees.swap(FReponse);
  FEtatEchange = TypeEtatEchangeTLS::eetHorsEchange;
  return donnees;
}

void TSessionTLSClient::UnMessageDoitArriver() { FEtatEchange = TypeEtatEchangeTLS::eetAttenteDonnees; }

void TSessionTLSClient::Abandonner() {
  if (FEtat == TypeEtatSessionTLS::estInitEnCours || FEtat == TypeEtatSessionTLS::estFinalEnCours)
    FEtat = TypeEtatSessionTLS::estErreur;
  FEtatEchange = TypeEtatEchangeTLS::eetHorsEchange;
}

void TSessionTLSClient::Finaliser() {
  if (!FOpenSsl || FEtat != TypeEtatSessionTLS::estInitialisee)
    ErreurTLS(SSL_ERROR_SSL, QStringLiteral("session non établie"));
  ERR_clear_error();
  const int resultat = SSL_shutdown(FOpenSsl->Ssl);
  if (resultat < 0)
    ErreurTLSOpenSsl(resultat);
  FDonneesAEnvoyer += Vider(FOpenSsl->Sortie);
  FEtat = TypeEtatSessionTLS::estFinalEnCours;
  FEtatEchange = TypeEtatEchangeTLS::eetPreteAEnvoyer;
  // Our close notify is the last token: the peer's is not awaited.
  FDernierEchange = true;
}

QByteArray TSessionTLSClient::ChiffrerDonnees(const QByteArray& donnees) {
  if (!FOpenSsl || FEtat != TypeEtatSessionTLS::estInitialisee)
    ErreurTLS(SSL_ERROR_SSL, QStringLiteral("session non établie"));
  for (qsizetype position = 0; position < donnees.size(); position += TailleMaxMessageTLS) {
    const int taille = int(std::min<qsizetype>(TailleMaxMessageTLS, donnees.size() - position));
    ERR_clear_error();
    const int ecrits = SSL_write(FOpenSsl->Ssl, donnees.constData() + position, taille);
    if (ecrits != taille)
      ErreurTLSOpenSsl(ecrits);
  }
  return Vider(FOpenSsl->Sortie);
}

bool TSessionTLSClient::SessionReprise() const { return FOpenSsl && SSL_session_reused(FOpenSsl->Ssl) == 1; }

QString TSessionTLSClient::InfoTLS() const {
  if (!FOpenSsl || !SSL_get_current_cipher(FOpenSsl->Ssl))
    ErreurTLS(SSL_ERROR_SSL, QStringLiteral("session non établie"));
  SSL* ssl = FOpenSsl->Ssl;
  const SSL_CIPHER* chiffre = SSL_get_current_cipher(ssl);
  QString texte;
  // The protocol as the client-side protocol bits.
  uint32_t protocole = 0;
  switch (SSL_version(ssl)) {
    case SSL3_VERSION: protocole = 0x20; break;
    case TLS1_VERSION: protocole = 0x80; break;
    case TLS1_1_VERSION: protocole = 0x200; break;
    case TLS1_2_VERSION: protocole = 0x800; break;
    case TLS1_3_VERSION: protocole = 0x2000; break;
    default: protocole = uint32_t(SSL_version(ssl)); break;
  }
  static const std::map<uint32_t, const char*> protocoles = {
      {0x1, "SP_PROT_PCT1_SERVER"},    {0x2, "SP_PROT_PCT1_CLIENT"},       {0x4, "SP_PROT_SSL2_SERVER"},
      {0x8, "SP_PROT_SSL2_CLIENT"},    {0x10, "SP_PROT_SSL3_SERVER"},      {0x20, "SP_PROT_SSL3_CLIENT"},
      {0x40, "SP_PROT_TLS1_SERVER"},   {0x80, "SP_PROT_TLS1_CLIENT"},      {0x100, "SP_PROT_TLS1_1_SERVER"},
      {0x200, "SP_PROT_TLS1_1_CLIENT"}, {0x400, "SP_PROT_TLS1_2_SERVER"},  {0x800, "SP_PROT_TLS1_2_CLIENT"},
      {0x40000000u, "SP_PROT_UNI_SERVER"}, {0x80000000u, "SP_PROT_UNI_CLIENT"}};
  const auto p = protocoles.find(protocole);
  texte = p != protocoles.end() ? QLatin1String(p->second)
                                : QStringLiteral("Protocole inconnu : $") + IntToHex(protocole, 8);

  // The cipher as its algorithm identifier.
  uint32_t algorithme = 0;
  switch (SSL_CIPHER_get_cipher_nid(chiffre)) {
    case NID_rc2_cbc: algorithme = 0x6602; break;
    case NID_des_ede3_cbc: algorithme = 0x6603; break;
    case NID_aes_128_cbc: case NID_aes_128_gcm: case NID_aes_128_ccm: algorithme = 0x660E; break;
    case NID_aes_256_cbc: case NID_aes_256_gcm: case NID_aes_256_ccm: algorithme = 0x6610; break;
    case NID_rc4: algorithme = 0x6801; break;
    default: algorithme = 0; break;
  }
  int bits = 0;
  SSL_CIPHER_get_bits(chiffre, &bits);
  if (algorithme == 0x6602)
    texte += QStringLiteral(" / CALG_RC2");
  else if (algorithme == 0x660E)
    texte += QStringLiteral(" / CALG_AES_128");
  else if (algorithme == 0x6801)
    texte += QStringLiteral(" / CALG_RC4");
  else
    texte += QStringLiteral(" / Chiffrement : $") + IntToHex(algorithme, 8);
  texte += Format(QStringLiteral(" [%d]"), {bits});

  // The hash: the record MAC, or the handshake's digest with AEAD ciphers.
  int nidHachage = SSL_CIPHER_get_digest_nid(chiffre);
  const EVP_MD* md = EVP_get_digestbynid(nidHachage);
  if (nidHachage == NID_undef) {
    md = SSL_CIPHER_get_handshake_digest(chiffre);
    nidHachage = md ? EVP_MD_get_type(md) : NID_undef;
  }
  uint32_t hachage = 0;
  switch (nidHachage) {
    case NID_md5: hachage = 0x8003; break;
    case NID_sha1: hachage = 0x8004; break;
    case NID_sha256: hachage = 0x800C; break;
    case NID_sha384: hachage = 0x800D; break;
    case NID_sha512: hachage = 0x800E; break;
    default: hachage = 0; break;
  }
  if (hachage == 0x8003)
    texte += QStringLiteral(" / CALG_MD5");
  else if (hachage == 0x8004)
    texte += QStringLiteral(" / CALG_SHA");
  else
    texte += QStringLiteral(" / Hachage : $") + IntToHex(hachage, 8);
  texte += Format(QStringLiteral(" [%d]"), {md ? EVP_MD_get_size(md) * 8 : 0});

  // The key exchange.
  uint32_t echange = 0;
  int bitsEchange = 0;
  EVP_PKEY* cleTemporaire = nullptr;
  if (SSL_get_peer_tmp_key(ssl, &cleTemporaire) == 1) {
    bitsEchange = EVP_PKEY_get_bits(cleTemporaire);
    echange = EVP_PKEY_get_base_id(cleTemporaire) == EVP_PKEY_DH ? 0xAA02 : 0xAE06;
    EVP_PKEY_free(cleTemporaire);
  } else if (SSL_CIPHER_get_kx_nid(chiffre) == NID_kx_rsa) {
    echange = 0xA400;
    if (X509* pair = SSL_get1_peer_certificate(ssl)) {
      bitsEchange = EVP_PKEY_get_bits(X509_get0_pubkey(pair));
      X509_free(pair);
    }
  }
  switch (echange) {
    case 0x2400: texte += QStringLiteral(" / CALG_RSA_SIGN"); break;
    case 0xA400: texte += QStringLiteral(" / CALG_RSA_KEYX"); break;
    case 0xAA02: texte += QStringLiteral(" / CALG_DH_EPHEM"); break;
    case 0xAA04: texte += QStringLiteral(" / CALG_KEA_KEYX"); break;
    default: texte += Format(QStringLiteral(" / Échange des clés : %d"), {int64_t(echange)}); break;
  }
  texte += Format(QStringLiteral(" [%d]"), {bitsEchange});
  return texte;
}

void TSessionTLSClient::DefinirFichierAutorites(const QString& fichierPem) {
  TReglagesTLS& r = ReglagesTLS();
  TVerrouMutex verrou(r.Verrou);
  r.FichierAutorites = fichierPem;
  if (r.Contexte) {
    SSL_CTX_free(r.Contexte);
    r.Contexte = nullptr;
  }
  ViderSessionsTLS(r);
}

void TSessionTLSClient::DefinirDossierCertificatsClient(const QString& dossier) {
  TReglagesTLS& r = ReglagesTLS();
  TVerrouMutex verrou(r.Verrou);
  r.DossierCertificats = dossier;
}

QString TSessionTLSClient::DossierCertificatsClient() {
  TReglagesTLS& r = ReglagesTLS();
  TVerrouMutex verrou(r.Verrou);
  if (!r.DossierCertificats.isEmpty())
    return r.DossierCertificats;
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Brenmoor/certificats-client");
}

void TSessionTLSClient::OublierSessions() {
  TReglagesTLS& r = ReglagesTLS();
  TVerrouMutex verrou(r.Verrou);
  ViderSessionsTLS(r);
}
