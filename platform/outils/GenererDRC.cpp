// Build tool: the program's resource-string listing and its default language module.
//   GenererDRC --drc <listing to write> <file listing the sources, one a line>
//   GenererDRC --module <module to write> <locale> <file listing the sources>
// Reads the RESOURCESTRING declarations of the sources and writes the
// listing (foundation/texte/ListeDRC.h), or a language module holding every
// declared text as it is (docs/formats/module-langue.md). A file whose
// content would not change is left alone.

#include <QFile>
#include <QList>
#include <cstdio>
#include <cstring>

#include "foundation/noyau/Exceptions.h"
#include "foundation/texte/DeclarationsChainesRessource.h"
#include "foundation/texte/ListeDRC.h"
#include "platform/traduction/ModulesCharges.h"

namespace {

QList<TDeclarationChaineRessource> LireDeclarations(const char* fichierSources) {
  QFile liste(QString::fromLocal8Bit(fichierSources));
  if (!liste.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("cannot read %1").arg(liste.fileName()));
  QList<TDeclarationChaineRessource> declarations;
  for (const QByteArray& ligne : liste.readAll().split('\n')) {
    const QByteArray chemin = ligne.trimmed();
    if (chemin.isEmpty()) continue;
    QFile source(QString::fromLocal8Bit(chemin));
    if (!source.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("cannot read %1").arg(source.fileName()));
    declarations += ExtraireDeclarationsChaines(source.readAll());
  }
  return FusionnerDeclarationsChaines(declarations);
}

void Ecrire(const char* chemin, const QByteArray& contenu) {
  QFile sortie(QString::fromLocal8Bit(chemin));
  if (sortie.open(QIODevice::ReadOnly) && sortie.readAll() == contenu) return;
  sortie.close();
  if (!sortie.open(QIODevice::WriteOnly | QIODevice::Truncate) || sortie.write(contenu) != contenu.size())
    throw Exception(QStringLiteral("cannot write %1").arg(sortie.fileName()));
}

}  // namespace

int main(int argc, char* argv[]) {
  try {
    if (argc == 4 && std::strcmp(argv[1], "--drc") == 0) {
      Ecrire(argv[2], EcrireListeDRC(LireDeclarations(argv[3])));
      return 0;
    }
    if (argc == 5 && std::strcmp(argv[1], "--module") == 0) {
      QList<std::pair<QString, QString>> chaines;
      for (const TDeclarationChaineRessource& d : LireDeclarations(argv[4]))
        if (!d.Texte.isEmpty()) chaines.append({d.Nom, d.Texte});
      Ecrire(argv[2], EcrireModuleLangue(chaines, QString::fromLocal8Bit(argv[3])));
      return 0;
    }
    std::fprintf(stderr, "usage: GenererDRC --drc <listing> <sources> | --module <module> <locale> <sources>\n");
    return 2;
  } catch (const Exception& e) {
    std::fprintf(stderr, "GenererDRC: %s\n", e.what());
    return 1;
  }
}
