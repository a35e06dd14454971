#pragma once
// Indexes of a Xi table: the order of its articles, by rank from 1.
//
// TIndexXi is the base: a hook of its table that answers numbers by rank and
// ranks by number. TIndexCreation_ is the creation index every table has: the
// ascending order of the article numbers, computed from the table's free
// numbers (it holds no list and is not among the table's hooks).
// Sorted indexes are in IndexComparaison.h. Main thread only.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/xi/Xi.h"

class TComparateurChamps;

class TIndexXi : public THookXi {
 public:
  static constexpr const char* NomClasse = "TIndexXi";
  explicit TIndexXi(TXi& table);
  ~TIndexXi() override;
  const char* ClassName() const override { return NomClasse; }

  // Moves to the next rank: `numero` becomes the article there (0 past the end).
  virtual void Suivant(int32_t& rang, uint32_t& numero) = 0;
  // 0 out of range.
  virtual uint32_t GetNumero(int32_t rang) = 0;
  // 0 when the article is not in the index.
  virtual int32_t GetRang(uint32_t numero) = 0;
  virtual std::vector<uint32_t> GetNumeros() = 0;
  virtual int32_t GetNbArticles() = 0;

  std::unique_ptr<TSauvegardeHook> InitTrans() override { return nullptr; }
  void Rollback(TSauvegardeHook*) override {}
  void Commit(TSauvegardeHook*) override {}
  // The class name, then a blank and the comparer's text when the index owns one.
  QString ToString() const override;

 protected:
  // The field comparer the index was built from (freed with it).
  void PossederComparateur(std::unique_ptr<TComparateurChamps> comparateur);
  const TComparateurChamps* ComparateurPossede() const { return FComparateur.get(); }

 private:
  std::unique_ptr<TComparateurChamps> FComparateur;
};

class TIndexCreation_ : public TIndexXi {
 public:
  static constexpr const char* NomClasse = "TIndexCreation_";
  using TIndexXi::TIndexXi;
  const char* ClassName() const override { return NomClasse; }

  void Suivant(int32_t& rang, uint32_t& numero) override;
  uint32_t GetNumero(int32_t rang) override;
  int32_t GetRang(uint32_t numero) override;
  std::vector<uint32_t> GetNumeros() override;
  int32_t GetNbArticles() override;
};
