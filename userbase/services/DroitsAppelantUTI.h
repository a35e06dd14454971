#pragma once
// The rights of a peer over the user-base services of mask 16 (users,
// groups, assignments, server profiles, import), checked while one of its
// calls is served (TInvocationEnCours); calls made in process are not.
// The peer acts as the connected user that the server set for its order
// (IGestionUtilisateurConnecte):
// - no connected user, or a status that grants no modification (a
//   consultation connection, a refused or missing login): nothing changes;
// - a user who is neither the supervisor nor the administrator of a server
//   profile may change only its own password (the password rule then holds).
// A refusal raises "Modification refusée pour cette connexion".

#include <cstdint>

struct IGestionUtilisateurConnecte;
class TBaseXiUtilisateurs;

enum class TypeChangementAppelant : uint8_t { Quelconque, MotDePasse };

// `numeroUtilisateur`: for a password, the user whose password changes.
void VerifierDroitsAppelant(TBaseXiUtilisateurs& base, IGestionUtilisateurConnecte* connecte,
                            TypeChangementAppelant changement = TypeChangementAppelant::Quelconque,
                            uint32_t numeroUtilisateur = 0);
