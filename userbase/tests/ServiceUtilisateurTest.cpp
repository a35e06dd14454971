// The user service: its rules and messages, its announcements after the
// change is for good, its calls served through the proxies list (numbers as
// identities, the simulation, the rollback of a failed call).

#include <gtest/gtest.h>

#include "database/xi/Xi.h"
#include "serialisation/invocation/GestionProxies.h"
#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/notification/GlobalesNotificationBaseUtilisateurs.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

namespace {

// Entry numbers passed to InvoquerViaProxy in place of a method name. They have to follow the
// numbering of IServiceUtilisateur: a shifted entry would send the prepared bytes to another
// method.
constexpr int32_t EntreeCreerUTI = 3;
constexpr int32_t EntreeModifierNomUTI = 5;

class ServiceUtilisateur : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  TServicesUTIEssai E;
};

TEST_F(ServiceUtilisateur, LaListeTientLesServicesAvecLeursMasques) {
  // Masks are compared as bits: 16 is bit 4 alone, 0xFFFFFFFF has all 32 bits set, and 0x80000000
  // is bit 31 alone.
  EXPECT_EQ(E.Liste->GetProxy(IServiceUtilisateur::IID)->GetMasqueTypesDeClient(), 16u);
  EXPECT_EQ(E.Liste->GetProxy(IServiceGroupeUtilisateurs::IID)->GetMasqueTypesDeClient(), 16u);
  EXPECT_EQ(E.Liste->GetProxy(IServiceAffectationUtilisateur::IID)->GetMasqueTypesDeClient(), 16u);
  EXPECT_EQ(E.Liste->GetProxy(IServicePalvex::IID)->GetMasqueTypesDeClient(), 0xFFFFFFFFu);
  EXPECT_EQ(E.Liste->GetProxy(IServiceGestionProxies::IID)->GetMasqueTypesDeClient(), 0x80000000u);
  EXPECT_TRUE(E.Liste->GestionDonneesAnnexes());
  const TGUID absent = "{0B5E8C11-7A2D-4F6E-9C3B-1D2E3F405162}"_guid;
  // An unknown identifier raises an exception rather than giving a null proxy. The test compares
  // only the start of the message.
  EXPECT_TRUE(MessageDe([&] { E.Liste->GetProxy(absent); }).startsWith(QStringLiteral("Service non recensé")));
}

