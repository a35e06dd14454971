/*
 * Puts size checks and a single exception type in front of a provider AES-128 key. Padded data
 * goes through Chiffrer and TryDechiffrer, whose QByteArray forms size a buffer and delegate to
 * the pointer forms; the PaddingMaison pair rewrites whole blocks in place. They all work on FCle,
 * which keeps the mode and the initialisation vector between calls, so a vector must be set before
 * the operation that depends on it.
 */
#include "network/chiffrement/ChiffreurAES128.h"

#include <cstring>

#include "network/chiffrement/ExceptionChiffrement.h"
#include "platform/crypto/Hachage.h"

namespace {

// Runs f and hands back its result. An EExceptionCryptographie is replaced by an
// EExceptionChiffrement that keeps its message alone; any other exception passes through
// unchanged.
template <class F>
auto Proteger(F f) -> decltype(f()) {
  try {
    return f();
  } catch (const EExceptionCryptographie& e) {
    throw EExceptionChiffrement(e.Message());
  }
}

// Refuses negative sizes and those above 2147483632 before they are cast to qsizetype or used in a
// copy.
void VerifierTaille(int64_t taille) {
  if (taille < 0 || taille > int64_t(0x7FFFFFF0)) throw EExceptionChiffrement::Incoherence();
}

}  // namespace

QByteArray CleDepuisTexte(const QString& texte) {
  const QByteArray utf8 = texte.toUtf8();
  TypeValeurHachage md5;
  CalculerHachageMD5(utf8.constData(), utf8.size(), md5);
  return OctetsDuHachage(md5);
}

// A failure here leaves the constructor by exception, so no object exists with a null FCle and the
// methods use it without a test. The lambda returns 0 because it has no result of its own to give.
TChiffreurAES128::TChiffreurAES128(const QByteArray& cle16, uint32_t mode) {
  Proteger([&] {
    FCle = std::make_unique<TCleAES128>(TCleAES128::DepuisOctets(cle16));
    FCle->DefinirMode(mode);
    return 0;
  });
}

TChiffreurAES128::TChiffreurAES128(const QString& cle, uint32_t mode) : TChiffreurAES128(CleDepuisTexte(cle), mode) {}

TChiffreurAES128::TChiffreurAES128(uint32_t mode) {
  Proteger([&] {
    FCle = std::make_unique<TCleAES128>(TCleAES128::Generer());
    FCle->DefinirMode(mode);
    return 0;
  });
}

TChiffreurAES128::~TChiffreurAES128() = default;

// The 16 key bytes start at offset 12 of the exported blob. The size is checked first because mid
// would return a shorter array without failing.
QByteArray TChiffreurAES128::GetCle() const {
  const QByteArray blob = FCle->Exporter();
  if (blob.size() != Crypto::TailleBlobCleAES128) throw EExceptionChiffrement::Incoherence();
  return blob.mid(12, 16);
}

uint32_t TChiffreurAES128::GetMode() const { return FCle->Mode(); }

QByteArray TChiffreurAES128::GetVecteurInitialisation() const {
  const QByteArray v = FCle->VecteurInitialisation();
  if (v.size() != 16) throw EExceptionChiffrement::Incoherence();
  return v;
}

void TChiffreurAES128::SetVecteurInitialisation(const QByteArray& vecteur16) {
  Proteger([&] {
    FCle->DefinirVecteurInitialisation(vecteur16);
    return 0;
  });
}

QByteArray TChiffreurAES128::GenererVecteurInitialisation() {
  return Proteger([] { return TSingletonCryptographieMS::OctetsAleatoires(16); });
}

