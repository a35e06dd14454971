#pragma once
// The net tables of the user base: one per table, converting its articles to
// and from their net records (NetRecordsBaseUtilisateurs.h).
//
// Reading (net record to article): references are looked up by identity in
// the referenced table; an identity naming no article is the error
// "Erreur conversion déserialisation <table class>" with the cause
// "Article inexistant <referenced class> - IDENT = <identity>". An
// assignment with such an error is not read (its three references are
// required); a user or group keeps no Palvex account. Writing is symmetric
// ("Erreur conversion sérialisation", "- Numero = ").
//
// Users and groups are read with the record of the file's version (the
// base's GetVersion): below 3.0.1, below 3.0.2, current; older records only
// read. Groups then get their rights upgraded by the interventions object
// (GA_Admin: the administration groups' operation, whatever the version;
// the others when the file is older than the base's own version). A profile
// of a file older than version 2 goes through the profiles' operation.
//
// Every change is recorded as an "MA" command (TNetXiTrans), appended to the
// file at the outermost commit; a change made outside any transaction, while
// the base records, runs in one of its own, so that a failed append leaves
// the table as it was.
//
// Check marks: 0x01020304 and the table's article count, read back with
// "décalage" and "décalage entre nombre d'articles". The profile table adds
// the run-time state of its profiles after them (the stream copy only).
// Main thread only.

#include <vector>

#include "database/commandes/NetXiTrans.h"
#include "userbase/fichier/NetRecordsBaseUtilisateurs.h"

class TBaseXiUtilisateurs;
struct IInterventionsBaseUtilisateurs;

namespace NetTablesBaseUtilisateurs {
inline constexpr const char* Palvex = "Palvex";
inline constexpr const char* ProfilServeur = "ProfilServeur";
inline constexpr const char* Utilisateur = "Utilisateur";
inline constexpr const char* GroupeUtilisateurs = "GroupeUtilisateurs";
inline constexpr const char* AffectationUtilisateur = "AffectationUtilisateur";
inline constexpr uint32_t MarqueControle = 0x01020304;
}  // namespace NetTablesBaseUtilisateurs

class TNetXiBaseUtilisateurs : public TNetXiTrans {
 public:
  static constexpr const char* NomClasse = "TNetXiBaseUtilisateurs";
  TNetXiBaseUtilisateurs(IInfosNetBase* base, TBaseXiUtilisateurs* baseXi, TXiClientServeur_* table, const QString& nom,
                         IInterventionsBaseUtilisateurs* interventions);

  void EcrireMarquesControle(IFormatterTypesSimples* formatter);
  // Raises Exception "décalage" or "décalage entre nombre d'articles".
  void LireMarquesControle(IFormatterTypesSimples* formatter);

  uint32_t Creer(void* enregistrement) override;
  void Modifier(uint32_t numero, const void* enregistrement) override;
  void Supprimer(uint32_t numero) override;

 protected:
  TBaseXiUtilisateurs& BaseUtilisateurs() const { return *FBaseXi; }
  IInterventionsBaseUtilisateurs* Interventions() const { return FInterventions; }
  IInfosNetBase* InfosBase() const { return FInfos; }

 private:
  // Runs the change in a transaction of its own when none is open and the
  // base records its commands.
  template <class F>
  void DansUneTransaction(F&& changement);

  TBaseXiUtilisateurs* FBaseXi;
  IInterventionsBaseUtilisateurs* FInterventions;
  IInfosNetBase* FInfos;
};

// The conversions of one table: X its Xi record, N its net record.
template <class X, class N>
class TNetXiBaseUtilisateursType : public TNetTableDe<N, TNetXiBaseUtilisateurs> {
  using Base = TNetTableDe<N, TNetXiBaseUtilisateurs>;

 public:
  TNetXiBaseUtilisateursType(IInfosNetBase* base, TBaseXiUtilisateurs* baseXi, TXiClientServeur_* table,
                             const QString& nom, IInterventionsBaseUtilisateurs* interventions)
      : Base(base, baseXi, table, nom, interventions) {}