TEST_F(ServiceUtilisateur, ReglesDeCreationEtDeModification) {
  // The creation sets MDPModifiable according to the kind of user: true for this super-user, false
  // for the standard user below.
  const uint32_t spr = E.Utilisateur("SPR", "Superviseur", TypeGenreUtilisateur::GU_SuperUtilisateur);
  EXPECT_TRUE(E.Lire(spr).MDPModifiable);
  const uint32_t inv = E.Utilisateur("INV", "Invité", TypeGenreUtilisateur::GU_Invite);
  const uint32_t dupont = E.Utilisateur("jdupont", "Dupont");
  EXPECT_FALSE(E.Lire(dupont).MDPModifiable);
  // Takes the one place allowed for this kind, so that the first case of the table meets an
  // existing user.
  E.Utilisateur("sso1", "Sso", TypeGenreUtilisateur::GU_SSO);
  // The calls are stored as functions and run in the loop further down, after the users above
  // exist. They capture by reference, so they use the numbers in this test's variables.
  struct Cas {
    const char* Nom;
    std::function<void()> Appel;
    const char* Message;
  } cas[] = {
      {"second genre unique", [&] { E.Utilisateur("sso2", "Sso2", TypeGenreUtilisateur::GU_SSO); },
       "Un utilisateur de ce genre \"unique\" existe déjà !!"},
      {"nom vide a la creation", [&] { E.Utilisateur("x", ""); }, "Un utilisateur doit avoir un nom !!"},
      {"login vide a la creation", [&] { E.Utilisateur("  ", "X"); },
       "Un utilisateur ne peut pas avoir un login vide !!"},
      {"nom vide", [&] { E.Service->ModifierNom(dupont, QString()); }, "Un utilisateur doit avoir un nom !!"},
      {"login vide", [&] { E.Service->ModifierLogin(dupont, TServicesUTIEssai::Login("")); },
       "Un utilisateur ne peut pas avoir un login vide !!"},
      {"login du superviseur", [&] { E.Service->ModifierLogin(spr, TServicesUTIEssai::Login("AUTRE")); },
       "Le login et le genre de cet utilisateur ne peuvent pas changer"},
      {"login de l'invite", [&] { E.Service->ModifierLogin(inv, TServicesUTIEssai::Login("AUTRE")); },
       "Le login et le genre de cet utilisateur ne peuvent pas changer"},
      {"mot de passe sans connexion", [&] { E.Service->ModifierMotDePasse(dupont, {}); },
       "Autorisation de modification du mot de passe refusée"},
  };
  // MessageDe returns the text of the exception raised by the call. This test has set no connected
  // user, which is why the password change is refused.
  for (const Cas& c : cas) EXPECT_EQ(MessageDe(c.Appel), QString::fromUtf8(c.Message)) << c.Nom;
  // A number without a user raises a specific exception type, so the type is checked here instead
  // of a message.
  EXPECT_THROW(E.Service->ModifierNom(9999, QStringLiteral("X")), EExceptionArticleInexistant);
  E.Utilisateur("std2", "Standard2");                              // any number of standard users
  // The super-user's login is locked, yet "spr" for "SPR" passes because it does not count as a
  // change. "AUTRE" was refused above.
  E.Service->ModifierLogin(spr, TServicesUTIEssai::Login("spr"));  // the same login is no change
}

TEST_F(ServiceUtilisateur, MotDePasseSelonLUtilisateurConnecte) {
  const uint32_t spr = E.Utilisateur("SPR", "Superviseur", TypeGenreUtilisateur::GU_SuperUtilisateur);
  const uint32_t dupont = E.Utilisateur("jdupont", "Dupont");
  const uint32_t martin = E.Utilisateur("martin", "Martin");
  IPtr<TGestionUtilisateurConnecte> connecte(::Creer<TGestionUtilisateurConnecte>(E.Gestion.get()));
  // SetUtilisateurConnecte is called on the concrete service class, hence the casts down from the
  // interface.
  static_cast<TServiceUtilisateur*>(static_cast<IServiceUtilisateur*>(E.Service.get()))
      ->SetUtilisateurConnecte(connecte.get());
  TypeMotDePasseCrypte mdp;
  mdp.SetValeur(QStringLiteral("SECRET"));
  // Modifiable is set on the target, not on the connected user. With the flag off, the super-user
  // may still change martin's password, but dupont may not change its own. With it on, dupont may
  // change its own but still not martin's: the flag opens nothing to other users.
  struct Cas {
    uint32_t Connecte;
    uint32_t Cible;
    bool Modifiable;
    bool Accepte;
  } cas[] = {
      {spr, martin, false, true},      // the super-user changes anyone's
      {dupont, dupont, true, true},    // its own, when allowed
      {dupont, dupont, false, false},  // its own, when not allowed
      {dupont, martin, true, false},   // another's
      {spr, spr, true, true},          // "SPR" may change its own
  };
  for (const Cas& c : cas) {
    // Set in each pass, because martin and dupont appear in several rows and would otherwise keep
    // the flag of an earlier one.
    E.Service->ModifierMDPModifiable(c.Cible, c.Modifiable);
    // The connected user is given by its Ident, whereas the service calls take numbers.
    connecte->SetEtat(TypeStatutConnection::AutoriseModif, 0, E.Ident(c.Connecte), 0);
    const QString m = MessageDe([&] { E.Service->ModifierMotDePasse(c.Cible, mdp); });
    // An empty message means no exception, hence acceptance. The text is added to the output to
    // show which refusal occurred.
    EXPECT_EQ(m.isEmpty(), c.Accepte) << c.Connecte << " -> " << c.Cible << " " << m.toStdString();
  }
}

