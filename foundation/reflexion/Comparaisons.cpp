#include "foundation/reflexion/Comparaisons.h"

#include <QCollator>
#include <QLocale>
#include <cmath>
#include <cstring>

namespace {
template <class T>
bool Trois(const T& a, const T& b, int& resultat) {
  resultat = a < b ? -1 : (b < a ? 1 : 0);
  return resultat != 0;
}

QCollator& Collateur(bool sansCasse) {
  // QCollator is not safe to share between threads: one pair per thread.
  thread_local QCollator avecCasse = [] {
    QCollator c(QLocale(QLocale::French, QLocale::France));
    c.setCaseSensitivity(Qt::CaseSensitive);
    return c;
  }();
  thread_local QCollator sansCasseCollateur = [] {
    QCollator c(QLocale(QLocale::French, QLocale::France));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  return sansCasse ? sansCasseCollateur : avecCasse;
}
}  // namespace

int ComparerTexteUtilisateur(const QString& a, const QString& b, bool sansCasse) {
  const int r = Collateur(sansCasse).compare(a, b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int ComparerReelsAvecTolerance(double a, double b, double tolerance) {
  if (std::isnan(a) || std::isnan(b)) return 1;
  if (a == b) return 0;
  if (std::isinf(a) || std::isinf(b)) return a < b ? -1 : 1;
  const double ecart = std::max(std::min(std::fabs(a), std::fabs(b)) * tolerance, tolerance);
  if (std::fabs(a - b) <= ecart) return 0;
  return a < b ? -1 : 1;
}

bool ComparerBooleens(bool a, bool b, int& resultat) { return Trois(a, b, resultat); }
bool ComparerCardinaux(uint32_t a, uint32_t b, int& resultat) { return Trois(a, b, resultat); }
bool ComparerOctets(uint8_t a, uint8_t b, int& resultat) { return Trois(a, b, resultat); }
bool ComparerReels(double a, double b, int& resultat) { return Trois(a, b, resultat); }

bool ComparerTampons(const void* a, const void* b, std::size_t longueur, int& resultat) {
  const int r = longueur ? std::memcmp(a, b, longueur) : 0;
  resultat = r < 0 ? -1 : (r > 0 ? 1 : 0);
  return resultat != 0;
}

bool ComparerChainesSansCasse(const QString& a, const QString& b, int& resultat) {
  resultat = ComparerTexteUtilisateur(a, b, true);
  return resultat != 0;
}

bool ComparerChaines(const QString& a, const QString& b, int& resultat) {
  resultat = ComparerTexteUtilisateur(a, b, false);
  return resultat != 0;
}
