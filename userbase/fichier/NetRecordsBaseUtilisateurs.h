#pragma once
// The net records: what the user-base file holds for each article, field by
// field in storage order (docs/formats/base-utilisateurs.md). References
// travel as the identity of the referenced article (0: none); credentials
// as the hexadecimal text of their encrypted record; enumerations as their
// ordinal in 32 bits. Not stored: `Synchronise`, the profiles' run-time
// state, the port and family of `AdresseHote`.
//
// The ...Avant_3_0_2 and ...Avant_3_0_1 forms are those of older files; they
// are only read.

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/reflexion/InfosTypes.h"
#include "platform/crypto/Cryptage.h"
#include "userbase/articles/ArticlesBaseUtilisateurs.h"

struct TypeNetPalvex {
  uint32_t Ident = 0;
  QString Email;
  TypeMotDePasseCrypte MotDePasse;
  QString Guid;
  TypeEtatPalvex Etat = TypeEtatPalvex::EPX_DemandeCreation;
  QString Details;
  static const TTypeInfo* InfoType();
};

struct TypeNetProfilServeur {
  uint32_t Ident = 0;
  QString Nom;
  QString PortTcpEcoute;
  QString BaseAssociee;
  QString PosteHote;
  uint32_t AdresseHote = 0;  // the IPv4 address as it is held in the socket address
  bool Iconifier = false;
  bool DemarrerEnService = false;
  static const TTypeInfo* InfoType();
};

struct TypeNetUtilisateur {
  uint32_t Ident = 0;
  uint32_t GenreUtilisateur = 0;
  QString Civilite;
  QString Nom;
  QString Prenom;
  QString LoginUtilisateurHexa;  // 136 hexadecimal digits
  QString MotDePasseHexa;        // 56 hexadecimal digits
  bool MDPModifiable = false;
  bool AdminPotentiel = false;
  QString Email;
  QString NumTelephoneFixe;
  QString NumTelephonePortable;
  QString IdentifiantLDAP;
  QString IdentifiantCAS;
  uint32_t IdentPalvex = 0;
  static const TTypeInfo* InfoType();
};

struct TypeNetUtilisateurAvant_3_0_2 {
  uint32_t Ident = 0;
  uint32_t GenreUtilisateur = 0;
  QString NomUtilisateur;
  QString LoginUtilisateurHexa;
  QString MotDePasseHexa;
  bool MDPModifiable = false;
  bool AdminPotentiel = false;
  QString Email;
  QString IdentifiantLDAP;
  uint32_t IdentPalvex = 0;
  static const TTypeInfo* InfoType();
};

struct TypeNetUtilisateurAvant_3_0_1 {
  uint32_t Ident = 0;
  uint32_t GenreUtilisateur = 0;
  QString NomUtilisateur;
  QString LoginUtilisateurHexa;
  QString MotDePasseHexa;
  bool MDPModifiable = false;
  bool AdminPotentiel = false;
  QString Email;
  QString IdentifiantLDAP;
  static const TTypeInfo* InfoType();
};

struct TypeNetGroupeUtilisateurs {
  uint32_t Ident = 0;
  QString Nom;
  uint32_t Autorisations = 0;
  std::vector<uint8_t> Droits;
  bool DeconnexionAuto = false;
  uint32_t DelaiDeconnexion = 0;
  uint32_t IdentPalvex = 0;
  std::vector<uint8_t> DroitsTessel;
  static const TTypeInfo* InfoType();
};

struct TypeNetGroupeUtilisateursAvant_3_0_2 {
  uint32_t Ident = 0;
  QString Nom;
  uint32_t Autorisations = 0;
  std::vector<uint8_t> Droits;
  bool DeconnexionAuto = false;
  uint32_t DelaiDeconnexion = 0;
  uint32_t IdentPalvex = 0;
  static const TTypeInfo* InfoType();
};

struct TypeNetGroupeUtilisateursAvant_3_0_1 {
  uint32_t Ident = 0;
  QString Nom;
  uint32_t Autorisations = 0;
  std::vector<uint8_t> Droits;
  bool DeconnexionAuto = false;
  uint32_t DelaiDeconnexion = 0;
  static const TTypeInfo* InfoType();
};

// Note the order: user before group.
struct TypeNetAffectationUtilisateur {
  uint32_t Ident = 0;
  uint32_t IdentProfilServeur = 0;
  uint32_t IdentUtilisateur = 0;
  uint32_t IdentGroupeUtilisateurs = 0;
  static const TTypeInfo* InfoType();
};