TEST_F(ServiceUtilisateur, ReglesDeLIdentifiantCAS) {
  const uint32_t a = E.Utilisateur("a", "A");
  const uint32_t b = E.Utilisateur("b", "B");
  const uint32_t c = E.Utilisateur("c", "C");
  // An empty identifier can be filled once. After that, the same value is accepted again, another
  // value is refused, and a value held by another user is refused too.
  E.Service->ModifierIdentifiantCAS(a, QStringLiteral("cas-a"));
  E.Service->ModifierIdentifiantCAS(a, QStringLiteral("cas-a"));  // its own value again
  EXPECT_EQ(MessageDe([&] { E.Service->ModifierIdentifiantCAS(b, QStringLiteral("cas-a")); }),
            QStringLiteral("Modification de l'identifiant CAS interdite car déjà affecté à un autre utilisateur"));
  EXPECT_EQ(MessageDe([&] { E.Service->ModifierIdentifiantCAS(a, QStringLiteral("cas-z")); }),
            QStringLiteral("Modification de l'identifiant CAS interdite car une valeur est déjà renseignée"));
  E.Service->ModifierIdentifiantCAS(b, QStringLiteral("cas-b"));
  E.Service->ModifierIdentifiantCAS(c, QStringLiteral("cas-c"));
  // The unknown number sits between two real ones: c is still cleared, so the call neither stops
  // at 9999 nor raises. b is left out of the list and keeps its value.
  const uint32_t tableau[] = {a, 9999, c};
  E.Service->EffacerIdentifiantCASTableau(TTableauOuvert<uint32_t>(tableau, 3));
  EXPECT_TRUE(E.Lire(a).IdentifiantCAS.isEmpty());
  EXPECT_EQ(E.Lire(b).IdentifiantCAS, QStringLiteral("cas-b"));
  EXPECT_TRUE(E.Lire(c).IdentifiantCAS.isEmpty());
}

TEST_F(ServiceUtilisateur, SuppressionAnnonceLesAffectationsPuisLUtilisateur) {
  const uint32_t u = E.Utilisateur("jdupont", "Dupont");
  std::vector<TAnnonceUTI> attendues;
  // The identities are read before the deletion, while the assignments still exist to be looked
  // up. They are kept in the order in which Affecter returns them.
  for (uint32_t a : E.Affecter(u, 3))
    attendues.push_back({TypeGenreModif::GM_Suppression, E.Base->Affectations().IdentParNumero(a)});
  const uint32_t identU = E.Ident(u);
  // Created after the users and assignments, so that it records the announcements of the deletion
  // and not those of the preparation.
  TEcouteAnnoncesUTI ecoute;
  E.Service->Supprimer(u);
  // One letter per announcement, in order of arrival: three assignments, then the user.
  EXPECT_EQ(ecoute.Ordre, "AAAU");
  EXPECT_EQ(ecoute.Affectations, attendues);
  EXPECT_EQ(ecoute.Utilisateurs, (std::vector<TAnnonceUTI>{{TypeGenreModif::GM_Suppression, identU}}));
  EXPECT_EQ(E.Base->Affectations().NombreArticles(), 0u);
  EXPECT_FALSE(E.Base->Utilisateurs().EnregistrementDe(u));
}

