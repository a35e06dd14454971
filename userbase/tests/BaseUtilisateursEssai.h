/*
 * Makes a user base directly from its tables, with no manager, file, proxies or services. Each
 * helper starts from the table's default record, overwrites the fields it is given and returns the
 * result of Creer. Articles that refer to others take their numbers, so the referenced ones are
 * created first.
 */
#pragma once
// A small vocabulary for the tests of the user-base tables: articles made
// through the checked creation, by a few words.

#include <QString>

#include "userbase/tables/BaseXiUtilisateurs.h"

class TBaseUtilisateursEssai {
 public:
  explicit TBaseUtilisateursEssai(int32_t genre = GenresBaseUtilisateurs::Controleur)
      : FBase(TBaseXiUtilisateurs::CreerBase(genre)), Base(*FBase) {}

  uint32_t Palvex(const QString& email) {
    TypePalvex p = Base.Palvex().NouvelEnregistrement();
    p.Email = email;
    return Base.Palvex().Creer(p);
  }
  // A palvex of 0 means no account, which the reference allows. The pair (nom, prenom) must be
  // unique, as must the login.
  uint32_t Utilisateur(const QString& login, const QString& nom, const QString& prenom = QString(), uint32_t palvex = 0,
                       TypeGenreUtilisateur genre = TypeGenreUtilisateur::GU_Standard) {
    TypeUtilisateur u = Base.Utilisateurs().NouvelEnregistrement();
    u.LoginUtilisateur.SetValeur(login);
    u.Nom = nom;
    u.Prenom = prenom;
    u.NumeroPalvex = palvex;
    u.GenreUtilisateur = genre;
    return Base.Utilisateurs().Creer(u);
  }
  // A user named by its login, of that kind, potential administrator or not.
  uint32_t UtilisateurDeGenre(const QString& login, TypeGenreUtilisateur genre, bool adminPotentiel) {
    TypeUtilisateur u = Base.Utilisateurs().NouvelEnregistrement();
    u.LoginUtilisateur.SetValeur(login);
    // The name repeats the login because the pair (Nom, Prenom) is unique and Prenom stays empty
    // here: users sharing one fixed name would collide.
    u.Nom = login;
    u.GenreUtilisateur = genre;
    u.AdminPotentiel = adminPotentiel;
    return Base.Utilisateurs().Creer(u);
  }
  uint32_t Groupe(const QString& nom, TypeGenreAutorisation autorisations = TypeGenreAutorisation::GA_Modif,
                  uint32_t palvex = 0) {
    TypeGroupeUtilisateurs g = Base.Groupes().NouvelEnregistrement();
    g.Nom = nom;
    g.Autorisations = autorisations;
    g.NumeroPalvex = palvex;
    return Base.Groupes().Creer(g);
  }
  uint32_t Profil(const QString& nom, const QString& port) {
    TypeProfilServeur p = Base.Profils().NouvelEnregistrement();
    p.Nom = nom;
    p.PortTcpEcoute = port;
    return Base.Profils().Creer(p);
  }
  // The user comes before the profile here, whereas TBaseInitialeEssai::Affectation takes the
  // profile first. All three are plain numbers, so the compiler does not notice a swap.
  uint32_t Affectation(uint32_t utilisateur, uint32_t profil, uint32_t groupe) {
    TypeAffectationUtilisateur a = Base.Affectations().NouvelEnregistrement();
    a.NumeroUtilisateur = utilisateur;
    a.NumeroProfilServeur = profil;
    a.NumeroGroupeUtilisateurs = groupe;
    return Base.Affectations().Creer(a);
  }
  // Sums the articles of every table in the base, so one figure shows whether an operation added
  // or removed any.
  uint32_t NombreArticles() const {
    uint32_t n = 0;
    for (int32_t i = 0; i < Base.NombreTables(); ++i) n += Base.GetTableFromIndex(i)->NombreArticles();
    return n;
  }

  // Must stay declared before Base, which is bound to the object it owns.
  std::unique_ptr<TBaseXiUtilisateurs> FBase;
  TBaseXiUtilisateurs& Base;
};
