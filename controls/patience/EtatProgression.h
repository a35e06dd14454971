#pragma once
// What a wait window knows of its progress, as a plain class: the options
// byte, the minimum, maximum and value, the throttle of the refreshes, the
// progress text. The throttle reads HorlogeCourante()'s steady ticks.

#include <QString>
#include <cstdint>

namespace OptionsProgression {
inline constexpr uint8_t Interruptible = 1;      // the "&Interrompre" button
inline constexpr uint8_t JaugeInfinie = 2;       // the indeterminate gauge instead of the bar
inline constexpr uint8_t Decompte = 4;           // from the maximum toward the minimum
inline constexpr uint8_t InfoProgression = 8;    // the information line
inline constexpr uint8_t Rafraichissement = 16;  // at most one refresh every 500 ms by SetValeur and Avancer
inline constexpr uint8_t Pourcentage = 32;       // the bar shows the percentage
inline constexpr uint8_t TexteProgression = 64;  // the bar shows a progress text
inline constexpr uint8_t Restant = 128;          // that text shows maximum − value (unless counting down)
}  // namespace OptionsProgression

inline constexpr int64_t DelaiRafraichissementMs = 500;

// Which pieces the options show.
struct TVisibilitesPatience {
  bool Jauge = false;
  bool Barre = false;
  bool Info = false;
  bool Bouton = false;
  bool TexteBarre = false;
  bool PourcentageBarre = false;
  static TVisibilitesPatience DepuisOptions(uint8_t options);
};

class TEtatProgression {
 public:
  uint8_t Options() const { return FOptions; }
  void SetOptions(uint8_t options) { FOptions = options; }
  bool Decompte() const { return FOptions & OptionsProgression::Decompte; }
  uint32_t ValeurMin() const { return FValeurMin; }
  uint32_t ValeurMax() const { return FValeurMax; }
  uint32_t Valeur() const { return FValeur; }

  // Each answers whether the display is to be refreshed now.
  bool SetValeur(uint32_t valeur);
  bool SetValeurMin(uint32_t valeur);
  bool SetValeurMax(uint32_t valeur);
  // Saturating: never wraps past 0 or the largest value, then kept in [minimum, maximum].
  bool Avancer(uint32_t pas);

  // The refresh was made now.
  void Rafraichi();
  int64_t DernierRafraichissement() const { return FDernierRafraichissement; }
  // The value, or maximum − value with Restant when not counting down.
  QString TexteProgressionBarre() const;

 private:
  bool RafraichissementLimite() const;

  uint8_t FOptions = 0;
  uint32_t FValeurMin = 0;
  uint32_t FValeurMax = 100;
  uint32_t FValeur = 0;
  int64_t FDernierRafraichissement = 0;
  bool FRafraichiUneFois = false;
};
