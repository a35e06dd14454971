// libFuzzer target of the registry hive file: whatever the bytes, reading
// gives a hive or a refusal with its reason, never a crash, a leak or a huge
// allocation; a hive that reads is written and reads back the same.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "foundation/fuzz/GrainesFuzz.h"
#include "platform/reglages/FormatRegistreXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray octets(reinterpret_cast<const char*>(data), qsizetype(size));
  TCleRegistre racine;
  QString raison;
  if (!LireRucheXml(octets, racine, raison)) return 0;
  TCleRegistre relue;
  if (!LireRucheXml(EcrireRucheXml(racine, TypeRuche::Utilisateur), relue, raison) || !(relue == racine)) {
    std::fprintf(stderr, "hive not read back: %s\n", qPrintable(raison));
    std::abort();
  }
  return 0;
}

// Hives of each kind of value, nested keys, names and texts to escape.
void EcrireGrainesFuzz(const TEcrireGraineFuzz& ecrire) {
  TCleRegistre racine;
  bool cree = false;
  TCleRegistre& controleur =
      racine.TrouverOuCreer({QStringLiteral("Software"), QStringLiteral("Brenmoor"), QStringLiteral("Korvane"),
                             QStringLiteral("Controleur")},
                            cree);
  controleur.DefinirValeur(QStringLiteral("Nom <&> \"é\""), TValeurRegistre::DeChaine(QStringLiteral("a\r\nb\t€")));
  controleur.DefinirValeur(QStringLiteral("Port"), TValeurRegistre::DeEntier(49300));
  controleur.DefinirValeur(QStringLiteral("Bloc"), TValeurRegistre::DeBinaire(QByteArray("\x00\xFF\x10", 3)));
  controleur.DefinirValeur(QStringLiteral("Liste"),
                           TValeurRegistre::DeMultiChaine({QStringLiteral("un"), QString(), QStringLiteral("trois")}));
  TCleRegistre& connexion = controleur.TrouverOuCreer({QStringLiteral("Connexion")}, cree);
  connexion.DefinirValeur(QString(), TValeurRegistre::DeChaine(QString()));
  ecrire(QStringLiteral("utilisateur"), EcrireRucheXml(racine, TypeRuche::Utilisateur));
  ecrire(QStringLiteral("machine"), EcrireRucheXml(racine, TypeRuche::Machine));
  ecrire(QStringLiteral("vide"), EcrireRucheXml(TCleRegistre(), TypeRuche::Utilisateur));
}
