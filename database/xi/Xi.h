#pragma once
// The Xi table engine: tables of fixed-size records ("articles") in memory.
//
// Numbers. Each article has a number, the lowest free number from 1 up, which
// it keeps until it is deleted. With M = count + free numbers, every number
// 1..M is an article or a free number and M itself is an article; deleting
// the highest article drops the free numbers above the new highest.
//
// Hooks (THookXi) are told before (they may refuse) and after every
// insertion, modification and deletion, and after Vider. The table owns its
// hooks; they are created through CreerHook while no transaction is open and
// freed with the table, last first. A hook that raises in an after-operation
// does not keep the later hooks from being told; the first exception is then
// raised again. Refusals are results: the return value, Statut() and
// HookRefus().
//
// Transactions. InitTrans opens a level (it costs nothing until a change);
// Commit merges the innermost level into its parent, Rollback restores the
// records, the numbers, the article objects (a deleted article comes back as
// the same object) and the hooks' state. Levels opened with no change between
// them share one backup. Commit or Rollback with no level raises
// EExceptionTransactionXi; TGardeTransactionXi rolls back what was not
// committed.
//
// Records are C++ values described by TypeDescriptionArticle (TArticle<T>
// fills it from T and its type information); TXiTypee<T> is the typed face.
// Reading a missing article raises EExceptionArticleInexistant only where
// said. Main thread only.

#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "database/xi/AllocateurParBloc.h"
#include "database/xi/CollectionTransactionnelle.h"
#include "database/xi/XiAccesType.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/noyau/Interface.h"
#include "foundation/reflexion/InfosTypes.h"

class TInfosChamps;
class TXi;
class TIndexCreation_;

// The creation index is made and freed in IndexXi.cpp, whose header includes this one.
struct TLibererIndexCreation {
  void operator()(TIndexCreation_* index) const;
};
std::unique_ptr<TIndexCreation_, TLibererIndexCreation> CreerIndexCreation(TXi& table);

// The base of tables and hooks: interfaces without reference counting (the
// owner frees the object explicitly).
class TObjIntf : public TSansComptageReferences<IInterface> {
 public:
  TObjIntf() = default;
  virtual ~TObjIntf();
  TObjIntf(const TObjIntf&) = delete;
  TObjIntf& operator=(const TObjIntf&) = delete;

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  // The interfaces the class declares (IInterface here).
  virtual bool ChercherInterface(const TGUID& iid, void** out);
};

// The head of every article object; the record follows at the place the
// table's descriptor gives.
class TArticleXi_ {
 public:
  int32_t MarqueTransaction = 0;  // see the transaction marks in Xi.cpp
  uint32_t Numero = 0;            // 0 in the blank article
};

struct TypeDescriptionArticle {
  const TTypeInfo* TypeInfo = nullptr;
  bool Gere = false;                   // the record holds strings or other managed values
  bool DestructeurNecessaire = false;  // article objects need more than their record released
  std::size_t Position = 0;            // of the record inside the article object
  std::size_t Taille = 0;              // of the record
  std::size_t Alignement = 1;          // of the record
  TypeDescriptionObjets Objets;        // how article objects are made and released
  void (*Copier)(const void* source, void* destination) = nullptr;
  // Releases what the record holds and leaves it blank.
  void (*Finaliser)(void* enregistrement, bool remettreAZero) = nullptr;
  void (*ConstruireEnregistrement)(void* memoire) = nullptr;
  void (*DetruireEnregistrement)(void* enregistrement) = nullptr;
};

template <class T>
class TArticle : public TArticleXi_ {
 public:
  T Enregistrement{};
  static const TypeDescriptionArticle& DecrireArticle();
};

template <class T>
const TypeDescriptionArticle& TArticle<T>::DecrireArticle() {
  static const TypeDescriptionArticle description = [] {
    TypeDescriptionArticle d;
    d.TypeInfo = TypeInfoDe<T>();
    d.Gere = !std::is_trivially_copyable_v<T>;
    d.DestructeurNecessaire = false;
    const TArticle<T> modele;
    d.Position =
        std::size_t(reinterpret_cast<const char*>(&modele.Enregistrement) - reinterpret_cast<const char*>(&modele));
    d.Taille = sizeof(T);
    d.Alignement = alignof(T);
    d.Objets = DescriptionObjetsDe<TArticle<T>>();
    d.Copier = [](const void* s, void* c) { *static_cast<T*>(c) = *static_cast<const T*>(s); };
    d.Finaliser = [](void* e, bool) { *static_cast<T*>(e) = T{}; };
    d.ConstruireEnregistrement = [](void* m) { ::new (m) T{}; };
    d.DetruireEnregistrement = [](void* e) { static_cast<T*>(e)->~T(); };
    return d;
  }();
  return description;
}

// What a hook keeps for one transaction level.
class TSauvegardeHook {
 public:
  virtual ~TSauvegardeHook();
};

