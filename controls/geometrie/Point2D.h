#pragma once
// A point or vector of the plane, in double precision. A value: the
// operations that make a new point return it.
// Approximate comparisons use ToleranceGeometrie, absolute, per coordinate.

inline constexpr double ToleranceGeometrie = 1e-9;

class TPoint2D {
 public:
  TPoint2D() = default;
  TPoint2D(double x, double y) : FCoord{x, y} {}

  double X() const { return FCoord[0]; }
  double Y() const { return FCoord[1]; }
  void SetX(double x) { FCoord[0] = x; }
  void SetY(double y) { FCoord[1] = y; }
  double Coord(int index) const { return FCoord[index]; }
  void SetCoord(int index, double valeur) { FCoord[index] = valeur; }

  void Assign(const TPoint2D& p) { *this = p; }
  TPoint2D Plus(const TPoint2D& p) const { return {X() + p.X(), Y() + p.Y()}; }
  TPoint2D Moins(const TPoint2D& p) const { return {X() - p.X(), Y() - p.Y()}; }
  void PlusEgale(const TPoint2D& p) { *this = Plus(p); }
  void MoinsEgale(const TPoint2D& p) { *this = Moins(p); }
  double ProduitScalaire(const TPoint2D& p) const { return X() * p.X() + Y() * p.Y(); }
  TPoint2D Multiplie(double f) const { return {X() * f, Y() * f}; }
  void MultiplieEgale(double f) { *this = Multiplie(f); }
  // A factor of exactly 0 leaves the coordinates as they are.
  TPoint2D Divise(double f) const;
  void DiviseEgale(double f) { *this = Divise(f); }

  bool EstEgalA(const TPoint2D& p) const;
  void SetNull() { *this = TPoint2D(); }
  // Exact: (1e-12, 0) is not null.
  bool EstVecteurNul() const { return X() == 0.0 && Y() == 0.0; }
  // (y, -x), normalised when `norme`; false for the null vector or no target.
  bool GetVecteurNormal(TPoint2D* normal, bool norme) const;
  // Rotated by `angle` radians; false for the null vector or no target.
  bool GetVecteurRotated(TPoint2D* tourne, double angle) const;
  double Norme() const;
  // False, and unchanged, when the norm is within the tolerance of 0.
  bool Normalise();

  static double Determinant(double v1x, double v1y, double v2x, double v2y) { return v1x * v2y - v1y * v2x; }
  static double Determinant(const TPoint2D& v1, const TPoint2D& v2) {
    return Determinant(v1.X(), v1.Y(), v2.X(), v2.Y());
  }

 private:
  double FCoord[2] = {0.0, 0.0};
};
