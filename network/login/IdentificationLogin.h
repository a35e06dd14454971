#pragma once
// The identification of a peer by trial decryption: the block of an
// identification request (its 16-byte mask, encrypted) must open with the
// key of exactly one eligible user of the base (the guest excepted). A data
// server, an HTTP server or a relay proves a user with the direction
// "server" (the key of the guest's and the user's logins), and only an
// administrator of the server profile it names (of some profile when it
// names none; the supervisor always is); a client program or a web service
// proves any user with the direction "client" (the user's login alone).
// Other login modes of a client program, and other kinds, fail.
// The keys derived from the logins are kept between attempts and derived
// again as soon as a stored login they came from changes.

#include <QByteArray>

#include "network/connexions/ClientIP.h"

class TBaseXiUtilisateurs;

struct TResultatIdentification {
  TypeLoginCrypte Login, LoginEtendu;
  TypeMotDePasseCrypte MotDePasse, MotDePasseEtendu;
  uint8_t GenreUtilisateur = 0;
  uint32_t IdentUtilisateur = 0;
  uint32_t IdentEtendu = 0;
  TypeMasqueCryptage Masque{};
  QString StrIdentiteClient = QStringLiteral("???");
};

// `charge`: the identification payload (mode byte, then the block).
bool IdentifierClient(TBaseXiUtilisateurs& base, TypeGenreProcess genreClient, uint32_t identProfil,
                      const QByteArray& charge, TResultatIdentification& resultat);
