/*
 * Puts a memory stream in place of a file object's open file for the length of a read, then puts
 * the file back. Preparer asks the subclass for the stream, has it filled and swaps it in;
 * Restituer swaps back. For a large file on disk the stream is a mapping of the file, and filling
 * it is then a no-op.
 */
#include "database/basereseau/FournisseursFlux.h"

#include <sys/mman.h>
#include <unistd.h>

#include <QBuffer>
#include <QFileDevice>
#include <algorithm>

#include "database/format/FichierNetBase.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/ObjetPossede.h"
#include "platform/systeme/MemoireVive.h"
#include "serialisation/objets/ExceptionsNet.h"

RESOURCESTRING(FournisseursFlux_RS_NonVerrouille, "Fichier %s non verrouillé");

// FPrecedent is still set here only if Restituer did not run after a successful Preparer.
TFournisseurFluxLecture::~TFournisseurFluxLecture() {
  if (FPrecedent) FPrecedent->Liberer();
}

namespace {

// A memory stream over a private read-only mapping of a file's bytes (no
// Q_OBJECT of its own: it is a QBuffer to the formatters that read a
// QBuffer's bytes in place). The pages more than MargeProjection behind the
// position are dropped, by steps of PasProjection: read again, they come
// back from the file. Once a write has made the bytes a copy of their own,
// the mapping is left alone.
class TTamponProjete : public QBuffer {
 public:
  static constexpr qint64 MargeProjection = qint64(256) << 10;
  static constexpr qint64 PasProjection = qint64(1) << 20;

  TTamponProjete(char* projection, qint64 taille)
      : FProjection(projection), FTaille(taille), FOctets(QByteArray::fromRawData(projection, taille)) {
    // The byte array points at the mapping without copying it, so the mapping must outlive it.
    setBuffer(&FOctets);
  }
  ~TTamponProjete() override {
    // The buffer is closed and detached from FOctets before the unmapping, because the QBuffer
    // part is destroyed after FOctets.
    close();
    setBuffer(nullptr);
    ::munmap(FProjection, std::size_t(FTaille));
  }
  bool seek(qint64 position) override {
    const bool place = QBuffer::seek(position);
    Rendre(position);
    return place;
  }

 protected:
  qint64 readData(char* donnees, qint64 taille) override {
    const qint64 lus = QBuffer::readData(donnees, taille);
    // QIODevice moves pos() only after readData returns, so the bytes just read are added here.
    if (lus > 0) Rendre(pos() + lus);
    return lus;
  }

 private:
  // With nothing given back yet, the first release comes at position 1,310,720 (1 MiB + 256 KiB):
  // it drops the first 1,048,576 bytes and FRendu moves there.
  void Rendre(qint64 position) {
    // Most calls: short of the next step.
    if (position < FRendu + MargeProjection + PasProjection) return;
    if (FOctets.constData() != FProjection) return;
    // A position past the end is brought back to the file size, which keeps the range inside the
    // mapping.
    const qint64 limite = std::min(position, FTaille) - MargeProjection;
    // Rounded down to a whole page: madvise needs a page-aligned start, and FRendu is the start of
    // the next call.
    const qint64 fin = limite - limite % PagePlateforme();
    if (fin <= FRendu) return;
    ::madvise(FProjection + FRendu, std::size_t(fin - FRendu), MADV_DONTNEED);
    FRendu = fin;
  }
  static qint64 PagePlateforme() {
    static const qint64 page = ::sysconf(_SC_PAGESIZE) > 0 ? qint64(::sysconf(_SC_PAGESIZE)) : 4096;
    return page;
  }

  char* FProjection;
  qint64 FTaille;
  qint64 FRendu = 0;  // the pages before it were given back
  QByteArray FOctets;
};

}  // namespace

QBuffer* TFournisseurFluxLecture::CreerMemoire(IFichierNetBase*) { return new QBuffer; }

