/*
 * Exercises the encrypted block exchanged between client and server, then the AES class it is
 * built on. A block is a 40-byte header followed by padded AES-CBC data: 16 bytes of
 * initialisation vector, the 16-byte MD5 of the clear data, then the total and clear sizes as
 * little-endian 32-bit integers. The tests pin this layout, the way a key is made from a text or
 * from credentials, and two kinds of refusal: false for a wrong key or altered content, an
 * exception for sizes that do not fit.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "foundation/noyau/CodageOctets.h"
#include "network/chiffrement/ChiffreurClientServeur.h"
#include "network/chiffrement/ExceptionChiffrement.h"

namespace {

// The same length always gives the same bytes, so results can be compared with a second call. As 7
// is odd, the pattern repeats only after 256 bytes.
QByteArray Donnees(int n) {
  QByteArray d(n, '\0');
  for (int i = 0; i < n; ++i) d[i] = char(i * 7 + 3);
  return d;
}

// The size is 40 + 16 * (n / 16 + 1), because the padding adds at least one byte: 15 bytes give
// 56, 16 already give 72, and 1000 give 40 + 1008 = 1048.
TEST(ChiffreurClientServeur, TaillesDesBlocs) {
  const struct { int clair, bloc; } cas[] = {{0, 56}, {1, 56}, {15, 56}, {16, 72}, {17, 72}, {1000, 1048}};
  TChiffreurClientServeur chiffreur(QStringLiteral("clé de session"));
  for (const auto& c : cas) {
    EXPECT_EQ(TChiffreurClientServeur::TailleApresChiffrement(c.clair), c.bloc) << c.clair;
    const QByteArray bloc = chiffreur.Chiffrer(Donnees(c.clair));
    ASSERT_EQ(bloc.size(), c.bloc) << c.clair;
    EXPECT_EQ(TChiffreurClientServeur::TailleApresDechiffrement(bloc.constData(), bloc.size()), c.clair);
    EXPECT_EQ(chiffreur.Dechiffrer(bloc), Donnees(c.clair));
  }
}

// The block field by field, decrypted with the key computed here from the text.
TEST(ChiffreurClientServeur, EnteteEtDonneesSelonLeFormat) {
  // The accent makes the encoding count: the key is the MD5 of the UTF-8 bytes, four here for
  // three characters.
  const QString texte = QStringLiteral("Clé");
  const QByteArray clair = Donnees(20);
  const QByteArray bloc = TChiffreurClientServeur(texte).Chiffrer(clair);
  const auto* b = reinterpret_cast<const uint8_t*>(bloc.constData());
  EXPECT_EQ(bloc.mid(16, 16), QCryptographicHash::hash(clair, QCryptographicHash::Md5));
  EXPECT_EQ(CodageOctets::LireLE<int32_t>(b + 32), 72);
  EXPECT_EQ(CodageOctets::LireLE<int32_t>(b + 36), 20);
  TChiffreurAES128 aes(QCryptographicHash::hash(texte.toUtf8(), QCryptographicHash::Md5), Crypto::CRYPT_MODE_CBC);
  EXPECT_EQ(aes.GetCle(), CleDepuisTexte(texte));
  // The vector travels in clear at the head of the block and must be set before decrypting, or the
  // first 16 bytes would come out wrong.
  aes.SetVecteurInitialisation(bloc.left(16));
  EXPECT_EQ(aes.Dechiffrer(bloc.mid(40)), clair);
}

// With a wrong key the padding still looks valid about once in 256 tries, so padding alone cannot
// reject it; the MD5 in the header can. The caller's buffer must stay untouched on refusal.
TEST(ChiffreurClientServeur, AutreCleRepondFauxJamaisDesDechets) {
  const QByteArray bloc = TChiffreurClientServeur(QStringLiteral("bonne")).Chiffrer(Donnees(100));
  int refus = 0;
  for (int i = 0; i < 50; ++i) {
    TChiffreurClientServeur autre(QStringLiteral("mauvaise %1").arg(i));
    QByteArray clair("inchangé");
    if (!autre.TryDechiffrer(bloc, clair)) ++refus;
    EXPECT_EQ(clair, QByteArray("inchangé"));
  }
  EXPECT_EQ(refus, 50);
}

TEST(ChiffreurClientServeur, DonneesAbimeesRefusees) {
  TChiffreurClientServeur chiffreur(QStringLiteral("k"));
  const QByteArray bloc = chiffreur.Chiffrer(Donnees(40));
  // In turn: the vector, the digest, the first and last bytes of the first encrypted block, and
  // the final byte. A bit changed in the vector alters only one clear byte and leaves the padding
  // intact, so only the digest reveals it.
  for (int position : {0, 16, 40, 55, int(bloc.size()) - 1}) {
    QByteArray abime = bloc;
    abime[position] = char(abime[position] ^ 0x01);
    QByteArray clair;
    EXPECT_FALSE(chiffreur.TryDechiffrer(abime, clair)) << position;
  }
}

// Sizes are checked before any content: a block a byte short, 39 bytes where the header takes 40,
// and output buffers of 9 for 10 clear bytes or 10 for a 56-byte block.
TEST(ChiffreurClientServeur, TaillesIncoherentesLevent) {
  TChiffreurClientServeur chiffreur(QStringLiteral("k"));
  const QByteArray bloc = chiffreur.Chiffrer(Donnees(10));
  EXPECT_THROW(TChiffreurClientServeur::TailleApresDechiffrement(bloc.constData(), bloc.size() - 1),
               EExceptionChiffrement);
  EXPECT_THROW(TChiffreurClientServeur::TailleApresDechiffrement(bloc.constData(), 39), EExceptionChiffrement);
  QByteArray faux = bloc;
  // 16 clear bytes would need a block of 72, while the header still announces 56.
  CodageOctets::EcrireLE(reinterpret_cast<uint8_t*>(faux.data()) + 36, int32_t(16));  // C no longer fits T
  EXPECT_THROW(TChiffreurClientServeur::TailleApresDechiffrement(faux.constData(), faux.size()), EExceptionChiffrement);
  QByteArray clair(9, '\0');
  EXPECT_THROW((void)chiffreur.TryDechiffrer(bloc.constData(), bloc.size(), clair.data(), 9), EExceptionChiffrement);
  QByteArray sortie(10, '\0');
  EXPECT_THROW(chiffreur.Chiffrer(Donnees(10).constData(), 10, sortie.data(), 10), EExceptionChiffrement);
}

// Every call draws a new vector, so equal data cannot be recognised from equal blocks, even under
// one key.
TEST(ChiffreurClientServeur, DeuxBlocsDesMemesDonneesDifferent) {
  TChiffreurClientServeur chiffreur(QStringLiteral("k"));
  const QByteArray a = chiffreur.Chiffrer(Donnees(30));
  const QByteArray b = chiffreur.Chiffrer(Donnees(30));
  EXPECT_NE(a.left(16), b.left(16));
  EXPECT_NE(a.mid(40), b.mid(40));
  EXPECT_EQ(chiffreur.Dechiffrer(a), Donnees(30));
  EXPECT_EQ(chiffreur.Dechiffrer(b), Donnees(30));
}

TEST(ChiffreurClientServeur, CleDesIdentifiantsConstruiteDeLaMemeFacon) {
  TypeLoginCrypte login, loginEtendu;
  login.SetValeur(QStringLiteral("dupont"));
  loginEtendu.SetValeur(QStringLiteral("ext"));
  TypeMotDePasseCrypte mdp, mdpEtendu;
  mdp.SetValeur(QStringLiteral("secret"));
  mdpEtendu.SetValeur(QString());
  const QByteArray bloc = TChiffreurClientServeur(login, mdp, loginEtendu, mdpEtendu).Chiffrer(Donnees(5));
  // The literal is cut after each escape because a hexadecimal escape takes every hex digit that
  // follows: joined to the D, the first would become 0x2D.
  const QString texte = QStringLiteral(
      "\x02"
      "DUPONT\x1F"
      "SECRET\x1F"
      "EXT\x1F\x02");
  EXPECT_EQ(TChiffreurClientServeur::TexteCle({"DUPONT", "SECRET", "EXT", ""}), texte);
  // Opening the block with the plain text shows that credentials are turned into this text, the
  // login in capitals, before the key is derived. Both ends must build it identically.
  EXPECT_EQ(TChiffreurClientServeur(texte).Dechiffrer(bloc), Donnees(5));
  QByteArray clair;
  EXPECT_FALSE(TChiffreurClientServeur(login, loginEtendu).TryDechiffrer(bloc, clair));
}

// Ordinary padding always adds something, so 16 becomes 32. The other variant only rounds up to a
// multiple of 16, 0 staying 0 and 17 becoming 32, and it encrypts in place, which is why a buffer
// of 17 bytes is refused.
TEST(ChiffreurAES128, PaddingEtPaddingMaison) {
  EXPECT_EQ(TChiffreurAES128::TailleAvecPadding(0), 16);
  EXPECT_EQ(TChiffreurAES128::TailleAvecPadding(16), 32);
  EXPECT_EQ(TChiffreurAES128::TailleAvecPaddingMaison(0), 0);
  EXPECT_EQ(TChiffreurAES128::TailleAvecPaddingMaison(17), 32);
  TChiffreurAES128 aes(Crypto::CRYPT_MODE_CBC);
  EXPECT_EQ(aes.GetCle().size(), 16);
  QByteArray d = Donnees(32);
  aes.ChiffrerPaddingMaison(d.data(), d.size());
  EXPECT_NE(d, Donnees(32));
  // Only the key is handed over to the second object, which is enough for it to restore the data.
  TChiffreurAES128 meme(aes.GetCle(), Crypto::CRYPT_MODE_CBC);
  meme.DechiffrerPaddingMaison(d.data(), d.size());
  EXPECT_EQ(d, Donnees(32));
  QByteArray impair = Donnees(17);
  EXPECT_THROW(aes.ChiffrerPaddingMaison(impair.data(), impair.size()), EExceptionChiffrement);
}

}  // namespace
