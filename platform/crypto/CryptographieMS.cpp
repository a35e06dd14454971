/*
 * Runs AES-128 encryption and decryption, random byte generation and the fetching of the MD5
 * algorithm on OpenSSL's EVP interface. The fetched algorithms sit in one process-wide context,
 * filled on first use through Initialiser. A key object carries its bytes, mode, vector and
 * chaining block; both directions go through Traiter, which picks the vector, prepares the cipher
 * context and records the block the next call chains from. OpenSSL setup errors become exceptions,
 * while data that does not decrypt is reported as false.
 */
#include "platform/crypto/CryptographieMS.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <pthread.h>

#include <atomic>
#include <cstring>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/CodageOctets.h"

RESOURCESTRING(CryptographieMS_RS_Fournisseur, "Le fournisseur cryptographique \"%s\" n'a pas pu être chargé.");
RESOURCESTRING(CryptographieMS_RS_Echec, "Échec de l'opération de chiffrement (0x%0:.8x) : %1:s");
RESOURCESTRING(CryptographieMS_RS_Blob, "Clé AES-128 incorrecte");

namespace {

constexpr const char* NomFournisseur = "OpenSSL (fournisseur par défaut)";

// Filled as a whole or not at all, so a non-null Cbc is enough to tell that the other two pointers
// are set.
struct TContexte {
  EVP_CIPHER* Cbc = nullptr;
  EVP_CIPHER* Ecb = nullptr;
  EVP_MD* Md5 = nullptr;
};
TContexte g_contexte;

// Reports the oldest queued error, then empties the queue so that a later failure on this thread
// does not show a stale code. When nothing is queued, the code is 0 and the default text stays.
[[noreturn]] void EchecOpenSSL() {
  const unsigned long code = ERR_get_error();
  char texte[256] = "erreur inconnue";
  if (code) ERR_error_string_n(code, texte, sizeof texte);
  ERR_clear_error();
  throw EExceptionCryptographie(
      Format(ChargerChaine(CryptographieMS_RS_Echec), {uint32_t(code), QString::fromUtf8(texte)}));
}

uint32_t Lire32(const QByteArray& b, int i) {
  return CodageOctets::LireLE<uint32_t>(reinterpret_cast<const uint8_t*>(b.constData()) + i);
}

void Ecrire32(QByteArray& b, uint32_t v) {
  uint8_t octets[4];
  CodageOctets::EcrireLE(octets, v);
  b.append(reinterpret_cast<const char*>(octets), 4);
}

// Small requests (vectors, challenges) are served from a per-thread block of
// the generator's output: one RAND_bytes call per block instead of one per
// request (each costs a system call for OpenSSL's fork check). Served bytes
// are wiped from the block; a fork empties every block, so a child never
// serves what its parent has served.
constexpr int TailleReserveAleatoire = 4096;
constexpr int TailleMaxDepuisReserve = 64;
// Raised in the child after a fork; each thread compares it with the generation its block was
// filled under.
std::atomic<unsigned> g_generationFork{0};

void ApresFork() { g_generationFork.fetch_add(1, std::memory_order_relaxed); }

struct TReserveAleatoire {
  unsigned char Octets[TailleReserveAleatoire];
  int Reste = 0;
  unsigned Generation = 0;
  ~TReserveAleatoire() { OPENSSL_cleanse(Octets, sizeof Octets); }
};

// Expects n between 1 and the block size. When fewer than n bytes remain they are dropped and the
// whole block is refilled: with 40 left and 64 wanted, the request is served from offset 0 and
// leaves 4032.
void TirerDepuisReserve(unsigned char* sortie, int n) {
  // The static registers the fork handler once per process, before any block is filled.
  static const int inscription = pthread_atfork(nullptr, nullptr, ApresFork);
  (void)inscription;
  thread_local TReserveAleatoire reserve;
  const unsigned generation = g_generationFork.load(std::memory_order_relaxed);
  if (reserve.Generation != generation) {
    OPENSSL_cleanse(reserve.Octets, sizeof reserve.Octets);
    reserve.Reste = 0;
    reserve.Generation = generation;
  }
  if (reserve.Reste < n) {
    if (RAND_bytes(reserve.Octets, TailleReserveAleatoire) != 1) {
      // After a failed refill the content is unknown, so nothing may be served from it.
      reserve.Reste = 0;
      EchecOpenSSL();
    }
    reserve.Reste = TailleReserveAleatoire;
  }
  // Reste counts from the end of the block: with 4032 left, the next bytes start at offset 64.
  unsigned char* debut = reserve.Octets + (TailleReserveAleatoire - reserve.Reste);
  std::memcpy(sortie, debut, std::size_t(n));
  OPENSSL_cleanse(debut, std::size_t(n));
  reserve.Reste -= n;
}

}  // namespace

