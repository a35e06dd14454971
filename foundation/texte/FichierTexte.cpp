/*
 * Reads and writes whole texts on streams, files and Qt resources, handling the byte-order mark.
 * Reading gathers the bytes with LireTout, picks the encoding from the mark or the default, and
 * decodes what follows the mark. Writing prepares mark and text with OctetsAEcrire, then either
 * empties and fills an open device or replaces a closed file atomically. Failures of the devices
 * are turned into EInOutError messages that name the file, or "flux" for a device that is not a
 * file.
 */
#include "foundation/texte/FichierTexte.h"

#include <QBuffer>
#include <QFileDevice>

#include "foundation/dates/Format.h"
#include "foundation/fichiers/FichierAtomique.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/texte/OutilsChaines.h"

RESOURCESTRING(FichierTexte_RS_LectureImpossible, "Impossible de lire le texte de \"%s\" : %s");
RESOURCESTRING(FichierTexte_RS_EcritureImpossible, "Impossible d'écrire le texte dans \"%s\" : %s");
RESOURCESTRING(FichierTexte_RS_TexteTropGrand, "Le texte de \"%s\" dépasse la taille admise");
RESOURCESTRING(FichierTexte_RS_RessourceIntrouvable, "La ressource texte \"%s\" est introuvable");

namespace {

QString NomFlux(const QIODevice& flux) {
  if (const auto* f = qobject_cast<const QFileDevice*>(&flux)) return f->fileName();
  return QStringLiteral("flux");
}

// The cause is taken from the device's errorString(), so call this right after the failed
// operation, before another one changes it.
[[noreturn]] void ErreurLecture(const QIODevice& flux) {
  throw EInOutError(Format(ChargerChaine(FichierTexte_RS_LectureImpossible), {NomFlux(flux), flux.errorString()}));
}

[[noreturn]] void ErreurEcriture(const QString& nom, const QString& cause) {
  throw EInOutError(Format(ChargerChaine(FichierTexte_RS_EcritureImpossible), {nom, cause}));
}

QByteArray LireTout(QIODevice& flux) {
  if (!flux.isOpen() || !flux.isReadable()) ErreurLecture(flux);
  // The size is known in advance only for random-access devices, so an oversized file is refused
  // before any read. The rewind makes the result independent of where the caller left the
  // position.
  if (!flux.isSequential()) {
    if (flux.size() > TailleMaxTexte)
      throw EInOutError(Format(ChargerChaine(FichierTexte_RS_TexteTropGrand), {NomFlux(flux)}));
    if (!flux.seek(0)) ErreurLecture(flux);
  }
  QByteArray octets;
  char morceau[65536];
  for (;;) {
    const qint64 lus = flux.read(morceau, sizeof morceau);
    if (lus < 0) ErreurLecture(flux);
    if (lus == 0) break;
    // Checked again as bytes arrive, because a sequential device gives no usable size and a file
    // may grow during the read. A text of exactly TailleMaxTexte bytes is accepted.
    if (octets.size() + lus > TailleMaxTexte)
      throw EInOutError(Format(ChargerChaine(FichierTexte_RS_TexteTropGrand), {NomFlux(flux)}));
    octets.append(morceau, lus);
  }
  return octets;
}

// The bytes of a text as written: the mark then the encoded text; nothing for an empty text.
QByteArray OctetsAEcrire(const QString& texte, const PEncodage& encodage) {
  // Returns before the mark is added, so an empty text gives an empty file. U+00E9 in UTF-8 gives
  // five bytes: EF BB BF C3 A9.
  if (texte.isEmpty()) return {};
  const PEncodage& e = encodage ? encodage : TEncodage::Default();
  return e->Preambule() + e->GetBytes(texte);
}

void Vider(QIODevice& flux) {
  if (auto* fichier = qobject_cast<QFileDevice*>(&flux)) {
    // resize() does not move the position; without the seek, the next write would start at the old
    // offset and leave a gap before the text.
    if (!fichier->resize(0) || !fichier->seek(0)) ErreurEcriture(fichier->fileName(), fichier->errorString());
  } else if (auto* tampon = qobject_cast<QBuffer*>(&flux)) {
    tampon->buffer().clear();
    tampon->seek(0);
  } else if (!flux.isSequential()) {
    ErreurEcriture(NomFlux(flux), QStringLiteral("flux impossible à vider"));
  }
}

}  // namespace

