/*
 * Verifies a SHA-256 signature over a byte array with a PEM public key, returning false at the
 * first step that fails.
 */
#include "platform/crypto/SignatureDetachee.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

bool SignatureDetacheeValide(const QByteArray& donnees, const QByteArray& signature, const QByteArray& clePubliquePem) {
  if (signature.isEmpty() || clePubliquePem.isEmpty()) return false;
  // The BIO reads the caller's array in place, so clePubliquePem must stay alive and unchanged
  // while bio exists.
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(clePubliquePem.constData(), int(clePubliquePem.size())),
                                                &BIO_free);
  if (!bio) return false;
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> cle(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
                                                          &EVP_PKEY_free);
  if (!cle) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> contexte(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!contexte) return false;
  if (EVP_DigestVerifyInit(contexte.get(), nullptr, EVP_sha256(), nullptr, cle.get()) != 1) return false;
  // The result is 1 for a match, 0 for a mismatch and possibly negative for other errors, so only
  // 1 may count as valid.
  return EVP_DigestVerify(contexte.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                          size_t(signature.size()), reinterpret_cast<const unsigned char*>(donnees.constData()),
                          size_t(donnees.size())) == 1;
}
