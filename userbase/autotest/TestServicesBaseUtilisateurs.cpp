/*
 * Exercises the services of the user base through their proxies and checks each effect by reading
 * the base's tables directly. DefinirBaseSousTestUTI has to name the base and the proxies before a
 * suite is built, since the constructors bind references to both. The Creer helpers make articles
 * with random names and note their numbers in four lists. TearDown deletes what those lists still
 * hold, so the base is left without the test's articles. An unexpected exception from a service is
 * turned into a failed check, while an expected refusal goes through DoitEchouer.
 */
#include "userbase/autotest/TestServicesBaseUtilisateurs.h"

#include "serialisation/invocation/OrdresInvocation.h"
#include "serialisation/ordres/Interlocuteur.h"
#include "userbase/proxies/ProxiesServicesLocauxUTI.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

namespace {

// Neither pointer is owned here: nothing in this code deletes them, so whoever sets them keeps
// both objects alive while suites use them.
TBaseXiUtilisateurs* BaseSousTestAutoTest = nullptr;
TListeProxiesServicesInvocables* ProxiesSousTestAutoTest = nullptr;

// Tests both pointers although it returns only the base, because the constructors dereference
// ProxiesSousTestAutoTest right after calling it. That relies on FBase being initialised before
// FProxies, which the order of the members in the class decides.
TBaseXiUtilisateurs& BaseExigeeAutoTest() {
  if (!BaseSousTestAutoTest || !ProxiesSousTestAutoTest)
    throw Exception(QStringLiteral("Aucune base utilisateurs sous test"));
  return *BaseSousTestAutoTest;
}

using TTestSBU = TTestServicesBaseUtilisateurs;

// Pairs the name shown for a test with the method that runs it. Tests() gives out this table as it
// stands, so a new test method stays unknown to its readers until it has a line here, and the
// order of the lines is the order they see.
constexpr TTestSBU::TTest TestsServicesBaseUtilisateurs[] = {
    {"TestCreerProfilServeur", &TTestSBU::TestCreerProfilServeur},
    {"TestModificationNomProfilServeur", &TTestSBU::TestModificationNomProfilServeur},
    {"TestModificationPortTcpProfilServeur", &TTestSBU::TestModificationPortTcpProfilServeur},
    {"TestSupprimerAssociationPosteHote", &TTestSBU::TestSupprimerAssociationPosteHote},
    {"TestModifierBaseAssociee", &TTestSBU::TestModifierBaseAssociee},
    {"TestModificationEtatChargeProfilServeur", &TTestSBU::TestModificationEtatChargeProfilServeur},
    {"TestModificationEtatEnServiceProfilServeur", &TTestSBU::TestModificationEtatEnServiceProfilServeur},
    {"TestSupprimerProfilServeur", &TTestSBU::TestSupprimerProfilServeur},
    {"TestCreerGroupeUtilisateurs", &TTestSBU::TestCreerGroupeUtilisateurs},
    {"TestModifierNomGroupeUtilisateurs", &TTestSBU::TestModifierNomGroupeUtilisateurs},
    {"TestModifierDroitsGroupeUtilisateurs", &TTestSBU::TestModifierDroitsGroupeUtilisateurs},
    {"TestModifierAutorisationsGroupeUtilisateurs", &TTestSBU::TestModifierAutorisationsGroupeUtilisateurs},
    {"TestModifierOptionsDeconnexionAutomatiqueGroupeUtilisateurs",
     &TTestSBU::TestModifierOptionsDeconnexionAutomatiqueGroupeUtilisateurs},
    {"TestSupprimerGroupeUtilisateurs", &TTestSBU::TestSupprimerGroupeUtilisateurs},
    {"TestCreerUtilisateur", &TTestSBU::TestCreerUtilisateur},
    {"TestModifierNomUtilisateur", &TTestSBU::TestModifierNomUtilisateur},
    {"TestModifierLoginUtilisateur", &TTestSBU::TestModifierLoginUtilisateur},
    {"TestModifierMotDePasseUtilisateur", &TTestSBU::TestModifierMotDePasseUtilisateur},
    {"TestModifierAdminPotentielUtilisateur", &TTestSBU::TestModifierAdminPotentielUtilisateur},
    {"TestModifierMDPModifiableUtilisateur", &TTestSBU::TestModifierMDPModifiableUtilisateur},
    {"TestModifierEmailUtilisateur", &TTestSBU::TestModifierEmailUtilisateur},
    {"TestModifierIdentifiantLDAPUtilisateur", &TTestSBU::TestModifierIdentifiantLDAPUtilisateur},
    {"TestSupprimerUtilisateur", &TTestSBU::TestSupprimerUtilisateur},
    {"TestCreerAffectationUtilisateur", &TTestSBU::TestCreerAffectationUtilisateur},
    {"TestModifierGroupeAffectationUtilisateur", &TTestSBU::TestModifierGroupeAffectationUtilisateur},
    {"TestSupprimerAffectationUtilisateur", &TTestSBU::TestSupprimerAffectationUtilisateur},
};

// The services take logins already encrypted, so the tests build them from clear text here, both
// to send them and to compare them with what the table holds.
TypeLoginCrypte LoginAutoTest(const QString& texte) {
  TypeLoginCrypte login;
  login.SetValeur(texte);
  return login;
}

// The exception's message as a failed check.
template <class F>
auto SansExceptionAutoTest(F&& action) -> decltype(action()) {
  // Returning the call's value directly also works when the action returns nothing, so the same
  // wrapper serves creations that give a number and plain modifications.
  try {
    return action();
  } catch (const EEchecVerification&) {
    // A check that failed inside the action already has its own message and goes on unchanged.
    throw;
  } catch (const Exception& e) {
    // Turned into a failed check, a service's refusal is reported as a failure of the test; left
    // as it was, Executer would class it as an error.
    throw EEchecVerification(e.Message());
  } catch (const std::exception& e) {
    throw EEchecVerification(QString::fromUtf8(e.what()));
  }
}

}  // namespace

