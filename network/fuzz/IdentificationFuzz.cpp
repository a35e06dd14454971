// libFuzzer target of the identification request: whatever its payload and
// whatever kind the peer announced, the base's users are tried and the peer
// identified or refused, never a crash, a leak or a read past the payload.
// The first byte chooses the peer's kind; the rest is the payload (mode
// byte, then the encrypted block). The base is a new user base (the
// supervisor "SPR" and the guest "INV").

#include <QTemporaryDir>
#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/fuzz/GrainesFuzz.h"
#include "network/chiffrement/ChiffreurClientServeur.h"
#include "network/login/IdentificationLogin.h"
#include "network/trames/EnvoiHost.h"
#include "userbase/fuzz/GestionBaseFuzz.h"

namespace {

TBaseXiUtilisateurs& BaseIdentificationFuzz() {
  static QTemporaryDir dossier;
  static IPtr<IGestionNetBaseUtilisateurs> gestion = [] {
    IPtr<IGestionNetBaseUtilisateurs> g =
        GestionBaseUtilisateursFuzz(dossier.filePath(QStringLiteral("DudEruRA2012.profils")));
    g->CreerBase();
    g->OuvrirBase(true);
    return g;
  }();
  return *gestion->GetBaseXi();
}

// The payload a client program sends for `login`: mode, then the mask encrypted with the login's key.
QByteArray ChargeIdentification(uint8_t mode, const QString& login, const QString& loginEtendu) {
  TypeLoginCrypte l, e;
  l.SetValeur(login);
  e.SetValeur(loginEtendu);
  QByteArray masque(16, '\0');
  for (int i = 0; i < 16; ++i) masque[i] = char(i * 2 + 32 * (i % 8));
  return QByteArray(1, char(mode)) + TChiffreurClientServeur(l, e).Chiffrer(masque);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  TBaseXiUtilisateurs& base = BaseIdentificationFuzz();
  const TypeGenreProcess genre = TypeGenreProcess(data[0] % 8);
  TResultatIdentification resultat;
  (void)IdentifierClient(base, genre, data[0] >> 3,
                         QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)), resultat);
  return 0;
}

// Requests as the client programs make them: a client with its login, a
// server with the guest's and the user's logins, an unknown login.
void EcrireGrainesFuzz(const TEcrireGraineFuzz& ecrire) {
  const char client = char(TypeGenreProcess::GP_Client);
  const char serveur = char(TypeGenreProcess::GP_Serveur);
  ecrire(QStringLiteral("client"), QByteArray(1, client) + ChargeIdentification(0, QStringLiteral("SPR"), QString()));
  ecrire(QStringLiteral("serveur"),
         QByteArray(1, serveur) + ChargeIdentification(0, QStringLiteral("INV"), QStringLiteral("SPR")));
  ecrire(QStringLiteral("inconnu"), QByteArray(1, client) + ChargeIdentification(0, QStringLiteral("X"), QString()));
}