TEST_F(ServiceUtilisateur, LesArticlesProtegesNeSontPasSupprimes) {
  const uint32_t spr = E.Utilisateur("SPR", "Superviseur", TypeGenreUtilisateur::GU_SuperUtilisateur);
  // Protection is set on the table itself, and the service's deletion must respect it. The
  // exception alone would not show that the user is still there, so the record is read again.
  E.Base->Utilisateurs().ProtegerArticle(spr);
  EXPECT_THROW(E.Service->Supprimer(spr), Exception);
  EXPECT_TRUE(E.Base->Utilisateurs().EnregistrementDe(spr));
  EXPECT_THROW(E.Service->Supprimer(9999), EExceptionArticleInexistant);
}

TEST_F(ServiceUtilisateur, AppelServiLesNumerosVoyagentCommeIdentites) {
  // Numbers differ from identities once a first user is gone.
  const uint32_t premier = E.Utilisateur("premier", "Premier");
  const uint32_t dupont = E.Utilisateur("jdupont", "Dupont");
  // Deleting the first user makes numbers and identities drift apart. Without it both could be
  // equal, and a missing translation would pass unnoticed.
  E.Service->Supprimer(premier);
  const uint32_t identDupont = E.Ident(dupont);
  TEcouteAnnoncesUTI ecoute;
  // The bytes follow the order of the method's parameters: the user's identity, then the new name.
  // The proxy turns the identity into a number before the service runs, and the announcement below
  // carries the identity again.
  E.Liste->InvoquerViaProxy(IServiceUtilisateur::IID, EntreeModifierNomUTI, nullptr,
                            TOctetsAppelUTI().Cardinal(identDupont).Texte(QStringLiteral("Durand")).Octets(),
                            QByteArray());
  EXPECT_EQ(E.Lire(dupont).Nom, QStringLiteral("Durand"));
  EXPECT_EQ(ecoute.Utilisateurs, (std::vector<TAnnonceUTI>{{TypeGenreModif::GM_Modification, identDupont}}));
  // An identity that names no user fails before the service runs.
  ecoute.Utilisateurs.clear();
  // The offset of 100 goes past the few users created here. The failure comes from the
  // translation, so nothing is announced.
  EXPECT_THROW(E.Liste->InvoquerViaProxy(
                   IServiceUtilisateur::IID, EntreeModifierNomUTI, nullptr,
                   TOctetsAppelUTI().Cardinal(identDupont + 100).Texte(QStringLiteral("X")).Octets(), QByteArray()),
               EExceptionArticleInexistant);
  EXPECT_TRUE(ecoute.Utilisateurs.empty());
  // The created number comes back as the identity.
  TOctetsAppelUTI creer;
  // The arguments are written one after the other in the order the creation reads them: three
  // texts, the encrypted login as raw bytes of fixed size, then one byte for the kind. A change of
  // order or width would shift everything after it.
  creer.Texte(QString()).Texte(QStringLiteral("Martin")).Texte(QString());
  const TypeLoginCrypte login = TServicesUTIEssai::Login("martin");
  creer.F->EcrireOctets(login.FValeurCryptee.data(), TypeLoginCrypte::Taille);
  const uint8_t genre = static_cast<uint8_t>(TypeGenreUtilisateur::GU_Standard);
  creer.F->EcrireOctets(&genre, 1);
  const QByteArray sortie =
      E.Liste->InvoquerViaProxy(IServiceUtilisateur::IID, EntreeCreerUTI, nullptr, creer.Octets(), QByteArray());
  // The answer holds nothing but the created user's identity, on four bytes. It is copied with
  // memcpy because the array's data need not be aligned for a uint32_t.
  ASSERT_EQ(sortie.size(), 4);
  uint32_t identCree = 0;
  std::memcpy(&identCree, sortie.constData(), 4);
  const uint32_t cree = E.Base->Utilisateurs().NumeroParIdent(identCree);
  // Zero would mean that no user has this identity.
  ASSERT_NE(cree, 0u);
  // Shows that the identity was returned and not the number: if both were equal, the test could
  // not tell them apart.
  EXPECT_NE(cree, identCree);
  EXPECT_EQ(E.Lire(cree).Nom, QStringLiteral("Martin"));
}

