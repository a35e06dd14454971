/*
 * Declares plain record types with their reflection descriptions, and the table classes that link
 * them by ident, so that tests have real references to work on. A table receives the table it
 * points to in its constructor and keeps only a C++ reference to it. Groups must therefore be
 * built before members, members before teams, and each must outlive the tables that point to it.
 * The links themselves are named by field, as text, so those names must match the ones given in
 * the record descriptions.
 */
#pragma once
// Three client/server tables of the tests: groups, members (each in a group,
// with an optional sponsor among the members) and teams (one optional member
// per role).

#include <QString>
#include <array>

#include "database/clientserveur/XiClientServeur.h"
#include "foundation/reflexion/InfosTypes.h"

struct TypeGroupeEssai {
  uint32_t ident = 0;
  QString Nom;
  // The description is built on the first call and shared by later ones, so the pointer stays
  // valid until the program ends.
  static const TTypeInfo* InfoType() {
    static const TTypeInfo info = TDeclarationEnregistrement<TypeGroupeEssai>("TypeGroupeEssai")
                                      .Champ("ident", &TypeGroupeEssai::ident)
                                      .Champ("Nom", &TypeGroupeEssai::Nom)
                                      .Terminer();
    return &info;
  }
};

struct TypeMembreEssai {
  uint32_t ident = 0;
  QString Nom;
  uint32_t Groupe = 0;
  // 0, the default, stands for no sponsor.
  uint32_t Parrain = 0;
  static const TTypeInfo* InfoType() {
    static const TTypeInfo info = TDeclarationEnregistrement<TypeMembreEssai>("TypeMembreEssai")
                                      .Champ("ident", &TypeMembreEssai::ident)
                                      .Champ("Nom", &TypeMembreEssai::Nom)
                                      .Champ("Groupe", &TypeMembreEssai::Groupe)
                                      .Champ("Parrain", &TypeMembreEssai::Parrain)
                                      .Terminer();
    return &info;
  }
};

enum class TypeRoleEssai : uint8_t { Chef, Adjoint };
// An enumeration can't hold a static method, so a free overload serves; its pointer parameter only
// selects the type and is not read.
inline const TTypeInfo* InfoType(TypeRoleEssai*) {
  // The names follow the order of the enumerators: Chef is 0, Adjoint is 1.
  static const TTypeInfo info = DeclarerEnumeration<TypeRoleEssai>("TypeRoleEssai", {"Chef", "Adjoint"});
  return &info;
}

struct TypeEquipeEssai {
  uint32_t ident = 0;
  // One slot per role, indexed by the role's value; a third role would need a larger array as well
  // as a third name.
  std::array<uint32_t, 2> Roles{};
  static const TTypeInfo* InfoType() {
    static const TTypeInfo info = TDeclarationEnregistrement<TypeEquipeEssai>("TypeEquipeEssai")
                                      .Champ("ident", &TypeEquipeEssai::ident)
                                      .ChampIndexe<TypeRoleEssai>("Roles", &TypeEquipeEssai::Roles)
                                      .Terminer();
    return &info;
  }
};

// An "ident" that is not a Cardinal.
struct TypeSansIdentEssai {
  int32_t ident = 0;
  QString Nom;
  static const TTypeInfo* InfoType() {
    static const TTypeInfo info = TDeclarationEnregistrement<TypeSansIdentEssai>("TypeSansIdentEssai")
                                      .Champ("ident", &TypeSansIdentEssai::ident)
                                      .Champ("Nom", &TypeSansIdentEssai::Nom)
                                      .Terminer();
    return &info;
  }
};

class TXiGroupesEssai : public TXiClientServeur<TypeGroupeEssai> {
 public:
  static constexpr const char* NomClasse = "TXiGroupesEssai";
  const char* ClassName() const override { return NomClasse; }
  TXiGroupesEssai() { CreerIndex(*this, {"Nom"}, true); }
};

class TXiMembresEssai : public TXiClientServeur<TypeMembreEssai> {
 public:
  static constexpr const char* NomClasse = "TXiMembresEssai";
  const char* ClassName() const override { return NomClasse; }
  explicit TXiMembresEssai(TXiGroupesEssai& groupes) : FGroupes(groupes) { CreerIndex(*this, {"Nom"}, true); }
  void DeclarerReferences() override {
    // The last argument says whether the link may be left empty: a member must have a group, but
    // can do without a sponsor.
    DeclarerReference(QStringLiteral("Groupe"), &FGroupes, false);
    // The sponsor is looked up in this same table.
    DeclarerReference(QStringLiteral("Parrain"), this, true);
  }

 private:
  TXiGroupesEssai& FGroupes;
};

class TXiEquipesEssai : public TXiClientServeur<TypeEquipeEssai> {
 public:
  static constexpr const char* NomClasse = "TXiEquipesEssai";
  const char* ClassName() const override { return NomClasse; }
  explicit TXiEquipesEssai(TXiMembresEssai& membres) : FMembres(membres) {}
  // One declaration covers the whole array, each slot being an optional link to a member.
  void DeclarerReferences() override { DeclarerReference(QStringLiteral("Roles[*]"), &FMembres, true); }

 private:
  TXiMembresEssai& FMembres;
};

inline TypeGroupeEssai GroupeEssai(const QString& nom) { return TypeGroupeEssai{0, nom}; }
inline TypeMembreEssai MembreEssai(const QString& nom, uint32_t groupe, uint32_t parrain = 0) {
  // Values follow the order of the fields. Groupe and Parrain have the same type, so swapping them
  // in the record would still compile and exchange the two links.
  return TypeMembreEssai{0, nom, groupe, parrain};
}
