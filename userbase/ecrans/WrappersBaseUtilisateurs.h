#pragma once
// The changes the administration screens make to users and groups: each
// function takes the process's user base (GetGestionBaseUtilisateurs), the
// service it needs from the base's proxies list, calls one method and
// answers True, or False when the call raised (the screen shows its own
// message) or when a check below finds nothing to do. Article numbers are
// the base's own. Main thread only.
//
// Checks made before the call (False without a call otherwise):
// - ModifierMotDePasseUtilisateur: the user exists and `forcer` or its
//   MDPModifiable is set;
// - ModifierAutorisationsGroupeUtilisateurs: the group exists, is not of
//   kind GA_Admin and its kind differs from the new one;
// - ModifierDroitsGroupe / ModifierDroitsGroupeUtilisateurs: the group
//   exists, is not of kind GA_Admin and the new rights differ from its own
//   (compared as rights sets, whatever the array lengths).
// SupprimerGroupeUtilisateurs(G, True) also deletes the users the group's
// assignments name, save the supervisor and the guest, after the group.

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/crypto/Cryptage.h"
#include "userbase/droits/DroitsFonctionnels.h"
#include "userbase/gestion/InterfacesGestionBaseUtilisateurs.h"

// The registered IGestionBaseUtilisateurs; null when none (or on any failure).
IPtr<IGestionBaseUtilisateurs> GetGestionBaseUtilisateurs();

bool ModifierLoginUtilisateur(uint32_t numero, const TypeLoginCrypte& login);
bool ModifierNomUtilisateur(uint32_t numero, const QString& nom);
bool ModifierPrenomUtilisateur(uint32_t numero, const QString& prenom);
bool ModifierCiviliteUtilisateur(uint32_t numero, const QString& civilite);
bool ModifierTelephoneFixeUtilisateur(uint32_t numero, const QString& telephone);
bool ModifierTelephonePortableUtilisateur(uint32_t numero, const QString& telephone);
bool ModifierMDPModifiableUtilisateur(uint32_t numero, bool valeur);
bool ModifierAdminPotentielUtilisateur(uint32_t numero, bool valeur);
bool ModifierMotDePasseUtilisateur(uint32_t numero, const TypeMotDePasseCrypte& motDePasse, bool forcer);
bool SupprimerUtilisateur(uint32_t numero);

bool CreerGroupeUtilisateurs(const QString& nom, TypeGenreAutorisation genre, const std::vector<uint8_t>& droits,
                             const std::vector<uint8_t>& droitsTessel, uint32_t& numero);
bool ModifierNomGroupeUtilisateurs(uint32_t groupe, const QString& nom);
bool ModifierAutorisationsGroupeUtilisateurs(uint32_t groupe, TypeGenreAutorisation genre);
bool ModifierDroitsGroupe(uint32_t groupe, const std::vector<uint8_t>& droits);
bool ModifierOptionsDeconnexionGroupeUtilisateurs(uint32_t groupe, bool active, int32_t delai);
bool SupprimerGroupeUtilisateurs(uint32_t groupe, bool avecUtilisateurs);

// The rights group G gives: its set, completed when of the older layout,
// within what its kind can give; with no open base, every right a GA_Admin
// or GA_Modif group can give. Raises EExceptionArticleInexistant when there
// is no group G.
void GetDroitsEffectifsGroupe(uint32_t groupe, TypeDroitsFonctionnels& droits);
// The record as a 32-byte set, through ModifierDroitsGroupe.
bool ModifierDroitsGroupeUtilisateurs(uint32_t groupe, const TypeDroitsFonctionnels& droits);
