#pragma once
// TTestServicesBaseUtilisateurs: the built-in self-test of the user-base
// services. Its 26 tests (Tests(), in the suite's order) drive the services
// of the server profiles, groups, users and assignments through the local
// service proxies of the base under test, check the results in the tables
// and delete, at each tear-down, what they created (assignments, then
// profiles, then users, then groups; an article already gone is skipped;
// a failure is "Problème nettoyage au TearDown").
//
// The base under test is a process-wide reference set for the time of a
// run (DefinirBaseSousTestUTI ... OublierBaseSousTestUTI, or the guard
// TBaseSousTestUTI); a suite made without one raises. The tests run as
// the connected user the proxies' user service is given (the supervisor
// for the controller's run). Test data are pseudo-words (TRandomMot).
// Tests 4 to 7 act only on a base whose profiles serve data servers
// (genre 2, not single-profile): they load a profile through the
// connection identifier that the interlocutor 8 gives. Main thread only.

#include <span>
#include <vector>

#include "userbase/autotest/CadreAutoTest.h"
#include "userbase/autotest/RandomMot.h"

class TBaseXiUtilisateurs;
class TListeProxiesServicesInvocables;

void DefinirBaseSousTestUTI(TBaseXiUtilisateurs* base, TListeProxiesServicesInvocables* proxies);
void OublierBaseSousTestUTI();
TBaseXiUtilisateurs* BaseSousTestUTI();
TListeProxiesServicesInvocables* ProxiesSousTestUTI();

// Sets the reference and clears it when it goes, even on error.
class TBaseSousTestUTI {
 public:
  TBaseSousTestUTI(TBaseXiUtilisateurs* base, TListeProxiesServicesInvocables* proxies) {
    DefinirBaseSousTestUTI(base, proxies);
  }
  ~TBaseSousTestUTI() { OublierBaseSousTestUTI(); }
  TBaseSousTestUTI(const TBaseSousTestUTI&) = delete;
  TBaseSousTestUTI& operator=(const TBaseSousTestUTI&) = delete;
};

class TTestServicesBaseUtilisateurs : public TSuiteAutoTest {
 public:
  using TMethode = void (TTestServicesBaseUtilisateurs::*)();
  struct TTest {
    const char* Nom;
    TMethode Methode;
  };
  static std::span<const TTest> Tests();

  // On the base under test; raises without one.
  TTestServicesBaseUtilisateurs();
  explicit TTestServicesBaseUtilisateurs(uint32_t graine);

  QString Nom() const override { return QStringLiteral("TTestServicesBaseUtilisateurs"); }
  int NombreTests() const override { return static_cast<int>(Tests().size()); }
  QString NomTest(int indice) const override { return QString::fromLatin1(Tests()[std::size_t(indice)].Nom); }

  // Numbers still to delete at the tear-down.
  const std::vector<uint32_t>& ProfilsASupprimer() const { return FListeProfilServeurASupprimer; }
  const std::vector<uint32_t>& UtilisateursASupprimer() const { return FListeUtilisateurASupprimer; }
  const std::vector<uint32_t>& GroupesASupprimer() const { return FListeGroupeUtilisateursASupprimer; }
  const std::vector<uint32_t>& AffectationsASupprimer() const { return FListeAffectationUtilisateurASupprimer; }

  void TestCreerProfilServeur();
  void TestModificationNomProfilServeur();
  void TestModificationPortTcpProfilServeur();
  void TestSupprimerAssociationPosteHote();
  void TestModifierBaseAssociee();
  void TestModificationEtatChargeProfilServeur();
  void TestModificationEtatEnServiceProfilServeur();
  void TestSupprimerProfilServeur();
  void TestCreerGroupeUtilisateurs();
  void TestModifierNomGroupeUtilisateurs();
  void TestModifierDroitsGroupeUtilisateurs();
  void TestModifierAutorisationsGroupeUtilisateurs();
  void TestModifierOptionsDeconnexionAutomatiqueGroupeUtilisateurs();
  void TestSupprimerGroupeUtilisateurs();
  void TestCreerUtilisateur();
  void TestModifierNomUtilisateur();
  void TestModifierLoginUtilisateur();
  void TestModifierMotDePasseUtilisateur();
  void TestModifierAdminPotentielUtilisateur();
  void TestModifierMDPModifiableUtilisateur();
  void TestModifierEmailUtilisateur();
  void TestModifierIdentifiantLDAPUtilisateur();
  void TestSupprimerUtilisateur();
  void TestCreerAffectationUtilisateur();
  void TestModifierGroupeAffectationUtilisateur();
  void TestSupprimerAffectationUtilisateur();

 protected:
  void SetUp() override;
  void TearDown() override;
  void ExecuterTest(int indice) override { (this->*Tests()[std::size_t(indice)].Methode)(); }

 private:
  // Each checks that the article exists and remembers it for deletion when asked.
  uint32_t CreerProfilServeur(bool aSupprimer = true);
  uint32_t CreerGroupeUtilisateurs(bool aSupprimer = true);
  uint32_t CreerUtilisateur(bool aSupprimer = true);
  // Creates whichever of the three is not given.
  uint32_t CreerAffectationUtilisateur(uint32_t aProfil = 0, uint32_t aUtilisateur = 0, uint32_t aGroupe = 0,
                                       bool aSupprimer = true);
  bool AvecPosteHote() const;
  int32_t IdentifiantConnexion() const;
  // Loads the profile from the host "NomPoste".
  void ChargerDepuisPoste(uint32_t profil);

  TBaseXiUtilisateurs& FBase;
  TListeProxiesServicesInvocables& FProxies;
  TRandomMot FRandom;
  std::vector<uint32_t> FListeProfilServeurASupprimer;
  std::vector<uint32_t> FListeUtilisateurASupprimer;
  std::vector<uint32_t> FListeGroupeUtilisateursASupprimer;
  std::vector<uint32_t> FListeAffectationUtilisateurASupprimer;
};
