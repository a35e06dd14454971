// The login road with every trace family on, the event journal and the
// system log (a socket of the test's own) recording: no secret of the road
// (the password, the frame key in text and in hexadecimal, the challenge,
// the stored credentials in hexadecimal) appears in any line.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/dates/Horloge.h"
#include "foundation/noyau/ObjetPossede.h"
#include "foundation/tests/OutilsEssais.h"
#include "network/tests/RouteLoginEssai.h"
#include "platform/journaux/Journaux.h"
#include "serialisation/ordres/CommandesReseau.h"
#include "serialisation/ordres/EnregistrementOrdres.h"
#include "serialisation/servicesapplication/TraceSimple.h"
#include "userbase/tests/BaseUtilisateursEssai.h"

namespace {

// A system-log socket bound in the test's folder, named by KVCONTROLEUR_SYSLOG.
class TSyslogSecrets {
 public:
  // The socket is bound before the variable is set, so whoever reads KVCONTROLEUR_SYSLOG finds a
  // receiver already in place.
  explicit TSyslogSecrets(const QString& chemin) {
    // Non-blocking, so that Recus can read until nothing is left instead of waiting for a line
    // that never comes.
    FSocket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const QByteArray c = QFile::encodeName(chemin);
    // One byte of sun_path is held back: the structure was zeroed above, so the copied path stays
    // null-terminated.
    std::memcpy(a.sun_path, c.constData(), std::min(sizeof a.sun_path - 1, std::size_t(c.size())));
    EXPECT_EQ(::bind(FSocket, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    qputenv("KVCONTROLEUR_SYSLOG", c);
  }
  // The variable belongs to the whole process, so it is removed here for the tests that run later.
  ~TSyslogSecrets() {
    ::close(FSocket);
    qunsetenv("KVCONTROLEUR_SYSLOG");
  }
  // Empties the socket, one datagram per recv. The added newline keeps two datagrams apart, so the
  // end of one and the start of the next cannot join into a false match.
  QByteArray Recus() {
    QByteArray r;
    char tampon[9000];
    for (;;) {
      const ssize_t n = ::recv(FSocket, tampon, sizeof tampon, 0);
      if (n <= 0) break;
      r.append(tampon, qsizetype(n)).append('\n');
    }
    return r;
  }

 private:
  int FSocket = -1;
};

// A file that cannot be opened reads as empty. The test therefore also checks that the traces and
// the journal hold something, since a search through nothing finds no secret.
QByteArray ContenuSecrets(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray OctetsSecrets(const void* p, std::size_t n) { return QByteArray(static_cast<const char*>(p), qsizetype(n)); }

TEST(SecretsTraces, AucunSecretDeLaRouteDansLesTracesLeJournalNiLeSyslog) {
  auto qt = CreerApplicationQtEssai<QCoreApplication>();
  EnregistrerClassesOrdres();
  THorlogeManuelle horloge;
  DefinirHorloge(&horloge);
  QTemporaryDir dossier;
  // Declared after the folder, so destroyed before it, and created before the journals are
  // registered, so that the variable is set by then.
  TSyslogSecrets syslog(dossier.filePath(QStringLiteral("syslog")));
  EnregistrerJournauxEvenements(dossier.path());
  IPtr<IJournauxEvenements> journaux = GetJournauxEvenements();
  ASSERT_TRUE(journaux);
  for (const char* categorie : {"Sécurité", "Base", "Interne"})
    journaux->AjouterCategorie(QString::fromUtf8(categorie), QString::fromUtf8(categorie), QString(), true, 9, 9);

  // Every trace family, at its most detailed level.
  TTraceSimple* reseau = CreerTraceReseau();
  reseau->Effacer();
  reseau->Activer(9);
  auto* morts = new TTraceSimple(QStringLiteral("DebugDeconnexionClientsMorts"), true, 9, true,
                                 dossier.filePath(QStringLiteral("morts.traces")));
  morts->Activer(9);

  const TIdentifiantsEssai qui{QStringLiteral("bruno"), QStringLiteral("Mdp-secret7")};
  TBaseUtilisateursEssai base;
  TypeUtilisateur u = base.Base.Utilisateurs().NouvelEnregistrement();
  u.LoginUtilisateur = qui.LoginCrypte();
  u.MotDePasse = qui.MotDePasseCrypte();
  u.Nom = QStringLiteral("Bruno");
  u.AdminPotentiel = true;
  // Read back from the base: the bytes searched for at the end are those of the record as stored,
  // not those of the local copy.
  const TypeUtilisateur stocke = base.Base.Utilisateurs().Lire(base.Base.Utilisateurs().Creer(u));

  std::vector<int32_t> connectes;
  QString fichierDebugME;
  QByteArray challenges;
  QStringList cles;
  QByteArrayList clesBrutes;
  {
    TBRServeur s;
    s.GetTransportTcp()->AdresseLocale = QStringLiteral("127.0.0.1");
    s.GetTransportUdp()->AdresseLocale = QStringLiteral("127.0.0.1");
    s.SetBaseUtilisateurs(&base.Base);
    s.OrdresAutorises().Autoriser(uint8_t(TypeGenreProcess::GP_Client), true, {"TOrdreDeclencherException"});
    // TRouteLoginEssai::Connecter waits for this list to grow and takes its last entry as its own
    // identifier, so the callback must be in place before the first peer connects.
    s.GetTransportTcp()->SurConnexion = [&](TCommunicationTcpServeur*, int32_t id) { connectes.push_back(id); };
    ASSERT_TRUE(s.ActiverServeur());
    TTraceSimple* debugME = TTraceSimple::Trouver(QStringLiteral("DebugME"));
    ASSERT_TRUE(debugME);
    debugME->Effacer();
    debugME->Activer(9);
    // The name is kept now because the file is read after this block, when the server is gone.
    fichierDebugME = debugME->GetNomFichier();

    // The whole road, then an order, a message and the cancelled login.
    TRouteLoginEssai a(s, connectes);
    a.Amener(TRouteLoginEssai::TEtat::Logue, qui);
    // A fatal assertion inside Amener only leaves the helper that made it, so the test has to stop
    // itself here.
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    challenges += a.Challenge;
    cles << a.Cle;
    clesBrutes << a.CleBrute;
    TObjetPossede<TOrdreDeclencherException> ordre =
        CreerPossede<TOrdreDeclencherException>(nullptr, Exception(QStringLiteral("boum")));
    ordre->SetReponseAttendue(true);
    TypeEnvoiOrdreReseau envoi;
    envoi.Canal = {a.Id, TypeGenreEchange::GE_Unique};
    envoi.NomClasse = TypeChaineCourte128(QStringLiteral("TOrdreDeclencherException"));
    envoi.IdentInterlocuteur = 5;
    envoi.Ordre = EcrireRequeteOrdre(ordre.get(), nullptr);
    a.Envoyer(CodesOrdres::CM_ENVOYER_OrdreReseau, envoi.Ecrire());
    TypeMessageServeur m;
    m.Login = qui.LoginCrypte();
    m.Texte = QStringLiteral("message");
    a.Envoyer(CodesOrdres::CM_ENVOYER_MESSAGE, m.Ecrire());
    // Waits until the order and the message have been handled, so both are traced while the peer
    // is still logged in.
    a.Barriere();
    a.Envoyer(CodesOrdres::CM_ANNULER_LOGIN, {});

    // Failures up to the ban: wrong passwords against fresh challenges.
    const TIdentifiantsEssai faux{qui.Login, QStringLiteral("Faux-mdp")};
    TRouteLoginEssai b(s, connectes);
    b.Connecter();
    TypeLoginCrypte vide;
    vide.SetValeur(QString());
    const QByteArray identification =
        QByteArray(1, '\0') + TChiffreurClientServeur(qui.LoginCrypte(), vide).Chiffrer(TRouteLoginEssai::Masque());
    bool banni = false;
    // Six attempts at most. A refused password still gets an authentication answer and the loop
    // goes on; any other outcome counts as the ban.
    for (int i = 0; i < 6 && !banni; ++i) {
      b.Envoyer(CodesOrdres::CM_DEMANDER_IDENTIFICATION, identification);
      const TTrameLueEssai lue = LireTrameEssai(b.Pair.LireTrame());
      // The size is checked before the cut: of 154 bytes, the last 72 (from 82 on) are the
      // enciphered challenge. It is opened with the true credentials.
      banni = lue.Code != CodesOrdres::CM_REPONDRE_IDENTIFICATION || lue.Parametre.size() != 154 ||
              !qui.Chiffreur().TryDechiffrer(lue.Parametre.mid(82), b.Challenge);
      if (banni) break;
      challenges += b.Challenge;
      // Only this answer is enciphered with the wrong password. The challenge inside is the right
      // one, so the password alone makes the attempt fail.
      b.Envoyer(CodesOrdres::CM_DEMANDER_AUTHENTIFICATION, faux.Chiffreur().Chiffrer(b.ReponseAuChallenge()));
      banni = LireTrameEssai(b.Pair.LireTrame(), b.Cle).Code != CodesOrdres::CM_REPONDRE_AUTHENTIFICATION;
    }
    EXPECT_TRUE(banni);
    // A banned address is closed at once.
    TPairEssai refuse;
    refuse.Connecter(s.GetTransportTcp()->GetPortEcoute());
    bool ferme = false;
    refuse.JusquaFin(ferme);
    EXPECT_TRUE(ferme);
    s.DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_ArretFonctionServeur, 0, true);
  }

  // What was written.
  QByteArray texte;
  for (const QString& f : {reseau->GetNomFichier(), dossier.filePath(QStringLiteral("morts.traces")), fichierDebugME})
    texte += ContenuSecrets(f);
  // Copied before the journal and the system log are added, so that the traces get their own check
  // for being non-empty.
  const QByteArray traces = texte;
  const QByteArray journal = ContenuSecrets(journaux->GetNomFichier(TypeGenreJournalEvenement::GJE_HTML));
  const QByteArray systeme = syslog.Recus();
  texte += journal + systeme;
  EXPECT_FALSE(traces.isEmpty());
  // Shows that security lines did reach the socket; without them, finding no secret there would
  // prove nothing.
  EXPECT_TRUE(systeme.contains("Sécurité")) << systeme.toStdString();
  EXPECT_FALSE(journal.isEmpty());

  QByteArrayList secrets = {qui.MotDePasse.toUtf8(), qui.MotDePasse.toUpper().toUtf8(), "Faux-mdp", "FAUX-MDP"};
  for (const QString& cle : cles) secrets << cle.toUtf8() << cle.toUtf8().toHex();
  for (const QByteArray& brute : clesBrutes) secrets << brute.toHex();
  // Cuts the joined challenges into blocks of 16 bytes: with 32 bytes, i takes 0 and 16, then 32 +
  // 16 exceeds the size and the loop ends.
  for (int i = 0; i + 16 <= challenges.size(); i += 16) {
    secrets << challenges.mid(i, 16).toHex() << challenges.mid(i, 16);
  }
  // Both the whole structure and its enciphered bytes alone are searched for: a line holding only
  // the latter would not contain the hexadecimal of the former.
  secrets << OctetsSecrets(&stocke.LoginUtilisateur, sizeof stocke.LoginUtilisateur).toHex()
          << OctetsSecrets(&stocke.MotDePasse, sizeof stocke.MotDePasse).toHex()
          << OctetsSecrets(stocke.LoginUtilisateur.FValeurCryptee.data(), TypeLoginCrypte::Taille).toHex()
          << OctetsSecrets(stocke.MotDePasse.FValeurCryptee.data(), TypeMotDePasseCrypte::Taille).toHex();
  const QByteArray minuscules = texte.toLower();
  for (const QByteArray& secret : secrets) {
    // An empty secret is contained in any text and would be reported as found.
    ASSERT_FALSE(secret.isEmpty());
    // The second search ignores case, so hexadecimal written in capitals is found too, although
    // toHex gives small letters.
    EXPECT_FALSE(texte.contains(secret) || minuscules.contains(secret.toLower()))
        << "secret " << secret.toHex().toStdString() << " found";
  }

  delete reseau;
  delete morts;
  RetirerJournauxEvenements();
  // The clock is a local of this test, so it is withdrawn before it goes out of scope.
  DefinirHorloge(nullptr);
}

}  // namespace
