/*
 * Limits how many instances of a program run at once, and lets a newcomer bring a running one
 * forward. VerifierNombreDeLancements tries slot names in turn through AutreInstanceEnCours, which
 * locks a file in the folder checked by RepertoireInstances. A lock obtained becomes a
 * TInstanceTenue, kept in InstancesTenues, that listens on the slot's socket; a lock refused makes
 * DemanderPremierPlan write to the holder's socket. Listening comes after locking, since the lock
 * alone decides who owns the slot.
 */
#include "desktop/InstanceUnique.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QWidget>
#include <cerrno>
#include <cstring>
#include <map>
#include <utility>
#include <memory>

#include "foundation/application/ApplicationBrenmoor.h"
#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"

RESOURCESTRING(Instance_RS_UneSeuleFois, "Cette application ne peut être lancée qu'une seule fois sur ce poste.");
RESOURCESTRING(Instance_RS_NFois, "Cette application ne peut être lancée que %d fois sur ce poste.");
RESOURCESTRING(Instance_RS_DossierNonSur,
               "Le dossier des instances \"%s\" n'appartient pas à l'utilisateur du programme ou est ouvert à "
               "d'autres utilisateurs.");
RESOURCESTRING(Instance_RS_DossierImpossible, "Impossible de créer le dossier des instances \"%s\" : %s");
RESOURCESTRING(Instance_RS_VerrouImpossible, "Impossible d'ouvrir le verrou d'instance \"%s\" : %s");

namespace {

const QByteArray RequetePremierPlan = QByteArrayLiteral("PREMIER PLAN\n");
constexpr int AttenteEnvoiMs = 2000;

std::function<void()>& SurDemandePremierPlan() {
  static std::function<void()> action;
  return action;
}

QString Erreur() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Restores and raises the windows of the class, or the main form.
void AmenerAuPremierPlan(const QString& nomClasse) {
  QList<QWidget*> fenetres;
  if (!nomClasse.isEmpty()) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (QString::fromLatin1(w->metaObject()->className()) == nomClasse) fenetres.append(w);
  } else if (ApplicationBrenmoorEnregistree()) {
    if (auto* w = qobject_cast<QWidget*>(ApplicationBrenmoor().FichePrincipale())) fenetres.append(w);
  }
  for (QWidget* w : fenetres) {
    // Only a minimised window is shown anew; showNormal on the others would undo a maximised
    // state.
    if (w->isMinimized()) w->showNormal();
    w->raise();
    w->activateWindow();
  }
}

// One slot held by this process: its lock and its listening socket.
class TInstanceTenue {
 public:
  TInstanceTenue(int fd, const QString& socket, const QString& nomClasse) : FFd(fd), FNomClasse(nomClasse) {
    QLocalServer::removeServer(socket);  // a dead holder's socket: the lock is ours now
    FServeur = std::make_unique<QLocalServer>();
    FServeur->setSocketOptions(QLocalServer::UserAccessOption);
    // When listening fails the slot stays held by its lock; only the requests to come forward go
    // unanswered.
    if (FServeur->listen(socket))
      QObject::connect(FServeur.get(), &QLocalServer::newConnection, FServeur.get(), [this] { Accepter(); });
  }
  ~TInstanceTenue() {
    // The socket goes before the lock: in the other order a new holder could have its own fresh
    // socket removed by this close.
    FServeur.reset();
    ::close(FFd);
  }

 private:
  void Accepter() {
    while (QLocalSocket* client = FServeur->nextPendingConnection()) {
      QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
      QObject::connect(client, &QLocalSocket::readyRead, client, [this, client] { Lire(client); });
      // Data that came before readyRead was connected might raise no further signal, so it is read
      // here.
      if (client->bytesAvailable() > 0) Lire(client);
    }
  }
  void Lire(QLocalSocket* client) {
    // Only the fixed request, whole, is honoured; anything longer or different ends the connection.
    FRecu[client] += client->read(RequetePremierPlan.size() + 1 - FRecu[client].size());
    // Holds at most 14 bytes, one more than the 13 of the request, which is enough to see that it
    // is too long. "PREMIER " alone is a valid start and waits; a following "PLAN\n" completes it.
    const QByteArray& recu = FRecu[client];
    if (recu == RequetePremierPlan) {
      FRecu.erase(client);
      client->disconnectFromServer();
      AmenerAuPremierPlan(FNomClasse);
      // Works on a copy, so the action may call DefinirSurDemandePremierPlan without destroying
      // itself while it runs.
      if (const std::function<void()> action = SurDemandePremierPlan()) action();
    } else if (!RequetePremierPlan.startsWith(recu)) {
      FRecu.erase(client);
      client->abort();
    }
  }

  int FFd;
  QString FNomClasse;
  std::unique_ptr<QLocalServer> FServeur;
  std::map<QLocalSocket*, QByteArray> FRecu;
};

std::map<QString, std::unique_ptr<TInstanceTenue>>& InstancesTenues() {
  static std::map<QString, std::unique_ptr<TInstanceTenue>> instances;
  return instances;
}

