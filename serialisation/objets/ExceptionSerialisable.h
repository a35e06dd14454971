#pragma once
// EExceptionSerialisable: an exception that is written and rebuilt by class
// name, and so sent to a peer. Its IInterface is not counted (_AddRef and
// _Release answer 1): the exception machinery, or whoever holds the object,
// frees it. Its content is its message.
//
// A descendant derives through TExceptionSerialisableDerivee, declares its
// NomClasse and keeps a constructor without arguments (the virtual
// constructor by which it is rebuilt):
//
//   class EFoo : public TExceptionSerialisableDerivee<EFoo, EExceptionSerialisable> {
//    public:
//     using TExceptionSerialisableDerivee::TExceptionSerialisableDerivee;
//     static constexpr const char* NomClasse = "EFoo";
//   };
//
// LireException() rebuilds one from a stream and hands it to the caller,
// who raises it with its own class through Relancer().

#include <memory>
#include <type_traits>

#include "foundation/noyau/Exceptions.h"
#include "serialisation/formatters/Formatter.h"
#include "serialisation/metainfo/ClasseSerialisable.h"

class EExceptionSerialisable : public TExceptionDerivee<EExceptionSerialisable, Exception>,
                               public IFSComplet,
                               public IAvecMetaInfoClasse {
 public:
  static constexpr const char* NomClasse = "EExceptionSerialisable";
  static TClass ClasseStatique();

  explicit EExceptionSerialisable(QString message = {});

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int32_t _AddRef() override { return 1; }
  int32_t _Release() override { return 1; }

  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  // Attaches a TInstanciateurExceptionSerialisable under IInstanciateur.
  static void DeclarerMetaInfo(IMetaInfoClasse* metaInfo);
  static IPtr<IMetaInfoClasse> DeclarerMetaInfoClasse() { return ::DeclarerMetaInfoClasse(ClasseStatique()); }
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override { return ::DeclarerMetaInfoClasse(ClassType()); }

  virtual TClass ClassType() const { return ClasseStatique(); }
  IInterface* AsInterface() { return static_cast<IFSComplet*>(this); }

 protected:
  // Looks `iid` up among the interfaces of the exception's class.
  virtual bool ChercherInterface(const TGUID& iid, void** out);
};

namespace detail_serialisable {
template <class T>
IInterface* ConstruireException(bool) {
  return (new T())->AsInterface();
}
}  // namespace detail_serialisable

template <class Derived, class Base>
class TExceptionSerialisableDerivee : public TExceptionDerivee<Derived, Base> {
 public:
  using TExceptionDerivee<Derived, Base>::TExceptionDerivee;

  static TClass ClasseStatique() { return ClasseSerialisableDe<Derived, Base>(Constructeur()); }
  static IPtr<IMetaInfoClasse> DeclarerMetaInfoClasse() { return ::DeclarerMetaInfoClasse(ClasseStatique()); }
  TClass ClassType() const override { return ClasseStatique(); }

 private:
  static TMetaClasseSerialisable::TConstruire Constructeur() {
    if constexpr (!std::is_abstract_v<Derived> && std::is_default_constructible_v<Derived>)
      return &detail_serialisable::ConstruireException<Derived>;
    else return nullptr;
  }
};

// Makes instances with their constructor without arguments (an empty message,
// no result).
class TInstanciateurExceptionSerialisable : public TCustomInstanciateur {
 public:
  using TCustomInstanciateur::TCustomInstanciateur;
  IInterface* CreerInstance() override;
};

// Reads an object that must be an exception (EExceptionSerialisable or a
// descendant); null for "NIL". The caller owns the exception.
std::unique_ptr<EExceptionSerialisable> LireException(IFormatter* formatter, TypeClasseFormatSerialisation format);