class THookXi : public TObjIntf {
 public:
  static constexpr const char* NomClasse = "THookXi";
  explicit THookXi(TXi& table) : FTable(table) {}

  TXi& Table() const { return FTable; }
  virtual const char* ClassName() const { return NomClasse; }
  virtual QString ToString() const;

  // `numero` is the number the article will get.
  virtual bool AvantAjout(uint32_t numero, const void* enregistrement) { return true; }
  virtual void ApresAjout(uint32_t numero) {}
  virtual bool AvantModification(uint32_t numero, const void* actuel, const void* nouveau) { return true; }
  virtual void ApresModification(uint32_t numero) {}
  virtual bool AvantSuppression(uint32_t numero, const void* enregistrement) { return true; }
  virtual void ApresSuppression(uint32_t numero) {}
  virtual void ApresVidage() {}
  // A load begins (TXi::DebuterChargement): the hook may put off the checks
  // of the insertions until FinChargement, which answers false when one of
  // them should have been refused.
  virtual void DebutChargement() {}
  virtual bool FinChargement() { return true; }
  // A level is materialised: what to keep for it (or null).
  virtual std::unique_ptr<TSauvegardeHook> InitTrans() = 0;
  virtual void Rollback(TSauvegardeHook* sauvegarde) = 0;
  virtual void Commit(TSauvegardeHook* sauvegarde) = 0;

 private:
  TXi& FTable;
};

class EExceptionArticleInexistant : public TExceptionDerivee<EExceptionArticleInexistant, Exception> {
 public:
  static constexpr const char* NomClasse = "EExceptionArticleInexistant";
  // "Article inexistant"; with the library option "debug", the table's class first.
  EExceptionArticleInexistant(const TXi* table, uint32_t numero);
  const TXi* Table() const { return FTable; }
  uint32_t Numero() const { return FNumero; }

 private:
  const TXi* FTable;
  uint32_t FNumero;
};

// A transaction call that the table's state does not allow (no level open, a
// hook added inside a level).
class EExceptionTransactionXi : public TExceptionDerivee<EExceptionTransactionXi, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EExceptionTransactionXi";
};

// Statut() after the last insertion, modification or deletion.
namespace StatutXi {
inline constexpr int32_t Insere = 1;
inline constexpr int32_t Fait = 0;
inline constexpr int32_t InsertionRefusee = -2;
inline constexpr int32_t SuppressionInexistant = -3;
inline constexpr int32_t ModificationInexistant = -4;
inline constexpr int32_t ModificationRefusee = -5;
inline constexpr int32_t SuppressionRefusee = -6;
}  // namespace StatutXi

// What GetArticle gives for a missing article.
enum class TypeModeGetArticle : uint8_t { gaNil = 0, gaException = 1, gaVierge = 2, gaVierge2 = 3 };

class TXi : public TObjIntf {
 public:
  static constexpr const char* NomClasse = "TXi";
  explicit TXi(const TypeDescriptionArticle& description);
  ~TXi() override;

  virtual const char* ClassName() const { return NomClasse; }
  const TypeDescriptionArticle& Description() const { return FDescription; }

  // --- Reading
  uint32_t NombreArticles() const { return FCount; }
  static uint32_t NombreArticles(const TXi* table) { return table ? table->FCount : 0; }
  bool ArticleExiste(uint32_t numero) const { return FArticles.Article(numero) != nullptr; }
  void VerifierExistence(uint32_t numero, bool zeroAutorise) const;
  TArticleXi_* GetArticle(uint32_t numero, TypeModeGetArticle mode) const;
  // Copies the record (the blank one when absent); whether the article exists.
  bool LireArticle(uint32_t numero, void* enregistrement) const;
  // The record inside an article object.
  const void* Enregistrement(const TArticleXi_* article) const {
    return reinterpret_cast<const char*>(article) + FDescription.Position;
  }
  // The stored record of an existing article, or null.
  const void* EnregistrementDe(uint32_t numero) const {
    const TArticleXi_* a = FArticles.Article(numero);
    return a ? Enregistrement(a) : nullptr;
  }
  const void* EnregistrementVierge() const { return Enregistrement(FArticleVierge); }
  // Every article's number, ascending.
  std::vector<uint32_t> ListeNumerosArticles() const;
  // The highest number in use (M).
  uint32_t NumeroMaximum() const { return FCount + uint32_t(FNumerosLibres.Count()); }
  const TEnsemble_Transactionnel& NumerosLibres() const { return FNumerosLibres; }
  // Built on first request.
  const TInfosChamps* GetInfosChamps() const;
  // A blank record-sized scratch buffer, and its release.
  void* AllouerArticleTemporaire(bool zero = true);
  void LibererArticleTemporaire(void* enregistrement, bool finaliser = true);