// Replaces both pointers together, so they describe the same base. Suites built earlier hold
// references and go on using the objects they were built with.
void DefinirBaseSousTestUTI(TBaseXiUtilisateurs* base, TListeProxiesServicesInvocables* proxies) {
  BaseSousTestAutoTest = base;
  ProxiesSousTestAutoTest = proxies;
}

// From here on, building a suite raises until a base is named again. Suites that already exist are
// not told, so they should be finished with before their base goes away.
void OublierBaseSousTestUTI() { DefinirBaseSousTestUTI(nullptr, nullptr); }

// Null when no base has been named or after OublierBaseSousTestUTI, so callers have to test it.
TBaseXiUtilisateurs* BaseSousTestUTI() { return BaseSousTestAutoTest; }

TListeProxiesServicesInvocables* ProxiesSousTestUTI() { return ProxiesSousTestAutoTest; }

// The span points into a constant table that lasts as long as the program, so it can be kept.
std::span<const TTestServicesBaseUtilisateurs::TTest> TTestServicesBaseUtilisateurs::Tests() {
  return TestsServicesBaseUtilisateurs;
}

// Raises when no base is under test. FRandom is not mentioned, so it starts from its default and
// the words differ between runs.
TTestServicesBaseUtilisateurs::TTestServicesBaseUtilisateurs()
    : FBase(BaseExigeeAutoTest()), FProxies(*ProxiesSousTestAutoTest) {}

// A fixed seed makes the names, logins and ports come out the same each time, which lets a failing
// run be repeated, provided the tests make their draws in the same order.
TTestServicesBaseUtilisateurs::TTestServicesBaseUtilisateurs(uint32_t graine)
    : FBase(BaseExigeeAutoTest()), FProxies(*ProxiesSousTestAutoTest), FRandom(graine) {}

// --- Fixture -------------------------------------------------------------------------

void TTestServicesBaseUtilisateurs::SetUp() {
  FListeProfilServeurASupprimer.clear();
  FListeUtilisateurASupprimer.clear();
  FListeGroupeUtilisateursASupprimer.clear();
  FListeAffectationUtilisateurASupprimer.clear();
}

// Deletes through the services, as a user of the base would, and not by touching the tables.
// Assignments go first because they refer to the profiles, users and groups; these follow once
// nothing made by the test points to them.
void TTestServicesBaseUtilisateurs::TearDown() {
  try {
    IPtr<IServiceAffectationUtilisateur> affectations = GetServiceAffectationUtilisateur(FProxies);
    // An article may be gone already, deleted by the test or along with what it was tied to:
    // TestSupprimerProfilServeur deletes a profile and its two assignments, whose numbers are
    // still listed here.
    for (uint32_t n : FListeAffectationUtilisateurASupprimer)
      if (FBase.Affectations().ArticleExiste(n)) affectations->Supprimer(n);
    IPtr<IServiceProfilServeur> profils = GetServiceProfilServeur(FProxies);
    for (uint32_t n : FListeProfilServeurASupprimer)
      if (FBase.Profils().ArticleExiste(n)) profils->Supprimer(n);
    IPtr<IServiceUtilisateur> utilisateurs = GetServiceUtilisateur(FProxies);
    for (uint32_t n : FListeUtilisateurASupprimer)
      if (FBase.Utilisateurs().ArticleExiste(n)) utilisateurs->Supprimer(n);
    IPtr<IServiceGroupeUtilisateurs> groupes = GetServiceGroupeUtilisateurs(FProxies);
    for (uint32_t n : FListeGroupeUtilisateursASupprimer)
      if (FBase.Groupes().ArticleExiste(n)) groupes->Supprimer(n);
  } catch (const Exception&) {
    // Executer turns this into the result only if the test itself had passed; an earlier failure
    // keeps its own message.
    Echouer(QStringLiteral("Problème nettoyage au TearDown"));
  }
  SetUp();
}

// Makes a profile with a random name and a port from 49000 to 49999, and returns its article
// number. With aSupprimer false the number is not noted, for tests that delete the profile
// themselves.
uint32_t TTestServicesBaseUtilisateurs::CreerProfilServeur(bool aSupprimer) {
  return SansExceptionAutoTest([&] {
    uint32_t numero = 0;
    const QString port = QString::number(FRandom.Tirer(49000, 50000));
    GetServiceProfilServeur(FProxies)->Creer(FRandom.GetMot(10, 0), port, numero);
    // Reading the table shows that the service really added the article, beyond having returned
    // without raising. The number is noted only after this check.
    Verifier(FBase.Profils().ArticleExiste(numero), QStringLiteral("Profil serveur non créé"));
    if (aSupprimer) FListeProfilServeurASupprimer.push_back(numero);
    return numero;
  });
}

