/*
 * Checks the views that stand between a user's choice of fields and an import or export. A table
 * view flattens the field tree of its class into an offered list, with names such as
 * "Adresse~Pays~Code", and keeps a second list of the chosen ones, whose order follows the first.
 * A base view groups several tables, has one active at a time, and reads or writes its choice in a
 * TProprietes subtree named after the table. The other tests cover the options of an export
 * target, the saved mapping of an import and the columns of a source. The small classes declare
 * fields or tables and move no data.
 */
#include <gtest/gtest.h>

#include "import/tests/EssaisImport.h"
#include "import/vues/VuesImportExport.h"
#include "serialisation/options/Proprietes.h"

namespace {

// The column and category tables below point to these strings, so they are declared at namespace
// level, where they outlast the views.
RESOURCESTRING(EssaisVues_RS_Nom, "Nom");
RESOURCESTRING(EssaisVues_RS_Rue, "Rue");
RESOURCESTRING(EssaisVues_RS_Notes, "Notes");
RESOURCESTRING(EssaisVues_RS_Lieu, "Lieu");

// The upper-case name is the column title, the text that the export mapping gives back later, as
// in "NOM".
std::unique_ptr<TChampExport> FeuilleExport(const QString& nom) {
  return std::make_unique<TChampExport>(nom, nom.toUpper(), false);
}

// Nom, Prenom, Adresse (Rue, Ville, Pays (Code)), Notes; Notes is not chosen by default.
class TExportPersonnes : public TExport {
 public:
  // Takes effect when a saved format holds no choice and the view has to choose by itself; the
  // user can still pick "Notes".
  TypeListeString ChampsANePasSelectionnerAutomatiquement() const override { return TypeListeString{"Notes"}; }

 protected:
  // Pays sits inside Adresse, which gives the tests two levels of groups.
  void DeclarerChamps() override {
    AjouterChamp(FeuilleExport("Nom"));
    AjouterChamp(FeuilleExport("Prenom"));
    auto adresse = std::make_unique<TChampExport>("Adresse", "ADRESSE", false);
    adresse->AddSousChamp(FeuilleExport("Rue"));
    adresse->AddSousChamp(FeuilleExport("Ville"));
    auto pays = std::make_unique<TChampExport>("Pays", "PAYS", false);
    pays->AddSousChamp(FeuilleExport("Code"));
    adresse->AddSousChamp(std::move(pays));
    AjouterChamp(std::move(adresse));
    AjouterChamp(FeuilleExport("Notes"));
  }
  void PreparerExport(TCibleExport&) override {}
  bool ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) override { return false; }
};

// Six of these eleven entries are offered. Prenom and Adresse have size 0, "nom" adds nothing
// after "Nom", "Inconnu" matches no field, and the last one has an empty label. Pays is a group,
// but it has a size, so it is offered next to its own Code.
const std::vector<TypeViewImportExportChamp> ColonnesPersonnes = {
    {"Nom", "Nom", 10},    {"Prenom", "Prénom", 0}, {"Adresse", "Adresse", 0}, {"Rue", "Rue", 5},
    {"Ville", "Ville", 5}, {"Pays", "Pays", 3},     {"Code", "Code", 2},       {"nom", "Nom bis", 4},
    {"Notes", "Notes", 4}, {"Inconnu", "Inconnu", 4}, {"Nom", "", 4}};

// The entry for "Inconnu" matches no field and must have no effect.
const std::vector<TypeViewImportExportChampCategorie> CategoriesPersonnes = {{"Ville", &EssaisVues_RS_Lieu},
                                                                             {"Inconnu", &EssaisVues_RS_Lieu}};

// Builds a new view at each call, so that a test can reorder or choose without touching the
// others.
TViewImportExportTable VuePersonnes() {
  return TViewImportExportTable("Personnes", TImportExport::Classe<TExportPersonnes>(), ColonnesPersonnes,
                                CategoriesPersonnes);
}

QStringList Liste(const TypeListeString& liste) {
  QStringList noms;
  for (const QString& nom : liste) noms << nom;
  return noms;
}

// Goes through the choice by position, so the result shows the export order as well as the
// content.
QStringList Choisis(const TViewImportExportTable& vue) {
  QStringList noms;
  for (int32_t i = 0; i < vue.GetNombreChampsAExporter(); ++i) noms << vue.GetNomChampParPositionExport(i);
  return noms;
}

