// Scheduled tasks on a manual clock: the timer's intervals, past and missed
// occurrences, the due tolerance, the errors of both kinds of tasks.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "controller/taches/ServiceTachesPlanifiees.h"
#include "controller/taches/TachePlanifiee.h"

namespace {

// Dates and periods here are doubles counted in days, so a second is 1/86400 and an hour 1/24.
constexpr double Seconde = 1.0 / 86400.0;
constexpr double Heure = 1.0 / 24.0;

// Counts the executions before running Travail, so a work that throws still counts, and keeps the
// messages handed to TraiterException for the tests to read.
class TTacheEssai : public TCustomTachePlanifiee {
 public:
  // The raw timer passes into a unique_ptr, so the task owns it and the caller must not delete it.
  // A service task gets null.
  TTacheEssai(bool parService, TMinuterieManuelle* minuterie)
      : TCustomTachePlanifiee(nullptr, parService, std::unique_ptr<IMinuterieTache>(minuterie)) {}
  void Executer(IPtr<IErreur>& erreur) override {
    ++Executions;
    if (Travail) Travail(erreur);
  }
  int Executions = 0;
  QStringList Exceptions;
  std::function<void(IPtr<IErreur>&)> Travail;

 protected:
  void TraiterException(const Exception& e) override { Exceptions << e.Message(); }
};

// A task is given back through Liberer instead of delete, so TTache must carry this deleter.
struct TLibererTache {
  void operator()(TTacheEssai* t) const { t->Liberer(); }
};
using TTache = std::unique_ptr<TTacheEssai, TLibererTache>;

class TachesPlanifiees : public testing::Test {
 protected:
  void SetUp() override { DefinirHorloge(&Horloge); }
  // The clock is a member of the fixture; it is taken out here, before its destruction, so that no
  // pointer to it is left behind.
  void TearDown() override { DefinirHorloge(nullptr); }
  // A timer-driven task; its manual timer is Minuterie(t).
  TTache TacheTimer() { return TTache(Creer<TTacheEssai>(false, new TMinuterieManuelle)); }
  TTache TacheService() { return TTache(Creer<TTacheEssai>(true, nullptr)); }
  // Valid only for a task made by TacheTimer: the cast is unchecked, and TacheService passes no
  // timer.
  static TMinuterieManuelle& Minuterie(const TTache& t) { return *static_cast<TMinuterieManuelle*>(t->Minuterie()); }
  // The service is used without a null check, so a service task has to be created first. A result
  // that converts to false means that no error was reported, not that nothing ran.
  static TErreurService InvoquerService() {
    TErreurService erreur;
    TSingletonTachesPlanifiees::GetService(false)->Invoquer(erreur);
    return erreur;
  }
  // Converts days to whole milliseconds; adding 0.5 before the truncating cast rounds to the
  // nearest, for durations that are not negative.
  void Avancer(double jours) { Horloge.Avancer(int64_t(jours * 86400000.0 + 0.5)); }
  THorlogeManuelle Horloge{46000.5};
};

TEST_F(TachesPlanifiees, TheTimerFiresFivePercentAfterTheDueDateAtMostAMinute) {
  struct TCas {
    double Delai;  // from now to the start date, in days
    bool Unique;
    int64_t Intervalle;
  };
  // 100 s gives 100000 + 5000 ms. For 1800 s, 5 % would be 90000, so the cap of 60000 applies. The
  // single execution ignores its start an hour away and waits 1000 + 50 ms. Half a second gives
  // 500 + 25.
  for (const TCas& cas : {TCas{100 * Seconde, false, 105000}, TCas{1800 * Seconde, false, 1800000 + 60000},
                          TCas{3600 * Seconde, true, 1050}, TCas{0.5 * Seconde, false, 525}}) {
    TTache t = TacheTimer();
    t->SetPeriode(1.0);
    t->SetDateDebut(Horloge.Maintenant() + cas.Delai);
    // SetExecutionUnique arms the timer by itself, without SetActif.
    if (cas.Unique) t->SetExecutionUnique(true);
    else t->SetActif(true);
    EXPECT_TRUE(Minuterie(t).Active());
    EXPECT_EQ(Minuterie(t).Intervalle(), cas.Intervalle) << cas.Delai;
  }
  // 99 ms comes back unchanged, although a truncated 5 % would make it 103: so short a delay gets
  // no margin.
  EXPECT_EQ(TCustomTachePlanifiee::IntervalleTimer(99), 99);
}

TEST_F(TachesPlanifiees, ATaskWithoutStartDateArmsNothingButImmediateExecutionDoes) {
  TTache t = TacheTimer();
  t->SetPeriode(Heure);
  t->SetActif(true);
  EXPECT_FALSE(Minuterie(t).Active());
  // Immediate execution supplies the missing start date, the present time, which is what lets the
  // timer be armed.
  t->SetExecutionImmediate(true);
  ASSERT_TRUE(Minuterie(t).Active());
  EXPECT_EQ(Minuterie(t).Intervalle(), 1050);
  EXPECT_DOUBLE_EQ(t->GetDateDebut(), Horloge.Maintenant());
  Horloge.Avancer(1050);
  // The test moves the clock to the armed moment and then fires the timer by hand.
  Minuterie(t).Declencher();
  EXPECT_EQ(t->Executions, 1);
  // An immediate execution happens once: the task turns inactive in spite of its period of an
  // hour.
  EXPECT_FALSE(t->GetActif());
  EXPECT_FALSE(Minuterie(t).Active());
}

TEST_F(TachesPlanifiees, APastStartRunsOnceNeverPerMissedOccurrence) {
  // With a period of an hour, the last occurrence was half an hour ago (depart + 10 h) and the
  // next is in half an hour (depart + 11 h).
  const TDateTime depart = Horloge.Maintenant() - 10.5 * Heure;
  TTache timer = TacheTimer();
  timer->SetPeriode(Heure);
  timer->SetDateDebut(depart);
  timer->SetActif(true);
  // The timer task does not catch up: it waits the 1800000 ms to the next occurrence.
  EXPECT_EQ(Minuterie(timer).Intervalle(), TCustomTachePlanifiee::IntervalleTimer(1800000));
  TTache service = TacheService();
  service->SetPeriode(Heure);
  service->SetDateDebut(depart);
  service->SetActif(true);

  // The service task is already late, so it runs at the first call, once for all the missed hours;
  // the second call finds it no longer due.
  EXPECT_FALSE(InvoquerService());
  EXPECT_EQ(service->Executions, 1);
  EXPECT_DOUBLE_EQ(service->DateProchaineExecution(), depart + 11 * Heure);
  EXPECT_FALSE(InvoquerService());
  EXPECT_EQ(service->Executions, 1);

  // Advances 30 minutes plus the margin of one, to depart + 11 h 01.
  Horloge.Avancer(Minuterie(timer).Intervalle());
  Minuterie(timer).Declencher();
  EXPECT_EQ(timer->Executions, 1);
  EXPECT_DOUBLE_EQ(timer->DateProchaineExecution(), depart + 12 * Heure);
  // Fired a minute late (the margin): re-armed for the next occurrence, 59 minutes away.
  EXPECT_EQ(Minuterie(timer).Intervalle(), TCustomTachePlanifiee::IntervalleTimer(3540000));
  // Fired again with the clock unmoved, the task is not due and must not run.
  Minuterie(timer).Declencher();
  EXPECT_EQ(timer->Executions, 1);
}

TEST_F(TachesPlanifiees, ATaskIsDueOnlyMoreThanAMillionthOfADayLate) {
  TTache t = TacheService();
  t->SetExecutionImmediate(true);
  // A millionth of a day is 86.4 ms, so 86 ms is still within the tolerance and 87 ms is past it.
  Horloge.Avancer(86);
  EXPECT_FALSE(InvoquerService());
  EXPECT_EQ(t->Executions, 0);
  Horloge.Avancer(1);
  EXPECT_FALSE(InvoquerService());
  EXPECT_EQ(t->Executions, 1);
  EXPECT_FALSE(t->GetActif());
  Avancer(1.0);
  EXPECT_FALSE(InvoquerService());
  EXPECT_EQ(t->Executions, 1);
}

TEST_F(TachesPlanifiees, ErrorsReachTheSubscribersOrTheServiceResult) {
  TTache timer = TacheTimer();
  timer->Travail = [](IPtr<IErreur>& e) { e = NouvelleErreur(QStringLiteral("disque plein")); };
  struct TEcouteur {
    void SurErreur(ITachePlanifiee* tache, IErreur* erreur) {
      Taches << tache;
      Messages << erreur->GetMessage();
    }
    QList<ITachePlanifiee*> Taches;
    QStringList Messages;
  } ecouteur;
  // A timer task has no caller to return its error to, so it goes to the subscribers with the task
  // that raised it.
  GetEvenementErreurTachePlanifiee(timer->Evenements()).Add(&ecouteur, &TEcouteur::SurErreur);
  timer->SetExecutionImmediate(true);
  Horloge.Avancer(1050);
  Minuterie(timer).Declencher();
  EXPECT_EQ(ecouteur.Messages, QStringList{QStringLiteral("disque plein")});
  EXPECT_EQ(ecouteur.Taches, QList<ITachePlanifiee*>{timer.get()});

  TTache service = TacheService();
  service->Travail = timer->Travail;
  service->SetExecutionImmediate(true);
  // An object that is not a task is refused, and reported when it is found in the list.
  TObjetInterfacable intrus;
  EXPECT_FALSE(TSingletonTachesPlanifiees::Ajouter(&intrus));
  TServiceTachesPlanifiees* s = TSingletonTachesPlanifiees::GetService(false);
  ASSERT_NE(s, nullptr);
  auto& liste = static_cast<TListeObjets&>(*s->Stockage()->GetDonnees());
  // Appending to the storage directly goes round the refusal of Ajouter, the way to get a foreign
  // object into the list.
  liste.Elements.append(&intrus);
  Horloge.Avancer(100);
  const IPtr<IErreur> erreur = QueryInterfacePtr<IErreur>(InvoquerService());
  // Taken out before the assertions, since a failed ASSERT_TRUE returns at once and would leave
  // the address of a local object in the shared list.
  liste.Elements.removeAll(&intrus);
  ASSERT_TRUE(erreur);
  EXPECT_EQ(erreur->GetMessage(), QStringLiteral("Erreur de TServiceTachesPlanifiees"));
  QStringList details;
  for (const IPtr<IResultat>& r : erreur->GetResultats()) details << r->GetMessage();
  // One error does not stop the round: both are gathered under a single error, in the order of the
  // list.
  EXPECT_EQ(details, (QStringList{QStringLiteral("disque plein"), QStringLiteral("Tâche n'implémentant pas ITachePlanifiee")}));
}

TEST_F(TachesPlanifiees, AnExceptionOfTheWorkStopsAtTraiterException) {
  TTache t = TacheService();
  t->Travail = [](IPtr<IErreur>&) { throw Exception(QStringLiteral("panne")); };
  t->SetExecutionImmediate(true);
  Horloge.Avancer(100);
  // The exception ends in TraiterException: the service reports no error, and the task is still
  // deactivated.
  EXPECT_NO_THROW(EXPECT_FALSE(InvoquerService()));
  EXPECT_EQ(t->Exceptions, QStringList{QStringLiteral("panne")});
  EXPECT_FALSE(t->GetActif());
}

TEST_F(TachesPlanifiees, IdleTasksLeaveTheServiceWhenFreed) {
  TTache t = TacheService();
  TServiceTachesPlanifiees* s = TSingletonTachesPlanifiees::GetService(false);
  ASSERT_NE(s, nullptr);
  // The task was never activated, so creation alone enters it in the service.
  EXPECT_GE(s->IndexOf(t.get()), 0);
  EXPECT_EQ(s->GetNom(), QStringLiteral("TSingletonTachesPlanifiees"));
  // Kept because reset() clears t; after that the address is only compared, never followed.
  TTacheEssai* adresse = t.get();
  t.reset();
  EXPECT_EQ(s->IndexOf(adresse), -1);
}

TEST(MinuterieQt, LongIntervalsAreArmedInChunks) {
  TMinuterieQt m;
  // 40 days are 3456000000 ms, more than a 32-bit int holds, hence the 64-bit factor and the
  // arming in parts.
  const int64_t quarante = int64_t(40) * 86400000;
  m.Regler(quarante);
  EXPECT_TRUE(m.Active());
  // Intervalle gives the whole delay asked for, while Reste gives what is left after the first
  // part of TrancheMax.
  EXPECT_EQ(m.Intervalle(), quarante);
  EXPECT_EQ(m.Reste(), quarante - TMinuterieQt::TrancheMax);
  m.Arreter();
  EXPECT_FALSE(m.Active());
}

}  // namespace
