#pragma once
// The Xi tables of the transports' peers.
//
// TXiClientConnecte (the TCP server's connections), seven indexes: unique on
// IdentConnexion; (GenreUtilisateur, IdentUtilisateur); (SocketClient,
// IdentConnexion); IdentConnexionServeur; (IdentConnexionParent,
// IdentConnexion); Adresse (its 16 bytes as memory); (GenreClient,
// IdentProfilServeur). A search given only the first key of a two-key index
// matches whatever the second.
// TXiClientAContacter: unique on WinSocket among the records that have one.
// TXiClientPresent (the UDP server's peers): unique on Adresse and on IdentConnexion.
// Main thread only.

#include <vector>

#include "database/xi/IndexComparaison.h"
#include "database/xi/Xi.h"
#include "network/connexions/ClientIP.h"

class TXiClientConnecte : public TXiTypee<TypeClientIP> {
 public:
  static constexpr const char* NomClasse = "TXiClientConnecte";
  TXiClientConnecte();
  const char* ClassName() const override { return NomClasse; }

  // 0 when absent.
  uint32_t ChercherParIdentConnexion(int32_t identConnexion) const;
  bool LireParIdentConnexion(int32_t identConnexion, TypeClientIP& client) const;
  // The first connection of that address in index order.
  bool ChercherParAdresse(const sockaddr_in& adresse, uint32_t& numero, TypeClientIP& client) const;
  bool ChercherParSocket(int socket, uint32_t& numero, TypeClientIP& client) const;
  bool RechercherParGenreEtProfilServeur(TypeGenreProcess genreClient, uint32_t identProfilServeur,
                                         TypeClientIP& client, uint32_t& numero) const;
  // The connections whose IdentConnexionParent is `identConnexion`, itself excluded.
  std::vector<uint32_t> ListerConnexionsFilles(int32_t identConnexion) const;
  // The connections of one user.
  std::vector<uint32_t> ListerConnexionsUtilisateur(uint8_t genreUtilisateur, uint32_t identUtilisateur) const;
  std::vector<uint32_t> ListerParIdentConnexionServeur(int32_t identConnexionServeur) const;

 private:
  TIndexComparaison_* FParIdent = nullptr;
  TIndexComparaison_* FParUtilisateur = nullptr;
  TIndexComparaison_* FParSocket = nullptr;
  TIndexComparaison_* FParIdentServeur = nullptr;
  TIndexComparaison_* FParParent = nullptr;
  TIndexComparaison_* FParAdresse = nullptr;
  TIndexComparaison_* FParGenreEtProfil = nullptr;
};

class TXiClientAContacter : public TXiTypee<TypeClientAContacter> {
 public:
  static constexpr const char* NomClasse = "TXiClientAContacter";
  TXiClientAContacter();
  const char* ClassName() const override { return NomClasse; }
  uint32_t ChercherParWinSocket(intptr_t winSocket) const;

 private:
  TIndexComparaison_* FParWinSocket = nullptr;
};

class TXiClientPresent : public TXiTypee<TypeClientIP> {
 public:
  static constexpr const char* NomClasse = "TXiClientPresent";
  TXiClientPresent();
  const char* ClassName() const override { return NomClasse; }
  uint32_t ChercherParAdresse(const sockaddr_in& adresse) const;
  uint32_t ChercherParIdentConnexion(int32_t identConnexion) const;

 private:
  TIndexComparaison_* FParAdresse = nullptr;
  TIndexComparaison_* FParIdent = nullptr;
};
