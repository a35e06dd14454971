#pragma once
// The persistence of the sets of base parameters of a network base.
//
// TNetParametresBase binds one set to its base: it says whether the set may
// change, keeps a copy of the set at its first change inside each open
// transaction (so that a rollback restores it) and records each change as
// an "MP" command through the base. In this program a set writes and reads
// only its name through Ecrire and Lire; its values reach the file through
// the commands alone.
//
// TNetDonneeParametresBase is the datum "PARAMBASE": it holds the sets by
// name, writes nothing, and hands each "MP" command it is given to the
// receiver of its set.
// Main thread only.

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "database/base/TransactionBase.h"
#include "database/commandes/InterfacesCommandes.h"
#include "database/persistance/NetDonnee.h"
#include "serialisation/formatters/BinaryFormatter.h"
#include "serialisation/parametres/DictionnaireParametres.h"

class TNetBase;
class TParametresBase;

struct IPersistanceParametresBase : IInterface {
  static constexpr TGUID IID = "{3687E391-72A0-466A-B749-50A70439AAAD}"_guid;
  using Parent = IInterface;
  virtual void AvantModification() = 0;
  virtual void EnregistrerModification(int32_t numero, bool immediat, const ICustomParametres& parametres) = 0;
  virtual bool ModificationAutorisee() = 0;
  virtual int32_t GetNumeroBase() = 0;
  virtual QString GetNomFichier() = 0;
  virtual bool EstChargee() = 0;

 protected:
  ~IPersistanceParametresBase() = default;
};

class TNetParametresBase : public TImplemente<TObjetInterfacable, IPersistanceParametresBase> {
 public:
  static constexpr const char* NomClasse = "TNetParametresBase";
  // Takes what an applied "MP" command carries: its Numero and its parameters.
  using TRecepteur = std::function<void(int32_t, const TDictionnaireParametres&)>;

  // Neither the base nor the set is owned; the base may be null.
  TNetParametresBase(QString nom, TNetBase* base, TParametresBase* parametres);

  const QString& Nom() const { return FNom; }
  TParametresBase* Parametres() const { return FParametres; }
  void SetRecepteur(TRecepteur recepteur) { FRecepteur = std::move(recepteur); }
  const TRecepteur& Recepteur() const { return FRecepteur; }

  // The set's name; another name read raises EExceptionLectureFichier.
  virtual void Lire(IFormatter* formatter);
  virtual void Ecrire(IFormatter* formatter);

  void AvantModification() override;
  void EnregistrerModification(int32_t numero, bool immediat, const ICustomParametres& parametres) override;
  bool ModificationAutorisee() override;
  int32_t GetNumeroBase() override;
  QString GetNomFichier() override;
  bool EstChargee() override;

 private:
  QString FNom;
  TNetBase* FBase;
  TParametresBase* FParametres;
  TRecepteur FRecepteur;
};

// The sets of a base by name (owned).
class TDictionnaireNetParametresBase {
 public:
  TDictionnaireNetParametresBase() = default;
  TDictionnaireNetParametresBase(const TDictionnaireNetParametresBase&) = delete;
  TDictionnaireNetParametresBase& operator=(const TDictionnaireNetParametresBase&) = delete;
  // Takes the set; a name already present raises (the set is freed).
  void AjouterNetParametresBase(TNetParametresBase* parametres);
  TNetParametresBase* GetParametre(const QString& nom) const;

 private:
  QHash<QString, TNetParametresBase*> FParametres;
  QList<IPtr<IPersistanceParametresBase>> FReferences;
};

// The copies of the sets changed in one transaction, restored on rollback.
class TInfosRollbackParametresBase : public TInfosTransactionSupplementaire {
 public:
  static const QString& NomInfos();
  explicit TInfosRollbackParametresBase(TDictionnaireNetParametresBase* parametres);
  ~TInfosRollbackParametresBase() override;
  // Once per set and transaction; a copy that cannot be written is dropped.
  void AddBackupSiNecessaire(TNetParametresBase* parametres);
  void Rollback() override;
  int32_t NombreCopies() const { return int32_t(FCopies.size()); }
  // The copy kept under that name, rewound, or null.
  IFormatter* Copie(const QString& nom);

 private:
  struct TCopie;
  TDictionnaireNetParametresBase* FParametres;
  std::vector<std::pair<QString, std::unique_ptr<TCopie>>> FCopies;
};

class TNetDonneeParametresBase : public TSerialisableDerive<TNetDonneeParametresBase, TCustomNetDonnee> {
 public:
  static constexpr const char* NomClasse = "TNetDonneeParametresBase";
  using TSerialisableDerive::TSerialisableDerive;
  explicit TNetDonneeParametresBase(IInfosNetBase* base);

  TDictionnaireNetParametresBase& Dictionnaire() { return FDictionnaire; }
  // A set the base does not have, or without a receiver, ignores it.
  void AppliquerCommande(TCommandeModification* commande, IPtr<IResultat>& resultat) override;

 protected:
  void SerialiserEntete(IFormatter*, IPtr<IResultat>& erreur) override { erreur = nullptr; }
  void SerialiserDonnees(IFormatter*, IPtr<IResultat>& erreur) override { erreur = nullptr; }
  void DeserialiserEntete(IFormatter*, IPtr<IResultat>& erreur) override { erreur = nullptr; }
  void DeserialiserDonnees(IFormatter*, IPtr<IResultat>& erreur) override { erreur = nullptr; }

 private:
  TDictionnaireNetParametresBase FDictionnaire;
};