TEST(VueTableTest, ChampsOffertsUneFoisAvecTaille) {
  const auto vue = VuePersonnes();
  // A size of 0, no label or no field: not offered; a reference name met twice: once.
  EXPECT_EQ(Liste(vue.ListeChamps()),
            QStringList({"Nom", "Adresse~Rue", "Adresse~Ville", "Adresse~Pays", "Adresse~Pays~Code", "Notes"}));
  EXPECT_EQ(vue.GetNombreChamps(), 6);
  EXPECT_EQ(vue.GetLibelleChampParNom("Nom", true), "Nom");
  // A name that is not found gives -1, while a position past the end gives an empty string: valid
  // positions run from 0 to 5 here.
  EXPECT_EQ(vue.GetPositionChampParNom("nom"), -1);  // names compare exactly
  EXPECT_EQ(vue.GetNomChampParPosition(6), "");
  EXPECT_EQ(vue.Libelle(), "Personnes");
  EXPECT_TRUE(vue.MemoriserOrdreDesChamps());
}

TEST(VueTableTest, LibellesAvecCategoriesDesGroupes) {
  const auto vue = VuePersonnes();
  struct Cas {
    const char* Chemin;
    const char* AvecCategorie;
    const char* SansCategorie;
  };
  // The full label is the category, if there is one, then the groups from the outside in, then the
  // field, joined by " - ". Ville has the category "Lieu", hence "Lieu - Adresse - Ville". Adresse
  // is not offered itself but still heads the labels of its fields. An unknown path gives empty
  // text both ways.
  for (const Cas& c : {Cas{"Adresse~Rue", "Adresse - Rue", "Rue"}, Cas{"Adresse~Ville", "Lieu - Adresse - Ville", "Ville"},
                       Cas{"Adresse~Pays", "Adresse - Pays", "Pays"},
                       Cas{"Adresse~Pays~Code", "Adresse - Pays - Code", "Code"}, Cas{"Inconnu", "", ""}}) {
    EXPECT_EQ(vue.GetLibelleChampParNom(c.Chemin, true), QString::fromUtf8(c.AvecCategorie)) << c.Chemin;
    EXPECT_EQ(vue.GetLibelleChampParNom(c.Chemin, false), QString::fromUtf8(c.SansCategorie)) << c.Chemin;
  }
  // Position 2 is Ville: the list holds what comes before the field's own label, in the same
  // order.
  EXPECT_EQ(Liste(vue.GetCategoriesChampParPosition(2)), QStringList({"Lieu", "Adresse"}));
  EXPECT_EQ(vue.GetLibelleChampParPosition(4, true), "Adresse - Pays - Code");
  EXPECT_TRUE(vue.GetCategoriesChampParPosition(9).Count() == 0);
}

TEST(VueTableTest, ChoixSuitLOrdreOffert) {
  auto vue = VuePersonnes();
  vue.SetExportChampParPosition(0);
  vue.SetExportChampParPosition(4);
  vue.SetExportChampParPosition(2);
  // Chosen in the order 0, 4, 2, the fields come out as 0, 2, 4: the choice keeps the order of the
  // offered list, not that of the clicks.
  EXPECT_EQ(Choisis(vue), QStringList({"Nom", "Adresse~Ville", "Adresse~Pays~Code"}));
  vue.SetExportChampParPosition(2);  // chosen already
  vue.SetExportChampParPosition(9);
  vue.SetExportChampParNom("Inconnu");
  EXPECT_EQ(vue.GetNombreChampsAExporter(), 3);
  EXPECT_EQ(vue.GetPositionExportParNom("Adresse~Ville"), 1);
  // This position counts within the choice, where 1 is Ville, and not within the offered list,
  // where 1 is Rue.
  vue.SetNotExportChampParPositionExport(1);
  EXPECT_EQ(Choisis(vue), QStringList({"Nom", "Adresse~Pays~Code"}));
  vue.SetChoixTous(true);
  EXPECT_EQ(vue.GetNombreChampsAExporter(), 6);
  // Replaces the choice instead of adding to it: Nom and Notes were both chosen by the call before
  // and are dropped.
  vue.SetChoixTousSauf(TypeListeString{"Notes", "Nom"});
  EXPECT_EQ(Choisis(vue), QStringList({"Adresse~Rue", "Adresse~Ville", "Adresse~Pays", "Adresse~Pays~Code"}));
  vue.SetChoixTous(false);
  EXPECT_EQ(vue.GetNombreChampsAExporter(), 0);
}

