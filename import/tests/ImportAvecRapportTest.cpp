/*
 * Checks the closing report of an import, the sentences built from the counts of created and
 * modified entities and of ignored or failed lines. The import under test declares no field and
 * reads no source, so the tests feed the counts by hand and compare the whole string returned by
 * RecupererRapportFinal. Commencer opens each run: it puts the counts back to nothing and gives
 * the texts, keyed by entity name, from which the report picks.
 */
#include <gtest/gtest.h>

#include "import/rapport/ImportAvecRapport.h"
#include "import/tests/EssaisImport.h"

namespace {

RESOURCESTRING(EssaisRapport_RS_UnCree, "Un utilisateur a été ajouté");
RESOURCESTRING(EssaisRapport_RS_Crees, "%d utilisateurs ont été ajoutés");
RESOURCESTRING(EssaisRapport_RS_UnModifie, "Un utilisateur a été modifié");
RESOURCESTRING(EssaisRapport_RS_Modifies, "%d utilisateurs ont été modifiés");
RESOURCESTRING(EssaisRapport_RS_UneErreurCas, "Une erreur pendant la création : Id CAS existe déjà");
RESOURCESTRING(EssaisRapport_RS_ErreursCas, "%d erreurs pendant la création : Id CAS existe déjà");
RESOURCESTRING(EssaisRapport_RS_UnAutre, "Une salle a été ajoutée");

class TImportRapportEssai : public TImportAvecRapport {
 public:
  void Commencer() {
    TCorrespondanceImport correspondance(true);
    InitialiserImport(correspondance);
    // After the entity name come the created texts, singular then plural, and the modified ones in
    // the same order. A null text does not drop the line: two modified IdCAS give a bare "- ".
    InitialiserTexteRapport({{"Utilisateurs", &EssaisRapport_RS_UnCree, &EssaisRapport_RS_Crees,
                              &EssaisRapport_RS_UnModifie, &EssaisRapport_RS_Modifies},
                             {"IdCAS", &EssaisRapport_RS_UneErreurCas, &EssaisRapport_RS_ErreursCas, nullptr, nullptr},
                             {"Salles", &EssaisRapport_RS_UnAutre, nullptr, nullptr, nullptr}});
  }

 protected:
  void DeclarerChamps() override {}
  void ValiderEtTransfererImport(TCorrespondanceImport&, const TypeHandlerImportExport&) override {}
};

TEST(RapportImportTest, PrincipalesPuisAutresDonnees) {
  auto import = TImportExport::Creer<TImportRapportEssai>();
  import->Commencer();
  import->AjouterCreationEntite("Utilisateurs", true, 2);
  import->AjouterModificationEntite("Utilisateurs", true);
  import->AjouterCreationEntite("IdCAS", false);
  import->AjouterCreationEntite("utilisateurs", false);  // the same entity: it stays main
  // 2 + 1 creations make 3 and take the plural text, while the single modification takes the
  // singular. IdCAS is alone among the secondary entities, hence the singular heading.
  EXPECT_EQ(import->RecupererRapportFinal(),
            "\r\n- 3 utilisateurs ont été ajoutés\r\n- Un utilisateur a été modifié\r\n\r\nAutre donnée créée ou "
            "modifiée\r\n\r\n- Une erreur pendant la création : Id CAS existe déjà");
  // Two secondary entities: the plural heading; a text missing gives an empty line.
  import->AjouterCreationAutresEntites(TypeListeString{"Salles"});
  import->AjouterModificationEntite("IdCAS", false, 2);
  // Reading the report did not clear the counts: the earlier lines come back with the new ones
  // added.
  EXPECT_EQ(import->RecupererRapportFinal(),
            "\r\n- 3 utilisateurs ont été ajoutés\r\n- Un utilisateur a été modifié\r\n\r\nAutres données créées ou "
            "modifiées\r\n\r\n- Une erreur pendant la création : Id CAS existe déjà\r\n- \r\n- Une salle a été ajoutée");
  // A new run starts from nothing.
  import->Commencer();
  EXPECT_EQ(import->RecupererRapportFinal(), "Aucune nouvelle donnée n'a été importée");
  EXPECT_EQ(import->CodeErreur(), -1);
}

TEST(RapportImportTest, SeulementDesAutresDonneesEtEntiteSansTexte) {
  auto import = TImportExport::Creer<TImportRapportEssai>();
  import->Commencer();
  import->AjouterCreationEntite("IdCAS", false, 2);
  // Without a main entity the heading is left out and the list follows two line breaks.
  EXPECT_EQ(import->RecupererRapportFinal(), "\r\n\r\n- 2 erreurs pendant la création : Id CAS existe déjà");
  import->Commencer();
  import->AjouterCreationEntite("Groupes", true);
  // An entity with no registered texts still counts as imported data, so a bare bullet replaces
  // the sentence saying nothing was imported.
  EXPECT_EQ(import->RecupererRapportFinal(), "\r\n- ");
}

TEST(RapportImportTest, LignesIgnoreesEtEnErreur) {
  struct TCas {
    int32_t Ignorees, Erreurs;
    const char* Suite;
  };
  // A zero count adds no paragraph, 1 takes the singular and 3 the plural; ignored lines come
  // before failed ones.
  for (const auto& c : {TCas{1, 0, "\r\n\r\nUne ligne a été ignorée"},
                        TCas{3, 1, "\r\n\r\n3 lignes ont été ignorées\r\n\r\nUne ligne n'a pas été traitée correctement"},
                        TCas{0, 2, "\r\n\r\n2 lignes n'ont pas étés traitées correctement"}}) {
    auto import = TImportExport::Creer<TImportRapportEssai>();
    import->Commencer();
    import->SetNbLigneIgnoree(c.Ignorees);
    import->SetNbLignesErreurs(c.Erreurs);
    EXPECT_EQ(import->RecupererRapportFinal(), "Aucune nouvelle donnée n'a été importée" + QString::fromUtf8(c.Suite));
    import->Commencer();
    EXPECT_EQ(import->NbLigneIgnoree(), 0);
    EXPECT_EQ(import->NbLignesErreurs(), 0);
  }
}

}  // namespace
