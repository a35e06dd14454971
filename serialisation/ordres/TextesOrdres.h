/*
 * Declares message texts as resource strings, to be loaded where an error or a notice is built.
 * The end of a name tells what the text expects: _S for one %s, _D for one %d, and neither for a
 * text used as it stands. A change of placeholder therefore calls for a change of name and of the
 * arguments given by the users of the text.
 */
#pragma once
// The user-visible texts of the orders, interlocutors and proxy lists.

#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(ProxiesServices_RS_ServiceNonRecense_S, "Service non recensé %s");
RESOURCESTRING(Interlocuteur_RS_ListeProxiesNonRecensee_S, "Liste proxies non recensée %s");
// The one text here that takes an integer; a string argument would not suit its %d.
RESOURCESTRING(Interlocuteur_RS_IdentifiantDejaPresent_D, "L'identifiant %d est déjà recensé");
RESOURCESTRING(OrdreReseau_RS_PasUnOrdreReseau_S, "L'objet de classe %s n'est pas un TOrdreReseau");
RESOURCESTRING(OrdreReseau_RS_ComportementNonImplemente_S,
               "Le comportement client serveur %s n'est pas implémenté par la classe");
RESOURCESTRING(OrdreReseau_RS_MecanismeObsolete,
               "Le mécanisme de traitement des ordres réseau par l'ordre lui-même est devenu obsolète");
RESOURCESTRING(OrdreReseau_RS_OrdreNonAutorise_S, "Ordre réseau non autorisé : %s");
RESOURCESTRING(OrdreReseau_RS_ReponseInattendue_S, "Réponse inattendue à un ordre réseau : %s");
RESOURCESTRING(InterlocuteurReseau_RS_ConnexionClose, "Tentative d'envoi sur connexion close");
RESOURCESTRING(InterlocuteurReseau_RS_Reentrance, "EnvoyerOrdreReseauSynchrone : réentrance");
RESOURCESTRING(InterlocuteurReseau_RS_PerteConnexion, "Erreur réseau : probablement dûe à une perte de connexion");
RESOURCESTRING(CommandeReseau_RS_SousCommandeVide, "Une commande composée contient une sous-commande vide");
RESOURCESTRING(Interlocuteur_RS_ListeProxiesDejaRecensee_S, "Liste proxies déjà recensée %s");
