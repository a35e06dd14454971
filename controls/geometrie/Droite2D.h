#pragma once
// A straight line of the plane: a direction vector and one of its points.
// Its equation is A·x + B·y + C = 0 with A = vy, B = -vx, C = vx·py - vy·px.
// A null direction makes every question about the line answer false.

#include "controls/geometrie/Point2D.h"

class TDroite2D {
 public:
  TDroite2D() = default;
  // With `estVecteur`: the direction `a` through the point `b`; without: the
  // line from point `a` to point `b` (direction b - a, point a).
  TDroite2D(const TPoint2D& a, const TPoint2D& b, bool estVecteur);

  const TPoint2D& Vecteur() const { return FVecteur; }
  const TPoint2D& Point() const { return FPoint; }
  void SetVecteur(const TPoint2D& v) { FVecteur = v; }
  void SetPoint(const TPoint2D& p) { FPoint = p; }

  void Assign(const TDroite2D& d) { *this = d; }
  void ConstructFrom2Point(const TPoint2D& p1, const TPoint2D& p2);
  void ConstructFromVecteurAndPoint(const TPoint2D& vecteur, const TPoint2D& p1);

  bool GetEquationForme(double& a, double& b, double& c) const;
  bool CalcYFromX(double x, double& y) const;
  bool CalcXFromY(double y, double& x) const;
  // The y-intercept, or the x of a vertical line.
  bool GetOrd0(double& ord0) const;
  bool EstParallele(const TDroite2D& d) const;
  bool GetPointIntersection(const TDroite2D& d, TPoint2D& point) const;
  bool GetVecteurNormal(TPoint2D* normal, bool norme) const { return FVecteur.GetVecteurNormal(normal, norme); }
  bool IsPointBelongTo(const TPoint2D& p) const;
  // The distance from `p` to the line, and the foot of the perpendicular when `pied` is given.
  bool DistancePoint(const TPoint2D& p, double& distance, TPoint2D* pied) const;

 private:
  TPoint2D FVecteur;
  TPoint2D FPoint;
};
