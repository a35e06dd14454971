#pragma once
// Whole texts read from and written to streams, files and resources, with
// their byte-order mark.
//
// Reading takes the whole device from its start (a sequential device from
// where it is) and decodes it with the encoding its mark gives (UTF-8,
// UTF-16 LE, UTF-16 BE), or with the default encoding (ANSI when none is
// given) when there is no mark; the mark is not part of the text. Writing
// empties the device first; an empty text writes nothing at all, not even a
// mark; otherwise the mark of the encoding (if it has one), then the text.
// A text read and written back with its effective encoding gives the same
// bytes. Failures raise EInOutError. One thread at a time per device.

#include <QFile>
#include <QIODevice>
#include <QString>
#include <cstdint>

#include "foundation/texte/Encodages.h"

// Texts larger than this are refused before they are read.
inline constexpr int64_t TailleMaxTexte = int64_t(1) << 30;

// The stream's bytes from its start (a sequential one from where it is),
// as the two below read them before decoding.
QByteArray LireOctetsFlux(QIODevice& flux);
// Both answer the number of bytes read, mark included.
int64_t LireContenuFluxEncodage(QIODevice& flux, QString& texte, const PEncodage& defaut, PEncodage& effectif);
int64_t LireContenuFlux(QIODevice& flux, QString& texte, const PEncodage& defaut);
// Answers the number of bytes written, mark included. A null encoding is ANSI.
int64_t EcrireContenuFlux(QIODevice& flux, const QString& texte, const PEncodage& encodage);

// A file that reads and writes its whole text. Opened by the caller, it is
// read and written where it stands; otherwise LireContenu opens it for the
// read, and EcrireContenu replaces the file atomically (a temporary file
// renamed over it).
class TFichierTexte : public QFile {
 public:
  using QFile::QFile;

  int64_t LireContenu(QString& texte, const PEncodage& defaut = nullptr);
  int64_t LireContenu(QString& texte, const PEncodage& defaut, PEncodage& effectif);
  int64_t EcrireContenu(const QString& contenu, const PEncodage& encodage);
};

// A text compiled into the program as a Qt resource (":/name"; a name
// without the ":/" prefix gets it). Opened at construction; missing raises EInOutError.
class TRessourceTexte : public QFile {
 public:
  explicit TRessourceTexte(const QString& nomRessource);

  int64_t LireContenu(QString& texte, const PEncodage& defaut = nullptr);
  int64_t LireContenu(QString& texte, const PEncodage& defaut, PEncodage& effectif);
};
