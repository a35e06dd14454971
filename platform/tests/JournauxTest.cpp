/*
 * Checks the event journals at their two outlets, datagrams for the system log and an HTML file. A
 * manual clock fixes the timestamps, and a temporary folder holds the files and the socket. The
 * system log tests set KVCONTROLEUR_SYSLOG to a local socket before they create a journal, write
 * events and read the datagrams back. The last test opens the written page in headless Chromium
 * and compares the rows that its script displays.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "foundation/dates/DateTime.h"
#include "foundation/dates/Horloge.h"
#include "foundation/tests/ImpressionQt.h"
#include "platform/journaux/Journaux.h"

namespace {

// A syslog socket of our own, bound in a temporary folder.
class TSyslogDeTest {
 public:
  explicit TSyslogDeTest(const QString& chemin) {
    // Non-blocking, so that Recus() stops when the queue is empty instead of waiting for another
    // event.
    FSocket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const QByteArray c = QFile::encodeName(chemin);
    // The copy leaves out the ending zero byte, which the zero-filled structure supplies; the path
    // must therefore be shorter than sun_path.
    std::memcpy(a.sun_path, c.constData(), size_t(c.size()));
    EXPECT_EQ(::bind(FSocket, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    qputenv("KVCONTROLEUR_SYSLOG", c);
  }
  ~TSyslogDeTest() {
    ::close(FSocket);
    // Removed so that a later journal does not aim at the closed socket.
    qunsetenv("KVCONTROLEUR_SYSLOG");
  }
  // Empties the queue. A receive returns one whole datagram, so the list has one entry per event,
  // and a second call gives only what arrived since. Local datagrams are queued when sent, so no
  // wait is needed after a write.
  QStringList Recus() {
    QStringList r;
    char tampon[9000];
    for (;;) {
      const ssize_t n = ::recv(FSocket, tampon, sizeof tampon, 0);
      // An empty queue makes recv return -1, which ends the loop.
      if (n <= 0) break;
      r << QString::fromUtf8(tampon, int(n));
    }
    return r;
  }

 private:
  int FSocket = -1;
};

// The process-wide clock points at a member of the fixture, so TearDown has to clear it before
// that member is destroyed.
class Journaux : public ::testing::Test {
 protected:
  void SetUp() override { DefinirHorloge(&horloge); }
  void TearDown() override { DefinirHorloge(nullptr); }
  THorlogeManuelle horloge{EncodeDateTime(2026, 3, 5, 8, 4, 2, 0)};
  QTemporaryDir dossier;
};

TEST_F(Journaux, SystemLogReceivesRfc3164Datagrams) {
  TSyslogDeTest syslog(dossier.filePath("log"));
  IPtr<TJournalEvenementsWindows> journal(Creer<TJournalEvenementsWindows>());
  EXPECT_EQ(journal->NumeroCategorie("Base"), 2u);
  EXPECT_EQ(journal->NumeroCategorie("Export"), 8u);
  // The new category takes the number after the built-in 8, so 9. The next one has no title and is
  // not numbered: it gives 0, like an unknown name.
  journal->AjouterCategorie("Securite", "Sécurité", "", false, 1, 1);
  journal->AjouterCategorie("Sans nom", "", "", false, 1, 1);
  EXPECT_EQ(journal->NumeroCategorie("Securite"), 9u);
  EXPECT_EQ(journal->NumeroCategorie("Sans nom"), 0u);

  journal->Ecrire("Base", PrioriteJournal::Informations(), "Ouverture", "ligne 1\r\nligne 2", 5);
  journal->Ecrire("Securite", PrioriteJournal::EchecSecurite(), "Connexion refusée", "127.0.0.1", 0);
  journal->Ecrire("Inconnue", "Autre chose", "x", "y", 0);
  const QStringList recus = syslog.Recus();
  ASSERT_EQ(recus.size(), 3);
  const QString pid = QString::number(QCoreApplication::applicationPid());
  // The number in front is facility times 8 plus severity: 3 * 8 + 6 = 30 for daemon and
  // information. The day is padded with a space, the CR and LF each become a space, which keeps
  // the event on one line, and "(2)" is the number of the category Base.
  EXPECT_EQ(recus[0], "<30>Mar  5 08:04:02 kvcontroleur[" + pid + "]: Base | Ouverture | ligne 1  ligne 2 (2)");
  // A security failure is sent as a warning: 3 * 8 + 4 = 28.
  EXPECT_TRUE(recus[1].startsWith("<28>")) << recus[1].toStdString();
  EXPECT_TRUE(recus[1].endsWith(QStringLiteral("Connexion refusée | 127.0.0.1 (9)")));
  EXPECT_TRUE(recus[2].startsWith("<27>"));  // any other priority is an error
  // An unknown category does not stop the event; it is sent with number 0.
  EXPECT_TRUE(recus[2].endsWith("(0)"));
}

TEST_F(Journaux, ForwardToTheActiveJournals) {
  TSyslogDeTest syslog(dossier.filePath("log"));
  IPtr<IJournauxEvenements> journaux(Creer<TJournaux>(dossier.path()));
  journaux->Initialiser();
  journaux->AjouterCategorie("Base", "Base", "", false, 1, 1);
  journaux->Ecrire("Base", PrioriteJournal::Informations(), "partout", "", 0);
  // Only the system log is switched off, so the socket gets the first event alone while the file
  // gets both.
  journaux->SetActif(TypeGenreJournalEvenement::GJE_Windows, false);
  journaux->Ecrire("Base", PrioriteJournal::Informations(), "fichier seulement", "", 0);
  EXPECT_EQ(syslog.Recus().size(), 1);
  const QString nom = journaux->GetNomFichier(TypeGenreJournalEvenement::GJE_HTML);
  EXPECT_EQ(nom, QDir(dossier.path()).filePath("JournalEvenements/Journal.log"));
  EXPECT_TRUE(journaux->GetFlux(TypeGenreJournalEvenement::GJE_HTML));
  // The system log has no file of its own, so its name is empty.
  EXPECT_EQ(journaux->GetNomFichier(TypeGenreJournalEvenement::GJE_Windows), "");
  QFile f(nom);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray contenu = f.readAll();
  EXPECT_TRUE(contenu.contains("partout"));
  EXPECT_TRUE(contenu.contains("fichier seulement"));
}

TEST_F(Journaux, AnEventTheFileCannotTakeGoesToTheSystemLog) {
  TSyslogDeTest syslog(dossier.filePath("log"));
  // A plain file takes the name of the folder that the journal needs, so the log file cannot be
  // created.
  QFile bloqueur(dossier.filePath("JournalEvenements"));
  ASSERT_TRUE(bloqueur.open(QIODevice::WriteOnly));
  bloqueur.close();
  IPtr<IJournauxEvenements> journaux(Creer<TJournaux>(dossier.path()));
  journaux->Initialiser();
  journaux->AjouterCategorie("Base", "Base", "", false, 1, 1);
  // The system log is off, yet the event must still reach it: when the file fails, the fallback
  // ignores this setting.
  journaux->SetActif(TypeGenreJournalEvenement::GJE_Windows, false);
  journaux->Ecrire("Base", PrioriteJournal::Anomalie(), "Écriture impossible", "détail", 0);
  const QStringList recus = syslog.Recus();
  ASSERT_EQ(recus.size(), 1);
  EXPECT_TRUE(recus[0].contains(QStringLiteral("Écriture impossible")));
}

// The journal page in a real browser: it lists the events, newest first, and its filters work.
TEST_F(Journaux, PageListsAndFiltersInABrowser) {
  const QString chromium = QStandardPaths::findExecutable("chromium");
  ASSERT_FALSE(chromium.isEmpty()) << "Debian's chromium is needed (scripts/install-deps.sh installs it)";
  IPtr<TJournalEvenementsHTML> journal(Creer<TJournalEvenementsHTML>(dossier.path()));
  journal->AjouterCategorie("Base", "Base", "", false, 1, 1);
  journal->AjouterCategorie("Reseau", "Réseau", "", false, 1, 1);
  journal->Ecrire("Base", "Informations", "premier", "", 0);
  // One minute later, 08:05:02 on the same day. The next step adds two days, so the last event
  // falls on 7 March at the same time.
  horloge.Avancer(60000);
  // Quotes, tags and a line break would damage the page or its script if they were written
  // unescaped.
  journal->Ecrire("Reseau", "EchecSecurite", "connexion \"refusée\" <b>'x'</b>", "10.0.0.1\r\nsuite", 0);
  horloge.Avancer(86400000LL * 2);
  journal->Ecrire("Base", "Anomalie", "dernier", "", 0);
  // Copied beside the wrapper under the fixed name that its frame loads.
  const QString page = dossier.filePath("journal.html");
  ASSERT_TRUE(QFile::copy(journal->GetNomFichier(), page));

  // A wrapper page drives the journal in a frame and writes what it sees.
  const QString pilote = dossier.filePath("pilote.html");
  QFile f(pilote);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The script lists the rows three times: unfiltered, for category Base, then from 6 March 2026.
  // The category is reset before the date is set, so the filters do not add up, and only the event
  // of 7 March remains. The first cell of a row is skipped.
  f.write(R"(<html><body><pre id="resultat"></pre>
<iframe id="cadre" src="journal.html"></iframe>
<script>
function lignes(doc) {
  var r = [], corps = doc.getElementById("evenements").tBodies[0];
  for (var i = 0; i < corps.rows.length; i++) {
    var c = corps.rows[i].cells, l = [];
    for (var j = 1; j < c.length; j++) l.push(c[j].textContent);
    r.push(l.join("|"));
  }
  return r;
}
document.getElementById("cadre").onload = function () {
  var doc = this.contentDocument, sortie = [];
  sortie.push("tout=" + JSON.stringify(lignes(doc)));
  doc.getElementById("filtre-categorie").value = "Base";
  doc.getElementById("valider").click();
  sortie.push("base=" + JSON.stringify(lignes(doc)));
  doc.getElementById("filtre-categorie").value = "";
  doc.getElementById("debut-jour").value = "6"; doc.getElementById("debut-mois").value = "3";
  doc.getElementById("debut-annee").value = "26";
  doc.getElementById("valider").click();
  sortie.push("depuis=" + JSON.stringify(lignes(doc)));
  sortie.push("titres=" + doc.body.textContent.indexOf("Choisissez les filtres à appliquer sur les évènements du journal :"));
  document.getElementById("resultat").textContent = sortie.join("\n");
};
</script></body></html>)");
  f.close();

  QProcess navigateur;
  // The wrapper reads the document of another local file, which Chromium blocks without
  // --allow-file-access-from-files. The time budget lets the load handler finish before --dump-dom
  // prints the page, and the profile stays in the temporary folder.
  navigateur.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                              "--disable-background-networking", "--disable-component-update", "--disable-sync",
                              "--user-data-dir=" + dossier.filePath("profil"), "--allow-file-access-from-files",
                              "--virtual-time-budget=10000", "--dump-dom", QUrl::fromLocalFile(pilote).toString()});
  ASSERT_TRUE(navigateur.waitForFinished(120000));
  const QString dom = QString::fromUtf8(navigateur.readAllStandardOutput());
  // The dump shows the JSON text as HTML source: quotes carry JSON's backslash, angle brackets
  // become entities, and the CR LF of the detail comes back as one \n. The newest event stands
  // first.
  const QString p1 =
      R"(tout=["Base|Anomalie|dernier||07/03/2026|08:05:02:0",)"
      R"("Réseau|EchecSecurite|connexion \"refusée\" &lt;b&gt;'x'&lt;/b&gt;|10.0.0.1\nsuite|05/03/2026|08:05:02:0",)"
      R"("Base|Informations|premier||05/03/2026|08:04:02:0"])";
  EXPECT_TRUE(dom.contains(p1)) << dom.toStdString();
  EXPECT_TRUE(dom.contains(
      R"(base=["Base|Anomalie|dernier||07/03/2026|08:05:02:0","Base|Informations|premier||05/03/2026|08:04:02:0"])"))
      << dom.toStdString();
  EXPECT_TRUE(dom.contains(R"(depuis=["Base|Anomalie|dernier||07/03/2026|08:05:02:0"])")) << dom.toStdString();
  // indexOf gives -1 when the heading is not found, so this also checks that its accented letters
  // survive in the page.
  EXPECT_FALSE(dom.contains("titres=-1"));
}

}  // namespace
