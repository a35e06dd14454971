#pragma once
// TServiceControlManager: installs, finds, queries, stops and removes the
// maker's services through the system's service manager.
//
// The manager itself is an IGestionnaireServicesSysteme installed by the
// platform layer (systemd there); with none installed every operation answers
// false or the state 0, as when the manager cannot be opened. The load order
// of the groups is the multi-string value "List" of the machine key
// "SYSTEM\CurrentControlSet\Control\ServiceGroupOrder" in the registry
// store (foundation/registre/MagasinRegistre.h); an absent value is an empty order.
// An installation whose group cannot be recorded there fails, and the unit it
// created is removed again.
// Nothing here raises on a manager failure. Main thread only.

#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/application/ServiceNT.h"
#include "foundation/noyau/ClassesFinalisables.h"

struct TypeConfigurationServiceNT {
  QString Identifiant;
  QString NomAffiche;
  QString Description;
  QString Groupe;
  QStringList Commande;  // the program, its parameters, then "-svc"
};

struct TypeEntreeServiceNT {
  QString Nom;
  QString NomAffiche;
  QStringList Commande;
};

class IGestionnaireServicesSysteme {
 public:
  virtual ~IGestionnaireServicesSysteme() = default;
  // Registers a new service (automatic start, restart on failure); false when
  // it exists already or cannot be registered.
  virtual bool Creer(const TypeConfigurationServiceNT& configuration) = 0;
  virtual bool Supprimer(const QString& nom) = 0;
  virtual int Etat(const QString& nom) = 0;
  virtual bool Stopper(const QString& nom) = 0;
  // The services the manager knows, in a stable order.
  virtual bool Lister(QList<TypeEntreeServiceNT>& entrees) = 0;
  // Why the last operation failed, in a sentence for the user (empty when unknown).
  virtual QString DerniereErreur() const { return QString(); }
};

// The caller keeps ownership; nullptr: none. Start-up and tests.
void DefinirGestionnaireServicesSysteme(IGestionnaireServicesSysteme* gestionnaire);

inline constexpr const char* CleOrdreGroupesServices = "SYSTEM\\CurrentControlSet\\Control\\ServiceGroupOrder";
inline constexpr const char* ValeurOrdreGroupesServices = "List";

class TListeServices {
 public:
  bool Charger();
  int Nombre() const { return int(FServices.size()); }
  // Position from 1; null outside 1 to Nombre().
  const TypeEntreeServiceNT* GetService(int position) const;

 private:
  QList<TypeEntreeServiceNT> FServices;
};

class TServiceControlManager : public TClasseNonInstanciable {
 public:
  // Refused (false) from a process that runs as a service.
  static bool InstallerServiceNT(const TServiceNTBrenmoor& service);
  static bool DesinstallerServiceNT(const TServiceNTBrenmoor& service);
  static bool DesinstallerServiceNT(const QString& nom);
  static int EtatDuServiceNT(const TServiceNTBrenmoor& service);
  static int EtatDuServiceNT(const QString& nom);
  static bool ServiceNTEstInstalle(const TServiceNTBrenmoor& service);
  static bool ServiceNTEstInstalle(const QString& nom);
  static bool StopperServiceNT(const QString& nom);
  static bool IlExisteUnServiceBrenmoor();
  static bool IlExisteUnServiceBrenmoor(const QString& critere, const QString& executable);
  // The maker's services whose display name contains the criterion (none:
  // every one) and, when an executable is given, whose program is it.
  static bool ChercherServicesBrenmoor(QStringList& noms, QStringList& titres, const QString& executable,
                                       const QString& critere);
  // Removes the maker's services whose display name contains the criterion,
  // one line of report per service. A criterion that would name them all
  // (empty, blank, or part of "Brenmoor - ") is refused: false, and the
  // report says why.
  static bool DesinstallerServicesBrenmoor(const QString& critere, QString& rapport);

  // The command line of the service: the program, the extra parameters, "-svc".
  static QStringList CommandeService(const TServiceNTBrenmoor& service);
  // Appends the group to the load order unless it is there in any case;
  // false when the order cannot be read or written.
  static bool AjouterGroupeAOrdreDeChargement(const QString& groupe);

  // Why the last installation or removal failed (not installed, invalid
  // name, systemctl missing or failing, already present, rights...); empty
  // after one that succeeded.
  static QString DerniereErreur();
};
