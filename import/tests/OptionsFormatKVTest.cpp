/*
 * Checks the import options kept beside those of the preview: their defaults, the handling of a
 * value out of range, and their way through a saved file. The first test gives property trees
 * straight to the options object. The second writes the options held by one preview view, reads
 * them into another, and checks that the source built by that view carries them.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include "import/formats/SauvegardeFormat.h"
#include "import/tests/EssaisImport.h"
#include "import/utilisateurs/SimulationUtilisateurs.h"
#include "serialisation/options/Proprietes.h"

namespace {

TEST(OptionsFormatKVTest, ValeursParDefautEtBornes) {
  TOptionsFormatImportKV options;
  EXPECT_EQ(options.SeparateurListe(), u',');
  TProprietes props;
  props.Ajouter("FORMATCIBLE", int32_t(2));
  props.Ajouter("DUREEENDECIMAL", true);
  props.Ajouter("MODEDEPLOIEMENTLISTE", int32_t(4));  // out of its values: the first
  props.Ajouter("SEPARATEURLISTE", int32_t(';'));
  props.Ajouter("MODECREATIONIMPORT", int32_t(2));
  props.Ajouter("FERMERAPRESACTION", true);
  props.Ajouter("DETRUIREAFFECTATIONETUDIANT", true);
  options.LireOptions(props);
  EXPECT_EQ(options.TypeFormat(), TypeFormatImportExport::ieFormatXML);
  EXPECT_TRUE(options.DureeEnDecimal());
  EXPECT_EQ(options.OptionListe(), TypeFormatExportListe::tfelValeurUnique);
  EXPECT_EQ(options.SeparateurListe(), u';');
  EXPECT_EQ(options.ModeCreationImport(), TypeModeCreationImport::mciRemplacementTotal);
  EXPECT_TRUE(options.FermerApresAction());
  EXPECT_TRUE(options.DetruireAffectationEtudiant());
  TProprietes vide;
  // The same object is read again from an empty tree: a missing entry brings its default back
  // instead of keeping the earlier value, so the list separator goes from ';' to ','.
  options.LireOptions(vide);
  EXPECT_EQ(options.TypeFormat(), TypeFormatImportExport::ieFormatString);
  EXPECT_EQ(options.SeparateurListe(), u',');
  EXPECT_FALSE(options.FermerApresAction());
  EXPECT_EQ(options.ModeCreationImport(), TypeModeCreationImport::mciAjout);
}

TEST(OptionsFormatKVTest, EcritesAvecCellesDeLApercu) {
  TViewImportSimulationUtilisateurs vue;
  vue.OptionsFormatKV()->SetOptionListe(TypeFormatExportListe::tfelEnListe);
  vue.OptionsFormatKV()->SetFermerApresAction(true);
  vue.ViewSourceTxt()->SetSeparateur(u';');
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath("utilisateurs.xml");
  TImportExportSauvegardeFormat format;
  // The table view and the mapping are null, so only the settings of the preview view are written.
  format.EcrireLesParametresDImport(chemin, nullptr, &vue, nullptr);
  const auto general = format.Proprietes().GetProprietes("GENERAL");
  ASSERT_TRUE(general);
  // The twelve entries include both the preview's settings and the list options, which share the
  // GENERAL node.
  EXPECT_EQ(general->NbProprietes(), 12);
  EXPECT_EQ(general->Get("MODEDEPLOIEMENTLISTE", int32_t(0)), 3);
  // 44 is the code of ',', the untouched default of the list separator. The ';' set above
  // separates the columns and is another setting.
  EXPECT_EQ(general->Get("SEPARATEURLISTE", int32_t(0)), 44);

  TViewImportSimulationUtilisateurs relue;
  TImportExportSauvegardeFormat lu;
  lu.LireLesParametresDImport(chemin, nullptr, &relue, nullptr, false);
  EXPECT_EQ(relue.OptionsFormatKV()->OptionListe(), TypeFormatExportListe::tfelEnListe);
  EXPECT_TRUE(relue.OptionsFormatKV()->FermerApresAction());
  EXPECT_EQ(relue.ViewSourceTxt()->Separateur(), u';');
  // The preview's source carries the product's options to the fields.
  QBuffer flux;
  flux.setData("a;b\n");
  flux.open(QIODevice::ReadOnly);
  relue.SetFichier(&flux, "a.csv");
  const auto source = relue.InitSourceImport(true);
  ASSERT_TRUE(source);
  EXPECT_EQ(source->GetOptionsFormat(), relue.OptionsFormat());
}

}  // namespace
