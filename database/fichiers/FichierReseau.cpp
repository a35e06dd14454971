/*
 * Opens, replaces and copies files under share-mode locks, and syncs what was written. A
 * constructor settles the full name, then Ouvrir() repeats TenterOuverture() until a try succeeds
 * or the wait runs out. A successful try leaves a chain of owners: the formatter holds the stream
 * and the stream holds the locks, so freeing the formatter undoes all three. FNomTemporaire ties
 * the steps of a replacement together: set by the try, emptied by Valider() after the rename, and
 * otherwise naming a file still to be deleted.
 */
#include "database/fichiers/FichierReseau.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "database/fichiers/ExceptionsFichier.h"
#include "database/fichiers/SynchronisationGroupee.h"
#include "database/fichiers/VerrouPartage.h"
#include "foundation/dates/Format.h"
#include "foundation/dates/Horloge.h"
#include "foundation/fichiers/AppelsFichier.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/FabriqueGuid.h"

RESOURCESTRING(FichierReseau_RS_Creation, "Impossible de créer le fichier %s");
RESOURCESTRING(FichierReseau_RS_Ouverture, "Impossible d'ouvrir le fichier %s. %s");
RESOURCESTRING(FichierReseau_RS_Utilise, "Le fichier est utilisé par un autre processus.");
RESOURCESTRING(FichierReseau_RS_Ecriture, "Impossible d'écrire le fichier %s. %s");
RESOURCESTRING(FichierReseau_RS_Remplacement, "Impossible de créer le fichier %s. %s");

namespace {

constexpr qint64 TailleMorceauCopie = 64 * 1024;

// The file stream, with the share-mode locks of the file it stands for. Its
// writes go straight to the descriptor through AppelsFichier() (QFile's
// write buffer stays empty), so that a failure is seen by the write that
// meets it, with the system's reason as the stream's error text.
class TFluxFichierReseau : public QFile {
 public:
  // The result is not needed here: a failed sync is kept as the group's error, which its next sync
  // raises.
  ~TFluxFichierReseau() override {
    // An append that waits in the group is synced before its descriptor goes.
    if (isOpen()) SynchronisationGroupee::SynchroniserDescripteur(handle());
    // Members go before the base class: left to QFile's destructor, the closing would come after
    // Verrou is freed.
    close();  // the file first, then its locks
  }
  std::unique_ptr<TVerrouPartage> Verrou;

 protected:
  // What was written before a failure counts (the position moves by it); -1 when nothing was.
  qint64 writeData(const char* donnees, qint64 taille) override {
    TAppelsFichier& appels = AppelsFichier();
    qint64 ecrits = 0;
    while (ecrits < taille) {
      const ssize_t n = appels.Ecrire(handle(), donnees + ecrits, std::size_t(taille - ecrits));
      if (n < 0 && errno == EINTR) continue;
      // A write of nothing counts as a full disk; otherwise the loop might never end.
      if (n <= 0) {
        setErrorString(QString::fromLocal8Bit(std::strerror(n < 0 ? errno : ENOSPC)));
        return ecrits > 0 ? ecrits : -1;
      }
      ecrits += n;
    }
    return ecrits;
  }
};

TAccesPartage AccesDuMode(TypeModeOuvertureFichier mode) {
  switch (mode) {
    case TypeModeOuvertureFichier::GOF_LectureSeule: return {true, false, true, true};
    case TypeModeOuvertureFichier::GOF_LectureEcriture: return {true, true, true, false};
    case TypeModeOuvertureFichier::GOF_LectureEcritureExclusive: return {true, true, false, false};
    case TypeModeOuvertureFichier::GOF_Aucun:
    case TypeModeOuvertureFichier::GOF_LectureSeuleExclusive: break;
  }
  return {true, false, true, false};
}

EFCreateError ErreurCreation(const QString& nom) {
  return EFCreateError(Format(ChargerChaine(FichierReseau_RS_Creation), {nom}));
}

EWriteError ErreurEcriture(const QString& nom, const QString& cause) {
  return EWriteError(Format(ChargerChaine(FichierReseau_RS_Ecriture), {nom, cause}));
}

QString CauseSysteme() { return QString::fromLocal8Bit(std::strerror(errno)); }

EFOpenError ErreurOuverture(const QString& nom, const QString& cause) {
  return EFOpenError(Format(ChargerChaine(FichierReseau_RS_Ouverture), {nom, cause}));
}

// A rename lives in the folder, so the folder must be synced for it to outlast a crash. This is
// best effort: the new file is already in place, and a failure here raises nothing.
void SynchroniserDossier(const QString& fichier) {
  const QByteArray dossier = QFileInfo(fichier).absolutePath().toLocal8Bit();
  const int descripteur = ::open(dossier.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descripteur < 0) return;
  ::fsync(descripteur);
  ::close(descripteur);
}

// Unset, unreadable or negative settings give 30000. Zero is kept, and makes an opening fail on
// its first error even with attendre.
int64_t DelaiMaxParDefaut() {
  bool lu = false;
  const qlonglong reglage = qEnvironmentVariable("KVCONTROLEUR_ATTENTE_FICHIER_MS").toLongLong(&lu);
  return lu && reglage >= 0 ? reglage : 30000;
}

}  // namespace

