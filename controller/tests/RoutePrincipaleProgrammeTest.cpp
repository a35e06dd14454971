// The main road in the real program: the test peer finds kvcontroleur over
// UDP, logs in and renames a user; the change is in the file when the peer
// has its answer (the controller is killed at that moment). A consultation
// user is refused the rename and the file keeps the name. A failed append
// stops the server with cause 4, journalled under "Base".

#include <sys/resource.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <csignal>

#include "controller/tests/ProgrammeEssai.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"
#include "userbase/proxies/ProxiesServicesLocauxUTI.h"
#include "userbase/tables/BaseXiUtilisateurs.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

namespace {

using test_programme::TExecution;
using test_programme::TProgrammeEssai;

const QString MotDePasseSuperviseur = QStringLiteral("Spr-essai-26");
const QString MotDePasseConsultation = QStringLiteral("Cons-essai26");

// The controller's base file, read or changed by the manager while the program is not running.
class TFichierControleur {
 public:
  explicit TFichierControleur(const QString& fichier) {
    Gestion = IPtr<IGestionNetBaseUtilisateurs>(
        ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr));
    Gestion->SetNomFichier(fichier);
    Gestion->CreerBase();
    Ouverte = Gestion->OuvrirBase(false);
  }
  ~TFichierControleur() { Gestion->LibererBase(); }
  TXiUtilisateur& Utilisateurs() { return Gestion->GetBaseXi()->Utilisateurs(); }
  uint32_t Numero(const QString& login) {
    TypeLoginCrypte l;
    l.SetValeur(login);
    return Utilisateurs().RechercherParLogin(l);
  }
  QString Nom(const QString& login) {
    const uint32_t n = Numero(login);
    return n ? Utilisateurs().Lire(n).Nom : QString();
  }

  IPtr<IGestionNetBaseUtilisateurs> Gestion;
  bool Ouverte = false;
};

struct TEcoute {
  QString Fichier;
  uint16_t PortUdp = 0;
};

bool LireEcoute(const QString& sortie, TEcoute& e) {
  static const QRegularExpression ligne(QStringLiteral(
      "kvcontroleur: base utilisateurs (.+) ; en service, écoute TCP [0-9.]+:[0-9]+, UDP [0-9.]+:([0-9]+)"));
  const QRegularExpressionMatch m = ligne.match(sortie);
  if (!m.hasMatch()) return false;
  e.Fichier = m.captured(1);
  e.PortUdp = m.captured(2).toUShort();
  return true;
}

class RoutePrincipaleProgramme : public testing::Test {
 protected:
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }

  // The file made by a first start, with a password for the supervisor and
  // a consultation user "CONS" (standard, not an administrator).
  void SetUp() override {
    const TExecution premiere = programme.Lancer({});
    ASSERT_EQ(premiere.Code, 0) << qPrintable(premiere.Erreurs);
    TEcoute e;
    ASSERT_TRUE(LireEcoute(premiere.Sortie, e)) << qPrintable(premiere.Sortie);
    Fichier = e.Fichier;
    TFichierControleur f(Fichier);
    ASSERT_TRUE(f.Ouverte);
    const uint32_t spr = f.Numero(QStringLiteral("SPR"));
    ASSERT_NE(spr, 0u);
    TypeUtilisateur u = f.Utilisateurs().Lire(spr);
    u.MotDePasse.SetValeur(MotDePasseSuperviseur);
    ASSERT_TRUE(f.Utilisateurs().Modifier(spr, u));
    TypeUtilisateur c = f.Utilisateurs().NouvelEnregistrement();
    c.LoginUtilisateur.SetValeur(QStringLiteral("CONS"));
    c.MotDePasse.SetValeur(MotDePasseConsultation);
    c.Nom = QStringLiteral("Consultant");
    c.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
    c.AdminPotentiel = false;
    ASSERT_NE(f.Utilisateurs().Creer(c), 0u);
    ASSERT_TRUE(f.Gestion->Enregistrer());
    const uint32_t inv = f.Numero(QStringLiteral("INV"));
    ASSERT_NE(inv, 0u);
    IdentInvite = f.Utilisateurs().IdentParNumero(inv);
    NomInvite = f.Utilisateurs().Lire(inv).Nom;
  }

  // Runs the controller, then the peer logged in as `login`, renaming the
  // guest; the controller is killed (SIGKILL) as soon as the peer has its
  // answer or ends. The peer's output. `tailleMax`: the controller's files
  // may not grow beyond it (RLIMIT_FSIZE), so that an append fails.
  QString RenommerInvite(const QString& login, const QString& motDePasse, const QString& nom, int& codePair,
                         qint64 tailleMax = -1) {
    programme.Definir(QStringLiteral("KVCONTROLEUR_ARRET_APRES_DEMARRAGE"), QString());
    QProcess controleur;
    if (tailleMax >= 0)
      controleur.setChildProcessModifier([tailleMax] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{rlim_t(tailleMax), rlim_t(tailleMax)};
        ::setrlimit(RLIMIT_FSIZE, &r);
      });
    programme.Demarrer(controleur, {});
    QString sortie;
    TEcoute e;
    QElapsedTimer attente;
    attente.start();
    while (!LireEcoute(sortie, e) && attente.elapsed() < 120000 && controleur.state() != QProcess::NotRunning)
      if (controleur.waitForReadyRead(1000)) sortie += QString::fromUtf8(controleur.readAllStandardOutput());
    EXPECT_TRUE(LireEcoute(sortie, e)) << qPrintable(sortie) << qPrintable(controleur.readAllStandardError());

    QProcess pair;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KV_PAIR_MOT_DE_PASSE"), motDePasse);
    pair.setProcessEnvironment(env);
    pair.start(QStringLiteral(KV_PAIR_ESSAI),
               {QStringLiteral("--hote"), QStringLiteral("127.0.0.1"), QStringLiteral("--port-udp"),
                QString::number(e.PortUdp), QStringLiteral("--login"), login, QStringLiteral("--renommer"),
                QString::number(IdentInvite), QStringLiteral("--nom"), nom});
    QString lu;
    attente.restart();
    while (!lu.contains(QStringLiteral("renomme ")) && attente.elapsed() < 120000 &&
           pair.state() != QProcess::NotRunning)
      if (pair.waitForReadyRead(1000)) lu += QString::fromUtf8(pair.readAllStandardOutput());
    ::kill(pid_t(controleur.processId()), SIGKILL);
    EXPECT_TRUE(pair.state() == QProcess::NotRunning || pair.waitForFinished(60000));
    lu += QString::fromUtf8(pair.readAllStandardOutput());
    codePair = pair.exitStatus() == QProcess::NormalExit ? pair.exitCode() : -1;
    EXPECT_TRUE(controleur.state() == QProcess::NotRunning || controleur.waitForFinished(60000));
    EXPECT_EQ(controleur.exitStatus(), QProcess::CrashExit);
    return lu;
  }

  TProgrammeEssai programme;
  QString Fichier;
  uint32_t IdentInvite = 0;
  QString NomInvite;
};

