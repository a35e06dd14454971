// The user service called from a peer in another process over a loopback
// TCP connection: the peer holds its own copy of the base, where the same
// users have other numbers, and reaches the service through the proxies it
// fetched with its base as the serialisation context.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTcpServer>

#include "foundation/tests/OutilsEssais.h"
#include "serialisation/invocation/GestionProxies.h"
#include "serialisation/invocation/OrdresInvocation.h"
#include "serialisation/tests/AttentePairEssai.h"
#include "serialisation/tests/TransportTcpEssai.h"
#include "userbase/fichier/NetBaseUtilisateurs.h"
#include "userbase/tests/ServiceFluxEssaiUTI.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

namespace {

// The serving side's interlocutor: the user base's proxies list as its
// default list, its base's context, the kind of a data server.
class TInterlocuteurServiUTI : public TImplemente<TInterlocuteur, ITypeDeClient> {
 public:
  TInterlocuteurServiUTI(std::unique_ptr<TListeProxiesServicesInvocables> liste, IInterface* contexte)
      : TImplemente(4, TComportementLocal::Classe()) {
    SetListeProxiesDefaut(std::move(liste));
    SetInterfaceAssociee(contexte);
  }
  uint32_t GetTypeDeClient() override { return MasqueGestionProxies | MasqueServicesBaseUtilisateurs; }
};

QByteArray OctetsFichierDeuxProcessusUTI(const QString& nom) {
  QFile f(nom);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ServicesDeuxProcessus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TServicesUTIEssai::Enregistrer();
    EnregistrerServiceFluxEssaiUTI();
  }

  void SetUp() override {
    Application = CreerApplicationQtEssai<QCoreApplication>();
    // Numbers and identities part once a first user is gone.
    const uint32_t premier = E.Utilisateur("premier", "Premier");
    Dupont = E.Utilisateur("jdupont", "Dupont");
    Martin = E.Utilisateur("martin", "Martin");
    const uint32_t ancien = E.Utilisateur("ancien", "Ancien");
    E.Service->Supprimer(premier);
    E.Affecter(Martin, 2);
    ASSERT_TRUE(E.Gestion->Enregistrer());
    CopiePair = E.Dossier.filePath(QStringLiteral("Pair.profils"));
    ASSERT_TRUE(QFile::copy(E.Gestion->GetNomFichier(), CopiePair));
    // The peer's copy still has this user: its identity is unknown here.
    IdentAncien = E.Ident(ancien);
    E.Service->Supprimer(ancien);
    Flux = CreerService<TServiceFluxEssaiUTI>(E.Liste.get());
    Contexte = E.Gestion->GetNetBase()->GetContexteSerialisation();
    Servi = IPtr<TInterlocuteurServiUTI>(Creer<TInterlocuteurServiUTI>(std::move(E.Liste), Contexte.get()));
  }
  void TearDown() override {
    if (Transport) Transport->SetRecepteur(nullptr);
    Transport = nullptr;
    Servi = nullptr;
  }

  // Runs the peer in `mode` against the serving side; its lines.
  TFinPairEssai LancerPair(const QString& mode) {
    QTcpServer ecoute;
    EXPECT_TRUE(ecoute.listen(QHostAddress::LocalHost, 0));
    constexpr uint8_t GenrePair = 3;
    QObject::connect(&ecoute, &QTcpServer::newConnection, [&] {
      QTcpSocket* socket = ecoute.nextPendingConnection();
      Transport = IPtr<TTransportTcpEssai>(Creer<TTransportTcpEssai>(socket, 5));
      Transport->SetRecepteur(Servi.get());
      Transport->SetEtatPair(GenrePair, true);
      Transport->OrdresAutorises().Autoriser(
          GenrePair, true, {QStringLiteral("TOrdreInvocationService"), QStringLiteral("TOrdreIdentifiantConnexion")});
    });
    TFinPairEssai fin =
        AttendrePairEssai(QStringLiteral("aide_pair_services_uti"), ecoute.serverPort(), {CopiePair, mode});
    EXPECT_TRUE(fin.Demarre);
    EXPECT_FALSE(fin.DelaiDepasse);
    EXPECT_EQ(fin.Code, 0) << fin.Lignes.join(QLatin1Char('\n')).toStdString() << fin.Erreurs.toStdString();
    if (Transport) Transport->SetRecepteur(nullptr);
    return fin;
  }

  // The peer's line that begins with `debut` (without it); empty when none.
  static QString Ligne(const TFinPairEssai& fin, const QString& debut) {
    for (const QString& l : fin.Lignes)
      if (l.startsWith(debut + QLatin1Char(' '))) return l.mid(debut.size() + 1);
    return QString();
  }

