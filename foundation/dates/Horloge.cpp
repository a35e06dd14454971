/*
 * Supplies the time from an installed clock or, when there is none, from a system clock built on
 * first use.
 */
#include "foundation/dates/Horloge.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <atomic>

namespace {

class THorlogeSysteme : public IHorloge {
 public:
  // TicksMs counts from here, so its values mean something only as differences.
  THorlogeSysteme() { FDepart.start(); }
  // Local date and time as days since 1899-12-30 (the TDateTime of foundation/dates/DateTime.h).
  TDateTime Maintenant() const override {
    const QDateTime maintenant = QDateTime::currentDateTime();
    const double jours = double(QDate(1899, 12, 30).daysTo(maintenant.date()));
    return jours + double(maintenant.time().msecsSinceStartOfDay()) / 86400000.0;
  }
  int64_t TicksMs() const override { return FDepart.elapsed(); }

 private:
  QElapsedTimer FDepart;
};

THorlogeSysteme& HorlogeSysteme() {
  static THorlogeSysteme horloge;
  return horloge;
}

std::atomic<IHorloge*> g_horloge{nullptr};

}  // namespace

// The pointer is read again at each call, so a reference kept by a caller does not follow a later
// DefinirHorloge.
IHorloge& HorlogeCourante() {
  IHorloge* h = g_horloge.load(std::memory_order_acquire);
  return h ? *h : HorlogeSysteme();
}

void DefinirHorloge(IHorloge* horloge) { g_horloge.store(horloge, std::memory_order_release); }
