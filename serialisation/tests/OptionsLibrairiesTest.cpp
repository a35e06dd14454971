/*
 * Checks options described by a declaration: a list of paths, types, offsets and sizes over a
 * plain record, from which a wrapper builds its editable list, writes an XML file and reads it
 * back. The first tests take the libraries' own record, from its layout and defaults to a file
 * that changes the process values. The later ones declare a small local record to reach cases such
 * as types that cannot be bound and a path declared twice. The records are process-wide variables,
 * so they are put back to their defaults around the tests. A wrapper takes their values at
 * Initialiser, so a variable has to be set before that call.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "foundation/tests/ImpressionQt.h"
#include "serialisation/options/OptionsLibrairies.h"
#include "serialisation/options/OptionsProduitKV.h"
#include "serialisation/tests/EnvironnementOptions.h"

namespace {

// Resets the global records before and after each test, so a value loaded from a file cannot leak
// into the next one. The debug options are reset too, since one test derives them from the
// libraries' options.
class OptionsLibrairiesEssai : public EnvironnementOptions {
 protected:
  void SetUp() override {
    EnvironnementOptions::SetUp();
    OptionsLibrairies() = TypeOptionsLibrairies();
  }
  void TearDown() override {
    OptionsLibrairies() = TypeOptionsLibrairies();
    OptionsDebugKV() = TypeOptionsDebugKV();
    EnvironnementOptions::TearDown();
  }
};

TEST_F(OptionsLibrairiesEssai, LaDeclarationDecritChaqueChamp) {
  const TDeclarationOptions<TypeOptionsLibrairies>& d = DeclarationOptionsLibrairies();
  EXPECT_EQ(d.NomOptions(), "Options Librairies");
  const QList<TypeInfoOpt>& o = d.Options();
  ASSERT_EQ(o.size(), 18);
  struct Cas {
    int rang;
    const char* chemin;
    std::size_t offset;
    std::size_t taille;
    const TTypeInfo* type;
  };
  // A sample of the 18 declared options, by declaration rank. For rank 7 the expected offset is
  // that of the whole assertions group, because asm_int_3 sits at its start.
  const Cas cas[] = {
      {0, "debug", offsetof(TypeOptionsLibrairies, debug), 1, TypesBase::Boolean()},
      {6, "xi.IgnoreCheckCurrent", offsetof(TypeOptionsLibrairies, xi.IgnoreCheckCurrent), 1, TypesBase::Boolean()},
      {7, "assertions.asm_int_3", offsetof(TypeOptionsLibrairies, assertions), 1, TypeInfoDe<TypeOptionAssert>()},
      {13, "resultatbase.profondeurpileappels", offsetof(TypeOptionsLibrairies, resultatbase.profondeurpileappels), 4,
       TypesBase::Integer()},
      {15, "reseau.TaillePaquetsFlux", offsetof(TypeOptionsLibrairies, reseau.TaillePaquetsFlux), 4,
       TypesBase::Cardinal()},
      {17, "GestionTransfertFlux.CalculEmpreinteFluxComplet", 32, 1, TypesBase::Boolean()},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(o[c.rang].Name, c.chemin);
    EXPECT_EQ(o[c.rang].Offset, c.offset) << c.chemin;
    EXPECT_EQ(o[c.rang].Taille, c.taille) << c.chemin;
    EXPECT_EQ(o[c.rang].TypeInf, c.type) << c.chemin;
  }
  EXPECT_EQ(o[15].Offset, 24u);  // the original record's layout
  EXPECT_EQ(o[7].TypeInf->Nom, "TypeOptionAssert");
}

TEST_F(OptionsLibrairiesEssai, LaListeDesOptionsDonneLesDefauts) {
  TOptionsWrapperLibrairies w;
  w.Initialiser();
  EXPECT_EQ(w.NomOptions(), "Options Librairies");
  EXPECT_EQ(w.FichierSauvegarde(), DossierProgrammeEssai() + "Options Librairies.xml");
  ASSERT_EQ(w.NbOptions(), 18);
  for (int i = 0; i < w.NbOptions(); ++i) EXPECT_TRUE(w.GetEstValeurParDefaut(i)) << i;
  // The fallback passed to Get differs from the expected value in these three checks (0 against
  // 64, 0 against -1, false against true), so a missing path cannot pass for a correct default.
  EXPECT_EQ(w.ValeurOptions().Get("reseau.TaillePaquetsFlux", 0u), 64u);
  EXPECT_EQ(w.ValeurOptions().Get("resultatbase.profondeurpileappels", 0), -1);
  EXPECT_TRUE(w.ValeurOptions().Get("xi.IgnoreCheckCurrent", false));
  // Looked up by path, because the list of the wrapper need not follow the declaration ranks used
  // above.
  const int assertion = int(w.ValeurOptions().CheminsFeuilles().indexOf("assertions.asm_int_3"));
  EXPECT_EQ(w.GetStrType(assertion), "TypeOptionAssert");
  EXPECT_EQ(w.GetStrValeur(assertion), "cAssertStd");
  EXPECT_EQ(w.GetStrDescription(assertion), "Point d'arrêt automatique sur assertion fausse");
}

TEST_F(OptionsLibrairiesEssai, LeFichierChangeLaValeurDuProcessus) {
  // The first argument selects a debug build, the second the service mode.
  Contexte(true, false);
  // Both ways of writing a path are used: a Proprietes element around the option, or a dotted
  // name. The enumeration is stored by its ordinal, here 2 for cAssertDialogue, and the Boolean
  // true as -1.
  EcrireFichier("Options Librairies.xml",
                "<Options><Proprietes nom=\"reseau\"><Cardinal nom=\"TaillePaquetsFlux\" val=\"128\"/></Proprietes>"
                "<Integer nom=\"assertions.asm_int_3\" val=\"2\"/><Boolean nom=\"debug\" val=\"-1\"/></Options>");
  ChargerOptionsLibrairies();
  EXPECT_EQ(OptionsLibrairies().reseau.TaillePaquetsFlux, 128u);
  EXPECT_EQ(OptionsLibrairies().assertions.asm_int_3, TypeOptionAssert::cAssertDialogue);
  EXPECT_TRUE(OptionsLibrairies().debug);
  EXPECT_TRUE(OptionsLibrairies().xi.IgnoreCheckCurrent);  // not in the file
  EXPECT_TRUE(ContenuJournal().contains("reseau.TaillePaquetsFlux = 128"));

  // The debug options follow the libraries' debug switch.
  InitialiserOptionsDebugKV();
  EXPECT_TRUE(OptionsDebugKV().NumeroCoursDansColonne);
  EXPECT_TRUE(OptionsDebugKV().PageDebogageServiceWeb);
  EXPECT_TRUE(OptionsDebugKV().EspaceMobileAppariteur);
  EXPECT_FALSE(OptionsDebugKV().SauvegardeEnMinutes);
  EXPECT_FALSE(OptionsDebugKV().AvecDemandeReservation);
  EXPECT_EQ(OptionsDebugKV().LimiteNbMessagesNouveauCalculateur, 2);

  // A release build keeps the built-in values.
  OptionsLibrairies() = TypeOptionsLibrairies();
  Contexte(false, false);
  ChargerOptionsLibrairies();
  EXPECT_EQ(OptionsLibrairies().reseau.TaillePaquetsFlux, 64u);
  EXPECT_FALSE(OptionsLibrairies().debug);
  InitialiserOptionsDebugKV();
  EXPECT_FALSE(OptionsDebugKV().PageDebogageServiceWeb);
  EXPECT_EQ(OptionsDebugKV().LimiteNbMessagesNouveauCalculateur, 0);
}

// A declared record with the cases of the declaration itself.
enum class TypeCouleurOption : uint8_t { Rouge, Vert, Bleu };
// The pointer argument has no name and is never read; it selects the overload for the enumeration.
// The static gives the description one lasting address, and the names follow the order of the
// enumerators.
const TTypeInfo* InfoType(TypeCouleurOption*) {
  static const TTypeInfo info = DeclarerEnumeration<TypeCouleurOption>("TypeCouleur", {"Rouge", "Vert", "Bleu"});
  return &info;
}
using TypeCouleurs = TEnsembleOctets<0, 2>;
const TTypeInfo* InfoCouleurs() {
  static const TTypeInfo info = DeclarerEnsemble("TypeCouleurs", TypeInfoDe<TypeCouleurOption>());
  return &info;
}

// Mixes types that can be bound (bool, text, set) with two that cannot (int64_t and double), at
// the top level and in a group.
struct TypeOptionsDeclarees {
  struct TypeGroupe {
    QString nom = "x";
    int64_t grand = 5;
    double reel = 1.5;
  };
  bool actif = false;
  TypeGroupe groupe;
  TypeCouleurs couleurs;
};

TypeOptionsDeclarees& OptionsDeclarees() {
  static TypeOptionsDeclarees o;
  return o;
}

// With Double set, the path "actif" is declared a second time, which gives the failing case
// without a second class.
template <bool Double>
class TOptionsDeclareesEssai : public TOptionsWrapperRTTI<TypeOptionsDeclarees> {
 public:
  TOptionsDeclareesEssai() {
    using O = TypeOptionsDeclarees;
    // A field inside a group takes two member pointers, the group and then the field. The set goes
    // through OptionDeType, which receives its type description explicitly.
    auto d = TDeclarationOptions<O>("Options Declarees")
                 .Option("actif", "actif", &O::actif)
                 .Option("groupe.nom", "un nom", &O::groupe, &O::TypeGroupe::nom)
                 .Option("groupe.grand", "jamais lié", &O::groupe, &O::TypeGroupe::grand)
                 .Option("groupe.reel", "jamais lié", &O::groupe, &O::TypeGroupe::reel)
                 .OptionDeType("couleurs", "des couleurs", InfoCouleurs(), &O::couleurs);
    if (Double) d.Option("actif", "encore", &O::actif);
    // Passes the live variables, a fresh record that supplies the defaults, and the declaration.
    InitialiserOptions(&OptionsDeclarees(), TypeOptionsDeclarees(), d);
  }
};

TEST_F(OptionsLibrairiesEssai, LesTypesNonPrisEnChargeSontDecritsMaisJamaisLies) {
  TOptionsDeclareesEssai<false> w;
  // The declaration keeps all five options, including the two that binding leaves out further
  // down.
  EXPECT_EQ(w.Opts().size(), 5);
  EXPECT_EQ(w.Opts()[2].TypeInf, TypesBase::Int64());
  EXPECT_EQ(w.Opts()[3].TypeInf, TypesBase::Double());
  // Set before Initialiser, which copies the variables into the wrapper.
  OptionsDeclarees().couleurs.Inclure(int(TypeCouleurOption::Bleu));
  w.Initialiser();
  // The list is sorted by path, so "couleurs", declared last, has index 1 in the calls below.
  EXPECT_EQ(w.ValeurOptions().CheminsFeuilles(), (QStringList{"actif", "couleurs", "groupe.nom"}));
  EXPECT_EQ(w.GetStrValeur(1), "[Bleu]");
  EXPECT_EQ(w.GetStrType(1), "TypeCouleurs");
  Contexte(true, false);
  ASSERT_TRUE(w.ToFile());
  EXPECT_FALSE(LireFichier("Options Declarees.xml").contains("grand"));
  // Cleared before the load, so that Bleu can come only from the file.
  OptionsDeclarees() = TypeOptionsDeclarees();
  TOptionsWrapper::ChargerDepuisFichier<TOptionsDeclareesEssai<false>>();
  EXPECT_TRUE(OptionsDeclarees().couleurs.Contient(int(TypeCouleurOption::Bleu)));
  EXPECT_FALSE(OptionsDeclarees().couleurs.Contient(int(TypeCouleurOption::Rouge)));
  // The fixture does not know this local record, so the test resets it itself.
  OptionsDeclarees() = TypeOptionsDeclarees();
}

TEST_F(OptionsLibrairiesEssai, UnChampDeclareDeuxFoisFaitEchouerLaLiaison) {
  TOptionsDeclareesEssai<true> w;
  // Declaring the duplicate is accepted and gives a sixth entry; the error comes when Initialiser
  // binds the second "actif".
  ASSERT_EQ(w.Opts().size(), 6);
  EXPECT_EQ(w.Opts()[5].Name, w.Opts()[0].Name);
  EXPECT_THROW(w.Initialiser(), EListError);
}

}  // namespace
