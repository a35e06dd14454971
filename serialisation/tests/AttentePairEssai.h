#pragma once
// A calling peer in another process over a loopback TCP connection, on the
// test's side: started on the listening port, waited for under a watchdog.

#include <QStringList>

#include "foundation/tests/ProcessusEssai.h"

using TFinPairEssai = TFinProcessusEssai;

// The test: starts the helper program on the port (then `autres`) and runs
// the event loop until it ends (killed after 120 s).
inline TFinPairEssai AttendrePairEssai(const QString& programme, quint16 port, const QStringList& autres = {}) {
  TProcessusEssai pair;
  if (!pair.Demarrer(programme, QStringList{QString::number(port)} + autres)) return {};
  return pair.AttendreFin(120000);
}
