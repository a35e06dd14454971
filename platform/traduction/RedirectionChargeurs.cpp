#include "platform/traduction/RedirectionChargeurs.h"

#include <QHash>
#include <mutex>

#include "foundation/texte/Encodages.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/texte/ListeDRC.h"
#include "platform/traduction/ChangementDeLangue.h"
#include "platform/traduction/DictionnaireTraductions.h"
#include "platform/traduction/ModulesCharges.h"

namespace {

// The built-in texts of each program module by identifier, read once.
const QHash<int32_t, QString>& TextesIntegres(TypeModule module) {
  static std::mutex verrou;
  static QHash<TypeModule, QHash<int32_t, QString>> parModule;
  std::lock_guard garde(verrou);
  auto it = parModule.find(module);
  if (it == parModule.end()) {
    QHash<int32_t, QString> textes;
    for (const TEntreeDRC& e : LireListeDRC(DepuisWindows1252(RessourceBrute(module, QStringLiteral("DRC")))))
      textes.insert(e.Identifiant, e.Texte);
    it = parModule.insert(module, textes);
  }
  return *it;
}

}  // namespace

bool ChargerModuleLangueAuDemarrage() { return TChangementDeLangue::ChargerModuleAuDemarrage(); }

TypeModule LoadResourceModuleModifiee(const QString& nomFichierModule) {
  ChargerModuleLangueAuDemarrage();
  for (const TypeModule module : ModulesProgramme())
    if (NomFichierModule(module) == nomFichierModule) {
      const TypeModule ressources = ModuleRessourcesDe(module);
      return ressources == module ? 0 : ressources;
    }
  return 0;
}

QString LoadResStringModifiee(TypeModule module, int32_t identifiant) {
  return ChargerChaineRessource(identifiant, module);
}

QString LoadStrModule(TypeModule module, int32_t identifiant, int longueurMax) {
  return TextesIntegres(module).value(identifiant).left(longueurMax);
}

QString LoadStrModifiee(int32_t identifiant) {
  for (const TypeModule module : ModulesProgramme()) {
    const QHash<int32_t, QString>& textes = TextesIntegres(module);
    if (const auto it = textes.constFind(identifiant); it != textes.cend()) return it->left(1023);
  }
  return QString();
}

QString FmtLoadStrModifiee(int32_t identifiant, std::initializer_list<TArgFormat> arguments) {
  return Format(LoadStrModifiee(identifiant), arguments);
}
