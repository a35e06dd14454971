#pragma once
// The numbered list of open bases (TListeNetBases, one per process through
// TSingletonListeNetBases): each slot holds a network base and its base of
// tables, made together by an instanciator and freed together (the network
// base first). Subscribers of the list's publisher are told when a slot is
// filled ("ELB_AjoutCreation") or freed ("ELB_Suppression"), with the couple
// as argument. Main thread only.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/base/BaseXi.h"
#include "database/publication/Publisher.h"
#include "foundation/noyau/ClassesFinalisables.h"
#include "foundation/noyau/Interface.h"

// The network side of an open base, as the list sees it.
class TNetBaseListee {
 public:
  TNetBaseListee() = default;
  virtual ~TNetBaseListee();
  TNetBaseListee(const TNetBaseListee&) = delete;
  TNetBaseListee& operator=(const TNetBaseListee&) = delete;

  virtual void AttacherBaseXi(TBaseXi* base) = 0;
  virtual bool EstChargee() const = 0;
  virtual bool EstModifiee() const = 0;
  virtual QString NomFichier() const = 0;
  virtual QString NomAffichage() const = 0;
  virtual QString Repertoire() const = 0;
  // The base's network identifier (the null GUID when it has none).
  virtual TGUID IdentifiantReseau() const { return TGUID(); }
};

struct TypeCoupleBaseXiNetBase {
  TNetBaseListee* NetBase = nullptr;
  TBaseXi* BaseXi = nullptr;
};

// Makes the couples of a kind of base.
struct IInstanciateurCouplesBases : IInterface {
  static constexpr TGUID IID = "{5080E021-2AE4-483B-BB99-132B68AABCFD}"_guid;
  using Parent = IInterface;
  struct TCouple {
    std::unique_ptr<TNetBaseListee> NetBase;
    std::unique_ptr<TBaseXi> BaseXi;
  };
  virtual TCouple InstancierCouple(int32_t numero) = 0;
  // The network base this program publishes, or null.
  virtual TNetBaseListee* GetNetBasePubliee() = 0;

 protected:
  ~IInstanciateurCouplesBases() = default;
};

// Told the base number and the base of tables when a slot is filled, the
// number and null when it is freed.
struct IMajGlobalesTablesXi : IInterface {
  static constexpr TGUID IID = "{1B171259-31B4-40A5-AB87-DA4D14E0182B}"_guid;
  using Parent = IInterface;
  virtual void MajGlobalesTablesXi(int32_t numero, TBaseXi* base) = 0;

 protected:
  ~IMajGlobalesTablesXi() = default;
};

enum class TypeEvenementListeBase : uint8_t { ELB_AjoutCreation, ELB_AjoutManuel, ELB_Suppression };

class TPublisherListeBases : public TPublisher {
 public:
  // The event's name alone.
  static QStringList EvenementListeBases(TypeEvenementListeBase evenement);
  void NotifierEvenementListeBases(TypeEvenementListeBase evenement, TypeCoupleBaseXiNetBase* couple);
  // -1 for an unknown name.
  static int QuelEvenementListeBases(const QString& element);
};

class TListeNetBases {
 public:
  TListeNetBases();
  ~TListeNetBases();
  TListeNetBases(const TListeNetBases&) = delete;
  TListeNetBases& operator=(const TListeNetBases&) = delete;

  void SetInstanciateurBase(IInstanciateurCouplesBases* instanciateur) { FInstanciateurBase = instanciateur; }
  void SetMajGlobalesTablesXi(IMajGlobalesTablesXi* maj) { FMajGlobalesTablesXi = maj; }
  TPublisherListeBases& Publisher() { return FPublisher; }

  // Fills slot `numero` (the list grows to hold it) with a couple made by
  // `instanciateur` (the list's own without one); the network base.
  TNetBaseListee* Instancier(int32_t numero, IInstanciateurCouplesBases* instanciateur = nullptr);
  // Nothing for an empty slot.
  void FreeNetBase(int32_t numero);
  void Vider();

  int32_t Count() const { return int32_t(FCouplesBases.size()); }
  TNetBaseListee* GetNetBase(int32_t numero) const;
  TBaseXi* GetBaseXi(int32_t numero) const;
  bool NetBaseAssignee(int32_t numero) const { return GetNetBase(numero) != nullptr; }
  bool NetBaseChargee(int32_t numero) const;
  bool NetBaseModifiee(int32_t numero) const;
  // Empty unless the base is loaded.
  QString NomFichierNetBase(int32_t numero) const;
  QString NomAffichageNetBase(int32_t numero) const;
  QString RepertoireNetBase(int32_t numero) const;
  // -1 for null or a base not in the list.
  int32_t RangNetBase(const TNetBaseListee* netBase) const;
  // The first empty slot, else the length.
  int32_t RangLibre() const;
  TNetBaseListee* GetNetBasePubliee() const;
  // The base at the process's current base number.
  TNetBaseListee* NetBaseCourante() const;
  static int32_t& NumeroBaseCourante();

 private:
  struct TEmplacement {
    std::unique_ptr<TNetBaseListee> NetBase;
    std::unique_ptr<TBaseXi> BaseXi;
    TypeCoupleBaseXiNetBase Couple;
  };
  std::vector<TEmplacement> FCouplesBases;
  IPtr<IInstanciateurCouplesBases> FInstanciateurBase;
  TPublisherListeBases FPublisher;
  IPtr<IMajGlobalesTablesXi> FMajGlobalesTablesXi;
};

class TSingletonListeNetBases : public TSingletonDe<TSingletonListeNetBases, TListeNetBases> {};

inline TListeNetBases& GetListeNetBases() { return TSingletonListeNetBases::Instance(); }
