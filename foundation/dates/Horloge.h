#pragma once
// The program's clock. Everything that reads the time goes through
// HorlogeCourante(), so that tests can install a clock they advance by hand.
// DefinirHorloge() is for tests and start-up only, on the main thread.

#include <cstdint>

using TDateTime = double;

class IHorloge {
 public:
  virtual ~IHorloge() = default;
  virtual TDateTime Maintenant() const = 0;  // local date and time
  virtual int64_t TicksMs() const = 0;       // monotonic milliseconds
};

IHorloge& HorlogeCourante();
// Installs a clock (nullptr restores the system clock). The caller keeps ownership.
void DefinirHorloge(IHorloge* horloge);

// A clock that moves only when told to.
class THorlogeManuelle : public IHorloge {
 public:
  explicit THorlogeManuelle(TDateTime depart = 45000.0) : FMaintenant(depart) {}
  TDateTime Maintenant() const override { return FMaintenant; }
  int64_t TicksMs() const override { return FTicks; }
  void Avancer(int64_t ms) {
    FTicks += ms;
    FMaintenant += double(ms) / 86400000.0;
  }
  void Definir(TDateTime maintenant) { FMaintenant = maintenant; }

 private:
  TDateTime FMaintenant;
  int64_t FTicks = 0;
};
