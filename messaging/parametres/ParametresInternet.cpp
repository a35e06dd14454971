/*
 * Loads and saves the SMTP settings and loads the proxy settings through a small wrapper around
 * one registry key, which turns registry error codes, wrong types and bad ports into
 * ERegistreParametresInternet. Two readers, one for each key layout, fill a record and report
 * failure by returning false or by raising; EssayerParametresSmtp folds both into false so that
 * ChargerParametresSmtp can go on to the next layout. Saving uses only the current layout and lets
 * the exception reach the caller. The value names, their types and the password encoding must
 * therefore match between SauverParametresSmtp and LireParametresSmtpRegistre.
 */
#include "messaging/parametres/ParametresInternet.h"

#include <algorithm>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/reflexion/InfosTypes.h"
#include "foundation/registre/MagasinRegistre.h"
#include "foundation/texte/Encodages.h"
#include "platform/crypto/Cryptage.h"

// Filled by Echec with the value's name first, then the reason; a translation must keep both in
// that order.
RESOURCESTRING(ParametresInternet_RS_ErreurRegistre, "Paramètres SMTP, valeur \"%s\" : %s");
RESOURCESTRING(ParametresInternet_RS_TypeIncorrect, "type de valeur incorrect");
RESOURCESTRING(ParametresInternet_RS_HorsLimites, "valeur hors limites");

namespace {

// One key of the user hive read and written as the settings expect: a
// missing string reads as empty, a missing or mistyped integer raises, a
// mistyped value raises.
class TCleParametresInternet {
 public:
  explicit TCleParametresInternet(QString chemin) : FChemin(std::move(chemin)) {}

  // Only tells whether the key can be opened. The other methods pass the full path themselves, so
  // saving and the proxy settings work without calling it.
  bool Ouvrir() { return Magasin().OuvrirCle(TypeRuche::Utilisateur, FChemin) == CodeRegistre::Succes; }
  // True for a value of any type. A read failure of any kind counts as absence, so an optional
  // setting then keeps its default, while a present value of the wrong type still raises in the
  // read that follows.
  bool Existe(const QString& nom) {
    TValeurRegistre v;
    return Magasin().LireValeur(TypeRuche::Utilisateur, FChemin, nom, v) == CodeRegistre::Succes;
  }
  QString LireChaine(const QString& nom) {
    TValeurRegistre v;
    const int code = Magasin().LireValeur(TypeRuche::Utilisateur, FChemin, nom, v);
    if (code == CodeRegistre::Introuvable) return QString();
    Verifier(nom, code, v, TypeValeurRegistre::Chaine);
    return v.Chaine;
  }
  uint32_t LireEntier(const QString& nom) {
    TValeurRegistre v;
    // Unlike LireChaine, a missing value raises here, so optional integers need Existe first.
    // Verifier takes v by reference and so sees what LireValeur filled in, whatever order the
    // arguments are evaluated in.
    Verifier(nom, Magasin().LireValeur(TypeRuche::Utilisateur, FChemin, nom, v), v, TypeValeurRegistre::Entier32);
    return v.Entier;
  }
  bool LireBooleen(const QString& nom) { return LireEntier(nom) != 0; }
  // The range is checked on the full number before narrowing: 65536 raises instead of wrapping to
  // 0.
  uint16_t LirePort(const QString& nom) { return VersPort(nom, int64_t(LireEntier(nom))); }
  // The bytes of a binary value; false when it is missing or of another type.
  bool LireBinaire(const QString& nom, QByteArray& octets) {
    // Does not raise for a missing or mistyped value, so the caller can try another password
    // format.
    TValeurRegistre v;
    if (Magasin().LireValeur(TypeRuche::Utilisateur, FChemin, nom, v) != CodeRegistre::Succes ||
        v.Type != TypeValeurRegistre::Binaire)
      return false;
    octets = v.Binaire;
    return true;
  }

  void Ecrire(const QString& nom, const TValeurRegistre& valeur) {
    const int code = Magasin().EcrireValeur(TypeRuche::Utilisateur, FChemin, nom, valeur);
    if (code != CodeRegistre::Succes) Echec(nom, TexteErreurRegistre(code));
  }
  void EcrireChaine(const QString& nom, const QString& valeur) { Ecrire(nom, TValeurRegistre::DeChaine(valeur)); }
  void EcrireEntier(const QString& nom, uint32_t valeur) { Ecrire(nom, TValeurRegistre::DeEntier(valeur)); }
  void EcrireBooleen(const QString& nom, bool valeur) { EcrireEntier(nom, valeur ? 1u : 0u); }

