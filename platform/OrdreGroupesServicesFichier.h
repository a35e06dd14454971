#pragma once
// The load order of the service groups in a file of its own: one group per
// line, UTF-8, written to a temporary file then renamed. The file is
// "ServiceGroupOrder.List" in the folder named by KV_REPERTOIRE_ETAT_SERVICES,
// by default /var/lib/brenmoor. Main thread only.

#include <QString>

#include "foundation/GestionnaireServicesNT.h"

inline constexpr const char* VariableRepertoireEtatServices = "KV_REPERTOIRE_ETAT_SERVICES";

QString CheminOrdreGroupesServicesParDefaut();

class TOrdreGroupesServicesFichier : public IOrdreGroupesServices {
 public:
  explicit TOrdreGroupesServicesFichier(QString chemin = CheminOrdreGroupesServicesParDefaut());
  bool Lire(QStringList& groupes) override;
  bool Ecrire(const QStringList& groupes) override;

 private:
  QString FChemin;
};
