/*
 * Blocks the caller in a nested event loop, with events still being delivered, until a cause of
 * ending is recorded. Terminer(), the time limit, the application's end and the watched object's
 * destruction go through Finir, which stores the cause and quits the loop if one is running. An
 * ending recorded before the loop starts keeps Attendre from entering it.
 */
#include "foundation/application/AttenteImbriquee.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "foundation/dates/Horloge.h"

void TAttenteImbriquee::Finir(TFin fin) {
  // The first cause wins: a time limit passing after Terminer() leaves Terminee in place.
  if (FFin != TFin::EnCours) return;
  FFin = fin;
  if (FBoucle) FBoucle->quit();
}

void TAttenteImbriquee::SurveillerDestruction(QObject* objet) {
  FSurveillance = true;
  FSurveille = objet;
}

TAttenteImbriquee::TFin TAttenteImbriquee::Attendre(int64_t delaiMaxMs, std::function<void()> indicateur) {
  if (FSurveillance && !FSurveille) Finir(TFin::ObjetDetruit);
  if (FFin != TFin::EnCours) return FFin;
  const int64_t debut = HorlogeCourante().TicksMs();
  bool indicateurMontre = false;
  QEventLoop boucle;
  auto controler = [&] {
    const int64_t ecoule = HorlogeCourante().TicksMs() - debut;
    if (indicateur && !indicateurMontre && ecoule >= DelaiIndicateurMs) {
      indicateurMontre = true;
      indicateur();
    }
    if (delaiMaxMs != SansDelai && ecoule >= delaiMaxMs) Finir(TFin::DelaiDepasse);
  };
  QTimer controle;
  controle.setInterval(IntervalleControleMs);
  QObject::connect(&controle, &QTimer::timeout, &boucle, controler);
  controle.start();
  if (auto* application = QCoreApplication::instance())
    QObject::connect(application, &QCoreApplication::aboutToQuit, &boucle, [this] { Finir(TFin::Quitter); });
  if (FSurveille)
    QObject::connect(FSurveille.data(), &QObject::destroyed, &boucle, [this] { Finir(TFin::ObjetDetruit); });
  FBoucle = &boucle;
  // Checked once before blocking: with a limit of 0, ecoule >= 0 already holds and exec() is
  // skipped.
  controler();
  if (FFin == TFin::EnCours) boucle.exec();
  // The loop is a local object, so a later Finir must not reach it.
  FBoucle = nullptr;
  if (FFin == TFin::EnCours) FFin = TFin::Quitter;
  return FFin;
}
