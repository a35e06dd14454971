#pragma once
// The self-test of the user-base services, started from the main window.
//
// It never runs on the live base: TCopieAutoTestServicesUTI makes a copy of
// it (a separate pair from InstancierBase, filled from EcrireDansFlux, with
// no file), its own local service proxies, and the supervisor as the
// connected user of the copy's user service; the copy is the base under
// test while the session lives. LancerTestsServicesBaseUtilisateurs shows
// the runner over it as a modal window; the copy and the reference go when
// the window closes, even on error. The copy holds what the live base's
// file holds: changes made since it was last written are not in it (nor,
// then, the run-time state of the profiles). Main thread only.

#include <QString>
#include <memory>

#include "foundation/noyau/Interface.h"
#include "userbase/autotest/TestServicesBaseUtilisateurs.h"

class QWidget;
class TBaseXiUtilisateurs;
class TNetBaseUtilisateurs;
class TProxiesServicesLocauxUTI;
struct IGestionNetBaseUtilisateurs;
struct IGestionUtilisateurConnecte;

class TCopieAutoTestServicesUTI {
 public:
  // Raises when the base cannot be copied (nothing is left behind).
  explicit TCopieAutoTestServicesUTI(IGestionNetBaseUtilisateurs& base);
  ~TCopieAutoTestServicesUTI();
  TCopieAutoTestServicesUTI(const TCopieAutoTestServicesUTI&) = delete;
  TCopieAutoTestServicesUTI& operator=(const TCopieAutoTestServicesUTI&) = delete;

  TBaseXiUtilisateurs* Base() const { return FBase; }
  TProxiesServicesLocauxUTI* Proxies() const { return FProxies.get(); }

 private:
  void Liberer();

  TBaseXiUtilisateurs* FBase = nullptr;      // owned
  TNetBaseUtilisateurs* FNetBase = nullptr;  // owned
  std::unique_ptr<TProxiesServicesLocauxUTI> FProxies;
  IPtr<IGestionUtilisateurConnecte> FConnecte;
  std::unique_ptr<TBaseSousTestUTI> FReference;
};

// The message of the failure when the copy could not be made, else empty.
QString LancerTestsServicesBaseUtilisateurs(IGestionNetBaseUtilisateurs* base, QWidget* parent = nullptr);
