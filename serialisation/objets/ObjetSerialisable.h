#pragma once
// TObjetSerialisable: the base of objects written and rebuilt by class name.
// Content goes through IFSComplet (Serialiser/Deserialiser, empty here); the
// class name through IAvecMetaInfoClasse, whose entry is declared on first
// use with the class's instanciators.
//
// A descendant derives through TSerialisableDerive, declares its NomClasse,
// and keeps the constructor taking TLiberationAuto (its virtual constructor,
// by which an instance is rebuilt from a stream):
//
//   class TFoo : public TSerialisableDerive<TFoo, TObjetSerialisable, IFoo> {
//    public:
//     using TSerialisableDerive::TSerialisableDerive;
//     static constexpr const char* NomClasse = "TFoo";
//     void Serialiser(IFormatter* f, TypeClasseFormatSerialisation fmt) override;
//     void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation fmt) override;
//   };
//
// A class that needs other instanciators declares its own
// `static void DeclarerMetaInfo(IMetaInfoClasse*)`. Objects rebuilt from a
// stream are not auto-free unless their class decides otherwise: the reader
// frees them (Liberer). Main thread, like every TObjetInterfacable.

#include <type_traits>

#include "foundation/noyau/ObjetInterfacable.h"
#include "serialisation/formatters/Formatter.h"
#include "serialisation/metainfo/ClasseSerialisable.h"

// The argument of the virtual constructor: whether the object is freed with
// its last reference.
struct TLiberationAuto {
  bool Active = false;
};

class TObjetSerialisable : public TImplemente<TObjetInterfacable, IFSComplet, IAvecMetaInfoClasse> {
 public:
  static constexpr const char* NomClasse = "TObjetSerialisable";
  static TClass ClasseStatique();

  explicit TObjetSerialisable(TLiberationAuto liberation = {});

  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  // Attaches two TInstanciateurObjetSerialisable of the entry's class, under
  // IInstanciateur and IInstanciateurObjetSerialisable.
  static void DeclarerMetaInfo(IMetaInfoClasse* metaInfo);
  static IPtr<IMetaInfoClasse> DeclarerMetaInfoClasse() { return ::DeclarerMetaInfoClasse(ClasseStatique()); }
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override { return ::DeclarerMetaInfoClasse(ClassType()); }

  virtual TClass ClassType() const { return ClasseStatique(); }
  virtual const char* ClassName() const { return NomClasse; }

  // One Boolean False; read back and ignored.
  static void EcrireEntete(IFormatter* formatter);
  static void LireEntete(IFormatter* formatter);
};

namespace detail_serialisable {
template <class T>
IInterface* ConstruireObjet(bool libererAuto) {
  return Creer<T>(TLiberationAuto{libererAuto})->AsInterface();
}
}  // namespace detail_serialisable

template <class Derived, class Base, class... Interfaces>
class TSerialisableDerive : public TImplemente<Base, Interfaces...> {
 public:
  using TImplemente<Base, Interfaces...>::TImplemente;

  static TClass ClasseStatique() { return ClasseSerialisableDe<Derived, Base>(Constructeur()); }
  static IPtr<IMetaInfoClasse> DeclarerMetaInfoClasse() { return ::DeclarerMetaInfoClasse(ClasseStatique()); }
  TClass ClassType() const override { return ClasseStatique(); }
  const char* ClassName() const override { return Derived::NomClasse; }

 private:
  static TMetaClasseSerialisable::TConstruire Constructeur() {
    if constexpr (!std::is_abstract_v<Derived> && std::is_constructible_v<Derived, TLiberationAuto>)
      return &detail_serialisable::ConstruireObjet<Derived>;
    else return nullptr;
  }
};

struct IInstanciateurObjetSerialisable : IInterface {
  static constexpr TGUID IID = "{A664AAF8-770B-407F-A93F-BDA33DEF5137}"_guid;
  using Parent = IInterface;
  // A new instance (not counted), or null.
  virtual TObjetSerialisable* Instancier(bool libererAuto) = 0;

 protected:
  ~IInstanciateurObjetSerialisable() = default;
};

class TInstanciateurObjetSerialisable : public TImplemente<TCustomInstanciateur, IInstanciateurObjetSerialisable> {
 public:
  using TCustomInstanciateur::Instancier;
  using TImplemente::TImplemente;
  // An instance not freed by reference counting (unless its class decides so).
  IInterface* CreerInstance() override;
  TObjetSerialisable* Instancier(bool libererAuto) override;
};