// GA_Modif is used because an administration group is refused when there is one already, as
// TestCreerGroupeUtilisateurs expects. The name is random since two groups cannot share one.
uint32_t TTestServicesBaseUtilisateurs::CreerGroupeUtilisateurs(bool aSupprimer) {
  return SansExceptionAutoTest([&] {
    uint32_t numero = 0;
    GetServiceGroupeUtilisateurs(FProxies)->Creer(TypeGenreAutorisation::GA_Modif, FRandom.GetMot(10, 0), {},
                                                  std::vector<uint8_t>(10, 0), numero);
    Verifier(FBase.Groupes().ArticleExiste(numero), QStringLiteral("Groupe utilisateurs non créé"));
    if (aSupprimer) FListeGroupeUtilisateursASupprimer.push_back(numero);
    return numero;
  });
}

// The login is drawn at random because it must be unique; with a maximum of 5 the word has at most
// five letters. GU_Standard is a genre that several users can have, whereas a second
// GU_SuperUtilisateur is refused.
uint32_t TTestServicesBaseUtilisateurs::CreerUtilisateur(bool aSupprimer) {
  return SansExceptionAutoTest([&] {
    uint32_t numero = 0;
    GetServiceUtilisateur(FProxies)->Creer(QString(), FRandom.GetMot(10, 0), FRandom.GetMot(10, 0),
                                           LoginAutoTest(FRandom.GetMot(5, 0)), TypeGenreUtilisateur::GU_Standard,
                                           numero);
    Verifier(FBase.Utilisateurs().ArticleExiste(numero), QStringLiteral("Utilisateur non créé"));
    if (aSupprimer) FListeUtilisateurASupprimer.push_back(numero);
    return numero;
  });
}

// A number of 0 asks for a new article of that kind, so a test names just the ones it cares about:
// (0, 0, g2) makes a new profile and a new user for the group g2. aSupprimer concerns the
// assignment alone; the articles made to complete it follow the default of their own helper.
uint32_t TTestServicesBaseUtilisateurs::CreerAffectationUtilisateur(uint32_t aProfil, uint32_t aUtilisateur,
                                                                    uint32_t aGroupe, bool aSupprimer) {
  if (!aProfil) aProfil = CreerProfilServeur();
  if (!aUtilisateur) aUtilisateur = CreerUtilisateur();
  if (!aGroupe) aGroupe = CreerGroupeUtilisateurs();
  return SansExceptionAutoTest([&] {
    uint32_t numero = 0;
    GetServiceAffectationUtilisateur(FProxies)->Creer(aProfil, aUtilisateur, aGroupe, numero);
    Verifier(FBase.Affectations().ArticleExiste(numero), QStringLiteral("Affectation utilisateur non créée"));
    if (aSupprimer) FListeAffectationUtilisateurASupprimer.push_back(numero);
    return numero;
  });
}

// Host workstation tests make sense only on a data server's copy of the base with several
// profiles. Elsewhere those tests return at once and count as passed, so a pass does not prove
// that they ran.
bool TTestServicesBaseUtilisateurs::AvecPosteHote() const {
  return FBase.Profils().GenreBase() == GenresBaseUtilisateurs::CopieServeurDonnees &&
         !FBase.Profils().ModeProfilUnique();
}

// The loading services want to know which connection is asking, so the tests borrow the one of
// interlocutor 8. Without a manager the interlocutor stays null as well, and a single check covers
// both cases.
int32_t TTestServicesBaseUtilisateurs::IdentifiantConnexion() const {
  IPtr<IGestionnaireInterlocuteurs> gestionnaire = GetGestionnaireInterlocuteurs();
  IPtr<IInterlocuteur> interlocuteur = gestionnaire ? gestionnaire->GetInterlocuteur(8) : nullptr;
  Verifier(interlocuteur != nullptr, QStringLiteral("Pas d'interlocuteur 8"));
  return static_cast<int32_t>(DemanderIdentifiantConnexion(interlocuteur.get()));
}

// Puts a profile in the loaded state, which the host workstation tests start from. Call it only
// after AvecPosteHote has said yes. The host name NomPoste set here is the one those tests send or
// expect later.
void TTestServicesBaseUtilisateurs::ChargerDepuisPoste(uint32_t profil) {
  SansExceptionAutoTest([&] {
    GetServiceProfilServeur(FProxies)->ModifierPlanningCharge(profil, IdentifiantConnexion(), true,
                                                              QStringLiteral("NomPoste"));
  });
  // The record is fetched after the service call, so the check reads the state that the call left.
  const TypeProfilServeur& p = FBase.Profils().Ref(profil);
  Verifier(p.Charge && p.PosteHote == QLatin1String("NomPoste"), QStringLiteral("Chargement depuis NomPoste"));
}

// --- Server profiles ---------------------------------------------------------------------

