#include "controls/images/RessourcesImages.h"

#include "controls/images/ImagesIntegrees.h"
#include "foundation/dates/Format.h"
#include "platform/traduction/ModulesCharges.h"

namespace {

struct TEtatVariantes {
  QStringList Cles;
  bool Mode = false;
};

TEtatVariantes& Variantes() {
  static TEtatVariantes etat;
  return etat;
}

}  // namespace

QString CleImage(TClasseGraphique classe, const QString& nomRessource) {
  return Format(QStringLiteral("%s-#%s"), {QString::fromLatin1(NomClasseGraphique(classe)), nomRessource});
}

void EnregistrerVarianteDaltonien(TClasseGraphique classe, const QString& nomRessource) {
  Variantes().Cles.append(CleImage(classe, nomRessource));
}

bool PossedeVarianteDaltonien(TClasseGraphique classe, const QString& nomRessource) {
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

QByteArray LireRessourceImage(const QString& genre, const QString& nom, bool* trouvee) {
  InitialiserImagesIntegrees();
  if (trouvee) *trouvee = false;
  if (nom.isEmpty()) return QByteArray();
  const QString chemin = genre + QLatin1Char('/') + nom;
  const TypeModule enVigueur = ModuleRessourcesDe(ModuleExecutable());
  bool dansModule = false;
  if (enVigueur != ModuleExecutable()) {
    const QByteArray texte = RessourceBrute(enVigueur, chemin, &dansModule);
    if (dansModule) {
      const auto decode = QByteArray::fromBase64Encoding(texte.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
      if (decode) {
        if (trouvee) *trouvee = true;
        return *decode;
      }
    }
  }
  return RessourceBrute(ModuleExecutable(), chemin, trouvee);
}

TGraphique ChargerGraphiqueRessource(TClasseGraphique classe, const QString& nomRessource) {
  const QString nom = ModeDaltonien() && PossedeVarianteDaltonien(classe, nomRessource)
                          ? QStringLiteral("Daltonien") + nomRessource
                          : nomRessource;
  bool trouvee = false;
  const QByteArray octets = LireRessourceImage(GenreRessource(classe), nom, &trouvee);
  QImage image;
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
