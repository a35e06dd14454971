// The server's messages (order 0x12): sending, and the relay between the
// connections of one login.

#include "foundation/dates/Horloge.h"
#include "network/composant/BRServeur.h"

namespace {

// The logged-in connections of that login (decrypted, compared exactly), but
// those whose parent is `exclue`.
std::vector<int32_t> ConnexionsDuLoginServeur(const TCommunicationTcpServeur& tcp, const QString& login,
                                              int32_t exclue) {
  std::vector<int32_t> idents;
  const TXiClientConnecte* table = tcp.GetConnexions();
  // No table or an empty login gives an empty list, so the callers' loops then send nothing.
  if (!table || login.isEmpty()) return idents;
  for (uint32_t numero : table->ListeNumerosArticles()) {
    const TypeClientIP& c = table->Ref(numero);
    // The test is on the parent: with `exclue` 7, connection 7 whose parent is itself and
    // connection 9 reached through 7 are both left out.
    if (c.EstLogue() && c.IdentConnexionParent != exclue && c.Login.GetValeur() == login)
      idents.push_back(c.IdentConnexion);
  }
  return idents;
}

}  // namespace

// Addresses a single connection: its identifier goes into the message and also selects the
// channel. The login field is left at its default.
void TBRServeur::EnvoyerMessage(int32_t identConnexion, uint8_t genre, int32_t valeur, const QString& texte) {
  TypeMessageServeur m;
  m.Genre = genre;
  m.Cible = identConnexion;
  m.DateHeure = HorlogeCourante().Maintenant();
  m.Texte = texte;
  m.Valeur = valeur;
  GetTransportTcp()->EnvoyerMessage(GetTransportTcp()->GetCanalUnique(identConnexion), m.Ecrire());
}

void TBRServeur::EnvoyerMessageAuLogin(const TypeLoginCrypte& login, const QString& texte) {
  TypeMessageServeur m;
  m.Login = login;
  m.DateHeure = HorlogeCourante().Maintenant();
  m.Texte = texte;
  // Encoded once, as each recipient gets the same bytes; kind, target and value keep their default
  // of 0.
  const QByteArray octets = m.Ecrire();
  TCommunicationTcpServeur* tcp = GetTransportTcp();
  for (int32_t ident : ConnexionsDuLoginServeur(*tcp, login.GetValeur(), 0))
    tcp->EnvoyerMessage(tcp->GetCanalUnique(ident), octets);
}

// Each path returns true: a message that is refused is dropped without an answer to its sender.
bool TBRServeur::TraiterEnvoiMessage(const sockaddr_in&, const TypeInfosEchange& canal, const void* p, uint32_t n) {
  TCommunicationTcpServeur* tcp = GetTransportTcp();
  TypeMessageServeur m;
  uint32_t numero = 0;
  TypeClientIP emetteur;
  if (!TypeMessageServeur::Lire(p, n, m) || m.Cible != 0) return true;
  // Only a logged-in sender, and only for its own login.
  if (!tcp->LireConnexion(canal.IdentConnexion, numero, emetteur) || !emetteur.EstLogue()) return true;
  // The login comes from the connection's record and the one in the message must equal it, so a
  // peer cannot write to another login.
  const QString login = emetteur.Login.GetValeur();
  if (login.isEmpty() || m.Login.GetValeur() != login) return true;
  // The received bytes are relayed as they came, so the sender's kind, time and value are not
  // rewritten.
  const QByteArray octets(static_cast<const char*>(p), qsizetype(n));
  for (int32_t ident : ConnexionsDuLoginServeur(*tcp, login, emetteur.IdentConnexion))
    tcp->EnvoyerMessage(tcp->GetCanalUnique(ident), octets);
  return true;
}