TReglagesAttenteFichier& ReglagesAttenteFichier() {
  static TReglagesAttenteFichier reglages{100, DelaiMaxParDefaut(), {}};
  return reglages;
}

TFichierReseau::TFichierReseau(QIODevice* flux, bool possedeFlux, const TClasseFormatterBinaire* classeFormatter)
    : FClasseFormatter(classeFormatter ? classeFormatter : ClasseFormatterBinaire<TBinaryFormatter>()) {
  FFormatter = FClasseFormatter->Creer(flux, possedeFlux);
}

TFichierReseau::TFichierReseau(const QString& nom, TypeModeOuvertureFichier mode,
                               const TClasseFormatterBinaire* classeFormatter, bool creer, bool ecraser, bool attendre)
    : FClasseFormatter(classeFormatter ? classeFormatter : ClasseFormatterBinaire<TBinaryFormatter>()),
      FNom(QFileInfo(nom).absoluteFilePath()) {
  Ouvrir(mode, creer, ecraser, attendre);
}

TFichierReseau::TFichierReseau(TFichierReseau& source, const QString& nom, TypeModeOuvertureFichier mode, bool creer,
                               bool ecraser, bool attendre, const TClasseFormatterBinaire* classeFormatter)
    : TFichierReseau(nom, mode, classeFormatter ? classeFormatter : source.FClasseFormatter, creer, ecraser, attendre) {
  // The delegated constructor has finished, so an exception from here on runs the destructor,
  // which deletes the temporary file.
  QIODevice* depuis = source.Flux();
  QIODevice* vers = Flux();
  if (depuis && depuis->size() > 0) {
    const qint64 position = depuis->pos();
    if (!depuis->seek(0)) throw CreerErreurLecture();
    QByteArray morceau;
    while (!depuis->atEnd()) {
      morceau = depuis->read(TailleMorceauCopie);
      if (morceau.isEmpty()) throw CreerErreurLecture();
      // A partial write is a failure too: 40000 returned for 65536 asked raises, with the reason
      // writeData() left.
      if (vers->write(morceau) != morceau.size()) throw ErreurEcriture(FNom, vers->errorString());
    }
    depuis->seek(position);
  }
  Valider();
}

TFichierReseau::~TFichierReseau() {
  if (FFormatter) FFormatter->Liberer();
  AbandonnerRemplacement();
}

bool TFichierReseau::ChercherInterface(const TGUID& iid, void** out) {
  if (FFormatter && (iid == IBinaryFormatter::IID || iid == IFormatter::IID || iid == IFormatterTypesSimples::IID))
    return FFormatter->QueryInterface(iid, out) == S_OK;
  return TObjetInterfacable::ChercherInterface(iid, out);
}

QIODevice* TFichierReseau::Flux() const { return FFormatter ? FFormatter->TBinaryFormatter::GetFlux() : nullptr; }

void TFichierReseau::Ouvrir(TypeModeOuvertureFichier mode, bool creer, bool ecraser, bool attendre) {
  const QFileInfo info(FNom);
  const bool existe = info.exists();
  // These two refusals stand outside the loop, so they are not waited on.
  if (!existe && !creer) throw ErreurCreation(FNom);
  if (existe && info.isDir()) throw ErreurCreation(FNom);
  const bool remplacer = ecraser && existe;
  TReglagesAttenteFichier& reglages = ReglagesAttenteFichier();
  const int64_t debut = HorlogeCourante().TicksMs();
  for (;;) {
    try {
      TenterOuverture(mode, existe, remplacer);
      return;
    } catch (const Exception&) {
      // The destructor does not run when this constructor raises, so the temporary file is deleted
      // here, before the next try picks a new name.
      AbandonnerRemplacement();
      // An Exception of whatever kind is retried, not only a sharing conflict. The time is checked
      // after a failure, so there is at least one try: with a pause of 100, a limit of 250 and
      // instant tries, failures at 0, 100 and 200 are retried and the one at 300 is raised.
      if (!attendre || HorlogeCourante().TicksMs() - debut >= reglages.DelaiMaxMs) throw;
    }
    if (reglages.Pause) reglages.Pause(reglages.PauseMs);
    else std::this_thread::sleep_for(std::chrono::milliseconds(reglages.PauseMs));
  }
}