  // The article's record is initialised with the table's defaults first.
  virtual IPtr<IResultat> ConvertirNetVersXi(const N& net, X& xi) = 0;
  virtual IPtr<IResultat> ConvertirXiVersNet(const X& xi, N& net) = 0;

 protected:
  void EcrireArticle(const void* enregistrement, void* article, int32_t, IPtr<IResultat>& erreur) override;
  void LireArticle(const void* article, void* enregistrement, int32_t, uint32_t, IPtr<IResultat>& erreur) override {
    erreur = ConvertirXiVersNet(*static_cast<const X*>(article), *static_cast<N*>(enregistrement));
  }
};

class TNetPalvexUTI : public TNetXiBaseUtilisateursType<TypePalvex, TypeNetPalvex> {
 public:
  static constexpr const char* NomClasse = "TNetPalvexUTI";
  const char* ClassName() const override { return NomClasse; }
  TNetPalvexUTI(IInfosNetBase* base, TBaseXiUtilisateurs* baseXi, IInterventionsBaseUtilisateurs* interventions);
  IPtr<IResultat> ConvertirNetVersXi(const TypeNetPalvex& net, TypePalvex& xi) override;
  IPtr<IResultat> ConvertirXiVersNet(const TypePalvex& xi, TypeNetPalvex& net) override;
};

class TNetProfilServeur : public TNetXiBaseUtilisateursType<TypeProfilServeur, TypeNetProfilServeur> {
 public:
  static constexpr const char* NomClasse = "TNetProfilServeur";
  const char* ClassName() const override { return NomClasse; }
  TNetProfilServeur(IInfosNetBase* base, TBaseXiUtilisateurs* baseXi, IInterventionsBaseUtilisateurs* interventions);
  IPtr<IResultat> ConvertirNetVersXi(const TypeNetProfilServeur& net, TypeProfilServeur& xi) override;
  IPtr<IResultat> ConvertirXiVersNet(const TypeProfilServeur& xi, TypeNetProfilServeur& net) override;

  // The check marks, then per profile in number order: identity, Charge,
  // EnService, HeureActivation. An entry naming no profile is read and ignored.
  void EcrireEtatProfils(IFormatterTypesSimples* formatter);
  void LireEtatProfils(IFormatterTypesSimples* formatter);
};

class TNetUtilisateur : public TNetXiBaseUtilisateursType<TypeUtilisateur, TypeNetUtilisateur> {
 public:
  static constexpr const char* NomClasse = "TNetUtilisateur";
  const char* ClassName() const override { return NomClasse; }
  TNetUtilisateur(IInfosNetBase* base, TBaseXiUtilisateurs* baseXi, IInterventionsBaseUtilisateurs* interventions);
  IPtr<IResultat> ConvertirNetVersXi(const TypeNetUtilisateur& net, TypeUtilisateur& xi) override;
  IPtr<IResultat> ConvertirXiVersNet(const TypeUtilisateur& xi, TypeNetUtilisateur& net) override;
};

// Older records: only read.
template <class N>
class TNetUtilisateurAncien : public TNetXiBaseUtilisateursType<TypeUtilisateur, N> {
 public:
  TNetUtilisateurAncien(IInfosNetBase* base, TBaseXiUtilisateurs* baseXi,
                        IInterventionsBaseUtilisateurs* interventions);
  IPtr<IResultat> ConvertirNetVersXi(const N& net, TypeUtilisateur& xi) override;
  IPtr<IResultat> ConvertirXiVersNet(const TypeUtilisateur&, N&) override;
};
class TNetUtilisateurAvant_3_0_2 : public TNetUtilisateurAncien<TypeNetUtilisateurAvant_3_0_2> {
 public:
  static constexpr const char* NomClasse = "TNetUtilisateurAvant_3_0_2";
  const char* ClassName() const override { return NomClasse; }
  using TNetUtilisateurAncien::TNetUtilisateurAncien;
};
class TNetUtilisateurAvant_3_0_1 : public TNetUtilisateurAncien<TypeNetUtilisateurAvant_3_0_1> {
 public:
  static constexpr const char* NomClasse = "TNetUtilisateurAvant_3_0_1";
  const char* ClassName() const override { return NomClasse; }
  using TNetUtilisateurAncien::TNetUtilisateurAncien;
};

