#pragma once
// The preview view of the LDAP import: its source view holds the connection
// settings, which it reads from and writes to the saved formats ("GENERAL":
// URL, RACINE, LOGIN, MEMORISERMDP, PWD, ANONYME; the root's "REQUETES":
// the classes and the filter of each table).

#include "import/ldap/ImportLDAP.h"
#include "import/simulation/ImportSimulation.h"

class TViewImportSimulationLDAP : public TViewImportSimulation {
 public:
  TViewImportSimulationLDAP();
  ~TViewImportSimulationLDAP() override;

  TViewSourceImportLDAP* ViewSourceLDAP() const { return dynamic_cast<TViewSourceImportLDAP*>(ViewSource()); }

  void LireOptions(const TProprietes& proprietes) override;
  void EcrireOptions(TProprietes& proprietes) const override;
  void LireOptionsTable(const TProprietes& proprietes, const QString& nomTable) override;
  void EcrireOptionsTable(TProprietes& proprietes, const QString& nomTable) const override;
};

// The password as "PWD" keeps it: max(28, 2n + 4) bytes, so that no
// password is cut.
QByteArray CrypterMotDePasseLDAP(const QString& motDePasse);
// Any size; empty for a block too short or unreadable.
QString DecrypterMotDePasseLDAP(const QByteArray& bloc);
