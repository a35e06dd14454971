// Every row of the table of simple kinds, through every layout: the base
// serialiser writes what the formatter's operation writes, and both read the
// value back.

#include <gtest/gtest.h>

#include <QBuffer>

#include "ObjetsEssai.h"
#include "foundation/reflexion/ServicesTypes.h"
#include "serialisation/formatters/FormateurTexte.h"

namespace {

template <TTypeSimple K>
TValeurSimple<K> Echantillon() {
  using T = TValeurSimple<K>;
  // The order matters: the date is picked by K rather than by its C++ type, and bool and char16_t
  // count as integral types, so they come before the integral branches.
  if constexpr (K == TTypeSimple::tsTDateTime) return EncodeDateTime(2013, 2, 7, 14, 5, 9, 0);
  else if constexpr (std::is_same_v<T, bool>) return true;
  else if constexpr (std::is_same_v<T, char16_t>) return u'é';
  else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) return T(-5);
  else if constexpr (std::is_integral_v<T>) return std::numeric_limits<T>::max();
  else if constexpr (std::is_floating_point_v<T>) return T(-2.5);
  else if constexpr (std::is_same_v<T, QString>) return QStringLiteral("Müller");
  else if constexpr (std::is_same_v<T, TClass>) return TObjetEssai::ClasseStatique();
  else if constexpr (std::is_same_v<T, TGUID>) return "{47298CCE-EEB3-4DE8-9E02-82E05759F2D2}"_guid;
}

// A formatter of each layout over a memory stream.
struct TMemoire {
  explicit TMemoire(int layout) {
    Flux.open(QIODevice::ReadWrite);
    const TEncodage* utf8 = TEncodage::UTF8().get();
    if (layout == 0) Garde(CreerPossede<TBinaryFormatter>(utf8, true, &Flux, false));
    else if (layout == 1) Garde(CreerPossede<TBinaryFormatterWithSize>(utf8, true, &Flux, false));
    else Garde(CreerPossede<TFormateurTexte>(utf8, true, &Flux, false, QString()));
  }
  template <class F>
  void Garde(TObjetPossede<F> f) {
    // Taken before the move, which empties f.
    Interface = f.get();
    Objet = std::move(f);
  }
  // Declared before Objet so that it is destroyed after it: the formatter works on this stream.
  QBuffer Flux;
  IFormatterTypesSimples* Interface = nullptr;
  TObjetPossede<TObjetInterfacable> Objet;
};

template <TTypeSimple K>
void Verifier(const char* nom, int32_t (IFormatterTypesSimples::*ecrire)(TEntreeSimple<TValeurSimple<K>>),
              int32_t (IFormatterTypesSimples::*lire)(TValeurSimple<K>&), TSerialiseur_ serialiseur) {
  using T = TValeurSimple<K>;
  // 0 is the binary layout, 1 the binary one with sizes and 2 the text one, as TMemoire chooses
  // them.
  for (int layout = 0; layout < 3; ++layout) {
    SCOPED_TRACE(std::string(nom) + " layout " + std::to_string(layout));
    T valeur = Echantillon<K>();
    // One stream for each route, so that the bytes from the formatter's operation and from the
    // base serialiser can be compared.
    TMemoire parOperation(layout), parSerialiseur(layout);
    EXPECT_GT((parOperation.Interface->*ecrire)(valeur), 0);
    serialiseur(TypeModeSerialisation::mSerialise, &valeur, parSerialiseur.Interface);
    EXPECT_EQ(parSerialiseur.Flux.data(), parOperation.Flux.data());

    // Writing leaves both streams at their end, so they are rewound before the reads.
    parOperation.Flux.seek(0);
    parSerialiseur.Flux.seek(0);
    // These start at zero or empty, which none of the samples equals, so a read that leaves its
    // target alone fails the comparisons below.
    T luParOperation{}, luParSerialiseur{};
    EXPECT_GT((parOperation.Interface->*lire)(luParOperation), 0);
    serialiseur(TypeModeSerialisation::mDeserialise, &luParSerialiseur, parSerialiseur.Interface);
    EXPECT_TRUE(luParOperation == valeur);
    EXPECT_TRUE(luParSerialiseur == valeur);
  }
}

TEST(TableTypesSimples, ChaqueLigneSEcritEtSeRelitDansChaqueLayout) {
  EnregistrerClassesEssai();
// Builds four names from the row: for TDateTime, these are tsTDateTime, EcrireTDateTime,
// LireTDateTime and SerialiserTDateTime. A new row in KV_TYPES_SIMPLES needs all four, and a
// branch in Echantillon if its type has none there.
#define KV_VERIFIER_LIGNE(Nom, T, Couche, ParInfo)                                                               \
  Verifier<TTypeSimple::ts##Nom>(#Nom, &IFormatterTypesSimples::Ecrire##Nom, &IFormatterTypesSimples::Lire##Nom, \
                                 &TBaseSerialiseur::Serialiser##Nom);
  KV_TYPES_SIMPLES(KV_VERIFIER_LIGNE)
#undef KV_VERIFIER_LIGNE
}

}  // namespace
