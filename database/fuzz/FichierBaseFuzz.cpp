// libFuzzer target of the base-file reader: whatever the bytes, reading a
// base file gives its data or a clear error (an Exception), never a crash,
// a leak or a huge allocation.

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "database/tests/BaseFichierEssai.h"
#include "foundation/fuzz/GrainesFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool enregistre = [] {
    EssaiFichierBase::EnregistrerEssaiFichierBase();
    return true;
  }();
  (void)enregistre;
  EssaiFichierBase::LireOctetsBaseEssai(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  return 0;
}

// Base files as the writer makes them: the datums "A" and "B" written whole,
// then with commands appended.
void EcrireGrainesFuzz(const TEcrireGraineFuzz& ecrire) {
  EssaiFichierBase::EnregistrerEssaiFichierBase();
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("essai.base"));
  EssaiFichierBase::TBaseFichierEssai base;
  base.Ajouter(QStringLiteral("A"), {1, 2, 3});
  EssaiFichierBase::TDonneeEntiers* b = base.Ajouter(QStringLiteral("B"), {-7});
  IPtr<IResultat> erreur;
  base.Fichier->SetNomFichier(chemin, true, erreur);
  base.Fichier->Creer(TypeModeOuvertureFichier::GOF_LectureEcriture, erreur);
  base.Fichier->Ecrire(nullptr, nullptr, true, erreur);
  const auto lire = [&] {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  ecrire(QStringLiteral("entiere"), lire());
  base.Valider(b, {4, 5});
  base.Valider(b, {6});
  ecrire(QStringLiteral("commandes"), lire());
}
