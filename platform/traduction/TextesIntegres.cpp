/*
 * Parses a module's "DRC" resource into a table by identifier on first request and keeps it for
 * later ones, under one mutex.
 */
#include "platform/traduction/TextesIntegres.h"
#include "foundation/noyau/AnnotationsFils.h"

#include "foundation/texte/Encodages.h"
#include "foundation/texte/ListeDRC.h"
#include "platform/traduction/ModulesCharges.h"

const QHash<int32_t, QString>& TextesIntegres(TypeModule module) {
  static TMutex verrou;
  static QHash<TypeModule, QHash<int32_t, QString>> parModule;
  TVerrouMutex garde(verrou);
  auto it = parModule.find(module);
  // A module without the resource gets an empty table, which is kept too, so its listing is not
  // looked for again.
  if (it == parModule.end()) {
    QHash<int32_t, QString> textes;
    for (const TEntreeDRC& e : LireListeDRC(DepuisWindows1252(RessourceBrute(module, QStringLiteral("DRC")))))
      textes.insert(e.Identifiant, e.Texte);
    it = parModule.insert(module, textes);
  }
  return *it;
}

QString LoadStrModule(TypeModule module, int32_t identifiant, int longueurMax) {
  return TextesIntegres(module).value(identifiant).left(longueurMax);
}
