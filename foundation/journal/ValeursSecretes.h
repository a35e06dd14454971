#pragma once
// Names of values that must never be written in clear in traces or logs:
// logins, passwords and keys. A name is split into words (at case changes,
// digits and punctuation, accents ignored: "MotDePasse", "LoginCrypte",
// "cle_AES", "apiKey"), and it names a secret when a word is one of login,
// password, passwd, pwd, mdp, secret, token, cle, clef, key (or their
// plurals), or when it holds "mot ... passe". Thread-safe.

#include <QString>

bool EstNomDeSecret(const QString& nom);

// The mask written in place of a secret (the same whatever the secret's length).
QString MasqueSecret();
// `valeur`, or the mask when `nom` names a secret.
QString MasquerSiSecret(const QString& nom, const QString& valeur);
