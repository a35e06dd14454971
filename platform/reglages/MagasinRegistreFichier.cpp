/*
 * Serves two registry hives from trees parsed out of their files and answers mostly with
 * CodeRegistre codes. A lookup goes through Consulter: the path is split, FVerrou taken, Charger
 * refreshes the tree if its file changed, and a callback reads the key found. A change goes
 * through TRuche::Modifier, which under the hive's lock file refreshes the tree, lets a callback
 * edit a copy and gives it to Ecrire if something changed. FVerrou keeps threads apart and the
 * lock file keeps processes apart; FVerrou is taken first. Testing a code with a bare if relies on
 * Succes being zero.
 */
#include "platform/reglages/MagasinRegistreFichier.h"
#include "foundation/noyau/AnnotationsFils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <cerrno>

#include "foundation/dates/Format.h"
#include "foundation/fichiers/FichierAtomique.h"
#include "foundation/journal/FichierDefectueux.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/noyau/ThreadPrincipal.h"
#include "platform/reglages/ArbreRegistre.h"
#include "platform/reglages/FormatRegistreXml.h"
#include "platform/reglages/VerrouFichier.h"

RESOURCESTRING(MagasinRegistre_RS_RucheIllisible, "Registre : la ruche %s est illisible et ne sera pas modifiée");
RESOURCESTRING(MagasinRegistre_RS_EcritureImpossible, "Registre : écriture impossible");

namespace {

// A warning of the store: to the journal from the main thread, else to Qt's warnings.
void Avertir(const QString& texte, const QString& detail) {
  if (EstThreadPrincipal()) JournaliserAvertissement(texte, detail);
  else qWarning("%s (%s)", qPrintable(texte), qPrintable(detail));
}

// What tells that a hive file changed: every write renames a new file in.
struct TEmpreinte {
  dev_t Dev = 0;
  ino_t Ino = 0;
  // No file has size -1, so a default fingerprint equals that of no real file and the first
  // damaged file gets its warning.
  off_t Taille = -1;
  timespec Modification{};
  timespec Changement{};

  static TEmpreinte De(const struct stat& st) {
    return TEmpreinte{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
  }
  // Two writes within one second that give the same size still differ by inode or nanoseconds,
  // hence the comparison of both parts of each time.
  friend bool operator==(const TEmpreinte& a, const TEmpreinte& b) {
    return a.Dev == b.Dev && a.Ino == b.Ino && a.Taille == b.Taille && a.Modification.tv_sec == b.Modification.tv_sec &&
           a.Modification.tv_nsec == b.Modification.tv_nsec && a.Changement.tv_sec == b.Changement.tv_sec &&
           a.Changement.tv_nsec == b.Changement.tv_nsec;
  }
};

// Charger turns ENOENT into an empty hive before coming here, so in this list ENOENT can come only
// from the lock file.
int CodeDepuisErrno(int erreur) {
  switch (erreur) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOTDIR:
    case ENOENT:
    case EEXIST:
    case ELOOP:
    case ENAMETOOLONG: return CodeRegistre::AccesRefuse;
    default: return CodeRegistre::ErreurEntreeSortie;
  }
}

// The result is a temporary: its constData() lives until the end of the full expression, so use it
// inside the system call itself.
QByteArray Chemin(const QString& s) { return QFile::encodeName(s); }

}  // namespace

// One hive and its cached tree; the caller holds FVerrou. With Chargee false, Racine must not be
// served; with Chargee true and Presente false it is the empty tree of a missing file; with both
// true it is the tree of the file that Empreinte describes.
struct TMagasinRegistreFichier::TRuche {
  TypeRuche Type;
  QString Dossier;
  QString Fichier;
  // A separate file, because a write renames a new inode over Fichier: a lock on the hive file
  // itself would stay with the old inode.
  QString FichierVerrou;
  int Permissions;

  TCleRegistre Racine;
  bool Chargee = false;  // Racine reflects the file (or its absence)
  bool Presente = false;
  TEmpreinte Empreinte;
  TEmpreinte EmpreinteSignalee;  // the damaged file already warned about

  // Fichier is built from Dossier and FichierVerrou from Fichier, so their declaration order
  // matters. The folder "/tmp/r/" gives "/tmp/r/Registre.xml" and "/tmp/r/Registre.xml.lock".
  TRuche(TypeRuche type, const QString& dossier, int permissions)
      : Type(type),
        Dossier(QDir::cleanPath(dossier)),
        Fichier(Dossier + u'/' + NomFichierRuche()),
        FichierVerrou(Fichier + QStringLiteral(".lock")),
        Permissions(permissions) {}