void TSingletonCryptographieMS::Initialiser() {
  if (EstInitialise()) return;
  EVP_CIPHER* cbc = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
  EVP_CIPHER* ecb = EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr);
  EVP_MD* md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
  // One missing algorithm fails the whole start. The free functions accept null, so whatever was
  // fetched is released, and g_contexte stays empty for a later attempt.
  if (!(cbc && ecb && md5)) {
    EVP_CIPHER_free(cbc);
    EVP_CIPHER_free(ecb);
    EVP_MD_free(md5);
    ERR_clear_error();
    throw EExceptionCryptographie(Format(ChargerChaine(CryptographieMS_RS_Fournisseur), {NomFournisseur}));
  }
  g_contexte = {cbc, ecb, md5};
  Enregistrer();
}

bool TSingletonCryptographieMS::EstInitialise() { return g_contexte.Cbc != nullptr; }

void TSingletonCryptographieMS::Finaliser() {
  EVP_CIPHER_free(g_contexte.Cbc);
  EVP_CIPHER_free(g_contexte.Ecb);
  EVP_MD_free(g_contexte.Md5);
  g_contexte = {};
}

const evp_md_st* TSingletonCryptographieMS::MD5() {
  Initialiser();
  return g_contexte.Md5;
}

QByteArray TSingletonCryptographieMS::OctetsAleatoires(int n) {
  Initialiser();
  QByteArray r(n, '\0');
  auto* octets = reinterpret_cast<unsigned char*>(r.data());
  if (n > 0 && n <= TailleMaxDepuisReserve)
    TirerDepuisReserve(octets, n);
  else if (n > 0 && RAND_bytes(octets, n) != 1)
    EchecOpenSSL();
  return r;
}

// Algorithme and Sens describe the key setup held in Ctx; Traiter compares them with what it needs
// to decide whether to load the key again.
struct TCleAES128::TEtatEVP {
  EVP_CIPHER_CTX* Ctx = nullptr;
  const EVP_CIPHER* Algorithme = nullptr;  // what the key was set up for
  int Sens = -1;
};

TCleAES128::TContexteEVP::~TContexteEVP() {
  if (FEtat) EVP_CIPHER_CTX_free(FEtat->Ctx);
  delete FEtat;
}

TCleAES128::TEtatEVP& TCleAES128::TContexteEVP::Etat() {
  if (!FEtat) FEtat = new TEtatEVP;
  if (!FEtat->Ctx) {
    FEtat->Ctx = EVP_CIPHER_CTX_new();
    if (!FEtat->Ctx) EchecOpenSSL();
  }
  return *FEtat;
}

// Keeps the allocated context but makes Traiter's comparison fail, which forces a full setup.
void TCleAES128::TContexteEVP::Oublier() {
  if (FEtat) FEtat->Algorithme = nullptr;
}

TCleAES128 TCleAES128::Importer(const QByteArray& blob) {
  // The size test comes first so that the reads of the 12 header bytes stay inside the blob.
  if (blob.size() != Crypto::TailleBlobCleAES128 || uint8_t(blob[0]) != Crypto::PLAINTEXTKEYBLOB ||
      uint8_t(blob[1]) != Crypto::CUR_BLOB_VERSION || blob[2] != 0 || blob[3] != 0 ||
      Lire32(blob, 4) != Crypto::CALG_AES_128 || Lire32(blob, 8) != 16)
    throw EExceptionCryptographie(ChargerChaine(CryptographieMS_RS_Blob));
  return DepuisOctets(blob.mid(12, 16));
}

TCleAES128 TCleAES128::DepuisOctets(const QByteArray& cle16) {
  if (cle16.size() != 16) throw EExceptionCryptographie(ChargerChaine(CryptographieMS_RS_Blob));
  TSingletonCryptographieMS::Initialiser();
  TCleAES128 c;
  c.FCle = cle16;
  return c;
}

TCleAES128 TCleAES128::Generer() { return DepuisOctets(TSingletonCryptographieMS::OctetsAleatoires(16)); }

QByteArray TCleAES128::Exporter() const {
  QByteArray b;
  b.append(char(Crypto::PLAINTEXTKEYBLOB));
  b.append(char(Crypto::CUR_BLOB_VERSION));
  b.append(2, '\0');
  Ecrire32(b, Crypto::CALG_AES_128);
  Ecrire32(b, 16);
  b.append(FCle);
  return b;
}