TEST_F(ServiceUtilisateur, SimulationEtDonneesAnnexes) {
  const uint32_t dupont = E.Utilisateur("jdupont", "Dupont");
  const uint32_t ident = E.Ident(dupont);
  // The same bytes serve the three calls below, so their different outcomes come from the annex
  // data alone.
  const QByteArray appel = TOctetsAppelUTI().Cardinal(ident).Texte(QStringLiteral("Durand")).Octets();
  TEcouteAnnoncesUTI ecoute;
  // Under "SIMULATION" the method runs and nothing stays, nor is announced.
  E.Liste->InvoquerViaProxy(IServiceUtilisateur::IID, EntreeModifierNomUTI, nullptr, appel,
                            QByteArrayLiteral("SIMULATION"));
  EXPECT_EQ(E.Lire(dupont).Nom, QStringLiteral("Dupont"));
  EXPECT_TRUE(ecoute.Utilisateurs.empty());
  // Other bytes are refused.
  EXPECT_EQ(MessageDe([&] {
              // One letter short of "SIMULATION". Refusing it matters: if it were treated as a
              // normal call, a malformed simulation would change the base for good.
              E.Liste->InvoquerViaProxy(IServiceUtilisateur::IID, EntreeModifierNomUTI, nullptr, appel,
                                        QByteArrayLiteral("SIMULATIO"));
            }),
            QStringLiteral("Le serveur a reçu des données dans un format inconnu"));
  EXPECT_EQ(E.Lire(dupont).Nom, QStringLiteral("Dupont"));
  // A normal call commits, then announces.
  E.Liste->InvoquerViaProxy(IServiceUtilisateur::IID, EntreeModifierNomUTI, nullptr, appel, QByteArray());
  EXPECT_EQ(E.Lire(dupont).Nom, QStringLiteral("Durand"));
  // Exactly one announcement in total: the simulated call and the refused call have added none.
  EXPECT_EQ(ecoute.Utilisateurs.size(), 1u);
  // The calling side reads "SIMULATION" while its transaction is one.
  IPtr<IGestionDonneesAnnexes> annexes = E.Liste->GestionDonneesAnnexes();
  // Outside a transaction there is nothing to pass on, so the annex data is empty, as in a normal
  // call.
  EXPECT_TRUE(annexes->LireDonneesAnnexes().isEmpty());
  // The argument true asks for a simulated transaction, which is what the annex data reflects
  // while it is open.
  IPtr<ITransactionBase> t = E.Base->DebuterTransaction(true);
  ASSERT_TRUE(t);
  EXPECT_EQ(annexes->LireDonneesAnnexes(), QByteArrayLiteral("SIMULATION"));
  // Ends the transaction explicitly before the test's objects go away.
  t->Rollback();
}

TEST_F(ServiceUtilisateur, UnAppelQuiEchoueEstAnnule) {
  // Holds the name that the call below tries to take. Both users are created here without a first
  // name, so equal names make equal pairs.
  E.Utilisateur("jdupont", "Dupont");
  const uint32_t martin = E.Utilisateur("martin", "Martin");
  TEcouteAnnoncesUTI ecoute;
  // Renaming into an existing (Nom, Prenom) pair is refused by the unique index.
  EXPECT_THROW(E.Liste->InvoquerViaProxy(
                   IServiceUtilisateur::IID, EntreeModifierNomUTI, nullptr,
                   TOctetsAppelUTI().Cardinal(E.Ident(martin)).Texte(QStringLiteral("Dupont")).Octets(), QByteArray()),
               Exception);
  EXPECT_EQ(E.Lire(martin).Nom, QStringLiteral("Martin"));
  EXPECT_TRUE(ecoute.Utilisateurs.empty());
  // The failed call must close its own transaction; one left open would affect the calls that
  // follow on the same base.
  EXPECT_FALSE(E.Base->EnTransaction());
}

}  // namespace