void TTestServicesBaseUtilisateurs::TestCreerProfilServeur() {
  IPtr<IServiceProfilServeur> service = GetServiceProfilServeur(FProxies);
  uint32_t numero = 0;
  // With a single profile the refusal is the expected result, and the rest of the test, which
  // needs a second profile, is left out.
  if (FBase.Profils().ModeProfilUnique()) {
    DoitEchouer([&] { service->Creer(QStringLiteral("PrTest"), QStringLiteral("49999"), numero); },
                QStringLiteral("Création de profil serveur en mono profil impossible"));
    return;
  }
  SansExceptionAutoTest([&] { service->Creer(QStringLiteral("PrTest"), QStringLiteral("49999"), numero); });
  Verifier(FBase.Profils().ArticleExiste(numero), QStringLiteral("Profil PrTest non créé"));
  // Created directly and not by the helper, so its number has to be noted by hand.
  FListeProfilServeurASupprimer.push_back(numero);
  // Same name, other port: only the name can be the cause of the refusal. The port 50000 also lies
  // just outside the range the helper draws from.
  DoitEchouer(
      [&] {
        uint32_t autre = 0;
        service->Creer(QStringLiteral("PrTest"), QStringLiteral("50000"), autre);
        // Reached only if the duplicate was wrongly accepted; noting it lets TearDown remove it
        // all the same.
        FListeProfilServeurASupprimer.push_back(autre);
      },
      QStringLiteral("doublon non autorisé sur le nom"));
  // The opposite case: a new name with the port already taken, so the port alone is at stake.
  DoitEchouer(
      [&] {
        uint32_t autre = 0;
        service->Creer(QStringLiteral("PrTest2"), QStringLiteral("49999"), autre);
        FListeProfilServeurASupprimer.push_back(autre);
      },
      QStringLiteral("doublon non autorisé sur le port tcp"));
}

// Renames one profile and reads the name back, then tries to give a second profile the same name.
// The second one starts with a random name, so the refusal comes from the change and not from its
// creation.
void TTestServicesBaseUtilisateurs::TestModificationNomProfilServeur() {
  if (FBase.Profils().ModeProfilUnique()) return;
  IPtr<IServiceProfilServeur> service = GetServiceProfilServeur(FProxies);
  const uint32_t p1 = CreerProfilServeur();
  SansExceptionAutoTest([&] { service->ModifierNom(p1, QStringLiteral("Test00")); });
  Verifier(FBase.Profils().Ref(p1).Nom == QLatin1String("Test00"), QStringLiteral("Nom non modifié"));
  const uint32_t p2 = CreerProfilServeur();
  DoitEchouer([&] { service->ModifierNom(p2, QStringLiteral("Test00")); },
              QStringLiteral("doublon non autorisé sur le nom"));
}

// Works like the name test, with the port: 49552 is accepted for the first profile and must be
// refused for the second.
void TTestServicesBaseUtilisateurs::TestModificationPortTcpProfilServeur() {
  if (FBase.Profils().ModeProfilUnique()) return;
  IPtr<IServiceProfilServeur> service = GetServiceProfilServeur(FProxies);
  const uint32_t p1 = CreerProfilServeur();
  SansExceptionAutoTest([&] { service->ModifierPortTcp(p1, QStringLiteral("49552")); });
  Verifier(FBase.Profils().Ref(p1).PortTcpEcoute == QLatin1String("49552"), QStringLiteral("Port non modifié"));
  const uint32_t p2 = CreerProfilServeur();
  DoitEchouer([&] { service->ModifierPortTcp(p2, QStringLiteral("49552")); },
              QStringLiteral("doublon non autorisé sur le port"));
}

void TTestServicesBaseUtilisateurs::TestSupprimerAssociationPosteHote() {
  if (!AvecPosteHote()) return;
  IPtr<IServiceProfilServeur> service = GetServiceProfilServeur(FProxies);
  const uint32_t p = CreerProfilServeur();
  ChargerDepuisPoste(p);
  SansExceptionAutoTest([&] {
    // The timetable is unloaded first. That alone leaves the host in place, as
    // TestModificationEtatChargeProfilServeur checks, so the empty host verified below comes from
    // the second call.
    service->ModifierPlanningCharge(p, IdentifiantConnexion(), false, QStringLiteral("NomPoste"));
    service->SupprimerAssociationPosteHote(p);
  });
  Verifier(FBase.Profils().Ref(p).PosteHote.isEmpty(), QStringLiteral("Poste hôte non vidé"));
}

// The path serves as a text to store and read back. The profile is loaded first, so that it has a
// host when its base is changed.
void TTestServicesBaseUtilisateurs::TestModifierBaseAssociee() {
  if (!AvecPosteHote()) return;
  IPtr<IServiceProfilServeur> service = GetServiceProfilServeur(FProxies);
  const uint32_t p = CreerProfilServeur();
  ChargerDepuisPoste(p);
  SansExceptionAutoTest(
      [&] { service->ModifierBaseAssociee(p, IdentifiantConnexion(), QStringLiteral("c:\\test.base"), false); });
  Verifier(FBase.Profils().Ref(p).BaseAssociee == QLatin1String("c:\\test.base"),
           QStringLiteral("Base associée non modifiée"));
}

