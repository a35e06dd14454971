#pragma once
// TObjetInterfacable: the reference-counted base object of the program.
//
// Counting. Without a container the object counts its references itself;
// once aggregated (AffecterConteneur, or the constructor with a container)
// every _AddRef/_Release and QueryInterface goes to the container, which is
// held weakly. An object created with auto-free destroys itself when its count
// (or its container's, through one of its own releases) falls to 0, never
// while it is being constructed: create objects with Creer<T>(...), which
// ends the construction.
//
// Destruction is kept apart from giving memory back. Liberer() destroys the
// object explicitly; when references to it remain, it stays readable (and its
// C++ destructor waits) until the last of them is released, and a release
// through them then does nothing but count. Objects are created on the heap.
//
// Interfaces. A class lists the interfaces it implements through TImplemente:
//
//   class TFoo : public TImplemente<TObjetInterfacable, IFoo, IBar> {
//    public:
//     using TImplemente::TImplemente;
//     ...
//   };
//
// A query answers for each listed interface and its parents, then for those
// of the base class. Main thread only: counts are not atomic.

#include <QHash>
#include <memory>
#include <type_traits>
#include <utility>

#include "foundation/noyau/Interface.h"

struct IAvecConteneur : IInterface {
  static constexpr TGUID IID = "{9F05F894-1D75-4419-9290-49726A62FAA8}"_guid;
  using Parent = IInterface;
  // Aggregates the object under `conteneur`; false (and nothing changes) when it already has one.
  virtual bool AffecterConteneur(IInterface* conteneur) = 0;

 protected:
  ~IAvecConteneur() = default;
};

class TObjetInterfacable : public IAvecConteneur {
 public:
  explicit TObjetInterfacable(bool autoLiberation = false);
  // CreateAvecControleur: aggregated from the start under `controleur` (weak).
  TObjetInterfacable(IInterface* controleur, bool autoLiberation);
  virtual ~TObjetInterfacable();
  TObjetInterfacable(const TObjetInterfacable&) = delete;
  TObjetInterfacable& operator=(const TObjetInterfacable&) = delete;

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int32_t _AddRef() override;
  int32_t _Release() override;
  bool AffecterConteneur(IInterface* conteneur) override;

  // Looks `iid` up among the interfaces of the object's class.
  virtual bool ChercherInterface(const TGUID& iid, void** out);

  // The object's own IInterface (the identity under which it is aggregated).
  IInterface* AsInterface() { return static_cast<IAvecConteneur*>(this); }

  // Explicit destruction (see the contract above).
  void Liberer();
  // Marks the end of construction; Creer<T> calls it.
  void TerminerConstruction() { FConstructionTerminee = true; }

  int32_t CompteurReferences() const { return FCompteurReferences; }
  IInterface* Controleur() const { return FControleur; }
  bool AutoLiberation() const { return FAutoLiberation; }
  bool ConstructionTerminee() const { return FConstructionTerminee; }
  bool DestructionEnCours() const { return FDestructionEnCours; }

 private:
  void Detruire();
  void RendreMemoireSiPossible();

  int32_t FCompteurReferences = 0;
  IInterface* FControleur = nullptr;  // weak
  bool FAutoLiberation = false;
  bool FConstructionTerminee = false;
  bool FDestructionEnCours = false;
  bool FMemoireEnAttente = false;  // destroyed, waiting for its last release
  int32_t FAppelsEnCours = 0;      // delegated releases still on the stack
};

// Creates an object and ends its construction.
template <class T, class... Args>
T* Creer(Args&&... args) {
  T* objet = new T(std::forward<Args>(args)...);
  objet->TerminerConstruction();
  return objet;
}

namespace detail {
template <class I, class = void>
struct AParent : std::false_type {};
template <class I>
struct AParent<I, std::void_t<typename I::Parent>> : std::true_type {};
}  // namespace detail

template <class Base, class... Interfaces>
class TImplemente : public Base, public Interfaces... {
 public:
  using Base::Base;

  HRESULT QueryInterface(const TGUID& iid, void** obj) override { return Base::QueryInterface(iid, obj); }
  int32_t _AddRef() override { return Base::_AddRef(); }
  int32_t _Release() override { return Base::_Release(); }

  bool ChercherInterface(const TGUID& iid, void** out) override {
    return (ChercherChaine<Interfaces, Interfaces>(iid, out) || ...) || Base::ChercherInterface(iid, out);
  }

 private:
  // Answers for I and, walking up, for each parent of I.
  template <class I, class Cible>
  bool ChercherChaine(const TGUID& iid, void** out) {
    if (Cible::IID == iid) {
      Cible* p = static_cast<I*>(this);
      p->_AddRef();
      *out = p;
      return true;
    }
    if constexpr (detail::AParent<Cible>::value) {
      using P = typename Cible::Parent;
      static_assert(std::is_base_of_v<P, Cible> && !std::is_same_v<P, Cible>, "Parent must be a base interface");
      if constexpr (!std::is_same_v<P, IInterface>) return ChercherChaine<I, P>(iid, out);
    }
    return false;
  }
};

struct IInterfaceExtensible : IInterface {
  static constexpr TGUID IID = "{E9500582-8844-43F5-AF12-3923B0E5892D}"_guid;
  using Parent = IInterface;
  virtual bool AjouterExtension(const TGUID& guid, IAvecConteneur* extension) = 0;

 protected:
  ~IInterfaceExtensible() = default;
};

// An object that answers, after its own interfaces, for those of its
// extensions: objects aggregated under it, destroyed with it.
class TObjetInterfacableExtensible : public TImplemente<TObjetInterfacable, IInterfaceExtensible> {
 public:
  using TImplemente::TImplemente;
  ~TObjetInterfacableExtensible() override;

  // Accepted when the extension supports `guid`, `guid` is not yet extended
  // and the extension accepts this object as its container.
  bool AjouterExtension(const TGUID& guid, IAvecConteneur* extension) override;
  bool ChercherInterface(const TGUID& iid, void** out) override;

 private:
  std::unique_ptr<QHash<TGUID, IInterface*>> FExtensions;  // not counted
};
