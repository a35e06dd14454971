#pragma once
// The methods classes of the twelve parameter kinds: for one value type, its
// entry in the meta-information registry, its empty value (Vider), its null
// test, its order, its trace and its serialised form. Class operations only.
//
// | kind      | value          | registered name (others)             | written with           |
// |-----------|----------------|--------------------------------------|------------------------|
// | Booleen   | bool           | BOOLEAN                              | EcrireBool             |
// | Cardinal  | uint32_t       | CARDINAL (LONGWORD, LONGCARD, UINT32)| EcrireCardinal         |
// | DateTime  | TDateTime      | TDateTime                            | EcrireTDateTime        |
// | Int64     | int64_t        | INT64                                | EcrireInt64            |
// | Domaine   | TypeDomaine    | TypeDomaine                          | EcrireInt64 (8 bytes)  |
// | Integer   | int32_t        | INTEGER (LONGINT)                    | EcrireInteger          |
// | Real      | double         | REAL (DOUBLE)                        | EcrireDouble           |
// | String    | QString        | STRING                               | EcrireString           |
// | Duree     | TypeDuree      | TypeDuree                            | EcrireDouble           |
// | Interface | IPtr<IInterface>| IINTERFACE                          | EcrireObjet            |
// | Object    | IInterface*    | the class entry of TObject           | EcrireObjetClasse      |
// | Single    | float          | SINGLE                               | EcrireDouble (widened) |
//
// Orders: floating values are equal within max(min(|a|,|b|) x t, t), t = 1E-12
// (1E-4 for Single); a NaN equals a NaN and orders after every number (the
// same for dates and durations). Mode 1 reverses every order but the
// duration's. Addresses trace as "$" and 16 upper-case hexadecimal digits.
// Reading a value that the stream does not hold raises the read error.

#include <QString>
#include <cstdint>

#include "foundation/dates/DateTime.h"
#include "foundation/journal/Traceur.h"
#include "serialisation/parametres/Parametre.h"
#include "serialisation/valeurs/Domaine.h"
#include "serialisation/valeurs/Duree.h"

// Floating order with tolerance; NaN equals NaN and comes after every number.
TypeResultatComparaison ComparerFlottantsParametre(double a, double b, double tolerance);
// "$" followed by the address in 16 upper-case hexadecimal digits.
QString TexteAdresse(const void* adresse);
// Frees an object held by an object parameter (counted or not).
void LibererObjetParametre(IInterface* objet);

// The defaults of TMethodes<T>: the empty value is T(), no value is null.
template <class T>
struct TMethodes {
  using TypeValeur = T;
  static constexpr bool PossedeValeurLue = false;
  static void Vider(T& valeur, bool) { valeur = T(); }
  static bool EstValeurNulle(const T&) { return false; }
};

#define KV_METHODES_PARAMETRE(T)                                                                        \
  static IPtr<IMetaInfo> DeclarerMetaInfo();                                                            \
  static TypeResultatComparaison Comparer(T const& a, T const& b, int32_t mode, IInterface* param);     \
  static QString Tracer(T const& valeur, bool complet, TCustomTraceur* traceur);                        \
  static void Serialiser(T const& valeur, IFormatter* formatter, TypeClasseFormatSerialisation format); \
  static T Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format,                    \
                        const TContrainteValeur& contrainte);

// The simple kinds: a value written and read by one pair of the formatter's
// calls, in an order of its own, traced as one text. `Genre` is the kind's
// own methods class (TDateTime and Real share their value type); what sets
// the kinds apart is described once each in MethodesParametres.cpp, which
// instantiates the template for every simple kind.
template <class T, class Genre>
struct TMethodesSimples : TMethodes<T> {
  KV_METHODES_PARAMETRE(T)
};

struct TMethodesBooleen : TMethodesSimples<bool, TMethodesBooleen> {
  static constexpr const char* NomTrace = "BOOLEAN";
};

struct TMethodesCardinal : TMethodesSimples<uint32_t, TMethodesCardinal> {
  static constexpr const char* NomTrace = "CARDINAL";
};

struct TMethodesDateTime : TMethodesSimples<TDateTime, TMethodesDateTime> {
  static constexpr const char* NomTrace = "TDateTime";
  static bool EstValeurNulle(const TDateTime& v);
};

struct TMethodesInt64 : TMethodesSimples<int64_t, TMethodesInt64> {
  static constexpr const char* NomTrace = "INT64";
};

struct TMethodesParametreDomaine : TMethodesSimples<TypeDomaine, TMethodesParametreDomaine> {
  static constexpr const char* NomTrace = "TypeDomaine";
  // No week 1 to 52.
  static bool EstValeurNulle(const TypeDomaine& v);
};

struct TMethodesInteger : TMethodesSimples<int32_t, TMethodesInteger> {
  static constexpr const char* NomTrace = "INTEGER";
};

struct TMethodesReal : TMethodesSimples<double, TMethodesReal> {
  static constexpr const char* NomTrace = "REAL";
  static bool EstValeurNulle(const double& v);
};

struct TMethodesString : TMethodesSimples<QString, TMethodesString> {
  static constexpr const char* NomTrace = "STRING";
  static bool EstValeurNulle(const QString& v) { return v.isEmpty(); }
};

struct TMethodesDuree : TMethodesSimples<TypeDuree, TMethodesDuree> {
  static constexpr const char* NomTrace = "TypeDuree";
  static bool EstValeurNulle(const TypeDuree& v) { return v.EstNAN(); }
};

// Reads objects counted by reference only (an uncounted one would never be
// freed through the interface), of the constraint's class and interface.
struct TMethodesInterface : TMethodes<IPtr<IInterface>> {
  static constexpr const char* NomTrace = "IINTERFACE";
  static bool EstValeurNulle(const IPtr<IInterface>& v) { return !v; }
  KV_METHODES_PARAMETRE(IPtr<IInterface>);
};

// Values are uncounted objects (their owner frees them); one read from a
// stream belongs to the parameter that read it.
struct TMethodesObject : TMethodes<IInterface*> {
  static constexpr const char* NomTrace = "TOBJECT";
  static constexpr bool PossedeValeurLue = true;
  static void Vider(IInterface*& valeur, bool liberer);
  static bool EstValeurNulle(IInterface* const& v) { return v == nullptr; }
  KV_METHODES_PARAMETRE(IInterface*);
};

struct TMethodesSingle : TMethodesSimples<float, TMethodesSingle> {
  static constexpr const char* NomTrace = "SINGLE";
  static bool EstValeurNulle(const float& v);
};

#undef KV_METHODES_PARAMETRE