TEST(VueTableTest, EchangesDansLesDeuxListes) {
  auto vue = VuePersonnes();
  vue.SetExportChampParPosition(0);
  vue.SetExportChampParPosition(2);
  vue.SetExportChampParPosition(5);
  vue.Exchange(0, 5);
  EXPECT_EQ(vue.GetNomChampParPosition(0), "Notes");
  EXPECT_EQ(vue.GetNomChampParPosition(5), "Nom");
  // Swapping two offered fields reorders the choice as well. Notes is now at 0 and Nom at 5, so
  // they trade ends around Ville, which did not move.
  EXPECT_EQ(Choisis(vue), QStringList({"Notes", "Adresse~Ville", "Nom"}));
  vue.Exchange(0, 6);  // out of range
  EXPECT_EQ(vue.GetNomChampParPosition(0), "Notes");
  // The chosen "Nom" moves to the first place of the choice, and to the place of "Notes" among the offered.
  vue.ExchangeExport(2, 0);
  EXPECT_EQ(Choisis(vue), QStringList({"Nom", "Notes", "Adresse~Ville"}));
  EXPECT_EQ(Liste(vue.ListeChamps()),
            QStringList({"Nom", "Notes", "Adresse~Rue", "Adresse~Ville", "Adresse~Pays", "Adresse~Pays~Code"}));
}

TEST(VueTableTest, CorrespondanceExportDansLOrdreChoisi) {
  auto vue = VuePersonnes();
  vue.SetExportChampParPosition(4);
  vue.SetExportChampParPosition(0);
  auto correspondance = vue.CreerCorrespondanceExport();
  ASSERT_TRUE(correspondance);
  EXPECT_EQ(correspondance->NomRacine(), "Personnes");
  // Has to come before the first GetNextNomColonne, which walks on from where the previous call
  // stopped.
  correspondance->InitialiserParcoursArbre();
  TChampExport* champ = nullptr;
  QString colonne;
  QStringList colonnes;
  while (correspondance->GetNextNomColonne(champ, colonne)) colonnes << colonne;
  // The groups Adresse and Pays, passed on the way to Code, give no column of their own.
  EXPECT_EQ(colonnes, QStringList({"NOM", "CODE"}));
}

TEST(VueTableTest, SupprimerLesDerniersChamps) {
  auto vue = VuePersonnes();
  vue.SetChoixTous(true);
  vue.SupprimerLesDerniersChamps(2);
  EXPECT_EQ(Liste(vue.ListeChamps()), QStringList({"Nom", "Adresse~Rue", "Adresse~Ville", "Adresse~Pays"}));
  // A field taken out of the offered list leaves the choice too: with all six chosen, four remain.
  EXPECT_EQ(vue.GetNombreChampsAExporter(), 4);
  EXPECT_EQ(vue.ListeViewChamps().size(), 4u);
}

TEST(VueTableTest, ColonnesDepuisDesChainesRessource) {
  // Starts without columns or categories, so that what is offered comes from AjouterChamps alone.
  TViewImportExportTable vue("Personnes", TImportExport::Classe<TExportPersonnes>(), {}, {});
  vue.AjouterChamps(std::vector<TypeViewImportExportPRS>{
      {"Nom", &EssaisVues_RS_Nom, 0}, {"Rue", &EssaisVues_RS_Rue, 3}, {"Notes", nullptr, 3}});
  // The size is not tested here; a column without label is not offered.
  EXPECT_EQ(Liste(vue.ListeChamps()), QStringList({"Nom", "Adresse~Rue"}));
  EXPECT_EQ(vue.GetLibelleChampParNom("Adresse~Rue", false), "Rue");
}

// Both tables use the same export class and columns, so they differ by name, label and file alone.
class TViewExportPersonnes : public TViewExportBase {
 protected:
  void DeclarerTables() override {
    std::vector<TypeViewImportExportPRS> colonnes;
    colonnes.push_back({"Nom", &EssaisVues_RS_Nom, 10});
    colonnes.push_back({"Rue", &EssaisVues_RS_Rue, 5});
    colonnes.push_back({"Notes", &EssaisVues_RS_Notes, 4});
    DeclarerTable("Personnes", "Les personnes", "personnes.txt", TImportExport::Classe<TExportPersonnes>(), colonnes);
    DeclarerTable("Autres", "Les autres", "autres.txt", TImportExport::Classe<TExportPersonnes>(), colonnes);
  }
};

