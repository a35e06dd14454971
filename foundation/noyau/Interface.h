#pragma once
// IInterface and the interface pointer.
//
// An interface is an abstract struct deriving (not virtually) from IInterface
// or from one parent interface, with its GUID and its parent:
//
//   struct IFoo : IInterface {
//     static constexpr TGUID IID = "{...}"_guid;
//     using Parent = IInterface;
//     virtual int Valeur() = 0;
//   };
//
// IPtr<I> plays the role of an interface variable: it holds one counted
// reference (_AddRef on copy, _Release on reset or destruction).
// Supports() queries an interface for another one.

#include <cstdint>
#include <type_traits>
#include <utility>

#include "foundation/noyau/Guid.h"

using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = int32_t(0x80004002u);

struct IInterface {
  static constexpr TGUID IID = "{00000000-0000-0000-C000-000000000046}"_guid;

  virtual HRESULT QueryInterface(const TGUID& iid, void** obj) = 0;
  virtual int32_t _AddRef() = 0;
  virtual int32_t _Release() = 0;

 protected:
  ~IInterface() = default;
};

// The interface `I` implemented without reference counting, for objects whose
// life their owner decides (a widget, a table): _AddRef and _Release answer -1.
template <class I>
class TSansComptageReferences : public I {
 public:
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

 protected:
  ~TSansComptageReferences() = default;
};

template <class I>
class IPtr {
 public:
  IPtr() = default;
  IPtr(std::nullptr_t) {}
  IPtr(I* p) : FPtr(p) {
    if (FPtr) FPtr->_AddRef();
  }
  IPtr(const IPtr& o) : IPtr(o.FPtr) {}
  IPtr(IPtr&& o) noexcept : FPtr(std::exchange(o.FPtr, nullptr)) {}
  template <class J>
  requires std::is_convertible_v<J*, I*> IPtr(const IPtr<J>& o) : IPtr(static_cast<I*>(o.get())) {}
  ~IPtr() { reset(); }

  IPtr& operator=(const IPtr& o) {
    IPtr(o).swap(*this);
    return *this;
  }
  IPtr& operator=(IPtr&& o) noexcept {
    IPtr(std::move(o)).swap(*this);
    return *this;
  }
  IPtr& operator=(I* p) {
    IPtr(p).swap(*this);
    return *this;
  }
  IPtr& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  // Takes a reference that the caller already counted (the out parameter of QueryInterface).
  static IPtr Adopter(I* p) {
    IPtr r;
    r.FPtr = p;
    return r;
  }
  // Gives the reference up without releasing it.
  I* detacher() { return std::exchange(FPtr, nullptr); }

  void reset() {
    if (I* p = std::exchange(FPtr, nullptr)) p->_Release();
  }
  void swap(IPtr& o) noexcept { std::swap(FPtr, o.FPtr); }

  I* get() const { return FPtr; }
  I* operator->() const { return FPtr; }
  I& operator*() const { return *FPtr; }
  explicit operator bool() const { return FPtr != nullptr; }

  friend bool operator==(const IPtr& a, const IPtr& b) { return a.FPtr == b.FPtr; }
  friend bool operator==(const IPtr& a, std::nullptr_t) { return a.FPtr == nullptr; }

 private:
  I* FPtr = nullptr;
};

// The IInterface view of an interface pointer (unambiguous: one path per interface).
template <class I>
IInterface* VersIInterface(I* p) {
  return static_cast<IInterface*>(p);
}

// Queries `p` for the interface `iid`: a counted reference in `*out`, or false.
bool Supports(IInterface* p, const TGUID& iid, void** out);

template <class I, class J>
bool Supports(J* p, IPtr<I>& out) {
  out.reset();
  if (!p) return false;
  void* obj = nullptr;
  if (VersIInterface(p)->QueryInterface(I::IID, &obj) != S_OK || !obj) return false;
  out = IPtr<I>::Adopter(static_cast<I*>(obj));
  return true;
}

template <class I, class J>
bool Supports(const IPtr<J>& p, IPtr<I>& out) {
  return Supports(p.get(), out);
}

// The interface `I` of `p`, or null.
template <class I, class J>
IPtr<I> QueryInterfacePtr(J* p) {
  IPtr<I> out;
  Supports(p, out);
  return out;
}

template <class I, class J>
IPtr<I> QueryInterfacePtr(const IPtr<J>& p) {
  return QueryInterfacePtr<I>(p.get());
}

template <class I>
bool Supports(IInterface* p) {
  IPtr<I> out;
  return Supports(p, out);
}
