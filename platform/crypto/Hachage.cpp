/*
 * Computes MD5 digests of memory blocks, byte arrays, texts and streams, and turns a digest into
 * bytes or hexadecimal text. Data already in memory goes through CalculerHachage, while other
 * streams are read block by block; both paths build a THachage, feed it with Ajouter and close it
 * once with Terminer. THachage borrows the thread's digest context when it is free and gives it
 * back on destruction, which spares an allocation per hash.
 */
#include "platform/crypto/Hachage.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <QBuffer>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"
#include "platform/crypto/CryptographieMS.h"

RESOURCESTRING(Hachage_RS_Taille, "La valeur de hachage n'a pas la taille attendue");
RESOURCESTRING(Hachage_RS_Echec, "Échec de l'opération de hachage (0x%0:.8x) : %1:s");
RESOURCESTRING(Hachage_RS_Algorithme, "Algorithme de hachage non pris en charge : 0x%.4x");

namespace {

constexpr qint64 TailleBloc = 16384;

// Also used for streams that fail to seek or read; if OpenSSL has queued nothing, the message
// carries code 0 and the default text.
[[noreturn]] void Echec() {
  const unsigned long code = ERR_get_error();
  char texte[256] = "erreur inconnue";
  if (code) ERR_error_string_n(code, texte, sizeof texte);
  ERR_clear_error();
  throw EExceptionCryptographie(Format(ChargerChaine(Hachage_RS_Echec), {uint32_t(code), QString::fromUtf8(texte)}));
}

// One context per thread, kept from hash to hash; a hash begun while another
// runs on the same thread takes a context of its own.
struct TContexteMD5 {
  EVP_MD_CTX* Ctx = nullptr;
  // True while a THachage holds Ctx, so that a nested one cannot reset a digest in progress.
  bool Pris = false;
  ~TContexteMD5() { EVP_MD_CTX_free(Ctx); }
};
thread_local TContexteMD5 t_contexteMD5;

// One hash computation.
class THachage {
 public:
  // Both arguments are checked before a context is taken, so these refusals have nothing to give
  // back.
  THachage(uint32_t algorithme, int tailleAttendue) {
    if (algorithme != Crypto::CALG_MD5)
      throw EExceptionCryptographie(Format(ChargerChaine(Hachage_RS_Algorithme), {algorithme}));
    if (tailleAttendue != 16) throw EExceptionCryptographie(ChargerChaine(Hachage_RS_Taille));
    const EVP_MD* md5 = TSingletonCryptographieMS::MD5();
    if (!t_contexteMD5.Pris) {
      if (!t_contexteMD5.Ctx) t_contexteMD5.Ctx = EVP_MD_CTX_new();
      FCtx = t_contexteMD5.Ctx;
      // If the allocation failed, Pris stays false and the next hash tries again.
      FPartage = FCtx != nullptr;
      t_contexteMD5.Pris = FPartage;
    } else {
      FCtx = EVP_MD_CTX_new();
    }
    if (!FCtx || EVP_DigestInit_ex2(FCtx, md5, nullptr) != 1) {
      // The destructor does not run when a constructor throws. Without this call Pris would stay
      // true, and later hashes on the thread would each allocate their own context.
      Liberer();
      Echec();
    }
  }
  ~THachage() { Liberer(); }
  THachage(const THachage&) = delete;
  THachage& operator=(const THachage&) = delete;

  // An empty piece is skipped, so a null pointer with length 0 gives the digest of no data.
  void Ajouter(const void* donnees, qsizetype longueur) {
    if (longueur > 0 && EVP_DigestUpdate(FCtx, donnees, size_t(longueur)) != 1) Echec();
  }
  // The digest is finished after this call; further data needs a new THachage, whose constructor
  // initialises the context again.
  void Terminer(TypeValeurHachage& resultat) {
    unsigned char valeur[EVP_MAX_MD_SIZE];
    unsigned int taille = 0;
    if (EVP_DigestFinal_ex(FCtx, valeur, &taille) != 1) Echec();
    if (taille != 16) throw EExceptionCryptographie(ChargerChaine(Hachage_RS_Taille));
    resultat = TGUID::DepuisOctets(valeur);
  }