TEST(VueExportBaseTest, Tables) {
  // Creer gives back a view whose tables are declared already, as the count of 2 below shows, but
  // with none active. Until SetTableActive is called, the current table is null and its texts are
  // empty.
  auto base = TViewImportExportBase::Creer<TViewExportPersonnes>();
  EXPECT_EQ(base->PositionCourante(), -1);
  EXPECT_EQ(base->Table(), nullptr);
  EXPECT_EQ(base->GetNomRefTableCourante(), "");
  EXPECT_EQ(base->CreerCorrespondanceExport(), nullptr);
  EXPECT_EQ(base->GetNombreTables(), 2);
  EXPECT_EQ(base->GetPositionParNomRefTable("Autres"), 1);
  // An unknown table gives 0, the position of the first one, unlike an unknown field, which gives
  // -1. A caller cannot tell the two cases apart by this result.
  EXPECT_EQ(base->GetPositionParNomRefTable("Inconnue"), 0);
  EXPECT_EQ(base->GetLibelleTableParPosition(1), "Les autres");
  EXPECT_EQ(base->GetLibelleTableParPosition(2), "");
  // A position out of range is ignored and leaves the current table as it was, here none.
  base->SetTableActive(5);
  EXPECT_EQ(base->PositionCourante(), -1);
  base->SetTableActive(1);
  EXPECT_EQ(base->PositionCourante(), 1);
  EXPECT_EQ(base->GetNomRefTableCourante(), "Autres");
  EXPECT_EQ(base->GetNomFichierTableCourante(), "autres.txt");
  EXPECT_EQ(base->ViewTable()->Libelle(), "Les autres");
  base->SetNombreDeLignes(true);
  // True sets the number of tuples to -1 and false brings it to 10. The cast holds because the
  // declared class derives from TExport.
  EXPECT_EQ(static_cast<TExport*>(base->Table())->NombreTuple(), -1);
  base->SetNombreDeLignes(false);
  EXPECT_EQ(static_cast<TExport*>(base->Table())->NombreTuple(), 10);
}

TEST(VueExportBaseTest, FormatSansChoixChoisitToutSaufLesExclus) {
  // The two rounds are a subtree that names no chosen field, and no subtree at all. Both count as
  // an empty format and choose everything but Notes; the first still gives its file name.
  for (const bool avecSousArbre : {true, false}) {
    auto base = TViewImportExportBase::Creer<TViewExportPersonnes>();
    base->SetTableActive(0);
    TProprietes proprietes;
    if (avecSousArbre) {
      auto sousArbre = std::make_shared<TProprietes>();
      sousArbre->Ajouter("Exporter_Nom", false);
      sousArbre->Ajouter("DernierFichier", "dernier.txt");
      proprietes.Ajouter("Personnes", sousArbre);
    }
    base->LireOptions(proprietes);
    EXPECT_TRUE(base->FormatTableVide());
    EXPECT_EQ(Choisis(*base->ViewTable()), QStringList({"Nom", "Adresse~Rue"}));
    EXPECT_EQ(base->ViewTable()->NomFichier(), avecSousArbre ? "dernier.txt" : "");
  }
}

