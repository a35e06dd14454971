/*
 * Checks MD5 hashing, the random byte source and AES-128 keys against fixed expected values and
 * against each other. The hashing tests feed the same bytes through strings, memory blocks and
 * streams and expect one digest. The generator tests start and stop the shared singleton, then
 * draw blocks from a parent and its forked child. The key tests go from fixed vectors to padding,
 * export and reuse, where the order of calls matters because a key object carries its chaining
 * state and cipher context between calls.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <QSet>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryFile>

#include "foundation/tests/ImpressionQt.h"
#include "platform/crypto/CryptographieMS.h"
#include "platform/crypto/Hachage.h"

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so a typing error in a vector
// gives a shorter array rather than an error.
QByteArray H(const char* hex) { return QByteArray::fromHex(hex); }

TEST(Hachage, Md5TestVectors) {
  struct Cas {
    const char* texte;
    const char* md5;
  };
  // The digests are in capitals because HachageEnHexa is compared with them exactly. The last text
  // has 80 characters, more than one 64-byte MD5 block, so the carry from block to block is
  // covered too.
  const Cas cas[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  for (const Cas& c : cas) {
    TypeValeurHachage h;
    CalculerHachageMD5Chaine(QString::fromLatin1(c.texte), h);
    EXPECT_EQ(HachageEnHexa(h), c.md5) << c.texte;
  }
  TypeValeurHachage a, b;
  // Three characters but five bytes in UTF-8 (C3 A9 74 C3 A9), so hashing the UTF-16 or Latin-1
  // form would give another digest.
  CalculerHachageMD5Chaine(QStringLiteral("été"), a);  // UTF-8 bytes, no byte-order mark
  const QByteArray utf8 = QStringLiteral("été").toUtf8();
  CalculerHachageMD5(utf8.constData(), utf8.size(), b);
  EXPECT_TRUE(HachagesEgaux(a, b));
}

TEST(Hachage, StreamsAreHashedWholeAndKeepTheirPosition) {
  QByteArray contenu;
  // Keeps the low byte of i * 7. The pattern repeats every 256 bytes and 50000 is not a multiple
  // of 256, so the data ends in the middle of a period.
  for (int i = 0; i < 50000; ++i) contenu.append(char(i * 7));
  TypeValeurHachage attendu;
  CalculerHachageMD5(contenu.constData(), contenu.size(), attendu);

  QTemporaryFile fichier;
  ASSERT_TRUE(fichier.open());
  fichier.write(contenu);
  // Starting in the middle tells the two duties apart: hashing only from here to the end would
  // miss attendu, and hashing the whole without seeking back would leave the position at the end.
  fichier.seek(12345);
  TypeValeurHachage h;
  CalculerHachageMD5Flux(fichier, h);
  EXPECT_EQ(h, attendu);
  EXPECT_EQ(fichier.pos(), 12345);

  QBuffer memoire(&contenu);
  memoire.open(QIODevice::ReadOnly);
  memoire.seek(3);
  CalculerHachageMD5Flux(memoire, h);
  EXPECT_EQ(h, attendu);
  EXPECT_EQ(memoire.pos(), 3);
}

TEST(Hachage, WrongExpectedSizeRaises) {
  TypeValeurHachage h;
  try {
    // An MD5 digest has 16 bytes, so announcing 20 must raise. FAIL() is reached only if nothing
    // was thrown.
    CalculerHachage(Crypto::CALG_MD5, "x", 1, 20, h);
    FAIL();
  } catch (const EExceptionCryptographie& e) {
    EXPECT_EQ(e.Message(), "La valeur de hachage n'a pas la taille attendue");
  }
}

TEST(CryptographieMS, InitialisesOnce) {
  TSingletonCryptographieMS::Initialiser();
  EXPECT_TRUE(TSingletonCryptographieMS::EstInitialise());
  // A second call is harmless and is not counted: the single Finaliser below is enough to make
  // EstInitialise false.
  TSingletonCryptographieMS::Initialiser();
  EXPECT_EQ(TSingletonCryptographieMS::OctetsAleatoires(16).size(), 16);
  EXPECT_NE(TSingletonCryptographieMS::OctetsAleatoires(16), TSingletonCryptographieMS::OctetsAleatoires(16));
  TSingletonCryptographieMS::Finaliser();
  EXPECT_FALSE(TSingletonCryptographieMS::EstInitialise());
}

// Small requests come from a per-thread block of the generator's output:
// across refills nothing repeats, and a forked child never serves the bytes
// its parent serves next.
TEST(CryptographieMS, OctetsAleatoiresSansRepetitionNiPartageApresFork) {
  QSet<QByteArray> vus;
  // 600 draws of 16 bytes take 9600 bytes in all. The set drops duplicates, so any repeated draw
  // would leave it with fewer than 600 entries.
  for (int i = 0; i < 600; ++i) vus.insert(TSingletonCryptographieMS::OctetsAleatoires(16));
  EXPECT_EQ(vus.size(), 600);

  int tube[2];
  ASSERT_EQ(pipe(tube), 0);
  // The child gets a copy of the parent's memory, including whatever generator state the draws
  // above left behind. Without a check for the fork, both would serve the same next 16 bytes.
  const pid_t fils = fork();
  ASSERT_GE(fils, 0);
  if (fils == 0) {
    const QByteArray b = TSingletonCryptographieMS::OctetsAleatoires(16);
    // _exit ends the child here without running exit handlers or returning into the test runner,
    // which would otherwise carry on with the remaining tests in a second process.
    _exit(write(tube[1], b.constData(), 16) == 16 ? 0 : 1);
  }
  // With the parent's write end closed, the read below sees end of file if the child dies before
  // writing, instead of blocking for ever.
  close(tube[1]);
  const QByteArray parent = TSingletonCryptographieMS::OctetsAleatoires(16);
  char recu[16];
  ASSERT_EQ(read(tube[0], recu, 16), 16);
  close(tube[0]);
  int statut = 0;
  ASSERT_EQ(waitpid(fils, &statut, 0), fils);
  // The raw wait status is 0 only for a normal exit with code 0, so a child killed by a signal
  // fails here too.
  EXPECT_EQ(statut, 0);
  EXPECT_NE(QByteArray(recu, 16), parent);
}

TEST(CleAES128, PublishedTestVectors) {
  // FIPS-197, appendix C.1 (one block, ECB).
  TCleAES128 ecb = TCleAES128::DepuisOctets(H("000102030405060708090a0b0c0d0e0f"));
  // The false argument means the block is not the last one: no padding is added, and 16 bytes in
  // give exactly 16 bytes out.
  ecb.DefinirMode(Crypto::CRYPT_MODE_ECB);
  EXPECT_EQ(ecb.Chiffrer(H("00112233445566778899aabbccddeeff"), false), H("69c4e0d86a7b0430d8cdb78070b4c55a"));
  // SP 800-38A, F.2.1 (CBC), two blocks in two calls: the chaining state carries over.
  TCleAES128 cbc = TCleAES128::DepuisOctets(H("2b7e151628aed2a6abf7158809cf4f3c"));
  cbc.DefinirVecteurInitialisation(H("000102030405060708090a0b0c0d0e0f"));
  EXPECT_EQ(cbc.Chiffrer(H("6bc1bee22e409f96e93d7e117393172a"), false), H("7649abac8119b246cee98e9b12e9197d"));
  // This result depends on the previous call: the second block is chained to the first ciphertext
  // block, so swapping the two calls or using a fresh key would change it.
  EXPECT_EQ(cbc.Chiffrer(H("ae2d8a571e03ac9c9eb76fac45af8e51"), false), H("5086cb9b507219ee95db113a917678b2"));
}

TEST(CleAES128, DefaultsAreCbcPkcs7AndAZeroVector) {
  TCleAES128 cle = TCleAES128::DepuisOctets(QByteArray(16, 'k'));
  EXPECT_EQ(cle.Mode(), Crypto::CRYPT_MODE_CBC);
  EXPECT_EQ(cle.VecteurInitialisation(), QByteArray(16, '\0'));
  for (int taille : {0, 15, 16, 33}) {
    const QByteArray clair(taille, 'c');
    const QByteArray chiffre = cle.Chiffrer(clair);
    // PKCS#7 always adds 1 to 16 bytes, so the size goes up to the next multiple of 16: 0 and 15
    // give 16, 16 gives 32, 33 gives 48.
    EXPECT_EQ(chiffre.size(), (taille | 15) + 1) << taille;
    QByteArray relu;
    ASSERT_TRUE(cle.Dechiffrer(chiffre, true, relu));
    EXPECT_EQ(relu, clair);
    EXPECT_EQ(cle.Chiffrer(clair), chiffre);  // a final block resets the chaining
  }
  TCleAES128 autre = TCleAES128::DepuisOctets(QByteArray(16, 'K'));
  QByteArray relu;
  // A wrong key shows only through bad padding, which random bytes could satisfy by chance. Key,
  // vector and text are fixed here, so the outcome is the same on every run.
  EXPECT_FALSE(autre.Dechiffrer(cle.Chiffrer("données secrètes"), true, relu));
  EXPECT_FALSE(cle.Dechiffrer(QByteArray(15, 'x'), true, relu));
  // A call that is not final adds no padding, so its input must be whole blocks; 5 bytes raise an
  // exception.
  EXPECT_THROW(cle.Chiffrer(QByteArray(5, 'x'), false), EExceptionCryptographie);
}

TEST(CleAES128, PlainTextKeyBlob) {
  const QByteArray cle = H("2b7e151628aed2a6abf7158809cf4f3c");
  const QByteArray blob = TCleAES128::DepuisOctets(cle).Exporter();
  // Three groups of 4 bytes, then the raw key: 28 bytes in all. The third group is the key length,
  // 16, in little-endian order.
  EXPECT_EQ(blob, H("08020000"
                    "0e660000"
                    "10000000") +
                      cle);
  EXPECT_EQ(TCleAES128::Importer(blob).Octets(), cle);
  QByteArray mauvais = blob;
  mauvais[4] = 0x01;
  EXPECT_THROW(TCleAES128::Importer(mauvais), EExceptionCryptographie);
  // 27 bytes is one short of the full blob, so the last key byte is missing.
  EXPECT_THROW(TCleAES128::Importer(blob.left(27)), EExceptionCryptographie);
  EXPECT_NE(TCleAES128::Generer().Octets(), TCleAES128::Generer().Octets());
}

// A key keeps its cipher context from call to call: every call, whatever came
// before it (other direction, a failed decryption, a mode change, a copy),
// gives what a fresh key gives.
TEST(CleAES128, ReusedContextGivesFreshKeyResults) {
  const QByteArray octets = H("2b7e151628aed2a6abf7158809cf4f3c");
  auto frais = [&](uint32_t mode) {
    TCleAES128 c = TCleAES128::DepuisOctets(octets);
    c.DefinirMode(mode);
    return c;
  };
  // 33 bytes: two full blocks and one byte over, so the padded ciphertext has 48 bytes and
  // chaining is exercised.
  const QByteArray clair("une trame de trente-trois octets!");
  const QByteArray chiffreCbc = frais(Crypto::CRYPT_MODE_CBC).Chiffrer(clair);
  const QByteArray chiffreEcb = frais(Crypto::CRYPT_MODE_ECB).Chiffrer(clair);
  TCleAES128 cle = frais(Crypto::CRYPT_MODE_CBC);
  QByteArray relu;
  // The second round starts with a key that has already been through both modes, both directions
  // and a damaged ciphertext.
  for (int tour = 0; tour < 2; ++tour) {
    EXPECT_EQ(cle.Chiffrer(clair), chiffreCbc);
    ASSERT_TRUE(cle.Dechiffrer(chiffreCbc, true, relu));
    EXPECT_EQ(relu, clair);
    QByteArray abime = chiffreCbc;
    abime[abime.size() - 1] = char(abime[abime.size() - 1] ^ 0x55);
    // The changed byte garbles the whole last decrypted block. That normally breaks the padding,
    // but could by chance leave a valid one, so a success with another text is accepted as well.
    EXPECT_FALSE(cle.Dechiffrer(abime, true, relu) && relu == clair);
    ASSERT_TRUE(cle.Dechiffrer(chiffreCbc, true, relu));
    EXPECT_EQ(relu, clair);
    TCleAES128 copie = cle;
    EXPECT_EQ(copie.Chiffrer(clair), chiffreCbc);
    cle.DefinirMode(Crypto::CRYPT_MODE_ECB);
    EXPECT_EQ(cle.Chiffrer(clair), chiffreEcb);
    ASSERT_TRUE(cle.Dechiffrer(chiffreEcb, true, relu));
    EXPECT_EQ(relu, clair);
    cle.DefinirMode(Crypto::CRYPT_MODE_CBC);
    // Assigns over a copy that has already encrypted in CBC: the mode and context must come from
    // the new key, not linger from the old one.
    copie = frais(Crypto::CRYPT_MODE_ECB);
    EXPECT_EQ(copie.Chiffrer(clair), chiffreEcb);
  }
}

}  // namespace
