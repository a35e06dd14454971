#include "foundation/reflexion/Comparaisons.h"

#include <QCollator>
#include <QLocale>
#include <QStringView>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

namespace {
template <class T>
bool Trois(const T& a, const T& b, int& resultat) {
  resultat = a < b ? -1 : (b < a ? 1 : 0);
  return resultat != 0;
}

int SigneComparaison(int r) { return r < 0 ? -1 : (r > 0 ? 1 : 0); }

QCollator CollateurFrancais(Qt::CaseSensitivity casse) {
  QCollator c(QLocale(QLocale::French, QLocale::France));
  c.setCaseSensitivity(casse);
  return c;
}

QCollator& Collateur(bool sansCasse) {
  // QCollator is not safe to share between threads: one per thread and mode.
  if (sansCasse) {
    thread_local QCollator sansCasseCollateur = CollateurFrancais(Qt::CaseInsensitive);
    return sansCasseCollateur;
  }
  thread_local QCollator avecCasse = CollateurFrancais(Qt::CaseSensitive);
  return avecCasse;
}

// Printable ASCII, U+0020..U+007E.
constexpr unsigned PremierAscii = 0x20;
constexpr unsigned NombreAscii = 95;
using RangsAscii = std::array<uint8_t, NombreAscii>;

// A collator's order on the printable ASCII characters. `Rangs` are the ranks
// without the case (the characters it finds equal then share one);
// `RangsCasse`, for a case-sensitive collator, its order of the single
// characters, which breaks the ties of texts equal by `Rangs`.
struct TableRangsAscii {
  bool Active = false;
  bool AvecCasse = false;
  RangsAscii Rangs{};
  RangsAscii RangsCasse{};
};

// The texts are read eight characters at a time (the compiler's vectors: SSE2
// on x86-64), or four in a word.
using HuitCaracteres = uint16_t __attribute__((vector_size(16)));

HuitCaracteres HuitCaracteresEn(const char16_t* p) {
  HuitCaracteres v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

uint64_t QuatreCaracteresEn(const char16_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Its lanes not zero where a character is not printable ASCII.
HuitCaracteres HorsAsciiImprimable(HuitCaracteres v) {
  return reinterpret_cast<HuitCaracteres>(v - static_cast<uint16_t>(PremierAscii) >=
                                          static_cast<uint16_t>(NombreAscii));
}

// Not zero when one of four characters is not printable ASCII: above U+007F,
// or else below U+0020 (+0x60 leaves bit 7 clear) or U+007F (+1 sets it). A
// carry between characters comes only from one above U+007F.
uint64_t HorsAsciiImprimable(uint64_t v) {
  constexpr uint64_t hauts = 0xFF80FF80FF80FF80, bits7 = 0x0080008000800080;
  return (v & hauts) | (~(v + 0x0060006000600060) & bits7) | ((v + 0x0001000100010001) & bits7);
}

// Eight characters or more, up to 32 without a branch on the length: four
// blocks, overlapping towards the end, then one more per eight characters.
HuitCaracteres HorsAsciiImprimableLong(const char16_t* p, qsizetype n) {
  const qsizetype dernier = n - 8;
  HuitCaracteres hors = HorsAsciiImprimable(HuitCaracteresEn(p)) |
                        HorsAsciiImprimable(HuitCaracteresEn(p + std::min<qsizetype>(8, dernier))) |
                        HorsAsciiImprimable(HuitCaracteresEn(p + std::min<qsizetype>(16, dernier))) |
                        HorsAsciiImprimable(HuitCaracteresEn(p + dernier));
  for (qsizetype i = 24; i < dernier; i += 8) hors |= HorsAsciiImprimable(HuitCaracteresEn(p + i));
  return hors;
}

bool AucunHorsAscii(HuitCaracteres hors) {
  uint64_t moities[2];
  std::memcpy(moities, &hors, sizeof moities);
  return (moities[0] | moities[1]) == 0;
}

bool EstAsciiImprimable(QStringView texte) {
  const char16_t* p = texte.utf16();
  const qsizetype n = texte.size();
  if (n >= 8) return AucunHorsAscii(HorsAsciiImprimableLong(p, n));
  if (n >= 4)
    return (HorsAsciiImprimable(QuatreCaracteresEn(p)) | HorsAsciiImprimable(QuatreCaracteresEn(p + n - 4))) == 0;
  for (qsizetype i = 0; i < n; ++i)
    if (static_cast<unsigned>(p[i]) - PremierAscii >= NombreAscii) return false;
  return true;
}

// Both texts, read together when both have eight characters or more.
bool SontAsciiImprimables(QStringView a, QStringView b) {
  if (a.size() >= 8 && b.size() >= 8)
    return AucunHorsAscii(HorsAsciiImprimableLong(a.utf16(), a.size()) | HorsAsciiImprimableLong(b.utf16(), b.size()));
  return EstAsciiImprimable(a) && EstAsciiImprimable(b);
}

unsigned IndiceAscii(QChar c) { return c.unicode() - PremierAscii; }

// Both texts printable ASCII. The ranks decide at the first character that
// differs by them, then the shorter text is the smaller; texts equal so far
// differ only by the case of some letters, and the first such letter decides
// by its collator order (ICU's tertiary level: "ab" < "aB" < "Ab" < "AB").
int ComparerAsciiParRangs(const TableRangsAscii& table, QStringView a, QStringView b) {
  const qsizetype commune = std::min(a.size(), b.size());
  // The same characters have the same ranks: skip them.
  qsizetype debut = 0;
  while (debut + 4 <= commune) {
    const uint64_t ecart = QuatreCaracteresEn(a.utf16() + debut) ^ QuatreCaracteresEn(b.utf16() + debut);
    if (ecart != 0) {
      if constexpr (std::endian::native == std::endian::little) debut += std::countr_zero(ecart) / 16;
      break;
    }
    debut += 4;
  }
  while (debut < commune && a[debut] == b[debut]) ++debut;
  for (qsizetype i = debut; i < commune; ++i) {
    const uint8_t ra = table.Rangs[IndiceAscii(a[i])], rb = table.Rangs[IndiceAscii(b[i])];
    if (ra != rb) return ra < rb ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  if (table.AvecCasse)
    for (qsizetype i = debut; i < commune; ++i) {
      const uint8_t ra = table.RangsCasse[IndiceAscii(a[i])], rb = table.RangsCasse[IndiceAscii(b[i])];
      if (ra != rb) return ra < rb ? -1 : 1;
    }
  return 0;
}

// The 95 characters sorted by the collator, numbered in that order; the
// characters it finds equal share a number.
RangsAscii RangerCaracteres(const QCollator& collateur) {
  std::array<QString, NombreAscii> caracteres;
  std::array<uint8_t, NombreAscii> ordre{};
  for (unsigned i = 0; i < NombreAscii; ++i) {
    caracteres[i] = QChar(static_cast<char16_t>(PremierAscii + i));
    ordre[i] = static_cast<uint8_t>(i);
  }
  std::stable_sort(ordre.begin(), ordre.end(),
                   [&](uint8_t x, uint8_t y) { return collateur.compare(caracteres[x], caracteres[y]) < 0; });
  RangsAscii rangs{};
  uint8_t rang = 0;
  for (unsigned k = 1; k < NombreAscii; ++k) {
    if (collateur.compare(caracteres[ordre[k - 1]], caracteres[ordre[k]]) != 0) ++rang;
    rangs[ordre[k]] = rang;
  }
  return rangs;
}

// A short text over letters of both cases, digits, blanks and punctuation.
QString TexteAleatoireAscii(std::minstd_rand& alea) {
  static constexpr char16_t alphabet[] = u"aAbBeEzZ09 -'.";
  constexpr unsigned taille = std::size(alphabet) - 1;
  QString texte;
  for (auto n = alea() % 11; n > 0; --n) texte += QChar(alphabet[alea() % taille]);
  return texte;
}

// The text changed where a comparison is hard: the case of one letter, one
// character replaced, inserted or removed, cut short; or another text.
QString TexteVoisinAscii(const QString& texte, std::minstd_rand& alea) {
  QString voisin = texte;
  const qsizetype place = static_cast<qsizetype>(alea() % static_cast<unsigned>(texte.size() + 1));
  const QString autre = TexteAleatoireAscii(alea);
  const QChar caractere = autre.isEmpty() ? QChar(u'a') : autre[0];
  switch (alea() % 6) {
    case 0: return autre;
    case 1: voisin.insert(place, caractere); break;
    case 2: voisin.truncate(place); break;
    default:
      if (place == texte.size()) break;
      if (alea() % 3 == 0) {
        voisin.remove(place, 1);
      } else {
        const QChar c = voisin[place];
        voisin[place] = alea() % 2 ? caractere : (c.isUpper() ? c.toLower() : c.toUpper());
      }
  }
  return voisin;
}

// The table against the collator: every text of at most two characters in
// the table's order, each with the next one (the collator's order being
// transitive, that covers every pair of them); every pair of single
// characters; pseudo-random pairs of short texts that differ little.
bool TableConforme(const TableRangsAscii& table, const QCollator& collateur) {
  const auto accord = [&](const QString& a, const QString& b) {
    return ComparerAsciiParRangs(table, a, b) == SigneComparaison(collateur.compare(a, b));
  };
  std::vector<QString> courts;
  courts.reserve(1 + NombreAscii + NombreAscii * NombreAscii);
  courts.emplace_back();
  for (unsigned i = 0; i < NombreAscii; ++i) courts.emplace_back(QChar(static_cast<char16_t>(PremierAscii + i)));
  for (unsigned i = 0; i < NombreAscii; ++i)
    for (unsigned j = 0; j < NombreAscii; ++j) courts.push_back(courts[1 + i] + courts[1 + j]);
  for (unsigned i = 1; i <= NombreAscii; ++i)
    for (unsigned j = 1; j <= NombreAscii; ++j)
      if (!accord(courts[i], courts[j])) return false;
  std::sort(courts.begin(), courts.end(),
            [&](const QString& a, const QString& b) { return ComparerAsciiParRangs(table, a, b) < 0; });
  for (std::size_t k = 1; k < courts.size(); ++k)
    if (!accord(courts[k - 1], courts[k])) return false;
  std::minstd_rand alea(1998);
  for (int n = 0; n < 2000; ++n) {
    const QString a = TexteAleatoireAscii(alea);
    const QString b = TexteVoisinAscii(a, alea);
    if (!accord(a, b) || !accord(b, a)) return false;
  }
  return true;
}

TableRangsAscii ConstruireTableRangs(const QCollator& collateur) {
  TableRangsAscii table;
  table.AvecCasse = collateur.caseSensitivity() == Qt::CaseSensitive;
  if (table.AvecCasse) {
    QCollator sansCasse(collateur);
    sansCasse.setCaseSensitivity(Qt::CaseInsensitive);
    table.Rangs = RangerCaracteres(sansCasse);
    table.RangsCasse = RangerCaracteres(collateur);
  } else {
    table.Rangs = RangerCaracteres(collateur);
  }
  table.Active = TableConforme(table, collateur);
  return table;
}

const TableRangsAscii& TableRangsThread(bool sansCasse) {
  if (sansCasse) {
    thread_local const TableRangsAscii tableSansCasse = ConstruireTableRangs(Collateur(true));
    return tableSansCasse;
  }
  thread_local const TableRangsAscii tableAvecCasse = ConstruireTableRangs(Collateur(false));
  return tableAvecCasse;
}
}  // namespace

int ComparerTexteUtilisateur(const QString& a, const QString& b, bool sansCasse) {
  const TableRangsAscii& table = TableRangsThread(sansCasse);
  if (table.Active && SontAsciiImprimables(a, b)) return ComparerAsciiParRangs(table, a, b);
  return SigneComparaison(Collateur(sansCasse).compare(a, b));
}

bool ComparaisonAsciiParRangs(bool sansCasse) { return TableRangsThread(sansCasse).Active; }

bool VerifierRangsAscii(const QCollator& collateur) { return ConstruireTableRangs(collateur).Active; }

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
