// Interlocutor 8 of the controller's server: the server's kind, the
// published-base service that names the list of the published base's
// services, and the orders it lets logged-in peers send.

#include <QTemporaryDir>

#include "database/base/ServiceBasePubliee.h"
#include "foundation/tests/OutilsEssais.h"
#include "network/composant/ServicesServeurControleur.h"
#include "network/replication/CommandesBaseUtilisateurs.h"
#include "network/tests/ServeurBaseEssai.h"
#include "serialisation/invocation/GestionProxies.h"

namespace {

// The registration is done once for the suite, while the application and the directory are new for
// each test. Both are fixture members, so they outlive a server created in a test body.
class ServicesServeurControleur : public testing::Test {
 protected:
  static void SetUpTestSuite() { TServeurBaseEssai::Enregistrer(); }
  void SetUp() override { Application = CreerApplicationQtEssai<QCoreApplication>(); }
  std::unique_ptr<QCoreApplication> Application;
  QTemporaryDir Dossier;
};

// Turns the service call into one comparable result: an empty string with identifiant filled, or
// the exception's message with identifiant left unchanged. The service is looked up in the
// interlocutor's default list, as a peer that does not yet know the base's identifier would do.
QString IdentifiantOuMessage(IInterlocuteur* interlocuteur, TGUID& identifiant) {
  IPtr<IServiceBasePubliee> service = QueryInterfacePtr<IServiceBasePubliee>(
      interlocuteur->GetListeProxiesDefaut()->GetService(IServiceBasePubliee::IID));
  try {
    identifiant = service->IdentifiantReseauBasePubliee();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QString();
}

TEST_F(ServicesServeurControleur, LaBasePublieeSeTrouveParLIdentifiantQueDonneLeService) {
  // Held by pointer because the test destroys the server midway and then looks at what remains of
  // the registry.
  auto serveur = std::make_unique<TServeurBaseEssai>(Dossier.filePath(QStringLiteral("Services.profils")));
  ASSERT_TRUE(serveur->Ouverte);
  IInterlocuteur* huit = serveur->Services->Interlocuteur();
  EXPECT_EQ(GetGestionnaireInterlocuteurs()->GetInterlocuteur(8).get(), huit);
  EXPECT_EQ(TypeDeClientDe(huit), MasqueServicesBaseUtilisateurs | MasqueGestionProxies);
  // The default list: the proxy management and the published-base service, nothing of the base.
  TListeProxiesServicesInvocables* defaut = huit->GetListeProxiesDefaut();
  EXPECT_TRUE(defaut->ProxyRecense(IServiceGestionProxies::IID));
  EXPECT_TRUE(defaut->ProxyRecense(IServiceBasePubliee::IID));
  EXPECT_FALSE(defaut->ProxyRecense(IServiceUtilisateur::IID));

  TGUID identifiant;
  ASSERT_EQ(IdentifiantOuMessage(huit, identifiant), QString());
  TListeProxiesServicesInvocables* base = serveur->Gestion->GetNetBase()->GetListeProxiesLocaux();
  EXPECT_EQ(identifiant, base->IdentifiantReseau());
  // The identifier is the key from one list to the other: passing it back must give the very list
  // object of the base, since pointers are compared.
  EXPECT_EQ(huit->GetListeProxies(identifiant), base);
  EXPECT_TRUE(base->ProxyRecense(IServiceUtilisateur::IID));
  EXPECT_TRUE(huit->GetInterfaceAssociee());

  // Freed, the base is no longer published.
  IPtr<IInterlocuteur> garde(huit);
  serveur->Gestion->LibererBase();
  // The service is still in the default list and can be called; it is the call that throws, and
  // the helper returns its message.
  EXPECT_EQ(IdentifiantOuMessage(huit, identifiant), QStringLiteral("Base publiée introuvable"));
  serveur.reset();
  // The registry goes with the server, even though garde still holds a reference to the
  // interlocutor.
  EXPECT_FALSE(GetGestionnaireInterlocuteurs());
}

TEST_F(ServicesServeurControleur, SeulsLesPairsLoguesEnvoientDesInvocations) {
  TServeurBaseEssai serveur(Dossier.filePath(QStringLiteral("Ordres.profils")));
  // With the replication's base commands, as the controller serves them.
  const QString invocation = QStringLiteral("TORDREINVOCATIONSERVICE");
  // Class names are put in upper case because the authorised sets hold them in that form, like the
  // invocation's name above.
  const QString dechargement = QString::fromLatin1(TCommandeSignalerDechargementBase::NomClasse).toUpper();
  const QSet<QString> commandesBase = {QString::fromLatin1(TCommandeRecupererBaseUtilisateurs::NomClasse).toUpper(),
                                       QString::fromLatin1(TCommandeFichierProfils::NomClasse).toUpper()};
  // Expected classes for each kind of process. On a QSet, + is a union, so servers and relays get
  // 2 + 2 = 4 classes, clients and web services 2, and an unknown kind only the unloading notice.
  const struct {
    TypeGenreProcess Genre;
    QSet<QString> Classes;
  } cas[] = {
      {TypeGenreProcess::GP_Client, {invocation, dechargement}},
      {TypeGenreProcess::GP_Serveur, QSet<QString>{invocation, dechargement} + commandesBase},
      {TypeGenreProcess::GP_ServeurHttp, QSet<QString>{invocation, dechargement} + commandesBase},
      {TypeGenreProcess::GP_Relais, QSet<QString>{invocation, dechargement} + commandesBase},
      {TypeGenreProcess::GP_ServiceWeb, {invocation, dechargement}},
      {TypeGenreProcess::GP_Inconnu, {dechargement}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(int(c.Genre));
    // The second argument tells whether the peer is logged in. With false the set is empty for
    // each kind in the table, even for the unloading notice that an unknown kind may send once
    // logged in.
    EXPECT_EQ(serveur.S.OrdresAutorises().Classes(uint8_t(c.Genre), true), c.Classes);
    EXPECT_TRUE(serveur.S.OrdresAutorises().Classes(uint8_t(c.Genre), false).isEmpty());
  }
  // An order for an interlocutor the registry lacks finds none.
  EXPECT_FALSE(serveur.S.InterlocuteurRecepteur(1, 3));
  // The first argument is the same in both calls, so the result depends on the interlocutor's
  // number: 3 is not registered, 8 is.
  EXPECT_TRUE(serveur.S.InterlocuteurRecepteur(1, 8));
}

}  // namespace