  void VerifierMemesIdentitesAutresNumeros(const TFinPairEssai& fin) {
    EXPECT_EQ(Ligne(fin, QStringLiteral("annexes")), QStringLiteral("liees"));
    for (auto [login, numero] : {std::pair{"jdupont", Dupont}, {"martin", Martin}}) {
      const QStringList champs = Ligne(fin, QString::fromLatin1(login)).split(QLatin1Char(' '));
      ASSERT_EQ(champs.size(), 2) << login;
      EXPECT_NE(champs[0].toUInt(), numero) << login;
      EXPECT_EQ(champs[1].toUInt(), E.Ident(numero)) << login;
    }
  }

  std::unique_ptr<QCoreApplication> Application;
  TServicesUTIEssai E;
  TConnecteEssaiUTI Connecte{E};  // a data server's orders run as the supervisor
  uint32_t Dupont = 0;
  uint32_t Martin = 0;
  uint32_t IdentAncien = 0;
  TServiceFluxEssaiUTI* Flux = nullptr;  // held by its proxy in the list
  QString CopiePair;
  IPtr<IContexteSerialisation> Contexte;
  IPtr<TInterlocuteurServiUTI> Servi;
  IPtr<TTransportTcpEssai> Transport;
};

TEST_F(ServicesDeuxProcessus, CeQuiNeDoitRienChangerNeChangeNiLaBaseNiLeFichier) {
  THookRefusSuppressionUTI* refus = E.Base->Utilisateurs().CreerHook<THookRefusSuppressionUTI>(Martin);
  const std::size_t affectations = E.Base->Affectations().ListerAffectationsDeLUtilisateur(Martin).size();
  const QByteArray fichier = OctetsFichierDeuxProcessusUTI(E.Gestion->GetNomFichier());
  TEcouteAnnoncesUTI ecoute;

  const TFinPairEssai fin = LancerPair(QStringLiteral("sans-changement"));
  VerifierMemesIdentitesAutresNumeros(fin);
  EXPECT_EQ(Ligne(fin, QStringLiteral("ancien")).section(QLatin1Char(' '), 1).toUInt(), IdentAncien);
  EXPECT_TRUE(fin.Lignes.contains(QStringLiteral("simulation faite")));
  EXPECT_EQ(Ligne(fin, QStringLiteral("annexes inconnues")),
            QStringLiteral("Le serveur a reçu des données dans un format inconnu"));
  EXPECT_TRUE(Ligne(fin, QStringLiteral("identite inconnue")).contains(QStringLiteral("Article inexistant")))
      << Ligne(fin, QStringLiteral("identite inconnue")).toStdString();
  EXPECT_EQ(Ligne(fin, QStringLiteral("suppression refusee")), QStringLiteral("Suppression impossible"));
  EXPECT_TRUE(fin.Lignes.contains(QStringLiteral("fin")));

  // The simulated renaming ran and left nothing; the failed deletion gave its assignments back.
  EXPECT_EQ(E.Lire(Dupont).Nom, QStringLiteral("Dupont"));
  EXPECT_TRUE(E.Base->Utilisateurs().EnregistrementDe(Martin));
  EXPECT_EQ(E.Base->Affectations().ListerAffectationsDeLUtilisateur(Martin).size(), affectations);
  EXPECT_FALSE(E.Base->EnTransaction());
  EXPECT_TRUE(ecoute.Vide()) << ecoute.Ordre;
  EXPECT_EQ(OctetsFichierDeuxProcessusUTI(E.Gestion->GetNomFichier()), fichier);
  refus->Actif = false;
}

TEST_F(ServicesDeuxProcessus, LesChangementsDuPairPortentSurLesMemesUtilisateurs) {
  E.Service->ModifierIdentifiantCAS(Martin, QStringLiteral("cas-m"));
  TEcouteAnnoncesUTI ecoute;
  const TFinPairEssai fin = LancerPair(QStringLiteral("changements"));
  VerifierMemesIdentitesAutresNumeros(fin);
  EXPECT_TRUE(fin.Lignes.contains(QStringLiteral("changements faits")));
  EXPECT_EQ(E.Lire(Dupont).Nom, QStringLiteral("Durand"));
  EXPECT_TRUE(E.Lire(Dupont).IdentifiantCAS.isEmpty());
  EXPECT_EQ(E.Lire(Martin).Nom, QStringLiteral("Martin"));
  EXPECT_EQ(E.Lire(Martin).IdentifiantCAS, QStringLiteral("cas-m"));
  // A serialisable stream crosses both ways with its content and position.
  EXPECT_EQ(Flux->Recu, QByteArrayLiteral("contenu du flux"));
  EXPECT_EQ(Flux->PositionRecue, 7);
  EXPECT_EQ(Ligne(fin, QStringLiteral("flux")), QStringLiteral("contenu du flux 7"));
  // Renamed, CAS set, CAS cleared: each announced with the identity.
  const TAnnonceUTI modification{TypeGenreModif::GM_Modification, E.Ident(Dupont)};
  EXPECT_EQ(ecoute.Utilisateurs, (std::vector<TAnnonceUTI>{modification, modification, modification}));
}

}  // namespace
