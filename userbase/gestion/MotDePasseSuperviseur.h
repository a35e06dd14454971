#pragma once
// The supervisor's password while it has none.
//
// A new base's supervisor ("SPR", GU_SuperUtilisateur) has an empty
// password. Unless the common product option autoriser_mdpSPR_vide allows
// it, such a supervisor may not log in, over the network nor at the
// controller's window: the login gets the refusal of a wrong password and
// the event journal says that the supervisor has no password yet. The
// program gives the option's value through DefinirSourceMotDePasseSPRVide
// (false while it gives none).
// Its first password: userbase/instanciation/MotDePasseInitialSPR.h. Main
// thread only.

#include <QString>
#include <functional>

#include "userbase/articles/ArticlesBaseUtilisateurs.h"

// Where the option autoriser_mdpSPR_vide is read (empty: false).
void DefinirSourceMotDePasseSPRVide(std::function<bool()> source);

// The user is the supervisor, its password is empty and the option does not allow it.
bool SuperviseurSansMotDePasseRefuse(const TypeUtilisateur& utilisateur);
// The journal line of such a refused login ("Sécurité"); `origine` says where it came from.
void JournaliserSuperviseurSansMotDePasse(const QString& origine);
