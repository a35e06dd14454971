#pragma once
// The replication orders of the user base: one change of a user, a group,
// an assignment or a server profile, sent without answer to the peers that
// keep a copy of the base (docs/formats/replication-base-utilisateurs.md).
//
//   request := the inherited request, Integer kind (0 creation,
//              1 modification, 2 deletion), Cardinal ident, then, unless the
//              kind is 2, the record's fields in their order
// References to other tables travel as the referenced articles' idents;
// `Synchronise` does not travel.
//
// Traiter applies the change to the process's user base, through its
// checked operations' checks, and announces it on the table's notifier
// list: a creation keeps the ident, an ident no article holds changes
// nothing, a referenced ident no article holds becomes 0. The controller's
// own base (kind 1) refuses them: it is the source of every change. Without
// a process base, a network base or the net table nothing happens.
// Main thread only.

#include "serialisation/ordres/CommandesReseau.h"
#include "userbase/articles/ArticlesBaseUtilisateurs.h"

class TBaseXiUtilisateurs;

class TOrdreModificationBaseUtilisateurs
    : public TSerializableDerive<TOrdreModificationBaseUtilisateurs, TCommandeReseau> {
 public:
  static constexpr const char* NomClasse = "TOrdreModificationBaseUtilisateurs";
  explicit TOrdreModificationBaseUtilisateurs(TLiberationAuto liberation = {});
  TOrdreModificationBaseUtilisateurs(IInterlocuteur* interlocuteur, uint32_t ident, TypeGenreModif genre);

  TypeGenreModif Genre() const { return FGenre; }
  uint32_t Ident() const { return FIdent; }

  void SerialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void DeserialiserRequete(IFormatter* formatter, TypeClasseFormatSerialisation format) override;

 protected:
  void Initialiser(IInterlocuteur* interlocuteur, uint32_t ident, TypeGenreModif genre);
  void Traiter(IPtr<IResultat>& resultat) override;
  // The record's fields, in their order (idents for references).
  virtual void EcrireEnregistrement(IFormatter*) {}
  virtual void LireEnregistrement(IFormatter*) {}
  // Applies the change to `base` (a copy); the record carries the ident.
  virtual void Appliquer(TBaseXiUtilisateurs&) {}
  // The name of the table's net table in the file ("Utilisateur"...).
  virtual QString NomNetTable() const { return QString(); }

 private:
  TypeGenreModif FGenre = TypeGenreModif::GM_Creation;
  uint32_t FIdent = 0;
};

class TOrdreModificationUtilisateur
    : public TSerializableDerive<TOrdreModificationUtilisateur, TOrdreModificationBaseUtilisateurs> {
 public:
  static constexpr const char* NomClasse = "TOrdreModificationUtilisateur";
  using TSerializableDerive::TSerializableDerive;
  // `identPalvex`: the ident of the Palvex account the record's NumeroPalvex designates.
  TOrdreModificationUtilisateur(IInterlocuteur* interlocuteur, const TypeUtilisateur& utilisateur, uint32_t identPalvex,
                                uint32_t ident, TypeGenreModif genre);
  const TypeUtilisateur& Enregistrement() const { return FUtilisateur; }
  uint32_t IdentPalvex() const { return FIdentPalvex; }

 protected:
  void EcrireEnregistrement(IFormatter* formatter) override;
  void LireEnregistrement(IFormatter* formatter) override;
  void Appliquer(TBaseXiUtilisateurs& base) override;
  QString NomNetTable() const override;

 private:
  TypeUtilisateur FUtilisateur;
  uint32_t FIdentPalvex = 0;
};

class TOrdreModificationGroupeUtilisateurs
    : public TSerializableDerive<TOrdreModificationGroupeUtilisateurs, TOrdreModificationBaseUtilisateurs> {
 public:
  static constexpr const char* NomClasse = "TOrdreModificationGroupeUtilisateurs";
  using TSerializableDerive::TSerializableDerive;
  TOrdreModificationGroupeUtilisateurs(IInterlocuteur* interlocuteur, const TypeGroupeUtilisateurs& groupe,
                                       uint32_t ident, TypeGenreModif genre);
  const TypeGroupeUtilisateurs& Enregistrement() const { return FGroupe; }

 protected:
  void EcrireEnregistrement(IFormatter* formatter) override;
  void LireEnregistrement(IFormatter* formatter) override;
  void Appliquer(TBaseXiUtilisateurs& base) override;
  QString NomNetTable() const override;

 private:
  TypeGroupeUtilisateurs FGroupe;
};

class TOrdreModificationAffectationUtilisateur
    : public TSerializableDerive<TOrdreModificationAffectationUtilisateur, TOrdreModificationBaseUtilisateurs> {
 public:
  static constexpr const char* NomClasse = "TOrdreModificationAffectationUtilisateur";
  using TSerializableDerive::TSerializableDerive;
  // The idents of the assignment's server profile, group and user.
  struct TIdents {
    uint32_t Profil = 0, Groupe = 0, Utilisateur = 0;
  };
  TOrdreModificationAffectationUtilisateur(IInterlocuteur* interlocuteur, const TypeAffectationUtilisateur& affectation,
                                           const TIdents& idents, uint32_t ident, TypeGenreModif genre);
  const TIdents& Idents() const { return FIdents; }

 protected:
  void EcrireEnregistrement(IFormatter* formatter) override;
  void LireEnregistrement(IFormatter* formatter) override;
  void Appliquer(TBaseXiUtilisateurs& base) override;
  QString NomNetTable() const override;

 private:
  TypeAffectationUtilisateur FAffectation;
  TIdents FIdents;
};

class TOrdreModificationProfilServeur
    : public TSerializableDerive<TOrdreModificationProfilServeur, TOrdreModificationBaseUtilisateurs> {
 public:
  static constexpr const char* NomClasse = "TOrdreModificationProfilServeur";
  using TSerializableDerive::TSerializableDerive;
  TOrdreModificationProfilServeur(IInterlocuteur* interlocuteur, const TypeProfilServeur& profil, uint32_t ident,
                                  TypeGenreModif genre);
  const TypeProfilServeur& Enregistrement() const { return FProfil; }

 protected:
  void EcrireEnregistrement(IFormatter* formatter) override;
  void LireEnregistrement(IFormatter* formatter) override;
  void Appliquer(TBaseXiUtilisateurs& base) override;
  QString NomNetTable() const override;

 private:
  TypeProfilServeur FProfil;
};
