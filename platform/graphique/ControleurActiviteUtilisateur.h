#pragma once
// The inactivity watch. When nobody has used the keyboard or the mouse in
// the application for the delay (180 seconds unless the settings section
// "ControleurActiviteUtilisateur" says otherwise), it calls Verrouiller, the
// lock action a descendant supplies, and stops; Demarrer starts it again.
// Every key or mouse event the main thread takes (an event filter on the Qt
// application object) restarts the count; a mouse move counts only while
// the application is active and the pointer has moved.
//
// Time is the program's clock (HorlogeCourante): the timer only wakes the
// watch, which locks once the clock has reached the expiry, so that tests
// advance a manual clock and call TraiterEcheance, what the timer calls.
// The settings store is kept (counted) when given.
// One watch per process: the last created is the current one. Main thread only.

#include <QPoint>
#include <memory>

#include "foundation/dates/Horloge.h"
#include "foundation/noyau/ObjetInterfacable.h"
#include "platform/reglages/PersistanceParametresApplicatif.h"

class QEvent;
class QTimer;

struct IControleurActiviteUtilisateur : IInterface {
  static constexpr TGUID IID = "{86D044D6-FE7E-4514-A3D7-0A88B8DB5A63}"_guid;
  using Parent = IInterface;
  virtual void Arreter() = 0;
  virtual void Demarrer() = 0;
  // Stores and saves the delay; a running count keeps its length until the next Demarrer.
  virtual void SetDelai(uint32_t secondes) = 0;
  virtual bool EstActif() = 0;
  virtual uint32_t GetDelai() = 0;
  virtual void InitialiserDelai() = 0;
  // When the lock fires if nothing happens.
  virtual TDateTime GetHeureExpiration() = 0;

 protected:
  ~IControleurActiviteUtilisateur() = default;
};

class TControleurActiviteUtilisateur : public TImplemente<TObjetInterfacable, IControleurActiviteUtilisateur> {
 public:
  static constexpr uint32_t DelaiParDefaut = 180;
  static inline const QString NomSection = QStringLiteral("ControleurActiviteUtilisateur");

  // A delay of 0 is the default; the settings' delay, when there is one, wins.
  explicit TControleurActiviteUtilisateur(IPersistanceParametresApplicatif* parametres = nullptr, uint32_t delai = 0);
  ~TControleurActiviteUtilisateur() override;

  void Arreter() override;
  void Demarrer() override;
  void SetDelai(uint32_t secondes) override;
  bool EstActif() override { return FActif; }
  uint32_t GetDelai() override { return FDelai; }
  void InitialiserDelai() override { FDelai = DelaiParDefaut; }
  TDateTime GetHeureExpiration() override { return FHeureExpiration; }

  // The timer's action: locks and stops when the clock has reached the
  // expiry, otherwise waits for the rest.
  void TraiterEcheance();
  // An event the main thread takes.
  void TraiterEvenement(const QEvent& evenement);
  // The timer's next wake-up in milliseconds, or -1 when it sleeps.
  int AttenteMinuterie() const;

  static TControleurActiviteUtilisateur* Courant();

 protected:
  virtual void Verrouiller() = 0;
  virtual bool ApplicationActive() const;

 private:
  class TFiltre;
  void Reinitialiser();
  void Armer(int64_t attenteMs);
  void ChargerDelai();
  void SauverDelai();

  IPtr<IPersistanceParametresApplicatif> FParametres;
  uint32_t FDelai = DelaiParDefaut;
  int64_t FIntervalleMs = int64_t(DelaiParDefaut) * 1000;
  bool FActif = false;
  int64_t FExpirationTicks = 0;
  TDateTime FHeureExpiration = 0;
  QPoint FDernierePosition;
  std::unique_ptr<TFiltre> FFiltre;
  std::unique_ptr<QTimer> FMinuterie;
};
