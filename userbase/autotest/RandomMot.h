#pragma once
// TRandomMot: pseudo-words for test data, so that repeated runs do not
// collide with each other or with real records.
//
// The words are made of letter groups drawn by frequency (TypeLem), vowel
// and consonant groups in turn; the table has 15 vowel groups (frequencies
// summing to 61144) then 40 consonant groups (226315). GetMot(max, min):
//  - max 1: one lower-case letter, uniformly;
//  - otherwise a target length L from a normal law (mean 9.6, deviation
//    4.8), drawn again until 0 < L, L < max when max > 1, L > min when
//    min != 0; the word grows group by group and stops after a vowel group
//    once longer than L. The group "h" stands only first; a one-letter
//    consonant among c f g p s t after a vowel letter is doubled (r: one
//    time in two). A word longer than max (max > 0) is cut to its first
//    max - 1 letters; one of exactly max letters stays whole.
// Bounds that leave no length (min + 1 >= max > 1) raise EArgumentException.

#include <QString>
#include <cstdint>
#include <random>
#include <span>

struct TypeLem {
  const char* Groupe;
  uint32_t Frequence;
};

class TRandomMot {
 public:
  static constexpr int NombreVoyelles = 15;
  static constexpr uint32_t TotalVoyelles = 61144;
  static constexpr uint32_t Total = 287459;

  // A fresh seed from the system.
  TRandomMot();
  explicit TRandomMot(uint32_t graine) : FAlea(graine) {}

  QString GetMot(int ALongueurMax, int ALongueurMin);

  // The 55 groups in table order.
  static std::span<const TypeLem> Table();
  // A number from `debut` to `fin` - 1, uniformly.
  uint32_t Tirer(uint32_t debut, uint32_t fin);

 private:
  int LongueurCible(int ALongueurMax, int ALongueurMin);
  // The group holding `tirage` in the cumulated frequencies.
  static const TypeLem& GroupeDe(uint32_t tirage);

  std::mt19937 FAlea;
};
