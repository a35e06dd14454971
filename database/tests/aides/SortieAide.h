#pragma once
// What a helper program prints: one line, flushed at once for the test reading it.

#include <QString>
#include <cstdio>

inline void EcrireLigneAide(const QString& ligne) {
  std::fputs(ligne.toUtf8().constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
