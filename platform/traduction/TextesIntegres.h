#pragma once
// The built-in texts of the program modules: each module's resource-string
// listing (":/DRC", cmake/KvDrc.cmake), read once, by identifier. The
// translation dictionary falls back on them and the loaders answer from them.
// Any thread.

#include <QHash>
#include <QString>
#include <cstdint>

#include "foundation/texte/TableTraductions.h"

const QHash<int32_t, QString>& TextesIntegres(TypeModule module);

// The built-in text of `identifiant` in a program module's listing, cut to
// `longueurMax` characters; empty when the module has none.
QString LoadStrModule(TypeModule module, int32_t identifiant, int longueurMax);
