#pragma once
// The maker's services under systemd.
//
// A service is a unit file "<identifier>.service" in the unit folder (by
// default /etc/systemd/system; the environment variable
// KV_REPERTOIRE_UNITES_SYSTEMD moves it) written atomically, and `systemctl`
// (found on PATH, run with an argument array, never a shell) to reload,
// enable, stop, disable and query it:
//   create:  write the unit, daemon-reload, enable <unit>
//   remove:  disable --now <unit> (stops it), remove the unit, daemon-reload
//   stop:    stop --no-block <unit>
//   state:   show --property=LoadState --property=ActiveState <unit>
// The services listed are the units of the folder. Main thread only.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "foundation/application/GestionnaireServicesNT.h"

inline constexpr const char* VariableRepertoireUnitesSystemd = "KV_REPERTOIRE_UNITES_SYSTEMD";

QString RepertoireUnitesSystemdParDefaut();

// The state of a unit from the output of `systemctl show`.
int EtatDepuisSystemctlShow(const QByteArray& sortie);

class TGestionnaireServicesSystemd : public IGestionnaireServicesSysteme {
 public:
  explicit TGestionnaireServicesSystemd(QString repertoireUnites = RepertoireUnitesSystemdParDefaut());

  bool Creer(const TypeConfigurationServiceNT& configuration) override;
  bool Supprimer(const QString& nom) override;
  int Etat(const QString& nom) override;
  bool Stopper(const QString& nom) override;
  bool Lister(QList<TypeEntreeServiceNT>& entrees) override;

  QString CheminUnite(const QString& nom) const;
  // Why the last operation failed: an invalid name, a unit already present
  // or missing, a folder or file that cannot be written (and whether rights
  // are missing), systemctl missing or failing with its own words.
  QString DerniereErreur() const override { return FDerniereErreur; }

 private:
  // Runs systemctl; on failure FDerniereErreur says why.
  bool Systemctl(const QStringList& arguments, QByteArray* sortie = nullptr);
  bool Refuser(const QString& raison);

  QString FRepertoire;
  QString FDerniereErreur;
};
