/*
 * Checks that an exception handled through its base class keeps its real type when raised again or
 * cloned, and that resource strings can be translated at run time.
 */
#include <gtest/gtest.h>

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"

namespace {

// Passes itself and its parent to the base template, from which it gets cloning and raising in its
// own type, as it defines neither.
class EPropre : public TExceptionDerivee<EPropre, EConvertError> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EPropre";
};

TEST(Exceptions, ReRaiseKeepsTheDynamicType) {
  try {
    try {
      throw EPropre(QStringLiteral("détail"));
    } catch (const Exception& e) {
      EXPECT_STREQ(e.ClassName(), "EPropre");
      // Writing "throw e" here would copy only the Exception part, and the outer handler would not
      // match.
      e.Relancer();
    }
  } catch (const EPropre& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("détail"));
    EXPECT_STREQ(e.what(), "détail");
    return;
  }
  FAIL() << "EPropre expected";
}

TEST(Exceptions, CloneKeepsTheDynamicType) {
  const EPropre original(QStringLiteral("copie"));
  const Exception& vue = original;
  std::unique_ptr<Exception> clone = vue.Cloner();
  EXPECT_STREQ(clone->ClassName(), "EPropre");
  EXPECT_NE(dynamic_cast<EConvertError*>(clone.get()), nullptr);
  // The clone was made through a base reference, yet it raises as EPropre.
  EXPECT_THROW(clone->Relancer(), EPropre);
}

TEST(Exceptions, NamesOfTheBaseClasses) {
  EXPECT_STREQ(Exception().ClassName(), "Exception");
  EXPECT_STREQ(EAbort().ClassName(), "EAbort");
  EXPECT_STREQ(EListError().ClassName(), "EListError");
  EXPECT_THROW(Abort(), EAbort);
}

RESOURCESTRING(Test_RS_Salut, "Bonjour à tous");

TEST(ChainesRessource, TranslationReplacesTheBuiltInText) {
  auto& table = TTableChainesRessource::Instance();
  EXPECT_EQ(ChargerChaine(Test_RS_Salut), QStringLiteral("Bonjour à tous"));
  EXPECT_TRUE(table.EstEnregistree("Test_RS_Salut"));
  table.DefinirTraduction("Test_RS_Salut", "Hello everyone");
  EXPECT_EQ(ChargerChaine(Test_RS_Salut), "Hello everyone");
  EXPECT_EQ(table.TexteParNom("Test_RS_Salut"), "Hello everyone");
  // The table is shared by the whole process, so the translation must be withdrawn; the built-in
  // text then returns.
  table.RetirerTraductions();
  EXPECT_EQ(ChargerChaine(Test_RS_Salut), QStringLiteral("Bonjour à tous"));
  // An unknown name gives an empty string and does not raise.
  EXPECT_EQ(table.TexteParNom("Inconnu_RS_X"), QString());
}

}  // namespace
