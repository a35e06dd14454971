// The main road in the real program: the test peer finds kvcontroleur over
// UDP, logs in and renames a user; the change is in the file when the peer
// has its answer (the controller is killed at that moment). A consultation
// user is refused the rename and the file keeps the name. A failed append
// stops the server with cause 4, journalled under "Base". The supervisor
// without password is refused until the file of its first password gives
// it one.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <csignal>
#include <functional>
#include <memory>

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
  uint16_t PortTcp = 0;
  uint16_t PortUdp = 0;
};

bool LireEcoute(const QString& sortie, TEcoute& e) {
  static const QRegularExpression ligne(QStringLiteral(
      "kvcontroleur: base utilisateurs (.+) ; en service, écoute TCP [0-9.]+:([0-9]+), UDP [0-9.]+:([0-9]+)"));
  const QRegularExpressionMatch m = ligne.match(sortie);
  if (!m.hasMatch()) return false;
  e.Fichier = m.captured(1);
  e.PortTcp = m.captured(2).toUShort();
  e.PortUdp = m.captured(3).toUShort();
  return true;
}

struct TRenommagePair {
  QString Pair;  // the peer's output
  int CodePair = -1;
  TEcoute Ecoute;
};

// Runs the controller, then `avant` (given its listening end points), then
// the peer logged in as `login`, renaming the user of identity `cible` (0:
// itself); the controller is killed (SIGKILL) as soon as the peer has its
// answer or ends. `tailleMax`: the controller's files may not grow beyond
// it (RLIMIT_FSIZE), so that an append fails.
TRenommagePair RenommerParLePair(TProgrammeEssai& programme, const QString& login, const QString& motDePasse,
                                 uint32_t cible, const QString& nom, qint64 tailleMax = -1,
                                 const std::function<void(const TEcoute&)>& avant = {}) {
  programme.Definir(QStringLiteral("KVCONTROLEUR_ARRET_APRES_DEMARRAGE"), QString());
  TProcessusEssai controleur;
  if (tailleMax >= 0)
    controleur.Processus().setChildProcessModifier([tailleMax] {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit r{rlim_t(tailleMax), rlim_t(tailleMax)};
      ::setrlimit(RLIMIT_FSIZE, &r);
    });
  programme.Demarrer(controleur, {});
  QString sortie;
  TRenommagePair r;
  EXPECT_TRUE(controleur.LireJusqua(sortie, [&](const QString& lu) { return LireEcoute(lu, r.Ecoute); }))
      << qPrintable(sortie) << qPrintable(controleur.Processus().readAllStandardError());
  if (avant) avant(r.Ecoute);

  TProcessusEssai pair;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("KV_PAIR_MOT_DE_PASSE"), motDePasse);
  pair.Processus().setProcessEnvironment(env);
  QStringList arguments{QStringLiteral("--hote"),          QStringLiteral("127.0.0.1"), QStringLiteral("--port-udp"),
                        QString::number(r.Ecoute.PortUdp), QStringLiteral("--login"),   login};
  if (cible) arguments << QStringLiteral("--renommer") << QString::number(cible);
  EXPECT_TRUE(pair.Demarrer(QStringLiteral(KV_PAIR_ESSAI), arguments << QStringLiteral("--nom") << nom));
  pair.LireJusqua(r.Pair, [](const QString& lu) { return lu.contains(QStringLiteral("renomme ")); });
  ::kill(pid_t(controleur.Processus().processId()), SIGKILL);
  const TFinProcessusEssai finPair = pair.AttendreFin(60000);
  EXPECT_FALSE(finPair.DelaiDepasse);
  r.Pair += finPair.Sortie;
  r.CodePair = finPair.Code;
  const TFinProcessusEssai finControleur = controleur.AttendreFin(60000);
  EXPECT_FALSE(finControleur.DelaiDepasse);
  EXPECT_EQ(controleur.Processus().exitStatus(), QProcess::CrashExit);
  return r;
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

  QString RenommerInvite(const QString& login, const QString& motDePasse, const QString& nom, int& codePair,
                         qint64 tailleMax = -1) {
    const TRenommagePair r = RenommerParLePair(programme, login, motDePasse, IdentInvite, nom, tailleMax);
    codePair = r.CodePair;
    return r.Pair;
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

// --- The supervisor's first password ------------------------------------------------------

const QString MotDePasseFichier = QStringLiteral("Spr-fich-46");

// A file of the first password, of that mode; its path.
QString FichierSPR(TProgrammeEssai& programme, mode_t mode) {
  const QString chemin = programme.Chemin(QStringLiteral("spr-initial.txt"));
  programme.Ecrire(chemin, MotDePasseFichier.toUtf8() + "\n");
  EXPECT_EQ(::chmod(QFile::encodeName(chemin).constData(), mode), 0);
  return chemin;
}

// Connections that each send one byte and hold, from addresses of the loopback range.
class TConnexionsMuettes {
 public:
  TConnexionsMuettes(uint16_t port, int nombre) {
    for (int i = 0; i < nombre; ++i) {
      const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in locale{};
      locale.sin_family = AF_INET;
      locale.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1 + uint32_t(i % 4));
      sockaddr_in serveur{};
      serveur.sin_family = AF_INET;
      serveur.sin_port = htons(port);
      serveur.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&locale), sizeof locale) == 0 &&
          ::connect(fd, reinterpret_cast<sockaddr*>(&serveur), sizeof serveur) == 0 && ::send(fd, "\x01", 1, 0) == 1)
        ++Ouvertes;
      if (fd >= 0) FSockets.push_back(fd);
    }
  }
  ~TConnexionsMuettes() {
    for (int fd : FSockets) ::close(fd);
  }
  TConnexionsMuettes(const TConnexionsMuettes&) = delete;
  TConnexionsMuettes& operator=(const TConnexionsMuettes&) = delete;
  int Ouvertes = 0;

 private:
  std::vector<int> FSockets;
};

