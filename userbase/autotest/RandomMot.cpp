/*
 * Draws letter groups by weight and joins them into words. GetMot settles a target length first,
 * then turns each draw into a group by walking the cumulated frequencies of one table. That table
 * holds its vowel groups first, so one comparison with TotalVoyelles tells the two kinds apart.
 * The draws share one generator, so a given seed and the same order of calls give the same words.
 */
#include "userbase/autotest/RandomMot.h"

#include <array>
#include <cmath>
#include <cstring>

#include "foundation/noyau/Exceptions.h"

namespace {

constexpr std::array<TypeLem, 55> TableLemsRandomMot{{
    // Vowel groups.
    {"a", 20590},
    {"e", 17231},
    {"en", 2210},
    {"in", 1160},
    {"o", 5324},
    {"i", 6818},
    {"an", 1710},
    {"u", 2901},
    {"au", 502},
    {"ou", 1210},
    {"ai", 803},
    {"on", 306},
    {"oe", 120},
    {"eu", 168},
    {"oi", 91},
    // Consonant groups.
    {"r", 38553},
    {"d", 17717},
    {"c", 18231},
    {"s", 20314},
    {"p", 14210},
    {"m", 13202},
    {"b", 6512},
    {"t", 22105},
    {"f", 5423},
    {"pr", 4012},
    {"v", 5126},
    {"l", 19877},
    {"tr", 3501},
    {"h", 1702},
    {"g", 5014},
    {"ch", 2306},
    {"n", 16204},
    {"gr", 1210},
    {"cr", 1105},
    {"br", 804},
    {"fr", 903},
    {"j", 1502},
    {"cl", 702},
    {"pl", 905},
    {"st", 603},
    {"fl", 302},
    {"bl", 401},
    {"sc", 205},
    {"qu", 1806},
    {"gu", 402},
    {"dr", 306},
    {"gl", 201},
    {"sp", 105},
    {"z", 304},
    {"k", 102},
    {"vr", 101},
    {"y", 98},
    {"w", 27},
    {"x", 204},
    {"kr", 8},
}};

constexpr uint32_t SommeRandomMot(std::size_t debut, std::size_t fin) {
  uint32_t somme = 0;
  for (std::size_t i = debut; i < fin; ++i) somme += TableLemsRandomMot[i].Frequence;
  return somme;
}
// A changed frequency stops the build here until the header's totals agree.
static_assert(SommeRandomMot(0, TRandomMot::NombreVoyelles) == TRandomMot::TotalVoyelles);
static_assert(SommeRandomMot(0, TableLemsRandomMot.size()) == TRandomMot::Total);

bool EstConsonneRandomMot(QChar c) {
  const char lettre = c.toLatin1();
  // toLatin1 gives 0 outside Latin-1, and strchr would find that 0 at the end of the list, hence
  // the first test.
  return lettre != 0 && std::strchr("bcdfghjklmnpqrstvwxz", lettre) != nullptr;
}

}  // namespace

TRandomMot::TRandomMot() : FAlea(std::random_device{}()) {}

std::span<const TypeLem> TRandomMot::Table() { return TableLemsRandomMot; }

// The distribution includes both ends, hence fin - 1; debut must be below fin.
uint32_t TRandomMot::Tirer(uint32_t debut, uint32_t fin) {
  return std::uniform_int_distribution<uint32_t>(debut, fin - 1)(FAlea);
}

// A draw of 20589 gives "a"; 20590 is no longer below the first sum and gives "e".
const TypeLem& TRandomMot::GroupeDe(uint32_t tirage) {
  uint32_t cumul = 0;
  for (const TypeLem& lem : TableLemsRandomMot) {
    cumul += lem.Frequence;
    if (tirage < cumul) return lem;
  }
  return TableLemsRandomMot.back();
}

int TRandomMot::LongueurCible(int ALongueurMax, int ALongueurMin) {
  // With max 10, min 8 still leaves 9; min 9 leaves nothing and the loop below would not end.
  if (ALongueurMax > 1 && ALongueurMin != 0 && ALongueurMin + 1 >= ALongueurMax)
    throw EArgumentException(QStringLiteral("GetMot(%1, %2)").arg(ALongueurMax).arg(ALongueurMin));
  std::normal_distribution<double> loi(9.6, 4.8);
  for (;;) {
    const double tirage = loi(FAlea);
    // Far tails only; the loop draws again.
    if (tirage <= 0 || tirage > 1e6) continue;
    const int longueur = static_cast<int>(std::trunc(tirage));
    if (longueur <= 0) continue;
    if (ALongueurMax > 1 && longueur >= ALongueurMax) continue;
    if (ALongueurMin != 0 && longueur <= ALongueurMin) continue;
    return longueur;
  }
}

QString TRandomMot::GetMot(int ALongueurMax, int ALongueurMin) {
  if (ALongueurMax == 1) return QString(QChar(char16_t(u'a' + Tirer(0, 26))));
  const int cible = LongueurCible(ALongueurMax, ALongueurMin);
  QString mot;
  uint32_t tirage = Tirer(0, Total);
  for (;;) {
    const bool voyelle = tirage < TotalVoyelles;
    const TypeLem& lem = GroupeDe(tirage);
    const QString groupe = QString::fromLatin1(lem.Groupe);
    if (!voyelle && groupe == QLatin1String("h") && !mot.isEmpty()) {
      tirage = Tirer(TotalVoyelles, Total);
      continue;
    }
    // Groups such as "an" end in a consonant: "a" then "t" gives "att", "an" then "t" gives "ant".
    const bool apresVoyelle = !mot.isEmpty() && !EstConsonneRandomMot(mot.back());
    if (!voyelle && groupe.size() == 1 && apresVoyelle && QStringLiteral("cfgprst").contains(groupe)) {
      if (groupe != QLatin1String("r") || Tirer(0, 2) == 0) mot += groupe;
    }
    mot += groupe;
    // With a target of 4, "r", "a", "tt" reaches 4 and goes on; "e" makes 5 and ends "ratte".
    if (voyelle && mot.size() > cible) break;
    tirage = voyelle ? Tirer(TotalVoyelles, Total) : Tirer(0, TotalVoyelles);
  }
  if (ALongueurMax > 0 && mot.size() > ALongueurMax) mot.truncate(ALongueurMax - 1);
  return mot;
}