// Unloading must clear Charge and yet keep PosteHote: the profile stays tied to its workstation
// until SupprimerAssociationPosteHote is called.
void TTestServicesBaseUtilisateurs::TestModificationEtatChargeProfilServeur() {
  if (!AvecPosteHote()) return;
  IPtr<IServiceProfilServeur> service = GetServiceProfilServeur(FProxies);
  const uint32_t p = CreerProfilServeur();
  ChargerDepuisPoste(p);
  SansExceptionAutoTest(
      [&] { service->ModifierPlanningCharge(p, IdentifiantConnexion(), false, QStringLiteral("NomPoste")); });
  const TypeProfilServeur& profil = FBase.Profils().Ref(p);
  Verifier(!profil.Charge, QStringLiteral("Planning toujours chargé"));
  Verifier(profil.PosteHote == QLatin1String("NomPoste"), QStringLiteral("Poste hôte perdu au déchargement"));
}

void TTestServicesBaseUtilisateurs::TestModificationEtatEnServiceProfilServeur() {
  if (!AvecPosteHote()) return;
  IPtr<IServiceProfilServeur> service = GetServiceProfilServeur(FProxies);
  const uint32_t p = CreerProfilServeur();
  ChargerDepuisPoste(p);
  // Into service first, since a cleared profile is out of service; the second round takes it out
  // again, so TearDown does not meet a profile in service.
  for (const bool enService : {true, false}) {
    SansExceptionAutoTest([&] { service->ModifierPlanningEnService(p, IdentifiantConnexion(), enService); });
    Verifier(FBase.Profils().Ref(p).EnService == enService, QStringLiteral("Mise en service non modifiée"));
  }
}

// Checks two cases: a profile without assignments, then one with two of them, which must disappear
// with it. Both profiles are made with false because the test deletes them itself.
void TTestServicesBaseUtilisateurs::TestSupprimerProfilServeur() {
  IPtr<IServiceProfilServeur> service = GetServiceProfilServeur(FProxies);
  const uint32_t p = CreerProfilServeur(false);
  SansExceptionAutoTest([&] { service->Supprimer(p); });
  Verifier(!FBase.Profils().ArticleExiste(p), QStringLiteral("Profil non supprimé"));
  if (FBase.Profils().ModeProfilUnique()) return;
  const uint32_t p2 = CreerProfilServeur(false);
  // Two assignments and not one, so that a deletion stopping after the first would be seen. Each
  // brings its own user and group, which are not part of the deletion.
  const uint32_t a1 = CreerAffectationUtilisateur(p2);
  const uint32_t a2 = CreerAffectationUtilisateur(p2);
  SansExceptionAutoTest([&] { service->Supprimer(p2); });
  Verifier(!FBase.Profils().ArticleExiste(p2), QStringLiteral("Profil affecté non supprimé"));
  Verifier(!FBase.Affectations().ArticleExiste(a1) && !FBase.Affectations().ArticleExiste(a2),
           QStringLiteral("Affectations du profil non supprimées"));
}

// --- Groups ------------------------------------------------------------------------------

void TTestServicesBaseUtilisateurs::TestCreerGroupeUtilisateurs() {
  IPtr<IServiceGroupeUtilisateurs> service = GetServiceGroupeUtilisateurs(FProxies);
  // Notes a number only when one was given. In the refusal cases the service raises before that
  // line, so nothing is added to the list; a duplicate accepted by mistake would be noted and
  // cleaned up.
  const auto creer = [&](TypeGenreAutorisation genre, const QString& nom) {
    uint32_t numero = 0;
    service->Creer(genre, nom, {}, std::vector<uint8_t>(10, 0), numero);
    if (numero) FListeGroupeUtilisateursASupprimer.push_back(numero);
    return numero;
  };
  const uint32_t g = SansExceptionAutoTest([&] { return creer(TypeGenreAutorisation::GA_Modif, "GrTest"); });
  Verifier(FBase.Groupes().ArticleExiste(g), QStringLiteral("Groupe GrTest non créé"));
  DoitEchouer([&] { creer(TypeGenreAutorisation::GA_Modif, QStringLiteral("GrTest")); },
              QStringLiteral("doublon non autorisé sur le nom"));
  // The name is new, so the genre is what must cause the refusal. The test creates no
  // administration group itself: it counts on the base having one already.
  DoitEchouer([&] { creer(TypeGenreAutorisation::GA_Admin, QStringLiteral("Autres administrateurs")); },
              QStringLiteral("doublon non autorisé sur le genre Admin"));
}

void TTestServicesBaseUtilisateurs::TestModifierNomGroupeUtilisateurs() {
  IPtr<IServiceGroupeUtilisateurs> service = GetServiceGroupeUtilisateurs(FProxies);
  const uint32_t g = CreerGroupeUtilisateurs();
  // Two names in turn, so the second round shows a change from a known value. The group ends up as
  // GrTest01, the name that the second group is then refused.
  for (const char* nom : {"GrTest00", "GrTest01"}) {
    SansExceptionAutoTest([&] { service->ModifierNom(g, QString::fromLatin1(nom)); });
    Verifier(FBase.Groupes().Ref(g).Nom == QLatin1String(nom), QStringLiteral("Nom du groupe non modifié"));
  }
  const uint32_t g2 = CreerGroupeUtilisateurs();
  DoitEchouer([&] { service->ModifierNom(g2, QStringLiteral("GrTest01")); },
              QStringLiteral("doublon non autorisé sur le nom"));
}

