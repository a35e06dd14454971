/*
 * Holds the value, bounds and options of a progress display and tells the caller when to redraw.
 * The setters and Avancer store the new value first, then return whether a redraw is due. The
 * caller reports each redraw through Rafraichi, which starts the delay that RafraichissementLimite
 * measures.
 */
#include "controls/patience/EtatProgression.h"

#include <limits>

#include "foundation/dates/Horloge.h"

TVisibilitesPatience TVisibilitesPatience::DepuisOptions(uint8_t options) {
  TVisibilitesPatience v;
  v.Jauge = options & OptionsProgression::JaugeInfinie;
  // Gauge and bar exclude each other: exactly one is visible.
  v.Barre = !v.Jauge;
  v.Info = options & OptionsProgression::InfoProgression;
  v.Bouton = options & OptionsProgression::Interruptible;
  v.TexteBarre = options & OptionsProgression::TexteProgression;
  v.PourcentageBarre = options & OptionsProgression::Pourcentage;
  return v;
}

bool TEtatProgression::RafraichissementLimite() const {
  // Until Rafraichi has been called once, nothing is held back, so the first redraw is not
  // delayed.
  return (FOptions & OptionsProgression::Rafraichissement) && FRafraichiUneFois &&
         HorlogeCourante().TicksMs() - FDernierRafraichissement < DelaiRafraichissementMs;
}

bool TEtatProgression::SetValeur(uint32_t valeur) {
  if (valeur == FValeur) return false;
  FValeur = valeur;
  return !RafraichissementLimite();
}

bool TEtatProgression::SetValeurMin(uint32_t valeur) {
  FValeurMin = valeur;
  // Counting up starts from the minimum; a countdown starts from the maximum, set in SetValeurMax.
  if (!Decompte()) FValeur = valeur;
  return true;
}

bool TEtatProgression::SetValeurMax(uint32_t valeur) {
  if (valeur == FValeurMax) return false;
  FValeurMax = valeur;
  if (Decompte()) FValeur = valeur;
  return true;
}

bool TEtatProgression::Avancer(uint32_t pas) {
  uint32_t valeur = FValeur;
  if (Decompte()) valeur = valeur > pas ? valeur - pas : 0;
  else valeur = valeur > std::numeric_limits<uint32_t>::max() - pas ? std::numeric_limits<uint32_t>::max() : valeur + pas;
  if (valeur > FValeurMax) valeur = FValeurMax;
  if (valeur < FValeurMin) valeur = FValeurMin;
  FValeur = valeur;
  return !RafraichissementLimite();
}

void TEtatProgression::Rafraichi() {
  FDernierRafraichissement = HorlogeCourante().TicksMs();
  FRafraichiUneFois = true;
}

QString TEtatProgression::TexteProgressionBarre() const {
  // SetValeur does not clamp, so the value may exceed the maximum; 0 is shown then instead of a
  // wrapped difference. A value of 30 out of 100 shows 70.
  if ((FOptions & OptionsProgression::Restant) && !Decompte())
    return QString::number(FValeurMax >= FValeur ? FValeurMax - FValeur : 0);
  return QString::number(FValeur);
}
