#include "database/basereseau/FournisseursFlux.h"

#include <QBuffer>

#include "database/format/FichierNetBase.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/ObjetPossede.h"
#include "platform/systeme/MemoireVive.h"
#include "serialisation/objets/ExceptionsNet.h"

RESOURCESTRING(FournisseursFlux_RS_NonVerrouille, "Fichier %s non verrouillé");

TFournisseurFluxLecture::~TFournisseurFluxLecture() {
  if (FPrecedent) FPrecedent->Liberer();
}

void TFournisseurFluxLecture::Preparer(IFichierNetBase* fichier) {
  auto* memoire = new QBuffer;
  memoire->open(QIODevice::ReadWrite);
  TObjetPossede<TFichierReseau> flux =
      CreerPossede<TFichierReseau>(memoire, true, ClasseFormatterBinaire<TBinaryFormatter>());
  Remplir(memoire, fichier);
  memoire->seek(0);
  auto* fichierBase = dynamic_cast<TFichierNetBase*>(fichier);
  if (!fichierBase) throw EExceptionLectureFichier();
  FPrecedent = fichierBase->EchangerFichierReseau(flux.release());
  FPrepare = true;
}

void TFournisseurFluxLecture::Restituer(IFichierNetBase* fichier) {
  if (!FPrepare) return;
  FPrepare = false;
  if (auto* fichierBase = dynamic_cast<TFichierNetBase*>(fichier))
    if (TFichierReseau* memoire = fichierBase->EchangerFichierReseau(std::exchange(FPrecedent, nullptr)))
      memoire->Liberer();
}

void TFournisseurFluxLectureFichiersVerrouilles::Remplir(QIODevice* flux, IFichierNetBase* fichier) {
  TFichierReseau* ouvert = fichier->GetFichierReseau();
  if (!ouvert)
    throw EExceptionLectureFichier(IPtr<IResultat>(
        NouvelleErreur(Format(ChargerChaine(FournisseursFlux_RS_NonVerrouille), {fichier->GetNomFichier()})).get()));
  QIODevice* source = ouvert->Flux();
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
      const qint64 lus = source->read(octets.data() + copie, taille - copie);
      if (lus <= 0) break;
      copie += lus;
    }
    octets.truncate(copie);
  } else {
    constexpr qint64 morceau = 1 << 20;
    while (copie < taille) {
      const QByteArray octets = source->read(std::min(morceau, taille - copie));
      if (octets.isEmpty() || flux->write(octets) != octets.size()) break;
      copie += octets.size();
    }
  }
  source->seek(position);
  if (copie != taille) throw EExceptionLectureFichier();
}

void TFournisseurFluxLectureFluxAgglomere::Remplir(QIODevice* flux, IFichierNetBase*) {
  if (FFormatter->LireFlux(flux) < 0) throw EExceptionLectureFichier();
}