TEST(MotDePasseSPRProgramme, SansFichierLeSuperviseurSansMotDePasseEstRefuse) {
  TProgrammeEssai programme;
  const TExecution premiere = programme.Lancer({});
  ASSERT_EQ(premiere.Code, 0) << qPrintable(premiere.Erreurs);
  EXPECT_TRUE(premiere.Sortie.contains(QStringLiteral("le superviseur SPR n'a pas de mot de passe")))
      << qPrintable(premiere.Sortie);
  EXPECT_TRUE(premiere.Sortie.contains(QStringLiteral("KVCONTROLEUR_MOT_DE_PASSE_SPR_FICHIER=")));
  const TRenommagePair r = RenommerParLePair(programme, QStringLiteral("SPR"), QString(), 0, QStringLiteral("Pirate"));
  EXPECT_EQ(r.CodePair, 1) << qPrintable(r.Pair);
  EXPECT_TRUE(r.Pair.contains(QStringLiteral("echec login: authentification refusée (3)"))) << qPrintable(r.Pair);
  EXPECT_TRUE(programme.PageJournal().contains(QStringLiteral("pas encore de mot de passe")));
}

// The first password from the file: the empty one is refused, the file's
// logs in, while connections that hold without logging in crowd the port,
// and it stays in the base once the variable is gone.
TEST(MotDePasseSPRProgramme, AvecLeFichierLeSuperviseurALePremierMotDePasse) {
  TProgrammeEssai programme;
  const QString fichier = FichierSPR(programme, 0600);
  programme.Definir(QStringLiteral("KVCONTROLEUR_MOT_DE_PASSE_SPR_FICHIER"), fichier);
  const TExecution premiere = programme.Lancer({});
  ASSERT_EQ(premiere.Code, 0) << qPrintable(premiere.Erreurs);
  EXPECT_TRUE(
      premiere.Sortie.contains(QStringLiteral("mot de passe du superviseur SPR défini depuis le fichier ") + fichier))
      << qPrintable(premiere.Sortie);
  EXPECT_FALSE(premiere.Sortie.contains(MotDePasseFichier));

  const TRenommagePair vide = RenommerParLePair(programme, QStringLiteral("SPR"), QString(), 0, QStringLiteral("X"));
  EXPECT_EQ(vide.CodePair, 1) << qPrintable(vide.Pair);
  EXPECT_TRUE(vide.Pair.contains(QStringLiteral("echec login: "))) << qPrintable(vide.Pair);
  EXPECT_FALSE(vide.Pair.contains(QStringLiteral("logue "))) << qPrintable(vide.Pair);

  programme.Definir(QStringLiteral("KVCONTROLEUR_MOT_DE_PASSE_SPR_FICHIER"), QString());
  std::unique_ptr<TConnexionsMuettes> muettes;
  const TRenommagePair bon =
      RenommerParLePair(programme, QStringLiteral("SPR"), MotDePasseFichier, 0, QStringLiteral("Superviseur 46"), -1,
                        [&](const TEcoute& e) { muettes = std::make_unique<TConnexionsMuettes>(e.PortTcp, 400); });
  EXPECT_EQ(muettes->Ouvertes, 400);
  EXPECT_EQ(bon.CodePair, 0) << qPrintable(bon.Pair);
  EXPECT_TRUE(bon.Pair.contains(QStringLiteral("logue 0 0"))) << qPrintable(bon.Pair);
  TFichierControleur f(bon.Ecoute.Fichier);
  ASSERT_TRUE(f.Ouverte);
  EXPECT_EQ(f.Nom(QStringLiteral("SPR")), QStringLiteral("Superviseur 46"));
  EXPECT_FALSE(programme.PageJournal().contains(MotDePasseFichier));
  EXPECT_FALSE(programme.JournalSysteme().contains(MotDePasseFichier));
}

TEST(MotDePasseSPRProgramme, UnFichierLisibleParDAutresArreteLeDemarrageEnLeDisant) {
  TProgrammeEssai programme;
  programme.Definir(QStringLiteral("KVCONTROLEUR_MOT_DE_PASSE_SPR_FICHIER"), FichierSPR(programme, 0644));
  const TExecution execution = programme.Lancer({});
  EXPECT_NE(execution.Code, 0);
  EXPECT_FALSE(execution.Sortie.contains(QStringLiteral("en service")));
  EXPECT_TRUE(programme.PageJournal().contains(QStringLiteral("chmod 600"))) << qPrintable(programme.PageJournal());
}

}  // namespace
