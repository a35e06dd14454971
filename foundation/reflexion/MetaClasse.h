#pragma once
// Class references: the run-time description of a class whose name is data.
//
// A TMetaClasse is one object per class, made on first use and kept for the
// life of the process: the name that travels (the class's NomClasse), the
// parent class (nullptr for the root class "TObject") and the class's own
// published properties. TClass, a pointer to it, plays the role of a class
// reference: two classes are the same when their pointers are equal.
//
// ClasseDe<T>() gives T's class for a class that declares
//   static TClass ClasseStatique();
// Hierarchies whose classes are rebuilt by name give them a descendant of
// TMetaClasse that also carries their virtual constructor (see the
// derivation helpers of serialisable objects and exceptions).
// Immutable once made: readable from any thread.

#include <QList>
#include <QString>
#include <cstdint>
#include <limits>

struct TTypeInfo;

// Published properties of a class: index, name, type, stored flag. A class
// lists its own in `static QList<TInfoProprietePubliee> ProprietesPubliees()`;
// TMetaClasse::ProprietesPubliees() adds the inherited ones first.
struct TInfoProprietePubliee {
  static constexpr int32_t SansIndex = std::numeric_limits<int32_t>::min();
  QString Nom;
  const TTypeInfo* Type = nullptr;
  int32_t Index = SansIndex;
  bool Stocke = true;
};

class TMetaClasse {
 public:
  using TProprietesPropres = QList<TInfoProprietePubliee> (*)();

  TMetaClasse(const char* nom, const TMetaClasse* parent, TProprietesPropres proprietes = nullptr);
  virtual ~TMetaClasse();
  TMetaClasse(const TMetaClasse&) = delete;
  TMetaClasse& operator=(const TMetaClasse&) = delete;

  const char* Nom() const { return FNom; }
  QString ClassName() const { return QString::fromLatin1(FNom); }
  const TMetaClasse* Parent() const { return FParent; }
  // True for the class itself and for each of its descendants.
  bool HeriteDe(const TMetaClasse* ancetre) const;

  // The properties the class itself declares, in declaration order.
  QList<TInfoProprietePubliee> ProprietesPropres() const;
  // Those of its ancestors first (the root's first), then its own.
  QList<TInfoProprietePubliee> ProprietesPubliees() const;

 private:
  const char* FNom;
  const TMetaClasse* FParent;
  TProprietesPropres FProprietes;
};

using TClass = const TMetaClasse*;

// The roots the program's classes descend from.
TClass ClasseTObject();
TClass ClasseTObjetInterfacable();
TClass ClasseException();

template <class T>
TClass ClasseDe() {
  return T::ClasseStatique();
}

class TObjetInterfacable;
class Exception;
template <>
inline TClass ClasseDe<TObjetInterfacable>() {
  return ClasseTObjetInterfacable();
}
template <>
inline TClass ClasseDe<Exception>() {
  return ClasseException();
}

// The own published properties of Derived: its static ProprietesPubliees()
// when it declares one itself (not the one it inherits from Base), else none.
template <class Derived, class Base>
TMetaClasse::TProprietesPropres ProprietesPropresDe() {
  if constexpr (requires { &Derived::ProprietesPubliees; }) {
    if constexpr (requires { &Base::ProprietesPubliees; }) {
      if (&Derived::ProprietesPubliees == &Base::ProprietesPubliees) return nullptr;
    }
    return &Derived::ProprietesPubliees;
  } else {
    return nullptr;
  }
}