void TFournisseurFluxLecture::Preparer(IFichierNetBase* fichier) {
  QBuffer* memoire = CreerMemoire(fichier);
  memoire->open(QIODevice::ReadWrite);
  TObjetPossede<TFichierReseau> flux =
      CreerPossede<TFichierReseau>(memoire, true, ClasseFormatterBinaire<TBinaryFormatter>());
  // Until release() below, `flux` owns the new stream object, so an exception while filling does
  // not leak it.
  Remplir(memoire, fichier);
  memoire->seek(0);
  auto* fichierBase = dynamic_cast<TFichierNetBase*>(fichier);
  if (!fichierBase) throw EExceptionLectureFichier();
  FPrecedent = fichierBase->EchangerFichierReseau(flux.release());
  // Set last: after a failed Preparer, Restituer finds nothing to undo.
  FPrepare = true;
}

// A second call does nothing. Emptying FPrecedent also keeps the destructor from freeing a file
// that is back in use.
void TFournisseurFluxLecture::Restituer(IFichierNetBase* fichier) {
  if (!FPrepare) return;
  FPrepare = false;
  if (auto* fichierBase = dynamic_cast<TFichierNetBase*>(fichier))
    if (TFichierReseau* memoire = fichierBase->EchangerFichierReseau(std::exchange(FPrecedent, nullptr)))
      memoire->Liberer();
}

QBuffer* TFournisseurFluxLectureFichiersVerrouilles::CreerMemoire(IFichierNetBase* fichier) {
  TFichierReseau* ouvert = fichier->GetFichierReseau();
  auto* disque = ouvert ? dynamic_cast<QFileDevice*>(ouvert->Flux()) : nullptr;
  // The mapping shows the file and not Qt's write buffer, so pending bytes are flushed first. Each
  // case that cannot be mapped falls back to an empty buffer, which Remplir fills by copying.
  if (!disque || disque->handle() < 0 || !disque->flush()) return new QBuffer;
  const qint64 taille = disque->size();
  if (taille < TailleMinProjection || taille > qint64(INT32_MAX)) return new QBuffer;
  void* projection =
      ::mmap(nullptr, std::size_t(taille), PROT_READ, MAP_PRIVATE | MAP_POPULATE, disque->handle(), 0);
  if (projection == MAP_FAILED) return new QBuffer;
  return new TTamponProjete(static_cast<char*>(projection), taille);
}

void TFournisseurFluxLectureFichiersVerrouilles::Remplir(QIODevice* flux, IFichierNetBase* fichier) {
  if (dynamic_cast<TTamponProjete*>(flux)) return;
  TFichierReseau* ouvert = fichier->GetFichierReseau();
  if (!ouvert)
    throw EExceptionLectureFichier(IPtr<IResultat>(
        NouvelleErreur(Format(ChargerChaine(FournisseursFlux_RS_NonVerrouille), {fichier->GetNomFichier()})).get()));
  QIODevice* source = ouvert->Flux();
  // The open file's position is put back before the length check, so a short copy also leaves it
  // where it was.
  const qint64 position = source->pos();
  const qint64 taille = source->size();
  if (taille < 0 || !source->seek(0)) throw EExceptionLectureFichier();
  qint64 copie = 0;
  if (auto* memoire = qobject_cast<QBuffer*>(flux); memoire && memoire->size() == 0) {
    // Read straight into the buffer, sized once.
    QByteArray& octets = memoire->buffer();
    octets.resize(taille);
    PreparerPagesMemoire(octets.data(), std::size_t(taille));
    while (copie < taille) {
      // A read may give less than asked; the loop goes on until the size is reached or nothing
      // more comes.
      const qint64 lus = source->read(octets.data() + copie, taille - copie);
      if (lus <= 0) break;
      copie += lus;
    }
    octets.truncate(copie);
  } else {
    constexpr qint64 morceau = 1 << 20;
    while (copie < taille) {
      // Pieces of at most 1 MiB: a stream of 2.5 MiB goes in three writes.
      const QByteArray octets = source->read(std::min(morceau, taille - copie));
      if (octets.isEmpty() || flux->write(octets) != octets.size()) break;
      copie += octets.size();
    }
  }
  source->seek(position);
  if (copie != taille) throw EExceptionLectureFichier();
}

void TFournisseurFluxLectureFluxAgglomere::Remplir(QIODevice* flux, IFichierNetBase*) {
  // The bytes come from the formatter, so the file object is not consulted; a negative result
  // means failure.
  if (FFormatter->LireFlux(flux) < 0) throw EExceptionLectureFichier();
}