QByteArray TCleAES128::Octets() const { return FCle; }

// Setting a mode, even the current one, abandons a message in progress: the next call starts from
// FVecteur.
void TCleAES128::DefinirMode(uint32_t mode) {
  if (mode != Crypto::CRYPT_MODE_CBC && mode != Crypto::CRYPT_MODE_ECB)
    throw EExceptionCryptographie(ChargerChaine(CryptographieMS_RS_Blob));
  FMode = mode;
  FChainage.clear();
  FContexte.Oublier();
}

// The key setup can stay, because Traiter hands the vector to OpenSSL on each CBC call.
void TCleAES128::DefinirVecteurInitialisation(const QByteArray& vecteur16) {
  if (vecteur16.size() != 16) throw EExceptionCryptographie(ChargerChaine(CryptographieMS_RS_Blob));
  FVecteur = vecteur16;
  FChainage.clear();
}

// Each call is a complete OpenSSL operation; a CBC message split over calls continues by using the
// last ciphertext block as the next vector. Encrypting 32 bytes without final gives 32 bytes and
// keeps the last 16 in FChainage; 5 more bytes with final give one padded block of 16 and clear
// it.
QByteArray TCleAES128::Traiter(const QByteArray& entree, bool chiffrer, bool final, bool& ok) {
  ok = false;
  TSingletonCryptographieMS::Initialiser();
  if (!final && entree.size() % 16 != 0) return {};
  // Padded ciphertext is at least one whole block, so even a final piece cannot be empty.
  if (!chiffrer && (entree.isEmpty() || entree.size() % 16 != 0)) return {};
  const bool cbc = FMode == Crypto::CRYPT_MODE_CBC;
  const QByteArray vecteur = FChainage.isEmpty() ? FVecteur : FChainage;
  const EVP_CIPHER* algorithme = cbc ? g_contexte.Cbc : g_contexte.Ecb;
  const int sens = chiffrer ? 1 : 0;
  TEtatEVP& etat = FContexte.Etat();
  const auto* iv = cbc ? reinterpret_cast<const unsigned char*>(vecteur.constData()) : nullptr;
  // Same key, cipher and direction: only the vector and the state are set again.
  const bool pret = etat.Algorithme == algorithme && etat.Sens == sens;
  const int init =
      pret ? EVP_CipherInit_ex2(etat.Ctx, nullptr, nullptr, iv, sens, nullptr)
           : EVP_CipherInit_ex2(etat.Ctx, algorithme, reinterpret_cast<const unsigned char*>(FCle.constData()), iv,
                                sens, nullptr);
  if (init != 1) {
    // The context may be half set up, so the next call must load the key again.
    etat.Algorithme = nullptr;
    EchecOpenSSL();
  }
  etat.Algorithme = algorithme;
  etat.Sens = sens;
  // Set on each call, since the context is reused and final can differ from the previous call.
  EVP_CIPHER_CTX_set_padding(etat.Ctx, final ? 1 : 0);
  // Padding adds 1 to 16 bytes, so one extra block is enough: 16 bytes in give 32 out.
  QByteArray sortie(entree.size() + 16, Qt::Uninitialized);
  int n1 = 0, n2 = 0;
  auto* out = reinterpret_cast<unsigned char*>(sortie.data());
  const bool reussi = EVP_CipherUpdate(etat.Ctx, out, &n1, reinterpret_cast<const unsigned char*>(entree.constData()),
                                       int(entree.size())) == 1 &&
                      EVP_CipherFinal_ex(etat.Ctx, out + n1, &n2) == 1;
  // Bad padding can leave an error queued, which must not surface in a later report.
  ERR_clear_error();
  if (!reussi) {
    FChainage.clear();
    return {};
  }
  sortie.resize(n1 + n2);
  if (final) FChainage.clear();
  else if (cbc) FChainage = (chiffrer ? sortie : entree).right(16);
  ok = true;
  return sortie;
}

QByteArray TCleAES128::Chiffrer(const QByteArray& clair, bool final) {
  bool ok = false;
  QByteArray r = Traiter(clair, true, final, ok);
  if (!ok) throw EExceptionCryptographie(ChargerChaine(CryptographieMS_RS_Blob));
  return r;
}

// clair is overwritten either way, and is empty when the result is false.
bool TCleAES128::Dechiffrer(const QByteArray& chiffre, bool final, QByteArray& clair) {
  bool ok = false;
  clair = Traiter(chiffre, false, final, ok);
  return ok;
}
