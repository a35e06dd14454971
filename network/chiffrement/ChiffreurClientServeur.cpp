/*
 * Builds and opens the protocol's encrypted blocks: a 40-byte header in clear, then the AES data.
 * Encryption draws a vector, fills the header and encrypts behind it; decryption checks the
 * header's sizes, loads its vector, decrypts into a temporary and compares the digest before
 * giving anything out. Both directions set the vector of the same FChiffreur, so operations on one
 * object must not overlap.
 */
#include "network/chiffrement/ChiffreurClientServeur.h"

#include <QStringList>
#include <cstring>

#include "foundation/noyau/CodageOctets.h"
#include "network/chiffrement/ExceptionChiffrement.h"
#include "platform/crypto/Hachage.h"

using namespace CodageOctets;

namespace {
QByteArray Md5(const void* donnees, int64_t taille) {
  TypeValeurHachage md5;
  CalculerHachageMD5(donnees, qsizetype(taille), md5);
  return OctetsDuHachage(md5);
}
}  // namespace

// The texts "a" and "b" give \x02 a \x1F b \x02. The separator keeps "ab", "c" apart from "a",
// "bc". The order of the texts changes the key, so both ends must list them alike.
QString TChiffreurClientServeur::TexteCle(const QStringList& textes) {
  QString t{QChar(MarqueurCle)};
  t += textes.join(QChar(SeparateurCle));
  t += QChar(MarqueurCle);
  return t;
}

TChiffreurClientServeur::TChiffreurClientServeur(const QString& cle) : FChiffreur(cle, Crypto::CRYPT_MODE_CBC) {}

TChiffreurClientServeur::TChiffreurClientServeur(const TypeLoginCrypte& login, const TypeLoginCrypte& loginEtendu)
    : TChiffreurClientServeur(TexteCle({login.GetValeur(), loginEtendu.GetValeur()})) {}

TChiffreurClientServeur::TChiffreurClientServeur(const TypeLoginCrypte& login, const TypeMotDePasseCrypte& motDePasse,
                                                 const TypeLoginCrypte& loginEtendu,
                                                 const TypeMotDePasseCrypte& motDePasseEtendu)
    : TChiffreurClientServeur(TexteCle(
          {login.GetValeur(), motDePasse.GetValeur(), loginEtendu.GetValeur(), motDePasseEtendu.GetValeur()})) {}

int64_t TChiffreurClientServeur::TailleApresChiffrement(int64_t tailleDonneesEnClair) {
  // At the upper limit, 2147483392 bytes become 2147483408 once padded and 2147483448 with the
  // header, which still fits the header's int32 fields.
  if (tailleDonneesEnClair < 0 || tailleDonneesEnClair > 0x7FFFFF00) throw EExceptionChiffrement::Incoherence();
  return TChiffreurAES128::TailleAvecPadding(tailleDonneesEnClair) + TailleEntete;
}

int64_t TChiffreurClientServeur::TailleApresDechiffrement(const void* donneesChiffrees,
                                                          int64_t tailleDonneesChiffrees) {
  if (tailleDonneesChiffrees < TailleEntete) throw EExceptionChiffrement::Incoherence();
  const auto* b = static_cast<const uint8_t*>(donneesChiffrees);
  const int32_t total = LireLE<int32_t>(b + 32);
  const int32_t clair = LireLE<int32_t>(b + 36);
  // Recomputing the total ties the two header sizes together: a clear size of 100 pads to 112 and
  // needs a total of 152. Since any clear size from 96 to 111 gives that same total, TryDechiffrer
  // compares the real clear size again after decryption.
  if (total != tailleDonneesChiffrees || clair < 0 || TailleApresChiffrement(clair) != total)
    throw EExceptionChiffrement::Incoherence();
  return clair;
}

void TChiffreurClientServeur::EmpreinteMD5(const void* donnees, int64_t taille, uint8_t* empreinte16) {
  TypeValeurHachage md5;
  CalculerHachageMD5(donnees, qsizetype(taille), md5);
  const QByteArray octets = OctetsDuHachage(md5);
  std::memcpy(empreinte16, octets.constData(), 16);
}

