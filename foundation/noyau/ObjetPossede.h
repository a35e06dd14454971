#pragma once
// Ownership of an object that is not freed by reference counting (created
// without auto-free): the holder calls Liberer() when it goes. References
// still held elsewhere keep the object readable until they are released.
//
//   TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>();

#include <memory>
#include <utility>

#include "foundation/noyau/ObjetInterfacable.h"

struct TLibererObjet {
  void operator()(TObjetInterfacable* objet) const {
    if (objet) objet->Liberer();
  }
};

template <class T>
using TObjetPossede = std::unique_ptr<T, TLibererObjet>;

template <class T, class... Args>
TObjetPossede<T> CreerPossede(Args&&... args) {
  return TObjetPossede<T>(Creer<T>(std::forward<Args>(args)...));
}
