#pragma once
// The payloads of CM_DECONNEXION and of the serialised network orders
// (docs/formats/trames-reseau.md).
//
//   CM_DECONNEXION (16)     := cause(u8) | 7 zero | date and time (IEEE double, days since 1899-12-30)
//   CM_ENVOYER_OrdreReseau  := 1(u8) | 0(u8) | IdentConnexion(i32) | Genre(u8) | class name (TypeChaineCourte128, 258)
//                              | sending flags(u32) | interlocutor(u32) | N(u32) | serialised order(N)   -- 277 + N
//   CM_REPONDRE_OrdreReseau := class name (258) | N(u32) | serialised answer(N)                          -- 262 + N

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "foundation/dates/DateTime.h"
#include "network/ordres/InfosEchange.h"
#include "serialisation/chainescourtes/ChainesCourtes.h"

enum class TypeModeDeconnexionApplicatif : uint8_t {
  MDA_Aucun = 0,
  MDA_Silencieux = 1,
  MDA_DeconnexionParAdministrateur = 2,
  // 3 is not used.
  MDA_ArretFonctionServeur = 4,
  MDA_VersionsIncompatibles = 5,
  MDA_AdresseIpInterdite = 6,
  MDA_AdresseIpInterditeACeTypeDeClient = 7,
  MDA_AdresseIpBlacklistee = 8,
  MDA_DeconnexionParAdministrateurAvantRedemarrage = 9,
};

struct TypeDeconnexion {
  static constexpr int Taille = 16;
  TypeModeDeconnexionApplicatif Cause = TypeModeDeconnexionApplicatif::MDA_Aucun;
  TDateTime DateHeure = 0;

  QByteArray Ecrire() const;
  static bool Lire(const void* donnees, uint32_t taille, TypeDeconnexion& deconnexion);
};

struct TypeEnvoiOrdreReseau {
  static constexpr int TailleEntete = 277;
  TypeInfosEchange Canal;
  TypeChaineCourte128 NomClasse;
  uint32_t DrapeauxEnvoi = 0;
  uint32_t IdentInterlocuteur = 0;
  QByteArray Ordre;

  QByteArray Ecrire() const;
  // False when shorter than the header, the version is not 1 or N exceeds what follows.
  static bool Lire(const void* donnees, uint32_t taille, TypeEnvoiOrdreReseau& envoi);
};

struct TypeReponseOrdreReseau {
  static constexpr int TailleEntete = 262;
  TypeChaineCourte128 NomClasse;
  QByteArray Reponse;

  QByteArray Ecrire() const;
  static bool Lire(const void* donnees, uint32_t taille, TypeReponseOrdreReseau& reponse);
};