void TChiffreurClientServeur::Chiffrer(const void* aChiffrer, int64_t tailleAChiffrer, void* chiffre,
                                       int64_t tailleChiffre) {
  uint8_t md5[16];
  EmpreinteMD5(aChiffrer, tailleAChiffrer, md5);
  Chiffrer(aChiffrer, tailleAChiffrer, md5, chiffre, tailleChiffre);
}

// The digest is copied into the header without being checked against the data. One that does not
// match makes the receiver's TryDechiffrer answer false.
void TChiffreurClientServeur::Chiffrer(const void* aChiffrer, int64_t tailleAChiffrer, const uint8_t* empreinteMd5,
                                       void* chiffre, int64_t tailleChiffre) {
  if (tailleChiffre != TailleApresChiffrement(tailleAChiffrer)) throw EExceptionChiffrement::Incoherence();
  auto* b = static_cast<uint8_t*>(chiffre);
  const QByteArray vecteur = TChiffreurAES128::GenererVecteurInitialisation();
  std::memcpy(b, vecteur.constData(), 16);
  std::memcpy(b + 16, empreinteMd5, 16);
  EcrireLE(b + 32, int32_t(tailleChiffre));
  EcrireLE(b + 36, int32_t(tailleAChiffrer));
  // The cipher must use the very vector written at offset 0, since the receiver takes it from
  // there.
  FChiffreur.SetVecteurInitialisation(vecteur);
  FChiffreur.Chiffrer(aChiffrer, tailleAChiffrer, b + TailleEntete, tailleChiffre - TailleEntete);
}

QByteArray TChiffreurClientServeur::Chiffrer(const QByteArray& clair) {
  QByteArray bloc(qsizetype(TailleApresChiffrement(clair.size())), Qt::Uninitialized);
  Chiffrer(clair.constData(), clair.size(), bloc.data(), bloc.size());
  return bloc;
}

bool TChiffreurClientServeur::TryDechiffrer(const void* aDechiffrer, int64_t tailleADechiffrer, void* dechiffre,
                                            int64_t tailleDechiffre) {
  const int64_t attendu = TailleApresDechiffrement(aDechiffrer, tailleADechiffrer);
  if (tailleDechiffre != attendu) throw EExceptionChiffrement::Incoherence();
  const auto* b = static_cast<const uint8_t*>(aDechiffrer);
  // Replaces whatever vector the previous operation left in the cipher.
  FChiffreur.SetVecteurInitialisation(QByteArray(reinterpret_cast<const char*>(b), 16));
  const int64_t tailleChiffree = tailleADechiffrer - TailleEntete;
  // The padded data can be up to 16 bytes longer than the caller's buffer. The temporary also
  // keeps unverified data away from the caller, whose buffer is written only after the size and
  // digest checks.
  QByteArray temporaire(qsizetype(tailleChiffree), Qt::Uninitialized);
  int64_t obtenu = 0;
  if (!FChiffreur.TryDechiffrer(b + TailleEntete, temporaire.data(), tailleChiffree, obtenu)) return false;
  if (obtenu != attendu) return false;
  if (Md5(temporaire.constData(), obtenu) != QByteArray(reinterpret_cast<const char*>(b + 16), 16)) return false;
  // For an empty clear text nothing is copied, so dechiffre is not touched.
  if (obtenu > 0) std::memcpy(dechiffre, temporaire.constData(), std::size_t(obtenu));
  return true;
}

bool TChiffreurClientServeur::TryDechiffrer(const QByteArray& bloc, QByteArray& clair) {
  const int64_t taille = TailleApresDechiffrement(bloc.constData(), bloc.size());
  QByteArray sortie(qsizetype(taille), Qt::Uninitialized);
  if (!TryDechiffrer(bloc.constData(), bloc.size(), sortie.data(), taille)) return false;
  // Assigned on success only: after a false answer or an exception, clair keeps its former
  // content.
  clair = sortie;
  return true;
}

QByteArray TChiffreurClientServeur::Dechiffrer(const QByteArray& bloc) {
  QByteArray clair;
  if (!TryDechiffrer(bloc, clair)) throw EExceptionChiffrement::Incoherence();
  return clair;
}
