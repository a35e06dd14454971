#pragma once
// The seeds of a libFuzzer target (cmake/KvTargets.cmake, kv_add_fuzz).
//
// Each target may define EcrireGrainesFuzz: it makes its seeds with the
// project's own writers and hands each to `ecrire` (a file name, its bytes).
// The build runs every target once with KV_FUZZ_ECRIRE_CORPUS naming a
// folder: the target then writes its seeds there and ends before fuzzing.

#include <QByteArray>
#include <QString>
#include <functional>

using TEcrireGraineFuzz = std::function<void(const QString& nom, const QByteArray& octets)>;

void EcrireGrainesFuzz(const TEcrireGraineFuzz& ecrire);
