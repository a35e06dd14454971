#pragma once
// The program folder: the executable's folder, full path with a trailing
// "/", computed on first call and cached for the life of the process. The
// environment variable KV_REPERTOIRE_PROGRAMME moves it (tests, a writable
// folder for the service). Thread-safe.

#include <QString>

QString RepertoireExecutable();
