/*
 * Passes each change of a user, group, assignment or server profile to the handlers of its own
 * list in the shared singleton. The table comes first in these calls but last in the handlers'
 * arguments. Existe is tested before Instance, which would otherwise create the lists; until a
 * handler has been added, a notification simply returns.
 */
#include "userbase/notification/GlobalesNotificationBaseUtilisateurs.h"

// Nothing is created to announce to no one.

void NotifierChangementUtilisateurs(TXiUtilisateur* table, TypeGenreModif commande, uint32_t ident) {
  if (TSingletonNotifiersBaseUtilisateurs::Existe())
    TSingletonNotifiersBaseUtilisateurs::Instance().Utilisateurs.Invoke(commande, ident, table);
}

void NotifierChangementGroupesUtilisateurs(TXiGroupeUtilisateurs* table, TypeGenreModif commande, uint32_t ident) {
  if (TSingletonNotifiersBaseUtilisateurs::Existe())
    TSingletonNotifiersBaseUtilisateurs::Instance().Groupes.Invoke(commande, ident, table);
}

void NotifierChangementAffectationsUtilisateurs(TXiAffectationUtilisateur* table, TypeGenreModif commande,
                                                uint32_t ident) {
  if (TSingletonNotifiersBaseUtilisateurs::Existe())
    TSingletonNotifiersBaseUtilisateurs::Instance().Affectations.Invoke(commande, ident, table);
}

void NotifierChangementProfilsServeurs(TXiProfilServeur* table, TypeGenreModif commande, uint32_t ident) {
  if (TSingletonNotifiersBaseUtilisateurs::Existe())
    TSingletonNotifiersBaseUtilisateurs::Instance().Profils.Invoke(commande, ident, table);
}
