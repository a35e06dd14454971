#pragma once
// The service mode of the program.
//
// One process-wide TServiceNTBrenmoor (ServiceNTBrenmoor()) knows whether the
// command line asks for service mode (the switch "svc" after "-" or "/", in any
// case, decided at its creation) and carries the identity of the program's
// service: identifier, title (the display name is "Brenmoor - " + title),
// description, extra parameters put before "-svc", load-order group.
//
// In service mode the system's service manager is reached through a pilot
// (IPiloteServiceNT, installed by the platform layer at start-up; none: the
// program runs as in window mode). A stop or shutdown control reports "stop
// pending" and posts the quit message to the main thread, so that the main
// loop ends and the finalisation runs; its end reports "stopped".
// The controls may arrive on any thread; the status is kept under a lock.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "foundation/noyau/AnnotationsFils.h"

namespace EtatServiceNT {
inline constexpr int Inconnu = 0;  // not installed, or the manager cannot be asked
inline constexpr int Arrete = 1;
inline constexpr int DemarrageEnCours = 2;
inline constexpr int ArretEnCours = 3;
inline constexpr int Lance = 4;
inline constexpr int ReprisEnCours = 5;
inline constexpr int PauseEnCours = 6;
inline constexpr int EnPause = 7;
}  // namespace EtatServiceNT

namespace ControleServiceNT {
inline constexpr int Arret = 1;
inline constexpr int ArretSysteme = 5;  // the machine shuts down
}  // namespace ControleServiceNT

inline constexpr const char* PrefixeNomAfficheServiceNT = "Brenmoor - ";

struct TypeStatutServiceNT {
  uint32_t TypeService = 0;
  uint32_t Etat = 0;
  uint32_t ControlesAcceptes = 0;
  uint32_t CodeSortie = 0;
  uint32_t CodeSortieService = 0;
  uint32_t PointDeControle = 0;
  uint32_t AttenteIndicative = 0;
};

// The service manager as a running service sees it.
class IPiloteServiceNT {
 public:
  virtual ~IPiloteServiceNT() = default;
  // Starts receiving the manager's controls; each one calls `controle` with
  // its code. False when it cannot (the program then runs as in window mode).
  virtual bool Demarrer(const QString& identifiant, std::function<void(int)> controle) = 0;
  virtual void SignalerStatut(const TypeStatutServiceNT& statut) = 0;
  // Stops receiving controls.
  virtual void Arreter() = 0;
};

// Installs the pilot (nullptr: none). The caller keeps ownership. Start-up and tests.
void DefinirPiloteServiceNT(IPiloteServiceNT* pilote);
IPiloteServiceNT* PiloteServiceNT();

class TServiceNTBrenmoor {
 public:
  TServiceNTBrenmoor();
  TServiceNTBrenmoor(const TServiceNTBrenmoor&) = delete;
  TServiceNTBrenmoor& operator=(const TServiceNTBrenmoor&) = delete;

  const QString& GetIdentifiant() const { return FIdentifiant; }
  void SetIdentifiant(const QString& valeur) { FIdentifiant = valeur; }
  const QString& GetTitre() const { return FTitre; }
  void SetTitre(const QString& valeur) { FTitre = valeur; }
  QString GetNomAffiche() const { return QString::fromLatin1(PrefixeNomAfficheServiceNT) + FTitre; }
  const QString& GetDescription() const { return FDescription; }
  void SetDescription(const QString& valeur) { FDescription = valeur; }
  // Extra parameters, one argument each, put in the service's command line before "-svc".
  const QStringList& GetParametresLigneDeCommande() const { return FParametresLigneDeCommande; }
  void SetParametresLigneDeCommande(const QStringList& valeur) { FParametresLigneDeCommande = valeur; }
  const QString& GetGroupe() const { return FNomGroupe; }
  void SetGroupe(const QString& valeur) { FNomGroupe = valeur; }

  bool EstLance() const { return FEstLance; }
  bool ArretEnCours() const;
  // Whether the pilot was started (the dispatcher of the original runs).
  bool EstDemarre() const;
  TypeStatutServiceNT Statut() const;

  // Service mode start (from the application's initialisation).
  void Demarrer();
  // The application's own stop: as a stop control when none was seen yet.
  void Arreter();
  // Reports "stopped" and stops the pilot, when it was started.
  void ArreterThreadService();
  // A control of the manager: stop and shutdown end the program; others are ignored.
  void CtrlHandler(int controle);

  // For tests: the mode as if the command line had (or had not) "svc".
  void DefinirEstLance(bool valeur) { FEstLance = valeur; }

 private:
  void Main();
  void Signaler(uint32_t etat);

  QString FIdentifiant;
  QString FTitre;
  QString FDescription;
  QStringList FParametresLigneDeCommande;
  QString FNomGroupe;
  bool FArretEnCours KV_GUARDED_BY(FVerrou) = false;
  bool FEstLance = false;
  bool FDemarre KV_GUARDED_BY(FVerrou) = false;
  TypeStatutServiceNT FServiceStatus KV_GUARDED_BY(FVerrou);
  mutable TMutex FVerrou;
};

// The process-wide service object, created on first use and freed by the
// finaliser run.
TServiceNTBrenmoor& ServiceNTBrenmoor();
