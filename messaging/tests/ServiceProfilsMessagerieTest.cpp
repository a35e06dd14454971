// The messaging-profiles service: its records and interface as they travel,
// its registration, and the rights of the peer being served.

#include <gtest/gtest.h>

#include "foundation/reflexion/InfosTypes.h"
#include "messaging/EnregistrementMessaging.h"
#include "messaging/profils/ServiceProfilsMessagerie.h"
#include "serialisation/invocation/GestionProxies.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

namespace {

// The expected offsets pin the record layout, padding included. The neighbours at 32 and 33 are
// one byte apart and the next field starts at 36; 44, 45 and 48 repeat the pattern. A size of 52
// leaves four bytes from offset 48 for the last field. Inserting or reordering a field shifts the
// offsets after it and fails here.
TEST(ServiceProfilsMessagerie, EnregistrementsEtInterfaceTelsQuIlsVoyagent) {
  const TTypeInfo* smtp = TypeParametresSmtp::InfoType();
  EXPECT_EQ(smtp->Nom, "TypeParametresSmtp");
  QStringList noms;
  QList<int32_t> offsets;
  for (const TChampEnregistrement& c : smtp->Champs) {
    noms << c.Nom;
    offsets << c.Offset;
  }
  EXPECT_EQ(noms, (QStringList{"Confirmes", "NomServeur", "PortIpServeur", "NomExpediteur", "AdresseExpediteur",
                               "AdresseReponse", "ConserverUneCopie", "AdresseDesCopies", "TousEnCopieCachee",
                               "AvecAuthentification", "Identifiant", "MotDePasse", "TLSImplicite", "IgnorerStartTls",
                               "TimeOut"}));
  EXPECT_EQ(offsets, (QList<int32_t>{0, 4, 8, 12, 16, 20, 24, 28, 32, 33, 36, 40, 44, 45, 48}));
  EXPECT_EQ(smtp->Taille, 52);
  const TTypeInfo* profil = TypeProfilMessagerie::InfoType();
  ASSERT_EQ(profil->Champs.size(), 3);
  // The SMTP record is embedded in the profile, not referenced: it starts at 8 and takes 52 bytes,
  // which gives the profile size of 60 checked below.
  EXPECT_EQ(profil->Champs[2].Type, smtp);
  EXPECT_EQ(profil->Champs[2].Offset, 8);
  EXPECT_EQ(profil->Taille, 60);
  EXPECT_EQ(TypeInfoDe<TArrayProfilMessagerie>()->TypeElement, profil);

  const TTypeInfo* service = IServiceProfilsMessagerie::InfoType();
  ASSERT_TRUE(service->Interface);
  EXPECT_EQ(service->Interface->Guid, "{1330864F-3299-43DA-BD1D-46D3CA183B87}"_guid);
  QStringList methodes;
  for (const TInfoMethode& m : service->Interface->Methodes) methodes << m.Nom;
  // Order counts as well as names, since a method is also reached by its index: entry 0 must be
  // RecupererListe for the result type checked next.
  EXPECT_EQ(methodes, (QStringList{"RecupererListe", "AjouterProfil", "ModifierProfil", "SupprimerProfil"}));
  EXPECT_EQ(service->Interface->Methodes[0].TypeResultat, TypeInfoDe<TArrayProfilMessagerie>());
  EXPECT_EQ(IGestionProfilsMessagerie::IID, "{D09363FC-8294-4D66-A265-3EEFB0E4EA25}"_guid);
}

// Each test starts with a manager holding one profile, "Ecole", whose password is "secret".
// Service stays null until Publier has run, so a test calls Publier before Ajouter. Gestion is
// declared ahead of Liste and is therefore destroyed after it, which matters because Publier hands
// the service a raw pointer to the manager.
class ServiceProfils : public testing::Test {
 protected:
  void SetUp() override {
    EnregistrerMessaging();
    Gestion = IPtr<IGestionProfilsMessagerie>(Creer<TGestionProfilsMessagerie>(nullptr));
    TypeProfilMessagerie p;
    p.Nom = QStringLiteral("Ecole");
    p.Parametres.MotDePasse = QStringLiteral("secret");
    Gestion->AjouterProfil(p);
  }
  // The service is fetched back from the list by its IID, so the tests use what was registered. A
  // failed ASSERT here leaves only this helper, not the calling test.
  void Publier(TDroitsProfilsMessagerie droits) {
    CreerService<TServiceProfilsMessagerie>(&Liste, Gestion.get(), std::move(droits));
    Service = QueryInterfacePtr<IServiceProfilsMessagerie>(Liste.GetService(IServiceProfilsMessagerie::IID));
    ASSERT_TRUE(Service);
  }
  // Answers the message of the exception raised by the addition, or an empty string when it went
  // through.
  QString Ajouter(const QString& nom) {
    TypeProfilMessagerie p;
    p.Nom = nom;
    return MessageDe([&] { Service->AjouterProfil(p); });
  }