  // Brings Racine up to date with the file.
  int Charger() {
    struct stat st {};
    if (::stat(Chemin(Fichier).constData(), &st) != 0) return errno == ENOENT ? Absente() : CodeDepuisErrno(errno);
    // Presente is tested too because Absente leaves the old Empreinte in place, while Racine has
    // become the empty tree.
    if (Chargee && Presente && TEmpreinte::De(st) == Empreinte) return CodeRegistre::Succes;

    const int fd = ::open(Chemin(Fichier).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? Absente() : CodeDepuisErrno(errno);
    QByteArray octets;
    // This refills st from the open descriptor, so size and fingerprint belong to the file being
    // read even if another was renamed over the name since the first stat. Exactly 64 MiB
    // (67108864 bytes) still passes.
    bool lu = ::fstat(fd, &st) == 0 && st.st_size <= TailleMaxFichierRuche;
    if (lu) {
      octets.resize(qsizetype(st.st_size));
      qsizetype total = 0;
      while (total < octets.size()) {
        const ssize_t n = ::read(fd, octets.data() + total, size_t(octets.size() - total));
        if (n < 0 && errno == EINTR) continue;
        // An error or an early end of file keeps the bytes received so far; the strict parse below
        // then decides.
        if (n <= 0) break;
        total += n;
      }
      octets.resize(total);
    }
    ::close(fd);

    // Parsed into a local tree, so a failure leaves Racine as it was. Chargee then goes false,
    // which makes the next call read the file again.
    TCleRegistre racine;
    QString raison = lu ? QString() : QStringLiteral("fichier illisible ou trop grand");
    if (!lu || !LireRucheXml(octets, racine, raison)) {
      Chargee = false;
      // One warning for each damaged file in turn, not for each call: later calls get the same
      // code silently until the fingerprint changes.
      if (!(TEmpreinte::De(st) == EmpreinteSignalee)) {
        EmpreinteSignalee = TEmpreinte::De(st);
        Avertir(Format(ChargerChaine(MagasinRegistre_RS_RucheIllisible), {Fichier}), raison);
      }
      return CodeRegistre::RucheEndommagee;
    }
    Racine = std::move(racine);
    Empreinte = TEmpreinte::De(st);
    Chargee = Presente = true;
    return CodeRegistre::Succes;
  }

  // A missing file is a valid empty hive, not an error: reads then find nothing, and a first write
  // starts from the empty tree.
  int Absente() {
    Racine = TCleRegistre{};
    Chargee = true;
    Presente = false;
    return CodeRegistre::Succes;
  }

  // Writes the tree to a temporary file renamed over the hive's file.
  int Ecrire(TCleRegistre racine) {
    const QByteArray octets = EcrireRucheXml(racine, Type);
    // Charger would refuse such a file, so it is rejected before the existing one is touched.
    if (octets.size() > TailleMaxFichierRuche) return CodeRegistre::ParametreIncorrect;
    try {
      EcrireFichierAtomique(Fichier, octets, Permissions);
    } catch (const EInOutError& erreur) {
      Avertir(ChargerChaine(MagasinRegistre_RS_EcritureImpossible), erreur.Message());
      return CodeRegistre::ErreurEntreeSortie;
    }
    struct stat st {};
    Racine = std::move(racine);
    // Modifier still holds the lock file here, so no writer that honours it can slip in before
    // this stat. If the stat fails, the write still counts as done and Chargee becomes false, so
    // the next Charger goes back to the disk.
    Chargee = Presente = ::stat(Chemin(Fichier).constData(), &st) == 0;
    Empreinte = TEmpreinte::De(st);
    return CodeRegistre::Succes;
  }

  // Under the hive's lock, on the file as it is now: `changer(arbre, change)`
  // answers a code and tells whether it changed the tree, which is then written.
  template <class F>
  int Modifier(F&& changer) {
    // The lock file lives in this folder, so the folder must exist before the lock is tried, even
    // if nothing gets written in the end.
    if (!QDir().mkpath(Dossier)) return CodeRegistre::AccesRefuse;
    const TVerrouFichier verrou(FichierVerrou, Permissions);
    if (!verrou.Acquis()) return CodeDepuisErrno(verrou.Erreur());
    if (const int code = Charger()) return code;
    // The edit works on a copy: if the callback or the write fails, Racine still matches
    // Empreinte.
    TCleRegistre copie = Racine;
    bool change = false;
    if (const int code = changer(copie, change)) return code;
    // Without a change the file is not rewritten, so its fingerprint stays and trees cached by
    // other processes remain valid.
    return change ? Ecrire(std::move(copie)) : CodeRegistre::Succes;
  }

  // Creates nothing. It climbs to the nearest existing folder, since Modifier would make the rest:
  // for /a/b/c with only /a present, /a is the one tested. The root is its own parent, which ends
  // the climb.
  bool PeutEcrire() const {
    QString dossier = Dossier;
    while (!QFileInfo::exists(dossier)) {
      const QString parent = QFileInfo(dossier).path();
      if (parent == dossier) return false;
      dossier = parent;
    }
    // Creating and renaming entries takes write and search rights on the folder; the hive file's
    // own rights are not tested because it is replaced, not opened for writing.
    if (!QFileInfo(dossier).isDir() || ::access(Chemin(dossier).constData(), W_OK | X_OK) != 0) return false;
    const QFileInfo verrou(FichierVerrou);
    return !verrou.exists() || (verrou.isFile() && ::access(Chemin(FichierVerrou).constData(), R_OK | W_OK) == 0);
  }
};

TMagasinRegistreFichier::TMagasinRegistreFichier(const QString& dossierUtilisateur, const QString& dossierMachine)
    : FUtilisateur(std::make_unique<TRuche>(TypeRuche::Utilisateur, dossierUtilisateur, 0600)),
      FMachine(std::make_unique<TRuche>(TypeRuche::Machine, dossierMachine, 0644)) {}

// Defined here because unique_ptr needs the complete TRuche to delete it, and the header only
// declares it.
TMagasinRegistreFichier::~TMagasinRegistreFichier() = default;

std::unique_ptr<TMagasinRegistreFichier> TMagasinRegistreFichier::CreerDepuisEnvironnement() {
  const QString racine = qEnvironmentVariable("KV_REGISTRE_RACINE");
  if (!racine.isEmpty())
    return std::make_unique<TMagasinRegistreFichier>(racine + QStringLiteral("/utilisateur"),
                                                     racine + QStringLiteral("/machine"));
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored like an empty one, so the hive's place does not depend
  // on the current directory.
  if (config.isEmpty() || QDir::isRelativePath(config)) config = QDir::homePath() + QStringLiteral("/.config");
  const QString machine = qEnvironmentVariable("KV_REGISTRE_MACHINE", QStringLiteral("/etc/xdg/Brenmoor"));
  return std::make_unique<TMagasinRegistreFichier>(config + QStringLiteral("/Brenmoor"), machine);
}

TMagasinRegistreFichier::TRuche& TMagasinRegistreFichier::Ruche(TypeRuche ruche) const {
  return ruche == TypeRuche::Machine ? *FMachine : *FUtilisateur;
}

QString TMagasinRegistreFichier::FichierRuche(TypeRuche ruche) const {
  TVerrouMutex verrou(FVerrou);
  return Ruche(ruche).Fichier;
}

// The key given to the callback lies inside Racine and is covered by FVerrou, so the callback must
// copy what it needs and keep no pointer.
template <class F>
int TMagasinRegistreFichier::Consulter(TypeRuche ruche, const QString& chemin, F&& lire) {
  QStringList c;
  if (!DecouperCheminRegistre(chemin, c)) return CodeRegistre::ParametreIncorrect;
  TVerrouMutex verrou(FVerrou);
  TRuche& r = Ruche(ruche);
  if (const int code = r.Charger()) return code;
  const TCleRegistre* cle = r.Racine.Trouver(c);
  return cle ? lire(*cle) : CodeRegistre::Introuvable;
}

int TMagasinRegistreFichier::OuvrirCle(TypeRuche ruche, const QString& chemin) {
  return Consulter(ruche, chemin, [](const TCleRegistre&) { return CodeRegistre::Succes; });
}

int TMagasinRegistreFichier::CreerCle(TypeRuche ruche, const QString& chemin) {
  QStringList c;
  if (!DecouperCheminRegistre(chemin, c)) return CodeRegistre::ParametreIncorrect;
  TVerrouMutex verrou(FVerrou);
  TRuche& r = Ruche(ruche);
  // An existing key succeeds without lock file or write access. A load error is not returned here:
  // Modifier loads again and reports it.
  if (r.Charger() == CodeRegistre::Succes && r.Racine.Trouver(c)) return CodeRegistre::Succes;
  return r.Modifier([&](TCleRegistre& arbre, bool& change) {
    arbre.TrouverOuCreer(c, change);
    return CodeRegistre::Succes;
  });
}

int TMagasinRegistreFichier::LireValeur(TypeRuche ruche, const QString& chemin, const QString& nom,
                                        TValeurRegistre& valeur) {
  return Consulter(ruche, chemin, [&](const TCleRegistre& cle) {
    const TValeurNommee* v = cle.Valeur(nom);
    // A missing value and a missing key give the same code, and the caller's value is left
    // untouched.
    if (!v) return CodeRegistre::Introuvable;
    valeur = v->Valeur;
    return CodeRegistre::Succes;
  });
}

int TMagasinRegistreFichier::EcrireValeur(TypeRuche ruche, const QString& chemin, const QString& nom,
                                          const TValeurRegistre& valeur) {
  QStringList c;
  if (!DecouperCheminRegistre(chemin, c) || nom.size() > LongueurMaxNomValeur ||
      valeur.TailleDonnees() > TailleMaxDonneesValeur)
    return CodeRegistre::ParametreIncorrect;
  TVerrouMutex verrou(FVerrou);
  return Ruche(ruche).Modifier([&](TCleRegistre& arbre, bool& change) {
    bool cree = false;
    // The left operand runs first and sets cree, so the order matters. A key just created must be
    // saved even if DefinirValeur reports no change.
    change = arbre.TrouverOuCreer(c, cree).DefinirValeur(nom, valeur) || cree;
    return CodeRegistre::Succes;
  });
}

int TMagasinRegistreFichier::SupprimerValeur(TypeRuche ruche, const QString& chemin, const QString& nom) {
  QStringList c;
  if (!DecouperCheminRegistre(chemin, c)) return CodeRegistre::ParametreIncorrect;
  TVerrouMutex verrou(FVerrou);
  TRuche& r = Ruche(ruche);
  if (const int code = r.Charger()) return code;
  const TCleRegistre* present = r.Racine.Trouver(c);
  // Answers for a missing value without creating the folder or taking the lock file. The callback
  // searches again because Modifier may have loaded a newer tree.
  if (!present || !present->Valeur(nom)) return CodeRegistre::Introuvable;
  return r.Modifier([&](TCleRegistre& arbre, bool& change) {
    TCleRegistre* cle = arbre.Trouver(c);
    change = cle && cle->SupprimerValeur(nom);
    return change ? CodeRegistre::Succes : CodeRegistre::Introuvable;
  });
}

int TMagasinRegistreFichier::SupprimerCle(TypeRuche ruche, const QString& chemin) {
  QStringList c;
  // The empty path is the hive's root, which cannot be deleted. For the parts A, B, C, the parent
  // is looked up by A, B and the subkey C removed from it.
  if (!DecouperCheminRegistre(chemin, c) || c.isEmpty()) return CodeRegistre::ParametreIncorrect;
  const QString nom = c.takeLast();
  TVerrouMutex verrou(FVerrou);
  return Ruche(ruche).Modifier([&](TCleRegistre& arbre, bool& change) {
    TCleRegistre* parent = arbre.Trouver(c);
    change = parent && parent->SupprimerSousCle(nom);
    return change ? CodeRegistre::Succes : CodeRegistre::Introuvable;
  });
}

int TMagasinRegistreFichier::EnumererSousCles(TypeRuche ruche, const QString& chemin, QStringList& noms) {
  return Consulter(ruche, chemin, [&](const TCleRegistre& cle) {
    // Cleared only once the key is found, so on failure the caller's list keeps its content.
    noms.clear();
    for (const TCleRegistre& s : cle.SousCles) noms.append(s.Nom);
    return CodeRegistre::Succes;
  });
}

int TMagasinRegistreFichier::EnumererValeurs(TypeRuche ruche, const QString& chemin, QStringList& noms) {
  return Consulter(ruche, chemin, [&](const TCleRegistre& cle) {
    noms.clear();
    for (const TValeurNommee& v : cle.Valeurs) noms.append(v.Nom);
    return CodeRegistre::Succes;
  });
}

bool TMagasinRegistreFichier::PeutEcrire(TypeRuche ruche) {
  TVerrouMutex verrou(FVerrou);
  return Ruche(ruche).PeutEcrire();
}

TInstallationMagasinRegistre::TInstallationMagasinRegistre()
    : FMagasin(TMagasinRegistreFichier::CreerDepuisEnvironnement()) {
  DefinirMagasinRegistre(FMagasin.get());
}

TInstallationMagasinRegistre::~TInstallationMagasinRegistre() {
  // Another store installed since then stays in place. This runs before FMagasin is destroyed, so
  // the program is not left pointing at a deleted store.
  if (&MagasinRegistreCourant() == FMagasin.get()) DefinirMagasinRegistre(nullptr);
}
