#pragma once
// A piecewise-linear curve through points of distinct x, kept in increasing x.
// Between two points it follows their segment; before the first point and
// after the last it extends the first and the last segment; at an inner
// point's x it uses the segment that starts there.

#include <vector>

#include "controls/geometrie/Droite2D.h"

class TDroitesParMorceaux {
 public:
  // A point whose x is already present is ignored (the first one given stays).
  void AjoutePoint(double x, double y);
  // False with fewer than two points.
  bool CalculeYFromX(double x, double& y);
  void Clear();
  int NombrePoints() const { return int(FListePoints.size()); }
  const std::vector<TPoint2D>& Points() const { return FListePoints; }

 private:
  std::vector<TPoint2D> FListePoints;
  std::vector<TDroite2D> FListeEquations;  // built on demand, one per segment
};
