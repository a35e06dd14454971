#pragma once
// Mutual interface references: a set of links, one per GUID, each holding
// one interface without counting it, and able to reach the interface of the
// other links of its set. The set lives as long as one of its links: the
// last link destroyed frees it. Main thread only.

#include <QHash>

#include "foundation/noyau/ObjetInterfacable.h"

struct ILienInterfaces : IInterface {
  static constexpr TGUID IID = "{AD4279C9-5EB6-4632-A027-22506A81D04F}"_guid;
  using Parent = IInterface;
  // The interface held (counted for the caller).
  virtual IPtr<IInterface> GetInterface() = 0;
  // Holds the value without counting it.
  virtual void SetInterface(IInterface* valeur) = 0;
  // The interface of the set's link for `guid` (made when missing).
  virtual IPtr<IInterface> GetInterfaceLiee(const TGUID& guid) = 0;
  virtual void SetInterfaceLiee(const TGUID& guid, IInterface* valeur) = 0;

 protected:
  ~ILienInterfaces() = default;
};

class TLienInterfaces;

class TReferencementMutuelDInterfaces {
 public:
  TReferencementMutuelDInterfaces();
  ~TReferencementMutuelDInterfaces();
  TReferencementMutuelDInterfaces(const TReferencementMutuelDInterfaces&) = delete;
  TReferencementMutuelDInterfaces& operator=(const TReferencementMutuelDInterfaces&) = delete;

  int GetNombreLiens() const { return int(FAssociations.size()); }
  // The link under `guid`, or a new one made for it.
  IPtr<ILienInterfaces> GetLienInterfaces(const TGUID& guid);
  // Adds the link (EListError when the GUID is taken); null removes the entry.
  void SetLienInterfaces(const TGUID& guid, TLienInterfaces* lien);

  // Live sets, for the tests of their lifetime.
  static int NombreInstances();

 private:
  QHash<TGUID, TLienInterfaces*> FAssociations;  // not counted
};

class TLienInterfaces : public TImplemente<TObjetInterfacable, ILienInterfaces> {
 public:
  // Registers itself in `referencement` under `guid`.
  TLienInterfaces(TReferencementMutuelDInterfaces* referencement, const TGUID& guid);
  // Removes itself; frees the set when it was its last link.
  ~TLienInterfaces() override;

  IPtr<IInterface> GetInterface() override { return IPtr<IInterface>(FInterface); }
  void SetInterface(IInterface* valeur) override { FInterface = valeur; }
  IPtr<IInterface> GetInterfaceLiee(const TGUID& guid) override;
  void SetInterfaceLiee(const TGUID& guid, IInterface* valeur) override;

 private:
  TReferencementMutuelDInterfaces* FReferencement;
  TGUID FGuid;
  IInterface* FInterface = nullptr;  // not counted
};