void TChiffreurAES128::Chiffrer(const void* aChiffrer, int64_t tailleAChiffrer, void* chiffre, int64_t tailleChiffre) {
  VerifierTaille(tailleAChiffrer);
  // The padding always adds 1 to 16 bytes: 15 clear bytes need a buffer of 16, 16 need 32, and an
  // empty input needs 16.
  if (tailleChiffre != TailleAvecPadding(tailleAChiffrer)) throw EExceptionChiffrement::Incoherence();
  // fromRawData wraps the caller's memory without copying it, so that memory must stay valid and
  // unchanged during the call.
  const QByteArray clair = QByteArray::fromRawData(static_cast<const char*>(aChiffrer), qsizetype(tailleAChiffrer));
  const QByteArray sortie = Proteger([&] { return FCle->Chiffrer(clair, true); });
  if (sortie.size() != tailleChiffre) throw EExceptionChiffrement::Incoherence();
  std::memcpy(chiffre, sortie.constData(), std::size_t(sortie.size()));
}

QByteArray TChiffreurAES128::Chiffrer(const QByteArray& clair) {
  QByteArray sortie(qsizetype(TailleAvecPadding(clair.size())), Qt::Uninitialized);
  Chiffrer(clair.constData(), clair.size(), sortie.data(), sortie.size());
  return sortie;
}

QByteArray TChiffreurAES128::ChiffrerChaine(const QString& texte) { return Chiffrer(texte.toUtf8()); }

bool TChiffreurAES128::TryDechiffrer(const void* aDechiffrer, void* dechiffre, int64_t tailleBuffers,
                                     int64_t& tailleDechiffre) {
  // Set before anything can fail, so the caller reads 0 after a false answer or an exception.
  tailleDechiffre = 0;
  VerifierTaille(tailleBuffers);
  const QByteArray chiffre = QByteArray::fromRawData(static_cast<const char*>(aDechiffrer), qsizetype(tailleBuffers));
  QByteArray clair;
  const bool ok = Proteger([&] { return FCle->Dechiffrer(chiffre, true, clair); });
  if (!ok || clair.size() > tailleBuffers) return false;
  std::memcpy(dechiffre, clair.constData(), std::size_t(clair.size()));
  tailleDechiffre = clair.size();
  return true;
}

QByteArray TChiffreurAES128::Dechiffrer(const QByteArray& chiffre) {
  // The clear size is known only once the padding is removed, so the buffer starts as large as the
  // encrypted data and is cut afterwards.
  QByteArray clair(chiffre.size(), Qt::Uninitialized);
  int64_t taille = 0;
  if (!TryDechiffrer(chiffre.constData(), clair.data(), chiffre.size(), taille))
    throw EExceptionChiffrement::Incoherence();
  clair.truncate(qsizetype(taille));
  return clair;
}

void TChiffreurAES128::ChiffrerPaddingMaison(void* donnees, int64_t taille) {
  VerifierTaille(taille);
  if (taille % 16 != 0) throw EExceptionChiffrement::Incoherence();
  if (taille == 0) return;
  // This constructor makes a deep copy, which keeps the input separate from the memory the result
  // is written over.
  const QByteArray entree(static_cast<const char*>(donnees), qsizetype(taille));
  const QByteArray sortie = Proteger([&] { return FCle->Chiffrer(entree, false); });
  if (sortie.size() != taille) throw EExceptionChiffrement::Incoherence();
  std::memcpy(donnees, sortie.constData(), std::size_t(taille));
}

void TChiffreurAES128::DechiffrerPaddingMaison(void* donnees, int64_t taille) {
  VerifierTaille(taille);
  if (taille % 16 != 0) throw EExceptionChiffrement::Incoherence();
  if (taille == 0) return;
  const QByteArray entree(static_cast<const char*>(donnees), qsizetype(taille));
  QByteArray sortie;
  const bool ok = Proteger([&] { return FCle->Dechiffrer(entree, false, sortie); });
  // Without padding the size cannot change, so a different one is treated as a failure and donnees
  // stays as it was.
  if (!ok || sortie.size() != taille) throw EExceptionChiffrement::Incoherence();
  std::memcpy(donnees, sortie.constData(), std::size_t(taille));
}
