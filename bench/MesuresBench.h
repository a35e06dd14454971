#pragma once
// What the file benchmarks share: the process's resident memory, a file
// written by a child process, and the reference of reading its bytes.

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <cstring>
#include <fstream>
#include <string>

// A "VmHWM:"-like value of /proc/self/status in kB, -1 without it.
inline int64_t ValeurStatutProcessusBench(const char* cle) {
  std::ifstream statut("/proc/self/status");
  std::string ligne;
  while (std::getline(statut, ligne))
    if (ligne.rfind(cle, 0) == 0) return std::stoll(ligne.substr(std::strlen(cle)));
  return -1;
}

// Resets the peak resident memory (VmHWM) to the current one.
inline void RemettrePicResidentBench() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Runs the writing in a child process, so that its memory is not counted in
// the peak of what is measured afterwards.
template <class FEcriture>
void EcrireDansEnfantBench(FEcriture ecrire) {
  const pid_t enfant = ::fork();
  if (enfant == 0) {
    ecrire();
    ::_exit(0);
  }
  int statut = 0;
  ::waitpid(enfant, &statut, 0);
}

// The reference: reading the file's bytes in one go.
inline void LireFichierReferenceBench(benchmark::State& etat, const QString& chemin) {
  for (auto _ : etat) {
    QFile f(chemin);
    f.open(QIODevice::ReadOnly);
    benchmark::DoNotOptimize(f.readAll());
  }
}
