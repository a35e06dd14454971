#pragma once
// IProgression: the progress of a wait screen. Optional everywhere: a caller
// given none shows and advances nothing, and expects nothing back.
// The options are the screen's own flags (a byte); the values run from the
// minimum to the maximum (0 to 100 unless told).

#include <QString>
#include <cstdint>

#include "foundation/noyau/Interface.h"

struct IProgression : IInterface {
  static constexpr TGUID IID = "{6690DAC9-3298-4B0B-85A8-3BD4688EC613}"_guid;
  using Parent = IInterface;
  // The user asked to interrupt the work.
  virtual bool EstInterrompu() = 0;
  virtual void SetTexte(const QString& texte) = 0;
  // The second line, under the text.
  virtual void SetTexteInfoProgression(const QString& texte) = 0;
  virtual void SetValeur(uint32_t valeur) = 0;
  virtual void SetValeurMin(uint32_t valeur) = 0;
  virtual void SetValeurMax(uint32_t valeur) = 0;
  // Moves the value by `pas` steps.
  virtual void Avancer(uint32_t pas) = 0;
  virtual void SetOptions(uint8_t options) = 0;
  virtual uint8_t GetOptions() = 0;
  virtual void Afficher() = 0;
  virtual void Masquer() = 0;

 protected:
  ~IProgression() = default;
};
