// Type information: base types, the original layout of records, enumerations,
// published properties and invocable interfaces.

#include <gtest/gtest.h>

#include "RecordsEssai.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/reflexion/InfosInterfaces.h"
#include "foundation/reflexion/InfosTypes.h"

namespace {

TEST(InfosTypes, TypesDeBaseAvecLeursNomsEtTailles) {
  // Taille is the size in the described layout, not sizeof in this program: string, TClass and
  // interfaces count 4 bytes, and Extended counts 10 whatever long double occupies here. bool is
  // described as an enumeration, and the date type is a distinct float type with its own name.
  struct {
    const TTypeInfo* Type;
    const char* Nom;
    TTypeKind Kind;
    int32_t Taille;
  } cas[] = {
      {TypeInfoDe<bool>(), "Boolean", TTypeKind::tkEnumeration, 1},
      {TypeInfoDe<char>(), "AnsiChar", TTypeKind::tkChar, 1},
      {TypeInfoDe<char16_t>(), "Char", TTypeKind::tkWChar, 2},
      {TypeInfoDe<int8_t>(), "ShortInt", TTypeKind::tkInteger, 1},
      {TypeInfoDe<uint16_t>(), "Word", TTypeKind::tkInteger, 2},
      {TypeInfoDe<int32_t>(), "Integer", TTypeKind::tkInteger, 4},
      {TypeInfoDe<uint32_t>(), "Cardinal", TTypeKind::tkInteger, 4},
      {TypeInfoDe<int64_t>(), "Int64", TTypeKind::tkInt64, 8},
      {TypeInfoDe<float>(), "Single", TTypeKind::tkFloat, 4},
      {TypeInfoDe<double>(), "Double", TTypeKind::tkFloat, 8},
      {TypeInfoDe<long double>(), "Extended", TTypeKind::tkFloat, 10},
      {TypesBase::DateTime(), "TDateTime", TTypeKind::tkFloat, 8},
      {TypeInfoDe<QString>(), "string", TTypeKind::tkUString, 4},
      {TypeInfoDe<TGUID>(), "TGUID", TTypeKind::tkRecord, 16},
      {TypeInfoDe<TClass>(), "TClass", TTypeKind::tkClassRef, 4},
      {TypeInfoDe<IPtr<IInterface>>(), "IInterface", TTypeKind::tkInterface, 4},
      {TypeInfoDe<TypeJour>(), "TypeJour", TTypeKind::tkEnumeration, 1},
  };
  for (const auto& c : cas) {
    // Stops the test before a missing description is dereferenced.
    ASSERT_TRUE(c.Type) << c.Nom;
    EXPECT_EQ(c.Type->Nom, QString::fromLatin1(c.Nom));
    EXPECT_EQ(c.Type->Kind, c.Kind) << c.Nom;
    EXPECT_EQ(c.Type->Taille, c.Taille) << c.Nom;
  }
  EXPECT_EQ(NomTypeKind(TTypeKind::tkUString), QStringLiteral("tkUString"));
  EXPECT_EQ(NomTypeKind(TTypeKind::tkProcedure), QStringLiteral("tkProcedure"));
  // A type without any description still compiles and yields a null pointer, which callers must
  // check for.
  struct TSansInfo {};
  EXPECT_EQ(TypeInfoDe<TSansInfo>(), nullptr);
}

TEST(InfosTypes, UnEnregistrementGardeLaDispositionOriginale) {
  const TTypeInfo* t = TypeInfoDe<TypePersonne>();
  ASSERT_EQ(t->Kind, TTypeKind::tkRecord);
  // Each field is flattened to name:type@offset+size, so one comparison covers order, types and
  // layout, and a failure shows the whole record.
  QStringList champs;
  for (const TChampEnregistrement& c : t->Champs)
    champs << QStringLiteral("%1:%2@%3+%4").arg(c.Nom, c.NomType).arg(c.Offset).arg(c.Taille);
  EXPECT_EQ(champs,
            (QStringList{"Actif:Boolean@0+1", "Adresse:TypeAdresse@4+8", "Naissance:TDateTime@16+8",
                         "Horaires:array[TypeJour] of TypeHoraire@24+12", "Nom:string@36+4", "Code:Byte@40+1"}));
  // The last field ends at 41, and the total is rounded up to the alignment of 8, giving 48. The
  // same rule moves Naissance from 12, where Adresse ends, to 16. Horaires holds one 4-byte
  // element for each of the three days, hence 12 bytes.
  EXPECT_EQ(t->Taille, 48);
  EXPECT_EQ(t->Alignement, 8);
  // The native size and offsets describe the C++ struct and are kept apart from the described
  // layout, because the two can differ, for instance in the size of a string.
  EXPECT_EQ(t->TailleNative, sizeof(TypePersonne));
  EXPECT_EQ(t->Champs[1].OffsetNatif, offsetof(TypePersonne, Adresse));
}

TEST(InfosTypes, UnEnregistrementCompacteNAlignePas) {
  struct TCompact {
    uint8_t A;
    int32_t B;
    double C;
  };
  // With Compacte each field starts where the previous one ends: 1 byte puts B at 1, 4 more put C
  // at 5, and 8 more give a total of 13. With natural alignment, B would be at 4 and C at 8.
  static const TTypeInfo info = TDeclarationEnregistrement<TCompact>("TCompact")
                                    .Compacte()
                                    .Champ("A", &TCompact::A)
                                    .Champ("B", &TCompact::B)
                                    .Champ("C", &TCompact::C)
                                    .Terminer();
  EXPECT_EQ(info.Champs[1].Offset, 1);
  EXPECT_EQ(info.Champs[2].Offset, 5);
  EXPECT_EQ(info.Taille, 13);
}

TEST(InfosTypes, EnumerationsEtValeurs) {
  const TTypeInfo* t = TypeInfoDe<TypeJour>();
  EXPECT_EQ(t->NomsValeurs, (QStringList{"Lundi", "Mardi", "Mercredi"}));
  EXPECT_EQ(t->NomValeur(1), QStringLiteral("Mardi"));
  // The index after the last value gives an empty name, not an error.
  EXPECT_TRUE(t->NomValeur(3).isEmpty());
  int64_t v = -1;
  // Names are matched without regard to case; v starts at -1 so that the 2 read afterwards must
  // come from this call.
  EXPECT_TRUE(t->ValeurDuNom(QStringLiteral("mercredi"), v));
  EXPECT_EQ(v, 2);
  EXPECT_FALSE(t->ValeurDuNom(QStringLiteral("Jeudi"), v));
}

// A class with published properties, and a descendant that adds one.
class TAvecProprietes {
 public:
  // The metaclass is a local static, built on the first call and kept for the whole run, so its
  // address can serve as the identity of the class. Descendants call this function while building
  // their own metaclass, which guarantees that the parent exists first.
  static TClass ClasseStatique() {
    // void stands for the absence of a parent with published properties.
    static const TMetaClasse classe("TAvecProprietes", ClasseTObject(), ProprietesPropresDe<TAvecProprietes, void>());
    return &classe;
  }
  static QList<TInfoProprietePubliee> ProprietesPubliees() {
    return {{QStringLiteral("ResultatTraiter"), TypeInfoDe<IPtr<IInterface>>(), 0, true}};
  }
};
class TDeriveeProprietes : public TAvecProprietes {
 public:
  static TClass ClasseStatique() {
    static const TMetaClasse classe("TDeriveeProprietes", TAvecProprietes::ClasseStatique(),
                                    ProprietesPropresDe<TDeriveeProprietes, TAvecProprietes>());
    return &classe;
  }
  // Lists only what this class adds; the metaclass puts the inherited ones in front.
  static QList<TInfoProprietePubliee> ProprietesPubliees() {
    return {{QStringLiteral("IdentifiantConnexion"), TypeInfoDe<uint32_t>(), 1, true}};
  }
};
// Declares no ProprietesPubliees, so the name resolves to the one inherited from
// TDeriveeProprietes. ProprietesPropresDe must recognise this through its second type argument, or
// IdentifiantConnexion would be listed twice.
class TSansProprietesPropres : public TDeriveeProprietes {
 public:
  static TClass ClasseStatique() {
    static const TMetaClasse classe("TSansProprietesPropres", TDeriveeProprietes::ClasseStatique(),
                                    ProprietesPropresDe<TSansProprietesPropres, TDeriveeProprietes>());
    return &classe;
  }
};

TEST(InfosTypes, ProprietesPublieesHeriteesPuisPropres) {
  const QList<TInfoProprietePubliee> p = TSansProprietesPropres::ClasseStatique()->ProprietesPubliees();
  // One property from each of the two ancestors, the oldest first, and none from the class itself.
  ASSERT_EQ(p.size(), 2);
  EXPECT_EQ(p[0].Nom, QStringLiteral("ResultatTraiter"));
  EXPECT_EQ(p[0].Type->Kind, TTypeKind::tkInterface);
  EXPECT_EQ(p[1].Nom, QStringLiteral("IdentifiantConnexion"));
  EXPECT_EQ(p[1].Type->Nom, QStringLiteral("Cardinal"));
  EXPECT_EQ(p[1].Index, 1);
  EXPECT_TRUE(TSansProprietesPropres::ClasseStatique()->ProprietesPropres().isEmpty());
  EXPECT_TRUE(TSansProprietesPropres::ClasseStatique()->HeriteDe(TAvecProprietes::ClasseStatique()));
  // The relation goes one way: an ancestor does not inherit from its descendant.
  EXPECT_FALSE(TAvecProprietes::ClasseStatique()->HeriteDe(TDeriveeProprietes::ClasseStatique()));
}

// The protected destructor prevents deletion through an interface pointer, so lifetime stays with
// the implementing object.
struct IServiceEssai : IInterface {
  static constexpr TGUID IID = "{3C1F9E60-2B7A-4E11-9D3B-6A0C5E2F7B10}"_guid;
  using Parent = IInterface;
  virtual void ModifierNom(uint32_t AIdent, const QString& ANom) = 0;
  virtual bool LireNom(uint32_t AIdent, QString& ANom) = 0;
  static const TTypeInfo* InfoType();

