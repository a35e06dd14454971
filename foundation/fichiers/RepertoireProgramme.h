#pragma once
// The program's own file, and the program folder (RepertoireExecutable,
// moved by the environment variable KV_REPERTOIRE_PROGRAMME). Thread-safe.

#include <QString>

#include "foundation/fichiers/RepertoireExecutable.h"

inline constexpr const char* VariableRepertoireProgramme = "KV_REPERTOIRE_PROGRAMME";

// The executable's full path.
QString CheminExecutable();
// Adds a trailing "/" when missing (the empty text stays empty).
QString AvecSeparateurFinal(const QString& dossier);
