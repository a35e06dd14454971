#pragma once
// Where the loaders of texts answer from.
//
// There is no loader to patch here: every resource string of the program is
// read through ChargerChaine() (foundation/noyau/ChainesRessource.h), which the
// translation dictionary feeds, and the build embeds the program's
// resource-string listing (":/DRC", cmake/KvDrc.cmake). What remains of the
// loaders are these functions:
//   - ChargerModuleLangueAuDemarrage(): at start, loads the "Defaut" module
//     of Config.lng (after its update when an update path is set) and
//     attaches it; any failure leaves the program on its own texts, until the
//     start-up check (VerifierModuleDeRessources) refuses to go on;
//   - LoadResourceModuleModifiee(): the same, answering the resource module
//     now set for the program module of that file name;
//   - LoadResStringModifiee(): a resource string by (module, identifier),
//     through the dictionary;
//   - LoadStrModifiee() / FmtLoadStrModifiee(): a program module's own
//     built-in text by identifier, the language module not asked.
// Forms are code here and are never read from a language module.
// Main thread for the first two; the others from any thread.

#include <QString>
#include <cstdint>
#include <initializer_list>

#include "foundation/dates/Format.h"
#include "foundation/texte/TableTraductions.h"

bool ChargerModuleLangueAuDemarrage();
TypeModule LoadResourceModuleModifiee(const QString& nomFichierModule);
QString LoadResStringModifiee(TypeModule module, int32_t identifiant);
QString LoadStrModifiee(int32_t identifiant);
QString FmtLoadStrModifiee(int32_t identifiant, std::initializer_list<TArgFormat> arguments);
