#pragma once
// IProgression: the progress of a wait screen. Optional everywhere: a caller
// given none shows and advances nothing, and expects nothing back.
// Options are the screen's own flags.

#include <QString>
#include <cstdint>

#include "foundation/noyau/Interface.h"

struct IProgression : IInterface {
  static constexpr TGUID IID = "{6690DAC9-3298-4B0B-85A8-3BD4688EC613}"_guid;
  using Parent = IInterface;
  virtual QString GetTexte() = 0;
  virtual void SetTexte(const QString& texte) = 0;
  virtual int GetValeur() = 0;
  virtual void SetValeur(int valeur) = 0;
  virtual int GetValeurMax() = 0;
  virtual void SetValeurMax(int valeur) = 0;
  // Advances by `pas` steps.
  virtual void Avancer(int pas) = 0;
  virtual uint32_t GetOptions() = 0;
  virtual void SetOptions(uint32_t options) = 0;
  virtual void Afficher() = 0;
  virtual void Masquer() = 0;

 protected:
  ~IProgression() = default;
};
