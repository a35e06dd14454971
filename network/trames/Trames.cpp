/*
 * Builds and parses the inner frame, and puts the outer header in front of data that is already
 * compressed or encrypted. Fields sit at fixed offsets, so ConstruireTrameInterne and
 * LireTrameInterne must change together.
 */
#include "network/trames/Trames.h"

#include <cstring>

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/CodageOctets.h"
#include "foundation/noyau/Exceptions.h"

RESOURCESTRING(Trames_RS_TrameInterneTronquee, "Trame interne tronquée");

using namespace CodageOctets;

QByteArray ConstruireTrameInterne(uint8_t version, uint32_t code, const TypeInfosEchange& canal, const void* parametre,
                                  int32_t taille) {
  // A negative size is sent as an empty payload, and `parametre` may then be null because the copy
  // is skipped.
  if (taille < 0) taille = 0;
  QByteArray t(Trames::TailleEnteteInterne + taille, '\0');
  auto* b = reinterpret_cast<uint8_t*>(t.data());
  b[0] = version == 0 ? Trames::Version : version;
  b[1] = 0;
  EcrireLE(b + 2, code);
  EcrireLE(b + 6, canal.IdentConnexion);
  b[10] = uint8_t(canal.Genre);
  EcrireLE(b + 11, taille);
  if (taille > 0) std::memcpy(b + Trames::TailleEnteteInterne, parametre, std::size_t(taille));
  return t;
}

TypeTrameInterne LireTrameInterne(const QByteArray& donnees) {
  if (donnees.size() < Trames::TailleEnteteInterne) throw Exception(ChargerChaine(Trames_RS_TrameInterneTronquee));
  const auto* b = reinterpret_cast<const uint8_t*>(donnees.constData());
  const int32_t n = LireLE<int32_t>(b + 11);
  // Subtracting on the right avoids the overflow that n + 15 could cause for a huge n. With 40
  // bytes received, n = 25 passes and 26 throws.
  if (n < 0 || n > donnees.size() - Trames::TailleEnteteInterne)
    throw Exception(ChargerChaine(Trames_RS_TrameInterneTronquee));
  TypeTrameInterne t;
  t.Code = LireLE<uint32_t>(b + 2);
  t.Canal.IdentConnexion = LireLE<int32_t>(b + 6);
  t.Canal.Genre = TypeGenreEchange(b[10]);
  t.Parametre = donnees.mid(Trames::TailleEnteteInterne, n);
  return t;
}

QByteArray ConstruireTrameExterne(uint8_t format, const QByteArray& donnees) {
  QByteArray t(Trames::TailleEnteteExterne, '\0');
  auto* b = reinterpret_cast<uint8_t*>(t.data());
  b[0] = Trames::Version;
  b[1] = format;
  EcrireLE(b + 2, int32_t(donnees.size()));
  t.append(donnees);
  return t;
}
