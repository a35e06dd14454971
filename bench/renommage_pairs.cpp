// N logged-in peers over loopback against a server over a base of 100,000
// users (the server in a child process: this program with --serveur):
//   - durable renames: each peer renames its own user through
//     IServiceUtilisateur.ModifierNom and waits for the answer, which leaves
//     only once the change is synced (group commit); ops/s at 1, 8 and 32
//     peers, p50 and p99 with one peer, and the changes per flush; every
//     logged-in peer (all 32) receives the replication order of each
//     rename and reads it, the peers outside the measure too;
//   - repeated login orders (a look-up by login each) at 8 peers;
//   - the references: a serial loop of write + fdatasync on a file in the
//     same folder and a plain loopback echo (the machine's floor), and an
//     LDAP directory server (slapd, an MDB database of as many entries
//     "uid=u1".., in a folder of its own beside the base) with the same
//     clients' durable modifies of their own entry at 1, 8 and 32 and
//     searches by uid at 8, all measured in the same run.
// Usage: renommage_pairs [--utilisateurs 100000] [--secondes 3] [--dossier <folder>] [--sans-replication] [--sans-ldap]
// (--sans-replication: the server replicates nothing, the reference of the cost of the replication;
// --sans-ldap: no directory server; without slapd on the machine the program says so and goes on.)
// The folder (by default a new one under the current folder) must be on the
// disk being measured.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "network/replication/OrdresModificationBaseUtilisateurs.h"
#include "network/tests/PairServicesEssai.h"
#include "network/tests/ServeurProcessusEssai.h"

#ifdef KV_BENCH_LDAP
#include <ldap.h>

#include <QStandardPaths>
#endif

