#include "foundation/dates/Horloge.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <atomic>

#include "foundation/dates/DateTime.h"

namespace {

class THorlogeSysteme : public IHorloge {
 public:
  THorlogeSysteme() { FDepart.start(); }
  TDateTime Maintenant() const override { return QDateTimeToDateTime(QDateTime::currentDateTime()); }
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

IHorloge& HorlogeCourante() {
  IHorloge* h = g_horloge.load(std::memory_order_acquire);
  return h ? *h : HorlogeSysteme();
}

void DefinirHorloge(IHorloge* horloge) { g_horloge.store(horloge, std::memory_order_release); }
