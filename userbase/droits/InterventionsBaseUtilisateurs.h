#pragma once
// The hook the user base's file reading calls on the records it reads, to
// bring older data up to date (IInterventionsBaseUtilisateurs).
//
// TInterventionsBaseUtilisateurs does nothing. TInterventionsBaseUtilisateursKV
// upgrades the rights of a group read from an older file and, in a base of
// kind 0 read from a file older than version 2, renames the profile "Bidon"
// (case ignored) "MonoProfil".

#include "foundation/noyau/ObjetInterfacable.h"
#include "foundation/noyau/Version.h"
#include "userbase/articles/ArticlesBaseUtilisateurs.h"

class TBaseXiUtilisateurs;

struct IInterventionsBaseUtilisateurs : IInterface {
  // None: it is handed over by pointer, never queried.
  static constexpr TGUID IID{};
  using Parent = IInterface;
  // A GA_Admin group read from a file.
  virtual void TraiterGroupeAdministration(const TypeVersion& versionFichier, TypeGroupeUtilisateurs& groupe) = 0;
  // A group read from a file older than the base.
  virtual void MettreAJourDroitsGroupe(const TypeVersion& versionFichier, TypeGroupeUtilisateurs& groupe) = 0;
  // A profile read from a file older than version 2.
  virtual void TraiterProfilServeur(const TypeVersion& versionFichier, TypeProfilServeur& profil) = 0;
  // After a whole file was read.
  virtual void ApresLecture(const TypeVersion& versionFichier) = 0;

 protected:
  ~IInterventionsBaseUtilisateurs() = default;
};

class TInterventionsBaseUtilisateurs : public TImplemente<TObjetInterfacable, IInterventionsBaseUtilisateurs> {
 public:
  static constexpr const char* NomClasse = "TInterventionsBaseUtilisateurs";
  // Freed with its last reference.
  explicit TInterventionsBaseUtilisateurs(TBaseXiUtilisateurs& base) : TImplemente(true), FBase(base) {}
  TBaseXiUtilisateurs& Base() const { return FBase; }

  void TraiterGroupeAdministration(const TypeVersion&, TypeGroupeUtilisateurs&) override {}
  void MettreAJourDroitsGroupe(const TypeVersion&, TypeGroupeUtilisateurs&) override {}
  void TraiterProfilServeur(const TypeVersion&, TypeProfilServeur&) override {}
  void ApresLecture(const TypeVersion&) override {}

 private:
  TBaseXiUtilisateurs& FBase;
};

class TInterventionsBaseUtilisateursKV : public TInterventionsBaseUtilisateurs {
 public:
  static constexpr const char* NomClasse = "TInterventionsBaseUtilisateursKV";
  using TInterventionsBaseUtilisateurs::TInterventionsBaseUtilisateurs;

  // The upgrade steps of the rights set by the file's version; Droits becomes 32 bytes.
  void MettreAJourDroitsGroupe(const TypeVersion& versionFichier, TypeGroupeUtilisateurs& groupe) override;
  void TraiterProfilServeur(const TypeVersion& versionFichier, TypeProfilServeur& profil) override;
};
