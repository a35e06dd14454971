/*
 * Looks the server up in the service registry by its interface.
 */
#include "network/interlocuteurs/Serveur.h"

#include "foundation/noyau/DictionnaireExtensions.h"

IPtr<IServeur> GetServeur() { return GetService<IServeur>(); }