namespace {

// Deleting a user, a group or a profile deletes its assignments first; when
// its own deletion then fails, the assignments come back and nothing is
// announced.
TEST_F(ServiceUtilisateur, SuppressionQuiEchoueEnDernierRendLesAffectations) {
  enum class Genre { Utilisateur, Groupe, Profil };
  // Annonces is the expected order once the deletion is allowed. Affecter creates two assignments,
  // both for the same user and group, hence two "A" before "U" or "G". The profile is taken from
  // the first assignment, and "AP" shows that the second is not on it.
  struct Cas {
    const char* Nom;
    Genre Cible;
    const char* Annonces;
  } cas[] = {
      {"utilisateur", Genre::Utilisateur, "AAU"}, {"groupe", Genre::Groupe, "AAG"}, {"profil", Genre::Profil, "AP"}};
  for (const Cas& c : cas) {
    // The case name goes into the login and the names, because what a pass leaves in the base
    // stays for the next ones and unique values would collide.
    const uint32_t u = E.Utilisateur(QStringLiteral("u-%1").arg(c.Nom), QStringLiteral("U %1").arg(c.Nom));
    const uint32_t g = E.Groupe(QStringLiteral("G %1").arg(c.Nom));
    const std::vector<uint32_t> affectations = E.Affecter(u, 2, g);
    const uint32_t p = E.Base->Affectations().Lire(affectations[0]).NumeroProfilServeur;
    TXi* table = nullptr;
    uint32_t cible = 0;
    // Kept as a function because the same deletion runs twice: first refused, then allowed. The
    // numbers it captures by reference are local to this pass and outlive both calls.
    std::function<void()> supprimer;
    switch (c.Cible) {
      case Genre::Utilisateur:
        table = &E.Base->Utilisateurs();
        cible = u;
        supprimer = [&] { E.Service->Supprimer(u); };
        break;
      case Genre::Groupe:
        table = &E.Base->Groupes();
        cible = g;
        supprimer = [&] { GetServiceGroupeUtilisateurs(*E.Liste)->Supprimer(g); };
        break;
      case Genre::Profil:
        table = &E.Base->Profils();
        cible = p;
        supprimer = [&] { GetServiceProfilServeur(*E.Liste)->Supprimer(p); };
        break;
    }
    // Refuses the deletion of this one article as long as Actif is true. The assignments go first,
    // so the failure comes when they have already been deleted, the case where a rollback is
    // needed.
    THookRefusSuppressionUTI* refus = table->CreerHook<THookRefusSuppressionUTI>(cible);
    TEcouteAnnoncesUTI ecoute;
    EXPECT_THROW(supprimer(), Exception) << c.Nom;
    refus->Actif = false;
    // The assignments had already been deleted when the failure came, so an announcement sent at
    // once, before the commit, would show up here.
    EXPECT_TRUE(ecoute.Vide()) << c.Nom << " " << ecoute.Ordre;
    // Compares the numbers and their order, not just the count: the rollback gives back the same
    // assignments, not new ones.
    EXPECT_EQ(E.Base->Affectations().ListerAffectationsDeLUtilisateur(u), affectations) << c.Nom;
    EXPECT_TRUE(E.Base->Utilisateurs().EnregistrementDe(u)) << c.Nom;
    EXPECT_TRUE(E.Base->Groupes().EnregistrementDe(g)) << c.Nom;
    EXPECT_TRUE(E.Base->Profils().EnregistrementDe(p)) << c.Nom;
    EXPECT_FALSE(E.Base->EnTransaction()) << c.Nom;
    // Once allowed, the deletion goes through: the assignments first, then the article.
    supprimer();
    // The same listener has served since before the failed attempt, so this also confirms that the
    // failure left no announcement waiting to be sent later.
    EXPECT_EQ(ecoute.Ordre, c.Annonces) << c.Nom;
  }
}

}  // namespace
