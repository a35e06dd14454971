/*
 * Holds a line as a direction and a point, and derives everything else on demand, so nothing has
 * to be refreshed when either changes. The coordinate lookups, the membership test and the
 * intersection start from the equation given by GetEquationForme, while DistancePoint builds a
 * perpendicular line and intersects it with this one.
 */
#include "controls/geometrie/Droite2D.h"

#include <cmath>

TDroite2D::TDroite2D(const TPoint2D& a, const TPoint2D& b, bool estVecteur) {
  if (estVecteur) ConstructFromVecteurAndPoint(a, b);
  else ConstructFrom2Point(a, b);
}

void TDroite2D::ConstructFrom2Point(const TPoint2D& p1, const TPoint2D& p2) {
  FVecteur = p2.Moins(p1);
  FPoint = p1;
}

void TDroite2D::ConstructFromVecteurAndPoint(const TPoint2D& vecteur, const TPoint2D& p1) {
  FVecteur = vecteur;
  FPoint = p1;
}

bool TDroite2D::GetEquationForme(double& a, double& b, double& c) const {
  if (FVecteur.EstVecteurNul()) {
    a = b = c = 0.0;
    return false;
  }
  a = FVecteur.Y();
  b = -FVecteur.X();
  // C is chosen so that the stored point satisfies the equation: through (0, 1) with direction (2,
  // 4), A = 4, B = -2 and C = 2, and x = 1 then gives y = 3.
  c = FVecteur.X() * FPoint.Y() - FVecteur.Y() * FPoint.X();
  return true;
}

bool TDroite2D::CalcYFromX(double x, double& y) const {
  double a, b, c;
  if (!GetEquationForme(a, b, c) || b == 0.0) return false;
  y = -(a * x + c) / b;
  return true;
}

bool TDroite2D::CalcXFromY(double y, double& x) const {
  double a, b, c;
  if (!GetEquationForme(a, b, c) || a == 0.0) return false;
  x = -(b * y + c) / a;
  return true;
}

bool TDroite2D::GetOrd0(double& ord0) const {
  if (FVecteur.EstVecteurNul()) return false;
  if (FVecteur.X() != 0.0) ord0 = FPoint.Y() - (FVecteur.Y() / FVecteur.X()) * FPoint.X();
  else ord0 = FPoint.X();
  return true;
}

bool TDroite2D::EstParallele(const TDroite2D& d) const {
  if (FVecteur.EstVecteurNul() || d.FVecteur.EstVecteurNul()) return false;
  // Unit copies make the tolerance compare directions whatever the vectors' lengths; the second
  // comparison accepts opposite directions.
  TPoint2D u1 = FVecteur;
  TPoint2D u2 = d.FVecteur;
  if (!u1.Normalise() || !u2.Normalise()) return false;
  return u1.EstEgalA(u2) || u1.EstEgalA(u2.Multiplie(-1.0));
}

bool TDroite2D::GetPointIntersection(const TDroite2D& d, TPoint2D& point) const {
  if (FVecteur.EstVecteurNul() || d.FVecteur.EstVecteurNul() || EstParallele(d)) return false;
  double a1, b1, c1, a2, b2, c2;
  if (!GetEquationForme(a1, b1, c1) || !d.GetEquationForme(a2, b2, c2)) return false;
  const double det = a1 * b2 - a2 * b1;
  if (det == 0.0) return false;
  // Cramer's rule on the two equations; the test above keeps the division defined.
  point = TPoint2D((b1 * c2 - c1 * b2) / det, (a2 * c1 - a1 * c2) / det);
  return true;
}

bool TDroite2D::IsPointBelongTo(const TPoint2D& p) const {
  double a, b, c;
  if (!GetEquationForme(a, b, c)) return false;
  return std::fabs(a * p.X() + b * p.Y() + c) <= ToleranceGeometrie;
}

bool TDroite2D::DistancePoint(const TPoint2D& p, double& distance, TPoint2D* pied) const {
  TPoint2D normal;
  if (!GetVecteurNormal(&normal, true)) return false;
  // For the line y = 0 with direction (1, 0) and p = (3, 4), the normal is (0, -1), the foot (3,
  // 0) and the distance 4.
  const TDroite2D perpendiculaire(normal, p, true);
  TPoint2D intersection;
  if (!GetPointIntersection(perpendiculaire, intersection)) return false;
  distance = intersection.Moins(p).Norme();
  if (pied) *pied = intersection;
  return true;
}
