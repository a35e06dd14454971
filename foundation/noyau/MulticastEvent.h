#pragma once
// Multicast events: an ordered list of handlers (an object and one of its
// methods) called in order with the same arguments.
//
// A handler is identified by its object and its method: Remove and IndexOf
// find the first one with both. Disable/Enable nest; while disabled, Invoke
// does nothing. A dispatch calls, in order, the handlers present when it
// starts that are still registered when their turn comes; an exception from a handler ends the
// dispatch and reaches the caller of Invoke.
//
// An event type is a tag naming the parameters, so that two types with the
// same parameters stay two events:
//   struct TNotifFermetureApplication : TTypeEvenement<> {};
//   manager.Event<TNotifFermetureApplication>().Add(this, &TFoo::SurFermeture);
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

template <class... Args>
struct TTypeEvenement {
  template <template <class...> class E>
  using Appliquer = E<Args...>;
};

class TMulticastEventBase {
 public:
  virtual ~TMulticastEventBase() = default;
  void Disable() { ++FDisableCount; }
  void Enable() { --FDisableCount; }
  bool EstActif() const { return FDisableCount <= 0; }

 protected:
  int FDisableCount = 0;
};

template <class... Args>
class TMulticastEvent : public TMulticastEventBase {
 public:
  template <class C>
  void Add(C* objet, void (C::*methode)(Args...)) {
    FHandlers.push_back(std::make_unique<THandler<C>>(objet, methode));
  }

  template <class C>
  int Remove(C* objet, void (C::*methode)(Args...)) {
    const int i = IndexOf(objet, methode);
    if (i >= 0) FHandlers.erase(FHandlers.begin() + i);
    return i;
  }

  template <class C>
  int IndexOf(C* objet, void (C::*methode)(Args...)) const {
    const THandler<C> cherche(objet, methode);
    for (std::size_t i = 0; i < FHandlers.size(); ++i)
      if (FHandlers[i]->Egal(cherche)) return int(i);
    return -1;
  }

  int Count() const { return int(FHandlers.size()); }

  void Invoke(Args... args) {
    if (FDisableCount > 0) return;
    // The handlers present now, each called only while it is still registered.
    const std::vector<std::shared_ptr<TAppel>> presents = FHandlers;
    for (const std::shared_ptr<TAppel>& appel : presents)
      if (EstEnregistre(appel.get())) appel->Appeler(args...);
  }

 private:
  struct TAppel {
    virtual ~TAppel() = default;
    virtual void Appeler(Args... args) = 0;
    virtual bool Egal(const TAppel& autre) const = 0;
  };
  template <class C>
  struct THandler : TAppel {
    THandler(C* o, void (C::*m)(Args...)) : Objet(o), Methode(m) {}
    void Appeler(Args... args) override { (Objet->*Methode)(args...); }
    bool Egal(const TAppel& autre) const override {
      const auto* h = dynamic_cast<const THandler*>(&autre);
      return h && h->Objet == Objet && h->Methode == Methode;
    }
    C* Objet;
    void (C::*Methode)(Args...);
  };
  bool EstEnregistre(const TAppel* appel) const {
    for (const auto& h : FHandlers)
      if (h.get() == appel) return true;
    return false;
  }

  std::vector<std::shared_ptr<TAppel>> FHandlers;
};

// The event class of an event type tag.
template <class Tag>
using EvenementDe = typename Tag::template Appliquer<TMulticastEvent>;

// One multicast event per event type, created on first request and owned here.
class TMulticastEventsManager {
 public:
  template <class Tag>
  EvenementDe<Tag>& Event() {
    auto& slot = FEvents[std::type_index(typeid(Tag))];
    if (!slot) slot = std::make_unique<EvenementDe<Tag>>();
    return static_cast<EvenementDe<Tag>&>(*slot);
  }

 private:
  std::map<std::type_index, std::unique_ptr<TMulticastEventBase>> FEvents;
};
