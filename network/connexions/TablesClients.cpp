/*
 * Builds the indexes of three in-memory peer tables and answers lookups through them. Each
 * constructor ties its indexes to comparison functions that take untyped records. A search fills
 * the key fields of a blank model record and passes it to the index that orders on those fields,
 * which gives back record numbers, 0 meaning no match. Some searches stop at the number, others
 * also copy the record out. The level argument decides whether both keys of a two-key index must
 * match.
 */
#include "network/connexions/TablesClients.h"

#include <cstring>

namespace {

using C = TypeClientIP;

// Needs only operator< on the key type, and gives exactly -1, 0 or 1.
template <class T>
int Cmp(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}
// The cast is unchecked, so R may serve only comparisons used on tables of TypeClientIP records.
const C& R(const void* p) { return *static_cast<const C*>(p); }

// Two keys; `niveau` 1 compares the first only.
template <class A, class B>
int Deux(const A& a1, const A& b1, const B& a2, const B& b2, int niveau) {
  // A difference on the first key settles the order at any level. With (3, 10) against (3, 20),
  // level 1 returns 0, a match, while level 0 goes on to the second key and returns -1. Records
  // sharing a first key are therefore neighbours in the full order, which is what lets a level 1
  // search find them as a group.
  if (const int c = Cmp(a1, b1); c || niveau == 1) return c;
  return Cmp(a2, b2);
}

// With a single key there is nothing to shorten, so the level is ignored.
int ParIdent(void*, const void* a, const void* b, int) { return Cmp(R(a).IdentConnexion, R(b).IdentConnexion); }
int ParUtilisateur(void*, const void* a, const void* b, int n) {
  return Deux(R(a).GenreUtilisateur, R(b).GenreUtilisateur, R(a).IdentUtilisateur, R(b).IdentUtilisateur, n);
}
int ParSocket(void*, const void* a, const void* b, int n) {
  return Deux(R(a).SocketClient, R(b).SocketClient, R(a).IdentConnexion, R(b).IdentConnexion, n);
}
int ParIdentServeur(void*, const void* a, const void* b, int) {
  return Cmp(R(a).IdentConnexionServeur, R(b).IdentConnexionServeur);
}
int ParParent(void*, const void* a, const void* b, int n) {
  return Deux(R(a).IdentConnexionParent, R(b).IdentConnexionParent, R(a).IdentConnexion, R(b).IdentConnexion, n);
}
int ParAdresse(void*, const void* a, const void* b, int) {
  // The whole structure is compared, port and padding included: the same host on ports 5000 and
  // 5001 gives two different keys, and a model must carry the same padding bytes as the record to
  // match it.
  const int c = std::memcmp(&R(a).Adresse, &R(b).Adresse, sizeof(sockaddr_in));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
int ParGenreEtProfil(void*, const void* a, const void* b, int n) {
  return Deux(uint8_t(R(a).GenreClient), uint8_t(R(b).GenreClient), R(a).IdentProfilServeur, R(b).IdentProfilServeur,
              n);
}

TIndexComparaison_* Index(TXi& table, bool unique, TFonctionComparaisonXi comparaison) {
  return table.CreerHook<TIndexComparaison_>(nullptr, DeclIndexParDefaut(unique), comparaison, nullptr,
                                             QList<TInfoChamp*>());
}

std::vector<uint32_t> Correspondants(TIndexComparaison_* index, const C& modele, int niveau) {
  return index->NumerosCorrespondants(&modele, niveau);
}

// The records are in the table when the index gives their numbers.
bool Premier(const TXiTypee<C>& table, TIndexComparaison_* index, const C& modele, int niveau, uint32_t& numero,
             C& client) {
  // On failure `numero` is overwritten with 0, whereas `client` keeps its former contents.
  numero = index->ChercherNumero(&modele, niveau);
  if (numero == 0) return false;
  client = table.Ref(numero);
  return true;
}

using A = TypeClientAContacter;
// This table holds TypeClientAContacter records, so the cast is to A; R would read them as the
// wrong type.
int ParWinSocket(void*, const void* a, const void* b, int) {
  return Cmp(static_cast<const A*>(a)->WinSocket, static_cast<const A*>(b)->WinSocket);
}
// Records without a handle are left out of the index, so that several can wait.
TypeModeIndexation AvecWinSocket(void*, const void* e) {
  return static_cast<const A*>(e)->WinSocket ? TypeModeIndexation::modeUnique : TypeModeIndexation::modeNonIndexe;
}

}  // namespace

TXiClientConnecte::TXiClientConnecte() {
  FParIdent = Index(*this, true, &ParIdent);
  FParUtilisateur = Index(*this, false, &ParUtilisateur);
  FParSocket = Index(*this, false, &ParSocket);
  FParIdentServeur = Index(*this, false, &ParIdentServeur);
  FParParent = Index(*this, false, &ParParent);
  // Not unique here, unlike in TXiClientPresent: several connections may carry the same address.
  FParAdresse = Index(*this, false, &ParAdresse);
  FParGenreEtProfil = Index(*this, false, &ParGenreEtProfil);
}

uint32_t TXiClientConnecte::ChercherParIdentConnexion(int32_t identConnexion) const {
  C modele;
  modele.IdentConnexion = identConnexion;
  return FParIdent->ChercherNumero(&modele);
}

bool TXiClientConnecte::LireParIdentConnexion(int32_t identConnexion, TypeClientIP& client) const {
  const uint32_t numero = ChercherParIdentConnexion(identConnexion);
  if (numero == 0) return false;
  client = Ref(numero);
  return true;
}

bool TXiClientConnecte::ChercherParAdresse(const sockaddr_in& adresse, uint32_t& numero, TypeClientIP& client) const {
  C modele;
  modele.Adresse = adresse;
  return Premier(*this, FParAdresse, modele, 0, numero, client);
}

bool TXiClientConnecte::ChercherParSocket(int socket, uint32_t& numero, TypeClientIP& client) const {
  C modele;
  modele.SocketClient = socket;
  // Level 1 because the connection identifier is unknown; at level 0 the model's own
  // IdentConnexion would have to match too.
  return Premier(*this, FParSocket, modele, 1, numero, client);
}

bool TXiClientConnecte::RechercherParGenreEtProfilServeur(TypeGenreProcess genreClient, uint32_t identProfilServeur,
                                                          TypeClientIP& client, uint32_t& numero) const {
  C modele;
  modele.GenreClient = genreClient;
  modele.IdentProfilServeur = identProfilServeur;
  return Premier(*this, FParGenreEtProfil, modele, 0, numero, client);
}

std::vector<uint32_t> TXiClientConnecte::ListerConnexionsFilles(int32_t identConnexion) const {
  C modele;
  modele.IdentConnexionParent = identConnexion;
  std::vector<uint32_t> filles;
  // A connection may be recorded as its own parent. With identifiers 7, 8 and 9 all under parent
  // 7, asking for 7 yields the records of 8 and 9. The result holds record numbers, not connection
  // identifiers.
  for (const uint32_t numero : Correspondants(FParParent, modele, 1))
    if (Ref(numero).IdentConnexion != identConnexion) filles.push_back(numero);
  return filles;
}

std::vector<uint32_t> TXiClientConnecte::ListerConnexionsUtilisateur(uint8_t genreUtilisateur,
                                                                     uint32_t identUtilisateur) const {
  C modele;
  modele.GenreUtilisateur = genreUtilisateur;
  modele.IdentUtilisateur = identUtilisateur;
  // Level 0 requires both keys, so the same IdentUtilisateur under another GenreUtilisateur is not
  // listed.
  return Correspondants(FParUtilisateur, modele, 0);
}

std::vector<uint32_t> TXiClientConnecte::ListerParIdentConnexionServeur(int32_t identConnexionServeur) const {
  C modele;
  modele.IdentConnexionServeur = identConnexionServeur;
  return Correspondants(FParIdentServeur, modele, 0);
}

TXiClientAContacter::TXiClientAContacter() {
  FParWinSocket = CreerHook<TIndexComparaison_>(nullptr, TDeclIndex{&AvecWinSocket, nullptr}, &ParWinSocket, nullptr,
                                                QList<TInfoChamp*>());
}

uint32_t TXiClientAContacter::ChercherParWinSocket(intptr_t winSocket) const {
  // Records with a zero handle are not indexed, so zero is answered as absent without a search.
  if (winSocket == 0) return 0;
  A modele;
  modele.WinSocket = winSocket;
  return FParWinSocket->ChercherNumero(&modele);
}

TXiClientPresent::TXiClientPresent() {
  FParAdresse = Index(*this, true, &ParAdresse);
  FParIdent = Index(*this, true, &ParIdent);
}

uint32_t TXiClientPresent::ChercherParAdresse(const sockaddr_in& adresse) const {
  C modele;
  modele.Adresse = adresse;
  return FParAdresse->ChercherNumero(&modele);
}

uint32_t TXiClientPresent::ChercherParIdentConnexion(int32_t identConnexion) const {
  C modele;
  modele.IdentConnexion = identConnexion;
  return FParIdent->ChercherNumero(&modele);
}