class TNetGroupeUtilisateurs : public TNetXiBaseUtilisateursType<TypeGroupeUtilisateurs, TypeNetGroupeUtilisateurs> {
 public:
  static constexpr const char* NomClasse = "TNetGroupeUtilisateurs";
  const char* ClassName() const override { return NomClasse; }
  TNetGroupeUtilisateurs(IInfosNetBase* base, TBaseXiUtilisateurs* baseXi,
                         IInterventionsBaseUtilisateurs* interventions);
  IPtr<IResultat> ConvertirNetVersXi(const TypeNetGroupeUtilisateurs& net, TypeGroupeUtilisateurs& xi) override;
  IPtr<IResultat> ConvertirXiVersNet(const TypeGroupeUtilisateurs& xi, TypeNetGroupeUtilisateurs& net) override;
};

template <class N>
class TNetGroupeUtilisateursAncien : public TNetXiBaseUtilisateursType<TypeGroupeUtilisateurs, N> {
 public:
  TNetGroupeUtilisateursAncien(IInfosNetBase* base, TBaseXiUtilisateurs* baseXi,
                               IInterventionsBaseUtilisateurs* interventions);
  IPtr<IResultat> ConvertirNetVersXi(const N& net, TypeGroupeUtilisateurs& xi) override;
  IPtr<IResultat> ConvertirXiVersNet(const TypeGroupeUtilisateurs&, N&) override;
};
class TNetGroupeUtilisateursAvant_3_0_2 : public TNetGroupeUtilisateursAncien<TypeNetGroupeUtilisateursAvant_3_0_2> {
 public:
  static constexpr const char* NomClasse = "TNetGroupeUtilisateursAvant_3_0_2";
  const char* ClassName() const override { return NomClasse; }
  using TNetGroupeUtilisateursAncien::TNetGroupeUtilisateursAncien;
};
class TNetGroupeUtilisateursAvant_3_0_1 : public TNetGroupeUtilisateursAncien<TypeNetGroupeUtilisateursAvant_3_0_1> {
 public:
  static constexpr const char* NomClasse = "TNetGroupeUtilisateursAvant_3_0_1";
  const char* ClassName() const override { return NomClasse; }
  using TNetGroupeUtilisateursAncien::TNetGroupeUtilisateursAncien;
};

class TNetAffectationUtilisateur
    : public TNetXiBaseUtilisateursType<TypeAffectationUtilisateur, TypeNetAffectationUtilisateur> {
 public:
  static constexpr const char* NomClasse = "TNetAffectationUtilisateur";
  const char* ClassName() const override { return NomClasse; }
  TNetAffectationUtilisateur(IInfosNetBase* base, TBaseXiUtilisateurs* baseXi,
                             IInterventionsBaseUtilisateurs* interventions);
  IPtr<IResultat> ConvertirNetVersXi(const TypeNetAffectationUtilisateur& net, TypeAffectationUtilisateur& xi) override;
  IPtr<IResultat> ConvertirXiVersNet(const TypeAffectationUtilisateur& xi, TypeNetAffectationUtilisateur& net) override;
};

// The five net tables in file order (Palvex, profiles, users, groups,
// assignments), users and groups in the class of `base`'s GetVersion. Owned
// by the caller (the network base adds them to its data).
std::vector<TNetXiBaseUtilisateurs*> CreerNetTablesBaseUtilisateurs(IInfosNetBase* base, TBaseXiUtilisateurs* baseXi,
                                                                    IInterventionsBaseUtilisateurs* interventions);
