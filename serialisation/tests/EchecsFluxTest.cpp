// One failure rule for every layout: a stream that refuses bytes fails the
// write (a raise with exceptions on, never a success with them off), and a
// stream cut anywhere fails the read of an object, exceptions on or off.

#include <gtest/gtest.h>

#include <functional>

#include "FluxDefaillant.h"
#include "ObjetsEssai.h"
#include "foundation/reflexion/InfosTypes.h"
#include "serialisation/formatters/FormateurTexte.h"

namespace {

enum class TypeSens : uint8_t { Aller, Retour };
const TTypeInfo* InfoType(TypeSens*) {
  static const TTypeInfo info = DeclarerEnumeration<TypeSens>("TypeSens", {"Aller", "Retour"});
  return &info;
}

enum class TypeLayout { Binaire, AvecTaille, Texte };

// A formatter of `layout` over `flux`, freed with the holder.
struct TFormatterSur {
  template <class F>
  explicit TFormatterSur(TObjetPossede<F> f) : Interface(f.get()), Objet(std::move(f)) {}
  IFormatter* get() const { return Interface; }
  IFormatter* operator->() const { return Interface; }
  IFormatter* Interface;
  TObjetPossede<TObjetInterfacable> Objet;
};

TFormatterSur Sur(TypeLayout layout, QIODevice* flux, bool lever) {
  const TEncodage* utf8 = TEncodage::UTF8().get();
  if (layout == TypeLayout::Binaire) return TFormatterSur(CreerPossede<TBinaryFormatter>(utf8, lever, flux, false));
  if (layout == TypeLayout::AvecTaille)
    return TFormatterSur(CreerPossede<TBinaryFormatterWithSize>(utf8, lever, flux, false));
  return TFormatterSur(CreerPossede<TFormateurTexte>(utf8, lever, flux, false, QString()));
}

// A write of one or more values; its result, or -1 when one part failed.
struct TCasEcriture {
  const char* Nom;
  std::function<int32_t(IFormatter*)> Ecrire;
};
void PrintTo(const TCasEcriture& cas, std::ostream* os) { *os << cas.Nom; }

int32_t Somme(std::initializer_list<int32_t> parties) {
  int32_t total = 0;
  for (int32_t p : parties) total = total < 0 || p < 0 ? -1 : total + p;
  return total;
}

const TCasEcriture CasEcriture[] = {
    {"Booleen", [](IFormatter* f) { return f->EcrireBool(true); }},
    {"Entier", [](IFormatter* f) { return f->EcrireInteger(-7); }},
    {"Extended", [](IFormatter* f) { return f->EcrireExtended(1.5L); }},
    {"Guid", [](IFormatter* f) { return f->EcrireGUID("{47298CCE-EEB3-4DE8-9E02-82E05759F2D2}"_guid); }},
    {"Chaine", [](IFormatter* f) { return f->EcrireString(QStringLiteral("éléphant")); }},
    {"ReferenceDeClasse", [](IFormatter* f) { return f->EcrireTClass(TObjetEssai::ClasseStatique()); }},
    {"Enumeration",
     [](IFormatter* f) {
       const TypeSens s = TypeSens::Retour;
       return f->Write(&s, TypeInfoDe<TypeSens>());
     }},
    {"Octets", [](IFormatter* f) { return f->EcrireOctets("\x01\x02\x03", 3); }},
    {"Element",
     [](IFormatter* f) {
       return Somme({f->DebutEcritureElement(QStringLiteral("Bloc")), f->EcrireWord(9),
                     f->EcrireString(QStringLiteral("x")), f->FinEcritureElement()});
     }},
};

const char* NomLayout(TypeLayout layout) {
  static const char* noms[] = {"Binaire", "AvecTaille", "Texte"};
  return noms[int(layout)];
}

using TParamEcriture = std::tuple<TypeLayout, TCasEcriture>;
std::string NomParamEcriture(const testing::TestParamInfo<TParamEcriture>& info) {
  return std::string(NomLayout(std::get<0>(info.param))) + "_" + std::get<1>(info.param).Nom;
}

using TParamObjet = std::tuple<TypeLayout, bool>;
std::string NomParamObjet(const testing::TestParamInfo<TParamObjet>& info) {
  return std::string(NomLayout(std::get<0>(info.param))) +
         (std::get<1>(info.param) ? "_AvecExceptions" : "_SansExceptions");
}

class EcrituresRefusees : public testing::TestWithParam<TParamEcriture> {};

// Every cut of the device, from no byte accepted to one byte short.
TEST_P(EcrituresRefusees, NeReussissentJamais) {
  const auto [layout, cas] = GetParam();
  EnregistrerClassesEssai();
  QBuffer complet;
  complet.open(QIODevice::ReadWrite);
  auto f = Sur(layout, &complet, true);
  ASSERT_GT(cas.Ecrire(f.get()), 0);  // an element counts its values twice: inside, then as its block
  ASSERT_GT(complet.size(), 0);
  for (qint64 acceptes = 0; acceptes < complet.size(); ++acceptes) {
    {
      TFluxDefaillant flux(acceptes);
      auto avec = Sur(layout, &flux, true);
      EXPECT_THROW(cas.Ecrire(avec.get()), EWriteError) << acceptes;
    }
    {
      TFluxDefaillant flux(acceptes);
      auto sans = Sur(layout, &flux, false);
      try {
        EXPECT_EQ(cas.Ecrire(sans.get()), -1) << acceptes;
      } catch (const EWriteError&) {
        // the content of a string or stream, raised always
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cas, EcrituresRefusees,
                         testing::Combine(testing::Values(TypeLayout::Binaire, TypeLayout::AvecTaille,
                                                          TypeLayout::Texte),
                                          testing::ValuesIn(CasEcriture)),
                         NomParamEcriture);

class Objets : public testing::TestWithParam<TParamObjet> {
 protected:
  void SetUp() override { EnregistrerClassesEssai(); }
  // An object, then a nil object, as the layout writes them.
  QByteArray Ecrits() {
    QBuffer flux;
    flux.open(QIODevice::ReadWrite);
    auto f = Sur(std::get<0>(GetParam()), &flux, true);
    TObjetPossede<TObjetEssai> objet = CreerPossede<TObjetEssai>(42, QStringLiteral("quarante-deux"));
    f->EcrireObjet(objet->AsInterface(), TFSComplet::Classe());
    return flux.data();
  }
};

TEST_P(Objets, UnFluxCoupeNeSeLitJamaisCommeUnObjet) {
  const auto [layout, lever] = GetParam();
  const QByteArray complet = Ecrits();
  for (qsizetype longueur = 0; longueur < complet.size(); ++longueur) {
    QBuffer flux;
    flux.setData(complet.left(longueur));
    flux.open(QIODevice::ReadOnly);
    auto f = Sur(layout, &flux, lever);
    TObjetPossede<TObjetEssai> lu;
    const auto lire = [&] { lu.reset(dynamic_cast<TObjetEssai*>(f->LireObjetClasse(TFSComplet::Classe(), nullptr))); };
    if (layout == TypeLayout::Texte) EXPECT_THROW(lire(), Exception) << longueur;  // a cut name or number
    else EXPECT_THROW(lire(), EReadError) << longueur;
  }
}

TEST_P(Objets, UnFluxEntierSeRelit) {
  const auto [layout, lever] = GetParam();
  QBuffer flux;
  flux.setData(Ecrits());
  flux.open(QIODevice::ReadOnly);
  auto f = Sur(layout, &flux, lever);
  TObjetPossede<TObjetEssai> lu(
      dynamic_cast<TObjetEssai*>(f->LireObjetClasse(TFSComplet::Classe(), TObjetEssai::ClasseStatique())));
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->Numero, 42);
  EXPECT_EQ(lu->Texte, QStringLiteral("quarante-deux"));
}

TEST_P(Objets, UneEcritureRefuseeEchoueAussiSansExceptions) {
  const auto [layout, lever] = GetParam();
  const qsizetype taille = Ecrits().size();
  for (qint64 acceptes = 0; acceptes < taille; ++acceptes) {
    TFluxDefaillant flux(acceptes);
    auto f = Sur(layout, &flux, lever);
    TObjetPossede<TObjetEssai> objet = CreerPossede<TObjetEssai>(42, QStringLiteral("quarante-deux"));
    EXPECT_THROW(f->EcrireObjet(objet->AsInterface(), TFSComplet::Classe()), EWriteError) << acceptes;
    EXPECT_THROW(f->EcrireObjet(nullptr, TFSComplet::Classe()), EWriteError) << acceptes;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, Objets,
    testing::Combine(testing::Values(TypeLayout::Binaire, TypeLayout::AvecTaille, TypeLayout::Texte), testing::Bool()),
    NomParamObjet);

// A stream written as a block: its count, then its content, which raises always.
TEST(EchecsFlux, UnFluxEcritDansUnFluxQuiRefuseNeReussitJamais) {
  for (const TypeLayout layout : {TypeLayout::Binaire, TypeLayout::AvecTaille}) {
    for (const bool lever : {true, false}) {
      for (qint64 acceptes = 0; acceptes < 4 + 7; ++acceptes) {
        QBuffer source;
        source.setData("contenu");
        source.open(QIODevice::ReadOnly);
        TFluxDefaillant flux(acceptes);
        auto f = Sur(layout, &flux, lever);
        auto* binaire = dynamic_cast<IBinaryFormatter*>(f.get());
        ASSERT_TRUE(binaire);
        if (lever || acceptes >= 4) EXPECT_THROW((void)binaire->EcrireFlux(&source), EWriteError) << acceptes;
        else EXPECT_EQ(binaire->EcrireFlux(&source), -1) << acceptes;
      }
    }
  }
}

// Copying a block into a device that refuses it raises, exceptions on or off.
TEST(EchecsFlux, LaCopieDUnBlocDansUnFluxQuiRefuseLeve) {
  for (const bool lever : {true, false}) {
    TFormatterMemoire<TBinaryFormatter> f(lever, OctetsChaine("contenu"));
    TFluxDefaillant cible(3);
    EXPECT_THROW(f->LireFlux(&cible), EWriteError) << lever;
  }
}

// The cut inside the count of the class name used to read as no object.
TEST(EchecsFlux, UnNomDeClasseCoupeDansSonCompteNEstPasNil) {
  EnregistrerClassesEssai();
  TFormatterMemoire<TBinaryFormatter> f(false, Octets({3, 0}));
  EXPECT_THROW((void)f->LireObjet(TFSComplet::Classe()), EReadError);
}

}  // namespace
