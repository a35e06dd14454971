/*
 * Lets a service method go on or throws, according to who is calling. Calls made in process pass
 * at once; a served call needs a connected user whose status grants modification, then either
 * supervisor or profile-administrator standing, or a change of that user's own password. Anything
 * else ends in the same refusal.
 */
#include "userbase/services/DroitsAppelantUTI.h"

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"
#include "serialisation/invocation/ServiceInvocable.h"
#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

RESOURCESTRING(DroitsAppelantUTI_RS_Refus, "Modification refusée pour cette connexion");

namespace {
[[noreturn]] void RefuserAppelantUTI() { throw Exception(ChargerChaine(DroitsAppelantUTI_RS_Refus)); }
}  // namespace

void VerifierDroitsAppelant(TBaseXiUtilisateurs& base, IGestionUtilisateurConnecte* connecte,
                            TypeChangementAppelant changement, uint32_t numeroUtilisateur) {
  if (!TInvocationEnCours::EnCours()) return;
  if (!connecte) RefuserAppelantUTI();
  const TypeStatutConnection statut = connecte->GetStatut();
  if (statut != TypeStatutConnection::AutoriseModif && statut != TypeStatutConnection::AutoriseModifRestreinte)
    RefuserAppelantUTI();
  TXiUtilisateur& utilisateurs = base.Utilisateurs();
  // Stays 0 when the connected user's kind is not 0 or its identity is 0, and 0 matches neither
  // grant below.
  const uint32_t numero = connecte->GetGenreUtilisateur() == 0 && connecte->GetIdentUtilisateur() != 0
                              ? utilisateurs.NumeroParIdent(connecte->GetIdentUtilisateur())
                              : 0;
  if (numero && (utilisateurs.Ref(numero).GenreUtilisateur == TypeGenreUtilisateur::GU_SuperUtilisateur ||
                 base.Affectations().EstAdministrateurDUnProfil(numero)))
    return;
  // User 5 may change password 5 but not password 7; the test on numero keeps an unresolved caller
  // (0) from matching the default numeroUtilisateur of 0.
  if (changement == TypeChangementAppelant::MotDePasse && numero && numero == numeroUtilisateur) return;
  RefuserAppelantUTI();
}
