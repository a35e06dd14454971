/*
 * Finds picture resources by name and turns their bytes into pictures. ChargerGraphiqueRessource
 * chooses between the plain and the colour-blind name, then LireRessourceImage tries the name as
 * given and, failing that, the program's own spelling. Each try asks the resource module in force
 * before the program. The registered variants and the mode are one state for the whole process,
 * held without a lock.
 */
#include "controls/images/RessourcesImages.h"

#include <QDir>
#include <QFile>

#include "controls/images/ImagesIntegrees.h"
#include "foundation/dates/Format.h"
#include "platform/traduction/ModulesCharges.h"

namespace {

struct TEtatVariantes {
  QStringList Cles;
  bool Mode = false;
};

// The state is created on first use, so it is ready even for a caller that runs during static
// initialisation.
TEtatVariantes& Variantes() {
  static TEtatVariantes etat;
  return etat;
}

// The program's spelling of a picture name, whatever the case it is asked in
// ("COCHEVERTE" finds "CocheVerte"); the name itself when it is there or when no
// name matches.
QString NomRessourceProgramme(const QString& genre, const QString& nom) {
  // The exact name is tested first, so the directory is listed only when that fails.
  if (QFile::exists(QStringLiteral(":/") + genre + QLatin1Char('/') + nom)) return nom;
  const QStringList noms = QDir(QStringLiteral(":/") + genre).entryList(QDir::Files);
  for (const QString& n : noms)
    if (n.compare(nom, Qt::CaseInsensitive) == 0) return n;
  return nom;
}

}  // namespace

QString CleImage(TClasseGraphique classe, const QString& nomRessource) {
  return Format(QStringLiteral("%s-#%s"), {QString::fromLatin1(NomClasseGraphique(classe)), nomRessource});
}

void EnregistrerVarianteDaltonien(TClasseGraphique classe, const QString& nomRessource) {
  Variantes().Cles.append(CleImage(classe, nomRessource));
}

bool PossedeVarianteDaltonien(TClasseGraphique classe, const QString& nomRessource) {
  // Case is ignored here as in the resource lookup: a variant registered as "CocheVerte" is also
  // found for "COCHEVERTE".
  return Variantes().Cles.contains(CleImage(classe, nomRessource), Qt::CaseInsensitive);
}

const QStringList& VariantesDaltonien() { return Variantes().Cles; }
void OublierVariantesDaltonien() { Variantes().Cles.clear(); }
bool ModeDaltonien() { return Variantes().Mode; }
void DefinirModeDaltonien(bool actif) { Variantes().Mode = actif; }

QString GenreRessource(TClasseGraphique classe) {
  switch (classe) {
    case TClasseGraphique::Bitmap: return QStringLiteral("BMP");
    case TClasseGraphique::Icone: return QStringLiteral("ICO");
    case TClasseGraphique::Jpeg: return QStringLiteral("JPEG");
    case TClasseGraphique::Png: break;
  }
  return QStringLiteral("PNG");
}

namespace {

QByteArray LireRessourceImageExacte(const QString& genre, const QString& nom, bool* trouvee) {
  // The Qt resources must be registered before anything is read from ":/".
  InitialiserImagesIntegrees();
  if (trouvee) *trouvee = false;
  if (nom.isEmpty()) return QByteArray();
  const QString chemin = genre + QLatin1Char('/') + nom;
  const TypeModule enVigueur = ModuleRessourcesDe(ModuleExecutable());
  bool dansModule = false;
  // Only another module's text is base64; the program's own resources are raw bytes and must not
  // be decoded.
  if (enVigueur != ModuleExecutable()) {
    const QByteArray texte = RessourceBrute(enVigueur, chemin, &dansModule);
    if (dansModule) {
      // Trimming removes a final line break, which strict decoding would refuse. Text that still
      // fails to decode is treated as absent, and the program's picture is used instead.
      const auto decode = QByteArray::fromBase64Encoding(texte.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
      if (decode) {
        if (trouvee) *trouvee = true;
        return *decode;
      }
    }
  }
  return RessourceBrute(ModuleExecutable(), chemin, trouvee);
}

}  // namespace

QByteArray LireRessourceImage(const QString& genre, const QString& nom, bool* trouvee) {
  bool trouve = false;
  QByteArray octets = LireRessourceImageExacte(genre, nom, &trouve);
  // The first try has also registered the Qt resources that NomRessourceProgramme lists, so it
  // must come first. The second try asks the module in force again, under the program's spelling.
  if (!trouve) {
    const QString programme = NomRessourceProgramme(genre, nom);
    if (programme != nom) octets = LireRessourceImageExacte(genre, programme, &trouve);
  }
  if (trouvee) *trouvee = trouve;
  return octets;
}

TGraphique ChargerGraphiqueRessource(TClasseGraphique classe, const QString& nomRessource) {
  // With the mode on and "CocheVerte" registered, the name read is "DaltonienCocheVerte". If that
  // resource is missing, the result is the blank picture below, not the plain one.
  const QString nom = ModeDaltonien() && PossedeVarianteDaltonien(classe, nomRessource)
                          ? QStringLiteral("Daltonien") + nomRessource
                          : nomRessource;
  bool trouvee = false;
  const QByteArray octets = LireRessourceImage(GenreRessource(classe), nom, &trouvee);
  QImage image;
  // A null format lets Qt recognise the file type from its content.
  if (trouvee) image.loadFromData(octets, classe == TClasseGraphique::Jpeg ? "JPEG" : nullptr);
  if (image.isNull()) {
    TGraphique vide(classe);
    vide.SetSize(2, 2);
    return vide;
  }
  TGraphique graphique(classe, image);
  if (classe == TClasseGraphique::Bitmap) {
    graphique.SetTransparent(true);
    graphique.SetTransparentColor(clFuchsia);
  }
  return graphique;
}
