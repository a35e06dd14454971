/*
 * Runs the program's service life cycle against an installed pilot. Demarrer() starts the pilot
 * and reports the running state; a stop control then reports the pending stop, raises the stop
 * flag and posts the quit message; ArreterThreadService() reports the end and stops the pilot.
 * Flags and status are shared with the pilot's threads, so they are touched under FVerrou, which
 * is released before the pilot is called.
 */
#include "foundation/application/ServiceNT.h"

#include <atomic>

#include "foundation/application/LigneDeCommande.h"
#include "foundation/application/MessageQuitter.h"
#include "foundation/noyau/ClassesFinalisables.h"

namespace {

std::atomic<IPiloteServiceNT*> g_pilote{nullptr};

constexpr uint32_t TypeServiceWin32 = 0x30;
constexpr uint32_t AccepteArret = 0x1;
constexpr uint32_t AccepteArretSysteme = 0x4;

class TSingletonServiceNT : public TSingletonDe<TSingletonServiceNT, TServiceNTBrenmoor> {};

}  // namespace

void DefinirPiloteServiceNT(IPiloteServiceNT* pilote) { g_pilote.store(pilote); }

IPiloteServiceNT* PiloteServiceNT() { return g_pilote.load(); }

TServiceNTBrenmoor::TServiceNTBrenmoor()
    : FEstLance(TCmdLine::ContientCommutateur(QStringLiteral("svc"), Qt::CaseInsensitive)) {}

bool TServiceNTBrenmoor::ArretEnCours() const {
  TVerrouMutex verrou(FVerrou);
  return FArretEnCours;
}

bool TServiceNTBrenmoor::EstDemarre() const {
  TVerrouMutex verrou(FVerrou);
  return FDemarre;
}

TypeStatutServiceNT TServiceNTBrenmoor::Statut() const {
  TVerrouMutex verrou(FVerrou);
  return FServiceStatus;
}

void TServiceNTBrenmoor::Demarrer() {
  IPiloteServiceNT* pilote = PiloteServiceNT();
  if (!pilote || EstDemarre()) return;
  {
    TVerrouMutex verrou(FVerrou);
    // Cleared before the pilot starts, so that a stop control arriving during the start isn't
    // wiped out.
    FArretEnCours = false;
  }
  // The callback captures this object, which must therefore outlive the pilot's reception of
  // controls.
  if (!pilote->Demarrer(FIdentifiant, [this](int controle) { CtrlHandler(controle); })) return;
  {
    TVerrouMutex verrou(FVerrou);
    // Must be set before Main(), because Signaler() sends nothing to the pilot until it is.
    FDemarre = true;
  }
  Main();
}

void TServiceNTBrenmoor::Main() {
  {
    TVerrouMutex verrou(FVerrou);
    FServiceStatus.TypeService = TypeServiceWin32;
    FServiceStatus.ControlesAcceptes = AccepteArret | AccepteArretSysteme;
  }
  Signaler(EtatServiceNT::Lance);
}

void TServiceNTBrenmoor::Signaler(uint32_t etat) {
  TypeStatutServiceNT statut;
  {
    TVerrouMutex verrou(FVerrou);
    FServiceStatus.Etat = etat;
    FServiceStatus.CodeSortie = 0;
    FServiceStatus.PointDeControle = 0;
    FServiceStatus.AttenteIndicative = 0;
    // The state is recorded even when the pilot isn't started; only the sending is skipped.
    if (!FDemarre) return;
    statut = FServiceStatus;
  }
  if (IPiloteServiceNT* pilote = PiloteServiceNT()) pilote->SignalerStatut(statut);
}

void TServiceNTBrenmoor::CtrlHandler(int controle) {
  if (controle != ControleServiceNT::Arret && controle != ControleServiceNT::ArretSysteme) return;
  Signaler(EtatServiceNT::ArretEnCours);
  {
    TVerrouMutex verrou(FVerrou);
    FArretEnCours = true;
  }
  PosterMessageQuitter();
}

void TServiceNTBrenmoor::Arreter() {
  // A stop already under way is not reported or posted again.
  if (!ArretEnCours()) CtrlHandler(ControleServiceNT::Arret);
}

void TServiceNTBrenmoor::ArreterThreadService() {
  if (!EstDemarre()) return;
  // Reported while FDemarre is still true; cleared first, the final state would never reach the
  // pilot.
  Signaler(EtatServiceNT::Arrete);
  {
    TVerrouMutex verrou(FVerrou);
    FDemarre = false;
  }
  if (IPiloteServiceNT* pilote = PiloteServiceNT()) pilote->Arreter();
}

TServiceNTBrenmoor& ServiceNTBrenmoor() { return TSingletonServiceNT::Instance(); }