void TFichierReseau::TenterOuverture(TypeModeOuvertureFichier mode, bool existe, bool remplacer) {
  const TAccesPartage acces = AccesDuMode(mode);
  auto verrou = std::make_unique<TVerrouPartage>(FNom, !acces.Ecriture && !remplacer && existe);
  auto flux = std::make_unique<TFluxFichierReseau>();
  {
    // Checking for other holders, taking the shares and opening the file happen under one guard,
    // so that another process using these locks cannot slip in between.
    const TVerrouPartage::TGarde garde(*verrou);
    // Nobody else may hold a file that is replaced.
    if (remplacer && verrou->AutresDetenteurs()) throw ErreurCreation(FNom);
    if (!verrou->Prendre(acces)) throw ErreurOuverture(FNom, ChargerChaine(FichierReseau_RS_Utilise));
    if (remplacer) {
      const QString suffixe = QFileInfo(FNom).suffix();
      FNomTemporaire = QFileInfo(FNom).absolutePath() + u'/' + TBRFactoryGUID::CreateGUID() +
                       (suffixe.isEmpty() ? QString() : u'.' + suffixe);
      flux->setFileName(FNomTemporaire);
      if (!flux->open(QIODevice::ReadWrite | QIODevice::NewOnly)) {
        // The file was not made here, so AbandonnerRemplacement() must not delete anything under
        // that name.
        FNomTemporaire.clear();
        throw ErreurCreation(FNom);
      }
      // The replacement keeps the mode of the file it replaces, else the user's alone.
      struct stat ancien {};
      ::fchmod(flux->handle(),
               ::stat(FNom.toLocal8Bit().constData(), &ancien) == 0 ? ancien.st_mode & 07777 : S_IRUSR | S_IWUSR);
    } else {
      if (!existe) {
        // A new file is the program's user's alone, whatever the umask.
        const int vide =
            ::open(FNom.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        // EEXIST is no error: another process, or an earlier try of Ouvrir(), made the file after
        // existe was read. It is opened as it stands, mode included.
        if (vide < 0 && errno != EEXIST) throw ErreurCreation(FNom);
        if (vide >= 0) {
          ::fchmod(vide, S_IRUSR | S_IWUSR);
          ::close(vide);
        }
      }
      flux->setFileName(FNom);
      if (!flux->open(acces.Ecriture ? QIODevice::ReadWrite : QIODevice::ReadOnly))
        throw ErreurOuverture(FNom, flux->errorString());
    }
  }
  // The locks now live as long as the descriptor. Until here a failure destroys flux before
  // verrou, which keeps the same order: file closed first, locks after.
  flux->Verrou = std::move(verrou);
  FFormatter = FClasseFormatter->Creer(flux.release(), true);
}

void TFichierReseau::AbandonnerRemplacement() {
  if (FNomTemporaire.isEmpty()) return;
  QFile::remove(FNomTemporaire);
  FNomTemporaire.clear();
}

void TFichierReseau::Valider() {
  auto* flux = dynamic_cast<TFluxFichierReseau*>(Flux());
  if (!flux) return;
  if (!flux->flush()) throw ErreurEcriture(FNom, flux->errorString());
  // Synced before the rename, or a crash could leave the final name on incomplete content.
  if (AppelsFichier().Synchroniser(flux->handle()) != 0) throw ErreurEcriture(FNom, CauseSysteme());
  if (FNomTemporaire.isEmpty()) return;
  {
    const TVerrouPartage::TGarde garde(*flux->Verrou);
    if (flux->Verrou->AutresDetenteurs()) throw ErreurCreation(FNom);
    if (AppelsFichier().Renommer(FNomTemporaire.toLocal8Bit().constData(), FNom.toLocal8Bit().constData()) != 0)
      throw EFCreateError(Format(ChargerChaine(FichierReseau_RS_Remplacement), {FNom, CauseSysteme()}));
  }
  // The temporary name is gone: the destructor has nothing to delete, and a later Valider() only
  // flushes and syncs. The open descriptor follows the file through the rename, so further writes
  // reach FNom.
  FNomTemporaire.clear();
  SynchroniserDossier(FNom);
}

// fstat() asks about the descriptor, not the name: a file deleted while open still counts as
// valid. A memory stream or a closed file gives false.
bool TFichierReseau::EstValide() const {
  const auto* fichier = dynamic_cast<const QFileDevice*>(Flux());
  if (!fichier || fichier->handle() < 0) return false;
  struct stat etat {};
  return ::fstat(fichier->handle(), &etat) == 0;
}
