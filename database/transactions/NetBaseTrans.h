#pragma once
// TNetBaseTrans: the network base of a client/server base. It controls the
// transactions of its base of tables, decides whether commands may be
// recorded, and writes them: a failed write is journalled, the file
// reopened once and the write tried again; when that fails too the server
// has to stop (EExceptionArretServeurNecessaire).
//
// Closing rolls back, and journals, every transaction still open.
// Main thread only.

#include <functional>

#include "database/basereseau/NetBase.h"
#include "database/commandes/InterfacesCommandes.h"
#include "database/transactions/TransactionsBase.h"

class TNetBaseTrans : public TImplemente<TNetBase, INetBaseTrans, INetBaseCommandes, IGestionNetModifParametreBase> {
 public:
  static constexpr const char* NomClasse = "TNetBaseTrans";
  TNetBaseTrans(int32_t numero, TBaseXi* baseXi, uint32_t options, IPersonnalisationNetBase* personnalisation,
                TMulticastEventsManager* evenements);
  ~TNetBaseTrans() override;
  const char* ClassName() const override { return NomClasse; }

  // --- IBaseTrans / INetBaseTrans
  IPtr<ITransactionBase> DebuterTransaction(bool simulation) override;
  IPtr<ITransactionBase> GetTransactionCourante() override;
  void SetTransactionCourante(ITransactionBase* transaction) override;
  bool EnModification() override;
  TMulticastEventsManager* GetGestionnaireEvenements() override;
  void DebutSimulation() override { TNetBase::DebutSimulation(); }
  void FinSimulation() override { TNetBase::FinSimulation(); }
  void CommitCommandes(QList<TCommandeModification*>& commandes, bool reessayer, bool immediat) override;

  // --- IBaseDeDonnees
  bool EnTransaction() override { return FCourante != nullptr; }
  void Fermer() override;

  // --- INetBaseCommandes
  bool PeutEnregistrerCommandes() override;
  void AjouterCommande(TCommandeModification* commande, bool immediat) override;

  // --- IGestionNetModifParametreBase
  void NotifierModification(const QString& nomParametres, int32_t numero, bool immediat,
                            const ICustomParametres& parametres) override;

  void SetBaseXi(TBaseXi* baseXi) override;
  void FermerAvecParametres(bool enregistrerParametres, uint8_t genre, uint32_t numero,
                            IProgression* indicateur) override;

  // Told of the written commands (and takes them); without one they are freed.
  using TNotification = std::function<void(QList<TCommandeModification*>&)>;
  void SetNotificateur(TNotification notificateur) { FNotificateur = std::move(notificateur); }

 private:
  void AnnulerTransactionsOuvertes();

  ITransactionNetBase* FCourante = nullptr;  // not counted
  TNotification FNotificateur;
};