TEST(VueExportBaseTest, AllerRetourDuChoixEtDeLOrdre) {
  auto base = TViewImportExportBase::Creer<TViewExportPersonnes>();
  base->SetTableActive(0);
  TViewImportExportTable& vue = *base->ViewTable();
  // The offered list goes from Nom, Rue, Notes to Notes, Rue, Nom, which is the order to be found
  // again after reading.
  vue.Exchange(0, 2);
  vue.SetExportChampParNom("Nom");
  vue.SetExportChampParNom("Notes");
  vue.SetNomFichier("sortie.txt");
  TProprietes proprietes;
  base->EcrireOptions(proprietes);
  base->EcrireOptions(proprietes);  // entries replaced
  const auto sousArbre = proprietes.GetProprietes("Personnes");
  ASSERT_TRUE(sousArbre);
  // Places are saved counting from 1, so the default of 0 can stand only for a missing entry.
  EXPECT_EQ(sousArbre->Get("Notes", int32_t(0)), 1);
  EXPECT_EQ(sousArbre->Get("Nom", int32_t(0)), 3);
  EXPECT_TRUE(sousArbre->Get("Exporter_Nom", false));
  // A field that is not chosen is written as false and not left out. The default given is the
  // opposite of the expected value, so a missing entry would fail the check.
  EXPECT_FALSE(sousArbre->Get("Exporter_Adresse~Rue", true));

  auto relue = TViewImportExportBase::Creer<TViewExportPersonnes>();
  relue->SetTableActive(0);
  relue->LireOptions(proprietes);
  // One chosen field in the saved format is enough to keep the automatic choice from stepping in.
  EXPECT_FALSE(relue->FormatTableVide());
  EXPECT_EQ(Liste(relue->ViewTable()->ListeChamps()), QStringList({"Notes", "Adresse~Rue", "Nom"}));
  EXPECT_EQ(Choisis(*relue->ViewTable()), QStringList({"Notes", "Nom"}));
  EXPECT_EQ(relue->ViewTable()->NomFichier(), "sortie.txt");
}

// Makes no target: the tests look at the options alone.
class TViewCibleEssai : public TViewExportCible {
 public:
  std::unique_ptr<TCibleExport> InitCibleExport(QIODevice&, TViewImportExportTable&, bool) override { return nullptr; }
};

TEST(VueExportCibleTest, OptionsLuesAvecLeursDefauts) {
  TViewCibleEssai cible;
  EXPECT_EQ(cible.Separateur(), u';');
  EXPECT_TRUE(cible.AvecEntete());
  EXPECT_EQ(cible.FormatExport(), TypeCibleExport::tceTexteAvecSeparateur);
  EXPECT_EQ(cible.Encodage(), TypeEncodageFichier::TEF_Unicode);
  EXPECT_EQ(cible.GetExtensionCible(), "");

  // Moves two options off their starting values, so that the reading below has something to bring
  // back.
  cible.SetFormatExport(TypeCibleExport::tceXML);
  cible.SetEncodage(TypeEncodageFichier::TEF_Utf8);
  cible.LireOptions(TProprietes());
  EXPECT_EQ(cible.FormatExport(), TypeCibleExport::tceTexteAvecSeparateur);
  // The separator has two defaults: a semicolon in a new view, a tab when options are read without
  // that entry.
  EXPECT_EQ(cible.Separateur(), u'\t');
  EXPECT_EQ(cible.Encodage(), TypeEncodageFichier::TEF_Unicode);

  TProprietes horsBornes;
  // -1 and 7 match no format or encoding and fall back to the defaults. The other two entries of
  // the same set are still read.
  horsBornes.Ajouter("TYPECIBLE", int32_t(-1));
  horsBornes.Ajouter("ENCODAGE", int32_t(7));
  horsBornes.Ajouter("AVECENTETE", false);
  horsBornes.Ajouter("SEPARATEUR", int32_t(u','));
  cible.LireOptions(horsBornes);
  EXPECT_EQ(cible.FormatExport(), TypeCibleExport::tceTexteAvecSeparateur);
  EXPECT_EQ(cible.Encodage(), TypeEncodageFichier::TEF_Unicode);
  EXPECT_FALSE(cible.AvecEntete());
  EXPECT_EQ(cible.Separateur(), u',');

  cible.SetFormatExport(TypeCibleExport::tceSimulation);
  cible.SetEncodage(TypeEncodageFichier::TEF_ANSI);
  // Writes over the out-of-range entries above, so the second view can get its values only from
  // what was saved here.
  cible.EcrireOptions(horsBornes);
  TViewCibleEssai relue;
  relue.LireOptions(horsBornes);
  EXPECT_EQ(relue.FormatExport(), TypeCibleExport::tceSimulation);
  EXPECT_EQ(relue.Encodage(), TypeEncodageFichier::TEF_ANSI);
  EXPECT_EQ(relue.Separateur(), u',');
  // The format is saved as its number, 5 for tceSimulation. Reordering the enum would give another
  // meaning to options already saved.
  EXPECT_EQ(horsBornes.Get("TYPECIBLE", int32_t(0)), 5);
}

