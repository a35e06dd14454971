#pragma once
// Files of the older user-base layout built byte by byte: tables, records at
// the offsets of their version, short strings, encrypted credential fields.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/noyau/CodageOctets.h"
#include "foundation/texte/Encodages.h"
#include "platform/crypto/Cryptage.h"

class TFichierAncienEssai {
 public:
  TFichierAncienEssai& U32(uint32_t v) {
    const size_t p = Octets.size();
    Octets.resize(p + 4);
    CodageOctets::EcrireLE(Octets.data() + p, v);
    return *this;
  }
  // A table head: record version, count, identity counter.
  TFichierAncienEssai& Table(uint32_t version, int32_t nombre, uint32_t compteur = 100) {
    return U32(version).U32(uint32_t(nombre)).U32(compteur);
  }
  // A record of `taille` zero bytes; its offset is kept for the writers below.
  TFichierAncienEssai& Enregistrement(int taille, uint32_t ident) {
    FDebut = Octets.size();
    Octets.resize(FDebut + size_t(taille));
    CodageOctets::EcrireLE(Octets.data() + FDebut, ident);
    return *this;
  }
  TFichierAncienEssai& Octet(int decalage, uint8_t v) {
    Octets[FDebut + size_t(decalage)] = v;
    return *this;
  }
  TFichierAncienEssai& Mot(int decalage, uint16_t v) {
    CodageOctets::EcrireLE(Octets.data() + FDebut + size_t(decalage), v);
    return *this;
  }
  TFichierAncienEssai& Long(int decalage, uint32_t v) {
    CodageOctets::EcrireLE(Octets.data() + FDebut + size_t(decalage), v);
    return *this;
  }
  TFichierAncienEssai& Ansi(int decalage, const QString& texte) {
    const QByteArray a = VersWindows1252(texte);
    Octets[FDebut + size_t(decalage)] = uint8_t(a.size());
    std::memcpy(Octets.data() + FDebut + size_t(decalage) + 1, a.constData(), size_t(a.size()));
    return *this;
  }
  TFichierAncienEssai& Large(int decalage, const QString& texte) {
    CodageOctets::EcrireLE(Octets.data() + FDebut + size_t(decalage), uint16_t(texte.size()));
    std::memcpy(Octets.data() + FDebut + size_t(decalage) + 2, texte.utf16(), size_t(texte.size()) * 2);
    return *this;
  }
  // An older credential field of `taille` bytes holding `texte` encrypted.
  TFichierAncienEssai& Crypte(int decalage, const QString& texte, int taille) {
    const QByteArray a = VersWindows1252(texte);
    CrypterTampon(reinterpret_cast<const uint8_t*>(a.constData()), int(a.size()),
                  Octets.data() + FDebut + size_t(decalage), true, taille);
    return *this;
  }
  TFichierAncienEssai& Copie(int decalage, const uint8_t* octets, int nombre) {
    std::memcpy(Octets.data() + FDebut + size_t(decalage), octets, size_t(nombre));
    return *this;
  }
  TFichierAncienEssai& Fin(uint32_t marque) { return U32(marque); }
  // Empty tables, with their end marks.
  TFichierAncienEssai& ProfilsVides(uint32_t version = 1) { return Table(version, 0).Fin(555); }
  TFichierAncienEssai& UtilisateursVides(uint32_t version = 1) { return Table(version, 0).Fin(666); }
  TFichierAncienEssai& GroupesVides(uint32_t version = 1) { return Table(version, 0).Fin(666); }
  TFichierAncienEssai& AffectationsVides() { return Table(1, 0).Fin(555); }

  std::vector<uint8_t> Octets;

 private:
  size_t FDebut = 0;
};