namespace {

constexpr const char* MotDePasseBench = "Bench-mdp-42";

using Horloge = std::chrono::steady_clock;

double FsyncsSeriesParSeconde(const QString& dossier, double secondes) {
  const QByteArray chemin = QDir(dossier).filePath(QStringLiteral("reference-fsync")).toLocal8Bit();
  const int fd = ::open(chemin.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return 0;
  char ligne[128];
  std::memset(ligne, 'x', sizeof ligne);
  long n = 0;
  off_t position = 0;
  const auto debut = Horloge::now();
  double ecoule = 0;
  while (ecoule < secondes) {
    if (::pwrite(fd, ligne, sizeof ligne, position) != ssize_t(sizeof ligne) || ::fdatasync(fd) != 0) break;
    position += off_t(sizeof ligne);
    ++n;
    ecoule = std::chrono::duration<double>(Horloge::now() - debut).count();
  }
  ::close(fd);
  ::unlink(chemin.constData());
  return ecoule > 0 ? double(n) / ecoule : 0;
}

// The loopback's own rate: `pairs` client threads each sending 8 bytes and
// waiting for them back from one thread that polls every socket and echoes,
// for `secondes`. What the server's login orders cost beyond that is ours.
double EchosBouclePlaineParSeconde(int pairs, double secondes) {
  const int ecoute = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t taille = sizeof adresse;
  if (::bind(ecoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 || ::listen(ecoute, pairs) != 0 ||
      ::getsockname(ecoute, reinterpret_cast<sockaddr*>(&adresse), &taille) != 0) {
    ::close(ecoute);
    return 0;
  }
  std::vector<int> clients, serveurs;
  const int un = 1;
  for (int k = 0; k < pairs; ++k) {
    const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(c, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0) break;
    const int s = ::accept4(ecoute, nullptr, nullptr, SOCK_CLOEXEC);
    ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
    clients.push_back(c);
    serveurs.push_back(s);
  }
  ::close(ecoute);
  std::atomic<bool> fin{false};
  std::atomic<long> echos{0};
  std::thread serveur([&] {
    std::vector<pollfd> attente;
    for (int s : serveurs) attente.push_back({s, POLLIN, 0});
    char tampon[64];
    while (!fin.load()) {
      if (::poll(attente.data(), attente.size(), 50) <= 0) continue;
      for (pollfd& p : attente)
        if (p.revents & POLLIN) {
          const ssize_t n = ::recv(p.fd, tampon, sizeof tampon, MSG_DONTWAIT);
          if (n > 0 && ::send(p.fd, tampon, size_t(n), MSG_NOSIGNAL) == n) echos.fetch_add(1);
        }
    }
  });
  const auto limite = Horloge::now() + std::chrono::duration_cast<Horloge::duration>(std::chrono::duration<double>(secondes));
  std::vector<std::thread> fils;
  for (int c : clients)
    fils.emplace_back([c, limite] {
      char octets[8] = {};
      while (Horloge::now() < limite) {
        if (::send(c, octets, sizeof octets, MSG_NOSIGNAL) != ssize_t(sizeof octets)) break;
        size_t recus = 0;
        while (recus < sizeof octets) {
          const ssize_t n = ::recv(c, octets + recus, sizeof octets - recus, 0);
          if (n <= 0) return;
          recus += size_t(n);
        }
      }
    });
  const auto debut = Horloge::now();
  for (auto& f : fils) f.join();
  const double duree = std::chrono::duration<double>(Horloge::now() - debut).count();
  fin = true;
  serveur.join();
  for (int c : clients) ::close(c);
  for (int s : serveurs) ::close(s);
  return duree > 0 ? double(echos.load()) / duree : 0;
}

struct TMesure {
  double OpsParSeconde = 0;
  double P50Us = 0, P99Us = 0;
  long Erreurs = 0;
  long Operations = 0;
  long OrdresReplication = 0;  // user orders received by all the peers
  double DureeTotale = 0;      // seconds, the reading after the measure included
};

// What a peer receives besides its answers: each frame decrypted and
// inflated (TClientServeurEssai::Lire), the network orders read and the
// replication orders of users counted, as a data server would apply them.
struct TReceptionPair {
  long OrdresUtilisateur = 0;
  void Recevoir(const TTrameClientEssai& lue) {
    if (lue.Code != CodesOrdres::CM_ENVOYER_OrdreReseau) return;
    TypeEnvoiOrdreReseau envoi;
    const QLatin1String nom(TOrdreModificationUtilisateur::NomClasse);
    if (TypeEnvoiOrdreReseau::Lire(lue.Parametre.constData(), uint32_t(lue.Parametre.size()), envoi) &&
        envoi.NomClasse.Texte().compare(nom, Qt::CaseInsensitive) == 0 &&
        NomClasseOrdreSerialise(envoi.Ordre).compare(nom, Qt::CaseInsensitive) == 0)
      ++OrdresUtilisateur;
  }
};

// Reads what comes on the peer's socket until `fin` is set and nothing more
// comes for a while; false when the connection failed.
bool Vider(TClientServeurEssai& pair, TReceptionPair& reception, const std::atomic<bool>& fin) {
  constexpr int CalmeMs = 150;
  TTrameClientEssai lue;
  for (;;) {
    const int r = pair.LireAvant(lue, fin.load() ? CalmeMs : 20);
    if (r < 0) return false;
    if (r > 0) reception.Recevoir(lue);
    else if (fin.load()) return true;
  }
}

// Each of the first n peers sends its requests in turn and waits for each
// answer, for `secondes`; every other peer reads what it receives meanwhile.
// After the time, every peer reads what is still coming.
TMesure Mesurer(std::vector<std::unique_ptr<TClientServeurEssai>>& pairs, int n, double secondes,
                const std::function<bool(TClientServeurEssai&, int pair, long i)>& operation) {
  const size_t total = pairs.size();
  std::vector<std::vector<double>> latences(total);
  std::vector<long> erreurs(total, 0);
  std::vector<TReceptionPair> receptions(total);
  std::vector<Horloge::time_point> finsOperations(total);
  std::atomic<bool> depart{false}, fin{false};
  std::atomic<int> actifs{n};
  std::vector<std::thread> fils;
  Horloge::time_point limite;
  for (size_t k = 0; k < total; ++k) {
    TClientServeurEssai& pair = *pairs[k];
    pair.SurTramePassee = [&receptions, k](const TTrameClientEssai& lue) { receptions[k].Recevoir(lue); };
    fils.emplace_back([&, k] {
      while (!depart.load()) std::this_thread::yield();
      if (k < size_t(n)) {
        for (long i = 0; Horloge::now() < limite; ++i) {
          const auto t0 = Horloge::now();
          if (!operation(pair, int(k), i)) {
            ++erreurs[k];
            break;
          }
          latences[k].push_back(std::chrono::duration<double, std::micro>(Horloge::now() - t0).count());
        }
        finsOperations[k] = Horloge::now();
        if (--actifs == 0) fin = true;
      }
      if (!erreurs[k] && !Vider(pair, receptions[k], fin)) ++erreurs[k];
    });
  }
  const auto t0 = Horloge::now();
  limite = t0 + std::chrono::duration_cast<Horloge::duration>(std::chrono::duration<double>(secondes));
  depart = true;
  for (auto& f : fils) f.join();
  for (auto& p : pairs) p->SurTramePassee = nullptr;
  const double dureeTotale = std::chrono::duration<double>(Horloge::now() - t0).count();
  const double duree =
      std::chrono::duration<double>(*std::max_element(finsOperations.begin(), finsOperations.begin() + n) - t0).count();
  TMesure m;
  m.DureeTotale = dureeTotale;
  std::vector<double> toutes;
  for (size_t k = 0; k < total; ++k) {
    toutes.insert(toutes.end(), latences[k].begin(), latences[k].end());
    m.Erreurs += erreurs[k];
    m.OrdresReplication += receptions[k].OrdresUtilisateur;
  }
  m.Operations = long(toutes.size());
  m.OpsParSeconde = double(toutes.size()) / duree;
  std::sort(toutes.begin(), toutes.end());
  if (!toutes.empty()) {
    m.P50Us = toutes[toutes.size() / 2];
    m.P99Us = toutes[std::min(toutes.size() - 1, toutes.size() * 99 / 100)];
  }
  return m;
}

// CPU seconds used so far by a process (user and system, all its threads),
// or by its main thread alone.
double SecondesCpu(qint64 pid, bool threadPrincipal = false) {
  QFile f(threadPrincipal ? QStringLiteral("/proc/%1/task/%1/stat").arg(pid) : QStringLiteral("/proc/%1/stat").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray ligne = f.readAll();
  // The fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
  const QList<QByteArray> champs = ligne.mid(ligne.lastIndexOf(')') + 2).split(' ');
  if (champs.size() < 13) return 0;
  return double(champs[11].toLongLong() + champs[12].toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}

// The server child's "stats": syncs and changes so far.
std::pair<long long, long long> StatsServeur(QProcess& serveur) {
  serveur.write("stats\n");
  for (;;) {
    if (!serveur.canReadLine() && !serveur.waitForReadyRead(10000)) return {0, 0};
    while (serveur.canReadLine()) {
      const QStringList mots = QString::fromUtf8(serveur.readLine()).trimmed().split(QLatin1Char(' '));
      if (mots.size() == 3 && mots[0] == QLatin1String("stats")) return {mots[1].toLongLong(), mots[2].toLongLong()};
    }
  }
}

// Runs `operation(k, i)` on each of the first n clients in turn for
// `secondes`: ops/s, p50 and p99 (the directory server's clients).
template <class FOperation>
TMesure MesurerClients(int n, double secondes, FOperation operation) {
  std::vector<std::vector<double>> latences(static_cast<size_t>(n));
  std::vector<long> erreurs(static_cast<size_t>(n), 0);
  std::vector<std::thread> fils;
  std::atomic<bool> depart{false};
  Horloge::time_point limite;
  for (int k = 0; k < n; ++k)
    fils.emplace_back([&, k] {
      while (!depart.load()) std::this_thread::yield();
      for (long i = 0; Horloge::now() < limite; ++i) {
        const auto t0 = Horloge::now();
        if (!operation(k, i)) {
          ++erreurs[size_t(k)];
          break;
        }
        latences[size_t(k)].push_back(std::chrono::duration<double, std::micro>(Horloge::now() - t0).count());
      }
    });
  const auto t0 = Horloge::now();
  limite = t0 + std::chrono::duration_cast<Horloge::duration>(std::chrono::duration<double>(secondes));
  depart = true;
  for (auto& f : fils) f.join();
  TMesure m;
  m.DureeTotale = std::chrono::duration<double>(Horloge::now() - t0).count();
  std::vector<double> toutes;
  for (int k = 0; k < n; ++k) {
    toutes.insert(toutes.end(), latences[size_t(k)].begin(), latences[size_t(k)].end());
    m.Erreurs += erreurs[size_t(k)];
  }
  m.Operations = long(toutes.size());
  m.OpsParSeconde = double(toutes.size()) / m.DureeTotale;
  std::sort(toutes.begin(), toutes.end());
  if (!toutes.empty()) {
    m.P50Us = toutes[toutes.size() / 2];
    m.P99Us = toutes[std::min(toutes.size() - 1, toutes.size() * 99 / 100)];
  }
  return m;
}

#ifdef KV_BENCH_LDAP
// An LDAP directory server of the machine's OpenLDAP (slapd) in a folder of
// its own: an MDB database (synced at every commit, the backend's default)
// of the entries "uid=u1,dc=bench".. loaded by slapadd, listening on a free
// loopback port; stopped and its folder removed with this object.
class TAnnuaireLdap {
 public:
  static constexpr const char* Racine = "dc=bench";
  static constexpr const char* Administrateur = "cn=admin,dc=bench";
  static constexpr const char* MotDePasse = "bench-ldap";

  ~TAnnuaireLdap() {
    if (FSlapd.state() != QProcess::NotRunning) {
      FSlapd.terminate();
      if (!FSlapd.waitForFinished(10000)) FSlapd.kill();
      FSlapd.waitForFinished(5000);
    }
    if (!FDossier.isEmpty()) QDir(FDossier).removeRecursively();
  }

  // Empty: started; otherwise why the reference is left out.
  QString Demarrer(const QString& parent, int entrees) {
    const QStringList sbin{QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"), QStringLiteral("/sbin")};
    QString slapd = QStandardPaths::findExecutable(QStringLiteral("slapd"));
    if (slapd.isEmpty()) slapd = QStandardPaths::findExecutable(QStringLiteral("slapd"), sbin);
    QString slapadd = QStandardPaths::findExecutable(QStringLiteral("slapadd"));
    if (slapadd.isEmpty()) slapadd = QStandardPaths::findExecutable(QStringLiteral("slapadd"), sbin);
    if (slapd.isEmpty() || slapadd.isEmpty())
      return QStringLiteral("slapd not found (Debian: apt-get install slapd)");
    QString schemas;
    for (const char* d : {"/etc/ldap/schema", "/etc/openldap/schema", "/usr/local/etc/openldap/schema"})
      if (QFile::exists(QDir(QLatin1String(d)).filePath(QStringLiteral("inetorgperson.schema")))) {
        schemas = QLatin1String(d);
        break;
      }
    if (schemas.isEmpty()) return QStringLiteral("no OpenLDAP schema folder with inetorgperson.schema");
    QString modules;  // back_mdb as a module, unless slapd has it built in
    for (const char* d : {"/usr/lib/ldap", "/usr/lib/x86_64-linux-gnu/ldap", "/usr/lib64/openldap", "/usr/lib/openldap",
                          "/usr/local/libexec/openldap"})
      if (!QDir(QLatin1String(d)).entryList({QStringLiteral("back_mdb*")}).isEmpty()) {
        modules = QLatin1String(d);
        break;
      }
    FDossier = QDir(parent).filePath(QStringLiteral("annuaire-ldap"));
    QDir().mkpath(QDir(FDossier).filePath(QStringLiteral("db")));
    const QString configuration = QDir(FDossier).filePath(QStringLiteral("slapd.conf"));
    {
      QFile f(configuration);
      if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write %1").arg(configuration);
      QByteArray texte;
      for (const char* s : {"core", "cosine", "inetorgperson"})
        texte += "include " + QDir(schemas).filePath(QLatin1String(s) + QStringLiteral(".schema")).toLocal8Bit() + '\n';
      texte += "pidfile " + QDir(FDossier).filePath(QStringLiteral("slapd.pid")).toLocal8Bit() + '\n';
      if (!modules.isEmpty()) texte += "modulepath " + modules.toLocal8Bit() + "\nmoduleload back_mdb\n";
      // objectClass indexed as in OpenLDAP's own configuration: a subtree
      // search also tests it (referrals), without its index every entry.
      texte += QByteArray("database mdb\nmaxsize 4294967296\nsuffix \"") + Racine + "\"\nrootdn \"" + Administrateur +
               "\"\nrootpw " + MotDePasse + "\ndirectory " + QDir(FDossier).filePath(QStringLiteral("db")).toLocal8Bit() +
               "\nindex objectClass eq\nindex uid eq\n";
      f.write(texte);
    }
    const QString ldif = QDir(FDossier).filePath(QStringLiteral("base.ldif"));
    {
      QFile f(ldif);
      if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write %1").arg(ldif);
      QByteArray texte = QByteArray("dn: ") + Racine + "\nobjectClass: dcObject\nobjectClass: organization\no: bench\ndc: bench\n\n";
      for (int k = 1; k <= entrees; ++k) {
        const QByteArray n = QByteArray::number(k);
        texte += "dn: uid=u" + n + ',' + Racine + "\nobjectClass: inetOrgPerson\nuid: u" + n + "\ncn: Nom " + n +
                 "\nsn: Nom " + n + "\n\n";
        if (texte.size() > (1 << 20)) f.write(std::exchange(texte, {}));
      }
      f.write(texte);
    }
    QProcess chargement;
    chargement.setProcessChannelMode(QProcess::MergedChannels);
    chargement.start(slapadd, {QStringLiteral("-q"), QStringLiteral("-f"), configuration, QStringLiteral("-l"), ldif});
    if (!chargement.waitForFinished(600000) || chargement.exitCode() != 0)
      return QStringLiteral("slapadd failed: %1").arg(QString::fromLocal8Bit(chargement.readAll()).trimmed());
    QFile::remove(ldif);
    // A free loopback port, given back just before slapd takes it.
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t taille = sizeof adresse;
    if (::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &taille) != 0) {
      ::close(s);
      return QStringLiteral("no free loopback port");
    }
    ::close(s);
    Uri = QByteArray("ldap://127.0.0.1:") + QByteArray::number(ntohs(adresse.sin_port)) + '/';
    FSlapd.setProcessChannelMode(QProcess::ForwardedChannels);
    // -d 0: in the foreground, no debugging output.
    FSlapd.start(slapd, {QStringLiteral("-f"), configuration, QStringLiteral("-h"), QString::fromLatin1(Uri),
                         QStringLiteral("-d"), QStringLiteral("0")});
    if (!FSlapd.waitForStarted(10000)) return QStringLiteral("slapd did not start");
    for (int essai = 0; essai < 200; ++essai) {
      if (LDAP* ld = Ouvrir()) {
        ldap_unbind_ext_s(ld, nullptr, nullptr);
        return {};
      }
      if (FSlapd.waitForFinished(50)) return QStringLiteral("slapd stopped at its start");
    }
    return QStringLiteral("slapd did not answer on %1").arg(QString::fromLatin1(Uri));
  }

  // A client bound as the administrator (its own connection), or null.
  LDAP* Ouvrir() const {
    LDAP* ld = nullptr;
    if (ldap_initialize(&ld, Uri.constData()) != LDAP_SUCCESS) return nullptr;
    int version = LDAP_VERSION3;
    ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
    berval mdp{std::strlen(MotDePasse), const_cast<char*>(MotDePasse)};
    if (ldap_sasl_bind_s(ld, Administrateur, LDAP_SASL_SIMPLE, &mdp, nullptr, nullptr, nullptr) != LDAP_SUCCESS) {
      ldap_unbind_ext_s(ld, nullptr, nullptr);
      return nullptr;
    }
    return ld;
  }

  qint64 Pid() const { return FSlapd.processId(); }

  QByteArray Uri;

 private:
  QString FDossier;
  QProcess FSlapd;
};

// One replace of the entry's sn, answered once slapd committed it.
bool ModifierLdap(LDAP* ld, const QByteArray& dn, const QByteArray& valeur) {
  char* valeurs[] = {const_cast<char*>(valeur.constData()), nullptr};
  LDAPMod modification{};
  modification.mod_op = LDAP_MOD_REPLACE;
  modification.mod_type = const_cast<char*>("sn");
  modification.mod_values = valeurs;
  LDAPMod* modifications[] = {&modification, nullptr};
  return ldap_modify_ext_s(ld, dn.constData(), modifications, nullptr, nullptr) == LDAP_SUCCESS;
}

// The entry of one uid found (its cn read), as a login's look-up.
bool ChercherLdap(LDAP* ld, const QByteArray& filtre) {
  char* attributs[] = {const_cast<char*>("cn"), nullptr};
  LDAPMessage* resultat = nullptr;
  const int rc = ldap_search_ext_s(ld, TAnnuaireLdap::Racine, LDAP_SCOPE_SUBTREE, filtre.constData(), attributs, 0,
                                   nullptr, nullptr, nullptr, 0, &resultat);
  const bool trouve = rc == LDAP_SUCCESS && ldap_count_entries(ld, resultat) == 1;
  ldap_msgfree(resultat);
  return trouve;
}
#endif

// The directory server's figures, rows of the same table: durable modifies
// of the client's own entry at 1, 8 and 32 clients, searches by uid at 8.
bool MesurerAnnuaireLdap(const QString& dossier, int entrees, double secondes, int maxClients) {
#ifndef KV_BENCH_LDAP
  (void)dossier, (void)entrees, (void)secondes, (void)maxClients;
  std::printf("| LDAP directory (reference) | | skipped: built without libldap (Debian: libldap-dev) | | | | | |\n");
  return true;
#else
  std::fprintf(stderr, "loading %d entries into slapd...\n", entrees);
  QElapsedTimer chrono;
  chrono.start();
  TAnnuaireLdap annuaire;
  const QString pourquoi = annuaire.Demarrer(dossier, entrees);
  if (!pourquoi.isEmpty()) {
    std::printf("| LDAP directory (reference) | | skipped: %s | | | | | |\n", qPrintable(pourquoi));
    return true;
  }
  std::vector<LDAP*> clients;
  for (int k = 0; k < maxClients; ++k)
    if (LDAP* ld = annuaire.Ouvrir()) clients.push_back(ld);
  if (int(clients.size()) < maxClients) {
    std::printf("| LDAP directory (reference) | | skipped: %d clients of %d bound | | | | | |\n", int(clients.size()),
                maxClients);
    for (LDAP* ld : clients) ldap_unbind_ext_s(ld, nullptr, nullptr);
    return false;
  }
  const double chargement = double(chrono.elapsed()) / 1000.0;
  std::vector<QByteArray> dns, filtres;
  std::vector<std::array<QByteArray, 2>> noms;
  for (int k = 1; k <= maxClients; ++k) {
    dns.push_back("uid=u" + QByteArray::number(k) + ',' + TAnnuaireLdap::Racine);
    filtres.push_back("(uid=u" + QByteArray::number(k) + ')');
    noms.push_back({"Nom " + QByteArray::number(k) + " A", "Nom " + QByteArray::number(k) + " B"});
  }
  bool ok = true;
  for (int n : {1, 8, 32}) {
    if (n > maxClients) break;
    std::fprintf(stderr, "measuring LDAP modifies with %d clients...\n", n);
    const double cpu = SecondesCpu(annuaire.Pid());
    const TMesure m = MesurerClients(n, secondes, [&](int k, long i) {
      return ModifierLdap(clients[size_t(k)], dns[size_t(k)], noms[size_t(k)][size_t(i % 2)]);
    });
    const double cpuMesure = SecondesCpu(annuaire.Pid()) - cpu;
    std::printf("| LDAP durable modify (slapd, MDB, reference) | %d | %.0f | %.0f | %.0f | 1 | - | |\n", n,
                m.OpsParSeconde, m.P50Us, m.P99Us);
    std::printf("  (slapd CPU %.0f us per modify, %.2f s; %d entries loaded and slapd ready in %.1f s)\n",
                m.Operations ? cpuMesure * 1e6 / double(m.Operations) : 0, cpuMesure, entrees, chargement);
    if (m.Erreurs) ok = false;
  }
  {
    std::fprintf(stderr, "measuring LDAP searches by uid with 8 clients...\n");
    const double cpu = SecondesCpu(annuaire.Pid());
    const TMesure m =
        MesurerClients(std::min(8, maxClients), secondes, [&](int k, long) { return ChercherLdap(clients[size_t(k)], filtres[size_t(k)]); });
    const double cpuMesure = SecondesCpu(annuaire.Pid()) - cpu;
    std::printf("| LDAP search by uid (slapd, reference) | 8 | %.0f | %.0f | %.0f | - | - | |\n", m.OpsParSeconde,
                m.P50Us, m.P99Us);
    std::printf("  (slapd CPU %.0f us per search)\n", m.Operations ? cpuMesure * 1e6 / double(m.Operations) : 0);
    if (m.Erreurs) ok = false;
  }
  for (LDAP* ld : clients) ldap_unbind_ext_s(ld, nullptr, nullptr);
  if (!ok) std::printf("  the LDAP clients stopped on an error\n");
  return ok;
#endif
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() > 1 && arguments[1] == QLatin1String("--serveur")) {
    const int code = ExecuterServeurEssai(arguments.mid(2));
    ListeFinaliseurs::ExecuterFinaliseurs();
    return code;
  }
  int utilisateurs = 100000;
  double secondes = 3;
  QString dossierDemande;
  const bool sansReplication = arguments.removeAll(QStringLiteral("--sans-replication")) > 0;
  const bool sansLdap = arguments.removeAll(QStringLiteral("--sans-ldap")) > 0;
  for (int i = 1; i + 1 < arguments.size(); i += 2) {
    if (arguments[i] == QLatin1String("--utilisateurs")) utilisateurs = arguments[i + 1].toInt();
    else if (arguments[i] == QLatin1String("--secondes")) secondes = arguments[i + 1].toDouble();
    else if (arguments[i] == QLatin1String("--dossier")) dossierDemande = arguments[i + 1];
  }
  constexpr int MaxPairs = 32;
  utilisateurs = std::max(utilisateurs, MaxPairs);
  QTemporaryDir temporaire(QDir(dossierDemande.isEmpty() ? QDir::currentPath() : dossierDemande)
                               .filePath(QStringLiteral("renommage_pairs-XXXXXX")));
  const QString dossier = temporaire.path();
  TServicesUTIEssai::Enregistrer();

  std::printf("serial write+fdatasync in %s: measuring...\n", qPrintable(dossier));
  const double reference = FsyncsSeriesParSeconde(dossier, 2.0);
  std::printf("reference: %.0f fdatasync/s (serial)\n", reference);
  const double echos = EchosBouclePlaineParSeconde(8, 2.0);
  std::printf("reference: %.0f plain loopback echoes/s (8 peers, one polling thread)\n", echos);

  const QString fichier = QDir(dossier).filePath(QStringLiteral("Bench.profils"));
  // The peers' users "u1".."u32" administer a profile (a peer renames only as
  // the supervisor or a profile administrator); the server adds the others.
  QStringList parametresServeur{QStringLiteral("--serveur"), fichier};
  for (int k = 1; k <= MaxPairs; ++k)
    parametresServeur << QStringLiteral("--administrateur") << QStringLiteral("u%1").arg(k)
                      << QStringLiteral("Nom %1").arg(k);
  parametresServeur << QStringLiteral("--utilisateurs") << QString::number(utilisateurs);
  if (sansReplication) parametresServeur << QStringLiteral("--sans-replication");
  QProcess serveur;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("KV_ESSAI_MOT_DE_PASSE"), QString::fromLatin1(MotDePasseBench));
  serveur.setProcessEnvironment(env);
  serveur.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QElapsedTimer chrono;
  chrono.start();
  serveur.start(QCoreApplication::applicationFilePath(), parametresServeur);
  uint16_t portTcp = 0;
  while (!portTcp && serveur.waitForReadyRead(600000))
    while (serveur.canReadLine()) {
      const QStringList mots = QString::fromUtf8(serveur.readLine()).trimmed().split(QLatin1Char(' '));
      if (mots.size() == 3 && mots[0] == QLatin1String("pret")) portTcp = uint16_t(mots[2].toUInt());
    }
  if (!portTcp) {
    std::fprintf(stderr, "the server did not start\n");
    return 1;
  }
  std::printf("server over %d users ready in %.1f s (%s)\n", utilisateurs, double(chrono.elapsed()) / 1000.0,
              sansReplication ? "no replication" : "every change replicated to the logged-in peers");

  // The peers log in one after the other (each identification tries every user's key).
  chrono.restart();
  std::vector<std::unique_ptr<TClientServeurEssai>> pairs;
  for (int k = 1; k <= MaxPairs; ++k) {
    auto p = std::make_unique<TClientServeurEssai>();
    if (!p->Connecter(QStringLiteral("127.0.0.1"), portTcp) || !p->EnvoyerHost() ||
        !p->Ouvrir(QStringLiteral("u%1").arg(k), QString::fromLatin1(MotDePasseBench))) {
      std::fprintf(stderr, "peer %d: %s\n", k, qPrintable(p->Erreur()));
      return 1;
    }
    pairs.push_back(std::move(p));
  }
  std::printf("%d peers logged in in %.1f s\n", MaxPairs, double(chrono.elapsed()) / 1000.0);

  // Each peer's two renames of its own user, written once through the
  // proxies it fetched (a server's proxies list is its connection's).
  std::vector<std::array<QByteArray, 2>> renommages(MaxPairs);
  for (int k = 0; k < MaxPairs; ++k) {
    TPairServicesEssai services(*pairs[size_t(k)]);
    if (!services.Ouverte || !services.RecupererServices()) {
      std::fprintf(stderr, "no user service: %s\n", qPrintable(pairs[size_t(k)]->Erreur()));
      return 1;
    }
    const uint32_t numero = services.Numero(pairs[size_t(k)]->IdentUtilisateur);
    for (int v = 0; v < 2; ++v)
      renommages[size_t(k)][size_t(v)] = services.Capturer(
          [&] { services.Service->ModifierNom(numero, QStringLiteral("Nom %1 %2").arg(k + 1).arg(QChar(u'A' + v))); });
  }
  auto renommer = [&](TClientServeurEssai& pair, int k, long i) {
    QByteArray reponse;
    return pair.Invoquer(renommages[size_t(k)][size_t(i % 2)], reponse) &&
           NomClasseOrdreSerialise(reponse).compare(QLatin1String("TOrdreDeclencherException"), Qt::CaseInsensitive) !=
               0;
  };
  QByteArray demandeLogin(8, '\0');
  demandeLogin[4] = 3;
  auto login = [&](TClientServeurEssai& pair, int, long) {
    TTrameClientEssai lue;
    return pair.Envoyer(CodesOrdres::CM_DEMANDER_LOGIN, demandeLogin) &&
           pair.Attendre(CodesOrdres::CM_REPONDRE_LOGIN, lue) && lue.Parametre.size() >= 2 && lue.Parametre[0] == 0;
  };

  std::printf(
      "\n| measure | peers | ops/s | p50 us | p99 us | changes per flush | replication orders per rename | target |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  std::printf("| serial write+fdatasync (reference) | - | %.0f | | | 1 | | |\n", reference);
  std::printf("| plain loopback echo (reference) | 8 | %.0f | | | - | - | |\n", echos);
  bool ok = true;
  for (int n : {1, 8, 32}) {
    std::fprintf(stderr, "measuring renames with %d peers...\n", n);
    const auto avant = StatsServeur(serveur);
    const double cpuServeur = SecondesCpu(serveur.processId()), cpuPairs = SecondesCpu(::getpid());
    const double cpuBoucle = SecondesCpu(serveur.processId(), true);
    const TMesure m = Mesurer(pairs, n, secondes, renommer);
    const double cpuServeurMesure = SecondesCpu(serveur.processId()) - cpuServeur;
    const double cpuBoucleMesure = SecondesCpu(serveur.processId(), true) - cpuBoucle;
    const double cpuPairsMesure = SecondesCpu(::getpid()) - cpuPairs;
    const auto apres = StatsServeur(serveur);
    const long long syncs = apres.first - avant.first;
    const double parFlush = syncs > 0 ? double(apres.second - avant.second) / double(syncs) : 0;
    const char* cible = n == 1   ? "p50 <= 380 us"
                        : n == 8 ? ">= 4,700 ops/s, > 1 per flush"
                                 : ">= 10,000 ops/s, > 1 per flush";
    const double parRenommage = m.Operations ? double(m.OrdresReplication) / double(m.Operations) : 0;
    std::printf("| durable rename | %d | %.0f | %.0f | %.0f | %.2f | %.2f (%d logged in) | %s |\n", n, m.OpsParSeconde,
                m.P50Us, m.P99Us, parFlush, parRenommage, MaxPairs, cible);
    std::printf(
        "  (server CPU %.0f us per rename, %.2f s, of which its loop's thread %.0f us, %.2f us per replication frame; "
        "peers CPU %.2f s; in %.1f s with the reading after)\n",
        m.Operations ? cpuServeurMesure * 1e6 / double(m.Operations) : 0, cpuServeurMesure,
        m.Operations ? cpuBoucleMesure * 1e6 / double(m.Operations) : 0,
        m.OrdresReplication ? cpuBoucleMesure * 1e6 / double(m.OrdresReplication) : 0, cpuPairsMesure, m.DureeTotale);
    std::fflush(stdout);
    if (m.Erreurs) {
      for (const auto& p : pairs)
        if (!p->Erreur().isEmpty()) {
          std::printf("  %ld peers stopped on an error: %s\n", m.Erreurs, qPrintable(p->Erreur()));
          break;
        }
      ok = false;
    }
  }
  {
    std::fprintf(stderr, "measuring login orders with 8 peers...\n");
    const TMesure m = Mesurer(pairs, 8, secondes, login);
    std::printf("| login order (look-up by login) | 8 | %.0f | %.0f | %.0f | - | - | >= 36,700 ops/s |\n",
                m.OpsParSeconde, m.P50Us, m.P99Us);
    if (m.Erreurs) ok = false;
  }
  std::fflush(stdout);
  pairs.clear();
  serveur.closeWriteChannel();
  if (!serveur.waitForFinished(30000)) serveur.kill();
  // The directory server on the same machine and disk, the server stopped.
  if (!sansLdap && !MesurerAnnuaireLdap(dossier, utilisateurs, secondes, MaxPairs)) ok = false;
  std::fflush(stdout);
  ListeFinaliseurs::ExecuterFinaliseurs();
  return ok ? 0 : 1;
}
