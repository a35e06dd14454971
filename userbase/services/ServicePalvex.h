#pragma once
// IServicePalvex: the accounts of users on the online service, as their
// callers report them (creation requested, created, failed). Each call runs
// in its own transaction. Open to every kind of peer; not announced.
// The two reports answer nothing: failures are raised.

#include <QString>

#include "userbase/services/ServicesBaseUtilisateurs.h"

struct IServicePalvex : IInterface {
  static constexpr TGUID IID = "{F22501D4-FC89-4685-B4D1-AE613E5A7BC7}"_guid;
  using Parent = IInterface;
  virtual void Creer(const QString& AEmail, const QString& AMotDePasse, uint32_t& ANumeroCree) = 0;
  virtual void ModifierSurSuccesCreation(uint32_t ANumeroPalvex, const QString& AGuid) = 0;
  virtual void ModifierSurEchecCreation(uint32_t ANumeroPalvex, const QString& AErreur) = 0;
  static const TTypeInfo* InfoType();

 protected:
  ~IServicePalvex() = default;
};

class TServicePalvex : public TImplemente<TServicesBaseTransactionnel, IServicePalvex> {
 public:
  static constexpr const char* NomClasse = "TServicePalvex";
  TServicePalvex(TListeProxiesServicesInvocables* liste, TBaseXi* base, TXiPalvex* palvex)
      : TImplemente(liste, base), FPalvex(palvex) {}
  void DeclarerProxy() override;
  void Creer(const QString& AEmail, const QString& AMotDePasse, uint32_t& ANumeroCree) override;
  void ModifierSurSuccesCreation(uint32_t ANumeroPalvex, const QString& AGuid) override;
  void ModifierSurEchecCreation(uint32_t ANumeroPalvex, const QString& AErreur) override;

 protected:
  TXiClientServeur_* TableDesNumeros(const QString& nomTable) override;

 private:
  template <class F>
  void EnTransaction(F&& etapes);
  TXiPalvex* FPalvex;
};

void EnregistrerAppelantServicePalvex();