void TTestServicesBaseUtilisateurs::TestModifierDroitsGroupeUtilisateurs() {
  IPtr<IServiceGroupeUtilisateurs> service = GetServiceGroupeUtilisateurs(FProxies);
  const uint32_t g = CreerGroupeUtilisateurs();
  // Four rounds: the ordinary rights, then the Tessel ones, each with ones and then zeros. Ones
  // come first because the helper hands zero bytes to the creation, and writing zeros at once
  // could pass without any change.
  for (const bool tessel : {false, true}) {
    for (const uint8_t valeur : {uint8_t(1), uint8_t(0)}) {
      const std::vector<uint8_t> droits(10, valeur);
      SansExceptionAutoTest([&] {
        if (tessel) service->ModifierDroitsTessel(g, droits);
        else service->ModifierDroits(g, droits);
      });
      const TypeGroupeUtilisateurs& groupe = FBase.Groupes().Ref(g);
      // Compares whole vectors, length included: ten bytes sent must come back as ten, so a
      // service that padded or cut them would fail here.
      Verifier((tessel ? groupe.DroitsTessel : groupe.Droits) == droits,
               tessel ? QStringLiteral("Droits Tessel non modifiés") : QStringLiteral("Droits non modifiés"));
    }
  }
}

void TTestServicesBaseUtilisateurs::TestModifierAutorisationsGroupeUtilisateurs() {
  IPtr<IServiceGroupeUtilisateurs> service = GetServiceGroupeUtilisateurs(FProxies);
  const uint32_t g = CreerGroupeUtilisateurs();
  // The helper creates the group with GA_Modif, so GA_Consult is a real change and the second
  // round brings the first value back. GA_Admin is left out, being limited to one group.
  for (const auto genre : {TypeGenreAutorisation::GA_Consult, TypeGenreAutorisation::GA_Modif}) {
    SansExceptionAutoTest([&] { service->ModifierAutorisations(g, genre); });
    Verifier(FBase.Groupes().Ref(g).Autorisations == genre, QStringLiteral("Autorisations non modifiées"));
  }
}

void TTestServicesBaseUtilisateurs::TestModifierOptionsDeconnexionAutomatiqueGroupeUtilisateurs() {
  IPtr<IServiceGroupeUtilisateurs> service = GetServiceGroupeUtilisateurs(FProxies);
  const uint32_t g = CreerGroupeUtilisateurs();
  // The first pair sends a delay with the option off: the 12 seconds must be stored even though
  // they are not in use. The second turns the option on and changes the delay in the same call.
  const std::pair<bool, int32_t> options[] = {{false, 12}, {true, 20}};
  for (const auto& option : options) {
    const bool active = option.first;
    const int32_t delai = option.second;
    SansExceptionAutoTest([&] { service->ModifierOptionsDeconnexionAutomatique(g, active, delai); });
    const TypeGroupeUtilisateurs& groupe = FBase.Groupes().Ref(g);
    // The service takes a signed delay and the record holds an unsigned one, hence the conversion
    // before comparing.
    Verifier(groupe.DeconnexionAuto == active && groupe.DelaiDeconnexion == uint32_t(delai),
             QStringLiteral("Options de déconnexion automatique non modifiées"));
  }
}

// A group without assignments first, then one used by two of them; deleting it must delete both,
// while the profiles and users made for them are left to TearDown.
void TTestServicesBaseUtilisateurs::TestSupprimerGroupeUtilisateurs() {
  IPtr<IServiceGroupeUtilisateurs> service = GetServiceGroupeUtilisateurs(FProxies);
  const uint32_t g = CreerGroupeUtilisateurs(false);
  SansExceptionAutoTest([&] { service->Supprimer(g); });
  Verifier(!FBase.Groupes().ArticleExiste(g), QStringLiteral("Groupe non supprimé"));
  const uint32_t g2 = CreerGroupeUtilisateurs(false);
  const uint32_t a1 = CreerAffectationUtilisateur(0, 0, g2);
  const uint32_t a2 = CreerAffectationUtilisateur(0, 0, g2);
  SansExceptionAutoTest([&] { service->Supprimer(g2); });
  Verifier(!FBase.Groupes().ArticleExiste(g2), QStringLiteral("Groupe affecté non supprimé"));
  Verifier(!FBase.Affectations().ArticleExiste(a1) && !FBase.Affectations().ArticleExiste(a2),
           QStringLiteral("Affectations du groupe non supprimées"));
}

// --- Users -------------------------------------------------------------------------------