class TImportPersonnes : public TImport {
 protected:
  void DeclarerChamps() override {
    AjouterChamp(std::make_unique<TChampImportString>("Nom", true));
    AjouterChamp(std::make_unique<TChampImportString>("Prenom", false));
  }
  void InitialiserImport(TCorrespondanceImport&) override {}
  void ValiderEtTransfererImport(TCorrespondanceImport&, const TypeHandlerImportExport&) override {}
};

class TViewImportPersonnes : public TViewImportBase {
 protected:
  void DeclarerTables() override {
    DeclarerTable("Users", "Utilisateurs", "", TImportExport::Classe<TImportPersonnes>(),
                  {{"Nom", &EssaisVues_RS_Nom, 10}});
  }
};

TEST(VueImportBaseTest, LaCorrespondanceNeReprendPasLeDernierFichier) {
  auto base = TViewImportExportBase::Creer<TViewImportPersonnes>();
  base->SetTableActive(0);
  TProprietes proprietes;
  auto sousArbre = std::make_shared<TProprietes>();
  // The file name lies in the same subtree as the column names. It must not be taken for a column,
  // or the mapping would count three sources instead of two.
  sousArbre->Ajouter("DernierFichier", "eleves.csv");
  sousArbre->Ajouter("1", "Nom");
  sousArbre->Ajouter("2", "");
  proprietes.Ajouter("Users", sousArbre);
  TCorrespondanceImport correspondance(true);
  base->LireOptions(proprietes, &correspondance);
  EXPECT_EQ(base->ViewTable()->NomFichier(), "eleves.csv");
  EXPECT_EQ(correspondance.NbChampsSources(), 2);
  // The mapping points to a field owned by the table in base, so it has to be gone before base is;
  // here it is declared later and destroyed first.
  EXPECT_EQ(correspondance.GetAssocie("1"), base->Table()->GetChampParNomRef("Nom"));
  // Written back into the same tree without meeting a name twice.
  ASSERT_NO_THROW(base->EcrireOptions(proprietes, &correspondance));
  const auto ecrit = proprietes.GetProprietes("Users");
  EXPECT_EQ(ecrit->NbProprietes(), 3);
  EXPECT_EQ(ecrit->Get("DernierFichier", ""), "eleves.csv");
  EXPECT_EQ(ecrit->Get("1", "?"), "Nom");
  // The "?" default tells an entry saved as empty, a column tied to no field, from one that is
  // missing.
  EXPECT_EQ(ecrit->Get("2", "?"), "");
}

TEST(VueImportBaseTest, SansSousArbreLaCorrespondanceEstVidee) {
  auto base = TViewImportExportBase::Creer<TViewImportPersonnes>();
  base->SetTableActive(0);
  TCorrespondanceImport correspondance(true);
  // Put there so that an emptied mapping can be told from one that was never touched.
  correspondance.Associer("x", nullptr);
  base->LireOptions(TProprietes(), &correspondance);
  EXPECT_EQ(correspondance.NbChampsSources(), 0);
}

TEST(VueImportSourceTest, ChampsDeLaSource) {
  class TSourceNoms : public TSourceImport {
   public:
    // Fills the list of column names directly, as no text is read here.
    TSourceNoms() { FChampSource = {"Nom", "Prénom"}; }
    void InitialiserSource() override {}
    bool ProchainTupleImport() override { return false; }
    void ImporterTuple(TCorrespondanceImport&) override {}
    void InitialiserCorrespondance(std::unique_ptr<TCorrespondanceImport>&) override {}
    QStringList GetEntreeCourante() override { return {}; }
    int32_t GetNumeroEntreeCourante() override { return 0; }
  } source;
  TViewImportSource vue;
  EXPECT_EQ(vue.NombreLignesASimuler(), 10);
  EXPECT_FALSE(vue.MasquerChampsIgnores());
  EXPECT_EQ(vue.IndexDuChamp("Nom"), -1);
  // The view works on this source, which is declared before it and so outlives it.
  vue.SetSource(&source);
  EXPECT_EQ(vue.GetNbChampsSources(), 2);
  // Column names are compared without regard to case, accented letters included, where the field
  // names of a table view have to match exactly.
  EXPECT_EQ(vue.IndexDuChamp("PRÉNOM"), 1);
  EXPECT_EQ(vue.IndexDuChamp("Age"), -1);
  EXPECT_EQ(vue.GetChampSource(2), "");
}

}  // namespace
