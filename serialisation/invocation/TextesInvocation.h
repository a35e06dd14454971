/*
 * Holds the message templates for failed or refused invocations, as resource strings with
 * placeholders. The end of a name gives its arguments in order: S for a %s text, D for a %d
 * number. A change to a placeholder must therefore go with the name and with the callers'
 * arguments.
 */
#pragma once
// The user-visible texts of the remote invocation.

#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(Invocation_RS_IndiceMethodeInvalide_D, "L'indice de méthode %d est invalide");
RESOURCESTRING(Invocation_RS_ServiceNonImplemente_S, "L'implémentation ne fournit pas le service %s");
RESOURCESTRING(Invocation_RS_ServiceNonAutorise_S, "Service non autorisé pour ce type de client : %s");
// The parameter's name goes first, then the method's.
RESOURCESTRING(Invocation_RS_ParametreSansSerialisateur_SS,
               "Le paramètre %s de la méthode %s n'a pas de sérialisateur");
RESOURCESTRING(Invocation_RS_SansDispositionNative_S,
               "Le sérialisateur %s décrit une valeur distante : il ne porte pas de valeur locale");
// With the type "Octet" and the value 300 it reads "Valeur hors bornes pour le type Octet : 300".
RESOURCESTRING(Invocation_RS_ValeurHorsBornes_SD, "Valeur hors bornes pour le type %s : %d");
RESOURCESTRING(Invocation_RS_ObjetNonCompte_S, "Un objet de classe %s ne peut pas être une valeur d'interface");
RESOURCESTRING(Invocation_RS_ClasseObjet_S, "Un objet de classe %s ne peut pas être une valeur de paramètre");
RESOURCESTRING(Invocation_RS_NomCompletEnDouble_S, "Le nom complet %s est déjà recensé");
RESOURCESTRING(Invocation_RS_ProxyDifferent_S, "Le proxy reçu du service %s ne correspond pas à sa déclaration locale");
RESOURCESTRING(Invocation_RS_ErreurIdentifiantConnexion_S, "Identifiant de connexion non obtenu : %s");
RESOURCESTRING(Invocation_RS_SansInvocateur_S, "Aucun invocateur pour le service %s");
RESOURCESTRING(Invocation_RS_EchecHResult_D, "Échec de l'appel distant (HResult %d)");
