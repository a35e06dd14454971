/*
 * Sets an unreadable file aside under a free name next to it and reports the outcome as a warning.
 * The rename goes first and the warning second, so the journal line can give the new name. The
 * journal service is looked up again for each warning, so nothing here depends on when it gets
 * registered.
 */
#include "foundation/journal/FichierDefectueux.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "foundation/dates/Format.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(FichierDefectueux_RS_MisDeCote, "Fichier illisible mis de côté : %s");
RESOURCESTRING(FichierDefectueux_RS_NonRenomme, "Fichier illisible laissé en place (renommage impossible) : %s");
RESOURCESTRING(FichierDefectueux_RS_Detail, "%s\r\nNouveau nom : %s");

namespace {
const QString CategorieInterne = QStringLiteral("Interne");
constexpr int NombreMaxCopies = 1000;
}  // namespace

void JournaliserAvertissement(const QString& texteCourt, const QString& detail) {
  IPtr<IJournauxEvenements> journaux;
  if (TryGetJournauxEvenements(journaux)) {
    journaux->Ecrire(CategorieInterne, PrioriteJournal::Avertissement(), texteCourt, detail, 0);
    return;
  }
  std::fprintf(stderr, "%s\n%s\n", texteCourt.toLocal8Bit().constData(), detail.toLocal8Bit().constData());
}

QString MettreFichierDefectueuxDeCote(const QString& chemin, const QString& raison) {
  for (int i = 0; i < NombreMaxCopies; ++i) {
    const QString cible = chemin + QStringLiteral(".bad") + (i == 0 ? QString() : QStringLiteral(".%1").arg(i));
    // exists() follows links and is false for a dangling one; the second test makes such a name
    // count as taken.
    if (QFileInfo::exists(cible) || QFileInfo(cible).isSymLink()) continue;
    // QFile::rename never replaces an existing file.
    if (QFile::rename(chemin, cible)) {
      JournaliserAvertissement(Format(ChargerChaine(FichierDefectueux_RS_MisDeCote), {chemin}),
                               Format(ChargerChaine(FichierDefectueux_RS_Detail), {raison, cible}));
      return cible;
    }
    break;
  }
  // Reached after one failed rename, or when all names up to ".bad.999" are taken.
  JournaliserAvertissement(Format(ChargerChaine(FichierDefectueux_RS_NonRenomme), {chemin}), raison);
  return QString();
}
