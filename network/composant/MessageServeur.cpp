/*
 * Converts a server message to and from its fixed-size block; Ecrire and Lire use the same
 * offsets, so a change to one must be mirrored in the other.
 */
#include "network/composant/MessageServeur.h"

#include <cstring>

#include "foundation/noyau/CodageOctets.h"
#include "serialisation/chainescourtes/ChainesCourtes.h"

QByteArray TypeMessageServeur::Ecrire() const {
  QByteArray o(Taille, '\0');
  auto* b = reinterpret_cast<uint8_t*>(o.data());
  b[0] = Genre;
  CodageOctets::EcrireLE(b + 8, uint32_t(Cible));
  std::memcpy(b + 80, &Login, sizeof Login);
  CodageOctets::EcrireDoubleLE(b + 152, DateHeure);
  // The length byte and 255 characters fill 160 to 415, just before the value at 416.
  ChaineAnsiEnChaineCourte(b + 160, Texte.left(255), 255);
  CodageOctets::EcrireLE(b + 416, uint32_t(Valeur));
  return o;
}

bool TypeMessageServeur::Lire(const void* p, uint32_t n, TypeMessageServeur& m) {
  // Checked first, since the reads below use fixed offsets.
  if (n != uint32_t(Taille)) return false;
  const auto* b = static_cast<const uint8_t*>(p);
  m.Genre = b[0];
  m.Cible = CodageOctets::LireLE<int32_t>(b + 8);
  std::memcpy(&m.Login, b + 80, sizeof m.Login);
  m.DateHeure = CodageOctets::LireDoubleLE(b + 152);
  m.Texte = TexteChaineCourteAnsiBorne(b + 160, 255);
  m.Valeur = CodageOctets::LireLE<int32_t>(b + 416);
  return true;
}