 private:
  // A borrowed context is only marked free, since the thread still owns it; an own one is
  // destroyed. Clearing both fields makes a second call do nothing, as freeing null is allowed.
  void Liberer() {
    if (FPartage) t_contexteMD5.Pris = false;
    else EVP_MD_CTX_free(FCtx);
    FCtx = nullptr;
    FPartage = false;
  }
  EVP_MD_CTX* FCtx = nullptr;
  bool FPartage = false;
};

}  // namespace

void CalculerHachage(uint32_t algorithme, const void* donnees, qsizetype longueur, int tailleAttendue,
                     TypeValeurHachage& resultat) {
  THachage h(algorithme, tailleAttendue);
  h.Ajouter(donnees, longueur);
  h.Terminer(resultat);
}

void CalculerHachageOctets(uint32_t algorithme, const QByteArray& octets, TypeValeurHachage& resultat,
                           int tailleAttendue) {
  CalculerHachage(algorithme, octets.constData(), octets.size(), tailleAttendue, resultat);
}

void CalculerHachageChaine(uint32_t algorithme, const QString& texte, TypeValeurHachage& resultat, int tailleAttendue) {
  // The digest covers the UTF-8 bytes, so "é" counts as the two bytes C3 A9.
  CalculerHachageOctets(algorithme, texte.toUtf8(), resultat, tailleAttendue);
}

void CalculerHachageFlux(uint32_t algorithme, QIODevice& flux, TypeValeurHachage& resultat, int tailleAttendue) {
  if (auto* memoire = qobject_cast<QBuffer*>(&flux)) {
    const QByteArray& donnees = memoire->data();  // in place, position untouched
    CalculerHachage(algorithme, donnees.constData(), donnees.size(), tailleAttendue, resultat);
    return;
  }
  THachage h(algorithme, tailleAttendue);
  const qint64 position = flux.pos();
  // Declared before the first seek so that the position is put back on each way out, exceptions
  // included.
  struct TRestaurer {
    QIODevice& f;
    qint64 p;
    ~TRestaurer() { f.seek(p); }
  } restaurer{flux, position};
  if (!flux.seek(0)) Echec();
  QByteArray bloc(TailleBloc, '\0');
  // Reads may come back short, so only the bytes received are hashed. A 40000-byte file can give
  // 16384, 16384 and 7232, then 0 ends the loop.
  for (;;) {
    const qint64 lus = flux.read(bloc.data(), TailleBloc);
    if (lus < 0) Echec();
    if (lus == 0) break;
    h.Ajouter(bloc.constData(), lus);
  }
  h.Terminer(resultat);
}

void CalculerHachageMD5(const void* donnees, qsizetype longueur, TypeValeurHachage& resultat) {
  CalculerHachage(Crypto::CALG_MD5, donnees, longueur, 16, resultat);
}

void CalculerHachageMD5Chaine(const QString& texte, TypeValeurHachage& resultat) {
  CalculerHachageChaine(Crypto::CALG_MD5, texte, resultat, 16);
}

void CalculerHachageMD5Flux(QIODevice& flux, TypeValeurHachage& resultat) {
  CalculerHachageFlux(Crypto::CALG_MD5, flux, resultat, 16);
}

QByteArray OctetsDuHachage(const TypeValeurHachage& valeur) {
  const auto b = valeur.VersOctets();
  return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

// Each byte gives two digits, leading zero kept: 0x0A becomes "0A".
QString HachageEnHexa(const TypeValeurHachage& valeur) {
  return QString::fromLatin1(OctetsDuHachage(valeur).toHex().toUpper());
}
