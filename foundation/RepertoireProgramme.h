#pragma once
// The program's own file and folder.
//
// Files "next to the executable" live in the program folder: the folder of
// the executable, or the folder named by the environment variable
// KV_REPERTOIRE_PROGRAMME when it is set (tests, a service whose binary
// folder is not writable). Thread-safe.

#include <QString>

inline constexpr const char* VariableRepertoireProgramme = "KV_REPERTOIRE_PROGRAMME";

// The executable's full path.
QString CheminExecutable();
// The program folder, absolute, with a trailing "/".
QString RepertoireExecutable();
// Adds a trailing "/" when missing (the empty text stays empty).
QString AvecSeparateurFinal(const QString& dossier);
