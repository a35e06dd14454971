#pragma once
// Type information of invocable interfaces: the methods in declaration
// order, each with its calling convention, result type and parameters (name,
// direction flags, type), and a call through the member function. The
// serving side of a remote call reaches a method through Appeler; argument
// places and sizes of the original calling conventions are computed from
// these descriptions, never from machine stacks.
//
//   struct IServiceEssai : IInterface {
//     static constexpr TGUID IID = "{...}"_guid;
//     using Parent = IInterface;
//     virtual void ModifierNom(uint32_t AIdent, const QString& ANom) = 0;
//     static const TTypeInfo* InfoType();
//   };
//   const TTypeInfo* IServiceEssai::InfoType() {
//     static const TTypeInfo info = TDeclarationInterface<IServiceEssai>("IServiceEssai")
//         .Methode<&IServiceEssai::ModifierNom>("ModifierNom", TConventionAppel::ccStdCall,
//                                               {{"AIdent", 0}, {"ANom", pfConst}})
//         .Terminer();
//     return &info;
//   }
//
// The parameter types come from the member function's signature; the
// declaration names the parameters and gives their directions (a C++
// reference does not tell var from out). Immutable once made.

#include <QList>
#include <QString>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>

#include "foundation/reflexion/InfosTypes.h"

enum class TConventionAppel : uint8_t { ccReg, ccCdecl, ccPascal, ccStdCall, ccSafeCall };

// Direction flags of a parameter, with the original values.
inline constexpr uint8_t pfVar = 0x01;
inline constexpr uint8_t pfConst = 0x02;
inline constexpr uint8_t pfArray = 0x04;
inline constexpr uint8_t pfAddress = 0x08;
inline constexpr uint8_t pfReference = 0x10;
inline constexpr uint8_t pfOut = 0x20;

struct TInfoParametreMethode {
  QString Nom;
  uint8_t Drapeaux = 0;
  const TTypeInfo* Type = nullptr;
  QString NomType;
};

// Calls the method on `cible` (the interface pointer, as its own interface
// type), with arguments[i] the address of parameter i's value, and stores the
// result at `resultat` (ignored for a procedure).
using TAppelMethode = void (*)(void* cible, void* const* arguments, void* resultat);

struct TInfoMethode {
  QString Nom;
  TConventionAppel Convention = TConventionAppel::ccStdCall;
  const TTypeInfo* TypeResultat = nullptr;  // nullptr for a procedure
  QList<TInfoParametreMethode> Parametres;
  TAppelMethode Appeler = nullptr;
};

struct TInfoInterface {
  QString Nom;
  TGUID Guid;
  const TTypeInfo* Parent = nullptr;  // the parent interface's information
  QList<TInfoMethode> Methodes;       // its own methods, in declaration order
};

struct TParametreDeclare {
  const char* Nom;
  uint8_t Drapeaux;
};

// The call of a member function from argument addresses.
template <auto M>
struct TAppelMembre;

template <class I, class R, class... A, R (I::*M)(A...)>
struct TAppelMembre<M> {
  using Interface = I;
  using Resultat = R;
  static constexpr std::size_t NombreParametres = sizeof...(A);

  static void Appeler(void* cible, void* const* arguments, void* resultat) {
    Appel(static_cast<I*>(cible), arguments, resultat, std::index_sequence_for<A...>{});
  }

  static QList<const TTypeInfo*> TypesParametres() { return {TypeInfoDe<std::remove_cvref_t<A>>()...}; }
  // Whether each parameter is a reference the method may change.
  static QList<bool> ParReferenceModifiable() {
    return {(std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>)...};
  }

 private:
  template <std::size_t... K>
  static void Appel(I* objet, void* const* arguments, void* resultat, std::index_sequence<K...>) {
    if constexpr (std::is_void_v<R>) (objet->*M)(*static_cast<std::remove_reference_t<A>*>(arguments[K])...);
    else *static_cast<R*>(resultat) = (objet->*M)(*static_cast<std::remove_reference_t<A>*>(arguments[K])...);
  }
};

namespace detail_infos {
// Checks the declared names against the signature (count, and var or out on
// exactly the references the method may change); raises EArgumentException.
QList<TInfoParametreMethode> ParametresDeclares(const QString& methode,
                                                std::initializer_list<TParametreDeclare> declares,
                                                const QList<const TTypeInfo*>& types, const QList<bool>& modifiables);
TTypeInfo ConstruireInterface(std::shared_ptr<const TInfoInterface> info);
}  // namespace detail_infos

template <class I>
class TDeclarationInterface {
 public:
  explicit TDeclarationInterface(const QString& nom, const TTypeInfo* parent = nullptr)
      : FInfo(std::make_shared<TInfoInterface>()) {
    FInfo->Nom = nom;
    FInfo->Guid = I::IID;
    FInfo->Parent = parent;
  }

  template <auto M>
  TDeclarationInterface& Methode(const QString& nom, TConventionAppel convention,
                                 std::initializer_list<TParametreDeclare> parametres) {
    using Appel = TAppelMembre<M>;
    static_assert(std::is_same_v<typename Appel::Interface, I>, "a method declared by this interface is expected");
    TInfoMethode m;
    m.Nom = nom;
    m.Convention = convention;
    if constexpr (!std::is_void_v<typename Appel::Resultat>) m.TypeResultat = TypeInfoDe<typename Appel::Resultat>();
    m.Parametres =
        detail_infos::ParametresDeclares(nom, parametres, Appel::TypesParametres(), Appel::ParReferenceModifiable());
    m.Appeler = &Appel::Appeler;
    FInfo->Methodes.append(m);
    return *this;
  }

  TTypeInfo Terminer() const { return detail_infos::ConstruireInterface(FInfo); }

 private:
  std::shared_ptr<TInfoInterface> FInfo;
};