void TTestServicesBaseUtilisateurs::TestCreerUtilisateur() {
  IPtr<IServiceUtilisateur> service = GetServiceUtilisateur(FProxies);
  // Same pattern as for groups: the number is noted only when the service returns one, so refused
  // creations leave nothing to clean up.
  const auto creer = [&](const QString& civilite, const QString& nom, const QString& prenom, const QString& login,
                         TypeGenreUtilisateur genre) {
    uint32_t numero = 0;
    service->Creer(civilite, nom, prenom, LoginAutoTest(login), genre, numero);
    if (numero) FListeUtilisateurASupprimer.push_back(numero);
    return numero;
  };
  // Eight random digits, each from 0 to 9, give a login unlikely to meet one already in the base.
  const auto chiffres = [&] {
    QString texte;
    for (int i = 0; i < 8; ++i) texte += QChar(char16_t(u'0' + FRandom.Tirer(0, 10)));
    return texte;
  };
  const QString prenom = FRandom.GetMot(10, 0);
  const QString login = chiffres();
  const uint32_t u = SansExceptionAutoTest(
      [&] { return creer(QStringLiteral("M."), "UtTest", prenom, login, TypeGenreUtilisateur::GU_Standard); });
  const TypeUtilisateur& lu = FBase.Utilisateurs().Ref(u);
  // Logins are compared with MemeValeurQue, against a login encrypted again from the same text,
  // because the record holds no clear text to compare with.
  Verifier(lu.Civilite == QLatin1String("M.") && lu.Nom == QLatin1String("UtTest") && lu.Prenom == prenom &&
               lu.LoginUtilisateur.MemeValeurQue(LoginAutoTest(login)) &&
               lu.GenreUtilisateur == TypeGenreUtilisateur::GU_Standard,
           QStringLiteral("Utilisateur mal créé"));
  // Same name and first name with a fresh login, so the refusal can only come from the name.
  DoitEchouer([&] { creer(QStringLiteral("M."), "UtTest", prenom, chiffres(), TypeGenreUtilisateur::GU_Standard); },
              QStringLiteral("doublon non autorisé sur le nom"));
  // Now the name is new and the login is the one taken above.
  DoitEchouer([&] { creer(QStringLiteral("Mme"), "UtTest12", prenom, login, TypeGenreUtilisateur::GU_Standard); },
              QStringLiteral("doublon non autorisé sur le login"));
  // Name and login are both new, which leaves the genre as the cause: the base is expected to have
  // its super user already, as the test creates none.
  DoitEchouer(
      [&] { creer(QStringLiteral("Mlle"), "UTSPR2", prenom, chiffres(), TypeGenreUtilisateur::GU_SuperUtilisateur); },
      QStringLiteral("doublon non autorisé sur certains genres"));
}

void TTestServicesBaseUtilisateurs::TestModifierNomUtilisateur() {
  IPtr<IServiceUtilisateur> service = GetServiceUtilisateur(FProxies);
  const uint32_t u = CreerUtilisateur();
  // The name is fixed but the first name was drawn by the helper, and uniqueness covers the two
  // together.
  SansExceptionAutoTest([&] { service->ModifierNom(u, QStringLiteral("toto")); });
  Verifier(FBase.Utilisateurs().Ref(u).Nom == QLatin1String("toto"), QStringLiteral("Nom non modifié"));
  const uint32_t u2 = CreerUtilisateur();
  // The name index holds the first name too: the second user takes the first one's.
  SansExceptionAutoTest([&] { service->ModifierPrenom(u2, FBase.Utilisateurs().Ref(u).Prenom); });
  DoitEchouer([&] { service->ModifierNom(u2, QStringLiteral("toto")); },
              QStringLiteral("doublon non autorisé sur le nom"));
}

void TTestServicesBaseUtilisateurs::TestModifierLoginUtilisateur() {
  IPtr<IServiceUtilisateur> service = GetServiceUtilisateur(FProxies);
  const uint32_t u = CreerUtilisateur();
  // The euro sign lies outside Latin-1 and the brace is neither letter nor digit, so the login
  // also checks that such characters survive encryption and the service call.
  const TypeLoginCrypte login = LoginAutoTest(QStringLiteral("a\u20AC{"));
  SansExceptionAutoTest([&] { service->ModifierLogin(u, login); });
  Verifier(FBase.Utilisateurs().Ref(u).LoginUtilisateur.MemeValeurQue(login), QStringLiteral("Login non modifié"));
  const uint32_t u2 = CreerUtilisateur();
  // The second user has a login of its own until then; the refusal must come when it is changed to
  // the first one's.
  DoitEchouer([&] { service->ModifierLogin(u2, login); }, QStringLiteral("doublon non autorisé sur le login"));
}

void TTestServicesBaseUtilisateurs::TestModifierMotDePasseUtilisateur() {
  IPtr<IServiceUtilisateur> service = GetServiceUtilisateur(FProxies);
  const uint32_t u = CreerUtilisateur();
  TypeMotDePasseCrypte motDePasse;
  // Set with SetValeurAvecCase because the text mixes capitals and small letters. No duplicate is
  // tried afterwards, since nothing asks passwords to be unique.
  motDePasse.SetValeurAvecCase(QStringLiteral("!;\u20ACaB,c?"));
  SansExceptionAutoTest([&] { service->ModifierMotDePasse(u, motDePasse); });
  Verifier(FBase.Utilisateurs().Ref(u).MotDePasse.MemeValeurQue(motDePasse),
           QStringLiteral("Mot de passe non modifié"));
}

void TTestServicesBaseUtilisateurs::TestModifierAdminPotentielUtilisateur() {
  IPtr<IServiceUtilisateur> service = GetServiceUtilisateur(FProxies);
  const uint32_t u = CreerUtilisateur();
  // False first, because the defaults of a new user set AdminPotentiel to true; the second round
  // restores it.
  for (const bool valeur : {false, true}) {
    SansExceptionAutoTest([&] { service->ModifierAdminPotentiel(u, valeur); });
    Verifier(FBase.Utilisateurs().Ref(u).AdminPotentiel == valeur, QStringLiteral("AdminPotentiel non modifié"));
  }
}

