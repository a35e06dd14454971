#pragma once
// The process-wide notifier lists of the user base's changes, one per table:
// each change a service makes to a user, a group, an assignment or a server
// profile is announced, after it is made, with the identity of the article
// (never its number) and the table it lives in.
//
// A handler is an object and one of its methods. Append keeps the
// registration order (the same handler appended twice is called twice);
// Remove takes out the first entry with the same object and method; Notify
// calls, in order, the handlers present when it starts that are still
// registered when their turn comes, so that a handler may add or remove
// handlers. An exception from a handler ends the notification. The lists are
// emptied by the finaliser run. Main thread only.

#include <cstdint>

#include "foundation/noyau/ClassesFinalisables.h"
#include "foundation/noyau/MulticastEvent.h"
#include "userbase/articles/ArticlesBaseUtilisateurs.h"

class TXiUtilisateur;
class TXiGroupeUtilisateurs;
class TXiAffectationUtilisateur;
class TXiProfilServeur;

template <class C>
using TypeNotifierChangementUtilisateurs = void (C::*)(TypeGenreModif aCommande, uint32_t aIdentUtil,
                                                       TXiUtilisateur* aUtil);
template <class C>
using TypeNotifierChangementGroupesUtilisateurs = void (C::*)(TypeGenreModif aCommande, uint32_t aIdentGroupe,
                                                              TXiGroupeUtilisateurs* AGroupeUtilisateur);
template <class C>
using TypeNotifierChangementAffectationsUtilisateurs = void (C::*)(TypeGenreModif aCommande, uint32_t aIdentAffectation,
                                                                   TXiAffectationUtilisateur* aAffectation);
template <class C>
using TypeNotifierChangementProfilsServeurs = void (C::*)(TypeGenreModif aCommande, uint32_t aIdentProfil,
                                                          TXiProfilServeur* aProfil);

using TListeNotifiersUtilisateurs = TMulticastEvent<TypeGenreModif, uint32_t, TXiUtilisateur*>;
using TListeNotifiersGroupesUtilisateurs = TMulticastEvent<TypeGenreModif, uint32_t, TXiGroupeUtilisateurs*>;
using TListeNotifiersAffectationsUtilisateurs = TMulticastEvent<TypeGenreModif, uint32_t, TXiAffectationUtilisateur*>;
using TListeNotifiersProfilsServeurs = TMulticastEvent<TypeGenreModif, uint32_t, TXiProfilServeur*>;

struct TNotifiersBaseUtilisateurs {
  TListeNotifiersUtilisateurs Utilisateurs;
  TListeNotifiersGroupesUtilisateurs Groupes;
  TListeNotifiersAffectationsUtilisateurs Affectations;
  TListeNotifiersProfilsServeurs Profils;
};
class TSingletonNotifiersBaseUtilisateurs
    : public TSingletonDe<TSingletonNotifiersBaseUtilisateurs, TNotifiersBaseUtilisateurs> {};

// --- Users
template <class C>
void AjouterNotifierChangementUtilisateurs(C* objet, TypeNotifierChangementUtilisateurs<C> methode) {
  TSingletonNotifiersBaseUtilisateurs::Instance().Utilisateurs.Add(objet, methode);
}
template <class C>
void RetirerNotifierChangementUtilisateurs(C* objet, TypeNotifierChangementUtilisateurs<C> methode) {
  if (TSingletonNotifiersBaseUtilisateurs::Existe())
    TSingletonNotifiersBaseUtilisateurs::Instance().Utilisateurs.Remove(objet, methode);
}
void NotifierChangementUtilisateurs(TXiUtilisateur* table, TypeGenreModif commande, uint32_t ident);

// --- Groups
template <class C>
void AjouterNotifierChangementGroupesUtilisateurs(C* objet, TypeNotifierChangementGroupesUtilisateurs<C> methode) {
  TSingletonNotifiersBaseUtilisateurs::Instance().Groupes.Add(objet, methode);
}
template <class C>
void RetirerNotifierChangementGroupesUtilisateurs(C* objet, TypeNotifierChangementGroupesUtilisateurs<C> methode) {
  if (TSingletonNotifiersBaseUtilisateurs::Existe())
    TSingletonNotifiersBaseUtilisateurs::Instance().Groupes.Remove(objet, methode);
}
void NotifierChangementGroupesUtilisateurs(TXiGroupeUtilisateurs* table, TypeGenreModif commande, uint32_t ident);

// --- Assignments
template <class C>
void AjouterNotifierChangementAffectationsUtilisateurs(C* objet,
                                                       TypeNotifierChangementAffectationsUtilisateurs<C> methode) {
  TSingletonNotifiersBaseUtilisateurs::Instance().Affectations.Add(objet, methode);
}
template <class C>
void RetirerNotifierChangementAffectationsUtilisateurs(C* objet,
                                                       TypeNotifierChangementAffectationsUtilisateurs<C> methode) {
  if (TSingletonNotifiersBaseUtilisateurs::Existe())
    TSingletonNotifiersBaseUtilisateurs::Instance().Affectations.Remove(objet, methode);
}
void NotifierChangementAffectationsUtilisateurs(TXiAffectationUtilisateur* table, TypeGenreModif commande,
                                                uint32_t ident);

// --- Server profiles
template <class C>
void AjouterNotifierChangementProfilsServeurs(C* objet, TypeNotifierChangementProfilsServeurs<C> methode) {
  TSingletonNotifiersBaseUtilisateurs::Instance().Profils.Add(objet, methode);
}
template <class C>
void RetirerNotifierChangementProfilsServeurs(C* objet, TypeNotifierChangementProfilsServeurs<C> methode) {
  if (TSingletonNotifiersBaseUtilisateurs::Existe())
    TSingletonNotifiersBaseUtilisateurs::Instance().Profils.Remove(objet, methode);
}
void NotifierChangementProfilsServeurs(TXiProfilServeur* table, TypeGenreModif commande, uint32_t ident);
