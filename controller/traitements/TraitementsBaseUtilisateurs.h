#pragma once
// The changes the administration screens make to assignments and server
// profiles, and the search of a free TCP port for a new server profile.
//
// Each change takes the process's user base (GetGestionBaseUtilisateurs),
// the service it needs from the base's proxies list, calls one method and
// answers True when the call returned, False when it raised or when there
// is no base (nothing escapes). The change then takes the base's ordinary
// road (transaction, file, notifications, replication). Main thread only.

#include <QString>
#include <cstdint>
#include <vector>

#include "userbase/articles/ArticlesBaseUtilisateurs.h"

class TXiProfilServeur;

// From NumeroProfilServeur, NumeroGroupeUtilisateurs and NumeroUtilisateur.
bool CreerAffectationUtilisateur(const TypeAffectationUtilisateur& affectation);
// Gives the user that group on that server profile: creates the assignment,
// changes its group, or, when it already has that group, calls nothing.
bool AffecterUtilisateur(uint32_t utilisateur, uint32_t groupe, uint32_t profilServeur);
bool SupprimerAffectationUtilisateur(uint32_t affectation);
// From Nom and PortTcpEcoute; `numero` the new profile (0 on failure).
bool CreerProfilServeur(const TypeProfilServeur& profil, uint32_t& numero);
bool SupprimerProfilServeur(uint32_t profilServeur);

// The port a profile's text stands for: the number, else the TCP service of
// that name in the system's services database; 0 when neither.
int PortDeTexte(const QString& texte);

// A port for a new server profile: `propose` when there is no profile; else
// one above the largest port in use (never below 49153), else one below the
// smallest when that is above 49152, else the first port from the smallest
// up that no profile holds. 0 when every one up to 65535 is held. Profiles
// whose port text stands for no port count for nothing.
int ChercherPortTcpLibre(TXiProfilServeur& table, int propose);
// The same over the profiles' port texts.
int ChercherPortTcpLibre(const std::vector<QString>& ports, int propose);
