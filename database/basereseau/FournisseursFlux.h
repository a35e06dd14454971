#pragma once
// The suppliers of the stream a network base reads: Preparer makes a memory
// stream with a formatter over it (errors raised), has the subclass fill it,
// rewinds it and installs it as the file object's open file, keeping the
// previous one; Restituer puts the previous one back and frees the memory
// one. Created auto-free. Main thread only.

#include <QBuffer>
#include <QIODevice>

#include "database/basereseau/InterfacesNetBase.h"
#include "database/format/InterfacesFichierBase.h"
#include "serialisation/formatters/BinaryFormatterWithSize.h"

class TFournisseurFluxLecture : public TImplemente<TObjetInterfacable, IFournisseurFluxLecture> {
 public:
  TFournisseurFluxLecture() : TImplemente(true) {}
  ~TFournisseurFluxLecture() override;
  void Preparer(IFichierNetBase* fichier) override;
  void Restituer(IFichierNetBase* fichier) override;

 protected:
  // The memory stream to fill (an empty QBuffer unless the subclass has better).
  virtual QBuffer* CreerMemoire(IFichierNetBase* fichier);
  virtual void Remplir(QIODevice* flux, IFichierNetBase* fichier) = 0;

 private:
  TFichierReseau* FPrecedent = nullptr;
  bool FPrepare = false;
};

// A copy of the whole open file: a base is read from a copy taken while the
// program holds the file open. No open file raises EExceptionLectureFichier
// "Fichier %s non verrouillé"; a short copy raises EExceptionLectureFichier.
// A large file on disk is mapped (private, read only) instead of copied, and
// the pages the reading has left behind are given back as it goes on: the
// base being built and the whole file are never resident at once. A write
// into the stream makes it a copy of its own first.
class TFournisseurFluxLectureFichiersVerrouilles : public TFournisseurFluxLecture {
 public:
  static constexpr const char* NomClasse = "TFournisseurFluxLectureFichiersVerrouilles";
  // Files from this size on are mapped.
  static constexpr qint64 TailleMinProjection = qint64(1) << 20;

 protected:
  QBuffer* CreerMemoire(IFichierNetBase* fichier) override;
  void Remplir(QIODevice* flux, IFichierNetBase* fichier) override;
};

// One size-prefixed stream read from a formatter (not owned); its size is
// bounded by the bytes the formatter's stream still holds.
class TFournisseurFluxLectureFluxAgglomere : public TFournisseurFluxLecture {
 public:
  static constexpr const char* NomClasse = "TFournisseurFluxLectureFluxAgglomere";
  explicit TFournisseurFluxLectureFluxAgglomere(TBinaryFormatterWithSize* formatter) : FFormatter(formatter) {}

 protected:
  void Remplir(QIODevice* flux, IFichierNetBase* fichier) override;

 private:
  TBinaryFormatterWithSize* FFormatter;
};
