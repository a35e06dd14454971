#pragma once
// Checking a detached signature: the bytes of a file, the signature made
// over them with a private key (RSA PKCS#1 v1.5 or ECDSA, over SHA-256, as
// `openssl dgst -sha256 -sign` writes it), and the matching public key in
// PEM. Any thread.

#include <QByteArray>

// True only when the key reads and the signature verifies; never raises.
[[nodiscard]] bool SignatureDetacheeValide(const QByteArray& donnees, const QByteArray& signature,
                                           const QByteArray& clePubliquePem);