 protected:
  ~IServiceEssai() = default;
};

// Builds the description once, on the first call. The types of parameters and results come from
// the method pointers; names, directions and calling conventions cannot be read from C++ and are
// given by hand. The order of the Methode calls is the order in Methodes, on which the test's
// indices 0 and 1 rely.
const TTypeInfo* IServiceEssai::InfoType() {
  static const TTypeInfo info =
      TDeclarationInterface<IServiceEssai>(QStringLiteral("IServiceEssai"))
          .Methode<&IServiceEssai::ModifierNom>(QStringLiteral("ModifierNom"), TConventionAppel::ccStdCall,
                                                {{"AIdent", 0}, {"ANom", pfConst}})
          .Methode<&IServiceEssai::LireNom>(QStringLiteral("LireNom"), TConventionAppel::ccSafeCall,
                                            {{"AIdent", 0}, {"ANom", pfOut}})
          .Terminer();
  return &info;
}

// The reference counts are constant and nothing is ever freed by _Release, which lets the test
// keep the object on the stack.
class TServiceEssai final : public IServiceEssai {
 public:
  HRESULT QueryInterface(const TGUID&, void**) override { return E_NOINTERFACE; }
  int32_t _AddRef() override { return 1; }
  int32_t _Release() override { return 1; }
  void ModifierNom(uint32_t AIdent, const QString& ANom) override {
    Ident = AIdent;
    Nom = ANom;
  }
  bool LireNom(uint32_t AIdent, QString& ANom) override {
    ANom = Nom;
    // True only for the identifier last stored by ModifierNom.
    return AIdent == Ident;
  }
  uint32_t Ident = 0;
  QString Nom;
};

TEST(InfosTypes, UneInterfaceDecritSesMethodesEtLesAppelle) {
  const TTypeInfo* t = TypeInfoDe<IPtr<IServiceEssai>>();
  ASSERT_EQ(t->Kind, TTypeKind::tkInterface);
  const TInfoInterface& i = *t->Interface;
  EXPECT_EQ(i.Guid, IServiceEssai::IID);
  ASSERT_EQ(i.Methodes.size(), 2);
  const TInfoMethode& modifier = i.Methodes[0];
  EXPECT_EQ(modifier.Nom, QStringLiteral("ModifierNom"));
  // A method returning void has no result type.
  EXPECT_EQ(modifier.TypeResultat, nullptr);
  ASSERT_EQ(modifier.Parametres.size(), 2);
  EXPECT_EQ(modifier.Parametres[0].NomType, QStringLiteral("Cardinal"));
  EXPECT_EQ(modifier.Parametres[1].Drapeaux, pfConst);
  EXPECT_EQ(modifier.Parametres[1].Type, TypesBase::String());
  const TInfoMethode& lire = i.Methodes[1];
  EXPECT_EQ(lire.Convention, TConventionAppel::ccSafeCall);
  EXPECT_EQ(lire.TypeResultat, TypesBase::Boolean());
  EXPECT_EQ(lire.Parametres[1].Drapeaux, pfOut);

  TServiceEssai service;
  IServiceEssai* cible = &service;
  uint32_t ident = 7;
  QString nom = QStringLiteral("Dupont");
  // Appeler receives one untyped pointer per argument, in declaration order, each to a variable of
  // exactly the parameter's type. The void method gets a null pointer for its result.
  void* arguments[] = {&ident, &nom};
  modifier.Appeler(cible, arguments, nullptr);
  EXPECT_EQ(service.Ident, 7u);
  EXPECT_EQ(service.Nom, QStringLiteral("Dupont"));
  QString lu;
  // lu is passed by address, so the call writes the out parameter straight into it, just as the
  // return value goes into resultat.
  void* argumentsLire[] = {&ident, &lu};
  bool resultat = false;
  lire.Appeler(cible, argumentsLire, &resultat);
  EXPECT_TRUE(resultat);
  EXPECT_EQ(lu, QStringLiteral("Dupont"));
}

TEST(InfosTypes, LesDirectionsDeclareesSontVerifiees) {
  // LireNom takes ANom by non-const reference, which contradicts pfConst. The error comes from
  // Methode itself, as Terminer is not called.
  EXPECT_THROW(TDeclarationInterface<IServiceEssai>(QStringLiteral("I"))
                   .Methode<&IServiceEssai::LireNom>(QStringLiteral("LireNom"), TConventionAppel::ccStdCall,
                                                     {{"AIdent", 0}, {"ANom", pfConst}}),
               EArgumentException);
  // Here only one of the two parameters is described; the count must match the method's signature.
  EXPECT_THROW(
      TDeclarationInterface<IServiceEssai>(QStringLiteral("I"))
          .Methode<&IServiceEssai::LireNom>(QStringLiteral("LireNom"), TConventionAppel::ccStdCall, {{"AIdent", 0}}),
      EArgumentException);
}

}  // namespace
