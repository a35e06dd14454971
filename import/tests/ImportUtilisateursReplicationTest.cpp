// The user import with the controller's server on loopback: a logged-in peer
// in another process (network_aide_pair) gets no replication from a
// simulation and gets the creations of the real run, each lot's once it is
// on disk.

#include <gtest/gtest.h>

#include <QBuffer>

#include "database/tests/AppelsFichierDefaillants.h"
#include "foundation/dates/Horloge.h"
#include "import/sources/SourcesTexte.h"
#include "import/utilisateurs/ImportUtilisateurs.h"
#include "network/composant/BRServeur.h"
#include "network/replication/EnregistrementReplication.h"
#include "network/replication/ReplicationBaseUtilisateurs.h"
#include "network/tests/PairEssai.h"
#include "network/tests/ReplicationServieEssai.h"
#include "network/tests/ServeurTcpEssai.h"
#include "serialisation/formatters/BinaryFormatter.h"
#include "userbase/tests/BaseInitialeEssai.h"

namespace {

// The class, kind and name of a user order the peer received (0x70003).
struct TUtilisateurRecuImport {
  QString Classe;
  int32_t Genre = -1;
  QString Nom;
};

TUtilisateurRecuImport LireUtilisateurRecuImport(TPairEssai& pair) {
  const TOrdreRecuReplication recu = LireOrdreReplication(pair);
  if (!recu.Valide) return {};
  QBuffer flux;
  flux.setData(recu.Ordre);
  flux.open(QIODevice::ReadOnly);
  TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &flux, false);
  TUtilisateurRecuImport u;
  bool reponse = false;
  uint32_t ident = 0;
  QString civilite;
  f->LireString(u.Classe);
  f->LireBool(reponse);
  f->LireInteger(u.Genre);
  f->LireCardinal(ident);
  f->LireCardinal(ident);
  f->LireString(civilite);
  f->LireString(u.Nom);
  return u;
}

class ImportUtilisateursReplication : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    TServicesUTIEssai::Enregistrer();
    EnregistrerClassesReplication();
  }
  void SetUp() override {
    DefinirHorloge(&Horloge);
    Vue->SetTableActive(0);
    ASSERT_TRUE(ActiverReplicationEssai(S, R, Connectes));
  }
  void TearDown() override {
    ArreterReplicationEssai(S);
    R.reset();
    DefinirHorloge(nullptr);
  }

  // Imports "login;name" lines; the number accepted.
  int32_t Importer(const QStringList& lignes, bool simulation) {
    TImportUtilisateurs& import = *static_cast<TImportUtilisateurs*>(Vue->Table());
    QBuffer flux;
    flux.setData(lignes.join("\r\n").toUtf8());
    flux.open(QIODevice::ReadOnly);
    TSourceImportTxt source(flux, u';', 0, nullptr);
    std::unique_ptr<TCorrespondanceImport> colonnes;
    source.InitialiserCorrespondance(colonnes);
    TCorrespondanceImport correspondance(true);
    correspondance.Associer("1", import.GetChampParPath(import.GetPathChampParNomRef("Login")));
    correspondance.Associer("2", import.GetChampParPath(import.GetPathChampParNomRef("Nom")));
    import.SetEnSimulation(simulation);
    const int32_t acceptes = import.LancerImport(source, correspondance, import.HandlerComptage({}));
    import.SetEnSimulation(false);
    return acceptes;
  }

  THorlogeManuelle Horloge;
  TBaseInitialeEssai Base{true};
  std::unique_ptr<TViewImportBaseUtilisateurs> Vue = TViewImportExportBase::Creer<TViewImportBaseUtilisateurs>();
  TBRServeur S;
  TObjetPossede<TReplicationBaseUtilisateurs> R;
  std::vector<int32_t> Connectes;
};

TEST_F(ImportUtilisateursReplication, UneSimulationNeRepliqueRienLImportReelRepliqueSesLotsDurables) {
  TPairEssai pair;
  const int32_t id = ConnecterPairEssai(*S.GetTransportTcp(), Connectes, pair, [](TypeClientIP& client) {
    client.GenreClient = TypeGenreProcess::GP_Client;
    client.Statut = TypeStatutConnection::AutoriseConsult;
  });
  QStringList lignes;
  for (int i = 0; i < 500; ++i) lignes << QStringLiteral("login%1;Nom%1").arg(i);
  EXPECT_EQ(Importer(lignes, true), 500);
  EXPECT_EQ(S.GetTransportTcp()->TailleEnAttenteEmission(id), 0);

  EXPECT_EQ(Importer({"reel0;Reel0", "reel1;Reel1", "reel2;Reel2"}, false), 3);
  EXPECT_GT(S.GetTransportTcp()->TailleEnAttenteEmission(id), 0);
  // Each user comes as a creation, then the changes of the line's other fields.
  QStringList crees;
  for (int lus = 0; crees.size() < 3 && lus < 30; ++lus) {
    const TUtilisateurRecuImport u = LireUtilisateurRecuImport(pair);
    ASSERT_EQ(u.Classe, "TORDREMODIFICATIONUTILISATEUR");
    if (u.Genre == int32_t(TypeGenreModif::GM_Creation)) crees << u.Nom;
  }
  EXPECT_EQ(crees, QStringList({"Reel0", "Reel1", "Reel2"}));

  // A lot whose sync fails sends nothing: the peer gets the lot before it,
  // then what the next run makes durable.
  static_cast<TImportUtilisateurs*>(Vue->Table())->SetLignesParLot(3);
  lignes.clear();
  for (int i = 0; i < 8; ++i) lignes << QStringLiteral("lot%1;Lot%1").arg(i);
  {
    TAppelsFichierDefaillants appels;
    // Every sync from the second lot's on, the retries included.
    appels.Echouer(TAppelsFichierDefaillants::TypeAppel::Synchronisation, 2);
    EXPECT_THROW(Importer(lignes, false), Exception);
  }
  EXPECT_EQ(Importer({"fin;Fin"}, false), 1);
  crees.clear();
  for (int lus = 0; crees.size() < 4 && lus < 40; ++lus) {
    const TUtilisateurRecuImport u = LireUtilisateurRecuImport(pair);
    ASSERT_EQ(u.Classe, "TORDREMODIFICATIONUTILISATEUR");
    if (u.Genre == int32_t(TypeGenreModif::GM_Creation)) crees << u.Nom;
  }
  EXPECT_EQ(crees, QStringList({"Lot0", "Lot1", "Lot2", "Fin"}));
}

}  // namespace
