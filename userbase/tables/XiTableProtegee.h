#pragma once
// A user-base table with protected articles (the supervisor and the guest,
// the administration group): ModificationAutorisee and SuppressionAutorisee
// answer false for them. The table itself does not ask; the services do.
//
// The protected set lives in the table's own state E (with the numbers of
// its default articles: E has `TypeEnsembleCardinal ArticlesProteges` and
// `RestaurerDepuis`), which follows the table's transactions and is reset
// by Vider.

#include <cstdint>

#include "foundation/conteneurs/EnsemblesTries.h"
#include "userbase/tables/HookEtatTable.h"
#include "userbase/tables/XiTableBaseUtilisateurs.h"

template <class T, void (*Defauts)(T&), class E>
class TXiTableProtegee : public TXiTableBaseUtilisateurs<T, Defauts> {
  using Base = TXiTableBaseUtilisateurs<T, Defauts>;

 public:
  TXiTableProtegee() { this->template CreerHook<THookEtatTable<E>>(FEtat); }

  const TypeEnsembleCardinal& ArticlesProteges() const { return FEtat.ArticlesProteges; }
  void ProtegerArticle(uint32_t numero) { FEtat.ArticlesProteges.Add(numero); }

  bool ModificationAutorisee(uint32_t numero) override {
    return !FEtat.ArticlesProteges.Contains(numero) && Base::ModificationAutorisee(numero);
  }
  bool SuppressionAutorisee(uint32_t numero) override {
    return !FEtat.ArticlesProteges.Contains(numero) && Base::SuppressionAutorisee(numero);
  }
  void Vider() override {
    Base::Vider();
    FEtat = E();
  }

 protected:
  E FEtat;
};
