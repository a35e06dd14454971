/*
 * Computes the vector operations that need a guard against zero or a tolerance, Normalise relying
 * on Norme and Divise.
 */
#include "controls/geometrie/Point2D.h"

#include <cmath>

TPoint2D TPoint2D::Divise(double f) const {
  if (f == 0.0) return *this;
  return {X() / f, Y() / f};
}

bool TPoint2D::EstEgalA(const TPoint2D& p) const {
  return std::fabs(X() - p.X()) <= ToleranceGeometrie && std::fabs(Y() - p.Y()) <= ToleranceGeometrie;
}

bool TPoint2D::GetVecteurNormal(TPoint2D* normal, bool norme) const {
  if (EstVecteurNul() || !normal) return false;
  *normal = TPoint2D(Y(), -X());
  if (norme) normal->Normalise();
  return true;
}

bool TPoint2D::GetVecteurRotated(TPoint2D* tourne, double angle) const {
  if (EstVecteurNul() || !tourne) return false;
  // Both coordinates are computed before the assignment, so the target may be this vector itself.
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  *tourne = TPoint2D(X() * c - Y() * s, X() * s + Y() * c);
  return true;
}

double TPoint2D::Norme() const {
  const double ax = std::fabs(X());
  const double ay = std::fabs(Y());
  const double grand = std::fmax(ax, ay);
  if (grand == 0.0) return 0.0;
  // Factoring out the larger coordinate keeps the squares from overflowing or vanishing at extreme
  // values: for (3, 4), 4 × sqrt(1 + 0.75²) = 5.
  const double rapport = std::fmin(ax, ay) / grand;
  return grand * std::sqrt(1.0 + rapport * rapport);
}

bool TPoint2D::Normalise() {
  const double n = Norme();
  if (std::fabs(n) <= ToleranceGeometrie) return false;
  DiviseEgale(n);
  return true;
}
