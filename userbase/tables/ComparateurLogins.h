#pragma once
// The order of the unique login index of the user table. Two logins are
// equal when their decrypted texts are, case folded; the order between
// different logins is that of a 64-bit digest of the folded text, then of
// the folded texts themselves, so that a search decrypts a login only the
// first time it meets it: the digests are kept by encrypted bytes (each
// encryption of a text has its own bytes, and always the same digest).
// The digests are not the logins: no clear text is kept. The store is
// emptied whenever it outgrows twice the table plus a margin, so that
// searches for unknown logins cannot make it grow without end. Comparing
// two user records needs no store: each record keeps the digest of its
// login's bytes beside them. The store is
// an open-addressed table (one probe for most look-ups), and the last two
// logins looked up are kept beside it (a search compares one model with
// many entries).

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/crypto/Cryptage.h"

class TIndexComparaison_;
class TXi;
struct TypeUtilisateur;

// Works out the digest the record keeps for its login, when it has none for
// these bytes (a record read from a file: while it is at hand).
void PreparerEmpreinteLogin(const TypeUtilisateur& utilisateur);

class TComparateurLogins {
 public:
  explicit TComparateurLogins(const TXi& table) : FTable(table) {}
  // A TFonctionComparaisonXi over two user records (`data` is the comparer).
  static int Comparer(void* data, const void* a, const void* b, int niveau);
  // A TFonctionCleXi of that order: the digest of the record's login.
  static uint64_t Cle(void* data, const void* enregistrement);
  int ComparerLogins(const TypeLoginCrypte& a, const TypeLoginCrypte& b);
  // The same for two user records, whose digests are kept in the records.
  int ComparerUtilisateurs(const TypeUtilisateur& a, const TypeUtilisateur& b);
  std::size_t TailleMemoire() const { return FEntrees.size(); }
  // The user of `index` (this comparer's) whose login equals `login`, or 0:
  // the login decrypted once, each entry's digest compared, the texts only
  // for an equal digest.
  uint32_t Rechercher(TIndexComparaison_& index, const TypeLoginCrypte& login);

 private:
  using TypeOctetsLogin = std::array<uint8_t, TypeLoginCrypte::Taille>;
  struct TEntree {
    TypeOctetsLogin Octets;
    uint64_t Empreinte;
  };
  uint64_t Empreinte(const TypeLoginCrypte& login);
  uint64_t EmpreinteStockee(const TypeOctetsLogin& octets);
  void Agrandir();

  const TXi& FTable;
  std::vector<TEntree> FEntrees;
  // Open addressing over FEntrees: 1 + the entry's place, 0 for a free slot;
  // a power of two, at most half full.
  std::vector<uint32_t> FPlaces;
  TEntree FRecents[2]{};
  bool FRecentsValides[2]{};
  int FPlusRecent = 0;
};
