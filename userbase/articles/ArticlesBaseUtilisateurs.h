#pragma once
// The records of the user base and their enumerations.
//
// Every record starts with `Ident`, the identity given once at creation and
// kept by every copy of the base. A field named Numero... holds the article
// number of an article of another table of the same base (0: none); it is
// only meaningful in this base in memory. `Synchronise` is the mark of a
// merge. Logins and passwords are held encrypted only.
//
// A record's members default to zero (the cleared record); Nouvel...()
// gives the record a new article starts from. Enumerations take one byte
// and keep the order of their values.

#include <netinet/in.h>

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/dates/DateTime.h"
#include "foundation/reflexion/InfosTypes.h"
#include "platform/crypto/Cryptage.h"

enum class TypeGenreUtilisateur : uint8_t { GU_SuperUtilisateur, GU_Invite, GU_ENT, GU_SSO, GU_Standard };
enum class TypeGenreAutorisation : uint8_t { GA_Admin, GA_Modif, GA_ModifRestreinte, GA_Consult };
enum class TypeEtatPalvex : uint8_t {
  EPX_DemandeCreation,
  EPX_EchecCreation,
  EPX_Normal,
  EPX_DemandeModification,
  EPX_EchecModification,
  EPX_Fantome,
  EPX_DemandeSuppression
};
// The kind of change announced on the notifier lists.
enum class TypeGenreModif : uint8_t { GM_Creation, GM_Modification, GM_Suppression };

const TTypeInfo* InfoType(TypeGenreUtilisateur*);
const TTypeInfo* InfoType(TypeGenreAutorisation*);
const TTypeInfo* InfoType(TypeEtatPalvex*);
const TTypeInfo* InfoType(TypeGenreModif*);

// The delay before a group's users are disconnected, in seconds, of a new group.
inline constexpr uint32_t DelaiDeconnexionParDefaut = 900;

struct TypeUtilisateur {
  uint32_t Ident = 0;
  TypeGenreUtilisateur GenreUtilisateur = TypeGenreUtilisateur::GU_SuperUtilisateur;
  QString Civilite;
  QString Nom;  // must not be empty
  QString Prenom;
  TypeLoginCrypte LoginUtilisateur;  // unique in the table, must not be empty
  // The login index's digest of LoginUtilisateur with the bytes it was made
  // from (ComparateurLogins.h): neither a field of the record nor stored;
  // beside the login, which a comparison reads with it.
  struct TEmpreinteLogin {
    uint64_t Valeur = 0;
    bool Valide = false;
    std::array<uint8_t, TypeLoginCrypte::Taille> Octets{};
  };
  mutable TEmpreinteLogin EmpreinteLogin;
  TypeMotDePasseCrypte MotDePasse;
  bool MDPModifiable = false;
  bool AdminPotentiel = false;  // may be given the administration group
  QString Email;
  QString NumTelephoneFixe;
  QString NumTelephonePortable;
  QString IdentifiantLDAP;
  QString IdentifiantCAS;
  uint32_t NumeroPalvex = 0;
  bool Synchronise = false;
  static const TTypeInfo* InfoType();
};

struct TypeGroupeUtilisateurs {
  uint32_t Ident = 0;
  QString Nom;  // unique in the table
  TypeGenreAutorisation Autorisations = TypeGenreAutorisation::GA_Admin;
  std::vector<uint8_t> Droits;  // functional rights: a 256-bit set in 32 bytes, empty for none
  bool DeconnexionAuto = false;
  uint32_t DelaiDeconnexion = 0;  // seconds
  bool Synchronise = false;
  uint32_t NumeroPalvex = 0;
  std::vector<uint8_t> DroitsTessel;  // opaque here
  static const TTypeInfo* InfoType();
};

struct TypeProfilServeur {
  uint32_t Ident = 0;
  QString Nom;            // unique in the table
  QString PortTcpEcoute;  // as text, unique in the table
  QString BaseAssociee;
  QString PosteHote;
  sockaddr_in AdresseHote{};  // of the connection that loaded the timetable; zero for none
  bool Charge = false;        // run-time state, not stored in the file
  bool EnService = false;     // run-time state
  bool Iconifier = false;
  bool DemarrerEnService = false;
  TDateTime HeureActivation = 0;  // run-time state
  bool Synchronise = false;
  static const TTypeInfo* InfoType();
};

struct TypeAffectationUtilisateur {
  uint32_t Ident = 0;
  uint32_t NumeroProfilServeur = 0;       // required
  uint32_t NumeroGroupeUtilisateurs = 0;  // required
  uint32_t NumeroUtilisateur = 0;         // required
  bool Synchronise = false;
  static const TTypeInfo* InfoType();
};

struct TypePalvex {
  uint32_t Ident = 0;
  QString Email;
  TypeMotDePasseCrypte MotDePasse;
  QString Guid;  // given by the online service once the account exists
  TypeEtatPalvex Etat = TypeEtatPalvex::EPX_DemandeCreation;
  QString Details;  // text of the last failure
  bool Synchronise = false;
  static const TTypeInfo* InfoType();
};

// The defaults of a new article applied to a record (its other fields kept).
void AppliquerDefautsUtilisateur(TypeUtilisateur& utilisateur);
void AppliquerDefautsGroupeUtilisateurs(TypeGroupeUtilisateurs& groupe);
void AppliquerDefautsProfilServeur(TypeProfilServeur& profil);
void AppliquerDefautsAffectationUtilisateur(TypeAffectationUtilisateur& affectation);
void AppliquerDefautsPalvex(TypePalvex& palvex);

// A cleared record with the defaults of a new article.
TypeUtilisateur NouvelUtilisateur();
TypeGroupeUtilisateurs NouveauGroupeUtilisateurs();
TypeProfilServeur NouveauProfilServeur();
TypeAffectationUtilisateur NouvelleAffectationUtilisateur();
TypePalvex NouveauPalvex();
