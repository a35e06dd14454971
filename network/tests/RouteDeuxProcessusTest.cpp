// The main road between two processes: a server component over a real
// user-base file in one (tests/aides/kv_serveur_essai), the test peer in
// another (tests/aides/kv_pair_essai), which finds the server over UDP,
// logs in over encrypted frames and renames a user through the user
// service. The server is killed (SIGKILL) the moment the peer has its
// answer: the file holds the change. A server whose append fails stops both
// transports with cause 4, journals it and answers nothing.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "foundation/tests/OutilsEssais.h"
#include "foundation/tests/ProcessusEssai.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

namespace {

constexpr const char* MotDePasseRoute = "Mdp-route-7q";

// A helper process read line by line, under a watchdog.
class TProcessusRoute {
 public:
  TProcessusRoute(const QString& programme, const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KV_ESSAI_MOT_DE_PASSE"), QString::fromLatin1(MotDePasseRoute));
    env.insert(QStringLiteral("KV_PAIR_MOT_DE_PASSE"), QString::fromLatin1(MotDePasseRoute));
    FProcessus.Processus().setProcessEnvironment(env);
    EXPECT_TRUE(FProcessus.Demarrer(programme, arguments));
  }
  // The next line that starts with `debut` (lines before it are kept); empty
  // when the process ended or the watchdog fired first.
  QString Ligne(const QString& debut, int gardeMs = 60000) {
    QElapsedTimer garde;
    garde.start();
    for (;;) {
      const std::optional<QString> l = FProcessus.LigneSuivante(int(std::max<qint64>(0, gardeMs - garde.elapsed())));
      if (!l) return {};
      Lignes << *l;
      if (l->startsWith(debut)) return *l;
    }
  }
  // Everything up to the end.
  QString Tout(int gardeMs = 60000) {
    const TFinProcessusEssai fin = FProcessus.AttendreFin(gardeMs, true);
    Lignes += fin.Lignes;
    return Lignes.join(QLatin1Char('\n')) + fin.Erreurs;
  }
  void Tuer() { FProcessus.Tuer(); }  // SIGKILL
  int Code() { return FProcessus.Processus().exitCode(); }

  QStringList Lignes;

 private:
  TProcessusEssai FProcessus;
};

class RouteDeuxProcessus : public testing::Test {
 protected:
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  void SetUp() override { Application = CreerApplicationQtEssai<QCoreApplication>(); }

  QString Fichier() const { return Dossier.filePath(QStringLiteral("Route.profils")); }
  // The name of the user of that login in the file, opened again.
  QString NomDansLeFichier(const QString& login) {
    IPtr<IGestionNetBaseUtilisateurs> gestion(
        ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr));
    gestion->SetNomFichier(Fichier());
    gestion->CreerBase();
    if (!gestion->OuvrirBase(false)) return QStringLiteral("<illisible>");
    TXiUtilisateur& table = gestion->GetBaseXi()->Utilisateurs();
    const uint32_t n = table.RechercherParLogin(TServicesUTIEssai::Login(login));
    const QString nom = n ? table.Lire(n).Nom : QStringLiteral("<absent>");
    gestion->LibererBase();
    return nom;
  }
  // The UDP port of a server started over the file; 0 when it did not start.
  static uint16_t PortUdp(const QString& pret) {
    const QStringList mots = pret.split(QLatin1Char(' '));
    return mots.size() == 3 ? uint16_t(mots[1].toUInt()) : 0;
  }

  std::unique_ptr<QCoreApplication> Application;
  QTemporaryDir Dossier;
};

TEST_F(RouteDeuxProcessus, LeRenommageEstDansLeFichierQuandLaReponseArrive) {
  TProcessusRoute serveur(QStringLiteral("kv_serveur_essai"), {Fichier(), QStringLiteral("--administrateur"),
                                                               QStringLiteral("bruno"), QStringLiteral("Bruno")});
  const uint16_t port = PortUdp(serveur.Ligne(QStringLiteral("pret")));
  ASSERT_NE(port, 0) << serveur.Lignes.join(QLatin1Char('\n')).toStdString();
  TProcessusRoute pair(QStringLiteral("kv_pair_essai"),
                       {QStringLiteral("--port-udp"), QString::number(port), QStringLiteral("--login"),
                        QStringLiteral("bruno"), QStringLiteral("--nom"), QStringLiteral("Durand")});
  const QString renomme = pair.Ligne(QStringLiteral("renomme"));
  // The answer has arrived: the server dies before anything else it might do.
  serveur.Tuer();
  ASSERT_FALSE(renomme.isEmpty()) << pair.Tout().toStdString();
  EXPECT_TRUE(renomme.endsWith(QStringLiteral(" Durand")));
  EXPECT_TRUE(pair.Lignes.contains(QStringLiteral("logue 0 0"))) << pair.Lignes.join(QLatin1Char('\n')).toStdString();
  // The peer's own copy had the change before the answer.
  EXPECT_TRUE(pair.Lignes.contains(QStringLiteral("recu TORDREMODIFICATIONUTILISATEUR")))
      << pair.Lignes.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(NomDansLeFichier(QStringLiteral("bruno")), QStringLiteral("Durand"));
  const QString sorties = pair.Tout() + serveur.Tout();
  EXPECT_FALSE(sorties.contains(QString::fromLatin1(MotDePasseRoute)));
}

TEST_F(RouteDeuxProcessus, UnAjoutRefuseArreteLeServeurSansRepondre) {
  TProcessusRoute serveur(QStringLiteral("kv_serveur_essai"),
                          {Fichier(), QStringLiteral("--administrateur"), QStringLiteral("bruno"),
                           QStringLiteral("Bruno"), QStringLiteral("--limite-ajout"), QStringLiteral("0")});
  const uint16_t port = PortUdp(serveur.Ligne(QStringLiteral("pret")));
  ASSERT_NE(port, 0) << serveur.Lignes.join(QLatin1Char('\n')).toStdString();
  TProcessusRoute pair(QStringLiteral("kv_pair_essai"),
                       {QStringLiteral("--port-udp"), QString::number(port), QStringLiteral("--login"),
                        QStringLiteral("bruno"), QStringLiteral("--nom"), QStringLiteral("Durand")});
  EXPECT_EQ(pair.Ligne(QStringLiteral("deconnexion")), QStringLiteral("deconnexion 4")) << pair.Tout().toStdString();
  EXPECT_TRUE(pair.Ligne(QStringLiteral("echec renommage")).startsWith(QStringLiteral("echec")));
  const QString sortiePair = pair.Tout();
  EXPECT_FALSE(sortiePair.contains(QStringLiteral("renomme")));
  EXPECT_EQ(pair.Code(), 1);
  // The failed append is journalled by the base, the stop by the server.
  EXPECT_FALSE(serveur.Ligne(QStringLiteral("journal Base | Anomalie | ")).isEmpty());
  EXPECT_FALSE(serveur.Ligne(QStringLiteral("arret")).isEmpty());
  EXPECT_EQ(serveur.Ligne(QStringLiteral("journal Base | Anomalie | Deserialiser")),
            QStringLiteral("journal Base | Anomalie | DeserialiserEtGererOrdreReseauTcp"))
      << serveur.Lignes.join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE((sortiePair + serveur.Tout()).contains(QString::fromLatin1(MotDePasseRoute)));
  serveur.Tuer();
  EXPECT_EQ(NomDansLeFichier(QStringLiteral("bruno")), QStringLiteral("Bruno"));
}

}  // namespace
