/*
 * Converts three payload structures to and from little-endian byte strings with fixed offsets.
 * Each Lire checks sizes before it fills its output, so a refused payload leaves the caller's
 * structure as it was. The offsets read in Lire must stay in step with the order of the appends in
 * the matching Ecrire.
 */
#include "network/trames/ChargesOrdres.h"

#include <cstring>

#include "foundation/noyau/CodageOctets.h"

using namespace CodageOctets;

QByteArray TypeDeconnexion::Ecrire() const {
  // The zero fill supplies bytes 1 to 7, which nothing below writes; the double then starts at
  // offset 8.
  QByteArray s(Taille, '\0');
  auto* b = reinterpret_cast<uint8_t*>(s.data());
  b[0] = uint8_t(Cause);
  EcrireDoubleLE(b + 8, DateHeure);
  return s;
}

bool TypeDeconnexion::Lire(const void* donnees, uint32_t taille, TypeDeconnexion& deconnexion) {
  if (taille != uint32_t(Taille)) return false;
  const auto* b = static_cast<const uint8_t*>(donnees);
  deconnexion.Cause = TypeModeDeconnexionApplicatif(b[0]);
  deconnexion.DateHeure = LireDoubleLE(b + 8);
  return true;
}

QByteArray TypeEnvoiOrdreReseau::Ecrire() const {
  QByteArray s;
  // The header's 277 bytes are 1 + 1 + 4 + 1 + 258 + 4 + 4 + 4, so the order's size lands at
  // offset 273, where Lire looks for it.
  s.reserve(TailleEntete + Ordre.size());
  s.append(char(1));
  s.append(char(0));
  CodageOctets::AjouterValeurLE(s, uint32_t(Canal.IdentConnexion));
  s.append(char(Canal.Genre));
  s.append(reinterpret_cast<const char*>(&NomClasse), qsizetype(sizeof NomClasse));
  CodageOctets::AjouterValeurLE(s, uint32_t(DrapeauxEnvoi));
  CodageOctets::AjouterValeurLE(s, uint32_t(IdentInterlocuteur));
  CodageOctets::AjouterValeurLE(s, uint32_t(Ordre.size()));
  s.append(Ordre);
  return s;
}

bool TypeEnvoiOrdreReseau::Lire(const void* donnees, uint32_t taille, TypeEnvoiOrdreReseau& envoi) {
  if (taille < uint32_t(TailleEntete)) return false;
  const auto* b = static_cast<const uint8_t*>(donnees);
  if (b[0] != 1) return false;
  const uint32_t n = LireLE<uint32_t>(b + 273);
  // The length test above keeps this subtraction from wrapping. With taille 300, n may be at most
  // 23; a smaller n is accepted and the bytes after the order are ignored.
  if (n > taille - uint32_t(TailleEntete)) return false;
  envoi.Canal.IdentConnexion = LireLE<int32_t>(b + 2);
  envoi.Canal.Genre = TypeGenreEchange(b[6]);
  std::memcpy(&envoi.NomClasse, b + 7, sizeof envoi.NomClasse);
  envoi.DrapeauxEnvoi = LireLE<uint32_t>(b + 265);
  envoi.IdentInterlocuteur = LireLE<uint32_t>(b + 269);
  envoi.Ordre = QByteArray(reinterpret_cast<const char*>(b + TailleEntete), qsizetype(n));
  return true;
}

QByteArray TypeReponseOrdreReseau::Ecrire() const {
  QByteArray s;
  s.reserve(TailleEntete + Reponse.size());
  s.append(reinterpret_cast<const char*>(&NomClasse), qsizetype(sizeof NomClasse));
  CodageOctets::AjouterValeurLE(s, uint32_t(Reponse.size()));
  s.append(Reponse);
  return s;
}

bool TypeReponseOrdreReseau::Lire(const void* donnees, uint32_t taille, TypeReponseOrdreReseau& reponse) {
  if (taille < uint32_t(TailleEntete)) return false;
  const auto* b = static_cast<const uint8_t*>(donnees);
  const uint32_t n = LireLE<uint32_t>(b + 258);
  if (n > taille - uint32_t(TailleEntete)) return false;
  std::memcpy(&reponse.NomClasse, b, sizeof reponse.NomClasse);
  // The answer is copied, so the structure does not depend on the received buffer afterwards.
  reponse.Reponse = QByteArray(reinterpret_cast<const char*>(b + TailleEntete), qsizetype(n));
  return true;
}
