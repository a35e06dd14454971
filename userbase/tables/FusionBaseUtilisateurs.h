#pragma once
// The merge of a user base B into a base A: afterwards each table of A holds
// exactly the articles of B's table, each under B's identity. An article of
// A whose identity B also has takes B's values in place (same number); one
// that B lacks is deleted; one only in B is added. Each reference of B's
// records is translated through identities: the identity of the referenced
// article in B, then the number of the article of that identity in A (0
// when either is missing).
//
// The tables are merged in the base's order (Palvex accounts, users, groups,
// profiles, assignments), each one wholly before the next, so that the
// references of a table are translated into tables already merged. Within a
// table: replacements and insertions in B's number order, then the deletion
// of the articles B lacks, then one more attempt at the changes that a
// unique index refused while those articles still held their keys.
//
// Plain operations throughout (no reference check, no persistence, nothing
// announced). An article whose required reference translates to 0 (B may be
// inconsistent), or whose change is refused twice, is left out and reported.
// The identity counters of A end no lower than B's.

#include <QString>
#include <cstdint>
#include <vector>

class TBaseXiUtilisateurs;

struct TypeArticleIgnoreFusion {
  QString Table;  // the class of the table
  uint32_t Ident = 0;
  QString Raison;
  friend bool operator==(const TypeArticleIgnoreFusion&, const TypeArticleIgnoreFusion&) = default;
};

struct TypeRapportFusionBaseUtilisateurs {
  std::vector<TypeArticleIgnoreFusion> ArticlesIgnores;
  bool Complet() const { return ArticlesIgnores.empty(); }
};

TypeRapportFusionBaseUtilisateurs FusionnerBaseUtilisateurs(TBaseXiUtilisateurs& a, TBaseXiUtilisateurs& b);