  // A port from a number; out of 0..65535 raises.
  static uint16_t VersPort(const QString& nom, int64_t valeur) {
    // Port 0 passes here; SontIncomplets is what treats it as no port. Only the decimal text of
    // the older key can give a negative number.
    if (valeur < 0 || valeur > 0xFFFF) Echec(nom, ChargerChaine(ParametresInternet_RS_HorsLimites));
    return uint16_t(valeur);
  }
  [[noreturn]] static void Echec(const QString& nom, const QString& raison) {
    throw ERegistreParametresInternet(Format(ChargerChaine(ParametresInternet_RS_ErreurRegistre), {nom, raison}));
  }

 private:
  static IMagasinRegistre& Magasin() { return MagasinRegistreCourant(); }
  static void Verifier(const QString& nom, int code, const TValeurRegistre& v, TypeValeurRegistre attendu) {
    // The code is tested first because the type is meaningful only after a successful read.
    if (code != CodeRegistre::Succes) Echec(nom, TexteErreurRegistre(code));
    if (v.Type != attendu) Echec(nom, ChargerChaine(ParametresInternet_RS_TypeIncorrect));
  }
  QString FChemin;
};

// A number written as decimal text; raises when it is not one.
int64_t EntierDecimalParametres(const QString& nom, const QString& texte) {
  bool ok = false;
  // Spaces around the number are accepted, so " 25 " gives 25. Empty text is not a number, so a
  // missing port, which LireChaine returns as empty, raises here.
  const qlonglong v = texte.trimmed().toLongLong(&ok, 10);
  if (!ok) TCleParametresInternet::Echec(nom, ChargerChaine(ParametresInternet_RS_TypeIncorrect));
  return v;
}

QString DepuisAnsiParametres(const QByteArray& octets) { return DepuisWindows1252(octets); }

// Reader of the current layout. Missing strings are tolerated, but a missing PortIpServeur or
// AvecAuthentification raises, and a key without a password value returns false; either way the
// whole attempt is given up.
bool LireParametresSmtpRegistre(TypeParametresSmtp& p) {
  TCleParametresInternet cle(CleParametresSmtp);
  if (!cle.Ouvrir()) return false;
  p.Confirmes = true;
  p.NomServeur = cle.LireChaine(QStringLiteral("NomServeur"));
  p.PortIpServeur = cle.LirePort(QStringLiteral("PortIpServeur"));
  p.NomExpediteur = cle.LireChaine(QStringLiteral("NomExpediteur"));
  p.AdresseExpediteur = cle.LireChaine(QStringLiteral("AdresseExpediteur"));
  p.AdresseReponse = cle.LireChaine(QStringLiteral("AdresseReponse"));
  p.AvecAuthentification = cle.LireBooleen(QStringLiteral("AvecAuthentification"));
  p.Identifiant = cle.LireChaine(QStringLiteral("Identifiant"));
  // Older keys lack these and keep the defaults.
  if (cle.Existe(QStringLiteral("TLSImplicite"))) p.TLSImplicite = cle.LireBooleen(QStringLiteral("TLSImplicite"));
  if (cle.Existe(QStringLiteral("IgnorerStartTls")))
    p.IgnorerStartTls = cle.LireBooleen(QStringLiteral("IgnorerStartTls"));
  if (cle.Existe(QStringLiteral("TimeOut"))) p.TimeOut = cle.LireEntier(QStringLiteral("TimeOut"));
  QByteArray octets;
  // Two password formats: "MotDePasseCrypte", which saving writes, then "MotDePasse", whose
  // decrypted bytes are Windows-1252 text. The first wins when both exist. A buffer that cannot be
  // decrypted raises and does not lead to the second.
  if (cle.LireBinaire(QStringLiteral("MotDePasseCrypte"), octets)) {
    p.MotDePasse = DecrypterMotDePasseParametres(octets);
  } else if (cle.LireBinaire(QStringLiteral("MotDePasse"), octets)) {
    const auto* b = reinterpret_cast<const uint8_t*>(octets.constData());
    p.MotDePasse = DepuisAnsiParametres(DecrypterChaineAnsi(b, int(octets.size())));
  } else {
    return false;
  }
  if (cle.Existe(QStringLiteral("ConserverUneCopie")))
    p.ConserverUneCopie = cle.LireBooleen(QStringLiteral("ConserverUneCopie"));
  if (cle.Existe(QStringLiteral("AdresseDesCopies")))
    p.AdresseDesCopies = cle.LireChaine(QStringLiteral("AdresseDesCopies"));
  if (cle.Existe(QStringLiteral("TousEnCopieCachee")))
    p.TousEnCopieCachee = cle.LireBooleen(QStringLiteral("TousEnCopieCachee"));
  return true;
}

// Reader of the older layout, where the port is decimal text and the password hexadecimal text.
// Copies, TLS and the time-out are not read from it and keep the defaults.
bool LireParametresAncienneCle(TypeParametresSmtp& p) {
  TCleParametresInternet cle(CleParametresInternetAncienne);
  if (!cle.Ouvrir()) return false;
  // Set before the reads, so it can be true after a failed attempt and does not prove that loading
  // succeeded. With an unreadable port, for instance, the record keeps the server read, port 25
  // and an empty sender, which SontIncomplets reports.
  p.Confirmes = true;
  p.NomServeur = cle.LireChaine(QStringLiteral("SMTP"));
  p.PortIpServeur = TCleParametresInternet::VersPort(
      QStringLiteral("PortSMTP"),
      EntierDecimalParametres(QStringLiteral("PortSMTP"), cle.LireChaine(QStringLiteral("PortSMTP"))));
  p.NomExpediteur = cle.LireChaine(QStringLiteral("Name"));
  p.AdresseExpediteur = cle.LireChaine(QStringLiteral("Email"));
  p.AdresseReponse = cle.LireChaine(QStringLiteral("ReplyTo"));
  p.AvecAuthentification = cle.LireBooleen(QStringLiteral("UtiliserAuthentificationSMTP"));
  p.Identifiant = cle.LireChaine(QStringLiteral("StockageParametresInternet"));
  const QString hexa = cle.LireChaine(QStringLiteral("MotDePasseSMTP"));
  // Two hexadecimal digits make one byte: a text of 32 characters gives 16 bytes. Text that does
  // not convert fails the attempt.
  QByteArray octets(hexa.size() / 2, '\0');
  if (!EssayerHexaEnOctets(hexa, reinterpret_cast<uint8_t*>(octets.data()), int(octets.size()))) return false;
  p.MotDePasse =
      DepuisAnsiParametres(DecrypterChaineAnsi(reinterpret_cast<const uint8_t*>(octets.constData()), int(octets.size())));
  return true;
}

// An attempt from the defaults; a registry failure fails it.
template <class F>
bool EssayerParametresSmtp(TypeParametresSmtp& p, F&& lire) {
  // Reset first, so that nothing read by a failed attempt, such as TLSImplicite from the current
  // key, mixes with the values of the next one.
  p = TypeParametresSmtp();
  try {
    return lire(p);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// Only these three fields have a default that is not empty, false or 0. A new field with such a
// default must be cleared here too.
TypeParametresSmtp TypeParametresSmtp::Vide() {
  TypeParametresSmtp p;
  p.PortIpServeur = 0;
  p.TousEnCopieCachee = false;
  p.TimeOut = 0;
  return p;
}

// The reply address, the TLS choices and the time-out are not tested, as each is usable at its
// default. Account and password count only with authentication: a record without either is
// complete when AvecAuthentification is false.
bool TypeParametresSmtp::SontIncomplets() const {
  return !Confirmes || NomServeur.isEmpty() || PortIpServeur == 0 || NomExpediteur.isEmpty() ||
         AdresseExpediteur.isEmpty() || (ConserverUneCopie && AdresseDesCopies.isEmpty()) ||
         (AvecAuthentification && (Identifiant.isEmpty() || MotDePasse.isEmpty()));
}

const TTypeInfo* TypeParametresSmtp::InfoType() {
  using T = TypeParametresSmtp;
  // Built once, on the first call, and kept until the program ends, so the returned pointer stays
  // valid and must not be freed.
  static const TTypeInfo info = TDeclarationEnregistrement<T>(QStringLiteral("TypeParametresSmtp"))
                                    .Champ("Confirmes", &T::Confirmes)
                                    .Champ("NomServeur", &T::NomServeur)
                                    .Champ("PortIpServeur", &T::PortIpServeur)
                                    .Champ("NomExpediteur", &T::NomExpediteur)
                                    .Champ("AdresseExpediteur", &T::AdresseExpediteur)
                                    .Champ("AdresseReponse", &T::AdresseReponse)
                                    .Champ("ConserverUneCopie", &T::ConserverUneCopie)
                                    .Champ("AdresseDesCopies", &T::AdresseDesCopies)
                                    .Champ("TousEnCopieCachee", &T::TousEnCopieCachee)
                                    .Champ("AvecAuthentification", &T::AvecAuthentification)
                                    .Champ("Identifiant", &T::Identifiant)
                                    .Champ("MotDePasse", &T::MotDePasse)
                                    .Champ("TLSImplicite", &T::TLSImplicite)
                                    .Champ("IgnorerStartTls", &T::IgnorerStartTls)
                                    .Champ("TimeOut", &T::TimeOut)
                                    .Terminer();
  return &info;
}

const TTypeInfo* TypeProfilMessagerie::InfoType() {
  using T = TypeProfilMessagerie;
  static const TTypeInfo info = TDeclarationEnregistrement<T>(QStringLiteral("TypeProfilMessagerie"))
                                    .Champ("Identifiant", &T::Identifiant)
                                    .Champ("Nom", &T::Nom)
                                    .Champ("Parametres", &T::Parametres)
                                    .Terminer();
  return &info;
}

QByteArray CrypterMotDePasseParametres(const QString& motDePasse) {
  // Room for two bytes per UTF-16 unit plus 4, and at least 16: 3 characters need 10 and get 16,
  // 10 characters get 24. The whole buffer is returned, and decryption is given that same full
  // size.
  QByteArray octets(std::max<qsizetype>(16, 2 * motDePasse.size() + 4), '\0');
  CrypterChaine(motDePasse, reinterpret_cast<uint8_t*>(octets.data()), int(octets.size()));
  return octets;
}

QString DecrypterMotDePasseParametres(const QByteArray& octets) {
  return DecrypterChaine(reinterpret_cast<const uint8_t*>(octets.constData()), int(octets.size()));
}

// Returns no status: when both attempts fail, the caller learns it from SontIncomplets.
void ChargerParametresSmtp(TypeParametresSmtp& parametres) {
  if (EssayerParametresSmtp(parametres, LireParametresSmtpRegistre)) return;
  EssayerParametresSmtp(parametres, LireParametresAncienneCle);
}

// Writes value by value and stops at the first failure, with the earlier values already stored.
// Confirmes is not written, because finding this key is what sets it on loading. PortIpServeur and
// AvecAuthentification must remain among the values, as the reader requires them.
void SauverParametresSmtp(const TypeParametresSmtp& p) {
  TCleParametresInternet cle(CleParametresSmtp);
  cle.EcrireChaine(QStringLiteral("NomServeur"), p.NomServeur);
  cle.EcrireEntier(QStringLiteral("PortIpServeur"), p.PortIpServeur);
  cle.EcrireChaine(QStringLiteral("NomExpediteur"), p.NomExpediteur);
  cle.EcrireChaine(QStringLiteral("AdresseExpediteur"), p.AdresseExpediteur);
  cle.EcrireChaine(QStringLiteral("AdresseReponse"), p.AdresseReponse);
  cle.EcrireBooleen(QStringLiteral("ConserverUneCopie"), p.ConserverUneCopie);
  cle.EcrireChaine(QStringLiteral("AdresseDesCopies"), p.AdresseDesCopies);
  cle.EcrireBooleen(QStringLiteral("TousEnCopieCachee"), p.TousEnCopieCachee);
  cle.EcrireBooleen(QStringLiteral("AvecAuthentification"), p.AvecAuthentification);
  cle.EcrireChaine(QStringLiteral("Identifiant"), p.Identifiant);
  // Written even when the password is empty, as a 16-byte buffer: without this value the reader
  // could reject the key and fall back to the older one.
  cle.Ecrire(QStringLiteral("MotDePasseCrypte"), TValeurRegistre::DeBinaire(CrypterMotDePasseParametres(p.MotDePasse)));
  cle.EcrireBooleen(QStringLiteral("TLSImplicite"), p.TLSImplicite);
  cle.EcrireBooleen(QStringLiteral("IgnorerStartTls"), p.IgnorerStartTls);
  cle.EcrireEntier(QStringLiteral("TimeOut"), p.TimeOut);
}

void ChargerParametresProxy(TypeParametresProxy& proxy) {
  proxy = TypeParametresProxy();
  try {
    TCleParametresInternet propre(CleParametresSmtp);
    // The presence of this value, not its content, picks the key: a proxy switched off here still
    // hides the older settings. SauverParametresSmtp writes none of the proxy values.
    if (propre.Existe(QStringLiteral("UtiliserProxy"))) {
      proxy.UtiliserProxy = propre.LireBooleen(QStringLiteral("UtiliserProxy"));
      proxy.NomProxy = propre.LireChaine(QStringLiteral("NomProxy"));
      proxy.PortIpProxy = propre.LirePort(QStringLiteral("PortIpProxy"));
      return;
    }
    TCleParametresInternet ancienne(CleParametresInternetAncienne);
    if (ancienne.Existe(QStringLiteral("UtiliserProxy"))) {
      proxy.UtiliserProxy = ancienne.LireBooleen(QStringLiteral("UtiliserProxy"));
      proxy.NomProxy = ancienne.LireChaine(QStringLiteral("ServeurProxy"));
      // The older key holds the port as text: "3128" gives 3128, while an empty or missing one
      // raises and drops the whole proxy.
      proxy.PortIpProxy = TCleParametresInternet::VersPort(
          QStringLiteral("PortProxy"),
          EntierDecimalParametres(QStringLiteral("PortProxy"), ancienne.LireChaine(QStringLiteral("PortProxy"))));
    }
  } catch (const std::exception&) {
    // Unlike the SMTP settings, a partial read is thrown away: a failure on the port cannot leave
    // UtiliserProxy true beside a port that was not read. A failure in the first key also ends
    // here, without trying the older one.
    proxy = TypeParametresProxy();
  }
}