QByteArray LireOctetsFlux(QIODevice& flux) { return LireTout(flux); }

int64_t LireContenuFluxEncodage(QIODevice& flux, QString& texte, const PEncodage& defaut, PEncodage& effectif) {
  const QByteArray octets = LireTout(flux);
  // `marque` is the length of the mark, cut off before decoding; `effectif` receives the encoding
  // to use. If LireTout raises, `texte` and `effectif` keep their old values.
  const int marque = DetecterEncodage(octets, effectif, defaut);
  texte = effectif->GetString(octets.mid(marque));
  return octets.size();
}

int64_t LireContenuFlux(QIODevice& flux, QString& texte, const PEncodage& defaut) {
  PEncodage effectif;
  const int64_t lus = LireContenuFluxEncodage(flux, texte, defaut, effectif);
  LibererEncodage(effectif);
  return lus;
}

int64_t EcrireContenuFlux(QIODevice& flux, const QString& texte, const PEncodage& encodage) {
  // Tested before Vider, so a device that cannot be written is not emptied.
  if (!flux.isOpen() || !flux.isWritable()) ErreurEcriture(NomFlux(flux), flux.errorString());
  Vider(flux);
  const QByteArray octets = OctetsAEcrire(texte, encodage);
  // A short write counts as a failure, not only a negative result.
  if (!octets.isEmpty() && flux.write(octets) != octets.size()) ErreurEcriture(NomFlux(flux), flux.errorString());
  return octets.size();
}

int64_t TFichierTexte::LireContenu(QString& texte, const PEncodage& defaut) {
  PEncodage effectif;
  return LireContenu(texte, defaut, effectif);
}

int64_t TFichierTexte::LireContenu(QString& texte, const PEncodage& defaut, PEncodage& effectif) {
  if (isOpen()) return LireContenuFluxEncodage(*this, texte, defaut, effectif);
  if (!open(QIODevice::ReadOnly)) ErreurLecture(*this);
  // Closes the file on every way out, including when reading or decoding raises. It is declared
  // after the successful open, and a file the caller had opened returns earlier and stays open.
  struct TFermeture {
    QFile& f;
    ~TFermeture() { f.close(); }
  } fermeture{*this};
  return LireContenuFluxEncodage(*this, texte, defaut, effectif);
}

int64_t TFichierTexte::EcrireContenu(const QString& contenu, const PEncodage& encodage) {
  if (isOpen()) return EcrireContenuFlux(*this, contenu, encodage);
  // The bytes are complete in memory before the file is touched, so a failure in encoding leaves
  // the existing file alone.
  const QByteArray octets = OctetsAEcrire(contenu, encodage);
  try {
    EcrireFichierAtomique(fileName(), octets);
  } catch (const EInOutError& e) {
    // Raised again with this unit's message, so callers see the same wording for both ways of
    // writing; other exception types pass through unchanged.
    ErreurEcriture(fileName(), e.Message());
  }
  return octets.size();
}

// "notes.txt" opens ":/notes.txt", while ":/notes.txt" is used as it is. The error message quotes
// the name as the caller gave it.
TRessourceTexte::TRessourceTexte(const QString& nomRessource)
    : QFile(nomRessource.startsWith(QLatin1String(":/")) ? nomRessource : QStringLiteral(":/") + nomRessource) {
  if (!open(QIODevice::ReadOnly))
    throw EInOutError(Format(ChargerChaine(FichierTexte_RS_RessourceIntrouvable), {nomRessource}));
}

int64_t TRessourceTexte::LireContenu(QString& texte, const PEncodage& defaut) {
  // The resource stays open between calls; reading can be repeated because LireTout goes back to
  // the start.
  return LireContenuFlux(*this, texte, defaut);
}

int64_t TRessourceTexte::LireContenu(QString& texte, const PEncodage& defaut, PEncodage& effectif) {
  return LireContenuFluxEncodage(*this, texte, defaut, effectif);
}