TEST_F(RoutePrincipaleProgramme, LeSuperviseurRenommeUnUtilisateurDontLeNomEstDansLeFichierALaReponse) {
  int code = -1;
  const QString lu =
      RenommerInvite(QStringLiteral("SPR"), MotDePasseSuperviseur, QStringLiteral("Invité renommé"), code);
  EXPECT_EQ(code, 0) << qPrintable(lu);
  EXPECT_TRUE(lu.contains(QStringLiteral("logue 0 0"))) << qPrintable(lu);
  EXPECT_TRUE(lu.contains(QStringLiteral("renomme %1 Invité renommé").arg(IdentInvite))) << qPrintable(lu);
  EXPECT_FALSE(lu.contains(MotDePasseSuperviseur));
  TFichierControleur f(Fichier);
  ASSERT_TRUE(f.Ouverte);
  EXPECT_EQ(f.Nom(QStringLiteral("INV")), QStringLiteral("Invité renommé"));
  // The password never reached the journals.
  EXPECT_FALSE(programme.PageJournal().contains(MotDePasseSuperviseur));
  EXPECT_FALSE(programme.JournalSysteme().contains(MotDePasseSuperviseur));
}

TEST_F(RoutePrincipaleProgramme, UnUtilisateurEnConsultationNeRenommePersonne) {
  int code = -1;
  const QString lu = RenommerInvite(QStringLiteral("CONS"), MotDePasseConsultation, QStringLiteral("Pirate"), code);
  EXPECT_EQ(code, 1) << qPrintable(lu);
  // Logged in for consultation, then refused by the user service.
  EXPECT_TRUE(lu.contains(QStringLiteral("logue 2 0"))) << qPrintable(lu);
  EXPECT_TRUE(lu.contains(QStringLiteral("echec renommage: Modification refusée"))) << qPrintable(lu);
  EXPECT_FALSE(lu.contains(QStringLiteral("renomme "))) << qPrintable(lu);
  TFichierControleur f(Fichier);
  ASSERT_TRUE(f.Ouverte);
  EXPECT_EQ(f.Nom(QStringLiteral("INV")), NomInvite);
}

TEST_F(RoutePrincipaleProgramme, UnAjoutRefuseArreteLeServeurSansRepondreEtVaAuJournal) {
  {
    // A base larger than the journal page, so that the page may still grow under the bound.
    TFichierControleur f(Fichier);
    ASSERT_TRUE(f.Ouverte);
    for (int i = 0; i < 400; ++i) {
      TypeUtilisateur u = f.Utilisateurs().NouvelEnregistrement();
      u.LoginUtilisateur.SetValeur(QStringLiteral("u%1").arg(i));
      u.Nom = QStringLiteral("Utilisateur %1").arg(i);
      u.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
      ASSERT_NE(f.Utilisateurs().Creer(u), 0u);
    }
    ASSERT_TRUE(f.Gestion->Enregistrer());
  }
  const qint64 taille = QFileInfo(Fichier).size();
  int code = -1;
  const QString lu =
      RenommerInvite(QStringLiteral("SPR"), MotDePasseSuperviseur, QStringLiteral("Invité renommé"), code, taille);
  EXPECT_EQ(code, 1) << qPrintable(lu);
  EXPECT_TRUE(lu.contains(QStringLiteral("deconnexion 4"))) << qPrintable(lu);
  EXPECT_FALSE(lu.contains(QStringLiteral("renomme "))) << qPrintable(lu);
  // The stop is in the journal page under "Base" (a declared category) and in the system log.
  const QString page = programme.PageJournal();
  EXPECT_TRUE(page.contains(QStringLiteral("DeserialiserEtGererOrdreReseauTcp"))) << qPrintable(page.right(3000));
  EXPECT_TRUE(programme.JournalSysteme().contains(QStringLiteral("Base | DeserialiserEtGererOrdreReseauTcp")));
  TFichierControleur f(Fichier);
  ASSERT_TRUE(f.Ouverte);
  EXPECT_EQ(f.Nom(QStringLiteral("INV")), NomInvite);
}

}  // namespace
