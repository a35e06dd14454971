/*
 * Defines the French texts for an order that cannot be forwarded and an anomaly.
 */
#pragma once
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(Serveur_RS_RetransmissionImpossible,
               "Impossible de retransmettre l'ordre réseau au destinataire approprié (non actif) !");
RESOURCESTRING(Serveur_RS_Anomalie, "Anomalie");
