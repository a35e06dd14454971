#pragma once
// The host records of CM_ENVOYER_HOST (code 6), told apart by their size
// (docs/formats/trames-reseau.md). In memory with natural alignment; on the
// wire packed, written and read here field by field.
//
//   client, 306 := GenreProcess(1) | GenreProduit(1) | Host(32) | Version(272)
//   client, 305 := GenreProcess(1) | Host(32) | Version(272)
//   client, 53  := GenreProcess(1) | Host(32) | 4 ignored | NoVersion | NoSousVersion | NoRelease | NoSousRelease
//   server, 402 := NomFichier(51) | Host(32) | PortTCP(u16) | VersionBase(272) | IdentProfilServeur(u32)
//                  | IdentifiantBase(41)
//   server, 109 := NomFichier(51) | Host(32) | PortTCP(u16) | 4 zero | the four numbers of VersionBase
//                  | IdentProfilServeur(u32)

#include <QByteArray>
#include <cstdint>

#include "serialisation/chainescourtes/ChainesCourtes.h"
#include "serialisation/chainescourtes/NetVersion.h"

enum class TypeGenreProcess : uint8_t {
  GP_Inconnu = 0,
  GP_Controleur,
  GP_Serveur,
  GP_Client,
  GP_ServeurHttp,
  GP_Relais,
  GP_ServiceWeb
};
enum class TypeProduitBrenmoor : uint8_t {
  PBR_NONASSIGNE = 0,
  PBR_ORBELLE,
  PBR_TESSEL,
  PBR_LUMARO,
  PBR_KV,
  PBR_BASEUTILISATEUR,
  PBR_CSTEST,
  PBR_OUTIL
};

struct TypeEnvoiHostClient {
  static constexpr int Taille = 306;
  static constexpr int TailleAncienne = 305;
  static constexpr int TailleTresAncienne = 53;
  TypeGenreProcess GenreProcess = TypeGenreProcess::GP_Inconnu;
  TypeProduitBrenmoor GenreProduit = TypeProduitBrenmoor::PBR_NONASSIGNE;
  TypeChaineCourte31Ansi Host;
  TypeNetVersion Version;

  QByteArray Ecrire() const;  // 306 bytes
};

struct TypeEnvoiHostServeur {
  static constexpr int Taille = 402;
  static constexpr int TailleAncienne = 109;
  TypeChaineCourte50Ansi NomFichier;
  TypeChaineCourte31Ansi Host;
  uint16_t PortTCP = 0;
  TypeNetVersion VersionBase;
  uint32_t IdentProfilServeur = 0;
  TypeChaineCourte40Ansi IdentifiantBase;

  QByteArray Ecrire() const;        // 402 bytes
  QByteArray EcrireAncien() const;  // 109 bytes, for a peer that sent the 53-byte record
  // False unless exactly 402 bytes.
  static bool Lire(const void* donnees, uint32_t taille, TypeEnvoiHostServeur& host);
};

// A 53-, 305- or 306-byte client record in the 306-byte form; false for any
// other size. The older forms take `genreProduitLocal`.
bool ConvertirHostClient(const void* donnees, uint32_t taille, TypeProduitBrenmoor genreProduitLocal,
                         TypeEnvoiHostClient& host);
