/*
 * Finds a number's translation by key, then by old number; a miss leaves `nouveau` unchanged.
 */
#include "userbase/services/TranslateurCle.h"

bool TTranslateurCle::Chercher(const QString& cle, uint32_t ancien, uint32_t& nouveau) const {
  const auto c = FCles.constFind(cle);
  if (c == FCles.constEnd()) return false;
  const auto n = c->constFind(ancien);
  if (n == c->constEnd()) return false;
  nouveau = *n;
  return true;
}
