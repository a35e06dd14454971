/*
 * Writes trace lines to a locked file or, failing that, to memory. Every line passes through the
 * first TracerChaine, which numbers, dates and indents it, writes it, then tells the listener.
 * Attributes are masked by name before they get there. TracerParagrapheClasse drives a tracable
 * object: it opens the paragraph, raises the tracer's indentation around the header and content,
 * and joins the texts returned.
 */
#include "foundation/journal/Traceur.h"

#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>

#include "foundation/dates/DateTime.h"
#include "foundation/journal/ValeursSecretes.h"

namespace {

// The file opened for writing and locked against other writers, or null.
std::unique_ptr<QFile> OuvrirFichierTrace(const QString& nom) {
  // There is no O_TRUNC, so the traces already in the file are kept.
  const int fd = ::open(QFile::encodeName(nom).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  // The zeroed start and length, counted from the file's beginning, cover the whole file however
  // much it grows.
  struct flock verrou {};
  verrou.l_type = F_WRLCK;
  verrou.l_whence = SEEK_SET;
  // F_OFD_SETLK does not wait: a lock held elsewhere fails at once and the tracer falls back to
  // memory. The lock belongs to this open file, so a second tracer in the same process is refused
  // too.
  if (::fcntl(fd, F_OFD_SETLK, &verrou) != 0) {
    ::close(fd);
    return nullptr;
  }
  auto fichier = std::make_unique<QFile>();
  // AutoCloseHandle gives the descriptor to the QFile, whose closing also drops the lock. The seek
  // to the end makes the writes append.
  if (!fichier->open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle) || !fichier->seek(fichier->size())) {
    ::close(fd);
    return nullptr;
  }
  return fichier;
}

}  // namespace

TCustomTraceur::TCustomTraceur(const QString& nomFichier) {
  if (!nomFichier.isEmpty()) {
    if (auto fichier = OuvrirFichierTrace(nomFichier)) {
      FStream = std::move(fichier);
      FDansFichier = true;
    }
  }
  if (!FStream) {
    auto memoire = std::make_unique<QBuffer>();
    memoire->open(QIODevice::ReadWrite);
    FStream = std::move(memoire);
  }
}

TCustomTraceur::~TCustomTraceur() = default;

// Both branches go back to position 0, so the next line written gets the UTF-8 mark again.
void TCustomTraceur::Effacer() {
  if (auto* memoire = qobject_cast<QBuffer*>(FStream.get())) {
    memoire->buffer().clear();
    memoire->seek(0);
  } else if (auto* fichier = qobject_cast<QFile*>(FStream.get())) {
    fichier->seek(0);
    fichier->resize(0);
  }
}

QString TCustomTraceur::TracerChaine(const QString& chaine) {
  if (!FActif || chaine.isEmpty()) return {};
  // Counted only past the test above, so inactive or empty calls use up no number.
  ++FLigneCourante;
  QString ligne;
  if (FAvecNumerosDeLigne) ligne += Format(QStringLiteral("[ %5d ] "), {FLigneCourante});
  if (FAvecDateEtHeure) ligne += FormatDateTime(QStringLiteral("dd/mm/yy hh:nn:ss"), Now()) + QStringLiteral(" | ");
  // Level 2 with a size of 2 gives 4 spaces.
  const QString indentation(FIndentation * FTailleIndent, u' ');
  ligne += indentation;
  // Text after an inner CR LF gets the same indentation but no number or date; a lone LF is left
  // as it is.
  ligne += indentation.isEmpty() ? chaine : QString(chaine).replace(QLatin1String("\r\n"), "\r\n" + indentation);
  ligne += QLatin1String("\r\n");

  QByteArray octets = ligne.toUtf8();
  // The mark goes into the bytes only, not into the text returned or sent to the listener. A file
  // that already had content starts at its end, so it gets no second mark.
  if (FStream->pos() == 0) octets.prepend("\xEF\xBB\xBF");
  FStream->write(octets);
  // Pushes QFile's own buffer out, so that another program reading the file sees the line at once.
  if (auto* fichier = qobject_cast<QFile*>(FStream.get())) fichier->flush();
  if (FOnTraceChangeEvent) FOnTraceChangeEvent(this, ligne);
  return ligne;
}

QString TCustomTraceur::TracerChaine(const QString& format, std::initializer_list<TArgFormat> arguments) {
  return TracerChaine(Format(format, arguments));
}

QString TCustomTraceur::TracerDebutParagraphe(const QString&, const QString& nomParagraphe) {
  return TracerChaine(nomParagraphe);
}

QString TCustomTraceur::TracerFinParagraphe(const QString&) { return {}; }

QString TCustomTraceur::TracerAttribut(const QString& nomAttribut, const QString& valeur) {
  // Masking comes before TracerChaine, so the stream, the listener and the returned text all get
  // the mask.
  return TracerChaine(nomAttribut + QStringLiteral(" = ") + MasquerSiSecret(nomAttribut, valeur));
}

QString TCustomTracable::TracerEnTete(TCustomTraceur*) { return {}; }
QString TCustomTracable::TracerContenu(bool, TCustomTraceur*) { return {}; }
QString TCustomTracable::TracerSiActif() { return {}; }

QString TracerParagrapheClasse(ITracable& objet, const char* nomClasse, bool complet, TCustomTraceur* traceur) {
  if (!objet.GetTracable()) return {};
  // Replaced before the calls below, so the object's header and content methods receive a real
  // tracer even when the caller gave none.
  if (!traceur) traceur = &TTraceurParDefaut::TraceurParDefaut();
  QString texte = traceur->TracerDebutParagraphe(QStringLiteral("classe"), QString::fromLatin1(nomClasse));
  traceur->SetIndentation(traceur->Indentation() + 1);
  texte += objet.TracerEnTete(traceur);
  texte += objet.TracerContenu(complet, traceur);
  // Steps back from the current level, so the object's methods must leave the indentation as they
  // found it.
  traceur->SetIndentation(traceur->Indentation() - 1);
  texte += traceur->TracerFinParagraphe(QStringLiteral("classe"));
  return texte;
}

QString TCustomTracable::Tracer(bool complet, TCustomTraceur* traceur) {
  return TracerParagrapheClasse(*this, ClassName(), complet, traceur);
}
