#pragma once
// Options records declared once: a TDeclarationOptions lists the options of
// a record (its option set's name, then one descriptor per option: dotted
// path, description, place and size in the record, type information), and
// TOptionsWrapperRTTI binds every declared option of a record variable to
// the option-wrapper trees through those descriptors.
//
//   const TDeclarationOptions<TypeMesOptions>& DeclarationMesOptions() {
//     static const auto d = TDeclarationOptions<TypeMesOptions>("Mes Options")
//         .Option("debug", "mode de debug", &TypeMesOptions::debug)
//         .Option("trace.actif", "activation des traces", &TypeMesOptions::trace, &TypeTrace::actif);
//     return d;
//   }
//
// The type information is the field's (TypeInfoDe), or the one given (a set
// declared with DeclarerEnsemble, stored as TEnsembleOctets). Binding by
// type: Boolean, Cardinal, Integer, String, any other byte-sized
// enumeration, any set; a field of another type is described but never
// bound. A path declared twice makes the binding fail with the
// duplicate-name error. Declarations are built on first use; main thread only.

#include <QList>
#include <QString>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "foundation/reflexion/InfosTypes.h"
#include "serialisation/options/OptionsWrapper.h"

struct TypeInfoOpt {
  QString Name;  // the dotted path
  QString Descr;
  std::size_t Offset = 0;  // in the C++ record
  std::size_t Taille = 0;
  const TTypeInfo* TypeInf = nullptr;
};

namespace detail_options {
// The member that a chain of member pointers reaches from `objet`.
template <class O>
const O& Atteindre(const O& objet) {
  return objet;
}
template <class O, class M, class... Suite>
const auto& Atteindre(const O& objet, M membre, Suite... suite) {
  return Atteindre(objet.*membre, suite...);
}
}  // namespace detail_options

template <class T>
class TDeclarationOptions {
 public:
  explicit TDeclarationOptions(QString nomOptions)
      : FNomOptions(std::move(nomOptions)), FModele(std::make_shared<T>()) {}

  // The option at the field that the chain of members reaches from the
  // record: Option("xi.verifindexes", "...", &T::xi, &TypeXi::verifindexes).
  template <class... M>
  TDeclarationOptions& Option(const QString& chemin, const QString& descr, M... membres) {
    using Champ = std::remove_cvref_t<decltype(detail_options::Atteindre(std::declval<const T&>(), membres...))>;
    return OptionDeType(chemin, descr, TypeInfoDe<Champ>(), membres...);
  }
  // The same with the type information given (a set declared with DeclarerEnsemble).
  template <class... M>
  TDeclarationOptions& OptionDeType(const QString& chemin, const QString& descr, const TTypeInfo* type, M... membres) {
    static_assert(sizeof...(M) > 0, "a field is expected");
    const T& modele = *FModele;
    const auto& place = detail_options::Atteindre(modele, membres...);
    TypeInfoOpt info;
    info.Name = chemin;
    info.Descr = descr;
    info.Offset = std::size_t(reinterpret_cast<const char*>(&place) - reinterpret_cast<const char*>(&modele));
    info.Taille = sizeof(place);
    info.TypeInf = type;
    FOptions.append(info);
    return *this;
  }

  const QString& NomOptions() const { return FNomOptions; }
  const QList<TypeInfoOpt>& Options() const { return FOptions; }

 private:
  QString FNomOptions;
  std::shared_ptr<T> FModele;  // a default record, to measure the fields' places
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
