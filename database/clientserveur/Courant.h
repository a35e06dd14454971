#pragma once
// A table with a current article (TXiCourant): its manager keeps the
// article's number, a window holding a copy of its record, the index used to
// reach it and a stack of saved numbers. Every access sets the table status
// (0 no article, 1 found, 2 reached through an index on an entry whose key
// differs from the window's, as a search landing on the next greater entry)
// and copies it to the thread's StatutXi::Courant(). The table keeps the
// manager consistent with its own insertions, changes, deletions, rollbacks
// and emptying. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "database/xi/IndexXi.h"

namespace StatutXi {
// The status after the last access through a manager, per thread (0 at start).
int32_t& Courant();
}  // namespace StatutXi

// A stack of article numbers.
class TypePile {
 public:
  void Add(uint32_t valeur);
  uint32_t Remove();  // the top, removed; the stack must not be empty
  uint32_t Peek() const;
  void Init() { FCount = 0; }
  void Assign(const TypePile& autre);
  int32_t Count() const { return FCount; }

 private:
  std::vector<uint32_t> FItems;
  int32_t FCount = 0;
};

class TXiCourant;
class TIndexComparaison_;

class TGestionCourant_ {
 public:
  TGestionCourant_(TXiCourant& table, void* fenetre);
  virtual ~TGestionCourant_();
  TGestionCourant_(const TGestionCourant_&) = delete;
  TGestionCourant_& operator=(const TGestionCourant_&) = delete;

  TXiCourant& Table() const { return FXi; }
  uint32_t NumeroArticleCourant() const { return FNumeroArticleCourant; }
  TIndexXi* IndexCourant() const { return FIndexCourant; }
  void* Fenetre() const { return FPointeurFenetre; }

  // Whether the article exists; no current index.
  bool Acceder(uint32_t numero);
  bool AccederParRang(TIndexXi& index, int32_t rang);
  bool AccederAuPremier(TIndexXi& index);
  // The last rank of that index.
  bool AccederAuDernier(TIndexXi& index);
  bool Avancer(TIndexXi& index);
  bool Reculer(TIndexXi& index);
  // The first entry not below the window on every key field; its rank.
  int32_t Chercher(TIndexComparaison_& index);
  void Sauver();
  // False (nothing changes) when the stack is empty.
  bool Restaurer();
  // Inserts the window; the new number (0 when refused).
  uint32_t CreerEtAcceder();
  void AnnulerModifications();
  // True with the option xi.verifximodifie off, without a current article,
  // or when the window holds the stored record's values.
  bool NonModifie() const;

  // --- Called by the table
  void OublierIndex() { FIndexCourant = nullptr; }
  void Recharger();
  void Aucun();

 private:
  void RendreCourant(uint32_t numero);

  TypePile FPileSauvegarde;
  TXiCourant& FXi;
  TIndexXi* FIndexCourant = nullptr;
  uint32_t FNumeroArticleCourant = 0;
  void* FPointeurFenetre;
};

template <class T>
class TGestionCourant : public TGestionCourant_ {
 public:
  explicit TGestionCourant(TXiCourant& table) : TGestionCourant_(table, &Contenu) {}
  T Contenu{};
};

class TXiCourant : public TXi {
 public:
  static constexpr const char* NomClasse = "TXiCourant";
  using TXi::TXi;
  ~TXiCourant() override;
  const char* ClassName() const override { return NomClasse; }

  // The manager, made on first request (null when the class makes none).
  TGestionCourant_* GestionCourant();
  void SetStatutAcces(int32_t statut);

  uint32_t Inserer(const void* enregistrement) override;
  bool Modifier(uint32_t numero, const void* enregistrement) override;
  bool Supprimer(uint32_t numero) override;
  void Vider() override;
  void Rollback() override;

 protected:
  // Makes the manager (none here; the typed tables make a TGestionCourant<T>).
  virtual std::unique_ptr<TGestionCourant_> GetGestionCourant();

 private:
  std::unique_ptr<TGestionCourant_> FGestion;
  bool FGestionDemandee = false;
};

// The typed face of a table with a current article.
template <class T>
class TXiCourantTypee : public TXiCourant {
 public:
  TXiCourantTypee() : TXiCourant(TArticle<T>::DecrireArticle()) {}
  TGestionCourant<T>& Courant() { return static_cast<TGestionCourant<T>&>(*GestionCourant()); }
  using TXi::Inserer;
  uint32_t Inserer(const T& enregistrement) { return Inserer(static_cast<const void*>(&enregistrement)); }
  void InitialiserArticle(void* enregistrement) override { *static_cast<T*>(enregistrement) = T{}; }

 protected:
  std::unique_ptr<TGestionCourant_> GetGestionCourant() override { return std::make_unique<TGestionCourant<T>>(*this); }
};
