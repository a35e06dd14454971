#pragma once
// Options records declared once: a TDeclarationOptions lists the options of
// a record (its option set's name, then one descriptor per option: dotted
// path, description, place and size in the record, kind), and
// TOptionsWrapperRTTI binds every declared option of a record variable to
// the option-wrapper trees through those descriptors.
//
//   const TDeclarationOptions<TypeMesOptions>& DeclarationMesOptions() {
//     static const auto d = TDeclarationOptions<TypeMesOptions>("Mes Options")
//         .Option("trace.actif", [](auto& o) -> auto& { return o.trace.actif; }, "activation des traces");
//     return d;
//   }
//
// The kind comes from the field's type: bool, uint32_t, int32_t, QString, a
// byte-sized enumeration E (with `const TypeInfoEnumeration& InfoEnumeration(E)`
// beside it) or a TEnsemble<E>; a field of another type is described but
// never bound. A path declared twice makes the binding fail with the
// duplicate-name error. Declarations are built on first use; main thread only.

#include <QList>
#include <QString>
#include <cstddef>
#include <type_traits>

#include "serialisation/OptionsWrapper.h"

// A set of the values of a byte-sized enumeration E, `Octets` bytes long.
template <class E, std::size_t Octets = 1>
struct TEnsemble {
  static_assert(std::is_enum_v<E> && sizeof(E) == 1 && Octets >= 1 && Octets <= 32);
  uint8_t Bits[Octets] = {};

  bool Contient(E e) const { return size_t(e) / 8 < Octets && (Bits[size_t(e) / 8] >> (size_t(e) % 8) & 1); }
  void Inclure(E e) {
    if (size_t(e) / 8 < Octets) Bits[size_t(e) / 8] |= uint8_t(1u << (size_t(e) % 8));
  }
  friend bool operator==(const TEnsemble&, const TEnsemble&) = default;
};

enum class TypeGenreOption { Booleen, Cardinal, Entier, Texte, Enumeration, Ensemble, Autre };

struct TypeInfoOpt {
  QString Name;  // the dotted path
  QString Descr;
  std::size_t Offset = 0;
  std::size_t Taille = 0;
  TypeGenreOption TypeInf = TypeGenreOption::Autre;
  const TypeInfoEnumeration* Enumeration = nullptr;  // enumerations and sets
};

namespace detail {
template <class C>
struct EstEnsemble : std::false_type {};
template <class E, std::size_t N>
struct EstEnsemble<TEnsemble<E, N>> : std::true_type {
  using Element = E;
};

template <class C>
TypeInfoOpt DecrireChamp() {
  TypeInfoOpt info;
  info.Taille = sizeof(C);
  if constexpr (std::is_same_v<C, bool>)
    info.TypeInf = TypeGenreOption::Booleen;
  else if constexpr (std::is_same_v<C, uint32_t>)
    info.TypeInf = TypeGenreOption::Cardinal;
  else if constexpr (std::is_same_v<C, int32_t>)
    info.TypeInf = TypeGenreOption::Entier;
  else if constexpr (std::is_same_v<C, QString>)
    info.TypeInf = TypeGenreOption::Texte;
  else if constexpr (std::is_enum_v<C> && sizeof(C) == 1) {
    info.TypeInf = TypeGenreOption::Enumeration;
    info.Enumeration = &InfoEnumeration(C{});
  } else if constexpr (EstEnsemble<C>::value) {
    info.TypeInf = TypeGenreOption::Ensemble;
    info.Enumeration = &InfoEnumeration(typename EstEnsemble<C>::Element{});
  }
  return info;
}
}  // namespace detail

template <class T>
class TDeclarationOptions {
 public:
  explicit TDeclarationOptions(QString nomOptions) : FNomOptions(std::move(nomOptions)) {}

  // `champ` gives the option's field of a record: [](auto& o) -> auto& { return o.a.b; }.
  template <class Acces>
  TDeclarationOptions& Option(const QString& chemin, Acces champ, const QString& descr) {
    T& modele = Modele();
    auto& place = champ(modele);
    TypeInfoOpt info = detail::DecrireChamp<std::remove_cvref_t<decltype(place)>>();
    info.Name = chemin;
    info.Descr = descr;
    info.Offset = std::size_t(reinterpret_cast<const char*>(&place) - reinterpret_cast<const char*>(&modele));
    FOptions.append(info);
    return *this;
  }

  const QString& NomOptions() const { return FNomOptions; }
  const QList<TypeInfoOpt>& Options() const { return FOptions; }

 private:
  // The record whose fields give the offsets.
  static T& Modele() {
    static T modele{};
    return modele;
  }

  QString FNomOptions;
  QList<TypeInfoOpt> FOptions;
};

// The binding of declared options, on a record variable seen as bytes.
class TOptionsWrapperDeclare : public TOptionsWrapper {
 public:
  static constexpr const char* NomClasse = "TOptionsWrapperRTTI";
  const char* ClassName() const override { return NomClasse; }
  const QList<TypeInfoOpt>& Opts() const { return FOpts; }

 protected:
  void BindOptions(TypeModeLiaison mode) override;
  void Declarer(void* adresse, const void* defauts, const QString& nomOptions, const QList<TypeInfoOpt>& opts);

 private:
  void* FAdresse = nullptr;
  const void* FDefauts = nullptr;
  QList<TypeInfoOpt> FOpts;
};

// The wrapper of a declared record T: FAddrGlobale is the process-wide
// variable it drives, FOptionsDef a copy of the defaults.
template <class T>
class TOptionsWrapperRTTI : public TOptionsWrapperDeclare {
 public:
  void InitialiserOptions(T* adresse, const T& defauts, const TDeclarationOptions<T>& declaration) {
    FAddrGlobale = adresse;
    FOptionsDef = defauts;
    Declarer(FAddrGlobale, &FOptionsDef, declaration.NomOptions(), declaration.Options());
  }

 protected:
  T* FAddrGlobale = nullptr;
  T FOptionsDef{};
};