QString NomParDefaut() {
  QString titre;
  if (ApplicationBrenmoorEnregistree()) titre = ApplicationBrenmoor().GetNom();
  if (titre.isEmpty()) titre = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  return titre;
}

// The slot's name as a file name: no folder separator, no leading dot.
QString NomFichier(const QString& nom) {
  QString n = nom;
  n.replace(u'/', u'_').replace(u'\\', u'_').replace(QChar(0), u'_');
  while (n.startsWith(u'.')) n.remove(0, 1);
  if (n.isEmpty()) n = QStringLiteral("_");
  // A local socket's path is short: a long name keeps its head and a digest of the whole.
  constexpr int LongueurMax = 40;
  // A long name gives 40 + 1 + 16 = 57 characters. The digest is taken from the original name, so
  // two long names with the same head keep separate slots.
  if (n.size() > LongueurMax)
    n = n.left(LongueurMax) + u'-' +
        QString::fromLatin1(QCryptographicHash::hash(nom.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
  return n;
}

void DemanderPremierPlan(const QString& socket) {
  QLocalSocket client;
  client.connectToServer(socket);
  if (!client.waitForConnected(AttenteEnvoiMs)) return;
  client.write(RequetePremierPlan);
  // Without this wait the local socket could be destroyed before the request has left.
  client.waitForBytesWritten(AttenteEnvoiMs);
  client.disconnectFromServer();
}

}  // namespace

QString RepertoireInstances() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  const QString dossier =
      !runtime.isEmpty() ? runtime + QStringLiteral("/Brenmoor-instances")
                         : QDir::tempPath() + QStringLiteral("/Brenmoor-instances-") + QString::number(::geteuid());
  const QByteArray chemin = QFile::encodeName(dossier);
  if (::mkdir(chemin.constData(), 0700) != 0 && errno != EEXIST)
    throw EInOutError(Format(ChargerChaine(Instance_RS_DossierImpossible), {dossier, Erreur()}));
  struct stat etat {};
  // lstat does not follow links, so a link fails the directory test. A folder that already existed
  // passes only if it belongs to this user and is closed to others: 0755 & 077 gives 055 and is
  // refused, 0700 & 077 gives 0.
  if (::lstat(chemin.constData(), &etat) != 0 || !S_ISDIR(etat.st_mode) || etat.st_uid != ::geteuid() ||
      (etat.st_mode & 077) != 0)
    throw EInOutError(Format(ChargerChaine(Instance_RS_DossierNonSur), {dossier}));
  return dossier;
}

bool AutreInstanceEnCours(const QString& nom, const QString& nomClasseFenetre) {
  const QString base = NomFichier(nom.isEmpty() ? NomParDefaut() : nom);
  // Needed because a second open of the lock file would conflict with our own flock, and the
  // process would take itself for another instance.
  if (InstancesTenues().count(base)) return false;  // already ours
  const QString dossier = RepertoireInstances();
  const QString verrou = dossier + u'/' + base + QStringLiteral(".lock");
  const QString socket = dossier + u'/' + base + QStringLiteral(".socket");
  // O_CLOEXEC keeps programs started from here from inheriting the lock and holding the slot after
  // this process ends. The file stays on disk: the lock marks the slot as taken, not the file.
  const int fd = ::open(QFile::encodeName(verrou).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) throw EInOutError(Format(ChargerChaine(Instance_RS_VerrouImpossible), {verrou, Erreur()}));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int erreur = errno;
    ::close(fd);
    // EWOULDBLOCK alone means that the slot is taken; another failure is raised.
    if (erreur != EWOULDBLOCK) {
      // close may have changed errno, which Erreur reads.
      errno = erreur;
      throw EInOutError(Format(ChargerChaine(Instance_RS_VerrouImpossible), {verrou, Erreur()}));
    }
    DemanderPremierPlan(socket);
    return true;
  }
  InstancesTenues()[base] = std::make_unique<TInstanceTenue>(fd, socket, nomClasseFenetre);
  return false;
}

void VerifierNombreDeLancements(bool afficherMessage, const QString& nom, int nombre, const QString& nomClasseFenetre) {
  const QString base = nom.isEmpty() ? NomParDefaut() : nom;
  // With "Appli" and 3, the names tried are Appli, Appli2 and Appli3. Each taken one has its
  // holder asked to come forward, and a nombre below 1 goes straight to the exception.
  for (int i = 1; i <= nombre; ++i)
    if (!AutreInstanceEnCours(i == 1 ? base : base + QString::number(i), nomClasseFenetre)) return;
  if (!afficherMessage) throw Exception(QString());
  throw Exception(nombre == 1 ? ChargerChaine(Instance_RS_UneSeuleFois)
                              : Format(ChargerChaine(Instance_RS_NFois), {nombre}));
}

void DefinirSurDemandePremierPlan(std::function<void()> action) { SurDemandePremierPlan() = std::move(action); }

void LibererInstances() { InstancesTenues().clear(); }
