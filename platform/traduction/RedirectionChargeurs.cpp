/*
 * Answers requests for resource texts and for the module that supplies them. One path goes through
 * the translation dictionary; the other reads the program modules' own listings and ignores any
 * translation.
 */
#include "platform/traduction/RedirectionChargeurs.h"

#include "foundation/noyau/Exceptions.h"
#include "platform/traduction/ChangementDeLangue.h"
#include "platform/traduction/DictionnaireTraductions.h"
#include "platform/traduction/ModulesCharges.h"
#include "platform/traduction/TextesIntegres.h"

bool ChargerModuleLangueAuDemarrage() { return TChangementDeLangue::ChargerModuleAuDemarrage(); }

TypeModule LoadResourceModuleModifiee(const QString& nomFichierModule) {
  // Loading comes first so that the lookup sees a language module it attaches.
  ChargerModuleLangueAuDemarrage();
  for (const TypeModule module : ModulesProgramme())
    if (NomFichierModule(module) == nomFichierModule) {
      const TypeModule ressources = ModuleRessourcesDe(module);
      // A module that is still its own resource module has no language module, hence 0.
      return ressources == module ? 0 : ressources;
    }
  return 0;
}

QString LoadResStringModifiee(TypeModule module, int32_t identifiant) {
  return ChargerChaineRessource(identifiant, module);
}

QString LoadStrModifiee(int32_t identifiant) {
  for (const TypeModule module : ModulesProgramme()) {
    const QHash<int32_t, QString>& textes = TextesIntegres(module);
    // The first module holding the identifier wins, the executable before the others.
    if (const auto it = textes.constFind(identifiant); it != textes.cend()) return it->left(1023);
  }
  return QString();
}

QString FmtLoadStrModifiee(int32_t identifiant, std::initializer_list<TArgFormat> arguments) {
  return Format(LoadStrModifiee(identifiant), arguments);
}