void TTestServicesBaseUtilisateurs::TestModifierMDPModifiableUtilisateur() {
  IPtr<IServiceUtilisateur> service = GetServiceUtilisateur(FProxies);
  const uint32_t u = CreerUtilisateur();
  // Both values are written, so whatever the user started with, at least one round is a real
  // change.
  for (const bool valeur : {false, true}) {
    SansExceptionAutoTest([&] { service->ModifierMDPModifiable(u, valeur); });
    Verifier(FBase.Utilisateurs().Ref(u).MDPModifiable == valeur, QStringLiteral("MDPModifiable non modifié"));
  }
}

void TTestServicesBaseUtilisateurs::TestModifierEmailUtilisateur() {
  IPtr<IServiceUtilisateur> service = GetServiceUtilisateur(FProxies);
  const uint32_t u = CreerUtilisateur();
  // Two random words around the sign make an address that differs from one run to the next, so a
  // value left over from elsewhere would not pass for this one.
  const QString email = FRandom.GetMot(10, 0) + QStringLiteral("@") + FRandom.GetMot(10, 0) + QStringLiteral(".fr");
  SansExceptionAutoTest([&] { service->ModifierEmail(u, email); });
  Verifier(FBase.Utilisateurs().Ref(u).Email == email, QStringLiteral("Email non modifié"));
}

void TTestServicesBaseUtilisateurs::TestModifierIdentifiantLDAPUtilisateur() {
  IPtr<IServiceUtilisateur> service = GetServiceUtilisateur(FProxies);
  const uint32_t u = CreerUtilisateur();
  // A fixed identifier is enough here: the test sets it on a single user and checks no uniqueness.
  SansExceptionAutoTest([&] { service->ModifierIdentifiantLDAP(u, QStringLiteral("ID_LDAP")); });
  Verifier(FBase.Utilisateurs().Ref(u).IdentifiantLDAP == QLatin1String("ID_LDAP"),
           QStringLiteral("Identifiant LDAP non modifié"));
}

// A user without assignments first, then one with two, each on a profile and in a group of its
// own. Deleting the user must take both assignments away.
void TTestServicesBaseUtilisateurs::TestSupprimerUtilisateur() {
  IPtr<IServiceUtilisateur> service = GetServiceUtilisateur(FProxies);
  const uint32_t u = CreerUtilisateur(false);
  SansExceptionAutoTest([&] { service->Supprimer(u); });
  Verifier(!FBase.Utilisateurs().ArticleExiste(u), QStringLiteral("Utilisateur non supprimé"));
  const uint32_t u2 = CreerUtilisateur(false);
  const uint32_t a1 = CreerAffectationUtilisateur(0, u2);
  const uint32_t a2 = CreerAffectationUtilisateur(0, u2);
  SansExceptionAutoTest([&] { service->Supprimer(u2); });
  Verifier(!FBase.Utilisateurs().ArticleExiste(u2), QStringLiteral("Utilisateur affecté non supprimé"));
  Verifier(!FBase.Affectations().ArticleExiste(a1) && !FBase.Affectations().ArticleExiste(a2),
           QStringLiteral("Affectations de l'utilisateur non supprimées"));
}

// --- Assignments -------------------------------------------------------------------------

void TTestServicesBaseUtilisateurs::TestCreerAffectationUtilisateur() {
  // With a single profile the helper could not create another, so its number is passed on;
  // otherwise 0 lets the helper make one.
  const uint32_t profil = FBase.Profils().ModeProfilUnique() ? FBase.Profils().NumeroProfilUnique() : 0;
  const uint32_t a = CreerAffectationUtilisateur(profil);
  Verifier(FBase.Affectations().ArticleExiste(a), QStringLiteral("Affectation non créée"));
}

void TTestServicesBaseUtilisateurs::TestModifierGroupeAffectationUtilisateur() {
  IPtr<IServiceAffectationUtilisateur> service = GetServiceAffectationUtilisateur(FProxies);
  const uint32_t a = CreerAffectationUtilisateur();
  // The assignment already has a group of its own, made by the helper, so g differs from it and
  // the change can be seen.
  const uint32_t g = CreerGroupeUtilisateurs();
  SansExceptionAutoTest([&] { service->ModifierGroupe(a, g); });
  Verifier(FBase.Affectations().Ref(a).NumeroGroupeUtilisateurs == g,
           QStringLiteral("Groupe de l'affectation non modifié"));
}

void TTestServicesBaseUtilisateurs::TestSupprimerAffectationUtilisateur() {
  IPtr<IServiceAffectationUtilisateur> service = GetServiceAffectationUtilisateur(FProxies);
  // The last argument keeps the assignment off the clean-up list because the test deletes it. The
  // profile, user and group made for it are separate articles, and the deletion is not expected to
  // touch them.
  const uint32_t a = CreerAffectationUtilisateur(0, 0, 0, false);
  SansExceptionAutoTest([&] { service->Supprimer(a); });
  Verifier(!FBase.Affectations().ArticleExiste(a), QStringLiteral("Affectation non supprimée"));
}