  IPtr<IGestionProfilsMessagerie> Gestion;
  TListeProxiesServicesApplicatifServeur Liste;
  IPtr<IServiceProfilsMessagerie> Service;
};

TEST_F(ServiceProfils, RecenseSousSonGuidAvecLeMasqueDesServeurs) {
  Publier({});
  ASSERT_TRUE(Liste.ProxyRecense(IServiceProfilsMessagerie::IID));
  EXPECT_EQ(Liste.GetProxy(IServiceProfilsMessagerie::IID)->GetMasqueTypesDeClient(), MasqueServicesBaseUtilisateurs);
}

// In process everything passes; a peer's call follows the rights.
TEST_F(ServiceProfils, DroitsDuPairServi) {
  std::vector<uint32_t> demandes;
  bool modificationPermise = false;
  TDroitsProfilsMessagerie droits;
  // Both callbacks capture locals by reference: the test reads the recorded connections afterwards
  // and changes the modification right without publishing again.
  droits.RecoitMotsDePasse = [&](uint32_t connexion) {
    demandes.push_back(connexion);
    return connexion == 7;
  };
  droits.VerifierModification = [&] {
    if (!modificationPermise) throw Exception(QStringLiteral("Modification refusée pour cette connexion"));
  };
  Publier(droits);
  // With no TInvocationEnCours alive the call is local: the password is returned, the addition
  // passes although modificationPermise is false, and nothing is added to demandes.
  EXPECT_EQ(Service->RecupererListe().value(0).Parametres.MotDePasse, "secret");
  EXPECT_EQ(Ajouter(QStringLiteral("Locale")), QString());
  {
    // For the length of this block the calls count as coming from connection 7, the one
    // RecoitMotsDePasse accepts.
    TInvocationEnCours serveur(MasqueServicesBaseUtilisateurs, 7);
    for (const TypeProfilMessagerie& p : Service->RecupererListe())
      if (p.Nom == QLatin1String("Ecole")) {
        EXPECT_EQ(p.Parametres.MotDePasse, "secret");
      }
    EXPECT_EQ(Ajouter(QStringLiteral("Refuse")), QStringLiteral("Modification refusée pour cette connexion"));
    // This second listing by connection 7 accounts for the second 7 expected in demandes.
    const QString ident = Service->RecupererListe().value(0).Identifiant;
    EXPECT_FALSE(MessageDe([&] { Service->SupprimerProfil(ident); }).isEmpty());
    EXPECT_FALSE(MessageDe([&] { Service->ModifierProfil(ident, {}); }).isEmpty());
    modificationPermise = true;
    EXPECT_EQ(Ajouter(QStringLiteral("Permis")), QString());
    // The manager's failure leaves the method as it is.
    EXPECT_EQ(Ajouter(QStringLiteral("ECOLE")), QStringLiteral("Un profil de messagerie existe déjà avec ce nom (ECOLE)"));
  }
  {
    TInvocationEnCours client(MasqueServicesBaseUtilisateurs, 9);
    const TArrayProfilMessagerie liste = Service->RecupererListe();
    // Ecole, Locale and Permis; the refused additions of "Refuse" and "ECOLE" left no trace.
    EXPECT_EQ(liste.size(), 3);
    for (const TypeProfilMessagerie& p : liste) EXPECT_TRUE(p.Parametres.MotDePasse.isEmpty());
  }
  // The password right is asked once per listing, not per profile: connection 9 received three
  // profiles for a single entry. Additions, changes and deletions do not ask it.
  EXPECT_EQ(demandes, (std::vector<uint32_t>{7, 7, 9}));
  EXPECT_EQ(Gestion->RecupererListe().size(), 3);
}

// Empty callbacks mean refusal, not permission: the password comes back blank and the addition
// fails with no test callback to raise the message.
TEST_F(ServiceProfils, SansDroitsUnPairNeVoitNiNeChangeRien) {
  Publier({});
  TInvocationEnCours pair(MasqueServicesBaseUtilisateurs, 3);
  EXPECT_TRUE(Service->RecupererListe().value(0).Parametres.MotDePasse.isEmpty());
  EXPECT_EQ(Ajouter(QStringLiteral("Autre")), QStringLiteral("Modification refusée pour cette connexion"));
  EXPECT_EQ(Gestion->RecupererListe().size(), 1);
}

}  // namespace
