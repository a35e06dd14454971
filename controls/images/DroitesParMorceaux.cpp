/*
 * Evaluates a curve from sorted points; adding a point empties the segment equations, and the next
 * evaluation rebuilds them.
 */
#include "controls/images/DroitesParMorceaux.h"

void TDroitesParMorceaux::AjoutePoint(double x, double y) {
  auto it = FListePoints.begin();
  for (; it != FListePoints.end(); ++it) {
    if (it->X() == x) return;
    if (it->X() > x) break;
  }
  FListePoints.insert(it, TPoint2D(x, y));
  FListeEquations.clear();
}

bool TDroitesParMorceaux::CalculeYFromX(double x, double& y) {
  if (FListeEquations.empty()) {
    if (FListePoints.size() < 2) return false;
    for (std::size_t i = 0; i + 1 < FListePoints.size(); ++i)
      FListeEquations.emplace_back(FListePoints[i], FListePoints[i + 1], false);
  }
  // The last segment is the default: with points at x = 0, 10 and 20, x = 25 keeps segment 1, and
  // x = 10 selects it too.
  std::size_t segment = FListeEquations.size() - 1;
  for (std::size_t i = 0; i < FListeEquations.size(); ++i) {
    if (FListePoints[i + 1].X() > x) {
      segment = i;
      break;
    }
  }
  return FListeEquations[segment].CalcYFromX(x, y);
}

void TDroitesParMorceaux::Clear() {
  FListePoints.clear();
  FListeEquations.clear();
}
