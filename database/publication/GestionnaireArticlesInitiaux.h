#pragma once
// The provider of a table's initial articles, run by the base of tables: two
// preparation steps with the mode, then, in mode 0 only, the creation.

#include <cstdint>

#include "foundation/noyau/ObjetInterfacable.h"

struct IGestionnaireArticlesInitiaux : IInterface {
  static constexpr TGUID IID = "{33E56BCF-ECEB-4121-A218-BF88F4489639}"_guid;
  using Parent = IInterface;
  virtual void PreparerAvant(int32_t mode) = 0;
  virtual void PreparerApres(int32_t mode) = 0;
  // `nombreArticles`: the table's article count before.
  virtual void CreerArticlesInitiaux(uint32_t nombreArticles) = 0;

 protected:
  ~IGestionnaireArticlesInitiaux() = default;
};

// Does nothing; freed by reference counting (create it with Creer<T>).
class TGestionnaireArticlesInitiaux : public TImplemente<TObjetInterfacable, IGestionnaireArticlesInitiaux> {
 public:
  TGestionnaireArticlesInitiaux() : TImplemente(true) {}
  void PreparerAvant(int32_t) override {}
  void PreparerApres(int32_t) override {}
  void CreerArticlesInitiaux(uint32_t) override {}
};
