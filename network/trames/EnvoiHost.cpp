/*
 * Converts host records between their in-memory structs and the packed wire layouts. Strings are
 * copied as raw bytes while integers go through the little-endian helpers, so the order of the
 * statements in each function is the format itself. Writers append to a growing array; readers
 * move a cursor through data whose total size was checked first, as the cursor helpers do no
 * bounds check of their own.
 */
#include "network/trames/EnvoiHost.h"

#include <cstring>

#include "foundation/noyau/CodageOctets.h"

using namespace CodageOctets;

namespace {

// T must have the same bytes in memory as on the wire, with no padding; integers go through
// AjouterValeurLE instead.
template <class T>
void Copier(QByteArray& sortie, const T& valeur) {
  sortie.append(reinterpret_cast<const char*>(&valeur), qsizetype(sizeof(T)));
}

template <class T>
void Extraire(const uint8_t*& p, T& valeur) {
  // Copying with memcpy allows for `p` being unaligned, which is common with packed fields.
  std::memcpy(&valeur, p, sizeof(T));
  p += sizeof(T);
}

void AjouterNumeros(QByteArray& sortie, const TypeNetVersion& v) {
  AjouterValeurLE(sortie, uint32_t(v.NoVersion));
  AjouterValeurLE(sortie, uint32_t(v.NoSousVersion));
  AjouterValeurLE(sortie, uint32_t(v.NoRelease));
  AjouterValeurLE(sortie, uint32_t(v.NoSousRelease));
}

void AjouterVersion(QByteArray& sortie, const TypeNetVersion& v) {
  Copier(sortie, v.NomApplication);
  AjouterNumeros(sortie, v);
}

void LireVersion(const uint8_t*& p, TypeNetVersion& v) {
  Extraire(p, v.NomApplication);
  v.NoVersion = LireLE<uint32_t>(p);
  v.NoSousVersion = LireLE<uint32_t>(p + 4);
  v.NoRelease = LireLE<uint32_t>(p + 8);
  v.NoSousRelease = LireLE<uint32_t>(p + 12);
  p += 16;
}

}  // namespace

QByteArray TypeEnvoiHostClient::Ecrire() const {
  QByteArray s;
  s.append(char(GenreProcess));
  s.append(char(GenreProduit));
  Copier(s, Host);
  AjouterVersion(s, Version);
  return s;
}

QByteArray TypeEnvoiHostServeur::Ecrire() const {
  QByteArray s;
  Copier(s, NomFichier);
  Copier(s, Host);
  AjouterValeurLE(s, PortTCP);
  AjouterVersion(s, VersionBase);
  AjouterValeurLE(s, uint32_t(IdentProfilServeur));
  Copier(s, IdentifiantBase);
  return s;
}

QByteArray TypeEnvoiHostServeur::EcrireAncien() const {
  QByteArray s;
  Copier(s, NomFichier);
  Copier(s, Host);
  AjouterValeurLE(s, PortTCP);
  // Four zero bytes stand where the current form has the application name: 51 + 32 + 2 + 4 + 16 +
  // 4 = 109.
  s.append(4, '\0');
  AjouterNumeros(s, VersionBase);
  AjouterValeurLE(s, uint32_t(IdentProfilServeur));
  return s;
}

bool TypeEnvoiHostServeur::Lire(const void* donnees, uint32_t taille, TypeEnvoiHostServeur& host) {
  if (taille != uint32_t(Taille)) return false;
  const auto* p = static_cast<const uint8_t*>(donnees);
  Extraire(p, host.NomFichier);
  Extraire(p, host.Host);
  host.PortTCP = LireLE<uint16_t>(p);
  p += 2;
  LireVersion(p, host.VersionBase);
  host.IdentProfilServeur = LireLE<uint32_t>(p);
  p += 4;
  Extraire(p, host.IdentifiantBase);
  return true;
}

bool ConvertirHostClient(const void* donnees, uint32_t taille, TypeProduitBrenmoor genreProduitLocal,
                         TypeEnvoiHostClient& host) {
  const auto* p = static_cast<const uint8_t*>(donnees);
  // Filled locally and copied out only at the end, so `host` is untouched when the size is
  // refused.
  TypeEnvoiHostClient h;
  switch (taille) {
    case TypeEnvoiHostClient::Taille:
      h.GenreProcess = TypeGenreProcess(*p++);
      h.GenreProduit = TypeProduitBrenmoor(*p++);
      Extraire(p, h.Host);
      LireVersion(p, h.Version);
      break;
    case TypeEnvoiHostClient::TailleAncienne:
      h.GenreProcess = TypeGenreProcess(*p++);
      h.GenreProduit = genreProduitLocal;
      Extraire(p, h.Host);
      LireVersion(p, h.Version);
      break;
    case TypeEnvoiHostClient::TailleTresAncienne:
      h.GenreProcess = TypeGenreProcess(*p++);
      h.GenreProduit = genreProduitLocal;
      Extraire(p, h.Host);
      // This form has no application name, so h.Version.NomApplication keeps its default; 1 + 32 +
      // 4 + 16 = 53.
      p += 4;
      h.Version.NoVersion = LireLE<uint32_t>(p);
      h.Version.NoSousVersion = LireLE<uint32_t>(p + 4);
      h.Version.NoRelease = LireLE<uint32_t>(p + 8);
      h.Version.NoSousRelease = LireLE<uint32_t>(p + 12);
      break;
    default: return false;
  }
  host = h;
  return true;
}