  // --- Changing
  // The new number, or 0 when a hook refused (Statut -2, HookRefus).
  virtual uint32_t Inserer(const void* enregistrement);
  // False when absent (Statut -4) or refused (Statut -5, HookRefus).
  virtual bool Modifier(uint32_t numero, const void* enregistrement);
  // False when absent (Statut -3) or refused (Statut -6, HookRefus).
  virtual bool Supprimer(uint32_t numero);
  virtual void Vider();
  // Fills a record as a new article starts (blank here).
  virtual void InitialiserArticle(void* enregistrement);
  // Whether callers may change or delete that article (always here).
  virtual bool ModificationAutorisee(uint32_t numero);
  virtual bool SuppressionAutorisee(uint32_t numero);

  int32_t Statut() const { return FStatut; }
  THookXi* HookRefus() const { return FHookRefus; }

  // --- Loads
  // Many insertions in a row (an empty table read from a stream): the
  // unique indexes place their entries in one sort at TerminerChargement
  // instead of a search each, and refuse nothing meanwhile. False (nothing
  // begun) while a level is open. TerminerChargement answers false when an
  // insertion of the load should have been refused: the caller empties the
  // table and inserts again outside a load.
  bool DebuterChargement();
  bool TerminerChargement();
  bool ChargementEnCours() const { return FChargement; }

  // --- Transactions
  virtual void InitTrans();
  virtual void Commit();
  virtual void Rollback();
  // Levels open, pending and materialised.
  int32_t NiveauxOuverts() const;
  int32_t NiveauxEnAttente() const { return FNiveauxEnAttente; }

  // --- Hooks
  template <class H, class... A>
  H* CreerHook(A&&... arguments) {
    auto hook = std::make_unique<H>(*this, std::forward<A>(arguments)...);
    H* h = hook.get();
    AjouterHook(std::move(hook));
    return h;
  }
  // Raises EExceptionTransactionXi while a level is open.
  void AjouterHook(std::unique_ptr<THookXi> hook);
  const std::vector<std::unique_ptr<THookXi>>& Hooks() const { return FHooks; }
  TIndexCreation_* IndexCreation() const { return FIndexCreation.get(); }

 protected:
  // Descendants that access articles report their own status.
  void SetStatut(int32_t statut) { FStatut = statut; }

  // The table's own state kept when a level materialises; descendants with
  // state of their own derive from it and extend the two operations below.
  class TEtatXi {
   public:
    virtual ~TEtatXi();
    void* TransactionEnglobante = nullptr;
    uint32_t Count = 0;
    int32_t NiveauxEnAttente = 0;
  };
  virtual std::unique_ptr<TEtatXi> SauvegarderEtat() const;
  virtual void RestaurerEtat(const TEtatXi& etat);

 private:
  struct TInfosTransaction;
  void* ArticleEnregistrement(TArticleXi_* article) const {
    return reinterpret_cast<char*>(article) + FDescription.Position;
  }
  void Materialiser();
  void LibererArticle(TArticleXi_* article);
  void LibererDansNiveau(TInfosTransaction* niveau, TArticleXi_* article);
  void RollbackMaterialise();
  template <class F>
  void PrevenirHooks(F action);

  TInfosTransaction* FTransaction = nullptr;  // the innermost materialised level (owned, with its chain)
  TAllocateurRawObjects FAllocateurBackups;
  TAllocateurRawObjects FAllocateurArticles;
  TAllocateurParBloc FAllocateurBufferTmp;
  TypeDescriptionArticle FDescription;
  uint32_t FCount = 0;
  std::vector<std::unique_ptr<THookXi>> FHooks;
  TListeArticlesXi FArticles;
  TArticleXi_* FArticleVierge = nullptr;
  TEnsemble_Transactionnel FNumerosLibres;
  mutable std::unique_ptr<TInfosChamps> FInfosChamps;
  std::unique_ptr<TIndexCreation_, TLibererIndexCreation> FIndexCreation;
  THookXi* FHookRefus = nullptr;
  int32_t FNiveauxEnAttente = 0;
  int32_t FStatut = 0;
  bool FChargement = false;
};

// Opens a level on a table; rolls it back on destruction unless committed.
class TGardeTransactionXi {
 public:
  explicit TGardeTransactionXi(TXi& table) : FTable(&table) { table.InitTrans(); }
  ~TGardeTransactionXi();
  TGardeTransactionXi(const TGardeTransactionXi&) = delete;
  TGardeTransactionXi& operator=(const TGardeTransactionXi&) = delete;
  void Commit();
  void Rollback();

 private:
  TXi* FTable;  // null once ended
};

// The typed face of a table of T records.
template <class T>
class TXiTypee : public TXiAccesType<T, TXi> {
 public:
  TXiTypee() : TXiAccesType<T, TXi>(TArticle<T>::DecrireArticle()) {}

  // The record or a blank one; whether the article exists.
  bool LireSiExiste(uint32_t numero, T& enregistrement) const { return this->LireArticle(numero, &enregistrement); }
};
