// libFuzzer target of the settings file ("kvcontroleur.xcfg"): whatever the
// bytes, the store reads the file or puts it aside and starts empty, never a
// crash, a leak or a huge allocation; settings that read are saved (in
// UTF-8) and the next start reads the same settings.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "foundation/fuzz/GrainesFuzz.h"
#include "platform/reglages/PersistanceParametresApplicatif.h"

namespace {

QString FichierParametresFuzz() {
  static QTemporaryDir dossier;
  return dossier.filePath(QStringLiteral("kvcontroleur.xcfg"));
}

// False when the file could not be written whole (a full disk: nothing to learn).
bool EcrireFichierFuzz(const QString& chemin, const QByteArray& octets) {
  QFile f(chemin);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octets) == octets.size() && f.flush();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString chemin = FichierParametresFuzz();
  QDir dossier = QFileInfo(chemin).dir();
  for (const QString& nom : dossier.entryList(QDir::Files | QDir::Hidden)) dossier.remove(nom);
  if (!EcrireFichierFuzz(chemin, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))) return 0;
  IPtr<TPersistanceParametresApplicatif> store(::Creer<TPersistanceParametresApplicatif>(chemin, nullptr));
  if (!QFileInfo::exists(chemin)) return 0;  // put aside: the settings start empty
  const QString lu = store->GetNoeudRacine().XML();
  if (!store->Sauver()) std::abort();
  IPtr<TPersistanceParametresApplicatif> relu(::Creer<TPersistanceParametresApplicatif>(chemin, nullptr));
  if (!QFileInfo::exists(chemin) || relu->GetNoeudRacine().XML() != lu) {
    std::fprintf(stderr, "settings not read back:\n%s\n", qPrintable(lu));
    std::abort();
  }
  return 0;
}

// Settings files as the store writes them, and as other encodings declare them.
void EcrireGrainesFuzz(const TEcrireGraineFuzz& ecrire) {
  const QString chemin = FichierParametresFuzz();
  QFile::remove(chemin);
  {
    IPtr<TPersistanceParametresApplicatif> store(::Creer<TPersistanceParametresApplicatif>(chemin, nullptr));
    TNoeudXML section = store->GetNoeud(QStringLiteral("CONNEXIONCONTROLEUR"), 1, true);
    section.AjouterFils(section.Document().CreerElement(QStringLiteral("AdresseEcoute")))
        .DefinirTexte(QStringLiteral("0.0.0.0"));
    TNoeudXML autre = store->GetNoeud(QStringLiteral("ControleurActiviteUtilisateur"), 2, true);
    autre.AjouterFils(autre.Document().CreerElement(QStringLiteral("Delai"))).DefinirTexte(QStringLiteral("180"));
    autre.DefinirAttribut(QStringLiteral("Texte"), QStringLiteral("élève <&> \"x\""));
    store->Sauver();
  }
  QFile f(chemin);
  if (f.open(QIODevice::ReadOnly)) ecrire(QStringLiteral("ecrit"), f.readAll());
  ecrire(QStringLiteral("utf7"), "<?xml version=\"1.0\" encoding=\"UTF7\"?><ROOT><S>+AOk-l+AOg-ve</S></ROOT>");
  ecrire(QStringLiteral("cp1252"),
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><ROOT><S VERSION=\"3\">\xE9\x80</S></ROOT>");
}
